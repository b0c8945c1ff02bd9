/*
 * Checks, on a 1920 × 1080 test screen, that dialogs are scaled by 1.40625 and carry the program's
 * own frame. The cases are a fixed form dialog, its title bar and close box, a message box dressed
 * through the QtDialogs service, and the settings form opening the question count table.
 * checkFramed holds the frame checks all the cases share, and initTestCase confirms the screen and
 * factor that every expected number rests on. The modal boxes are examined from a zero-delay
 * timer, which fires inside their own event loop once they are open.
 */
#include "ScreenTest.h"
#include "TestServices.h"

#include "app/QuestionCountDialog.h"
#include "app/SettingsDialog.h"
#include "core/AppState.h"
#include "platform/desktop/QtDialogs.h"
#include "widgets/Controls.h"
#include "widgets/DialogFrame.h"
#include "widgets/Design.h"
#include "widgets/FocusFrame.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

// Dialogs on a 1920 x 1080 screen (the test's screen configuration): they are scaled
// like the screens (factor 1.40625) and framed by the program, with or without a window
// manager.
class TestDialogFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formDialogIsScaledAndFramed();
    void titleBarClosesTheDialog();
    void questionBoxIsDressed_data();
    void questionBoxIsDressed();
    void settingsAndCountsSideBySide();
};

namespace {

// 1080 / 768 = 1.40625, the test screen's height over a 768-pixel design height.
constexpr double kFactor = 1.40625;

// The frame drawn by the program: no window manager frame, the bar on top.
void checkFramed(QDialog &dialog)
{
    // The window manager's frame is off; the DialogFrame covers the whole dialog, its bar is at
    // least one text line tall, the side margin is at least 2 pixels and the close box ends inside
    // the dialog.
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    const DialogFrame *frame = DialogFrame::of(&dialog);
    QVERIFY(frame);
    QCOMPARE(frame->geometry(), dialog.rect());
    QVERIFY(frame->titleBar().height() >= QFontMetrics(frame->font()).height());
    QVERIFY(frame->margins().left() >= 2);
    QVERIFY(frame->closeBox().right() <= dialog.width());
}

} // namespace

void TestDialogFrame::initTestCase()
{
    // Every expected geometry below follows from this screen and factor, and QtTest skips the
    // remaining slots when initTestCase fails.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(DialogFrame::screenFactor(), kFactor);
}

void TestDialogFrame::formDialogIsScaledAndFramed()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Prova"));
    QWidget *body = setUpFixedDialog(&dialog, QSize(300, 200));
    QLabel *label = Controls::label(body, QStringLiteral("Label1"), QRect(10, 20, 100, 17), QStringLiteral("Versione"),
                                    Design::font(QStringLiteral("Arial"), 12, true), Qt::AlignLeft);
    QCheckBox *box = Controls::checkBox(body, QStringLiteral("AutoC"), QRect(144, 144, 129, 25), QStringLiteral("Autoscuola"),
                                        Design::font(QStringLiteral("Arial"), 12, true));
    fitDialogToScreen(&dialog);

    // Each value is scaled and rounded: 10 → 14.06 → 14, 20 → 28.125 → 28, 100 → 140.625 → 141 and
    // 17 → 23.9 → 24. The 12-point font becomes 16.875, which rounds to 17.
    QCOMPARE(label->geometry(), QRect(14, 28, 141, 24));
    QCOMPARE(label->font().pointSizeF(), 17.0);
    // 300 × 200 scales to 421.875 × 281.25, rounded to 422 × 281.
    QCOMPARE(body->size(), QSize(422, 281));
    checkFramed(dialog);
    const QMargins m = DialogFrame::of(&dialog)->margins();
    QCOMPARE(body->pos(), QPoint(m.left(), m.top()));
    // The body sits inside the frame's margins, and the dialog is exactly the body plus those
    // margins.
    QCOMPARE(dialog.size(), body->size().grownBy(m));
    QCOMPARE(dialog.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    // The thick focus frame, as on the scaled screens.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    box->setFocus();
    auto *focus = dialog.findChild<FocusFrame *>();
    QVERIFY(focus);
    QTRY_COMPARE(focus->target(), box);
    // The focus frame reaches 4 pixels past the focused box on every side, in the dialog's
    // coordinates.
    QCOMPARE(focus->geometry(), QRect(box->mapTo(&dialog, QPoint(0, 0)), box->size()).adjusted(-4, -4, 4, 4));
}

