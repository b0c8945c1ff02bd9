/*
 * Drives the exam screen through Qt Test. Each test builds an ExamFixture, shows an ExamScreen
 * over its session and acts on the screen's controls, found by object name, with mouse clicks and
 * key events. Results are read back from the session (current slot, answers, paper), from the
 * labels and colours on screen, and from the recording test services for clock, dialogs, pauses,
 * media commands and speech. A review screen opens as a modal dialog and is handled by
 * ReviewWatch, whose check runs inside the modal call that opened it. init clears the settings the
 * screen reads, so a test writes any it needs before building its screen.
 */
#include "ExamFixture.h"

#include "exam/ui/ExamScreen.h"
#include "exam/ui/ReviewScreen.h"
#include "platform/Pause.h"
#include "platform/SettingsStore.h"
#include "widgets/Design.h"
#include "widgets/ImageBox.h"
#include "widgets/LineWidget.h"

#include <QAccessible>

namespace {

// Expected colours, as the checks use them: kBack fills the answer box and tab of an answered
// slot, kRed is the text colour of the active tab and answer row, and kInactive is the text colour
// of the others.
const QColor kBack = Design::bgr(0x00D7E6D1);
const QColor kRed = Design::bgr(0x000000FF);
const QColor kInactive = Design::bgr(0x0091A599);

// An exam screen shown on its own, past its first activation.
struct Screen
{
    // Declared first because members are built in declaration order. session binds to the
    // fixture's session and form takes both, so moving this line would hand them unbuilt objects.
    ExamFixture fixture;
    ExamSession &session;
    ExamScreen form;

    explicit Screen(bool abBank) : fixture(abBank), session(*fixture.session), form(fixture.state, session)
    {
        form.show();
        // Waits until the screen's first activation has set slot 0 in the session, so every test
        // starts from there.
        QTRY_COMPARE(session.currentSlot(), 0);
    }

    // Looks up a child control by object name, such as "Label1(0)" for element 0 of an array, cast
    // to T.
    template<typename T = QWidget>
    T *get(const QString &name) { return control<T>(&form, name); }
    QString text(const QString &name) { return get<QLabel>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(get(name), Qt::LeftButton); }
    // The answer of a slot as the session holds it: 'V', 'F', or a space for none.
    QChar answerOf(int slot) { return session.answer(slot); }
};

// Runs check on the review screen once it has opened and made any correction of its
// first activation; then closes it if check left it open.
struct ReviewWatch : ModalWatch<ReviewScreen>
{
    // Hands ModalWatch three parts: check, a closer that rejects the review if check left it open,
    // and a readiness test that treats the review's running Timer1 as the end of its first
    // activation.
    explicit ReviewWatch(std::function<void(ReviewScreen *)> check)
        : ModalWatch<ReviewScreen>(
              std::move(check), [](ReviewScreen *review) { review->reject(); },
              [](ReviewScreen *review) { return review->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive(); })
    {
    }
};

} // namespace

// Each private slot is a test. For a pair, Qt Test runs the _data slot first to fill the table
// that its twin reads with QFETCH.
class TestExamScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStatementIsShownAndTheClockRuns_data();
    void firstStatementIsShownAndTheClockRuns();
    void answersDrawTheCrossAndColourTheTabs();
    void pagesAndTabsNavigate();
    void answerStringGoesToTheReview();
    void timeInTheReviewCounts();
    void timeOutCorrectsWithoutAsking();
    void escAbandonsTheExam();
    void autoAdvanceOpensTheReviewAfterTheLast();
    void keysTypedDuringTheAutoAdvancePauseAreDropped();
    void flagsChangeTheLanguage();
    void narrationFollowsTheSlots();
    void speakerSaysTheTextOnScreen_data();
    void speakerSaysTheTextOnScreen();
    void everyStopSilencesTheVoice();
    void ctrlAReopensASheetInTheReview();
    void ctrlAWithABadFileLetsTheExamGoOn();
    void keysMoveBetweenStatements_data();
    void keysMoveBetweenStatements();
    void tabReachesTheControlsAndSpacePressesThem();
    void answersAreCheckedAndDescribeTheStatement();
    void focusComesBackFromTheReview();
    void helpListsTheKeysAndEscClosesOnlyIt();
    void wholeAbExamByKeyboardAlone();
};

// Blanks every setting the screen reads, so one test's writes do not leak into the next. Tests
// that need auto-advance, automatic audio or the voice write it after this has run.
void TestExamScreen::init()
{
    for (const char *key : {"AvanzaQ", "AudioAut", "Stampa", "Autoscuola", "VoceSint"})
        SettingsStore::write(QString::fromLatin1(key), QString());
}

void TestExamScreen::firstStatementIsShownAndTheClockRuns_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::addColumn<QString>("after53s");
    // AM gives 25 minutes, so 25:00 less 53 s is 24:07. AB gives 20 minutes, so the same 53 s
    // leaves 19:07.
    QTest::newRow("AM, 25 minutes") << false << QStringLiteral("24 : 07");
    QTest::newRow("AB, 20 minutes") << true << QStringLiteral("19 : 07");
}

