// An instructor's session against a real server: who gets in and with which message,
// the actions on candidates as a classroom PC then sees them, a taken code or a bad PIN
// that changes nothing, a server that goes away and comes back, the idle limit, and a
// candidate's results read without their PIN.
#include "../results/ResultsFixtures.h"
#include "PasswordRole.h"
#include "TestServer.h"
#include "TestServices.h"
#include "classroom/CandidateResults.h"
#include "classroom/Candidates.h"
#include "classroom/InstructorSession.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// The sign-in goes through its own connection on the classroom service, the one a classroom PC
// uses, so every call shows what a PC would see right now. If that connection cannot open, the
// result is a default SignIn.
Candidates::SignIn classroomSignIn(const QString &code, const QString &pin)
{
    ServerConnection classroom(ServerConnection::classroomService());
    if (!classroom.open())
        return {};
    return Candidates::signIn(classroom.db(), code, pin);
}

// The result is either the report's codes in report order or, when the report cannot be read, a
// one-element list with the problem. That way a failed comparison prints the reason.
QStringList reportCodes(InstructorSession &session)
{
    QString problem;
    const std::optional<ClassReport> report = session.readReport(&problem);
    if (!report)
        return {problem};
    QStringList codes;
    for (const CandidateReport &c : report->candidates)
        codes << c.candidate.code;
    return codes;
}

} // namespace

class TestInstructorSession : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signIn_data();
    void signIn();
    void unknownServiceIsOutOfReach();
    void actionsAreTheClassroomsCandidates();
    void refusedActionsChangeNothing_data();
    void refusedActionsChangeNothing();
    void lostServerIsToldAndFoundAgain();
    void closesAfterFiveIdleMinutes();
    void candidateResultsAreTheirOwnHistory();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Each session reads time from this clock, so the idle test can move time forward without
    // waiting.
    FakeClock m_clock;
};

void TestInstructorSession::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
}

// A test that stopped the server and then failed would otherwise leave it stopped for the next
// one. The return value is not checked here.
void TestInstructorSession::cleanup()
{
    TestDatabase::startServer();
    m_db.reset();
}

// A wrong password, a missing password and an unknown role all give the same message, so the
// message does not tell whether the role exists. A role made only of spaces is treated as empty.
void TestInstructorSession::signIn_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const int in = int(InstructorSession::Outcome::SignedIn);
    const int wrong = int(InstructorSession::Outcome::WrongPassword);
    const int noRights = int(InstructorSession::Outcome::NoRights);
    QTest::newRow("instructors' role") << "tavri_istruttore" << "" << in << "";
    QTest::newRow("role of its own, right password") << kPasswordRole << kPassword << in << "";
    QTest::newRow("wrong password") << kPasswordRole << "segreta" << wrong << "Ruolo o password non corretti";
    QTest::newRow("no password") << kPasswordRole << "" << wrong << "Ruolo o password non corretti";
    QTest::newRow("no such role") << "nessuno_qui" << "x" << wrong << "Ruolo o password non corretti";
    QTest::newRow("empty role") << "  " << "x" << wrong << "Scrivi il ruolo";
    QTest::newRow("classroom role") << "tavri_aula" << "" << noRights << "non ha i permessi degli istruttori";
    QTest::newRow("role that may not sign in") << "pg_monitor" << "" << noRights << "non ha i permessi degli istruttori";
}

void TestInstructorSession::signIn()
{
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QVERIFY(requirePassword());
    InstructorSession session(m_clock);
    const InstructorSession::SignIn result = session.signIn(role, password);
    QCOMPARE(int(result.outcome), outcome);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    QCOMPARE(session.isSignedIn(), outcome == int(InstructorSession::Outcome::SignedIn));
    // No candidates were added, so a signed-in session reads an empty report. After close, a
    // report is refused with a request to sign in again.
    if (session.isSignedIn()) {
        QCOMPARE(reportCodes(session), QStringList());
        session.close();
        QString problem;
        QVERIFY(!session.readReport(&problem));
        QVERIFY(problem.contains(QStringLiteral("entra di nuovo")));
    }
}

