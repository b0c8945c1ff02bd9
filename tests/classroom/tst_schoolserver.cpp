// The school's database on a real PostgreSQL server: its layout and versions, the two
// roles and what each may do, candidates and their PINs, results written once.
#include "TestServer.h"
#include "classroom/Candidates.h"
#include "classroom/SchoolSchema.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The fixed exam time used by every test here.
const QDateTime kMorning(QDate(2026, 3, 2), QTime(9, 0, 0));

// Builds a corrected AB exam of 30 statements, all answered V. The first errors slots are marked R
// and the rest V, and the exam passes with at most 3 errors. An errors value above 30 still marks
// only the 30 slots R.
CorrectedExam anExam(const QDateTime &when, int errors)
{
    CorrectedExam e;
    e.when = when;
    e.category = QStringLiteral("AB");
    e.kind = PaperKind::AB;
    e.secondsUsed = 700;
    e.errors = errors;
    e.passed = errors <= 3;
    // Codes cycle over chapters 11 to 15, with the slot as three digits. Slot 7 gives 11 + 7 % 5 =
    // 13 and so "13007 01"; slot 0 gives "11000 01".
    for (int slot = 0; slot < 30; ++slot)
        e.statements.append({QString::number(11 + slot % 5) + QStringLiteral("%1 01").arg(slot, 3, 10, QLatin1Char('0')),
                             QLatin1Char('V'), slot < errors ? QLatin1Char('R') : QLatin1Char('V')});
    return e;
}

// The error of a statement run as the given service; an invalid one when it ran.
QSqlError runAs(const QString &service, const QString &sql)
{
    // Opens a separate connection for each call, so the statement runs under that service's role
    // alone.
    RawServer server(service);
    QSqlQuery q(server.db());
    q.exec(sql);
    return q.lastError();
}

} // namespace

// init gives each test function a fresh test database and cleanup drops it, so no test sees
// another's candidates or results.
class TestSchoolServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutIsVersionedAndLaidOutOnce();
    void olderLayoutIsBroughtUpToDate();
    void serverBehindTheProgramIsTold();
    void signInChecksCodeAndPin_data();
    void signInChecksCodeAndPin();
    void wrongPinsLockTheCandidateOut();
    void codesAndNamesAreKeptExactly_data();
    void codesAndNamesAreKeptExactly();
    void addRefusesBadCandidates();
    void classroomRoleMayOnlyCallItsFunctions_data();
    void classroomRoleMayOnlyCallItsFunctions();
    void instructorRoleReadsEverythingButPins();
    void recordSentTwiceIsStoredOnce();
    void candidateReadsOwnResultsOnly();
    void unreachableServiceIsToldInItalian();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestSchoolServer::init()
{
    m_db = std::make_unique<TestDatabase>();
    // A failure here skips the test function and shows the test database's problem text.
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
}

void TestSchoolServer::cleanup()
{
    m_db.reset();
}

// A fresh test database is already at the current version. Migrating it again must report that
// version as its start and leave exactly one version row.
void TestSchoolServer::layoutIsVersionedAndLaidOutOnce()
{
    ServerConnection admin(QStringLiteral("tavri-admin"));
    QVERIFY2(admin.open(), qPrintable(admin.problem()));
    QString problem;
    QCOMPARE(SchoolSchema::serverVersion(admin.db(), &problem), SchoolSchema::kVersion);
    // Starts at -1 so the check sees that migrate really wrote it.
    int from = -1;
    QVERIFY2(SchoolSchema::migrate(admin.db(), &from, &problem), qPrintable(problem));
    QCOMPARE(from, SchoolSchema::kVersion);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.schema_version")).toInt(), 1);

    // The classroom reads the version too, to tell a server never prepared.
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY2(classroom.open(), qPrintable(classroom.problem()));
    QCOMPARE(SchoolSchema::serverVersion(classroom.db(), &problem), SchoolSchema::kVersion);
    // Drops the schema under an already open classroom connection; reading the version then gives
    // 0 instead of failing.
    m_db->dropSchema();
    QCOMPARE(SchoolSchema::serverVersion(classroom.db(), &problem), 0);
}

