#pragma once

#include "widgets/FlatButton.h"
#include "widgets/ImageBox.h"
#include "widgets/LineWidget.h"
#include "widgets/ShapeWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

// The one way screens create their controls: each at its design position, named
// as in the design so tests and other code find it by objectName.
namespace Controls {

QLabel *label(QWidget *parent, const QString &name, const QRect &r, const QString &text, const QFont &font,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, bool border = false);
// Stretched to its box by default; svg empty for an invisible click area.
ImageBox *image(QWidget *parent, const QString &name, const QRect &r, const QString &svg = QString(),
                bool stretch = true);
ShapeWidget *shape(QWidget *parent, const QString &name, const QRect &r, ShapeWidget::Kind kind,
                   const QColor &fill, const QColor &border = Qt::black, int borderWidth = 1);
LineWidget *line(QWidget *parent, const QString &name, const QLineF &l, const QColor &color, int width = 1);
FlatButton *button(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                   const QFont &font, const QColor &back);
QGroupBox *frame(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                 const QFont &font);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                    const QFont &font);
QLineEdit *textBox(QWidget *parent, const QString &name, const QRect &r, const QFont &font);
// A drop-down list of fixed choices.
QComboBox *comboBox(QWidget *parent, const QString &name, const QRect &r, const QStringList &items, const QFont &font);
// The flag of a language (0 Italian, 1 French, 2 German), "Bandiera(i)": a choice that
// screen readers name ("Bandiera francese: testo in francese").
ImageBox *flag(QWidget *parent, int languageIndex, const QRect &r);
// A yellow arrow tile of the practice screens: the tile and the arrow sign on it both
// act on a click; the tile alone is a control, which Tab reaches and screen readers
// name, and the sign is its picture.
// Returns the tile and the sign, hidden.
QVector<ImageBox *> arrowOnTile(QWidget *parent, const QString &tileName, const QRect &tile, const QString &signName,
                                const QRect &sign, const QString &signSvg, const QString &spoken,
                                const std::function<void()> &action);
// Marks the flag of the language in use as the choice made.
void showLanguage(const QVector<ImageBox *> &flags, int languageIndex);

// Disables the control that opens a screen, for as long as that screen is open. Where
// the control has the focus, nobody receives it meanwhile: Qt would hand it to the next
// control, which a screen reader would announce before the screen that opens, so the
// focus is cleared without a word to screen readers. The caller focuses the control
// again once the screen has closed.
void disableWhileOpen(QWidget *control);

// Sets a label's text colour.
void setTextColor(QWidget *w, const QColor &c);
// Sets the background colour of a label or form (opaque).
void setBackColor(QWidget *w, const QColor &c);

} // namespace Controls
