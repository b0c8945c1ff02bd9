/*
 * Drives the exam review screen through its named widgets, keys, timer ticks and scripted
 * services, and checks what it shows, returns, records, prints and saves. Each test builds a
 * fixture session, loads a 30-slot answer string into it, optionally starts its clock, then
 * prepares and shows a ReviewScreen. Dialog answers, typed inputs and file names are queued on the
 * scripted dialogs before the action that opens them and are consumed in order. Time moves only
 * when a test sets the fake clock and calls tick() itself. Outcomes are read back from
 * form.review(), the session and the fixture's recorders for speech, printing and results. The
 * settings store is shared by all tests, so init() clears the keys they write.
 */
#include "ExamFixture.h"

#include "exam/ui/ReviewScreen.h"

#include "core/QuestionRecord.h"

#include "platform/SettingsStore.h"
#include "widgets/Design.h"
#include "widgets/FlatButton.h"
#include "widgets/ImageBox.h"
#include "widgets/LineWidget.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>

namespace {

// Reference fills for the marks and the verdict badge, built with Design::bgr so they compare
// equal to the colours the screen sets.
const QColor kBlue = Design::bgr(0x00FF0000);
const QColor kGreen = Design::bgr(0x0000FF00);
const QColor kRed = Design::bgr(0x000000FF);
const QColor kYellow = Design::bgr(0x0000FFFF);

// Answers for the fixture paper (slot s holds bank index 30 - s): every slot right
// except the wrong slots, and blank the blank ones.
QString answersWith(const QList<int> &wrong, const QList<int> &blank = {})
{
    // Built slot by slot, so the string always has exactly 30 characters, one per slot of the
    // fixture paper.
    QString answers;
    for (int s = 0; s < 30; ++s) {
        // Slot 0 holds bank index 30 and slot 29 holds bank index 1, so the right answer is looked
        // up by 30 - s.
        const QChar right = ExamFixture::rightFor(30 - s);
        // A wrong slot gets the opposite letter: 'V' becomes 'F', and any other right answer
        // becomes 'V'. For example, answersWith({3, 9}, {20}) flips slots 3 and 9 and blanks slot
        // 20, giving three errors.
        answers += wrong.contains(s) ? (right == QLatin1Char('V') ? QLatin1Char('F') : QLatin1Char('V')) : right;
    }
    // Blanks are applied after the flips, so a slot listed both as wrong and as blank ends up
    // blank.
    for (int s : blank)
        answers[s] = QLatin1Char(' ');
    return answers;
}

// Scripted dialogs that run something while the confirmation question is open, as the
// clock's ticks do while a real message box waits for the candidate.
class DialogsWithTicks : public ScriptedDialogs
{
public:
    // One-shot hook; it is cleared before it runs, so a question dialog opened from inside it does
    // not run it again.
    std::function<void()> duringQuestion;

    // Runs the hook before the base class records and answers the question. Any message the hook
    // opens is therefore recorded first and takes the first queued button.
    Button message(QWidget *parent, Icon icon, const QString &text, Buttons buttons, Button defaultButton) override
    {
        if (icon == Icon::Question && duringQuestion)
            std::exchange(duringQuestion, nullptr)();
        return ScriptedDialogs::message(parent, icon, text, buttons, defaultButton);
    }
};

// The ReviewResult as the exam screen reads it: the slot to show, -1 back, -2 the end.
int resultCode(ReviewResult result)
{
    // Maps each kind onto one int so data-driven rows can give the expected result as a plain
    // number.
    switch (result.kind) {
    case ReviewResult::Kind::ShowSlot:
        return result.slot;
    case ReviewResult::Kind::Back:
        return -1;
    case ReviewResult::Kind::ExamOver:
        return -2;
    }
    // Reached only for a kind outside the three listed; no test expects this value.
    return -99;
}

// A saved sheet as an independent writer lays it out: bank indices 1 to 30, the
// answers right except slot 0 wrong and slot 1 unanswered (saved with its right answer),
// the marks, and the time text.
QByteArray handWrittenSheet(const QByteArray &time)
{
    // Lays out the same four parts salvaWritesTheSheet expects from the screen: one bank index per
    // CRLF line, then the answers line, the marks line and the time line.
    QByteArray bytes;
    for (int n = 1; n <= 30; ++n)
        bytes += QByteArray::number(n) + "\r\n";
    QByteArray answers = kFixtureRights.toLatin1();
    // Only the first answer is flipped. Slot 1 keeps its right letter, and its 'B' mark is what
    // makes it count as unanswered, so the sheet yields two errors: one wrong and one blank.
    answers[0] = answers[0] == 'V' ? 'F' : 'V';
    // The marks line is 'R' for slot 0, 'B' for slot 1 and 28 'V's, which adds up to 30 marks for
    // 30 statements.
    return bytes + answers + "\r\nRB" + QByteArray(28, 'V') + "\r\n" + time + "\r\n";
}

// A review screen shown on its own, past its first activation, on the fixture's
// session with the given answers; a valid start runs the clock from it.
struct Review
{
    // Declared first so it is built before session binds to it and before form is built on its
    // state; reordering the members would bind to an unbuilt fixture.
    ExamFixture fixture;
    ExamSession &session;
    ReviewScreen form;

    // An invalid start leaves the clock stopped. force is passed to prepare(), which, as
    // forcedCorrectionKeepsTheTimeText shows, corrects at once without a dialog. timeText is the
    // saved time shown in that case.
    Review(bool abBank, const QString &answers, const QDateTime &start = QDateTime(), bool force = false,
           const QString &timeText = QString())
        : fixture(abBank), session(*fixture.session), form(fixture.state, session)
    {
        // Keeps the fixture's paper order and replaces only the answers, so slot s still holds
        // bank index 30 - s.
        session.replace(session.paper(), answers);
        if (start.isValid())
            session.start(start);
        // Set before prepare() so a forced correction can show this text in TempoRim.
        session.setSavedTimeText(timeText);
        form.prepare(force);
        form.show();
        // Retries until row 0's number label has text, so no test starts before the screen has
        // filled its rows.
        QTRY_VERIFY(!text(QStringLiteral("DomLa(0)")).isEmpty());
    }

    template<typename T = QWidget>
    T *get(const QString &name) { return control<T>(&form, name); }
    QString text(const QString &name) { return get<QLabel>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(get(name), Qt::LeftButton); }
    // A click where the candidate would click: on whatever control lies at the point.
    void clickAt(const QPoint &point)
    {
        // childAt picks the topmost child at the point. A second click at the same point can
        // therefore land on an overlay that opened in between, which the enlarged-view test relies
        // on.
        QWidget *target = form.childAt(point);
        QVERIFY(target);
        // The point is in form coordinates and is mapped into the target's own coordinates before
        // clicking.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&form, point));
    }
    QString row(const QString &name, int i) { return Design::arrayName(name, i); }
    // The x of a column's vertical line.
    int columnX(const QString &line) { return int(std::lround(get<LineWidget>(line)->x1())); }
    // Reads the current result whether or not the form has closed; before any choice it reads -1.
    int result() const { return resultCode(form.review().result()); }
    bool corrected() const { return form.review().corrected(); }
    QString marks() const { return form.review().correction().marks; }

