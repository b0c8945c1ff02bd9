// What the classroom role can put on the school's server: only results that carry the
// proof of their candidate's PIN and hold together, within a day's limits; and what a
// classroom PC keeps of that proof.
#include "TestServer.h"
#include "classroom/Candidates.h"
#include "classroom/SchoolSchema.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A call of tavri.deliver_exam as a PC could make it, every part given as SQL: a sound
// exam of candidate :a with :proof_a (two wrong statements of chapter 11) unless a part
// is replaced.
struct ExamCall
{
    // The proof and candidate default to the bound names :proof_a and :a, which runAsClassroom
    // fills from m_values. This gives A1's real sign-in proof and A1's id.
    QString proof = QStringLiteral(":proof_a");
    QString candidate = QStringLiteral(":a");
    QString when = QStringLiteral("now()");
    QString category = QStringLiteral("'AB'");
    QString paper = QStringLiteral("'AB'");
    // The two errors and passed = true agree with the two 'R' marks below. A row that changes only
    // one of errors, passed or marks makes the exam inconsistent on that one point.
    QString errors = QStringLiteral("2");
    QString passed = QStringLiteral("true");
    QString positions = QStringLiteral("ARRAY(SELECT s FROM generate_series(0, 29) s)");
    // For s = 0 this gives '11001 01', and for s = 29 it gives '11030 01'. So there are thirty
    // distinct codes, all of chapter 11, which belongs to category AB.
    QString codes = QStringLiteral("ARRAY(SELECT '11' || lpad((s + 1)::text, 3, '0') || ' 01' FROM generate_series(0, 29) s)");
    QString answers = QStringLiteral("array_fill('V'::text, ARRAY[30])");
    // Slots 0 and 1 are marked 'R' and the other 28 are marked 'V'. The count of 'R' marks is what
    // errors must equal.
    QString marks = QStringLiteral("ARRAY(SELECT CASE WHEN s < 2 THEN 'R' ELSE 'V' END FROM generate_series(0, 29) s)");

    QString sql() const
    {
        // QString::arg takes at most nine strings in one call, so the first arg fills %1 to %9 and
        // the second fills the lowest markers left, %10 and %11. gen_random_uuid() gives each run
        // of sql() a new id, so two runs are two distinct exams, and 700 is passed unchanged in
        // every call.
        return QStringLiteral("SELECT tavri.deliver_exam(%1, %2, gen_random_uuid(), %3, %4, %5, 700, %6, %7, %8, %9, %10, %11)")
            .arg(proof, candidate, when, category, paper, errors, passed, positions, codes)
            .arg(answers, marks);
    }
};

// The candidate is always :a, and every part is pasted in as SQL. Callers therefore pass quoted
// literals such as "'AB'", or NULL, never bare values.
QString answerCall(const QString &proof, const QString &category, const QString &code, const QString &answer,
                   const QString &when = QStringLiteral("now()"))
{
    return QStringLiteral("SELECT tavri.deliver_answer(%1, :a, gen_random_uuid(), %2, %3, %4, %5, true)")
        .arg(proof, when, category, code, answer);
}

// Each refused row starts from the exam that init() shows is accepted and changes only the parts
// named in the lambda. That part is then the one reason for the refusal.
ExamCall examWith(const std::function<void(ExamCall &)> &change)
{
    ExamCall call;
    change(call);
    return call;
}

// What the server holds of the results, in one line to compare before and after.
QString holdings(TestDatabase &db)
{
    // Exam count, error sum, answer count and count of 'V' marks are joined into one string, so
    // any row added or any error count changed alters it. coalesce keeps the sum as 0 rather than
    // NULL when there are no exams, which would otherwise make the whole concatenation NULL.
    return db.adminValue(QStringLiteral("SELECT (SELECT count(*) FROM tavri.exams) || ' exams, '"
                                        " || (SELECT coalesce(sum(errors), 0) FROM tavri.exams) || ' errors, '"
                                        " || (SELECT count(*) FROM tavri.answers) || ' answers, '"
                                        " || (SELECT count(*) FILTER (WHERE mark = 'V') FROM tavri.answers) || ' right'"))
        .toString();
}

} // namespace

