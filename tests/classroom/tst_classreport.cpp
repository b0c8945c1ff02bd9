// The instructor's report read from a real server: a class with known exams and answers,
// recorded the way the classroom records them, gives the expected numbers, readiness
// words, weakest chapters and order under several rules; removed candidates and rows
// out of bounds stay out, and a candidate row that is not one stops the report.
#include "../results/ResultsFixtures.h"
#include "TestServer.h"
#include "TestFolder.h"
#include "classroom/CandidateResults.h"
#include "classroom/ClassReport.h"
#include "results/PassSummary.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// An exam placed daysAgo days before the report's time. recordClass turns it into a corrected exam
// with `errors` wrong statements.
struct Exam
{
    int daysAgo;
    int errors; // passed with at most 3
};

// Practice answers on a chapter: the first `wrong` of them wrong.
struct Practice
{
    // Codes up to 10 are recorded as AM and higher codes as AB. Codes above 35 are written
    // straight on the server by the admin role, as 99 is for A1.
    int chapterCode;
    int answered;
    int wrong;
};

// One candidate of the class: the code and name to register, the exams and practice to record, and
// whether the instructor removes the candidate once everything is written.
struct Planned
{
    QString code;
    QString name;
    QVector<Exam> exams; // oldest first
    QVector<Practice> practice;
    // Only G7 sets it. Its 20-error exams and 50 wrong chapter-35 answers must appear nowhere in
    // the report.
    bool removed = false;
};

// Every exam statement is of AB chapter 1 (code 11), its first `errors` slots wrong.
const QVector<Planned> kClass{
    {"A1", "Alfa Anna", {{40, 10}, {35, 8}, {9, 0}, {7, 1}, {5, 2}, {3, 3}, {1, 1}}, {{12, 10, 5}, {13, 9, 9}, {99, 20, 20}}},
    {"B2", "Bruni Bruno", {{4, 2}, {3, 3}, {2, 1}, {1, 0}}, {}},
    {"C3", "Conti Carla", {}, {}},
    {"D4", "D'Amico <Dario> & \"Dino\"", {{14, 3}, {12, 6}, {10, 2}, {8, 5}, {6, 1}}, {{14, 20, 10}, {15, 10, 5}}},
    {"E5", "Esposito Elena", {{14, 3}, {12, 6}, {10, 2}, {8, 5}, {6, 1}}, {{3, 10, 5}, {15, 10, 5}}},
    {"F6", "Ferri Franco", {{31, 0}, {20, 8}, {15, 9}, {10, 10}, {5, 2}, {2, 3}}, {}},
    {"G7", "Gialli Gino", {{3, 20}, {2, 20}}, {{35, 50, 50}}, true},
};

// Every exam built here has 30 statements. The chapter test relies on this: 27 kept exams give AB
// 1 its 810 answers.
CorrectedExam examOf(const QDateTime &when, int errors)
{
    return examWithErrors(when, errors, 1200);
}