    void confirm()
    {
        // The Ok is queued before the click because the confirmation question opens inside the
        // click and takes the next queued button.
        fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
        click(QStringLiteral("ConfermaI"));
    }
    // A with modifiers as the candidate types it: key-down, then key-up.
    void ctrlA(Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // Sends press and release as two events. The screen acts on the key-up, and
        // ctrlAReopensASheet checks that the key-down alone does nothing.
        QTest::keyPress(&form, Qt::Key_A, modifiers);
        QTest::keyRelease(&form, Qt::Key_A, modifiers);
    }
};

} // namespace

// Each slot with a _data partner runs once per row of that table, fetching the row's columns with
// QFETCH.
class TestReviewScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rowsShowTheAnswers();
    void scrollingStopsAtBothEnds();
    void goingBackReturnsTheSlot_data();
    void goingBackReturnsTheSlot();
    void cancelledConfirmationChangesNothing();
    void correctionVerdicts_data();
    void correctionVerdicts();
    void errorsComeFirstOnScreen();
    void badgeBlinksAfterTheCorrection_data();
    void badgeBlinksAfterTheCorrection();
    void focusNeverStaysOnAHiddenFigure();
    void termina_data();
    void termina();
    void printIconFollowsTheSettings_data();
    void printIconFollowsTheSettings();
    void ownCountdownRunsOut();
    void forcedCorrectionKeepsTheTimeText();
    void timeOutDuringTheQuestionCorrectsOnce();
    void correctionIsRecordedOnce_data();
    void correctionIsRecordedOnce();
    void enlargedViewOpensAndCloses();
    void speakersAddTheVerdictAfterTheCorrection();
    void keysDoNothing();
    void flagsRedrawAllRows();
    void printWritesThePageAndPrints_data();
    void printWritesThePageAndPrints();
    void printWithoutAWritableFolder();
    void salvaWritesTheSheet();
    void ctrlAReopensASheet_data();
    void ctrlAReopensASheet();
    void ctrlAWithABadFileChangesNothing();
    void arrowsAndPagesScroll();
    void buttonKeysActWhereTheirButtonIs();
    void enterOnARow_data();
    void enterOnARow();
};

void TestReviewScreen::init()
{
    // Writing an empty string resets each setting a test may store, so a value written by one test
    // cannot change the print icon, the printer choice or the speech settings of the next.
    for (const char *key : {"Stampa", "Autoscuola", "Scelta", "VoceSint"})
        SettingsStore::write(QString::fromLatin1(key), QString());
}

void TestReviewScreen::rowsShowTheAnswers()
{
    // Every slot right except slot 1, which is left blank to show a row without a mark.
    QString answers = answersWith({});
    answers[1] = QLatin1Char(' ');
    Review r(false, answers);
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("Testo(0)")), QStringLiteral("Affermazione 30"));
    // The code of slot 0 carries bank index 30 padded to three digits.
    QCOMPARE(r.text(QStringLiteral("Codice(0)")), QStringLiteral("01030 01 "));
    // Slot 0 holds statement 30 (right answer "F"): the mark sits in the F column, blue, white letter.
    auto *rett = r.get<ShapeWidget>(QStringLiteral("Rett(0)"));
    QVERIFY(rett->isVisible());
    QCOMPARE(rett->x(), r.columnX(QStringLiteral("LineaFalso")));
    QCOMPARE(rett->fillColor(), kBlue);
    QCOMPARE(textColorOf(r.get(QStringLiteral("RispF(0)"))), QColor(Qt::white));
    // An unanswered statement shows no mark before the correction.
    QVERIFY(!r.get(QStringLiteral("Rett(1)"))->isVisible());
    // Statement 12 (slot 18) shows its figure and "Fig. 7" in its code.
    for (int i = 0; i < 18; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("19"));
    QVERIFY(r.get(QStringLiteral("Img(0)"))->isVisible());
    // Row 1 now shows slot 19, statement 11, which has no figure.
    QVERIFY(!r.get(QStringLiteral("Img(1)"))->isVisible());
    QCOMPARE(r.text(QStringLiteral("Codice(0)")), QStringLiteral("01012 01 Fig. 7 "));
}

void TestReviewScreen::scrollingStopsAtBothEnds()
{
    Review r(false, answersWith({}));
    // Scrolling up at the top is clamped and leaves topRow at 0.
    r.click(QStringLiteral("ScrolSu"));
    QCOMPARE(r.form.review().topRow(), 0);
    // Forty clicks are more than enough to reach the bottom. With 30 statements and four rows, the
    // top row stops at 30 - 4 = 26, so the rows show statements 27 to 30.
    for (int i = 0; i < 40; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    QCOMPARE(r.form.review().topRow(), 26);
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("27"));
    QCOMPARE(r.text(QStringLiteral("DomLa(3)")), QStringLiteral("30"));
    r.click(QStringLiteral("ScrolSu"));
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("26"));
}

void TestReviewScreen::goingBackReturnsTheSlot_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("result");
    // Three scrolls put slot 3 in row 0, so row 2 is slot 3 + 2 = 5 and row 3 is slot 6.
    QTest::newRow("number of row 2") << QStringLiteral("DomLa(2)") << 5;
    QTest::newRow("text of row 3") << QStringLiteral("Testo(3)") << 6;
    // Before the correction this button leaves the screen with the Back result, -1.
    QTest::newRow("Ritorna alle Domande") << QStringLiteral("ModificaI") << -1;
}

void TestReviewScreen::goingBackReturnsTheSlot()
{
    QFETCH(QString, clicked);
    QFETCH(int, result);
    Review r(false, answersWith({}));
    for (int i = 0; i < 3; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    r.click(clicked);
    QCOMPARE(r.result(), result);
    // Any of these choices hides the form and hands the result to the caller.
    QVERIFY(!r.form.isVisible());
}

void TestReviewScreen::cancelledConfirmationChangesNothing()
{
    Review r(false, answersWith({0}));
    // Cancel is queued so the confirmation question is declined.
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Cancel);
    r.click(QStringLiteral("ConfermaI"));
    // Exactly one dialog is shown, the question; no correction message follows a cancel.
    QCOMPARE(r.fixture.services.dialogs.messages.size(), 1);
    QCOMPARE(r.fixture.services.dialogs.messages.at(0).icon, Dialogs::Icon::Question);
    QVERIFY(r.fixture.services.dialogs.messages.at(0).text.startsWith(QStringLiteral("Sei sicuro di voler confermare")));
    QVERIFY(!r.corrected());
    QVERIFY(r.get(QStringLiteral("ConfermaI"))->isVisible());
    QVERIFY(r.get(QStringLiteral("ConfermaI"))->isEnabled());
    QCOMPARE(r.get<FlatButton>(QStringLiteral("ModificaI"))->text(), QStringLiteral("Ritorna alle Domande"));
    // The result keeps its value from before the click.
    QCOMPARE(r.result(), -1);
}

