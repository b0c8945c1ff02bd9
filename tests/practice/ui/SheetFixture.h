#pragma once

#include "../PracticeBank.h"
#include "ScreenTest.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "widgets/ImageBox.h"

#include <QImage>

// A program folder, test services and a practice bank for one category; figure 5 is
// in the replacement folder.
struct SheetFixture
{
    TestFolder folder;
    TestServices services;
    AppState state;
    bool abBank;

    SheetFixture(const QList<BlockLayout> &blocks, bool abBank = true) : abBank(abBank)
    {
        state.services = services.services();
        category().bank = practiceBank(blocks);
        folder.writeBytes(QStringLiteral("IMG/005.png"), pngPicture(40, 30));
    }

    Category &category() { return abBank ? state.ab : state.am; }
};

// A practice sheet shown on its own, past its first activation.
struct Sheet
{
    PracticeSheetScreen form;

    Sheet(SheetFixture &f, const PracticeList &list) : form(f.state, f.category(), list)
    {
        form.show();
        QTRY_COMPARE(form.sheet().currentPosition(), 1);
    }

    template<typename T = QWidget>
    T *get(const QString &name) { return control<T>(&form, name); }
    QString text(const QString &name) { return textOf(&form, name); }
    void click(const QString &name) { QTest::mouseClick(get(name), Qt::LeftButton); }
    bool shown(const QString &name) { return get(name)->isVisible(); }
};

// The colour the user sees on a tile: "verde", "rosso" or "grigio".
inline QString tileColour(QWidget *tile)
{
    const QImage shot = tile->grab().toImage();
    const QColor c = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    if (c.green() > c.red() + 60)
        return QStringLiteral("verde");
    if (c.red() > c.green() + 60)
        return QStringLiteral("rosso");
    return QStringLiteral("grigio");
}