// Records the class through the classroom's own writer, removes who is to be removed.
bool recordClass(TestDatabase &db, const QVector<Planned> &planned, const QDateTime &now)
{
    // Three roles are used. The classroom connection writes exams and answers under a candidate's
    // proof, the instructor connection removes candidates, and the admin connection writes what
    // the classroom cannot.
    ServerConnection classroom(ServerConnection::classroomService());
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    RawServer admin(QStringLiteral("tavri-admin"));
    // Exams and answers go into one transaction on the classroom connection, so other connections
    // see them only after the commit below.
    if (!classroom.open() || !instructor.open() || !classroom.db().transaction())
        return false;
    ServerWriter writer(classroom.db());
    QVector<QString> removed;
    for (const Planned &p : planned) {
        // addCandidate gives 0 when the candidate could not be made. Every planned candidate
        // shares PIN 1234.
        const int id = db.addCandidate(p.code, p.name, QStringLiteral("1234"));
        if (id == 0)
            return false;
        // Signing in with that PIN gives the proof that each write for this candidate must carry.
        const QString proof = Candidates::signIn(classroom.db(), p.code, QStringLiteral("1234")).proof;
        for (const Exam &e : p.exams) {
            // A valid value from insertExam counts as a failure here and stops the recording.
            if (writer.insertExam(QUuid::createUuid(), id, proof, examOf(now.addDays(-e.daysAgo), e.errors)).isValid())
                return false;
        }
        for (const Practice &s : p.practice) {
            for (int i = 0; i < s.answered; ++i) {
                // A question code joins the chapter in two digits and the answer's number in
                // three, so chapter 12, answer 5 gives "12005 02". An answer is right from index
                // `wrong` on.
                const PracticeAnswer answer{now.addDays(-1),
                                            s.chapterCode <= 10 ? QStringLiteral("AM") : QStringLiteral("AB"),
                                            QStringLiteral("%1%2 02").arg(s.chapterCode, 2, 10, QLatin1Char('0')).arg(i + 1, 3, 10, QLatin1Char('0')),
                                            QLatin1Char('V'), i >= s.wrong};
                // A chapter no bank has: the classroom cannot write it, only a hand
                // on the server.
                if (s.chapterCode > 35) {
                    // The raw insert keeps the classroom's shape: answer V, and mark V when right
                    // or R when wrong.
                    QSqlQuery q(admin.db());
                    q.prepare(QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code,"
                                             " answer, mark) VALUES (gen_random_uuid(), ?, ?, ?, ?, 'V', ?)"));
                    for (const QVariant &v : {QVariant(id), QVariant(answer.when), QVariant(answer.category),
                                              QVariant(answer.questionCode), QVariant(answer.right ? "V" : "R")})
                        q.addBindValue(v);
                    if (!q.exec())
                        return false;
                } else if (writer.insertAnswer(QUuid::createUuid(), id, proof, answer).isValid()) {
                    return false;
                }
            }
        }
        // Removal waits until after the commit. The removed candidate's rows must already be on
        // the server, so the report is shown to leave them out.
        if (p.removed)
            removed << p.code;
    }
    if (!classroom.db().commit())
        return false;
    QString problem;
    for (const QString &code : removed) {
        if (!Candidates::remove(instructor.db(), code, &problem))
            return false;
    }
    return true;
}

} // namespace

// The class recorded once in initTestCase serves every test except rowsOutOfBoundsAreLeftOut and
// candidateRowThatIsNotOneStopsTheReport, which build their own server.
class TestClassReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void linesUnderEachRule_data();
    void linesUnderEachRule();
    void chartsAndTheClassChapters();
    void rowsOutOfBoundsAreLeftOut();
    void chanceOfPassingFromTheServersRows();
    void candidateRowThatIsNotOneStopsTheReport();
    void classroomRoleMayNotReadTheReport();

private:
    std::unique_ptr<TestDatabase> m_db;
    // The class is recorded against this time and the reports are read at it, so each exam's days
    // ago stay as planned.
    QDateTime m_now;
};

void TestClassReport::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    m_now = QDateTime::currentDateTime();
    QVERIFY(recordClass(*m_db, kClass, m_now));
}

void TestClassReport::cleanupTestCase()
{
    m_db.reset();
}

