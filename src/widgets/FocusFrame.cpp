/*
 * Draws a ring around the focused control of a form, as a see-through child of the form that
 * ignores mouse clicks and is raised above its siblings. It follows focus changes across the
 * application and keeps an event filter on the current target, so it is placed again whenever the
 * target moves, resizes, shows or hides. The ring is black or white, whichever has the higher
 * contrast with the form's window colour.
 */
#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of a colour, as accessibility guidelines define it.
double luminance(const QColor &c)
{
    // Each sRGB channel is converted to linear light before weighting.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

FocusFrame::FocusFrame(QWidget *form) : QWidget(form), m_form(form)
{
    setObjectName(QStringLiteral("qt_focus_frame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // focusChanged reports every window; follow drops widgets of other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    follow(QApplication::focusWidget());
}

int FocusFrame::widthOn(const QSize &formSize)
{
    // The smaller of the two ratios to 1024 x 768 sets the scale: 1920 x 1080 gives min(1.875,
    // 1.406), and 3 x 1.406 rounds to 4.
    const double factor = std::min(formSize.width() / 1024.0, formSize.height() / 768.0);
    return std::max(3, int(std::lround(3 * factor)));
}

void FocusFrame::setFactor(double factor)
{
    m_factor = factor;
    place();
}

int FocusFrame::frameWidth() const
{
    // A factor of 0 means none was set, so the width comes from the form's size.
    return m_factor > 0 ? std::max(3, int(std::lround(3 * m_factor))) : widthOn(m_form->size());
}

QColor FocusFrame::colourOn(const QColor &background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On equal contrast, black is chosen.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

double FocusFrame::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusFrame::colour() const
{
    return colourOn(m_form->palette().color(QPalette::Window));
}

void FocusFrame::follow(QWidget *focused)
{
    // Focus on the form itself, or on another window, leaves no target.
    if (focused && (focused == m_form || focused->window() != m_form))
        focused = nullptr;
    // Returning on the same target keeps a single event filter on it.
    if (focused == m_target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = focused;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusFrame::place()
{
    if (!m_target || !m_target->isVisibleTo(m_form)) {
        hide();
        return;
    }
    const int w = frameWidth();
    // The target's rectangle in form coordinates, grown by the width on each side, so the ring
    // lies outside the control.
    setGeometry(QRect(m_target->mapTo(m_form, QPoint(0, 0)), m_target->size()).adjusted(-w, -w, w, w));
    // Raised on each placing, so it stays above controls created after it.
    raise();
    show();
    update();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    const int w = frameWidth();
    QPainterPath ring;
    ring.addRect(rect());
    // The two rectangles fill by the odd-even rule, so only the band between them is painted.
    ring.addRect(rect().adjusted(w, w, -w, -w));
    QPainter p(this);
    p.fillPath(ring, colour());
}