// QtTest calls init() before each test function and before each data row, and it calls cleanup()
// after. Every case therefore starts from a fresh database holding four candidates and A1's one
// sound exam.
class TestClassroomIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void forgedAndInconsistentWritesAreRefused_data();
    void forgedAndInconsistentWritesAreRefused();
    void soundResultsAreTakenOnce();
    void dayLimits_data();
    void dayLimits();
    void unknownCodeHashesLikeAKnownOne();

private:
    QSqlError runAsClassroom(const QString &sql);

    // This object owns the test database, and cleanup() destroys it.
    std::unique_ptr<TestDatabase> m_db;
    int m_a = 0;
    int m_b = 0;
    // This maps placeholder names such as ":a" or ":proof_b" to ids and proofs. Test rows refer to
    // candidates and proofs only through these names.
    QHash<QString, QVariant> m_values;
};

void TestClassroomIntegrity::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    // Four candidates are added, each with its own PIN. S3 is later given an expired session and
    // R4 is removed, so their proofs are genuine yet no longer valid.
    m_a = m_db->addCandidate(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), QStringLiteral("1111"));
    m_b = m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Beta Bruno"), QStringLiteral("2222"));
    const int expired = m_db->addCandidate(QStringLiteral("S3"), QStringLiteral("Scaduti Sara"), QStringLiteral("3333"));
    const int removed = m_db->addCandidate(QStringLiteral("R4"), QStringLiteral("Rimossi Remo"), QStringLiteral("4444"));
    QVERIFY(m_a > 0 && m_b > 0 && expired > 0 && removed > 0);
    RawServer classroom(QStringLiteral("tavri"));
    // This signs in through the classroom role with the right PIN, exactly as a PC would, and
    // keeps only the proof the sign-in returns.
    const auto proofOf = [&](const QString &code, const QString &pin) {
        const Candidates::SignIn in = Candidates::signIn(classroom.db(), code, pin);
        return in.proof;
    };
    // All four proofs are taken before S3's session is expired and R4 is removed. That order is
    // needed, because signing in afterwards could not yield a proof for them.
    m_values = {{QStringLiteral(":a"), m_a},
                {QStringLiteral(":b"), m_b},
                {QStringLiteral(":s"), expired},
                {QStringLiteral(":r"), removed},
                {QStringLiteral(":proof_a"), proofOf(QStringLiteral("A1"), QStringLiteral("1111"))},
                {QStringLiteral(":proof_b"), proofOf(QStringLiteral("B2"), QStringLiteral("2222"))},
                {QStringLiteral(":proof_s"), proofOf(QStringLiteral("S3"), QStringLiteral("3333"))},
                {QStringLiteral(":proof_r"), proofOf(QStringLiteral("R4"), QStringLiteral("4444"))}};
    // An empty id or proof would let the refusal rows fail for some other reason, so each value
    // must be present before any test runs.
    for (const QVariant &v : std::as_const(m_values))
        QVERIFY(!v.toString().isEmpty());
    // This moves S3's session end one second into the past, which turns :proof_s into an expired
    // proof for the "expired proof" row.
    m_db->adminValue(QStringLiteral("UPDATE tavri.sessions SET valid_until = now() - interval '1 second' WHERE candidate_id = %1")
                         .arg(expired));
    // The removal goes through the instructor role, which is the role that uses Candidates::remove
    // here.
    RawServer instructor(QStringLiteral("tavri-istruttore"));
    QString problem;
    QVERIFY2(Candidates::remove(instructor.db(), QStringLiteral("R4"), &problem), qPrintable(problem));
    // One sound exam of A1 is on the server already.
    const QSqlError first = runAsClassroom(ExamCall().sql());
    // This exam must be taken. That also checks that :proof_a works, and it leaves exactly one
    // passed exam, which the refusal test and the day limits count on.
    QVERIFY2(!first.isValid(), qPrintable(first.text()));
}

void TestClassroomIntegrity::cleanup()
{
    m_db.reset();
}

// The statement run as the classroom role, with the values of the names in it bound.
QSqlError TestClassroomIntegrity::runAsClassroom(const QString &sql)
{
    // A new classroom connection is opened for each statement, so no state of an earlier call
    // carries over.
    RawServer classroom(QStringLiteral("tavri"));
    QSqlQuery q(classroom.db());
    q.prepare(sql);
    // Only names that occur in the statement are bound. Binding a name the prepared query lacks is
    // avoided this way.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (sql.contains(it.key()))
            q.bindValue(it.key(), it.value());
    }
    // The exec result is not checked here. Callers read the returned error, which is invalid when
    // the statement succeeded.
    q.exec();
    return q.lastError();
}