void TestReviewScreen::correctionVerdicts_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("badge");
    QTest::newRow("no errors") << answersWith({}) << QStringLiteral("Nessun errore\nIDONEO") << QColor(Qt::black) << kGreen;
    // Two wrong answers plus one blank make three errors, and the table expects that to pass with
    // black ink on the green badge.
    QTest::newRow("3 errors") << answersWith({3, 9}, {20}) << QStringLiteral("Numero errori: 3\nIDONEO") << QColor(Qt::black)
                              << kGreen;
    // One more wrong answer makes four errors, and the table expects a fail with yellow ink on the
    // red badge.
    QTest::newRow("4 errors") << answersWith({3, 9, 27}, {20}) << QStringLiteral("Numero errori: 4\nRESPINTO") << kYellow
                              << kRed;
    QTest::newRow("no answers") << QString(30, QLatin1Char(' ')) << QStringLiteral("Numero errori: 30\nRESPINTO") << kYellow
                                << kRed;
}

void TestReviewScreen::correctionVerdicts()
{
    QFETCH(QString, answers);
    QFETCH(QString, verdict);
    QFETCH(QColor, ink);
    QFETCH(QColor, badge);
    Review r(false, answers);
    // Copied before confirming because the correction may reorder the paper.
    const QVector<qint16> paperBefore = r.session.paper();
    r.confirm();
    QVERIFY(r.corrected());
    QCOMPARE(r.result(), -2);
    QCOMPARE(r.text(QStringLiteral("EsitoL")), verdict);
    QCOMPARE(textColorOf(r.get(QStringLiteral("EsitoL"))), ink);
    QCOMPARE(r.get<ShapeWidget>(QStringLiteral("EsitoS"))->fillColor(), badge);
    QVERIFY(!r.get(QStringLiteral("ConfermaI"))->isVisible());
    QCOMPARE(r.get<FlatButton>(QStringLiteral("ModificaI"))->text(), QStringLiteral("Termina"));
    // With no errors there is nothing to move to the front, so the order must stay as it was.
    if (verdict.startsWith(QStringLiteral("Nessun")))
        QCOMPARE(r.session.paper(), paperBefore);
    // With no answers at all every statement is blank, which the following checks expect to be
    // marked 'B' and drawn like a right answer.
    if (answers.trimmed().isEmpty()) {
        // Every statement shows its right answer on blue with a white letter.
        QCOMPARE(r.marks(), QString(30, QLatin1Char('B')));
        for (int i = 0; i < 4; ++i) {
            auto *rett = r.get<ShapeWidget>(r.row(QStringLiteral("Rett"), i));
            QVERIFY(rett->isVisible());
            QCOMPARE(rett->fillColor(), kBlue);
            // Each visible row's mark must sit in the column of that statement's right answer.
            const bool isTrue = ExamFixture::rightFor(r.session.paper().at(i)) == QLatin1Char('V');
            QCOMPARE(rett->x(), r.columnX(isTrue ? QStringLiteral("LineaVero") : QStringLiteral("LineaFalso")));
            QCOMPARE(textColorOf(r.get(r.row(isTrue ? QStringLiteral("RispV") : QStringLiteral("RispF"), i))),
                     QColor(Qt::white));
        }
    }
}

void TestReviewScreen::errorsComeFirstOnScreen()
{
    // Wrong in slots 4 and 17, slot 9 blank: they come first in their order.
    Review r(false, answersWith({4, 17}, {9}));
    // Scrolled away first to show that the correction returns the view to the top.
    for (int i = 0; i < 5; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    r.confirm();
    QCOMPARE(r.form.review().topRow(), 0);
    // The erroneous slots come first, in slot order: slot 4 (bank 26) and slot 9 (bank 21, blank)
    // and slot 17 (bank 13), followed by the first correct slot, slot 0 (bank 30).
    QCOMPARE(r.session.paper().mid(0, 4), (QVector<qint16>{26, 21, 13, 30}));
    // Mark letters in the new order: wrong, blank, wrong, right.
    QCOMPARE(r.marks().left(4), QStringLiteral("RBRV"));
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("Testo(0)")), QStringLiteral("Affermazione 26"));
    const QColor fills[] = {kRed, kBlue, kRed, kGreen};
    const QColor letters[] = {Qt::black, Qt::white, Qt::black, Qt::black};
    for (int i = 0; i < 4; ++i) {
        auto *rett = r.get<ShapeWidget>(r.row(QStringLiteral("Rett"), i));
        QCOMPARE(rett->fillColor(), fills[i]);
        // Each mark's column decides which letter label, V or F, the letter colour is read from.
        const bool onTrue = rett->x() == r.columnX(QStringLiteral("LineaVero"));
        QCOMPARE(textColorOf(r.get(r.row(onTrue ? QStringLiteral("RispV") : QStringLiteral("RispF"), i))), letters[i]);
    }
    // After the correction the row numbers no longer lead back.
    r.click(QStringLiteral("DomLa(1)"));
    QVERIFY(r.form.isVisible());
    QCOMPARE(r.result(), -2);
}

void TestReviewScreen::badgeBlinksAfterTheCorrection_data()
{
    QTest::addColumn<bool>("forced");
    QTest::newRow("Chiudi Esame confirmed") << false;
    QTest::newRow("forced at opening") << true;
}

// The badge blinks; the verdict under it stays in place for screen readers, with the
// focus and its whole text as its name, lit or dark.
void TestReviewScreen::badgeBlinksAfterTheCorrection()
{
    QFETCH(bool, forced);
    // A forced prepare corrects while opening, so only the unforced case needs the confirmation.
    Review r(false, answersWith({1}), QDateTime(), forced);
    // The window must be active for focus checks to mean anything.
    QVERIFY(QTest::qWaitForWindowActive(&r.form, TestWaits::kTestWaitMs));
    if (!forced)
        r.confirm();
    QTRY_VERIFY(r.corrected());
    QWidget *label = r.get(QStringLiteral("EsitoL"));
    QWidget *badge = r.get(QStringLiteral("EsitoS"));
    const auto *ink = qobject_cast<QGraphicsOpacityEffect *>(label->graphicsEffect());
    QVERIFY(ink);
    // The badge starts hidden and the verdict's opacity at zero; the label stays shown, so its
    // accessible name remains available.
    QVERIFY(!badge->isVisible());
    QCOMPARE(ink->opacity(), 0.0);
    QCOMPARE(r.form.focusWidget(), label);
    QCOMPARE(label->accessibleName(), QStringLiteral("Esito: Numero errori: 1 IDONEO"));
    // Timer1 drives the blinking after the correction; the test calls tick() directly instead of
    // waiting for it.
    auto *timer = r.form.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);
    // Each tick toggles the badge and the verdict's opacity together: shown, hidden, shown. Focus
    // and name never move.
    for (bool shown : {true, false, true}) {
        r.form.tick();
        QCOMPARE(badge->isVisible(), shown);
        QCOMPARE(ink->opacity(), shown ? 1.0 : 0.0);
        QVERIFY(label->isVisible());
        QCOMPARE(r.form.focusWidget(), label);
        QCOMPARE(label->accessibleName(), QStringLiteral("Esito: Numero errori: 1 IDONEO"));
    }
}