void TestInstructorSession::unknownServiceIsOutOfReach()
{
    InstructorSession session(m_clock, QStringLiteral("tavri-nessuno"));
    const InstructorSession::SignIn result = session.signIn(QStringLiteral("tavri_istruttore"), QString());
    // A service name with no definition counts as this PC's configuration, not as a silent server,
    // and the driver's own text must stay out of the message.
    QCOMPARE(result.outcome, InstructorSession::Outcome::Unreachable);
    // A service nobody wrote is this PC's set-up, not a server keeping silent.
    QVERIFY2(result.message.startsWith(QStringLiteral("Il collegamento con il server della scuola non è configurato su questo PC")),
             qPrintable(result.message));
    QVERIFY2(!result.message.contains(QStringLiteral("definition of service")), qPrintable(result.message));
}

void TestInstructorSession::actionsAreTheClassroomsCandidates()
{
    InstructorSession session(m_clock);
    QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
    QString problem;
    QVERIFY2(session.addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Mario"), QStringLiteral("012345"), &problem),
             qPrintable(problem));
    QVERIFY(session.addCandidate(QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), QStringLiteral("2468"), &problem));
    // B2 is listed before R1 even though R1 was added first.
    QCOMPARE(reportCodes(session), (QStringList{QStringLiteral("B2"), QStringLiteral("R1")}));
    // The PIN's leading zero has to survive, so the PIN is handled as text rather than as a
    // number.
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("012345")).outcome, Candidates::SignIn::Outcome::SignedIn);

    QVERIFY(session.setPin(QStringLiteral("R1"), QStringLiteral("987654"), &problem));
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("012345")).outcome, Candidates::SignIn::Outcome::Refused);
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("987654")).outcome, Candidates::SignIn::Outcome::SignedIn);

    // Wrong PINs hold the candidate back; a new PIN lifts the hold.
    for (int i = 0; i < 5; ++i)
        classroomSignIn(QStringLiteral("B2"), QStringLiteral("1111"));
    // After five wrong PINs the candidate is locked, even with the right PIN. Setting a new PIN is
    // what lets them in again.
    QCOMPARE(classroomSignIn(QStringLiteral("B2"), QStringLiteral("2468")).outcome, Candidates::SignIn::Outcome::Locked);
    QVERIFY(session.setPin(QStringLiteral("B2"), QStringLiteral("1357"), &problem));
    QCOMPARE(classroomSignIn(QStringLiteral("B2"), QStringLiteral("1357")).outcome, Candidates::SignIn::Outcome::SignedIn);

    // A removed candidate disappears from the report and can no longer sign in on a PC with their
    // last PIN.
    QVERIFY(session.removeCandidate(QStringLiteral("R1"), &problem));
    QCOMPARE(reportCodes(session), QStringList{QStringLiteral("B2")});
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("987654")).outcome, Candidates::SignIn::Outcome::Refused);
}

// X9 is removed in the test body before the refused action. Its code therefore stays taken for
// additions, and actions on it report the removal rather than an unknown code.
void TestInstructorSession::refusedActionsChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken code") << "add" << "R1" << "1234" << "è già di un altro allievo";
    QTest::newRow("taken by a removed candidate") << "add" << "X9" << "1234" << "è già di un altro allievo";
    QTest::newRow("short PIN") << "add" << "N1" << "123" << "4, 5 o 6 cifre";
    QTest::newRow("letters in PIN") << "add" << "N1" << "12a4" << "4, 5 o 6 cifre";
    QTest::newRow("new PIN too long") << "pin" << "R1" << "1234567" << "4, 5 o 6 cifre";
    QTest::newRow("new PIN, no such candidate") << "pin" << "Z0" << "1234" << "Nessun allievo ha il codice";
    QTest::newRow("new PIN, removed candidate") << "pin" << "X9" << "1234" << "è stato rimosso";
    QTest::newRow("remove, no such candidate") << "remove" << "Z0" << "" << "Nessun allievo ha il codice";
    QTest::newRow("remove twice") << "remove" << "X9" << "" << "è stato rimosso";
}

