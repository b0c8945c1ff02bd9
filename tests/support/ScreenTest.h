#pragma once

// What every screen test uses: finding controls by name, reading what the user sees,
// and answering a screen that opens modally.

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The control called name on form. A name that no control has fails the test run at
// once with the name, instead of a crash on a null pointer later.
template<typename T = QWidget>
T *control(const QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    if (!w)
        qFatal("the form %s has no control %s of the type asked for", qPrintable(form->objectName()), qPrintable(name));
    return w;
}

inline QString textOf(const QWidget *form, const QString &name)
{
    return control<QLabel>(form, name)->text();
}

inline QColor textColorOf(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

inline QColor backgroundOf(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

// Watches for a screen of type Screen to open modally and finish its first activation
// (ready tells when), then runs check on it and, if it is still open, leave. The watch
// ends with the object: a screen that never opened fails the test, and no timer
// outlives it.
template<typename Screen>
class ModalWatch
{
public:
    using Action = std::function<void(Screen *)>;

    ModalWatch(Action check, Action leave, std::function<bool(Screen *)> ready = [](Screen *) { return true; })
        : m_poll(std::make_unique<QTimer>())
    {
        m_poll->setInterval(5);
        QObject::connect(m_poll.get(), &QTimer::timeout, [this, check, leave, ready] {
            auto *screen = qobject_cast<Screen *>(QApplication::activeModalWidget());
            if (!screen || !screen->isVisible() || !ready(screen))
                return;
            m_poll->stop();
            m_seen = true;
            QPointer<Screen> guard(screen);
            check(screen);
            if (guard && guard->isVisible())
                leave(guard);
        });
        m_poll->start();
    }

    ~ModalWatch()
    {
        m_poll->stop();
        if (!m_seen)
            QTest::qFail("the screen that the test waited for never opened", __FILE__, __LINE__);
    }

    bool seen() const { return m_seen; }

private:
    std::unique_ptr<QTimer> m_poll;
    bool m_seen = false;
};