// A figure that the next statements do not have leaves the focus on its row's text; a
// figure still on show after a redraw keeps it.
void TestReviewScreen::focusNeverStaysOnAHiddenFigure()
{
    // Uses the AB bank; with 17 scrolls, row 1 shows slot 18, statement 12, which has a figure.
    Review r(true, answersWith({}));
    QVERIFY(QTest::qWaitForWindowActive(&r.form, TestWaits::kTestWaitMs));
    for (int i = 0; i < 17; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    QWidget *figure = r.get(QStringLiteral("Img(1)"));
    QVERIFY(figure->isVisible());
    figure->setFocus(Qt::TabFocusReason);
    // Clicking the flag redraws all rows, and the figure is still shown afterwards, so it keeps
    // the focus.
    r.click(QStringLiteral("Bandiera(1)"));
    QCOMPARE(r.form.focusWidget(), figure);
    // Down scrolls by one row: row 1 becomes statement 11, which has no figure, so focus must move
    // to that row's text.
    QTest::keyClick(figure, Qt::Key_Down);
    QVERIFY(!figure->isVisible());
    QCOMPARE(r.form.focusWidget(), r.get(QStringLiteral("Testo(1)")));
    // Scrolling back shows the figure again, but focus stays on the text; it is not moved back.
    QTest::keyClick(r.form.focusWidget(), Qt::Key_Up);
    QVERIFY(figure->isVisible());
    QCOMPARE(r.form.focusWidget(), r.get(QStringLiteral("Testo(1)")));
}

void TestReviewScreen::termina_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::addColumn<QString>("saveFolder");
    // The save button appears only when the folder matching the bank exists: datiAM for AM and
    // datiABrev for AB. Rows three and four therefore expect no save.
    QTest::newRow("AM with datiAM") << false << QStringLiteral("datiAM");
    QTest::newRow("AB with datiABrev") << true << QStringLiteral("datiABrev");
    QTest::newRow("AB with only datiAM") << true << QStringLiteral("datiAM");
    QTest::newRow("no save folder") << false << QString();
}

void TestReviewScreen::termina()
{
    QFETCH(bool, abBank);
    QFETCH(QString, saveFolder);
    Review r(abBank, answersWith({2}));
    if (!saveFolder.isEmpty())
        QDir().mkpath(r.fixture.folder.file(saveFolder));
    auto *modifica = r.get<FlatButton>(QStringLiteral("ModificaI"));
    const QRect before = modifica->geometry();
    const QRect conferma = r.get(QStringLiteral("ConfermaI"))->geometry();
    r.confirm();

    // Mirrors that rule: saving is expected only when the created folder is the bank's own.
    const bool saving = saveFolder == (abBank ? QStringLiteral("datiABrev") : QStringLiteral("datiAM"));
    QCOMPARE(r.get(QStringLiteral("SalvaP"))->isVisible(), saving);
    if (saving) {
        // When saving, SalvaP takes the place ConfermaI had and the other button keeps its
        // geometry.
        QCOMPARE(r.get(QStringLiteral("SalvaP"))->geometry(), conferma);
        QCOMPARE(modifica->geometry(), before);
    } else {
        // Without saving, the remaining button doubles its width and switches to an 18-point font.
        QCOMPARE(modifica->width(), 2 * before.width());
        QCOMPARE(modifica->font().pointSizeF(), 18.0);
    }
    // After the correction this button always ends the exam with result -2, whatever the folders.
    QTest::mouseClick(modifica, Qt::LeftButton);
    QCOMPARE(r.result(), -2);
    QVERIFY(!r.form.isVisible());
}

void TestReviewScreen::printIconFollowsTheSettings_data()
{
    QTest::addColumn<QString>("autoscuola");
    QTest::addColumn<QString>("stampa");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing stored") << QString() << QString() << true;
    // Only a stored Autoscuola of "1" with Stampa "0" hides the print icon; empty settings show
    // it.
    QTest::newRow("school without printing") << QStringLiteral("1") << QStringLiteral("0") << false;
    QTest::newRow("school with printing") << QStringLiteral("1") << QStringLiteral("1") << true;
    QTest::newRow("home") << QStringLiteral("0") << QStringLiteral("0") << true;
}

void TestReviewScreen::printIconFollowsTheSettings()
{
    QFETCH(QString, autoscuola);
    QFETCH(QString, stampa);
    QFETCH(bool, shown);
    SettingsStore::write(QStringLiteral("Autoscuola"), autoscuola);
    SettingsStore::write(QStringLiteral("Stampa"), stampa);
    Review r(false, answersWith({}));
    // The print icon never shows before the correction, whatever the settings.
    QVERIFY(!r.get(QStringLiteral("Stampa"))->isVisible());
    r.confirm();
    QCOMPARE(r.get(QStringLiteral("Stampa"))->isVisible(), shown);
}

void TestReviewScreen::ownCountdownRunsOut()
{
    const QDateTime start = FakeClock().now();
    Review r(true, answersWith({}, {0, 1}), start);
    // On this AB paper, 53 seconds in, the countdown reads 19 : 07, which is 20 minutes minus 53
    // seconds (1200 - 53 = 1147 seconds).
    r.fixture.services.clock.set(start.addSecs(53));
    r.form.tick();
    QCOMPARE(r.text(QStringLiteral("TempoRim")), QStringLiteral("19 : 07"));
    // 1201 seconds is one past the 1200-second countdown, so the next tick ends the time. The
    // queued Ok answers the time-out message.
    r.fixture.services.clock.set(start.addSecs(1201));
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    r.form.tick();
    QVERIFY(r.corrected());
    // A time-out corrects without the confirmation question: the only dialog is the time-out
    // message.
    QCOMPARE(r.fixture.services.dialogs.messages.size(), 1);
    QCOMPARE(r.fixture.services.dialogs.messages.at(0).text, QStringLiteral("Tempo scaduto"));
    QCOMPARE(r.text(QStringLiteral("TempoRim")), QStringLiteral("00 : 00"));
    // The two blank slots stay in front and are marked 'B', since there are no wrong answers.
    QCOMPARE(r.marks().left(2), QStringLiteral("BB"));
}

void TestReviewScreen::forcedCorrectionKeepsTheTimeText()
{
    // A forced correction with a saved time text shows that text instead of a countdown, and opens
    // no dialog.
    Review r(false, answersWith({}), QDateTime(), true, QStringLiteral("12 : 34"));
    QVERIFY(r.corrected());
    QVERIFY(r.fixture.services.dialogs.messages.isEmpty());
    QCOMPARE(r.text(QStringLiteral("TempoRim")), QStringLiteral("12 : 34"));
}