void TestClassReport::linesUnderEachRule_data()
{
    // Each expected line holds: code, name, exams counted as recent, passed among the last `last`,
    // mean errors of those, weakest chapter, and readiness. A1's exams of 35 and 40 days ago and
    // F6's of 31 days ago are not recent, so both show 5. Rows stand by readiness, worst first,
    // then by mean errors, highest first.
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("minPassed");
    QTest::addColumn<QStringList>("lines");
    // A1's weakest is AB 2 (5 of 10 wrong), not AB 3 (9 of 9), because AB 3 has fewer than ten
    // answers. B2 and F6 practised nothing, so their exams' AB 1 is weakest.
    const QString ab1 = QStringLiteral("AB 1 Definizioni stradali e di traffico");
    const QString ab2 = QStringLiteral("AB 2 Segnali di pericolo");
    const QString ab4 = QStringLiteral("AB 4 Segnali di obbligo");
    const QString ab5 = QStringLiteral("AB 5 Segnali di precedenza");
    // In the first row, F6's last five exams (8, 9, 10, 2, 3) average 32/5 = 6,4 with 2 passed.
    // A1's (0, 1, 2, 3, 1) average 1,4 with all 5 passed.
    const QString dino = QStringLiteral("D'Amico <Dario> & \"Dino\"");
    // Ties: D4 and E5 stand equal and follow their names; D4's two chapters share a
    // share wrong and the one with more wrong answers is weaker; E5's AB 5 and AM 3 are
    // equal in all and AB comes first.
    QTest::newRow("the last 5, all passed") << 5 << 5
        << QStringList{"C3\tConti Carla\t0\t0\t-\t-\tNON PRONTO",
                       "F6\tFerri Franco\t5\t2\t6,4\t" + ab1 + "\tNON PRONTO",
                       "D4\t" + dino + "\t5\t3\t3,4\t" + ab4 + "\tQUASI",
                       "E5\tEsposito Elena\t5\t3\t3,4\t" + ab5 + "\tQUASI",
                       "B2\tBruni Bruno\t4\t4\t1,5\t" + ab1 + "\tQUASI",
                       "A1\tAlfa Anna\t5\t5\t1,4\t" + ab2 + "\tPRONTO"};
    // Under the last 3, F6's exams (10, 2, 3) give 5,0 with 2 passed, and B2's (3, 1, 0) give 1,3.
    // This puts B2 after A1 among the PRONTO rows.
    QTest::newRow("the last 3") << 3 << 3
        << QStringList{"C3\tConti Carla\t0\t0\t-\t-\tNON PRONTO",
                       "F6\tFerri Franco\t5\t2\t5,0\t" + ab1 + "\tQUASI",
                       "D4\t" + dino + "\t5\t2\t2,7\t" + ab4 + "\tQUASI",
                       "E5\tEsposito Elena\t5\t2\t2,7\t" + ab5 + "\tQUASI",
                       "A1\tAlfa Anna\t5\t3\t2,0\t" + ab2 + "\tPRONTO",
                       "B2\tBruni Bruno\t4\t3\t1,3\t" + ab1 + "\tPRONTO"};
    // Ten reaches back past the recent exams. A1's seven give 25/7 = 3,6 with 5 passed, yet A1
    // comes last as the only QUASI. F6's six give 32/6 = 5,3 with 3 passed.
    QTest::newRow("8 of the last 10") << 10 << 8
        << QStringList{"C3\tConti Carla\t0\t0\t-\t-\tNON PRONTO",
                       "F6\tFerri Franco\t5\t3\t5,3\t" + ab1 + "\tNON PRONTO",
                       "D4\t" + dino + "\t5\t3\t3,4\t" + ab4 + "\tNON PRONTO",
                       "E5\tEsposito Elena\t5\t3\t3,4\t" + ab5 + "\tNON PRONTO",
                       "B2\tBruni Bruno\t4\t4\t1,5\t" + ab1 + "\tNON PRONTO",
                       "A1\tAlfa Anna\t5\t5\t3,6\t" + ab2 + "\tQUASI"};
}

void TestClassReport::linesUnderEachRule()
{
    QFETCH(int, last);
    QFETCH(int, minPassed);
    QFETCH(QStringList, lines);
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    QVERIFY2(instructor.open(), qPrintable(instructor.problem()));
    QString problem;
    // {last, minPassed} makes this row's ReadinessRule.
    const std::optional<ClassReport> report = ClassReport::read(instructor.db(), {last, minPassed}, m_now, &problem);
    QVERIFY2(report, qPrintable(problem));
    QCOMPARE(report->lines(), lines);
}