// Each row holds the statement, the SQLSTATE expected back, and a piece of the server's message
// that the refusal must contain.
void TestClassroomIntegrity::forgedAndInconsistentWritesAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("state"); // 42501 no right, 28000 no valid proof, 22023 refused row
    QTest::addColumn<QString>("reason");
    const QString noRight = QStringLiteral("42501");
    const QString noProof = QStringLiteral("28000");
    const QString refused = QStringLiteral("22023");

    // The classroom role writing the tables directly must fail for lack of privilege. The reason
    // is empty and every message contains "", so only the code is compared for these three rows.
    QTest::newRow("insert a passed exam") << "INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used,"
                                             " errors, passed) VALUES (gen_random_uuid(), :a, now(), 'AB', 'AB', 700, 0, true)"
                                          << noRight << "";
    QTest::newRow("insert an answer") << "INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer,"
                                         " mark) VALUES (gen_random_uuid(), :a, now(), 'AB', '11001 01', 'V', 'V')"
                                      << noRight << "";
    QTest::newRow("make a session") << "INSERT INTO tavri.sessions (token_hash, candidate_id, valid_until)"
                                       " VALUES (sha256('x'), :a, now() + interval '1 day')"
                                    << noRight << "";
    QTest::newRow("no proof") << examWith([](ExamCall &c) { c.proof = QStringLiteral("NULL"); }).sql() << noProof
                              << "non porta la prova del PIN";
    // This is a 64-character string that no sign-in issued. It must fail as a proof that does not
    // match the candidate.
    QTest::newRow("made-up proof") << examWith([](ExamCall &c) { c.proof = QStringLiteral("repeat('ab', 32)"); }).sql() << noProof
                                   << "non vale per questo allievo";
    // This uses B2's genuine proof for an exam of A1.
    QTest::newRow("proof of another candidate") << examWith([](ExamCall &c) { c.proof = QStringLiteral(":proof_b"); }).sql()
                                                << noProof << "non vale per questo allievo";
    // The reverse case pairs A1's proof with B2's id, so a proof only counts together with the
    // candidate it was issued for.
    QTest::newRow("own proof for another candidate") << examWith([](ExamCall &c) { c.candidate = QStringLiteral(":b"); }).sql()
                                                     << noProof << "non vale per questo allievo";
    QTest::newRow("expired proof") << examWith([](ExamCall &c) {
        c.proof = QStringLiteral(":proof_s");
        c.candidate = QStringLiteral(":s");
    }).sql() << noProof << "scaduta";
    // The proof of a removed candidate is expected to pass the proof check and then be refused as
    // a row (22023), not as a missing proof.
    QTest::newRow("removed candidate") << examWith([](ExamCall &c) {
        c.proof = QStringLiteral(":proof_r");
        c.candidate = QStringLiteral(":r");
    }).sql() << refused << "rimosso";
    // With 31 errors, passed is set to false so that the result still agrees with the errors. Only
    // the 0 to 30 range is then at fault.
    QTest::newRow("31 errors") << examWith([](ExamCall &c) {
        c.errors = QStringLiteral("31");
        c.passed = QStringLiteral("false");
    }).sql() << refused << "gli errori (31) non sono fra 0 e 30";
    QTest::newRow("-1 errors") << examWith([](ExamCall &c) { c.errors = QStringLiteral("-1"); }).sql() << refused
                               << "gli errori (-1) non sono fra 0 e 30";
    // The 25 errors match 25 'R' marks, so the counts hold together. The exam still claims passed
    // = true, which must be refused.
    QTest::newRow("passed with 25 errors") << examWith([](ExamCall &c) {
        c.errors = QStringLiteral("25");
        c.marks = QStringLiteral("ARRAY(SELECT CASE WHEN s < 25 THEN 'R' ELSE 'V' END FROM generate_series(0, 29) s)");
    }).sql() << refused << "l'esito non corrisponde agli errori (25)";
    QTest::newRow("failed with 2 errors") << examWith([](ExamCall &c) { c.passed = QStringLiteral("false"); }).sql() << refused
                                          << "l'esito non corrisponde agli errori (2)";
    // Here errors = 0 while the marks still hold two 'R', so the stated errors disagree with the
    // marks.
    QTest::newRow("errors other than the wrong marks") << examWith([](ExamCall &c) { c.errors = QStringLiteral("0"); }).sql()
                                                       << refused << "gli errori (0) non sono quelli delle risposte (2)";
    QTest::newRow("revised paper of AM") << examWith([](ExamCall &c) {
        c.category = QStringLiteral("'AM'");
        c.paper = QStringLiteral("'REV'");
    }).sql() << refused << "la scheda \"REV\" non è della categoria AM";
    QTest::newRow("AM paper of AB") << examWith([](ExamCall &c) { c.paper = QStringLiteral("'AM'"); }).sql() << refused
                                    << "la scheda \"AM\" non è della categoria AB";
    QTest::newRow("unknown category") << examWith([](ExamCall &c) { c.category = QStringLiteral("'C'"); }).sql() << refused
                                      << "la categoria \"C\" non esiste";
    QTest::newRow("29 answers") << examWith([](ExamCall &c) {
        c.positions = QStringLiteral("ARRAY(SELECT s FROM generate_series(0, 28) s)");
        c.codes = QStringLiteral("ARRAY(SELECT '11001 01' FROM generate_series(0, 28) s)");
        c.answers = QStringLiteral("array_fill('V'::text, ARRAY[29])");
        c.marks = QStringLiteral("ARRAY(SELECT CASE WHEN s < 2 THEN 'R' ELSE 'V' END FROM generate_series(0, 28) s)");
    }).sql() << refused << "l'esame ha 29 risposte invece di 30";
    QTest::newRow("31 answers") << examWith([](ExamCall &c) {
        c.positions = QStringLiteral("ARRAY(SELECT s FROM generate_series(0, 30) s)");
        c.codes = QStringLiteral("ARRAY(SELECT '11001 01' FROM generate_series(0, 30) s)");
        c.answers = QStringLiteral("array_fill('V'::text, ARRAY[31])");
        c.marks = QStringLiteral("ARRAY(SELECT CASE WHEN s < 2 THEN 'R' ELSE 'V' END FROM generate_series(0, 30) s)");
    }).sql() << refused << "l'esame ha 31 risposte invece di 30";
    // Only the codes array shrinks to one element while the other arrays keep 30. The check
    // accepts any message with "invece di 30".
    QTest::newRow("codes and slots of other lengths") << examWith([](ExamCall &c) {
        c.codes = QStringLiteral("ARRAY['11001 01']");
    }).sql() << refused << "invece di 30";
    // least(s, 28) maps s = 28 and s = 29 both to slot 28, which repeats one position.
    QTest::newRow("slot twice") << examWith([](ExamCall &c) {
        c.positions = QStringLiteral("ARRAY(SELECT least(s, 28) FROM generate_series(0, 29) s)");
    }).sql() << refused << "ripetono una posizione";
    // s + 1 gives slots 1 to 30. Slot 30 lies past a 30-slot paper, and this row expects the same
    // message as a repeated slot.
    QTest::newRow("slot past the paper") << examWith([](ExamCall &c) {
        c.positions = QStringLiteral("ARRAY(SELECT s + 1 FROM generate_series(0, 29) s)");
    }).sql() << refused << "ripetono una posizione";
    QTest::newRow("AB code in an AM exam") << examWith([](ExamCall &c) {
        c.category = QStringLiteral("'AM'");
        c.paper = QStringLiteral("'AM'");
    }).sql() << refused << "il quesito \"11001 01\" non è dei capitoli della categoria AM";
    // Only slot 17 carries the chapter 04 code. The refusal must name that one code even though
    // every other slot is valid for AB.
    QTest::newRow("AM code in an AB exam") << examWith([](ExamCall &c) {
        c.codes = QStringLiteral("ARRAY(SELECT CASE WHEN s = 17 THEN '04018 01' ELSE '11001 01' END FROM generate_series(0, 29) s)");
    }).sql() << refused << "il quesito \"04018 01\" non è dei capitoli della categoria AB";
    QTest::newRow("chapter 36") << examWith([](ExamCall &c) {
        c.codes = QStringLiteral("array_fill('36001 01'::text, ARRAY[30])");
    }).sql() << refused << "il quesito \"36001 01\"";
    QTest::newRow("code not of the bank's form") << examWith([](ExamCall &c) {
        c.codes = QStringLiteral("array_fill('AB'::text, ARRAY[30])");
    }).sql() << refused << "il quesito \"AB\"";
    QTest::newRow("answer of another letter") << examWith([](ExamCall &c) {
        c.answers = QStringLiteral("array_fill('X'::text, ARRAY[30])");
    }).sql() << refused << "una risposta dell'esame non è valida";
    // Two slots are marked 'B' but still carry the answer 'V'. The exam must reject that
    // combination of answer and mark.
    QTest::newRow("blank with an answer") << examWith([](ExamCall &c) {
        c.marks = QStringLiteral("ARRAY(SELECT CASE WHEN s < 2 THEN 'B' ELSE 'V' END FROM generate_series(0, 29) s)");
    }).sql() << refused << "una risposta dell'esame non è valida";
    QTest::newRow("two days ahead") << examWith([](ExamCall &c) { c.when = QStringLiteral("now() + interval '2 days'"); }).sql()
                                    << refused << "è più di un giorno nel futuro";
    QTest::newRow("practice without proof") << answerCall("NULL", "'AB'", "'11001 01'", "'V'") << noProof << "prova del PIN";
    QTest::newRow("practice with another's proof") << answerCall(":proof_b", "'AB'", "'11001 01'", "'V'") << noProof
                                                   << "non vale per questo allievo";
    QTest::newRow("practice AB code as AM") << answerCall(":proof_a", "'AM'", "'11001 01'", "'V'") << refused
                                            << "il quesito \"11001 01\" non è dei capitoli della categoria AM";
    QTest::newRow("practice answer X") << answerCall(":proof_a", "'AB'", "'11001 01'", "'X'") << refused << "la risposta non è valida";
    QTest::newRow("practice blank") << answerCall(":proof_a", "'AB'", "'11001 01'", "NULL") << refused << "la risposta non è valida";
    // 49 hours ahead is past two days. Only the words "nel futuro" are checked, not the whole
    // message.
    QTest::newRow("practice two days ahead") << answerCall(":proof_a", "'AB'", "'11001 01'", "'V'", "now() + interval '49 hours'")
                                             << refused << "nel futuro";
}