// A school laid out by an earlier TAVRI keeps its candidates and results when `init`
// brings the layout up to date, and they still sign in; a PC with the program of
// version 2, which inserted its results itself, is refused from version 4 on.
void TestSchoolServer::olderLayoutIsBroughtUpToDate()
{
    m_db->dropSchema();
    ServerConnection admin(QStringLiteral("tavri-admin"));
    QVERIFY2(admin.open(), qPrintable(admin.problem()));
    int from = -1;
    QString problem;
    // The fourth argument stops the migration at that version; from reports 0 for a server with no
    // schema.
    QVERIFY2(SchoolSchema::migrate(admin.db(), &from, &problem, 1), qPrintable(problem));
    QCOMPARE(from, 0);
    QCOMPARE(SchoolSchema::serverVersion(admin.db(), &problem), 1);
    // At version 1 the admin role inserts the candidate directly, hashing the PIN with the
    // schema's own function.
    const int id = m_db->adminValue(QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash)"
                                                   " VALUES ('R001', 'Rossi Maria', tavri.pin_hash('4821')) RETURNING id")).toInt();
    QVERIFY(id > 0);
    QVERIFY2(SchoolSchema::migrate(admin.db(), &from, &problem, 2), qPrintable(problem));
    const QString oldInsert = QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                             " VALUES (gen_random_uuid(), %1, now(), 'AB', 'AB', 700, 2, true)").arg(id);
    // At version 2 the classroom service may still insert an exam row itself, so this must
    // succeed.
    const QSqlError before = runAs(QStringLiteral("tavri"), oldInsert);
    QVERIFY2(!before.isValid(), qPrintable(before.text()));

    // Without a target the migration goes to the current version, and from reports the version 2
    // it started from.
    QVERIFY2(SchoolSchema::migrate(admin.db(), &from, &problem), qPrintable(problem));
    QCOMPARE(from, 2);
    QCOMPARE(SchoolSchema::serverVersion(admin.db(), &problem), SchoolSchema::kVersion);
    // After the upgrade the same insert is a permission error, while the candidate row survives.
    QVERIFY(ServerConnection::isPermissionError(runAs(QStringLiteral("tavri"), oldInsert)));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates WHERE removed_at IS NULL")).toInt(), 1);
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY2(classroom.open(), qPrintable(classroom.problem()));
    const Candidates::SignIn in = Candidates::signIn(classroom.db(), QStringLiteral("R001"), QStringLiteral("4821"));
    QCOMPARE(in.outcome, Candidates::SignIn::Outcome::SignedIn);
    // The exam inserted at version 2 counts for the candidate.
    QCOMPARE(in.candidate.examsTaken, 1);
    // The sign-in proof comes back as 64 characters.
    QCOMPARE(in.proof.size(), 64);
    ServerResultsStore store(classroom.db(), in.candidate, QStringLiteral("4821"));
    QCOMPARE(store.exams().size(), 1);
    QCOMPARE(store.exams().first().errors, 2);
    // After the upgrade a new exam still goes in through the store and is listed beside the old
    // one.
    QVERIFY2(store.recordExam(anExam(kMorning, 1)), qPrintable(store.problemMessage()));
    QCOMPARE(store.exams().size(), 2);
}

// This program against a server not yet brought up to date: it says what to do first.
void TestSchoolServer::serverBehindTheProgramIsTold()
{
    m_db->dropSchema();
    ServerConnection admin(QStringLiteral("tavri-admin"));
    QVERIFY2(admin.open(), qPrintable(admin.problem()));
    int from = -1;
    QString problem;
    // Migrates to one version below the current one, as a server not yet updated would be.
    QVERIFY2(SchoolSchema::migrate(admin.db(), &from, &problem, SchoolSchema::kVersion - 1), qPrintable(problem));
    m_db->adminValue(QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash) VALUES ('R001', 'Rossi Maria', tavri.pin_hash('4821'))"));
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY2(classroom.open(), qPrintable(classroom.problem()));
    const Candidates::SignIn in = Candidates::signIn(classroom.db(), QStringLiteral("R001"), QStringLiteral("4821"));
    // The outcome is Failed, not Refused, and the message names the command that updates the
    // server.
    QCOMPARE(in.outcome, Candidates::SignIn::Outcome::Failed);
    QVERIFY2(in.message.contains(QStringLiteral("tavri-class init")), qPrintable(in.message));
}

