#include "narration/ui/LanguageDialog.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"

#include <QGuiApplication>
#include <QScreen>

LanguageDialog::LanguageDialog(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("LinguaF"));
    setWindowTitle(QStringLiteral("Seleziona lingua"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Controls::setBackColor(this, Qt::white);
    setFixedSize(264, 65);

    for (int i = 0; i < 3; ++i) {
        ImageBox *flag = Controls::image(this, Design::arrayName(QStringLiteral("Bandiera"), i),
                                         QRect(8 + 88 * i, 8, 68, 44), Design::flagPicture(i));
        flag->setCursor(Qt::PointingHandCursor);
        connect(flag, &ImageBox::clicked, this, [this, i] { choose(i); });
    }

    // A dialog keeps its design size and opens centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void LanguageDialog::choose(int languageIndex)
{
    m_state.languageIndex = languageIndex;
    accept();
}