// Each write a PC's password alone allows, and each row that cannot be right: refused
// with its own reason, nothing stored.
void TestClassroomIntegrity::forgedAndInconsistentWritesAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, state);
    QFETCH(QString, reason);
    // The holdings are read before the call so the comparison below shows that the refused
    // statement stored nothing at all.
    const QString before = holdings(*m_db);
    const QSqlError error = runAsClassroom(sql);
    QCOMPARE(error.nativeErrorCode(), state);
    QVERIFY2(error.databaseText().contains(reason), qPrintable(error.databaseText()));
    QCOMPARE(holdings(*m_db), before);
    // The only passed exam is still the one from init(). A refused row must not have added one,
    // and it must not have changed that exam either.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams WHERE passed")).toInt(), 1);
}

// The program's own writer: an exam and a practice answer stored with their
// statements; sent again, stored once.
void TestClassroomIntegrity::soundResultsAreTakenOnce()
{
    RawServer classroom(QStringLiteral("tavri"));
    // This test goes through ServerWriter, the program's own writer, as B2 with B2's proof,
    // instead of through hand-made SQL.
    ServerWriter writer(classroom.db());
    const QString proof = m_values.value(QStringLiteral(":proof_b")).toString();
    CorrectedExam exam;
    // The exam is set one minute in the past, so it cannot count as a future result.
    exam.when = QDateTime::currentDateTime().addSecs(-60);
    exam.category = QStringLiteral("AM");
    exam.kind = PaperKind::AM;
    exam.secondsUsed = 1500;
    for (int slot = 0; slot < 30; ++slot) {
        const bool blank = slot == 4;
        // For slot 4 the code is "05" + "004" + " 0\"", giving 05004 0" with a double quote
        // inside. Chapters run from 01 to 10 for AM. Slot 4 is blank, with answer ' ' and mark
        // 'B'; every other slot has answer 'F' and mark 'V'.
        exam.statements.append({QStringLiteral("%1%2 0\"").arg(slot % 10 + 1, 2, 10, QLatin1Char('0')).arg(slot, 3, 10, QLatin1Char('0')),
                                blank ? QLatin1Char(' ') : QLatin1Char('F'), blank ? QLatin1Char('B') : QLatin1Char('V')});
    }
    // The blank slot 4 is the only mark that is not 'V', and the exam gives one error for it. This
    // is the count the server must accept as consistent.
    exam.errors = 1;
    exam.passed = true;
    // The practice code contains a backslash. The practice answer is 'F' with false, and the
    // stored row is expected to show mark 'R' and chapter 35.
    const PracticeAnswer practice{QDateTime::currentDateTime(), QStringLiteral("AB"), QStringLiteral("35002\\01"), QLatin1Char('F'), false};
    // Both ids are fixed outside the loop, so the second round sends the very same exam and answer
    // again.
    const QUuid examId = QUuid::createUuid();
    const QUuid answerId = QUuid::createUuid();
    // The second round must report no error, while the counts below show that only one copy was
    // kept.
    for (int round = 0; round < 2; ++round) {
        const QSqlError e = writer.insertExam(examId, m_b, proof, exam);
        QVERIFY2(!e.isValid(), qPrintable(e.text()));
        const QSqlError a = writer.insertAnswer(answerId, m_b, proof, practice);
        QVERIFY2(!a.isValid(), qPrintable(a.text()));
    }
    const QString b = QString::number(m_b);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) || ' ' || sum(errors) FROM tavri.exams WHERE candidate_id = ") + b)
                 .toString(),
             QStringLiteral("1 1"));
    // Slots 0 to 3 give "VF" each. Slot 4 gives "B-", because the blank's answer comes back NULL
    // and coalesce turns it into '-'. The remaining 25 slots give "VF" each.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT string_agg(mark || coalesce(answer, '-'), '' ORDER BY slot) FROM tavri.answers"
                                             " WHERE exam_id IS NOT NULL AND candidate_id = ") + b)
                 .toString(),
             QStringLiteral("VFVFVFVFB-") + QStringLiteral("VF").repeated(25));
    // The stored code must keep the double quote exactly as it was sent.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT string_agg(DISTINCT question_code, ',') FROM tavri.answers WHERE slot = 4 AND candidate_id = ") + b).toString(),
             QStringLiteral("05004 0\""));
    // Practice answers have no exam id. The expected row is the code, then mark R, then chapter
    // 35, taken from the code's first two digits.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT question_code || mark || chapter FROM tavri.answers WHERE exam_id IS NULL")).toString(),
             QStringLiteral("35002\\01R35"));
}