// Outcomes are held as int and compared as int in the test. Every refusal carries the same
// message, so a wrong PIN, an unknown code, a code in another case, an empty PIN and a PIN written
// as SQL all read alike.
void TestSchoolServer::signInChecksCodeAndPin_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const int in = int(Candidates::SignIn::Outcome::SignedIn);
    const int refused = int(Candidates::SignIn::Outcome::Refused);
    QTest::newRow("right") << "R001" << "4821" << in << QString();
    QTest::newRow("wrong PIN") << "R001" << "4822" << refused << "Codice o PIN non corretti.";
    QTest::newRow("unknown code") << "R999" << "4821" << refused << "Codice o PIN non corretti.";
    QTest::newRow("code of another case") << "r001" << "4821" << refused << "Codice o PIN non corretti.";
    QTest::newRow("empty PIN") << "R001" << "" << refused << "Codice o PIN non corretti.";
    QTest::newRow("PIN as SQL") << "R001" << "' OR '1'='1" << refused << "Codice o PIN non corretti.";
}

void TestSchoolServer::signInChecksCodeAndPin()
{
    QFETCH(QString, code);
    QFETCH(QString, pin);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    const int id = m_db->addCandidate(QStringLiteral("R001"), QStringLiteral("Rossi Maria"), QStringLiteral("4821"));
    QVERIFY(id > 0);
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY2(classroom.open(), qPrintable(classroom.problem()));
    // Records an exam first, so that a successful sign-in can be checked to report one exam taken.
    QVERIFY(ServerResultsStore(classroom.db(), {id, QStringLiteral("R001"), QString(), 0}, QStringLiteral("4821"))
                .recordExam(anExam(kMorning, 2)));

    const Candidates::SignIn result = Candidates::signIn(classroom.db(), code, pin);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.message, message);
    // Only a successful sign-in carries a candidate to check, and its code comes back exactly as
    // typed.
    if (result.outcome == Candidates::SignIn::Outcome::SignedIn) {
        QCOMPARE(result.candidate.id, id);
        QCOMPARE(result.candidate.code, code);
        QCOMPARE(result.candidate.name, QStringLiteral("Rossi Maria"));
        QCOMPARE(result.candidate.examsTaken, 1);
    }
}

// A PIN tried at random: the fifth wrong one in a row holds even the right one back;
// a right one before that clears the count.
void TestSchoolServer::wrongPinsLockTheCandidateOut()
{
    // A six-digit PIN, within the 4 to 6 digits allowed.
    QVERIFY(m_db->addCandidate(QStringLiteral("B7"), QStringLiteral("Bianchi Ugo"), QStringLiteral("123456")) > 0);
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY(classroom.open());
    const auto outcome = [&](const QString &pin) { return Candidates::signIn(classroom.db(), QStringLiteral("B7"), pin).outcome; };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(outcome(QStringLiteral("000000")), Candidates::SignIn::Outcome::Refused);
    // The right PIN after four wrong ones signs in and clears the count.
    QCOMPARE(outcome(QStringLiteral("123456")), Candidates::SignIn::Outcome::SignedIn);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(outcome(QStringLiteral("000000")), Candidates::SignIn::Outcome::Refused);
    // The fifth wrong PIN in a row is still only refused; the lock shows on the next try, even
    // with the right PIN.
    QCOMPARE(outcome(QStringLiteral("000000")), Candidates::SignIn::Outcome::Refused);
    const Candidates::SignIn locked = Candidates::signIn(classroom.db(), QStringLiteral("B7"), QStringLiteral("123456"));
    QCOMPARE(locked.outcome, Candidates::SignIn::Outcome::Locked);
    QVERIFY(locked.message.contains(QStringLiteral("riprova fra cinque minuti")));
    // The reads that check the PIN are held back as well.
    ServerResultsStore store(classroom.db(), {0, QStringLiteral("B7"), QString(), 0}, QStringLiteral("123456"));
    QVERIFY(store.exams().isEmpty());

    // Moving locked_until a second into the past ends the lock without waiting the five minutes.
    // The RETURNING value shows the count stood at 5.
    QCOMPARE(m_db->adminValue(QStringLiteral("UPDATE tavri.candidates SET locked_until = now() - interval '1 second'"
                                             " RETURNING failed_attempts")).toInt(), 5);
    // Once the lock time has passed, the right PIN signs in again.
    QCOMPARE(outcome(QStringLiteral("123456")), Candidates::SignIn::Outcome::SignedIn);
}