void TestInstructorSession::refusedActionsChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, code);
    QFETCH(QString, pin);
    QFETCH(QString, message);
    QVERIFY(m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Mario"), QStringLiteral("2468")) > 0);
    QVERIFY(m_db->addCandidate(QStringLiteral("X9"), QStringLiteral("Ex Allievo"), QStringLiteral("2468")) > 0);
    InstructorSession session(m_clock);
    QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
    QString problem;
    QVERIFY(session.removeCandidate(QStringLiteral("X9"), &problem));
    // Every candidate's code, PIN hash and removal time are joined in code order, so any change
    // that a refused action made to any row would change this string.
    const QVariant before = m_db->adminValue(QStringLiteral("SELECT string_agg(code || pin_hash || coalesce(removed_at::text, ''), ',' ORDER BY code)"
                                                            " FROM tavri.candidates"));
    bool done = true;
    if (action == QLatin1String("add"))
        done = session.addCandidate(code, QStringLiteral("Nuovo Nome"), pin, &problem);
    else if (action == QLatin1String("pin"))
        done = session.setPin(code, pin, &problem);
    else
        done = session.removeCandidate(code, &problem);
    QVERIFY(!done);
    QVERIFY2(problem.contains(message), qPrintable(problem));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT string_agg(code || pin_hash || coalesce(removed_at::text, ''), ',' ORDER BY code)"
                                             " FROM tavri.candidates")),
             before);
    // The removed X9 stays out of the report, so only R1 remains.
    QCOMPARE(reportCodes(session), QStringList{QStringLiteral("R1")});
}

