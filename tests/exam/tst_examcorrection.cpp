/*
 * Tests the marking of an exam and the review screen built on it. correctExam compares a paper of
 * 30 bank indices with a string of answers and gives an error count, a mark per slot ('V' right,
 * 'R' wrong, 'B' blank), a result text and a pass, which is allowed up to 3 errors. putErrorsFirst
 * reorders the paper, the answers and the marks together. ReviewState wraps an ExamSession: it
 * scrolls the rows, corrects the session in place, and yields a CorrectedExam for the history only
 * on the first correction of a sheet sat live. ExamSession and Countdown turn the elapsed time
 * into the seconds left and the "MM : SS" text.
 */
#include "TestFolder.h"

#include "core/Category.h"
#include "core/PaperKind.h"
#include "exam/Correction.h"
#include "exam/Countdown.h"
#include "exam/ExamSession.h"
#include "exam/ReviewState.h"

#include <QtTest>

namespace {

// A bank of 30 statements whose right answers spell `rights`; the paper takes them in order.
QuestionBank bankWithAnswers(const QString &rights)
{
    // Index 0 is a header line, so bank index n holds rights[n - 1]. Codes run "01001" to "01030",
    // each with statement number 1 and figure 0.
    QStringList records{QStringLiteral("banca")};
    for (int i = 0; i < rights.size(); ++i)
        records << makeRecord(QStringLiteral("01%1").arg(i + 1, 3, 10, QLatin1Char('0')), 1, 0, rights.at(i),
                              QStringLiteral("Affermazione %1").arg(i + 1));
    return QuestionBank(records);
}

QVector<qint16> paperInOrder()
{
    QVector<qint16> paper;
    for (int i = 1; i <= 30; ++i)
        paper << qint16(i);
    return paper;
}

// The right answers alternate, so flipping any slot always changes its letter.
const QString kRights = QStringLiteral("VFVFVFVFVFVFVFVFVFVFVFVFVFVFVF");

// The right answers with the given 0-based slots turned wrong.
QString withWrong(std::initializer_list<int> wrongSlots)
{
    // The slots are 0-based: {0, 14, 29} turns the first, the fifteenth and the last slot wrong.
    QString answers = kRights;
    for (int s : wrongSlots)
        answers[s] = answers[s] == QLatin1Char('V') ? QLatin1Char('F') : QLatin1Char('V');
    return answers;
}

} // namespace

class TestExamCorrection : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void rulesInOneLine_data();
    void rulesInOneLine();
    void unansweredTakeTheRightAnswer();
    void errorsComeFirstInTheirOrder();
    void reviewCorrectsTheSession();
    void reviewScrollsWithinThePaper();
    void reviewScrollsByPages_data();
    void reviewScrollsByPages();
    void movesBetweenSlots_data();
    void movesBetweenSlots();
    void correctedExamForTheHistory();
    void sessionClock();
    void remainingTime_data();
    void remainingTime();
    void timeText_data();
    void timeText();
};

void TestExamCorrection::verdicts_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passed");
    QTest::newRow("none wrong") << kRights << 0 << QString(30, QLatin1Char('V')) << QStringLiteral("Nessun errore\nIDONEO")
                                << true;
    QTest::newRow("three wrong") << withWrong({0, 14, 29}) << 3
                                 << QStringLiteral("RVVVVVVVVVVVVVRVVVVVVVVVVVVVVR") << QStringLiteral("Numero errori: 3\nIDONEO")
                                 << true;
    // Slots 3 and 4 are flipped and slots 10 and 11 left blank. Blanks count as errors, so the
    // total is 4, one over the limit, and the result is RESPINTO.
    QTest::newRow("two wrong, two blank") << QString(withWrong({3, 4})).replace(10, 1, QLatin1Char(' ')).replace(11, 1, QLatin1Char(' '))
                                          << 4 << QStringLiteral("VVVRRVVVVVBBVVVVVVVVVVVVVVVVVV")
                                          << QStringLiteral("Numero errori: 4\nRESPINTO") << false;
    QTest::newRow("no answers") << QString(30, QLatin1Char(' ')) << 30 << QString(30, QLatin1Char('B'))
                                << QStringLiteral("Numero errori: 30\nRESPINTO") << false;
    // The 28 characters cover slots 0 to 27. The two missing slots are marked 'B' and count as 2
    // errors, which still passes.
    QTest::newRow("short string") << kRights.left(28) << 2 << QStringLiteral("VVVVVVVVVVVVVVVVVVVVVVVVVVVVBB")
                                  << QStringLiteral("Numero errori: 2\nIDONEO") << true;
    // Lower-case answers are not answers the candidate gave: each counts as an error.
    QTest::newRow("lower case") << QString(kRights).toLower() << 30 << QString(30, QLatin1Char('R'))
                                << QStringLiteral("Numero errori: 30\nRESPINTO") << false;
}