// Codes and names with quotes, SQL fragments, semicolons, backslashes, accents and placeholder
// marks such as $1 and ?. The PINs have 4 to 6 digits, some with leading zeros.
void TestSchoolServer::codesAndNamesAreKeptExactly_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pin");
    QTest::newRow("quotes") << "D'Amico" << "D'Amico \"Gigi\" Luigi" << "0000";
    QTest::newRow("SQL") << "x'); DROP TABLE tavri.candidates; --" << "Robert'); DELETE FROM tavri.exams; --" << "99999";
    QTest::newRow("SQL words and semicolons") << "SELECT;*;FROM" << "Nullo NULL; OR 1=1" << "012345";
    QTest::newRow("backslashes and accents") << "\\x00\\'" << "Società Àèìòù \\' $1 ?" << "1111";
}

void TestSchoolServer::codesAndNamesAreKeptExactly()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, pin);
    // Added through the test database helper, then signed in through the classroom role.
    const int id = m_db->addCandidate(code, name, pin);
    QVERIFY(id > 0);
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY(classroom.open());
    const Candidates::SignIn result = Candidates::signIn(classroom.db(), code, pin);
    QCOMPARE(result.outcome, Candidates::SignIn::Outcome::SignedIn);
    QCOMPARE(result.candidate.name, name);
    QCOMPARE(result.candidate.id, id);
    // One candidate and no exams show that none of the SQL text in the data ran as a statement.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 1);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 0);
    // Only a hash of the PIN is kept.
    const QString hash = m_db->adminValue(QStringLiteral("SELECT pin_hash FROM tavri.candidates")).toString();
    // "$2a$" is the bcrypt hash prefix, and the PIN text must not appear anywhere in the stored
    // value.
    QVERIFY2(hash.startsWith(QStringLiteral("$2a$")) && !hash.contains(pin), qPrintable(hash));
}

