/*
 * Paints a flat button itself: a face colour from the hover and pressed states, a one-pixel bevel
 * that flips while pressed, an optional centred icon and a wrapped caption with its access key.
 * The hover state is tracked through enter and leave events. Return and Enter click it here, and
 * Space through the base class.
 */
#include "widgets/FlatButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

FlatButton::FlatButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without WA_Hover the enter and leave events that repaint the face are not delivered.
    setAttribute(Qt::WA_Hover);
}

void FlatButton::setBackColor(const QColor &c) { m_back = c; update(); }
void FlatButton::setHoverColor(const QColor &c) { m_hover = c; update(); }
void FlatButton::setForeColor(const QColor &c) { m_fore = c; update(); }
void FlatButton::setDisabledForeColor(const QColor &c) { m_disabledFore = c; update(); }

void FlatButton::setCaptionAsWritten(const QString &caption)
{
    // A doubled "&" is drawn as a single character and marks no access key.
    setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

QSize FlatButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // Padding of 16 by 10 pixels around the caption.
    return text + QSize(16, 10);
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted without calling the base class, so the second press does not press the button
    // again.
    event->accept();
}

void FlatButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is ignored so the keypad's Enter counts; with any other modifier the key
    // goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once; its repeats are still consumed.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool hot = m_hovered && isEnabled();
    QColor face = hot ? m_hover : m_back;
    if (isDown())
        face = face.darker(115);
    p.fillRect(r, face);

    // A thin raised edge, sunken while pressed.
    const QColor light = face.lighter(140);
    const QColor dark = face.darker(160);
    p.setPen(isDown() ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(isDown() ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    if (!icon().isNull()) {
        const QSize size = iconSize().boundedTo(r.size() - QSize(4, 4));
        // The icon is centred one pixel right and down of the middle.
        const QRect target(QPoint(r.center().x() - size.width() / 2 + 1, r.center().y() - size.height() / 2 + 1), size);
        icon().paint(&p, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

    p.setPen(isEnabled() ? m_fore : m_disabledFore);
    p.setFont(font());
    // While pressed the caption shifts one pixel right and down, matching the sunken edge.
    const QRect textRect = r.adjusted(4, 2, -4, -2).translated(isDown() ? QPoint(1, 1) : QPoint());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
}