void TestExamCorrection::verdicts()
{
    QFETCH(QString, answers);
    QFETCH(int, errors);
    QFETCH(QString, marks);
    QFETCH(QString, text);
    QFETCH(bool, passed);
    // The bank always holds kRights as the right answers; only the candidate's answers vary
    // between rows.
    const Correction c = correctExam(paperInOrder(), bankWithAnswers(kRights), answers);
    QCOMPARE(c.errors, errors);
    QCOMPARE(c.marks, marks);
    QCOMPARE(c.resultText(), text);
    QCOMPARE(c.passed(), passed);
}

// The exam's help states the rules from the category's time and the verdict's limit.
void TestExamCorrection::rulesInOneLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("rules");
    QTest::newRow("AB") << int(PaperKind::AB) << Category::ab().examSeconds
                        << QStringLiteral("Esame AB: 30 affermazioni, 20 minuti, al massimo 3 errori");
    QTest::newRow("AM") << int(PaperKind::AM) << Category::am().examSeconds
                        << QStringLiteral("Esame AM: 30 affermazioni, 25 minuti, al massimo 3 errori");
    QTest::newRow("revised AB") << int(PaperKind::RevisedAB) << Category::ab().examSeconds
                                << QStringLiteral("Esame AB di revisione: 30 affermazioni, 20 minuti, al massimo 3 errori");
    QTest::newRow("odd time") << int(PaperKind::AB) << 90
                              << QStringLiteral("Esame AB: 30 affermazioni, 1 minuto e 30 secondi, al massimo 3 errori");
}

void TestExamCorrection::rulesInOneLine()
{
    QFETCH(int, kind);
    QFETCH(int, seconds);
    QFETCH(QString, rules);
    // The category is always AB with its time overridden. The label therefore comes from the kind
    // alone and the duration from examSeconds: 90 seconds is written as "1 minuto e 30 secondi".
    Category category = Category::ab();
    category.examSeconds = seconds;
    const QString line = examRulesLine(PaperKind(kind), category);
    // Besides its opening, the line must mention the time running out and stay on one line.
    QVERIFY2(line.startsWith(rules) && line.contains(QStringLiteral("scadere del tempo")) && !line.contains(QLatin1Char('\n')),
             qPrintable(line));
}

void TestExamCorrection::unansweredTakeTheRightAnswer()
{
    QString answers = withWrong({2});
    answers[5] = QLatin1Char(' ');
    // A blank slot (5) is filled with its right answer in c.answers, a wrong slot (2) keeps the
    // candidate's answer, and the length stays 30.
    const Correction c = correctExam(paperInOrder(), bankWithAnswers(kRights), answers);
    QCOMPARE(c.answers.at(5), kRights.at(5));
    QCOMPARE(c.answers.at(2), answers.at(2));
    QCOMPARE(c.answers.size(), 30);
}