void TestSchoolServer::addRefusesBadCandidates()
{
    // Candidates here are added through the instructor service.
    RawServer instructor(QStringLiteral("tavri-istruttore"));
    QString problem;
    QVERIFY(Candidates::add(instructor.db(), QStringLiteral("V1"), QStringLiteral("Verdi Anna"), QStringLiteral("1234"), &problem));
    // A second candidate with the same code is refused, whatever its name.
    QVERIFY(!Candidates::add(instructor.db(), QStringLiteral("V1"), QStringLiteral("Verdi Bruno"), QStringLiteral("1234"), &problem));
    QCOMPARE(problem, QStringLiteral("Il codice \"V1\" è già di un altro allievo."));
    // Too short, too long, with a letter, and in Arabic-Indic digits: a PIN is 4 to 6 of the
    // digits 0 to 9 only.
    for (const QString &pin : {QStringLiteral("123"), QStringLiteral("1234567"), QStringLiteral("12a4"), QStringLiteral("١٢٣٤")}) {
        QVERIFY(!Candidates::add(instructor.db(), QStringLiteral("V2"), QStringLiteral("Verdi Carla"), pin, &problem));
        QCOMPARE(problem, QStringLiteral("Il PIN deve essere di 4, 5 o 6 cifre."));
    }
    // A tab in the code is refused as a control character, and a name of spaces only counts as
    // empty.
    QVERIFY(!Candidates::add(instructor.db(), QStringLiteral("V\t2"), QStringLiteral("Verdi Carla"), QStringLiteral("1234"), &problem));
    QCOMPARE(problem, QStringLiteral("Il codice dell'allievo contiene caratteri di controllo."));
    QVERIFY(!Candidates::add(instructor.db(), QStringLiteral("V2"), QStringLiteral("  "), QStringLiteral("1234"), &problem));
    QCOMPARE(problem, QStringLiteral("Il nome dell'allievo è vuoto."));
    // The server holds to its rules even for a caller that skips the program's checks.
    QSqlQuery q(instructor.db());
    // Going around Candidates::add, a two-digit PIN still fails inside the server with SQLSTATE
    // 22023, invalid parameter value. Only V1 remains.
    QVERIFY(!q.exec(QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash) VALUES ('V3', 'X', tavri.pin_hash('12'))")));
    QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("22023"));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 1);
}

void TestSchoolServer::classroomRoleMayOnlyCallItsFunctions_data()
{
    // Each row is a statement the classroom role must be refused. The rows cover reading or
    // writing the tables directly, reaching sessions, and calling the proof, day-limit, PIN-check
    // and hashing functions directly. They also cover editing the version and truncating.
    QTest::addColumn<QString>("sql");
    QTest::newRow("insert an exam") << "INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used,"
                                       " errors, passed) VALUES (gen_random_uuid(), 1, now(), 'AB', 'AB', 700, 0, true)";
    QTest::newRow("insert an answer") << "INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, mark)"
                                         " VALUES (gen_random_uuid(), 1, now(), 'AB', '11001 01', 'V')";
    QTest::newRow("read sessions") << "SELECT * FROM tavri.sessions";
    QTest::newRow("make a session") << "INSERT INTO tavri.sessions (token_hash, candidate_id, valid_until) VALUES ('x', 1, now())";
    QTest::newRow("call the proof check") << "SELECT tavri.proven_candidate(repeat('0', 64), 1)";
    QTest::newRow("call the day's limits") << "SELECT tavri.check_day(1, now(), 0, 0)";
    QTest::newRow("read exams") << "SELECT * FROM tavri.exams";
    QTest::newRow("read answers") << "SELECT count(*) FROM tavri.answers";
    QTest::newRow("read candidates") << "SELECT code, full_name FROM tavri.candidates";
    QTest::newRow("update exams") << "UPDATE tavri.exams SET errors = 0";
    QTest::newRow("update answers") << "UPDATE tavri.answers SET mark = 'V'";
    QTest::newRow("delete exams") << "DELETE FROM tavri.exams";
    QTest::newRow("delete answers") << "DELETE FROM tavri.answers";
    QTest::newRow("add a candidate") << "INSERT INTO tavri.candidates (code, full_name, pin_hash) VALUES ('X', 'X', 'X')";
    QTest::newRow("change a PIN") << "UPDATE tavri.candidates SET pin_hash = 'x'";
    QTest::newRow("check a PIN directly") << "SELECT * FROM tavri.check_pin('A1', '1111')";
    QTest::newRow("hash a PIN") << "SELECT tavri.pin_hash('1234')";
    QTest::newRow("change the version") << "UPDATE tavri.schema_version SET version = 0";
    QTest::newRow("truncate") << "TRUNCATE tavri.answers";
}