void TestReviewScreen::timeOutDuringTheQuestionCorrectsOnce()
{
    // Built by hand instead of with Review so the dialogs can be swapped for DialogsWithTicks
    // before the screen exists.
    const QDateTime start = FakeClock().now();
    ExamFixture fixture(false);
    DialogsWithTicks dialogs;
    // The screen takes its dialogs from the state's services, so the swap must happen before the
    // form is built.
    fixture.state.services.dialogs = &dialogs;
    fixture.session->replace(fixture.session->paper(), answersWith({}, {0, 1}));
    fixture.session->start(start);
    ReviewScreen form(fixture.state, *fixture.session);
    form.prepare(false);
    form.show();
    // Waits until the clock timer runs, so the ticks inside the hook meet a screen that is
    // counting down.
    QTRY_VERIFY(form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());

    dialogs.duringQuestion = [&] {
        // 1600 seconds is past the countdown, so this tick, run while the question is open,
        // corrects on time-out.
        fixture.services.clock.set(start.addSecs(1600));
        form.tick();
    };
    // OK to "Tempo scaduto", then OK to the question.
    dialogs.buttons << Dialogs::Ok << Dialogs::Ok;
    QTest::mouseClick(control<QWidget>(&form, QStringLiteral("ConfermaI")), Qt::LeftButton);
    // Both buttons consumed shows that no further dialog asked for one.
    QVERIFY(dialogs.buttons.isEmpty());
    QVERIFY(form.review().corrected());
    QCOMPARE(form.review().correction().marks.left(3), QStringLiteral("BBV"));
    // One correction only: the two blanks count as two errors, not four.
    QCOMPARE(control<QLabel>(&form, QStringLiteral("EsitoL"))->text(), QStringLiteral("Numero errori: 2\nIDONEO"));
    // Two messages in all, the time-out first, and no second correction message after the question
    // is answered.
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Tempo scaduto"));
}

void TestReviewScreen::correctionIsRecordedOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("seconds"); // -1: nothing recorded
    QTest::newRow("confirmed") << QStringLiteral("confirm") << 300;
    // A time-out records the full 1200 seconds even though the clock is set to 1201.
    QTest::newRow("time out") << QStringLiteral("timeout") << 1200;
    // A reopened sheet was recorded when it was sat.
    QTest::newRow("reopened sheet") << QStringLiteral("reopened") << -1;
}

void TestReviewScreen::correctionIsRecordedOnce()
{
    QFETCH(QString, how);
    QFETCH(int, seconds);
    const QDateTime start = FakeClock().now();
    const bool reopened = how == QLatin1String("reopened");
    // The reopened case has no start and a forced prepare with a saved time text; the others run
    // the clock from start.
    Review r(true, answersWith({3}, {5}), reopened ? QDateTime() : start, reopened,
             reopened ? QStringLiteral("12 : 34") : QString());
    if (how == QLatin1String("confirm")) {
        r.fixture.services.clock.set(start.addSecs(300));
        r.confirm();
    } else if (how == QLatin1String("timeout")) {
        r.fixture.services.clock.set(start.addSecs(1201));
        r.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
        r.form.tick();
    }
    QVERIFY(r.corrected());
    // The blinking goes on; nothing is recorded again.
    r.form.tick();
    r.form.tick();
    const QList<CorrectedExam> &exams = r.fixture.results.exams;
    if (seconds < 0) {
        QVERIFY(exams.isEmpty());
        return;
    }
    QCOMPARE(exams.size(), 1);
    const CorrectedExam &e = exams.first();
    // The record is stamped with the clock's current time, which is the moment of the correction.
    QCOMPARE(e.when, r.fixture.services.clock.now());
    QCOMPARE(e.kind, PaperKind::AB);
    QCOMPARE(e.category, QStringLiteral("AB"));
    QCOMPARE(e.secondsUsed, seconds);
    // Slot 3 wrong and slot 5 blank make two errors, a pass.
    QCOMPARE(e.errors, 2);
    QVERIFY(e.passed);
    QCOMPARE(e.statements.size(), 30);
    // Errors first: slot 3 (bank index 27) answered wrong, slot 5 (bank index 25) blank.
    QCOMPARE(e.statements.at(0).questionCode, QuestionRecord(r.fixture.state.ab.bank.record(27)).questionCode());
    QCOMPARE(e.statements.at(0).mark, QLatin1Char('R'));
    QCOMPARE(e.statements.at(1).questionCode, QuestionRecord(r.fixture.state.ab.bank.record(25)).questionCode());
    QCOMPARE(e.statements.at(1).mark, QLatin1Char('B'));
    // A blank statement is recorded with a space as its answer.
    QCOMPARE(e.statements.at(1).answer, QLatin1Char(' '));
    QCOMPARE(e.statements.at(2).mark, QLatin1Char('V'));
}

