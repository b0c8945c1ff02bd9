/*
 * Implements onClick with an event-filter object made a child of the widget and found again by its
 * object name. The filter turns a left press followed by a release inside the widget, or
 * Space/Enter while focused, into the action. isClickable and clickAction look the watcher up
 * among the widget's direct children.
 */
#include "widgets/ClickWatcher.h"

#include "widgets/ScreenReader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class ClickWatcher : public QObject
{
public:
    ClickWatcher(QWidget *widget, std::function<void()> action) : QObject(widget), m_action(std::move(action))
    {
        setObjectName(QStringLiteral("qt_click_watcher"));
        widget->installEventFilter(this);
    }

    void run(QWidget *widget)
    {
        // A disabled widget never runs the action, whether from a key or from clickAction.
        if (widget->isEnabled())
            m_action();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress)
            return keyPress(widget, static_cast<QKeyEvent *>(event));
        // Events other than keys and left-button presses and releases pass on untouched.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A click is a press and a release; the second press of a double click
        // arrives as a double-click event and makes no click.
        if (type != QEvent::MouseButtonRelease) {
            // A press arms the click and a double-click disarms it; both are consumed.
            m_pressed = type == QEvent::MouseButtonPress;
            return true;
        }
        // The release counts only after an armed press, on an enabled widget, inside its rect; it
        // is consumed only when it made a click.
        const bool click = m_pressed && widget->isEnabled() && widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            m_action();
        return click;
    }

private:
    bool keyPress(QWidget *widget, QKeyEvent *key)
    {
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is allowed so keypad Enter works; any other modifier, or a widget
        // without focus, lets the key pass.
        if (!press || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !widget->hasFocus())
            return false;
        // Auto-repeats are consumed without acting, so holding Space runs the action once.
        if (!key->isAutoRepeat())
            run(widget);
        return true;
    }

    std::function<void()> m_action;
    bool m_pressed = false;
};

ClickWatcher *watcherOf(const QWidget *widget)
{
    // Only direct children are searched, so a watcher on a child label is not found for its
    // parent.
    return static_cast<ClickWatcher *>(
        widget->findChild<QObject *>(QStringLiteral("qt_click_watcher"), Qt::FindDirectChildrenOnly));
}

} // namespace

void onClick(QWidget *widget, std::function<void()> action, QWidget *sameAs)
{
    new ClickWatcher(widget, std::move(action));
    // With sameAs, the picture takes the focus for the label; otherwise Tab alone focuses it, so a
    // click never does.
    if (sameAs)
        widget->setFocusProxy(sameAs);
    else
        widget->setFocusPolicy(Qt::TabFocus);
    ScreenReader::describeAgain(widget);
}

bool isClickable(const QWidget *widget)
{
    return watcherOf(widget) != nullptr;
}

bool clickAction(QWidget *widget)
{
    ClickWatcher *watcher = watcherOf(widget);
    if (!watcher)
        return false;
    watcher->run(widget);
    return true;
}
