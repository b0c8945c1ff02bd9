#include "widgets/FormScaling.h"

#include "widgets/ImageBox.h"
#include "widgets/LineWidget.h"
#include "widgets/ShapeWidget.h"

#include <QHash>
#include <algorithm>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

// The controls of a form: its named descendants (Qt's inner widgets have no name
// or one that begins with "qt_").
bool isControl(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void scaleLineEnds(QWidget *w, double f, double d)
{
    const QVariant x1 = w->property("x1");
    const QVariant y1 = w->property("y1");
    const QVariant x2 = w->property("x2");
    const QVariant y2 = w->property("y2");
    w->setProperty("x1", x1.toDouble() * f + d);
    w->setProperty("x2", x2.toDouble() * f + d);
    w->setProperty("y1", y1.toDouble() * f);
    w->setProperty("y2", y2.toDouble() * f);
}

// Pictures, shapes and lines draw no text: they have no font to scale.
bool hasText(const QWidget *w)
{
    return !qobject_cast<const ImageBox *>(w) && !qobject_cast<const ShapeWidget *>(w)
           && !qobject_cast<const LineWidget *>(w);
}

QFont scaledFont(QFont font, double f)
{
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    font.setPointSizeF(std::nearbyint(size * f));
    return font;
}

} // namespace

ScreenScale formScale(const QWidget *form)
{
    ScreenScale scale;
    if (const QVariant factor = form->property("screenFactor"); factor.isValid()) {
        scale.factor = factor.toFloat();
        scale.offsetX = form->property("screenOffsetX").toInt();
    }
    return scale;
}

void ScaleFormToScreen(QWidget *form, const ScreenScale &scale)
{
    form->setProperty("screenFactor", scale.factor);
    form->setProperty("screenOffsetX", scale.offsetX);
    const double f = scale.factor;
    const double d = scale.offsetX;
    QList<QWidget *> controls = form->findChildren<QWidget *>();
    controls.erase(std::remove_if(controls.begin(), controls.end(), [](QWidget *w) { return !isControl(w); }),
                   controls.end());

    // Fonts are read before any is changed: a change to a frame's font reaches the
    // children that inherit it at once.
    QHash<QWidget *, QFont> designFonts;
    for (QWidget *w : std::as_const(controls))
        designFonts.insert(w, w->font());

    for (QWidget *w : std::as_const(controls)) {
        // Only what sits on the form itself moves right: a frame's content moves with it.
        const double shift = w->parentWidget() == form ? d : 0.0;
        if (w->property("x1").isValid()) {
            // A line's box follows its ends.
            scaleLineEnds(w, f, shift);
        } else {
            const QRect g = w->geometry();
            w->setGeometry(int(std::lround(g.x() * f + shift)), int(std::lround(g.y() * f)),
                           int(std::lround(g.width() * f)), int(std::lround(g.height() * f)));
        }
        if (hasText(w))
            w->setFont(scaledFont(designFonts.value(w), f));
        const QVariant border = w->property("borderWidth");
        if (border.isValid())
            w->setProperty("borderWidth", int(std::nearbyint(border.toDouble() * f)));
    }
}