void TestClassroomIntegrity::dayLimits_data()
{
    QTest::addColumn<int>("examsThatDay");
    QTest::addColumn<int>("practiceThatDay");
    QTest::addColumn<bool>("examTaken");
    QTest::addColumn<bool>("answerTaken");
    // These counts are relative to the limits. The exam call adds one exam and 30 answers, and the
    // answer call adds one answer after it.
    const int exams = SchoolSchema::kMaxExamsPerDay;
    const int answers = SchoolSchema::kMaxAnswersPerDay;
    // A's sound exam of init() counts: one exam, thirty answers.
    QTest::newRow("well under") << 10 << 100 << true << true;
    QTest::newRow("one exam short") << exams - 2 << 0 << true << true;
    // The extra exams plus init's exam make max - 1 + 1, which reaches the exam limit. The new
    // exam is refused and the single answer still fits.
    QTest::newRow("exams full") << exams - 1 << 0 << false << true;
    // The practice answers plus init's thirty make max - 31 + 30 = max - 1. A 30-answer exam no
    // longer fits, but one answer does.
    QTest::newRow("room for one answer") << 0 << answers - 31 << false << true;
    // The answers reach max - 60 + 30 = max - 30. The exam fills the day exactly, so the practice
    // answer that follows is refused.
    QTest::newRow("room for one exam, then none") << 0 << answers - 60 << true << false;
    QTest::newRow("answers full") << 0 << answers - 30 << false << false;
}