void TestExamCorrection::errorsComeFirstInTheirOrder()
{
    QVector<qint16> paper = paperInOrder();
    QString answers = withWrong({4, 20});
    answers[9] = QLatin1Char(' ');
    // Statements 5 and 21 are wrong and statement 10 is blank. They move to the front in their
    // paper order (5, 10, 21), while the rest keep their order, so 30 stays last. Blanks are moved
    // as errors are.
    const Correction c = correctExam(paper, bankWithAnswers(kRights), answers);
    QString newAnswers = c.answers;
    QString marks = c.marks;
    putErrorsFirst(paper, newAnswers, marks);

    QCOMPARE(paper.mid(0, 5), (QVector<qint16>{5, 10, 21, 1, 2}));
    QCOMPARE(paper.last(), qint16(30));
    QCOMPARE(marks, QStringLiteral("RBR") + QString(27, QLatin1Char('V')));
    // Every answer travels with its statement.
    for (int q = 0; q < 30; ++q)
        QCOMPARE(newAnswers.at(q), c.answers.at(paper.at(q) - 1));
}

void TestExamCorrection::reviewCorrectsTheSession()
{
    Category category = Category::am();
    category.bank = bankWithAnswers(kRights);
    ExamSession session(category, PaperKind::AM, paperInOrder());
    // Slot 4 wrong, slot 9 blank, everything else right.
    for (int s = 0; s < 30; ++s) {
        if (s != 9)
            session.setAnswer(s, s == 4 ? QLatin1Char('F') : kRights.at(s));
    }
    ReviewState review(session);
    // Before correction the top row can move, and mark() gives a null QChar because nothing has
    // been marked yet.
    QVERIFY(review.scroll(3));
    QVERIFY(!review.corrected());
    QCOMPARE(review.mark(0), QChar());

    // correct() reorders the session's own paper and answers, resets the top row from 3 to 0, and
    // reports ExamOver.
    review.correct(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
    QVERIFY(review.corrected());
    QCOMPARE(review.result().kind, ReviewResult::Kind::ExamOver);
    QCOMPARE(review.topRow(), 0);
    QCOMPARE(review.correction().errors, 2);
    QCOMPARE(session.paper().mid(0, 3), (QVector<qint16>{5, 10, 1}));
    QCOMPARE(review.mark(0), QLatin1Char('R'));
    QCOMPARE(review.mark(1), QLatin1Char('B'));
    QCOMPARE(review.mark(2), QLatin1Char('V'));
    // The blank statement now carries its right answer, and every answer its statement.
    QCOMPARE(session.answer(1), kRights.at(9));
    for (int s = 0; s < 30; ++s) {
        // Slot 0 holds statement 5, which was answered wrong, so its answer differs from the right
        // one and is skipped.
        if (s != 0)
            QCOMPARE(session.answer(s), kRights.at(session.paper().at(s) - 1));
    }
}

void TestExamCorrection::reviewScrollsWithinThePaper()
{
    Category category = Category::am();
    ExamSession session(category, PaperKind::AM, paperInOrder());
    ReviewState review(session);
    // The top row stays between 0 and 26, that is 30 rows less the 4 on show. A move that would
    // leave this range is refused, returns false and leaves the row where it was.
    QVERIFY(!review.scroll(-1));
    QVERIFY(review.scroll(26));
    QVERIFY(!review.scroll(1));
    QCOMPARE(review.topRow(), 26);
}

void TestExamCorrection::reviewScrollsByPages_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("newTop");
    // A page is 4 rows, clamped to 0..26: 24 plus 4 stops at 26, and 2 minus 4 stops at 0. The
    // result is false only when the row does not move at all.
    QTest::newRow("a page down") << 0 << 1 << true << 4;
    QTest::newRow("stops at the last rows") << 24 << 1 << true << 26;
    QTest::newRow("already at the end") << 26 << 1 << false << 26;
    QTest::newRow("a page up") << 9 << -1 << true << 5;
    QTest::newRow("stops at the top") << 2 << -1 << true << 0;
    QTest::newRow("already at the top") << 0 << -1 << false << 0;
}