void TestExamScreen::firstStatementIsShownAndTheClockRuns()
{
    QFETCH(bool, abBank);
    QFETCH(QString, after53s);
    Screen s(abBank);
    // Slot 0 holds bank index 30 - 0 = 30. The first tab therefore reads 1, and the text shown is
    // the Italian half of statement 30.
    QCOMPARE(s.text(QStringLiteral("DomnA")), QStringLiteral("1"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Affermazione 30"));
    // The record code is the bank prefix in two digits (01 for AM, 11 for AB) followed by n in
    // three digits. For n = 30 that gives 01030 or 11030.
    QVERIFY(s.text(QStringLiteral("Prep")).startsWith(abBank ? QStringLiteral("11030 01") : QStringLiteral("01030 01")));
    QCOMPARE(textColorOf(s.get(QStringLiteral("Label1(0)"))), kRed);
    QCOMPARE(textColorOf(s.get(QStringLiteral("Label1(1)"))), kInactive);
    QCOMPARE(textColorOf(s.get(QStringLiteral("RispL(0)"))), kRed);
    QCOMPARE(textColorOf(s.get(QStringLiteral("RispL(1)"))), kInactive);
    // The second flag is visible only for the AB bank.
    QCOMPARE(s.get(QStringLiteral("Bandiera(1)"))->isVisible(), abBank);
    // Nothing is answered yet, so no cross is drawn.
    QVERIFY(!s.get(QStringLiteral("Line1"))->isVisible());
    QVERIFY(s.form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());

    // The test clock is moved by hand and tick is called directly, so the check never waits on the
    // real timer.
    s.fixture.services.clock.advanceSeconds(53);
    s.form.tick();
    QCOMPARE(s.text(QStringLiteral("TempoRim")), after53s);
}

void TestExamScreen::answersDrawTheCrossAndColourTheTabs()
{
    Screen s(false);
    s.click(QStringLiteral("VeroI"));
    QCOMPARE(s.answerOf(0), QLatin1Char('V'));
    // Answering fills both the answer box and the tab of slot 0 with kBack.
    QCOMPARE(s.get<ShapeWidget>(QStringLiteral("RispS(0)"))->fillColor(), kBack);
    QCOMPARE(s.get<ShapeWidget>(QStringLiteral("DomnS(0)"))->fillColor(), kBack);
    auto *line1 = s.get<LineWidget>(QStringLiteral("Line1"));
    QVERIFY(line1->isVisible());
    const QRect vero = s.get(QStringLiteral("VeroI"))->geometry();
    // The cross starts 2 pixels in from the top-left corner of the box that was answered.
    QCOMPARE(line1->line().p1(), QPointF(vero.left() + 2, vero.top() + 2));

    // The F key changes the answer and moves the cross.
    QTest::keyClick(&s.form, Qt::Key_F);
    QCOMPARE(s.answerOf(0), QLatin1Char('F'));
    const QRect falso = s.get(QStringLiteral("FalsoI"))->geometry();
    QCOMPARE(line1->line().p1(), QPointF(falso.left() + 2, falso.top() + 2));

    // Another statement shows no cross and keeps its boxes white; coming back redraws it.
    s.click(QStringLiteral("DomSuc"));
    QCOMPARE(s.session.currentSlot(), 1);
    QVERIFY(!line1->isVisible());
    // Slot 1 is still blank, so its answer box and tab stay white.
    QCOMPARE(s.get<ShapeWidget>(QStringLiteral("RispS(1)"))->fillColor(), QColor(Qt::white));
    QCOMPARE(s.get<ShapeWidget>(QStringLiteral("DomnS(1)"))->fillColor(), QColor(Qt::white));
    s.click(QStringLiteral("DomPrec"));
    QVERIFY(line1->isVisible());
    QCOMPARE(line1->line().p1(), QPointF(falso.left() + 2, falso.top() + 2));
    // On the first statement DomPrec does nothing; Ctrl+V is not V.
    s.click(QStringLiteral("DomPrec"));
    QCOMPARE(s.session.currentSlot(), 0);
    QTest::keyClick(&s.form, Qt::Key_V, Qt::ControlModifier);
    // The answer is still F, which shows Ctrl+V did not count as V.
    QCOMPARE(s.answerOf(0), QLatin1Char('F'));
}

void TestExamScreen::pagesAndTabsNavigate()
{
    Screen s(false);
    // Slot 9 is the last of page 1, since DomnL(0) to DomnL(9) read 11 to 20 below, ten slots to a
    // page. DomSuc therefore crosses to page 2, and its first slot, 10, shows as 11.
    s.form.showSlot(9);
    s.click(QStringLiteral("DomSuc"));
    QCOMPARE(s.text(QStringLiteral("DomnA")), QStringLiteral("11"));
    QCOMPARE(textColorOf(s.get(QStringLiteral("Label1(1)"))), kRed);
    QCOMPARE(textColorOf(s.get(QStringLiteral("Label1(0)"))), kInactive);
    QCOMPARE(s.text(QStringLiteral("DomnL(0)")), QStringLiteral("11"));
    QCOMPARE(s.text(QStringLiteral("DomnL(9)")), QStringLiteral("20"));
    QCOMPARE(textColorOf(s.get(QStringLiteral("DomnL(0)"))), kRed);

    // PagI(2) is the third page. Opening it moves to its first slot, 20.
    s.click(QStringLiteral("PagI(2)"));
    QCOMPARE(s.session.currentSlot(), 20);
    s.click(QStringLiteral("DomnI(3)"));
    QCOMPARE(s.session.currentSlot(), 23);
    // Pressing the page already on show keeps the slot. Slot 23 stays, and its text is statement
    // 30 - 23 = 7.
    s.click(QStringLiteral("PagI(2)"));
    QCOMPARE(s.session.currentSlot(), 23);
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Affermazione 7"));
}

void TestExamScreen::answerStringGoesToTheReview()
{
    Screen s(false);
    s.click(QStringLiteral("VeroI"));
    s.form.showSlot(2);
    s.click(QStringLiteral("FalsoI"));
    // Slot 0 is V, slot 1 blank and slot 2 F, followed by 27 blanks: 30 characters, one per slot.
    QCOMPARE(s.session.answers(), QStringLiteral("V F") + QString(27, QLatin1Char(' ')));

    QStringList marks;
    ReviewWatch watch([&](ReviewScreen *review) {
        // The review marks exactly the answers given: V in slot 0, F in slot 2.
        for (int row = 0; row < 3; ++row) {
            const bool marked = control(review, Design::arrayName(QStringLiteral("Rett"), row))->isVisible();
            marks << (marked ? QStringLiteral("mark") : QStringLiteral("none"));
        }
        // Going back to the statement in row 1 of the review.
        QTest::mouseClick(control<QLabel>(review, QStringLiteral("DomLa(1)")), Qt::LeftButton);
    });
    // Opens the review modally; the watch's check runs inside this call.
    s.click(QStringLiteral("RiepilogoI"));
    QCOMPARE(marks, (QStringList{"mark", "none", "mark"}));
    // Clicking row 1 of the review returns to slot 1, with the exam screen, its summary button and
    // its timer all working again.
    QCOMPARE(s.session.currentSlot(), 1);
    QVERIFY(s.form.isVisible());
    QVERIFY(s.get(QStringLiteral("RiepilogoI"))->isEnabled());
    QVERIFY(s.form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
}

void TestExamScreen::timeInTheReviewCounts()
{
    Screen s(true);
    ReviewWatch watch([&](ReviewScreen *review) {
        // AB has 20 minutes, and 300 s spent in the review leaves 15:00. The exam screen shows the
        // same on return, so time in the review counts against the exam.
        s.fixture.services.clock.advanceSeconds(300);
        review->tick();
        QCOMPARE(control<QLabel>(review, QStringLiteral("TempoRim"))->text(), QStringLiteral("15 : 00"));
        QTest::mouseClick(control<QWidget>(review, QStringLiteral("ModificaI")), Qt::LeftButton);
    });
    s.click(QStringLiteral("RiepilogoI"));
    QCOMPARE(s.session.currentSlot(), 0);
    QCOMPARE(s.text(QStringLiteral("TempoRim")), QStringLiteral("15 : 00"));
}

void TestExamScreen::timeOutCorrectsWithoutAsking()
{
    Screen s(true);
    // Slot 0 (statement 30, false) answered wrong, slot 1 (statement 29, true) right,
    // the others left blank: the answers given before the time-out reach the correction.
    s.click(QStringLiteral("VeroI"));
    s.click(QStringLiteral("DomSuc"));
    s.click(QStringLiteral("VeroI"));
    // 1200 s is exactly AB's 20 minutes. The clock reads 00:00, but no message has been shown yet.
    s.fixture.services.clock.advanceSeconds(1200);
    s.form.tick();
    QCOMPARE(s.text(QStringLiteral("TempoRim")), QStringLiteral("00 : 00"));
    QVERIFY(s.fixture.services.dialogs.messages.isEmpty());

    bool corrected = false;
    QString clock;
    QString marksSeen;
    QString errorsShown;
    ReviewWatch watch([&](ReviewScreen *review) {
        corrected = review->review().corrected();
        marksSeen = review->review().correction().marks;
        errorsShown = control<QLabel>(review, QStringLiteral("EsitoL"))->text();
        clock = control<QLabel>(review, QStringLiteral("TempoRim"))->text();
        QTest::mouseClick(control<QWidget>(review, QStringLiteral("ModificaI")), Qt::LeftButton);
    });
    // Queued before the tick, so the "Tempo scaduto" message box gets its Ok and the review can
    // open.
    s.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    // One second past zero, the exam ends by itself and opens the review already corrected.
    s.fixture.services.clock.advanceSeconds(1);
    s.form.tick();
    QCOMPARE(s.fixture.services.dialogs.messages.size(), 1);
    QCOMPARE(s.fixture.services.dialogs.messages.at(0).text, QStringLiteral("Tempo scaduto"));
    QCOMPARE(s.fixture.services.dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    QVERIFY(corrected);
    // Errors come first: slot 1 wrong, then the 28 blank ones, then slot 0 right.
    QCOMPARE(marksSeen, QStringLiteral("R") + QString(28, QLatin1Char('B')) + QStringLiteral("V"));
    // One wrong answer and 28 blanks make 29 errors, which the verdict shows as RESPINTO.
    QCOMPARE(errorsShown, QStringLiteral("Numero errori: 29\nRESPINTO"));
    QCOMPARE(clock, QStringLiteral("00 : 00"));
    // The exam screen does not come back after a time-out review.
    QVERIFY(!s.form.isVisible());
}

void TestExamScreen::escAbandonsTheExam()
{
    Screen s(false);
    s.click(QStringLiteral("VeroI"));
    QTest::keyClick(&s.form, Qt::Key_Escape);
    QVERIFY(!s.form.isVisible());
    // Esc closes the exam at once, with no message, and stops Timer1, even though one answer had
    // been given.
    QVERIFY(s.fixture.services.dialogs.messages.isEmpty());
    QVERIFY(!s.form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
}

void TestExamScreen::autoAdvanceOpensTheReviewAfterTheLast()
{
    SettingsStore::write(QStringLiteral("AvanzaQ"), QStringLiteral("1"));
    Screen s(false);
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(s.session.currentSlot(), 1);
    // Auto-advance waits 500 ms through the recording pause service before moving to slot 1.
    QCOMPARE(s.fixture.services.pause.pauses, QList<int>{500});

    s.form.showSlot(29);
    ReviewWatch watch([&](ReviewScreen *review) {
        QTest::mouseClick(control<QWidget>(review, QStringLiteral("ModificaI")), Qt::LeftButton);
    });
    // Answering the last slot opens the review instead of moving on. ModificaI then returns to
    // slot 29 with its F kept.
    s.click(QStringLiteral("FalsoI"));
    QVERIFY(watch.seen());
    QCOMPARE(s.session.currentSlot(), 29);
    QCOMPARE(s.answerOf(29), QLatin1Char('F'));
}

// "V V" typed quickly: the second V arrives while the screen waits to move on, and is
// lost instead of answering statement 2 before it was ever shown.
void TestExamScreen::keysTypedDuringTheAutoAdvancePauseAreDropped()
{
    SettingsStore::write(QStringLiteral("AvanzaQ"), QStringLiteral("1"));
    Screen s(false);
    // A real pause that runs the event loop, in place of the recording one, so posted events are
    // delivered during the wait.
    EventLoopPause pause;
    s.fixture.state.services.pause = &pause;
    s.form.activateWindow();
    // Events posted to the window reach the screen only if it is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&s.form, TestWaits::kTestWaitMs));
    // Both presses are queued before either is handled, so the second reaches the screen during
    // the pause that follows the first.
    for (int i = 0; i < 2; ++i)
        QCoreApplication::postEvent(s.form.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier,
                                                                         QStringLiteral("v")));
    QTRY_COMPARE(s.session.currentSlot(), 1);
    // Leaves time for a late second answer to appear before the checks are made.
    QTest::qWait(100);
    QCOMPARE(s.answerOf(0), QLatin1Char('V'));
    QCOMPARE(s.answerOf(1), QLatin1Char(' '));
    QCOMPARE(s.session.currentSlot(), 1);
}

void TestExamScreen::flagsChangeTheLanguage()
{
    Screen s(true);
    s.form.showSlot(5);
    s.click(QStringLiteral("Bandiera(1)"));
    // The flag sets the language index in the shared state. Slot 5 shows bank index 25, now in
    // French, and the slot itself does not change.
    QCOMPARE(s.fixture.state.languageIndex, 1);
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Affirmation 25"));
    QCOMPARE(s.session.currentSlot(), 5);
}

void TestExamScreen::narrationFollowsTheSlots()
{
    SettingsStore::write(QStringLiteral("AudioAut"), QStringLiteral("1"));
    ExamFixture fixture(false);
    // With a narration folder set, automatic audio goes out as media commands rather than through
    // speech.
    fixture.state.audioRoot = fixture.folder.file(QStringLiteral("Tavri_Audio/"));
    ExamScreen form(fixture.state, *fixture.session);
    form.show();
    QTRY_COMPARE(fixture.session->currentSlot(), 0);
    QStringList &sent = fixture.services.media.commands;
    QVERIFY(control<QWidget>(&form, QStringLiteral("AudioI"))->isVisible());
    QVERIFY2(!sent.isEmpty() && sent.last() == QStringLiteral("play signorina from 0"), qPrintable(sent.join(QLatin1Char('|'))));
    // The file name is the record's last field: statement 30 padded to 11 digits.
    QVERIFY(sent.join(QLatin1Char('|')).contains(QStringLiteral("00000000030.mp3")));

    // Showing the slot already shown changes nothing.
    const int before = int(sent.size());
    form.showSlot(0);
    QCOMPARE(sent.size(), before);
    // Moving to another slot first closes the alias, then plays the new statement's file.
    form.showSlot(1);
    QCOMPARE(sent.at(before), QStringLiteral("close signorina"));
    QVERIFY(sent.last().startsWith(QStringLiteral("play")));
}

// Without a narration folder the speaker says the statement in the language on screen
// when the voice is on and an engine answers. Otherwise it is hidden and, with
// "Lettura audio" on, nothing is said: only the alias is closed, as without narration.
void TestExamScreen::speakerSaysTheTextOnScreen_data()
{
    QTest::addColumn<QString>("voceSint");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<QStringList>("heard");

    const int ready = int(Speech::Status::Ready);
    // An empty VoceSint counts as voice on.
    QTest::newRow("French flag, voice on by default") << "" << ready << 1 << true << QStringList{"fr: Affirmation 30"};
    QTest::newRow("Italian") << "1" << ready << 0 << true << QStringList{"it: Affermazione 30"};
    // There is no German text, so the Italian half is said instead.
    QTest::newRow("German flag, no German text") << "1" << ready << 2 << true << QStringList{"it: Affermazione 30"};
    // An engine that is still starting is used all the same.
    QTest::newRow("engine starting") << "1" << int(Speech::Status::Starting) << 1 << true
                                     << QStringList{"fr: Affirmation 30"};
    QTest::newRow("voice off") << "0" << ready << 1 << false << QStringList();
    QTest::newRow("no engine") << "1" << int(Speech::Status::Unavailable) << 1 << false << QStringList();
}

void TestExamScreen::speakerSaysTheTextOnScreen()
{
    QFETCH(QString, voceSint);
    QFETCH(int, engine);
    QFETCH(int, flag);
    QFETCH(bool, speaker);
    QFETCH(QStringList, heard);
    SettingsStore::write(QStringLiteral("VoceSint"), voceSint);
    // Where the speaker shows, automatic audio is left off so that only the click speaks. Where
    // the speaker is hidden, automatic audio is on, to prove nothing is said even then.
    SettingsStore::write(QStringLiteral("AudioAut"), speaker ? QString() : QStringLiteral("1"));
    // No audioRoot is set here, so there is no narration folder.
    ExamFixture fixture(true);
    fixture.services.speech.answer = Speech::Status(engine);
    ExamScreen form(fixture.state, *fixture.session);
    form.show();
    QTRY_COMPARE(fixture.session->currentSlot(), 0);
    QTest::mouseClick(control(&form, Design::arrayName(QStringLiteral("Bandiera"), flag)), Qt::LeftButton);

    QWidget *audio = control(&form, QStringLiteral("AudioI"));
    QCOMPARE(audio->isVisible(), speaker);
    if (speaker)
        QTest::mouseClick(audio, Qt::LeftButton);
    QCOMPARE(fixture.services.speech.heard(), heard);
    const QStringList sent = fixture.services.media.commands;
    QVERIFY(!sent.isEmpty());
    // Every media command sent is a close of the alias; no narration file is played.
    QCOMPARE(sent.count(QStringLiteral("close signorina")), sent.size());
}

// Automatic narration says each statement shown; a new statement, another language and
// leaving the screen silence the voice.
void TestExamScreen::everyStopSilencesTheVoice()
{
    SettingsStore::write(QStringLiteral("AudioAut"), QStringLiteral("1"));
    ExamFixture fixture(true);
    RecordingSpeech &speech = fixture.services.speech;
    speech.answer = Speech::Status::Ready;
    {
        ExamScreen form(fixture.state, *fixture.session);
        form.show();
        QTRY_COMPARE(fixture.session->currentSlot(), 0);
        QCOMPARE(speech.heard(), QStringList{"it: Affermazione 30"});
        QTest::mouseClick(control(&form, QStringLiteral("DomSuc")), Qt::LeftButton);
        // Moving on silences the voice once and says the new statement, 29.
        QCOMPARE(speech.silenced, 1);
        QTest::mouseClick(control(&form, QStringLiteral("Bandiera(1)")), Qt::LeftButton);
        // The flag silences the voice a second time and says the same statement again in French.
        QCOMPARE(speech.silenced, 2);
        QCOMPARE(speech.heard(), (QStringList{"it: Affermazione 30", "it: Affermazione 29", "fr: Affirmation 29"}));
        QVERIFY(speech.speaking);
        QTest::keyClick(&form, Qt::Key_Escape);
    }
    // The third silence comes from Esc and the destruction of the form at the end of the block.
    QCOMPARE(speech.silenced, 3);
    QVERIFY(!speech.speaking);
}

// A sheet in the AB exam folder, written by hand: bank indices 30 down to 1, answers
// right except slot 0 (wrong) and slot 2 (unanswered, saved with its right answer).
QByteArray handWrittenSheet()
{
    QByteArray bytes;
    QByteArray answers;
    // The first 30 lines hold bank indices 30 down to 1, the same order as the fixture's paper.
    for (int n = 30; n >= 1; --n) {
        bytes += QByteArray::number(n) + "\r\n";
        // The answer line is built from the right answers in paper order.
        answers += ExamFixture::rightFor(n).toLatin1();
    }
    // Flips slot 0's answer to make it wrong.
    answers[0] = answers[0] == 'V' ? 'F' : 'V';
    // Next comes a line whose third character, B, falls on slot 2, then the time text 11 : 58.
    // Every line ends with CR LF.
    return bytes + answers + "\r\nVVB" + QByteArray(27, 'V') + "\r\n11 : 58\r\n";
}

// Ctrl+A (on its key-down) replaces the exam by the sheet: the review opens corrected
// with the sheet's verdict and time text, and the exam screen closes after it.
void TestExamScreen::ctrlAReopensASheetInTheReview()
{
    Screen s(true);
    // An answer given before Ctrl+A, which the loaded sheet replaces.
    s.click(QStringLiteral("VeroI"));
    s.fixture.folder.writeBytes(QStringLiteral("datiABrev/Neri.tve"), handWrittenSheet());
    // The stub file dialog returns this path when it is opened.
    s.fixture.services.dialogs.fileNames << s.fixture.folder.file(QStringLiteral("datiABrev/Neri.tve"));

    QString marks;
    QString verdict;
    QString clock;
    ReviewWatch watch([&](ReviewScreen *review) {
        marks = review->review().correction().marks;
        verdict = control<QLabel>(review, QStringLiteral("EsitoL"))->text();
        clock = control<QLabel>(review, QStringLiteral("TempoRim"))->text();
        QTest::mouseClick(control<QWidget>(review, QStringLiteral("ModificaI")), Qt::LeftButton);
    });
    // keyPress rather than keyClick, because the screen acts on the key-down.
    QTest::keyPress(&s.form, Qt::Key_A, Qt::ControlModifier);
    // The file dialog was opened once, on the AB exam's folder.
    QCOMPARE(s.fixture.services.dialogs.fileDialogFolders, QStringList{s.fixture.folder.file(QStringLiteral("datiABrev"))});
    // Wrong slot 0 and blank slot 2 come first, as R and B, followed by the 28 right answers. The
    // paper is reordered the same way, so bank index 28 now comes before 29.
    QCOMPARE(marks, QStringLiteral("RB") + QString(28, QLatin1Char('V')));
    QCOMPARE(verdict, QStringLiteral("Numero errori: 2\nIDONEO"));
    // The time text comes from the sheet, not from the running exam.
    QCOMPARE(clock, QStringLiteral("11 : 58"));
    QCOMPARE(s.session.paper().mid(0, 3), (QVector<qint16>{30, 28, 29}));
    QVERIFY(!s.form.isVisible());
}

void TestExamScreen::ctrlAWithABadFileLetsTheExamGoOn()
{
    Screen s(false);
    s.click(QStringLiteral("FalsoI"));
    s.fixture.folder.writeBytes(QStringLiteral("datiAM/vuota.tve"), QByteArray());
    s.fixture.services.dialogs.fileNames << s.fixture.folder.file(QStringLiteral("datiAM/vuota.tve"));
    // Ok for the error message box.
    s.fixture.services.dialogs.buttons << Dialogs::Ok;
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(s.fixture.services.dialogs.messages.size(), 1);
    // The empty file is refused with a message that names it.
    QVERIFY(s.fixture.services.dialogs.messages.at(0).text.endsWith(QStringLiteral("vuota.tve: il file è vuoto, non è una scheda d'esame.")));
    QVERIFY(s.form.isVisible());
    // The exam goes on with its F answer kept and its clock running.
    QCOMPARE(s.session.answers(), QStringLiteral("F") + QString(29, QLatin1Char(' ')));
    QVERIFY(s.session.clockRunning());
    QVERIFY(s.form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    // Without its folder Ctrl+A does nothing at all.
    QDir(s.fixture.folder.file(QStringLiteral("datiAM"))).removeRecursively();
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    // Still one folder recorded, so no file dialog opened the second time.
    QCOMPARE(s.fixture.services.dialogs.fileDialogFolders.size(), 1);
    QVERIFY(s.form.isVisible());
}

void TestExamScreen::keysMoveBetweenStatements_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    QTest::newRow("right") << 4 << int(Qt::Key_Right) << 0 << 5;
    // PageDown and PageUp move by one statement, like the arrows.
    QTest::newRow("page down") << 9 << int(Qt::Key_PageDown) << 0 << 10;
    QTest::newRow("left") << 4 << int(Qt::Key_Left) << 0 << 3;
    QTest::newRow("page up") << 10 << int(Qt::Key_PageUp) << 0 << 9;
    // Left on slot 0 does not wrap around; the slot stays 0.
    QTest::newRow("left on the first") << 0 << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("home") << 17 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("end") << 3 << int(Qt::Key_End) << 0 << 29;
    QTest::newRow("shift+right is no key") << 4 << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 4;
    QTest::newRow("space with nothing focused") << 4 << int(Qt::Key_Space) << 0 << 4;
}

void TestExamScreen::keysMoveBetweenStatements()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    Screen s(false);
    s.form.showSlot(from);
    QTest::keyClick(&s.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(s.session.currentSlot(), to);
    QCOMPARE(s.text(QStringLiteral("DomnA")), QString::number(to + 1));
    // No navigation key gives an answer, so all 30 slots stay blank.
    QCOMPARE(s.session.answers(), QString(30, QLatin1Char(' ')));
    QVERIFY(s.form.isVisible());
}

// The screen opens on "Vero"; Tab reaches the answers first, then one tile (the tab of
// the statement on show) and the ways on. The page tabs and the strip, which lead to the
// same statements as the tabs, take no focus. Space presses what Tab reached.
void TestExamScreen::tabReachesTheControlsAndSpacePressesThem()
{
    Screen s(true);
    // Focus checks need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&s.form, TestWaits::kTestWaitMs));
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("VeroI"));
    QStringList reached{QStringLiteral("VeroI")};
    // Twenty Tabs is more than the cycle needs. The loop stops once focus comes back round to
    // VeroI.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(s.form.focusWidget(), Qt::Key_Tab);
        if (s.form.focusWidget()->objectName() == reached.first())
            break;
        reached << s.form.focusWidget()->objectName();
    }
    QCOMPARE(reached.mid(0, 3), (QStringList{QStringLiteral("VeroI"), QStringLiteral("FalsoI"), QStringLiteral("DomnI(0)")}));
    for (const QString &name : {QStringLiteral("Bandiera(0)"), QStringLiteral("RiepilogoI"), QStringLiteral("DomPrec"),
                                QStringLiteral("DomSuc")})
        QVERIFY2(reached.contains(name), qPrintable(reached.join(QLatin1Char(' '))));
    // Tab never reaches a page tab or a strip box (RispI), and reaches no tile except the one on
    // show.
    for (const QString &name : std::as_const(reached))
        QVERIFY2(!name.startsWith(QStringLiteral("PagI")) && !name.startsWith(QStringLiteral("RispI"))
                     && (name == QStringLiteral("DomnI(0)") || !name.startsWith(QStringLiteral("DomnI"))),
                 qPrintable(name));
    QCOMPARE(s.get(QStringLiteral("RispI(5)"))->focusPolicy(), Qt::NoFocus);
    QCOMPARE(s.get(QStringLiteral("PagI(1)"))->focusPolicy(), Qt::NoFocus);

    // Space on "Falso" answers; the tile's name says so.
    while (s.form.focusWidget()->objectName() != QStringLiteral("FalsoI"))
        QTest::keyClick(s.form.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(s.form.focusWidget(), Qt::Key_Space);
    QCOMPARE(s.answerOf(0), QLatin1Char('F'));
    // RispI(0) is the strip box of slot 0, and its accessible name reports the answer given.
    QCOMPARE(s.get(QStringLiteral("RispI(0)"))->accessibleName(), QStringLiteral("Domanda 1 di 30, risposta data: Falso, in vista"));

    // On the tile, the arrows move from statement to statement and the focus follows,
    // across the pages; the tab of the statement on show stays the only one Tab reaches.
    QTest::keyClick(s.form.focusWidget(), Qt::Key_Tab);
    // Tab after FalsoI lands on the tile of the slot on show.
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("DomnI(0)"));
    // End lands on slot 29, the tenth tile of page 3. PageUp then lands on 28, tile 8. PageDown
    // from slot 0 lands on slot 1, tile 1.
    const struct { Qt::Key key; int slot; const char *tile; } steps[] = {
        {Qt::Key_Right, 1, "DomnI(1)"}, {Qt::Key_End, 29, "DomnI(9)"}, {Qt::Key_PageUp, 28, "DomnI(8)"}, {Qt::Key_Home, 0, "DomnI(0)"},
        {Qt::Key_PageDown, 1, "DomnI(1)"}};
    for (const auto &step : steps) {
        QTest::keyClick(s.form.focusWidget(), step.key);
        QCOMPARE(s.session.currentSlot(), step.slot);
        QCOMPARE(s.form.focusWidget()->objectName(), QString::fromLatin1(step.tile));
        QCOMPARE(s.form.focusWidget()->accessibleName(),
                 QStringLiteral("Domanda %1 di 30, %2, in vista")
                     .arg(step.slot + 1)
                     .arg(step.slot == 0 ? QStringLiteral("risposta data: Falso") : QStringLiteral("senza risposta")));
        // Counts the tiles with TabFocus. After each move there must be exactly one, the one on
        // show.
        int stops = 0;
        for (int b = 0; b < ExamSession::kSlotsPerPage; ++b)
            stops += s.get(QStringLiteral("DomnI(%1)").arg(b))->focusPolicy() == Qt::TabFocus ? 1 : 0;
        QCOMPARE(stops, 1);
    }
    // Shift+Tab from the tile goes back to the answers.
    QTest::keyClick(s.form.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("FalsoI"));
}

// Screen readers see "Vero" and "Falso" as buttons, the one of the answer given checked,
// both described by the statement on show with its number.
void TestExamScreen::answersAreCheckedAndDescribeTheStatement()
{
    Screen s(false);
    QAccessibleInterface *vero = QAccessible::queryAccessibleInterface(s.get(QStringLiteral("VeroI")));
    QAccessibleInterface *falso = QAccessible::queryAccessibleInterface(s.get(QStringLiteral("FalsoI")));
    // Before any answer, both are checkable, unchecked buttons described by slot 1 and the text
    // shown.
    for (QAccessibleInterface *answer : {vero, falso}) {
        QCOMPARE(answer->role(), QAccessible::Button);
        QVERIFY(answer->state().checkable);
        QVERIFY(!answer->state().checked);
        QCOMPARE(answer->text(QAccessible::Description),
                 QStringLiteral("Domanda 1 di 30: ") + s.text(QStringLiteral("Testo")));
    }
    // Moving to an unanswered slot unchecks both buttons. Coming back to slot 0 shows its F
    // checked.
    const struct { Qt::Key key; int slot; bool veroChecked; bool falsoChecked; } steps[] = {
        {Qt::Key_V, 0, true, false}, {Qt::Key_F, 0, false, true}, {Qt::Key_Right, 1, false, false},
        {Qt::Key_V, 1, true, false}, {Qt::Key_Left, 0, false, true}};
    for (const auto &step : steps) {
        QTest::keyClick(&s.form, step.key);
        QCOMPARE(s.session.currentSlot(), step.slot);
        QCOMPARE(vero->state().checked, step.veroChecked);
        QCOMPARE(falso->state().checked, step.falsoChecked);
        QCOMPARE(vero->text(QAccessible::Description),
                 QStringLiteral("Domanda %1 di 30: ").arg(step.slot + 1) + s.text(QStringLiteral("Testo")));
    }
    // Keys sent to the form leave the focus on VeroI.
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("VeroI"));
}

// Enter on a row of the review goes back to its statement: the review's focus goes
// nowhere meanwhile (Qt would pass it to the next row), and the exam screen has its
// focus on "Vero", described by that statement. Back from the review by its button,
// the focus is where the candidate left it, on "Riepilogo scheda".
void TestExamScreen::focusComesBackFromTheReview()
{
    Screen s(false);
    QVERIFY(QTest::qWaitForWindowActive(&s.form, TestWaits::kTestWaitMs));
    QString focusAfterEnter;
    {
        ReviewWatch watch([&](ReviewScreen *review) {
            QVERIFY(QTest::qWaitForWindowActive(review, TestWaits::kTestWaitMs));
            // Row 2 of the review is slot 2.
            QWidget *row = control(review, QStringLiteral("Testo(2)"));
            row->setFocus(Qt::TabFocusReason);
            // A row takes Enter only with the focus, which needs its window active.
            QTRY_VERIFY(row->hasFocus());
            QTest::keyClick(row, Qt::Key_Return);
            // Read straight after Enter, while the review is still open.
            focusAfterEnter = review->focusWidget() ? review->focusWidget()->objectName() : QString();
        });
        // R opens the review.
        QTest::keyClick(&s.form, Qt::Key_R);
        QVERIFY(watch.seen());
    }
    // An empty name means no widget of the review held the focus after Enter.
    QCOMPARE(focusAfterEnter, QString());
    QCOMPARE(s.session.currentSlot(), 2);
    // VeroI has the focus, and it is described by slot 2, shown as "Domanda 3 di 30".
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("VeroI"));
    QVERIFY(s.form.focusWidget()->accessibleDescription().startsWith(QStringLiteral("Domanda 3 di 30: ")));

    QWidget *summary = s.get(QStringLiteral("RiepilogoI"));
    // The focus is put on the summary button, and Space then opens the review from there.
    summary->setFocus(Qt::TabFocusReason);
    {
        ReviewWatch watch([&](ReviewScreen *review) {
            QTest::mouseClick(control<QWidget>(review, QStringLiteral("ModificaI")), Qt::LeftButton);
        });
        QTest::keyClick(summary, Qt::Key_Space);
        QVERIFY(watch.seen());
    }
    QCOMPARE(s.session.currentSlot(), 2);
    // Returning by ModificaI gives the focus back to the summary button and leaves the slot
    // unchanged.
    QCOMPARE(s.form.focusWidget(), summary);
}