void TestClassReport::chartsAndTheClassChapters()
{
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    QVERIFY2(instructor.open(), qPrintable(instructor.problem()));
    QString problem;
    const std::optional<ClassReport> report = ClassReport::read(instructor.db(), ReadinessRule(), m_now, &problem);
    QVERIFY2(report, qPrintable(problem));
    QCOMPARE(report->madeAt, m_now);
    // Under the default rule, A1 is the last row.
    const CandidateReport &anna = report->candidates.last();
    QCOMPARE(anna.candidate.code, QStringLiteral("A1"));
    QVector<int> charted;
    for (const ExamEntry &e : anna.latestExams)
        charted << e.errors;
    // All seven of A1's exams are charted oldest first, including the two older than the recent
    // ones.
    QCOMPARE(charted, (QVector<int>{10, 8, 0, 1, 2, 3, 1}));
    // Compared in whole seconds, so finer parts of the time do not enter the comparison.
    QCOMPARE(anna.latestExams.first().when.toSecsSinceEpoch(), m_now.addDays(-40).toSecsSinceEpoch());
    // C3 comes first and sat no exam.
    QVERIFY(report->candidates.first().latestExams.isEmpty());

    // Everyone's answers but the removed candidate's; chapters with fewer than ten
    // answers last; codes of no chapter left out.
    QStringList order;
    for (const ChapterScore &s : report->chapters)
        order << QStringLiteral("%1 %2: %3/%4").arg(s.category).arg(s.chapter).arg(s.wrong).arg(s.answered);
    // AB 1 gathers every exam statement of the five kept candidates: 25+6+17+17+32 = 97 wrong out
    // of 27 exams × 30 = 810. AB 5 sums D4's and E5's 5 of 10 each.
    QCOMPARE(order, (QStringList{"AB 4: 10/20", "AB 5: 10/20", "AB 2: 5/10", "AM 3: 5/10", "AB 1: 97/810", "AB 3: 9/9"}));
}

void TestClassReport::rowsOutOfBoundsAreLeftOut()
{
    // This test has its own server, holding only H8.
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(recordClass(db, {{"H8", "Neri Nina", {{2, 1}}, {}}}, now));
    // What a damaged or hand-edited server could hold: an exam of 40 errors, a paper of
    // no kind.
    {
        RawServer admin(QStringLiteral("tavri-admin"));
        QSqlQuery q(admin.db());
        // The two checks are dropped so the out-of-range rows below can be inserted.
        QVERIFY2(q.exec(QStringLiteral("ALTER TABLE tavri.exams DROP CONSTRAINT exams_errors_check, DROP CONSTRAINT exams_paper_check")),
                 qPrintable(q.lastError().text()));
        // Each pair fills errors and paper: 40 errors on paper AB, then 2 errors on paper XY. Each
        // pair inserts one row per candidate, which here means H8 alone.
        for (const QString &values : {QStringLiteral("40, 'AB'"), QStringLiteral("2, 'XY'")}) {
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, seconds_used, errors, paper, passed)"
                                           " SELECT gen_random_uuid(), id, now(), 'AB', 60, %1, false FROM tavri.candidates")
                                .arg(values)),
                     qPrintable(q.lastError().text()));
        }
    }
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    QVERIFY2(instructor.open(), qPrintable(instructor.problem()));
    QString problem;
    const std::optional<ClassReport> report = ClassReport::read(instructor.db(), ReadinessRule(), now, &problem);
    QVERIFY2(report, qPrintable(problem));
    QCOMPARE(report->candidates.size(), 1);
    QCOMPARE(report->candidates.first().latestExams.size(), 1);
    // Only the planned exam counts: one exam, one passed, mean 1,0.
    QCOMPARE(report->lines(), QStringList{"H8\tNeri Nina\t1\t1\t1,0\tAB 1 Definizioni stradali e di traffico\tNON PRONTO"});
}