void TestExamCorrection::reviewScrollsByPages()
{
    QFETCH(int, top);
    QFETCH(int, pages);
    QFETCH(bool, moved);
    QFETCH(int, newTop);
    Category category = Category::am();
    ExamSession session(category, PaperKind::AM, paperInOrder());
    ReviewState review(session);
    QVERIFY(top == 0 || review.scroll(top));
    QCOMPARE(review.scrollPage(pages), moved);
    QCOMPARE(review.topRow(), newTop);
}

void TestExamCorrection::movesBetweenSlots_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    QTest::addColumn<QList<int>>("pageSlots");
    // A current slot of -1 means no slot is shown yet, and every move then gives -1. Previous and
    // Next give -1 at the ends. slotOfPage gives the first slot of each page of ten (0, 10, 20),
    // or -1 for the page that holds the current slot.
    QTest::newRow("none on show yet") << -1 << -1 << -1 << QList<int>{0, 10, 20};
    QTest::newRow("the first") << 0 << -1 << 1 << QList<int>{-1, 10, 20};
    QTest::newRow("end of a page") << 9 << 8 << 10 << QList<int>{-1, 10, 20};
    QTest::newRow("the last") << 29 << 28 << -1 << QList<int>{0, 10, -1};
}

void TestExamCorrection::movesBetweenSlots()
{
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(int, next);
    QFETCH(QList<int>, pageSlots);
    Category category = Category::am();
    ExamSession session(category, PaperKind::AM, paperInOrder());
    session.setCurrentSlot(current);
    using Move = ExamSession::Move;
    QCOMPARE(session.slotAfter(Move::Previous), previous);
    QCOMPARE(session.slotAfter(Move::Next), next);
    QCOMPARE(session.slotAfter(Move::First), current < 0 ? -1 : 0);
    QCOMPARE(session.slotAfter(Move::Last), current < 0 ? -1 : 29);
    for (int page = 0; page < 3; ++page)
        QCOMPARE(session.slotOfPage(page), pageSlots.at(page));
}

void TestExamCorrection::correctedExamForTheHistory()
{
    Category category = Category::am();
    category.bank = bankWithAnswers(kRights);
    ExamSession session(category, PaperKind::AM, paperInOrder());
    for (int s = 0; s < 30; ++s) {
        if (s != 9)
            session.setAnswer(s, s == 4 ? QLatin1Char('F') : kRights.at(s));
    }
    // The exam is started so that the time used can be measured: correcting 612 seconds later
    // gives secondsUsed 612.
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
    session.start(start);
    ReviewState review(session);
    // Nothing is corrected yet, so there is no exam to record.
    QVERIFY(!review.newlyCorrectedExam());
    review.correct(start.addSecs(612));

    const std::optional<CorrectedExam> exam = review.newlyCorrectedExam();
    QVERIFY(exam);
    QCOMPARE(exam->when, start.addSecs(612));
    QCOMPARE(exam->category, QStringLiteral("AM"));
    QCOMPARE(exam->kind, PaperKind::AM);
    QCOMPARE(exam->secondsUsed, 612);
    QCOMPARE(exam->errors, 2);
    QVERIFY(exam->passed);
    QCOMPARE(exam->statements.size(), 30);
    // In the corrected order, errors first; an unanswered statement keeps no answer.
    QCOMPARE(exam->statements.at(0).questionCode, QStringLiteral("01005 01"));
    QCOMPARE(exam->statements.at(0).answer, QLatin1Char('F'));
    QCOMPARE(exam->statements.at(0).mark, QLatin1Char('R'));
    QCOMPARE(exam->statements.at(1).questionCode, QStringLiteral("01010 01"));
    QCOMPARE(exam->statements.at(1).answer, QLatin1Char(' '));
    QCOMPARE(exam->statements.at(1).mark, QLatin1Char('B'));
    QCOMPARE(exam->statements.at(2).questionCode, QStringLiteral("01001 01"));
    QCOMPARE(exam->statements.at(2).answer, QLatin1Char('V'));
    QCOMPARE(exam->statements.at(2).mark, QLatin1Char('V'));

    // Corrected again (a sheet reopened on the corrected screen): nothing new to record.
    review.correct(start.addSecs(700));
    QVERIFY(!review.newlyCorrectedExam());

    // A time-out stops the clock: the whole time was used.
    ExamSession timedOut(category, PaperKind::AM, paperInOrder());
    timedOut.start(start);
    timedOut.stopClock();
    ReviewState late(timedOut);
    late.correct(start.addSecs(5000));
    // With the clock stopped at a time-out, the time used is the whole AM limit of 1500 seconds,
    // not the 5000 seconds from the start to the correction.
    QCOMPARE(late.newlyCorrectedExam()->secondsUsed, 1500);

    // A reopened sheet carries its time text: it was recorded when it was sat.
    ExamSession reopened(category, PaperKind::AM, paperInOrder());
    reopened.setSavedTimeText(QStringLiteral("12 : 34"));
    ReviewState again(reopened);
    again.correct(start);
    QVERIFY(again.corrected());
    QVERIFY(!again.newlyCorrectedExam());
}

