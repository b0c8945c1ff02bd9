#include "platform/Pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Drops user input, application-wide, while at least one wait holds it. Input reaches
// a window first and is then sent on to the widget under the mouse or with the focus:
// only that second step is dropped, so the window's own record of pressed buttons
// stays right and the first click after the wait goes where it is aimed.
class InputDropper : public QObject
{
public:
    static void hold()
    {
        if (s_holds++ == 0) {
            s_dropper = new InputDropper;
            QCoreApplication::instance()->installEventFilter(s_dropper);
        }
    }

    static void release()
    {
        if (--s_holds == 0) {
            delete s_dropper;
            s_dropper = nullptr;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::InputMethod:
            return watched->isWidgetType();
        case QEvent::Close:
            // The close box of a window; a close the program asks for itself is not input.
            if (event->spontaneous() && watched->isWidgetType()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    static inline int s_holds = 0;
    static inline InputDropper *s_dropper = nullptr;
};

} // namespace

void EventLoopPause::pause(int milliseconds)
{
    if (milliseconds <= 0 || !QCoreApplication::instance())
        return;
    InputDropper::hold();
    bool held = true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // Input is let through again when the time is up, even if a modal window opened by a
    // timer meanwhile keeps this loop from returning yet.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        InputDropper::release();
        held = false;
        loop.quit();
    });
    timer.start(milliseconds);
    loop.exec();
    if (held)
        InputDropper::release();
}
