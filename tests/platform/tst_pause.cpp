#include "platform/Pause.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

namespace {

// A window that counts what reaches it: keys, mouse presses, the wheel, its shortcut
// Ctrl+B, and paints.
class Target : public QWidget
{
public:
    Target()
    {
        resize(200, 100);
        setFocusPolicy(Qt::StrongFocus);
        connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this), &QShortcut::activated, this,
                [this] { ++shortcuts; });
    }

    int keys = 0;
    int presses = 0;
    int wheels = 0;
    int shortcuts = 0;
    int paints = 0;

    int inputs() const { return keys + presses + wheels + shortcuts; }

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++presses; }
    void wheelEvent(QWheelEvent *) override { ++wheels; }
    void paintEvent(QPaintEvent *) override { ++paints; }
};

enum class Input { Key, Click, DoubleClick, Wheel, Shortcut, CloseBox };

// Sends input the way the window system delivers it: to the window, which passes it
// on to the widget with the focus or under the mouse.
void send(Target &target, Input input)
{
    QWindow *window = target.windowHandle();
    const QPointF at(20, 20);
    switch (input) {
    case Input::Key:
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v")));
        break;
    case Input::Click:
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        break;
    case Input::DoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        break;
    case Input::Wheel:
        QCoreApplication::postEvent(window, new QWheelEvent(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120),
                                                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        break;
    case Input::Shortcut:
        QTest::keyClick(&target, Qt::Key_B, Qt::ControlModifier);
        break;
    case Input::CloseBox:
        QCoreApplication::postEvent(window, new QCloseEvent);
        break;
    }
}

// The input that send() posts, so that it waits in the queue until the loop runs.
bool queued(Input input)
{
    return input == Input::Key || input == Input::Wheel || input == Input::CloseBox;
}

bool reached(const Target &target, Input input)
{
    return input == Input::CloseBox ? !target.isVisible() : target.inputs() > 0;
}

void showAndActivate(Target &target)
{
    target.show();
    target.activateWindow();
    target.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&target));
}

} // namespace

class TestPause : public QObject
{
    Q_OBJECT

private slots:
    void inputDuringThePauseIsDropped_data();
    void inputDuringThePauseIsDropped();
    void theEventLoopRunsOn();
    void aModalWindowOpenedDuringThePauseTakesInputAfterIt();
    void nestedPausesDropInputUntilTheLastEnds();
};

void TestPause::inputDuringThePauseIsDropped_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("key") << Input::Key;
    QTest::newRow("click") << Input::Click;
    QTest::newRow("double click") << Input::DoubleClick;
    QTest::newRow("wheel") << Input::Wheel;
    QTest::newRow("shortcut") << Input::Shortcut;
    QTest::newRow("close box") << Input::CloseBox;
}

// Input that arrives during the pause, or that waits in the queue when it starts, is
// lost; the same input after the pause acts.
void TestPause::inputDuringThePauseIsDropped()
{
    QFETCH(Input, input);
    Target target;
    showAndActivate(target);

    EventLoopPause pause;
    if (queued(input))
        send(target, input);
    QTimer::singleShot(50, &target, [&] { send(target, input); });
    pause.pause(200);
    QTest::qWait(20);
    QCOMPARE(target.inputs(), 0);
    QVERIFY(target.isVisible());

    send(target, input);
    QTRY_VERIFY(reached(target, input));
}

// The window repaints and timers fire while the pause lasts its full time.
void TestPause::theEventLoopRunsOn()
{
    Target target;
    showAndActivate(target);
    QTRY_VERIFY(target.paints > 0);
    const int paintsBefore = target.paints;

    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        target.update();
    });
    clock.start(20);

    EventLoopPause pause;
    QElapsedTimer elapsed;
    elapsed.start();
    pause.pause(300);
    QVERIFY(elapsed.elapsed() >= 300);
    QVERIFY(ticks >= 5);
    QVERIFY(target.paints > paintsBefore);
}

// A timer that fires during the pause opens a modal window: its input is dropped while
// the pause's time runs and taken after it; the pause returns when the window closes.
void TestPause::aModalWindowOpenedDuringThePauseTakesInputAfterIt()
{
    Target target;
    showAndActivate(target);

    QDialog dialog;
    int dialogKeys = 0;
    const auto keyToDialog = [&] {
        QCoreApplication::postEvent(dialog.windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v")));
    };
    struct KeyCounter : QObject
    {
        int &count;
        explicit KeyCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++count;
            return false;
        }
    } counter(dialogKeys);
    dialog.installEventFilter(&counter);

    QTimer::singleShot(30, &target, [&] {
        QTimer::singleShot(30, &dialog, keyToDialog);
        QTimer::singleShot(300, &dialog, keyToDialog);
        QTimer::singleShot(400, &dialog, &QDialog::accept);
        dialog.exec();
    });
    EventLoopPause pause;
    QElapsedTimer elapsed;
    elapsed.start();
    pause.pause(150);
    QVERIFY(elapsed.elapsed() >= 400);
    QCOMPARE(dialogKeys, 1);
}

void TestPause::nestedPausesDropInputUntilTheLastEnds()
{
    Target target;
    showAndActivate(target);

    EventLoopPause pause;
    // The inner pause outlasts the outer one: the key at 250 ms comes after the outer
    // pause's time but during the inner one.
    QTimer::singleShot(30, &target, [&] { pause.pause(400); });
    QTimer::singleShot(250, &target, [&] { send(target, Input::Key); });
    pause.pause(100);
    QTest::qWait(20);
    QCOMPARE(target.keys, 0);

    send(target, Input::Key);
    QTRY_COMPARE(target.keys, 1);
}

QTEST_MAIN(TestPause)
#include "tst_pause.moc"