void TestSchoolServer::classroomRoleMayOnlyCallItsFunctions()
{
    QFETCH(QString, sql);
    // A candidate with one exam of four errors gives the refused statements something to change.
    const int a = m_db->addCandidate(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), QStringLiteral("1111"));
    {
        // The braces close the classroom connection before the statement under test runs.
        ServerConnection classroom(ServerConnection::classroomService());
        QVERIFY(classroom.open());
        QVERIFY(ServerResultsStore(classroom.db(), {a, QStringLiteral("A1"), QString(), 0}, QStringLiteral("1111"))
                    .recordExam(anExam(kMorning, 4)));
    }
    const QSqlError error = runAs(QStringLiteral("tavri"), sql);
    // Each statement must fail for lack of permission, not for another reason.
    QVERIFY2(ServerConnection::isPermissionError(error), qPrintable(error.text()));
    // The four R answers and the exam's error count are still there, so a refused update, delete
    // or truncate changed nothing.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE mark = 'R'")).toInt(), 4);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT errors FROM tavri.exams")).toInt(), 4);
}

void TestSchoolServer::instructorRoleReadsEverythingButPins()
{
    // The instructor may read codes and names, join exams to answers, rename candidates and delete
    // them. It may not read PIN hashes or delete exams.
    QVERIFY(m_db->addCandidate(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), QStringLiteral("1111")) > 0);
    QVERIFY(!runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("SELECT code, full_name, created_at FROM tavri.candidates")).isValid());
    QVERIFY(!runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("SELECT * FROM tavri.exams JOIN tavri.answers ON exam_id = exams.id")).isValid());
    QVERIFY(!runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("UPDATE tavri.candidates SET full_name = 'Alfa Anna Maria'")).isValid());
    QVERIFY(ServerConnection::isPermissionError(runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("SELECT pin_hash FROM tavri.candidates"))));
    QVERIFY(ServerConnection::isPermissionError(runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("DELETE FROM tavri.exams"))));
    QVERIFY(!runAs(QStringLiteral("tavri-istruttore"), QStringLiteral("DELETE FROM tavri.candidates")).isValid());
}

// Delivery sends a record again when it cannot know that the first send arrived: the
// UUID stores it once, its statements included.
void TestSchoolServer::recordSentTwiceIsStoredOnce()
{
    const int id = m_db->addCandidate(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), QStringLiteral("1111"));
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY(classroom.open());
    // The writer takes each record's id from the caller, so a second send can reuse it.
    ServerWriter writer(classroom.db());
    // The proof from a sign-in is passed with every insert the writer makes.
    const QString proof = Candidates::signIn(classroom.db(), QStringLiteral("A1"), QStringLiteral("1111")).proof;
    const QUuid exam = QUuid::createUuid();
    const QUuid answer = QUuid::createUuid();
    const PracticeAnswer practice{kMorning, QStringLiteral("AM"), QStringLiteral("03002 01"), QLatin1Char('F'), false};
    // Two rounds send the same exam and answer under the same UUIDs, each in its own transaction.
    // The second round must also report no error.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(classroom.db().transaction());
        QVERIFY(!writer.insertExam(exam, id, proof, anExam(kMorning, 1)).isValid());
        QVERIFY(!writer.insertAnswer(answer, id, proof, practice).isValid());
        QVERIFY(classroom.db().commit());
    }
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 1);
    // 31 answers: the exam's 30 statements and the one practice answer.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 31);
    // The server fills in the chapter from the code. The exam's codes run over chapters 11 to 15,
    // and the practice code 03002 01 gives chapter 3.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE exam_id IS NOT NULL AND chapter BETWEEN 11 AND 15")).toInt(), 30);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT chapter FROM tavri.answers WHERE exam_id IS NULL")).toInt(), 3);

    // A record the server refuses for good says so as a data error, not as a lost connection.
    CorrectedExam bad = anExam(kMorning, 1);
    // 31 errors on a 30-statement paper, which the server refuses.
    bad.errors = 31;
    QVERIFY(classroom.db().transaction());
    const QSqlError refused = writer.insertExam(QUuid::createUuid(), id, proof, bad);
    // A failed statement leaves the PostgreSQL transaction aborted, so it is rolled back before
    // the connection is used again.
    classroom.db().rollback();
    QVERIFY(ServerConnection::isDataError(refused));
    QVERIFY(!ServerConnection::isConnectionError(refused));
}