// A flood of results for one candidate on one day: past the limits the server refuses,
// with the reason; another day is free, and a result already stored is taken again.
void TestClassroomIntegrity::dayLimits()
{
    QFETCH(int, examsThatDay);
    QFETCH(int, practiceThatDay);
    QFETCH(bool, examTaken);
    QFETCH(bool, answerTaken);
    // Noon in Italy today: the day's results all fall on the same day.
    const QString noon = QStringLiteral("(date_trunc('day', now() AT TIME ZONE 'Europe/Rome') + interval '12 hours') AT TIME ZONE 'Europe/Rome'");
    const QString a = QString::number(m_a);
    // These admin inserts go around the classroom checks and fill the day up to the row's counts.
    // The exams added this way carry no answers.
    m_db->adminValue(QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                    " SELECT gen_random_uuid(), %1, %2, 'AB', 'AB', 600, 0, true FROM generate_series(1, %3)")
                         .arg(a, noon)
                         .arg(examsThatDay));
    m_db->adminValue(QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark)"
                                    " SELECT gen_random_uuid(), %1, %2, 'AB', '12001 01', 'V', 'V' FROM generate_series(1, %3)")
                         .arg(a, noon)
                         .arg(practiceThatDay));
    const QString before = holdings(*m_db);
    // The exam is sent first and the answer second, so the answer limit sees the exam's thirty
    // answers whenever the exam was taken.
    const QSqlError exam = runAsClassroom(examWith([&](ExamCall &c) { c.when = noon; }).sql());
    QCOMPARE(!exam.isValid(), examTaken);
    if (!examTaken) {
        QCOMPARE(exam.nativeErrorCode(), QStringLiteral("22023"));
        QVERIFY2(exam.databaseText().contains(QStringLiteral("al massimo")), qPrintable(exam.databaseText()));
        // A refused exam must leave the holdings unchanged, with none of its thirty answers
        // stored.
        QCOMPARE(holdings(*m_db), before);
    }
    const QSqlError answer = runAsClassroom(answerCall(":proof_a", "'AB'", "'13001 01'", "'V'", noon));
    QCOMPARE(!answer.isValid(), answerTaken);
    if (!answerTaken)
        QVERIFY2(answer.databaseText().contains(QStringLiteral("troppe risposte per l'allievo")), qPrintable(answer.databaseText()));
    // The day before is another day.
    const QSqlError yesterday = runAsClassroom(examWith([&](ExamCall &c) { c.when = noon + QStringLiteral(" - interval '1 day'"); }).sql());
    QVERIFY2(!yesterday.isValid(), qPrintable(yesterday.text()));
}