void TestReviewScreen::enlargedViewOpensAndCloses()
{
    Review r(false, answersWith({}));
    for (int i = 0; i < 17; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    // Row 1 shows statement 12 with its figure, row 0 statement 13 without one.
    QWidget *figure = r.get(QStringLiteral("Img(1)"));
    QVERIFY(figure->isVisible());
    // Kept so the second click lands on the same point of the form, whatever now lies there.
    const QPoint figureCentre = figure->geometry().center();
    r.clickAt(figureCentre);
    QWidget *sfondo = r.get(QStringLiteral("Sfondo"));
    QVERIFY(sfondo->isVisible());
    QVERIFY(r.get(QStringLiteral("ImgBig"))->isVisible());
    QCOMPARE(r.text(QStringLiteral("TxtBig")), QStringLiteral("Affermazione 12"));
    // The enlarged figure is three times the width of the row's figure.
    QCOMPARE(r.get(QStringLiteral("ImgBig"))->width(), 3 * figure->width());
    QVERIFY(r.get(QStringLiteral("RettG"))->isVisible());
    // The enlarged view's answer label shows statement 12's right answer letter.
    QCOMPARE(r.text(QStringLiteral("Risp")), QString(ExamFixture::rightFor(12)));
    // A second click on the figure closes the view again.
    r.clickAt(figureCentre);
    QVERIFY(!sfondo->isVisible());
    QVERIFY(!r.get(QStringLiteral("ImgBig"))->isVisible());
    // Before the correction a click on a text goes back to the statement instead.
    QCOMPARE(r.result(), -1);

    // After the correction the text of a statement without a figure enlarges it, the
    // text starting where the figure would.
    r.confirm();
    for (int i = 0; i < 17; ++i)
        r.click(QStringLiteral("ScrolGiu"));
    QVERIFY(!r.get(QStringLiteral("Img(0)"))->isVisible());
    r.click(QStringLiteral("Testo(0)"));
    QVERIFY(sfondo->isVisible());
    QVERIFY(!r.get(QStringLiteral("ImgBig"))->isVisible());
    // With no figure, the enlarged text starts at the x where the enlarged figure would be.
    QCOMPARE(r.get(QStringLiteral("TxtBig"))->x(), r.get(QStringLiteral("ImgBig"))->x());
    // Clicking on the enlarged text closes the view but leaves the review open.
    r.clickAt(r.get(QStringLiteral("TxtBig"))->geometry().center());
    QVERIFY(!r.get(QStringLiteral("TxtBig"))->isVisible());
    QVERIFY(r.form.isVisible());
}

// Without a narration folder the rows' speakers and the enlarged view's say the
// statement; after the correction, with the right answer and the candidate's.
void TestReviewScreen::speakersAddTheVerdictAfterTheCorrection()
{
    ExamFixture fixture(false);
    RecordingSpeech &speech = fixture.services.speech;
    // Ready speech makes the rows show their speakers.
    speech.answer = Speech::Status::Ready;
    fixture.session->replace(fixture.session->paper(), answersWith({0}));
    ReviewScreen form(fixture.state, *fixture.session);
    form.prepare(false);
    form.show();
    QTRY_VERIFY(!textOf(&form, QStringLiteral("DomLa(0)")).isEmpty());
    // Row 3's speaker being visible shows that all four rows have one.
    QVERIFY(control(&form, QStringLiteral("AudioI(3)"))->isVisible());
    // The code moves left of the speaker.
    QVERIFY(control(&form, QStringLiteral("Codice(0)"))->geometry().right()
            < control(&form, QStringLiteral("AudioI(0)"))->geometry().center().x());

    QTest::mouseClick(control(&form, QStringLiteral("AudioI(1)")), Qt::LeftButton);
    // Row 1 is slot 1, statement 29; before the correction only the statement is spoken.
    QCOMPARE(speech.heard(), QStringList{"it: Affermazione 29"});

    fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    QTest::mouseClick(control(&form, QStringLiteral("ConfermaI")), Qt::LeftButton);
    QTRY_VERIFY(form.review().corrected());
    // The correction stops any speech in progress.
    QVERIFY(!speech.speaking);
    // Cleared so the next check sees only what is spoken after the correction.
    speech.said.clear();
    // Statement 30, answered wrong, is still first.
    QTest::mouseClick(control(&form, QStringLiteral("AudioI(0)")), Qt::LeftButton);
    // Only slot 0 is wrong, so it stays first, and its speech adds the right answer and the
    // candidate's answer.
    const QStringList wrong{"it: Affermazione 30", "it: Risposta corretta: Falso. Hai risposto Vero: errore."};
    QCOMPARE(speech.heard(), wrong);

    // Opening the enlarged view silences it; its speaker says the same.
    QTest::mouseClick(control(&form, QStringLiteral("Testo(0)")), Qt::LeftButton);
    QVERIFY(!speech.speaking);
    speech.said.clear();
    QWidget *big = control(&form, QStringLiteral("AudioII"));
    QVERIFY(big->isVisible());
    QTest::mouseClick(big, Qt::LeftButton);
    QCOMPARE(speech.heard(), wrong);
    // Closing the view with a click on its background also stops the speech.
    QTest::mouseClick(control(&form, QStringLiteral("Sfondo")), Qt::LeftButton);
    QVERIFY(!speech.speaking);
}

void TestReviewScreen::keysDoNothing()
{
    Review r(false, answersWith({1}));
    r.confirm();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Keys go to whichever widget has focus, falling back to the form when none has.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &r.form;
        QTest::keyClick(target, key);
        // None of these keys may close the screen after the correction; the key's name is printed
        // if one does.
        QVERIFY2(r.form.isVisible(), qPrintable(QKeySequence(key).toString()));
    }
    QCOMPARE(r.get<FlatButton>(QStringLiteral("ModificaI"))->text(), QStringLiteral("Termina"));
    // Without the save folder Ctrl+A does nothing: no dialog (an unscripted one fails).
    r.ctrlA();
    QVERIFY(r.fixture.services.dialogs.prompts.isEmpty());
}

void TestReviewScreen::flagsRedrawAllRows()
{
    Review r(true, answersWith({}));
    // With the AB bank the rows show flags.
    QVERIFY(r.get(QStringLiteral("Bandiera(2)"))->isVisible());
    r.click(QStringLiteral("Bandiera(1)"));
    // One flag click rewrites all four rows' texts, not only the clicked row.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(r.text(r.row(QStringLiteral("Testo"), i)), QStringLiteral("Affirmation %1").arg(30 - i));
}

void TestReviewScreen::printWritesThePageAndPrints_data()
{
    QTest::addColumn<QString>("autoscuola");
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<bool>("askForPrinter");
    QTest::newRow("nothing stored") << QString() << QString() << true;
    QTest::newRow("home") << QStringLiteral("0") << QStringLiteral("0") << true;
    // Only a school setup with Scelta "0" prints to the default printer without asking.
    QTest::newRow("school, default printer") << QStringLiteral("1") << QStringLiteral("0") << false;
    QTest::newRow("school, printer chosen") << QStringLiteral("1") << QStringLiteral("1") << true;
}

void TestReviewScreen::printWritesThePageAndPrints()
{
    QFETCH(QString, autoscuola);
    QFETCH(QString, scelta);
    QFETCH(bool, askForPrinter);
    SettingsStore::write(QStringLiteral("Autoscuola"), autoscuola);
    SettingsStore::write(QStringLiteral("Scelta"), scelta);
    // Printing is enabled so the print icon is there to click.
    SettingsStore::write(QStringLiteral("Stampa"), QStringLiteral("1"));
    Review r(false, answersWith({4}));
    r.confirm();
    r.click(QStringLiteral("Stampa"));

    const QList<RecordingPrinter::Job> &jobs = r.fixture.services.printer.jobs;
    QCOMPARE(jobs.size(), 1);
    // The page is written as TMP/STAMPA.HTM inside the fixture folder, and that path is handed to
    // the printer.
    QCOMPARE(jobs.at(0).htmlPath, r.fixture.folder.file(QStringLiteral("TMP/STAMPA.HTM")));
    QCOMPARE(jobs.at(0).askForPrinter, askForPrinter);
    // The page in the corrected order: statement 26 (slot 4, wrong) first, with "E".
    QVERIFY(jobs.at(0).page.startsWith("<html>\r\n"));
    // Slot 4 is bank index 26; being the only error, it is printed first as row 1.
    QVERIFY(jobs.at(0).page.contains("<b>1</b></td>\r\n\t<td width=40><p align=center><font size=1>01026 01</td>\r\n"
                                     "\t<td><font size=1>Affermazione 26</td>"));
    // The only message is the confirmation question; printing itself shows none.
    QVERIFY(r.fixture.services.dialogs.messages.size() == 1);
}

void TestReviewScreen::printWithoutAWritableFolder()
{
    Review r(false, answersWith({}));
    r.confirm();
    // A plain file named TMP stands where the print folder must go, so the page cannot be written.
    r.fixture.folder.writeBytes(QStringLiteral("TMP"), "a file where the folder should be");
    // Ok is queued for the error message that follows.
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    r.click(QStringLiteral("Stampa"));
    // When the page cannot be written, nothing reaches the printer.
    QVERIFY(r.fixture.services.printer.jobs.isEmpty());
    const ScriptedDialogs::Shown &shown = r.fixture.services.dialogs.messages.last();
    QCOMPARE(shown.icon, Dialogs::Icon::Error);
    QVERIFY2(shown.text.startsWith(QStringLiteral("Impossibile stampare l'esame.\n")) && shown.text.contains(QStringLiteral("TMP")),
             qPrintable(shown.text));
}