void TestSchoolServer::candidateReadsOwnResultsOnly()
{
    const int a = m_db->addCandidate(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), QStringLiteral("1111"));
    const int b = m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Beta Bruno"), QStringLiteral("2222"));
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY(classroom.open());
    ServerResultsStore anna(classroom.db(), {a, QStringLiteral("A1"), QString(), 0}, QStringLiteral("1111"));
    ServerResultsStore bruno(classroom.db(), {b, QStringLiteral("B2"), QString(), 0}, QStringLiteral("2222"));
    QVERIFY(anna.recordExam(anExam(kMorning, 2)));
    QVERIFY(bruno.recordExam(anExam(kMorning.addDays(1), 7)));
    QVERIFY(bruno.recordPracticeAnswer({kMorning, QStringLiteral("AM"), QStringLiteral("01001 01"), QLatin1Char('V'), false}));

    QCOMPARE(anna.exams().size(), 1);
    QCOMPARE(anna.exams().first().errors, 2);
    // anna's 2 mistakes are the two R slots of her exam.
    QCOMPARE(anna.mistakes().size(), 2);
    QVERIFY(anna.chapterAnswers(QStringLiteral("AM")).isEmpty());
    QCOMPARE(bruno.exams().first().errors, 7);
    // bruno's one AM practice answer gives one chapter.
    QCOMPARE(bruno.chapterAnswers(QStringLiteral("AM")).size(), 1);
    // Another candidate's code with one's own PIN reads nothing.
    ServerResultsStore prying(classroom.db(), {a, QStringLiteral("B2"), QString(), 0}, QStringLiteral("1111"));
    QVERIFY(prying.exams().isEmpty());
    QVERIFY(prying.mistakes().isEmpty());
    QVERIFY(prying.chapterAnswers(QStringLiteral("AB")).isEmpty());
}

void TestSchoolServer::unreachableServiceIsToldInItalian()
{
    // The service file the test database wrote; ServerConnection resolves services from it, as the
    // last checks show.
    QFile services(m_db->serviceFile());
    QVERIFY(services.open(QIODevice::Append));
    // Adds a service pointing at a socket folder that does not exist, so opening it fails like a
    // server that does not answer.
    services.write("[spento]\nhost=/nonexistent/folder\nport=5999\nuser=tavri_aula\ndbname=tavri\n");
    services.close();
    ServerConnection off(QStringLiteral("spento"));
    QVERIFY(!off.open());
    QVERIFY2(off.problem().startsWith(QStringLiteral("Il server della scuola non risponde (il servizio \"spento\"): ")),
             qPrintable(off.problem()));
    // "nessuno" is defined in no service file.
    ServerConnection undefined(QStringLiteral("nessuno"));
    QVERIFY(!undefined.open());
    QVERIFY(undefined.problem().contains(QStringLiteral("\"nessuno\"")));
    // A service nobody wrote is this PC's set-up, not a server that keeps silent.
    QVERIFY2(undefined.problem().contains(QStringLiteral("non è definito")), qPrintable(undefined.problem()));
    QVERIFY2(!undefined.problem().contains(QStringLiteral("non risponde")), qPrintable(undefined.problem()));
    // libpq's own English stays out of both.
    for (const QString &problem : {off.problem(), undefined.problem()}) {
        for (const char *english : {"No such file", "definition of service", "connection to server", "Is the server running"})
            QVERIFY2(!problem.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(problem));
    }

    // serviceFile() names the file that defines a service, and gives an empty string when none
    // does.
    QCOMPARE(ServerConnection::serviceFile(QStringLiteral("spento")), m_db->serviceFile());
    QCOMPARE(ServerConnection::serviceFile(QStringLiteral("nessuno")), QString());
}

// Runs without a GUI; the moc output for the Q_OBJECT class is included below.
QTEST_GUILESS_MAIN(TestSchoolServer)
#include "tst_schoolserver.moc"