// Timing is measured in bench_classroom; here: an unknown code and a removed one cost a
// hash of a PIN as a known one does, as the server's own count of calls tells, and
// count no wrong attempt.
void TestClassroomIntegrity::unknownCodeHashesLikeAKnownOne()
{
    // With track_functions set to 'all', pg_stat_user_functions counts calls. A setting made with
    // ALTER DATABASE applies to new sessions, so the classroom connection is opened after it.
    m_db->adminValue(QStringLiteral("ALTER DATABASE \"%1\" SET track_functions = 'all'").arg(m_db->name()));
    {
        RawServer classroom(QStringLiteral("tavri"));
        QSqlQuery q(classroom.db());
        // The three codes are a known one, one that does not exist, and the removed R4, all with
        // the wrong PIN '9999'. Each must answer just "wrong".
        for (const QString &code : {QStringLiteral("A1"), QStringLiteral("NESSUNO"), QStringLiteral("R4")}) {
            QVERIFY(q.prepare(QStringLiteral("SELECT status FROM tavri.begin_session(?, '9999')")));
            q.addBindValue(code);
            QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
            QCOMPARE(q.value(0).toString(), QStringLiteral("wrong"));
        }
    }
    // The session's counts reach the statistics when it ends.
    const auto crypts = [&] {
        return m_db->adminValue(QStringLiteral("SELECT coalesce(sum(calls), 0) FROM pg_stat_user_functions WHERE funcname = 'crypt'")).toInt();
    };
    // The test waits up to 30 seconds for at least three calls, because the counts reach the
    // statistics only once the session has ended.
    QVERIFY(QTest::qWaitFor([&] { return crypts() >= 3; }, 30000));
    // Exactly three calls are expected, one per attempt. The unknown and removed codes each cost a
    // crypt call just as A1 does.
    QCOMPARE(crypts(), 3);
    // Each candidate's code is followed by its failed attempts, sorted by code. "A11" means A1
    // with one failed attempt, while R4 still has a row but got no count from the attempt on it.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT string_agg(code || failed_attempts, ',' ORDER BY code) FROM tavri.candidates")).toString(),
             QStringLiteral("A11,B20,R40,S30"));
}

// QTEST_GUILESS_MAIN builds a main that needs no GUI application, which suits a test that only
// talks to the database.
QTEST_GUILESS_MAIN(TestClassroomIntegrity)
#include "tst_classroomintegrity.moc"