// The sheet of a corrected exam with errors in slots 3 and 9 (statements 27 and 21),
// saved with the time the clock showed at the correction.
void TestReviewScreen::salvaWritesTheSheet()
{
    const QDateTime start = FakeClock().now();
    // Runs the clock so the saved time line holds a countdown reading.
    Review r(false, answersWith({3, 9}), start);
    QDir().mkpath(r.fixture.folder.file(QStringLiteral("datiAM")));
    // The correction happens 53 seconds in, which on this AM paper reads 24 : 07.
    r.fixture.services.clock.set(start.addSecs(53));
    r.confirm();
    // Moving the clock later shows that the file keeps the time of the correction, not the time of
    // saving.
    r.fixture.services.clock.set(start.addSecs(300));
    // The name is typed with spaces around it; the file is expected as Verdi.tve, with the spaces
    // trimmed.
    r.fixture.services.dialogs.inputs << QStringLiteral(" Verdi ");
    r.fixture.services.dialogs.buttons << Dialogs::Ok;
    r.click(QStringLiteral("SalvaP"));
    QCOMPARE(r.fixture.services.dialogs.messages.last().text, QStringLiteral("Dati salvati"));

    QByteArray expected = "27\r\n21\r\n";
    QByteArray answers;
    // Wrong answers are saved flipped, in the order of the errors.
    answers += ExamFixture::rightFor(27) == QLatin1Char('V') ? 'F' : 'V';
    answers += ExamFixture::rightFor(21) == QLatin1Char('V') ? 'F' : 'V';
    // The rest follow in paper order from bank index 30 down to 1, skipping the two errors.
    for (int n = 30; n >= 1; --n) {
        if (n != 27 && n != 21) {
            expected += QByteArray::number(n) + "\r\n";
            answers += ExamFixture::rightFor(n).toLatin1();
        }
    }
    expected += answers + "\r\nRR" + QByteArray(28, 'V') + "\r\n24 : 07\r\n";
    QCOMPARE(fileContent(r.fixture.folder.file(QStringLiteral("datiAM/Verdi.tve"))), expected);
}

void TestReviewScreen::ctrlAReopensASheet_data()
{
    QTest::addColumn<bool>("correctedBefore");
    QTest::newRow("before the correction") << false;
    QTest::newRow("after the correction") << true;
}

// A sheet from an independent writer reopened with Ctrl+A (on its key-up) takes the
// place of the exam, corrected: verdict, marks, order, the unanswered statement on blue
// and the saved time text. The buttons stay as a first correction set them.
void TestReviewScreen::ctrlAReopensASheet()
{
    QFETCH(bool, correctedBefore);
    // A running clock shows that the reopened sheet replaces the live exam.
    Review r(false, answersWith({}), FakeClock().now());
    // Writing into datiAM also makes the folder there, so the shortcut has a folder to open.
    r.fixture.folder.writeBytes(QStringLiteral("datiAM/Rossi.tve"), handWrittenSheet("07 : 41"));
    if (correctedBefore) {
        r.confirm();
        QCOMPARE(r.text(QStringLiteral("EsitoL")), QStringLiteral("Nessun errore\nIDONEO"));
    }
    const QRect modifica = r.get(QStringLiteral("ModificaI"))->geometry();

    // Ctrl+Shift+A, A alone and the key-down of Ctrl+A do nothing.
    r.ctrlA(Qt::ControlModifier | Qt::ShiftModifier);
    r.ctrlA(Qt::NoModifier);
    QTest::keyPress(&r.form, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(r.fixture.services.dialogs.fileDialogFolders.isEmpty());

    // The key-up of A opens the sheet, even when Ctrl was let go first.
    r.fixture.services.dialogs.fileNames << r.fixture.folder.file(QStringLiteral("datiAM/Rossi.tve"));
    // Ctrl is released before A, so A's key-up arrives with no modifiers and must still open the
    // sheet.
    QTest::keyRelease(&r.form, Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(&r.form, Qt::Key_A, Qt::NoModifier);
    // The file dialog opens in datiAM.
    QCOMPARE(r.fixture.services.dialogs.fileDialogFolders, QStringList{r.fixture.folder.file(QStringLiteral("datiAM"))});
    QVERIFY(r.corrected());
    QCOMPARE(r.text(QStringLiteral("EsitoL")), QStringLiteral("Numero errori: 2\nIDONEO"));
    QCOMPARE(r.marks(), QStringLiteral("RB") + QString(28, QLatin1Char('V')));
    // The paper takes the sheet's order, bank indices 1, 2, 3 and so on, not an errors-first
    // order.
    QCOMPARE(r.session.paper().mid(0, 3), (QVector<qint16>{1, 2, 3}));
    QCOMPARE(r.text(QStringLiteral("TempoRim")), QStringLiteral("07 : 41"));
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("Testo(1)")), QStringLiteral("Affermazione 2"));
    QCOMPARE(r.get<ShapeWidget>(QStringLiteral("Rett(1)"))->fillColor(), kBlue);
    // The blank statement keeps the right answer saved for it, while its mark still counts it as
    // unanswered.
    QCOMPARE(r.session.answer(1), ExamFixture::rightFor(2));
    QVERIFY(r.get(QStringLiteral("SalvaP"))->isVisible());
    QVERIFY(!r.get(QStringLiteral("ConfermaI"))->isVisible());
    QCOMPARE(r.get<FlatButton>(QStringLiteral("ModificaI"))->text(), QStringLiteral("Termina"));
    // ModificaI keeps its place because SalvaP shows, since datiAM exists.
    QCOMPARE(r.get(QStringLiteral("ModificaI"))->geometry(), modifica);
    QCOMPARE(r.result(), -2);
    QVERIFY(r.form.isVisible());
}