// The server stops while the session is open: each action says the connection was
// lost, none takes longer than the connection's wait, and once the server is back the
// same session works again.
void TestInstructorSession::lostServerIsToldAndFoundAgain()
{
    QVERIFY(m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Mario"), QStringLiteral("2468")) > 0);
    InstructorSession session(m_clock);
    QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
    QVERIFY(TestDatabase::stopServer());
    QString problem;
    QElapsedTimer timer;
    timer.start();
    // The report and the addition must both say the connection was lost, not fail in some other
    // way.
    QVERIFY(!session.readReport(&problem));
    QVERIFY2(problem.startsWith(QStringLiteral("Il collegamento con il server della scuola si è interrotto")), qPrintable(problem));
    problem.clear();
    QVERIFY(!session.addCandidate(QStringLiteral("N1"), QStringLiteral("Nuovo Nome"), QStringLiteral("1234"), &problem));
    QVERIFY2(problem.startsWith(QStringLiteral("Il collegamento con il server della scuola si è interrotto")), qPrintable(problem));
    // Both actions together must end within 40 000 ms, so a stopped server turns into an error
    // instead of a hang.
    QVERIFY2(timer.elapsed() < 2 * 20000, qPrintable(QString::number(timer.elapsed())));
    // Losing the server does not sign the instructor out. The same session is used again once the
    // server is back.
    QVERIFY(session.isSignedIn());

    QVERIFY(TestDatabase::startServer());
    QVERIFY2(session.addCandidate(QStringLiteral("N1"), QStringLiteral("Nuovo Nome"), QStringLiteral("1234"), &problem),
             qPrintable(problem));
    QCOMPARE(reportCodes(session), (QStringList{QStringLiteral("N1"), QStringLiteral("R1")}));
}

void TestInstructorSession::closesAfterFiveIdleMinutes()
{
    InstructorSession session(m_clock);
    QVERIFY(!session.idleTooLong());
    QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
    // One second short of the limit the session is not idle yet. Activity restarts the count, and
    // only a full kIdleSeconds after the last activity makes it idle.
    m_clock.advanceSeconds(InstructorSession::kIdleSeconds - 1);
    QVERIFY(!session.idleTooLong());
    session.noteActivity();
    m_clock.advanceSeconds(InstructorSession::kIdleSeconds - 1);
    QVERIFY(!session.idleTooLong());
    m_clock.advanceSeconds(1);
    QVERIFY(session.idleTooLong());
    session.close();
    // A closed session never reports being idle, and it keeps no role.
    QVERIFY(!session.idleTooLong());
    QVERIFY(session.role().isEmpty());
}

// What the instructor reads of a candidate is what the candidate's own history reads
// with their PIN, and nothing can be recorded through it.
void TestInstructorSession::candidateResultsAreTheirOwnHistory()
{
    const int id = m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Mario"), QStringLiteral("2468"));
    QVERIFY(m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), QStringLiteral("1357")) > 0);
    ServerConnection classroom(ServerConnection::classroomService());
    QVERIFY(classroom.open());
    // These results are recorded as the candidate would record them, through the classroom
    // connection with their PIN. They are the reference the instructor's reading is compared with.
    ServerResultsStore own(classroom.db(), {id, QStringLiteral("R1"), QStringLiteral("Rossi Mario"), 0}, QStringLiteral("2468"));
    QVERIFY(own.recordExam(examWithErrors(kMorning, 2)));
    // The server takes whole papers only: thirty AM statements, the first wrong.
    QStringList amCodes;
    // Slot 0 gives "01001 01" and slot 29 gives "10030 01". The answer string is one R followed by
    // 29 V, so only the first statement is wrong.
    for (int slot = 0; slot < 30; ++slot)
        amCodes << QStringLiteral("%1%2 01").arg(slot % 10 + 1, 2, 10, QLatin1Char('0')).arg(slot + 1, 3, 10, QLatin1Char('0'));
    QVERIFY(own.recordExam(exam(PaperKind::AM, kMorning.addDays(1), amCodes, QStringLiteral("R") + QString(29, QLatin1Char('V')))));
    // The same AB question is answered wrong and then right a minute later, so both dated answers
    // must appear in time order.
    QVERIFY(own.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("12003 01"), false)));
    QVERIFY(own.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("12003 01"), true, kMorning.addSecs(60))));
    QVERIFY(own.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("05001 01"), false)));

    InstructorSession session(m_clock);
    QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
    QString problem;
    // The instructor's own connection is used, with no PIN. A null pointer means it is
    // unavailable, and the problem says why.
    QSqlDatabase *db = session.database(&problem);
    QVERIFY2(db, qPrintable(problem));
    const CandidateResults theirs(*db, id);
    // An empty category means all categories. Each exam's error count and time, the mistake codes
    // and every dated answer must match the candidate's own view.
    for (const QString &category : {QString(), QStringLiteral("AB"), QStringLiteral("AM")}) {
        QCOMPARE(theirs.exams(category).size(), own.exams(category).size());
        for (int i = 0; i < own.exams(category).size(); ++i) {
            QCOMPARE(theirs.exams(category).at(i).errors, own.exams(category).at(i).errors);
            QCOMPARE(theirs.exams(category).at(i).when, own.exams(category).at(i).when);
        }
        QCOMPARE(mistakeCodes(theirs, category), mistakeCodes(own, category));
        const QVector<DatedAnswer> a = theirs.datedAnswers(category), b = own.datedAnswers(category);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE((std::tuple{a[i].when, a[i].questionCode, a[i].wrong}), (std::tuple{b[i].when, b[i].questionCode, b[i].wrong}));
        QCOMPARE(theirs.problemMessage(), QString());
    }
    QCOMPARE(theirs.exams(QStringLiteral("AB"), 1).size(), 1);
    for (const QString &category : {QStringLiteral("AB"), QStringLiteral("AM")}) {
        const QVector<ChapterAnswers> a = theirs.chapterAnswers(category), b = own.chapterAnswers(category);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE((QVector<int>{a[i].chapterCode, a[i].answered, a[i].wrong}), (QVector<int>{b[i].chapterCode, b[i].answered, b[i].wrong}));
    }
    // Recording through the instructor's connection must fail with a message. The server still
    // holds only the two exams the candidate recorded.
    CandidateResults writable(*db, id);
    QVERIFY(!writable.recordExam(examWithErrors(kMorning, 1)));
    QVERIFY(!writable.problemMessage().isEmpty());
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestInstructorSession)
#include "tst_instructorsession.moc"
