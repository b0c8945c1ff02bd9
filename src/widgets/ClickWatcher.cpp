#include "widgets/ClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

class ClickWatcher : public QObject
{
public:
    ClickWatcher(QWidget *widget, std::function<void()> action) : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A click is a press and a release; the second press of a double click
        // arrives as a double-click event and makes no click.
        if (type != QEvent::MouseButtonRelease) {
            m_pressed = type == QEvent::MouseButtonPress;
            return true;
        }
        auto *widget = static_cast<QWidget *>(watched);
        const bool click = m_pressed && widget->isEnabled() && widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            m_action();
        return click;
    }

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};

} // namespace

void onClick(QWidget *widget, std::function<void()> action)
{
    new ClickWatcher(widget, std::move(action));
}