void TestReviewScreen::ctrlAWithABadFileChangesNothing()
{
    Review r(false, answersWith({}, {5}), FakeClock().now());
    QByteArray bad = handWrittenSheet("07 : 41");
    // Changes the third index line to 3000, which the error message below names.
    bad.replace("\r\n3\r\n", "\r\n3000\r\n");
    r.fixture.folder.writeBytes(QStringLiteral("datiAM/altra.tve"), bad);
    const QVector<qint16> paper = r.session.paper();
    const QString answers = r.session.answers();
    r.fixture.services.dialogs.fileNames << r.fixture.folder.file(QStringLiteral("datiAM/altra.tve"));
    // Ok is queued for the error message.
    r.fixture.services.dialogs.buttons << Dialogs::Ok;
    r.ctrlA();
    QCOMPARE(r.fixture.services.dialogs.messages.size(), 1);
    QCOMPARE(r.fixture.services.dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    // The message names the file, the line and the bad index.
    QVERIFY2(r.fixture.services.dialogs.messages.at(0).text.contains(QStringLiteral("altra.tve, riga 3: la domanda 3000")),
             qPrintable(r.fixture.services.dialogs.messages.at(0).text));
    QVERIFY(!r.corrected());
    QCOMPARE(r.session.paper(), paper);
    QCOMPARE(r.session.answers(), answers);
    // The live exam keeps running: clock, timer and confirm button are untouched.
    QVERIFY(r.session.clockRunning());
    QVERIFY(r.form.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    QVERIFY(r.get(QStringLiteral("ConfermaI"))->isVisible());
}

void TestReviewScreen::arrowsAndPagesScroll()
{
    Review r(false, answersWith({}));
    // Up at the top stays at 0, Down moves one row and PageDown moves four (1 to 5 to 9). End
    // leaves the top row at 9, PageUp moves back four at a time, and 1 - 4 is clamped to 0.
    const QList<QPair<Qt::Key, int>> steps{{Qt::Key_Up, 0},     {Qt::Key_Down, 1},     {Qt::Key_PageDown, 5},
                                           {Qt::Key_PageDown, 9}, {Qt::Key_End, 9},      {Qt::Key_PageUp, 5},
                                           {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 0}};
    for (const auto &[key, top] : steps) {
        QTest::keyClick(&r.form, key);
        QCOMPARE(r.form.review().topRow(), top);
    }
    QCOMPARE(r.text(QStringLiteral("DomLa(0)")), QStringLiteral("1"));
    // Forty downward steps clamp at top row 26, as the scroll buttons do.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&r.form, Qt::Key_Down);
    QCOMPARE(r.form.review().topRow(), 26);
    QCOMPARE(r.text(QStringLiteral("DomLa(3)")), QStringLiteral("30"));
    QVERIFY(r.form.isVisible());
}

// C, T, S and P press their buttons, and only while the button is there to press; the
// verdict's name, which screen readers are told of when it changes, comes with it.
void TestReviewScreen::buttonKeysActWhereTheirButtonIs()
{
    Review r(false, answersWith({3}));
    QDir().mkpath(r.fixture.folder.file(QStringLiteral("datiAM")));
    // Before the correction T, S and P have no button to press and do nothing, even with datiAM
    // present.
    for (Qt::Key key : {Qt::Key_T, Qt::Key_S, Qt::Key_P})
        QTest::keyClick(&r.form, key);
    QVERIFY(r.form.isVisible());
    QVERIFY(!r.corrected());

    // C asks the question; Cancel leaves the exam open.
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Cancel);
    QTest::keyClick(&r.form, Qt::Key_C);
    QCOMPARE(r.fixture.services.dialogs.messages.size(), 1);
    QVERIFY(!r.corrected());

    QWidget *verdict = r.get(QStringLiteral("EsitoL"));
    // The verdict label has no name until the correction sets it.
    QVERIFY(verdict->accessibleName().isEmpty());
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    QTest::keyClick(&r.form, Qt::Key_C);
    QVERIFY(r.corrected());
    QCOMPARE(verdict->accessibleName(), QStringLiteral("Esito: Numero errori: 1 IDONEO"));
    // Slot 3, bank index 27, is first after the correction, and its name reports the flipped
    // answer as wrong.
    QCOMPARE(r.get(QStringLiteral("Testo(0)"))->accessibleName(), QStringLiteral("Domanda 1, risposta data: %1, sbagliata")
                                                                      .arg(ExamFixture::rightFor(27) == QLatin1Char('V')
                                                                               ? QStringLiteral("Falso")
                                                                               : QStringLiteral("Vero")));

    // S saves (the name box answered), T ends the exam.
    r.fixture.services.dialogs.inputs.enqueue(QStringLiteral("Verdi"));
    r.fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    QTest::keyClick(&r.form, Qt::Key_S);
    QVERIFY(QFileInfo::exists(r.fixture.folder.file(QStringLiteral("datiAM/Verdi.tve"))));
    QTest::keyClick(&r.form, Qt::Key_T);
    QVERIFY(!r.form.isVisible());
    QCOMPARE(r.result(), -2);
}

void TestReviewScreen::enterOnARow_data()
{
    QTest::addColumn<bool>("corrected");
    QTest::newRow("before the correction: back to the statement") << false;
    QTest::newRow("after it: the enlarged view") << true;
}

// Tab reaches a row's text, which screen readers hear with its number and answer; Enter
// does what a click on it does.
void TestReviewScreen::enterOnARow()
{
    QFETCH(bool, corrected);
    // Statement 7 (bank index 24) left blank before the correction, right after it.
    QString answers = answersWith({});
    if (!corrected)
        answers[6] = QLatin1Char(' ');
    Review r(false, answers);
    if (corrected)
        r.confirm();
    // PageDown puts slot 4 at the top, so row 2 is slot 6.
    QTest::keyClick(&r.form, Qt::Key_PageDown);
    QVERIFY(QTest::qWaitForWindowActive(&r.form, TestWaits::kTestWaitMs));
    // Tabs until the row's text has focus.
    while (r.form.focusWidget()->objectName() != QStringLiteral("Testo(2)"))
        QTest::keyClick(r.form.focusWidget(), Qt::Key_Tab);
    QWidget *row = r.form.focusWidget();
    // The text is exposed as a button and described by its own text.
    QCOMPARE(QAccessible::queryAccessibleInterface(row)->role(), QAccessible::Button);
    QCOMPARE(row->accessibleDescription(), r.text(QStringLiteral("Testo(2)")));
    const QString right = ExamFixture::rightFor(24) == QLatin1Char('V') ? QStringLiteral("Vero") : QStringLiteral("Falso");
    // The name reports the answer and its outcome after the correction, or that there is no answer
    // before it.
    QCOMPARE(row->accessibleName(), corrected ? QStringLiteral("Domanda 7, risposta data: %1, giusta").arg(right)
                                              : QStringLiteral("Domanda 7, senza risposta"));
    QTest::keyClick(row, Qt::Key_Return);
    if (!corrected) {
        QVERIFY(!r.form.isVisible());
        // Before the correction Enter acts like a click and returns slot 6.
        QCOMPARE(r.result(), 6);
        return;
    }
    // The view opens with the focus on it; Enter closes it, and so does Esc.
    QWidget *sfondo = r.get(QStringLiteral("Sfondo"));
    QVERIFY(sfondo->isVisible());
    // The enlarged view takes the focus as it opens.
    QCOMPARE(r.form.focusWidget(), sfondo);
    QTest::keyClick(sfondo, Qt::Key_Return);
    QVERIFY(!sfondo->isVisible());
    // Focus is back on the row text, so Enter opens the view again.
    QTest::keyClick(r.form.focusWidget(), Qt::Key_Return);
    QVERIFY(sfondo->isVisible());
    QTest::keyClick(r.form.focusWidget(), Qt::Key_Escape);
    QVERIFY(!sfondo->isVisible());
    QVERIFY(r.form.isVisible());
}

// Builds a QApplication and runs every private slot, which the widget tests need.
QTEST_MAIN(TestReviewScreen)
#include "tst_reviewscreen.moc"