// Read with the banks, each candidate gets the chance of passing their main paper, the
// same as the estimate from their own rows.
void TestClassReport::chanceOfPassingFromTheServersRows()
{
    // Both categories get a synthetic bank so that a blueprint can be built for each. Passing the
    // blueprints to read adds the pass column.
    Category ab = Category::ab();
    Category am = Category::am();
    ab.bank = QuestionBank(syntheticBank(ab.chapters, ab.chapterCodeOffset));
    am.bank = QuestionBank(syntheticBank(am.chapters, am.chapterCodeOffset));
    const ExamBlueprint abBlueprint(ab);
    const ExamBlueprint amBlueprint(am);
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    QVERIFY2(instructor.open(), qPrintable(instructor.problem()));
    QString problem;
    const std::optional<ClassReport> report =
        ClassReport::read(instructor.db(), ReadinessRule(), m_now, &problem, {&abBlueprint, &amBlueprint});
    QVERIFY2(report, qPrintable(problem));
    QVERIFY(report->hasPass());
    QCOMPARE(report->fieldTitles().last(), QStringLiteral("Probabilità di superare l'esame"));
    int withFigure = 0;
    for (const CandidateReport &c : report->candidates) {
        QVERIFY(c.pass);
        // The expected estimate is computed apart from the report, from the same candidate's rows
        // read again through CandidateResults.
        const CandidateResults rows(instructor.db(), c.candidate.id);
        const PassEstimate expected = mainPaperEstimate(abBlueprint, amBlueprint, rows.datedAnswers(QStringLiteral("AB")),
                                                        rows.datedAnswers(QStringLiteral("AM")), rows.exams(), m_now);
        QCOMPARE(c.pass->paper, expected.paper);
        QCOMPARE(c.pass->enough, expected.enough);
        QCOMPARE(c.pass->probability, expected.probability);
        QCOMPARE(ClassReport::fields(c).last(), passCaption(expected));
        withFigure += expected.enough ? 1 : 0;
    }
    // At least one candidate has enough to earn a figure, so figures are compared and not only the
    // no-figure caption.
    QVERIFY(withFigure > 0);
    // Without the banks the report is as before.
    const std::optional<ClassReport> plain = ClassReport::read(instructor.db(), ReadinessRule(), m_now, &problem);
    QVERIFY(plain && !plain->hasPass() && !plain->candidates.first().pass);
}

void TestClassReport::candidateRowThatIsNotOneStopsTheReport()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    const int id = db.addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Rita"), QStringLiteral("1234"));
    QVERIFY(id > 0);
    // The E'' string makes the server turn \t into a tab, a control character inside the name.
    QVERIFY(db.adminValue(QStringLiteral("UPDATE tavri.candidates SET full_name = E'Rossi\\tRita' RETURNING 1")).isValid());
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    QVERIFY2(instructor.open(), qPrintable(instructor.problem()));
    QString problem;
    // The read fails as a whole instead of dropping the row, and the problem names the table and
    // the id.
    QVERIFY(!ClassReport::read(instructor.db(), ReadinessRule(), QDateTime::currentDateTime(), &problem));
    QCOMPARE(problem, QStringLiteral("Il server ha dato un allievo non valido (tavri.candidates, id %1): Il nome dell'allievo"
                                     " contiene caratteri di controllo.").arg(id));
}

void TestClassReport::classroomRoleMayNotReadTheReport()
{
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY2(classroom.open(), qPrintable(classroom.problem()));
    QString problem;
    // The classroom role lacks tavri_istruttore, and the server's own reason follows the fixed
    // start of the message.
    QVERIFY(!ClassReport::read(classroom.db(), ReadinessRule(), m_now, &problem));
    QVERIFY2(problem.startsWith(QStringLiteral("Il server non permette di leggere gli allievi a questo utente (serve il ruolo"
                                               " tavri_istruttore): ")),
             qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestClassReport)
#include "tst_classreport.moc"