void TestExamScreen::helpListsTheKeysAndEscClosesOnlyIt()
{
    Screen s(false);
    // F1 opens the help as a child of the form named AiutoTasti.
    QTest::keyClick(&s.form, Qt::Key_F1);
    QWidget *help = s.get(QStringLiteral("AiutoTasti"));
    QVERIFY(help->isVisible());
    QStringList texts;
    for (const QLabel *l : help->findChildren<QLabel *>())
        texts << l->text();
    // Each listed key must appear as the whole text of one of the help's labels.
    for (const char *key : {"V", "F", "← o Pag↑", "→ o Pag↓", "R", "Ctrl+A", "Esc"})
        QVERIFY2(texts.contains(QString::fromUtf8(key)), key);
    // V does not answer behind the help; Esc closes the help, not the exam.
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(s.answerOf(0), QLatin1Char(' '));
    QTest::keyClick(&s.form, Qt::Key_Escape);
    QVERIFY(s.form.isVisible());
    // Waited for rather than checked at once, because the help is not gone the moment Esc is
    // handled.
    QTRY_VERIFY(!s.form.findChild<QWidget *>(QStringLiteral("AiutoTasti")));
    // With the help gone, V answers again.
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(s.answerOf(0), QLatin1Char('V'));
}

// A candidate sits a whole AB exam with the keyboard alone: answers with V and F, moves
// on with the arrows, opens the review with R, scrolls it, closes the exam with C and
// its confirmation, and ends it with T.
void TestExamScreen::wholeAbExamByKeyboardAlone()
{
    Screen s(true);
    // Slots 4 and 17 are answered wrong on purpose, to give two errors.
    const QList<int> wrong{4, 17};
    for (int slot = 0; slot < 30; ++slot) {
        QCOMPARE(s.session.currentSlot(), slot);
        // Slot s shows bank index 30 - s.
        const bool right = ExamFixture::rightFor(30 - slot) == QLatin1Char('V');
        // Presses V when the right answer is V and the slot is not in wrong, or when it is F and
        // the slot is in wrong; otherwise presses F.
        QTest::keyClick(&s.form, right != wrong.contains(slot) ? Qt::Key_V : Qt::Key_F);
        if (slot < 29)
            QTest::keyClick(&s.form, Qt::Key_Right);
    }
    QList<int> topRows;
    QString verdict;
    bool closedByT = false;
    ReviewWatch watch([&](ReviewScreen *review) {
        // Down moves the top row by one (to 1, then 2), PageDown by four (to 6), Up back by one
        // (to 5), and PageUp by four (to 1).
        for (const auto &key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_PageUp}) {
            QTest::keyClick(review, key);
            topRows << review->review().topRow();
        }
        // Ok for the "Sei sicuro" confirmation that C raises.
        s.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
        QTest::keyClick(review, Qt::Key_C);
        verdict = review->review().correction().resultText();
        // T ends the exam and closes the review.
        QTest::keyClick(review, Qt::Key_T);
        closedByT = !review->isVisible();
    });
    // Right past the last statement opens the review.
    QTest::keyClick(&s.form, Qt::Key_Right);
    QVERIFY(watch.seen());
    QCOMPARE(topRows, (QList<int>{1, 2, 6, 5, 1}));
    QCOMPARE(s.fixture.services.dialogs.messages.size(), 1);
    QVERIFY(s.fixture.services.dialogs.messages.at(0).text.startsWith(QStringLiteral("Sei sicuro")));
    QCOMPARE(verdict, QStringLiteral("Numero errori: 2\nIDONEO"));
    QVERIFY(closedByT);
    QVERIFY(!s.form.isVisible());
    // The ended exam is recorded once in results, with its 2 errors.
    QCOMPARE(s.fixture.results.exams.size(), 1);
    QCOMPARE(s.fixture.results.exams.at(0).errors, 2);
}

// QTEST_MAIN creates the application and runs every private slot, calling init before each.
QTEST_MAIN(TestExamScreen)
#include "tst_examscreen.moc"