void TestDialogFrame::titleBarClosesTheDialog()
{
    QDialog dialog;
    setUpFixedDialog(&dialog, QSize(200, 100));
    fitDialogToScreen(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    DialogFrame *frame = DialogFrame::of(&dialog);
    // A click on the bar beside the close box leaves the dialog open.
    QTest::mouseClick(frame, Qt::LeftButton, {}, frame->titleBar().topLeft() + QPoint(5, 5));
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(frame, Qt::LeftButton, {}, frame->closeBox().center());
    QTRY_VERIFY(!dialog.isVisible());
    // Closing through the close box counts as a rejection.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogFrame::questionBoxIsDressed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Dati salvati") << QStringLiteral("Dati salvati");
    QTest::newRow("the exit question") << QStringLiteral("Vuoi davvero uscire dal programma?");
}

// The program's dialog service dresses its boxes; they grow with the screen.
void TestDialogFrame::questionBoxIsDressed()
{
    QFETCH(QString, text);
    QtDialogs dialogs;
    int dressed = 0;
    // The hook counts its calls and applies the standard dressing, so the test sees how often a
    // box is dressed.
    dialogs.setDressing([&](QDialog *d) {
        ++dressed;
        dressLaidOutDialog(d);
    });
    const double designPoints = QApplication::font().pointSizeF();
    bool checked = false;
    // message() runs a modal loop and returns only when the box closes; this zero-delay timer
    // fires inside that loop and inspects the open box.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        checkFramed(*box);
        // The box's font is the application font scaled and rounded to whole points.
        QCOMPARE(box->font().pointSizeF(), std::nearbyint(designPoints * kFactor));
        const QMargins frame = DialogFrame::of(box)->margins();
        const QMargins inner = box->layout()->contentsMargins();
        // The layout's margins keep the content clear of the frame's bar and border.
        QVERIFY(inner.top() >= frame.top() && inner.left() >= frame.left());
        // The icon grows with the screen: its side is the style's icon size times the factor,
        // rounded.
        const int side = int(std::lround(box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box) * kFactor));
        QCOMPARE(box->iconPixmap().width(), side);
        QVERIFY(box->findChild<FocusFrame *>());
        checked = true;
        // Clicking No ends the modal loop, so message() returns No.
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(dialogs.message(nullptr, Dialogs::Icon::Question, text, Dialogs::Yes | Dialogs::No, Dialogs::No), Dialogs::No);
    // checked proves the timer found and inspected a box; dressed being 1 shows the box was
    // dressed once.
    QVERIFY(checked);
    QCOMPARE(dressed, 1);
}

// The settings form grows with the screen, and the count table opens beside it.
void TestDialogFrame::settingsAndCountsSideBySide()
{
    TestServices services;
    AppState state;
    state.services = services.services();
    // The dialog is already framed and scaled after construction, before it is shown.
    SettingsDialog settings(state);
    checkFramed(settings);
    QCOMPARE(control(&settings, QStringLiteral("VersionL"))->geometry(), QRect(203, 107, 148, 32));
    // 337 × 1.40625 = 473.9, so the form must be wider than its design width scaled.
    QVERIFY(settings.width() > 337 * kFactor);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));

    QRect counts;
    // The count table is modal, so it is measured and closed from inside its own loop, as in
    // questionBoxIsDressed.
    QTimer::singleShot(0, this, [&] {
        auto *table = qobject_cast<QuestionCountDialog *>(QApplication::activeModalWidget());
        QVERIFY(table);
        checkFramed(*table);
        counts = table->frameGeometry();
        table->close();
    });
    QTest::mouseClick(control(&settings, QStringLiteral("Conteggi")), Qt::LeftButton);
    // counts is read only after the click, so the table must already have been measured and closed
    // by the time the click returns.
    QVERIFY(!counts.isEmpty());
    // 307 × 1.40625 = 431.7.
    QVERIFY(counts.width() > 307 * kFactor);
    // The table opens beside the settings form, not over it, and lies wholly inside the screen's
    // available area.
    QVERIFY(!counts.intersects(settings.frameGeometry()));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(counts));
}

QTEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