void TestExamCorrection::sessionClock()
{
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
    Category ab = Category::ab();
    ExamSession session(ab, PaperKind::AB, paperInOrder());
    // Before start() there are no seconds left.
    QCOMPARE(session.secondsLeft(start), 0);
    session.start(start);
    // AB has a limit of 1200 seconds. After 53 seconds, 1147 are left, written as 19 minutes and 7
    // seconds.
    QCOMPARE(session.timeText(start.addSecs(53)), QStringLiteral("19 : 07"));
    // The 1200th second is still within the limit; the exam times out only from 1201 onward, and
    // the text stops at "00 : 00" rather than going negative.
    QVERIFY(!session.timedOut(start.addSecs(1200)));
    QVERIFY(session.timedOut(start.addSecs(1201)));
    QCOMPARE(session.timeText(start.addSecs(1201)), QStringLiteral("00 : 00"));
    session.stopClock();
    // Once the clock is stopped, the exam never times out, however late it is.
    QVERIFY(!session.timedOut(start.addSecs(5000)));
    session.setSavedTimeText(QStringLiteral("12 : 34"));
    // A saved time text takes the place of the live countdown.
    QCOMPARE(session.timeText(start), QStringLiteral("12 : 34"));
    Category am = Category::am();
    QCOMPARE(ExamSession(am, PaperKind::AM, paperInOrder()).limitSeconds(), 1500);
}

void TestExamCorrection::remainingTime_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("remaining");
    // The result is the limit minus the elapsed seconds while these are within the limit, and -1
    // for any overrun. Even 300 years, far beyond an int of seconds, gives -1. A clock set back
    // gives the full limit, never more.
    QTest::newRow("at start AB") << qint64(0) << 1200 << 1200;
    QTest::newRow("53 s in AB") << qint64(53) << 1200 << 1147;
    QTest::newRow("last second AM") << qint64(1500) << 1500 << 0;
    QTest::newRow("one second over") << qint64(1201) << 1200 << -1;
    QTest::newRow("days later") << qint64(3) * 24 * 3600 << 1200 << -1;
    QTest::newRow("centuries later") << qint64(300) * 365 * 24 * 3600 << 1200 << -1;
    QTest::newRow("clock set back") << qint64(-7200) << 1500 << 1500;
}

void TestExamCorrection::remainingTime()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, limit);
    QFETCH(int, remaining);
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
    QCOMPARE(Countdown::remainingSeconds(start, start.addSecs(elapsed), limit), remaining);
}

void TestExamCorrection::timeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Minutes and seconds are each two digits, joined by " : ".
    QTest::newRow("full AB") << 1200 << QStringLiteral("20 : 00");
    QTest::newRow("19:07") << 1147 << QStringLiteral("19 : 07");
    QTest::newRow("zero") << 0 << QStringLiteral("00 : 00");
}

void TestExamCorrection::timeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(Countdown::text(seconds), text);
}

QTEST_GUILESS_MAIN(TestExamCorrection)
#include "tst_examcorrection.moc"
