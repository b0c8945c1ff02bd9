// A classroom PC in school mode against a real server: signing in and out, the results
// committed to the outbox and delivered, what the outbox keeps when the server is gone.
#include "TestServer.h"
#include "TestServices.h"
#include "classroom/Classroom.h"
#include "classroom/ServerConnection.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Outcome = Candidates::SignIn::Outcome;

// Builds a 30-statement AM exam. Slot s asks chapter s/3+1 in two digits and the slot in three, so
// slot 7 gives "03007 01". The first `errors` slots are left blank and marked B, and the rest are
// answered F and marked V.
CorrectedExam anExam(const QDateTime &when, int errors)
{
    CorrectedExam e;
    e.when = when;
    e.category = QStringLiteral("AM");
    e.kind = PaperKind::AM;
    e.secondsUsed = 900;
    e.errors = errors;
    e.passed = errors <= 3;
    for (int slot = 0; slot < 30; ++slot)
        e.statements.append({QStringLiteral("%1%2 01").arg(slot / 3 + 1, 2, 10, QLatin1Char('0')).arg(slot, 3, 10, QLatin1Char('0')),
                             slot < errors ? QLatin1Char(' ') : QLatin1Char('F'), slot < errors ? QLatin1Char('B') : QLatin1Char('V')});
    return e;
}

// Every practice answer here falls on the same AB question, so a later right answer is on the
// question of an earlier wrong one.
PracticeAnswer anAnswer(const QDateTime &when, bool right)
{
    return {when, QStringLiteral("AB"), QStringLiteral("12004 02"), QLatin1Char('V'), right};
}

// Waits until the delivery has sent everything, as the server counts it.
bool deliveredAll(Classroom &classroom)
{
    // Delivery runs on its own. This gives up after 60 seconds and returns false, so a stuck
    // delivery fails the test instead of hanging it.
    return QTest::qWaitFor([&] { return classroom.countWaiting() == 0; }, 60000);
}

// Appends a section to the service file of the test server, so a Classroom or RawServer can be
// started under that section's name.
void addService(const TestDatabase &db, const QByteArray &section)
{
    QFile services(db.serviceFile());
    services.open(QIODevice::Append);
    services.write(section);
}

} // namespace

// init gives each test a new server holding Rossi (R1, PIN 2468) and a new temporary folder, so
// outbox files never carry over between tests.
class TestClassroom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signInOutAndIdle();
    void signInRefusals_data();
    void signInRefusals();
    void nothingRecordedWithoutACandidate();
    void resultsGoToTheServerUnderTheirCandidate();
    void examNumberCountsWhatWaits();
    void offlineSignInForCandidatesSeenHere();
    void offlineWrongPinsAreHeldBack();
    void outboxIsTheUsersAlone();
    void expiredProofWaitsForTheNextSignIn();
    void historyHoldsServerAndWaitingAndFollowsNewRecords();
    void recordRefusedByTheServerIsKeptAndTheRestDelivered();
    void damagedRowIsRefusedNotSent();
    void unwritableOutboxIsToldOnce();
    void damagedOutboxIsMovedAsideAndANewOneKeepsResults_data();
    void damagedOutboxIsMovedAsideAndANewOneKeepsResults();

private:
    // Leaves a Rossi sign-in recorded in this test's outbox, then adds the service spento, which
    // points at no server.
    void rossiSignedInHereBeforeTheServerWentAway();
    // Every Classroom and Outbox in one test shares this file, so a later one finds what an
    // earlier one left.
    QString outboxPath() const { return m_dir->filePath(QStringLiteral("aula.sqlite")); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The classroom reads its time here. Advancing it drives the idle limit and the offline hold
    // without real waiting.
    FakeClock m_clock;
    // Rossi's id on the server, compared with candidate_id in the delivered rows.
    int m_rossi = 0;
};

void TestClassroom::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    m_rossi = m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Maria"), QStringLiteral("2468"));
    QVERIFY(m_rossi > 0);
}

void TestClassroom::cleanup()
{
    m_db.reset();
}

// Rossi signs in on this PC with the server, which then goes away: the service
// "spento" names no server.
void TestClassroom::rossiSignedInHereBeforeTheServerWentAway()
{
    {
        // The scope closes this classroom before the service is appended.
        Classroom online(m_clock, outboxPath(), ServerConnection::classroomService());
        QVERIFY(online.start());
        QVERIFY(online.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    }
    addService(*m_db, "[spento]\nhost=/nonexistent/folder\nport=5999\n");
}

void TestClassroom::signInOutAndIdle()
{
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(classroom.start());
    QSignalSpy changed(&classroom, &Classroom::candidateChanged);
    const Candidates::SignIn in = classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    QCOMPARE(in.outcome, Outcome::SignedIn);
    QCOMPARE(classroom.candidate()->name, QStringLiteral("Rossi Maria"));
    QVERIFY(!classroom.signedInOffline());
    // One signal per change of candidate: this sign-in, and the sign-out below makes two.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(classroom.examCandidate()->name, QStringLiteral("Rossi Maria"));
    // The exam number includes this sitting's exam, so it is 1 when there are no exams anywhere.
    QCOMPARE(classroom.examCandidate()->examNumber, 1);

    // Ten minutes without input on the menu, not a second less.
    m_clock.advanceSeconds(Classroom::kIdleSeconds - 1);
    // One second short of the limit is not idle. noteActivity restarts the count, so a further
    // kIdleSeconds-1 is still not idle, and only the full limit since the activity is.
    QVERIFY(!classroom.idleTooLong());
    classroom.noteActivity();
    m_clock.advanceSeconds(Classroom::kIdleSeconds - 1);
    QVERIFY(!classroom.idleTooLong());
    m_clock.advanceSeconds(1);
    QVERIFY(classroom.idleTooLong());

    classroom.signOut();
    QVERIFY(!classroom.candidate());
    QVERIFY(!classroom.examCandidate());
    // With nobody signed in, nothing counts as idle.
    QVERIFY(!classroom.idleTooLong());
    QCOMPARE(changed.count(), 2);
}

void TestClassroom::signInRefusals_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const int refused = int(Outcome::Refused);
    const int failed = int(Outcome::Failed);
    // A wrong PIN and an unknown code get the same words.
    QTest::newRow("wrong PIN") << "tavri" << "R1" << "2469" << refused << "Codice o PIN non corretti.";
    QTest::newRow("unknown code") << "tavri" << "R2" << "2468" << refused << "Codice o PIN non corretti.";
    QTest::newRow("no code") << "tavri" << "" << "2468" << refused << "Scrivi il tuo codice.";
    QTest::newRow("PIN of letters") << "tavri" << "R1" << "abcd" << refused << "Il PIN deve essere di 4, 5 o 6 cifre.";
    // Only the start of the message is compared; the connection's own error follows it.
    QTest::newRow("server out of reach") << "spento" << "R1" << "2468" << failed
                                         << "Il server della scuola non risponde (il servizio \"spento\"): ";
    // Not a server keeping silent: a service this PC's set-up lacks.
    QTest::newRow("service nowhere") << "nessuno" << "R1" << "2468" << failed
                                     << "Il collegamento con il server della scuola non è configurato su questo PC"
                                        " (il servizio \"nessuno\"): il servizio non è definito";
    // vuoto reaches the real server's socket and port, but as tavri_aula on the postgres database,
    // where the sign-in cannot be verified.
    QTest::newRow("server never prepared") << "vuoto" << "R1" << "2468" << failed
                                           << "Il server della scuola non ha potuto verificare l'accesso: ";
}

void TestClassroom::signInRefusals()
{
    QFETCH(QString, service);
    QFETCH(QString, code);
    QFETCH(QString, pin);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    // Both sections are written for every row, because init gives each row a new server.
    addService(*m_db, "[spento]\nhost=/nonexistent/folder\nport=5999\n");
    addService(*m_db, QStringLiteral("[vuoto]\nhost=%1\nport=%2\nuser=tavri_aula\ndbname=postgres\n")
                          .arg(m_db->adminValue(QStringLiteral("SELECT current_setting('unix_socket_directories')")).toString(),
                               m_db->adminValue(QStringLiteral("SELECT current_setting('port')")).toString())
                          .toUtf8());
    Classroom classroom(m_clock, outboxPath(), service);
    // start succeeds even with an unreachable or undefined service; only the sign-in reports it.
    QVERIFY(classroom.start());
    const Candidates::SignIn in = classroom.signIn(code, pin);
    QCOMPARE(int(in.outcome), outcome);
    QVERIFY2(in.message.startsWith(message), qPrintable(in.message));
    QVERIFY(!classroom.candidate());
    // The program goes on, and the next try can succeed.
    if (service == QLatin1String("tavri"))
        QCOMPARE(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome, Outcome::SignedIn);
}

void TestClassroom::nothingRecordedWithoutACandidate()
{
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(classroom.start());
    // With nobody signed in, the exam and the answer are dropped, not kept for later.
    classroom.recordExam(anExam(m_clock.now(), 2));
    classroom.recordPracticeAnswer(anAnswer(m_clock.now(), true));
    QCOMPARE(classroom.countWaiting(), 0);
    QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    classroom.signOut();
    // After sign-out, recording is dropped the same way.
    classroom.recordExam(anExam(m_clock.now(), 2));
    QCOMPARE(classroom.countWaiting(), 0);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 0);
}

void TestClassroom::resultsGoToTheServerUnderTheirCandidate()
{
    const int bianchi = m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), QStringLiteral("13579"));
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(classroom.start());
    QSignalSpy waiting(&classroom, &Classroom::waitingChanged);
    QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    classroom.recordExam(anExam(m_clock.now(), 5));
    classroom.recordPracticeAnswer(anAnswer(m_clock.now(), false));
    // Signing B2 in without signing out switches the candidate, and what was recorded before stays
    // under Rossi.
    QVERIFY(classroom.signIn(QStringLiteral("B2"), QStringLiteral("13579")).outcome == Outcome::SignedIn);
    classroom.recordExam(anExam(m_clock.now().addSecs(60), 0));
    QVERIFY(deliveredAll(classroom));
    QVERIFY(!waiting.isEmpty());

    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    // Ordered by errors, Bianchi's 0 comes first and Rossi's 5 second.
    QVERIFY(q.exec(QStringLiteral("SELECT candidate_id, errors, passed, paper, extract(epoch FROM taken_at)::bigint FROM tavri.exams"
                                  " ORDER BY errors")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), bianchi);
    QCOMPARE(q.value(1).toInt(), 0);
    QVERIFY(q.value(2).toBool());
    QCOMPARE(q.value(3).toString(), QStringLiteral("AM"));
    // Bianchi's exam keeps the time it was recorded with, 60 seconds after the clock's now,
    // compared in whole seconds.
    QCOMPARE(q.value(4).toLongLong(), m_clock.now().addSecs(60).toSecsSinceEpoch());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), m_rossi);
    QCOMPARE(q.value(1).toInt(), 5);
    QVERIFY(!q.value(2).toBool());
    QVERIFY(!q.next());
    // Each blank statement is stored with mark B and no answer: Rossi's exam had 5 and Bianchi's
    // none.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE mark = 'B' AND answer IS NULL")).toInt(), 5);
    // The practice answer is the only answer with no exam; it was wrong, so it bears mark R.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE exam_id IS NULL AND mark = 'R'"
                                             " AND candidate_id = %1").arg(m_rossi)).toInt(), 1);
    // Two exams of 30 statements plus one practice answer give 61.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 61);
}

// "Scheda Esame N." counts the server's exams, those still waiting here, and this
// sitting's.
void TestClassroom::examNumberCountsWhatWaits()
{
    {
        Classroom first(m_clock, outboxPath(), ServerConnection::classroomService());
        QVERIFY(first.start());
        QVERIFY(first.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
        first.recordExam(anExam(m_clock.now(), 1));
        // One exam is now on the server or waiting, and with this sitting's next exam the number
        // is 2.
        QCOMPARE(first.examCandidate()->examNumber, 2);
        QVERIFY(deliveredAll(first));
    }
    addService(*m_db, "[spento]\nhost=/nonexistent/folder\nport=5999\n");
    {
        Classroom offline(m_clock, outboxPath(), QStringLiteral("spento"));
        QVERIFY(offline.start());
        QVERIFY(offline.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
        // Without the server the number still counts the delivered exam: 1 plus the next gives 2.
        QCOMPARE(offline.examCandidate()->examNumber, 2);
        offline.recordExam(anExam(m_clock.now(), 1));
        offline.recordExam(anExam(m_clock.now(), 1));
        // The two exams waiting here add to it: 1 + 2 + 1 = 4.
        QCOMPARE(offline.examCandidate()->examNumber, 4);
    }
    Classroom online(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(online.start());
    QVERIFY(online.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    // Back online before delivery: 1 exam on the server, 2 waiting, and 1 next.
    QCOMPARE(online.examCandidate()->examNumber, 4);
    QVERIFY(deliveredAll(online));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 3);
    online.signOut();
    QVERIFY(online.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    // After delivery all 3 are on the server and none wait, so a new sign-in still gives 4 and
    // counts nothing twice.
    QCOMPARE(online.examCandidate()->examNumber, 4);
}

// With the server out of reach only a candidate who signed in here before may sign in,
// with the PIN of that time; the results wait, saying for whom, and go once the
// candidate signs in with the server back, whose proof of PIN they then carry.
void TestClassroom::offlineSignInForCandidatesSeenHere()
{
    // Verdi exists on the server but never signed in on this PC.
    QVERIFY(m_db->addCandidate(QStringLiteral("V3"), QStringLiteral("Verdi Ada"), QStringLiteral("1111")) > 0);
    rossiSignedInHereBeforeTheServerWentAway();
    {
        Classroom offline(m_clock, outboxPath(), QStringLiteral("spento"));
        QVERIFY(offline.start());
        const Candidates::SignIn stranger = offline.signIn(QStringLiteral("V3"), QStringLiteral("1111"));
        QCOMPARE(stranger.outcome, Outcome::Failed);
        QVERIFY(stranger.message.contains(QStringLiteral("solo chi ha già avuto accesso da questo PC")));
        // Offline, a wrong PIN gives Failed, where the server would give Refused.
        QCOMPARE(offline.signIn(QStringLiteral("R1"), QStringLiteral("2469")).outcome, Outcome::Failed);
        QCOMPARE(offline.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome, Outcome::SignedIn);
        QVERIFY(offline.signedInOffline());
        QCOMPARE(offline.candidate()->name, QStringLiteral("Rossi Maria"));
        offline.recordPracticeAnswer(anAnswer(m_clock.now(), true));
        // The problem appears once delivery has tried the answer and kept it back.
        QVERIFY(QTest::qWaitFor([&] { return !offline.serverProblem().isEmpty(); }, 60000));
        QVERIFY2(offline.serverProblem().contains(QStringLiteral("in attesa di un nuovo accesso dell'allievo da questo PC")),
                 qPrintable(offline.serverProblem()));
        // It ends with who waits and how many records: Rossi, with one.
        QVERIFY(offline.serverProblem().endsWith(QStringLiteral(": Rossi Maria (1).")));
        QCOMPARE(offline.countWaiting(), 1);
    }
    Classroom back(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(back.start());
    // The server coming back delivers nothing by itself: the answer keeps waiting and the problem
    // still names Rossi.
    QVERIFY(QTest::qWaitFor([&] { return back.serverProblem().contains(QStringLiteral("Rossi Maria (1)")); }, 60000));
    QVERIFY2(back.serverProblem().contains(QStringLiteral("nuovo accesso")), qPrintable(back.serverProblem()));
    QCOMPARE(back.countWaiting(), 1);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 0);
    // This sign-in gets a proof from the server, the waiting answer goes with it, and the problem
    // then clears.
    QVERIFY(back.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    QVERIFY(deliveredAll(back));
    QVERIFY(QTest::qWaitFor([&] { return back.serverProblem().isEmpty(); }, 60000));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT candidate_id FROM tavri.answers")).toInt(), m_rossi);
}

// Wrong PINs on a PC without the server are held back as the server does: the fifth
// in a row locks the code out here for five minutes, the right PIN included; a code
// never seen here is refused alike and locks nothing.
void TestClassroom::offlineWrongPinsAreHeldBack()
{
    rossiSignedInHereBeforeTheServerWentAway();
    Classroom offline(m_clock, outboxPath(), QStringLiteral("spento"));
    QVERIFY(offline.start());
    const auto outcome = [&](const QString &code, const QString &pin) { return offline.signIn(code, pin).outcome; };
    // Four wrong PINs in a row stay below the hold, and the right PIN still signs in.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(outcome(QStringLiteral("R1"), QStringLiteral("1357")), Outcome::Failed);
    QCOMPARE(outcome(QStringLiteral("R1"), QStringLiteral("2468")), Outcome::SignedIn);
    // After that success, kOfflineAttempts wrong PINs each give Failed. Only the next try, with
    // the right PIN, meets Locked.
    for (int i = 0; i < Outbox::kOfflineAttempts; ++i)
        QCOMPARE(outcome(QStringLiteral("R1"), QStringLiteral("1357")), Outcome::Failed);
    const Candidates::SignIn held = offline.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    QCOMPARE(held.outcome, Outcome::Locked);
    QCOMPARE(held.message, QStringLiteral("Troppi tentativi sbagliati con questo codice: riprova fra cinque minuti."));
    // A code never seen here gives Failed every time, even past twice the limit, and never Locked.
    for (int i = 0; i < 2 * Outbox::kOfflineAttempts; ++i)
        QCOMPARE(outcome(QStringLiteral("X9"), QStringLiteral("1357")), Outcome::Failed);
    // The hold lasts kOfflineHoldMinutes. One second before its end the right PIN is still locked
    // out; at its end the PIN signs in offline.
    m_clock.advanceSeconds(60 * Outbox::kOfflineHoldMinutes - 1);
    QCOMPARE(outcome(QStringLiteral("R1"), QStringLiteral("2468")), Outcome::Locked);
    m_clock.advanceSeconds(1);
    QCOMPARE(outcome(QStringLiteral("R1"), QStringLiteral("2468")), Outcome::SignedIn);
    QVERIFY(offline.signedInOffline());
}

// The outbox holds proofs and PIN verifiers: the user's alone, even where it was
// left open to others before.
void TestClassroom::outboxIsTheUsersAlone()
{
    // The folder does not exist yet; start creates it.
    const QString folder = m_dir->filePath(QStringLiteral("dati"));
    const QString path = QDir(folder).filePath(QStringLiteral("aula.sqlite"));
    // The user's, group's and others' bits, as ls shows them.
    const auto mode = [](const QString &p) { return int(QFileInfo(p).permissions() & 0x0777); };
    const int owner = 0x0600;
    const int ownerFolder = 0x0700;
    // The first round makes the files; the second starts over files that were opened to others.
    for (int round = 0; round < 2; ++round) {
        {
            Classroom classroom(m_clock, path, ServerConnection::classroomService());
            QVERIFY(classroom.start());
            QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
            classroom.recordExam(anExam(m_clock.now(), 1));
            QCOMPARE(mode(folder), ownerFolder);
            // SQLite's side files are checked only when they exist at this moment.
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
                if (QFileInfo::exists(path + suffix))
                    QVERIFY2(mode(path + suffix) == owner, qPrintable(suffix));
            }
        }
        // Opened up by someone: closed again at the next start.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                                | QFileDevice::ReadGroup));
        // The next round's start must close the file again.
        QVERIFY(mode(path) != owner);
    }
}

// A proof the server no longer takes (a day old) does not lose the result: it waits for
// the candidate's next sign-in, and goes with its proof.
void TestClassroom::expiredProofWaitsForTheNextSignIn()
{
    addService(*m_db, "[spento]\nhost=/nonexistent/folder\nport=5999\n");
    QString proof;
    {
        // The proof comes straight from the server's sign-in. The exam is written into the outbox
        // directly, as a classroom would record it.
        RawServer classroom(ServerConnection::classroomService());
        proof = Candidates::signIn(classroom.db(), QStringLiteral("R1"), QStringLiteral("2468")).proof;
        Outbox outbox(outboxPath());
        QVERIFY(outbox.open());
        QVERIFY(outbox.addExam(m_rossi, proof, anExam(m_clock.now(), 2)));
    }
    // Every session now ended a minute ago, so the proof carried by the waiting exam is no longer
    // taken.
    m_db->adminValue(QStringLiteral("UPDATE tavri.sessions SET valid_until = now() - interval '1 minute'"));
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(classroom.start());
    // Nobody signed in on this PC yet: the candidate is named by number.
    QVERIFY(QTest::qWaitFor([&] { return classroom.serverProblem().contains(QStringLiteral("allievo n. %1 (1)").arg(m_rossi)); }, 60000));
    // The exam still waits here, and none is on the server.
    QCOMPARE(classroom.countWaiting(), 1);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 0);
    // A new sign-in brings a valid proof, and the exam goes.
    QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    QVERIFY(deliveredAll(classroom));
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 1);
}

// The history screen's snapshot: what the server has, what waits here for it, and
// what the candidate records while the screen is open; only the candidate's own.
void TestClassroom::historyHoldsServerAndWaitingAndFollowsNewRecords()
{
    QVERIFY(m_db->addCandidate(QStringLiteral("V3"), QStringLiteral("Verdi Ada"), QStringLiteral("1111")) > 0);
    {
        Classroom first(m_clock, outboxPath(), ServerConnection::classroomService());
        QVERIFY(first.start());
        QVERIFY(first.signIn(QStringLiteral("V3"), QStringLiteral("1111")).outcome == Outcome::SignedIn);
        // Verdi's exam with 9 errors must not show in Rossi's history.
        first.recordExam(anExam(m_clock.now(), 9));
        QVERIFY(first.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
        first.recordExam(anExam(m_clock.now(), 1));
        QVERIFY(deliveredAll(first));
    }
    addService(*m_db, "[spento]\nhost=/nonexistent/folder\nport=5999\n");
    {
        Classroom offline(m_clock, outboxPath(), QStringLiteral("spento"));
        QVERIFY(offline.start());
        QVERIFY(offline.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
        // With the server off, the wrong practice answer waits in the outbox.
        offline.recordPracticeAnswer(anAnswer(m_clock.now(), false));
        QString problem;
        QVERIFY(!offline.readHistory(&problem));
        QVERIFY2(problem.startsWith(QStringLiteral("Lo storico non si può mostrare ora. Il server della scuola non risponde")),
                 qPrintable(problem));
    }
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    // Before start, nobody can sign in.
    QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::Failed);
    QVERIFY(classroom.start());
    QVERIFY(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome == Outcome::SignedIn);
    QString problem;
    const std::shared_ptr<ResultsSnapshot> history = classroom.readHistory(&problem);
    QVERIFY2(history, qPrintable(problem));
    // Only Rossi's exam, with 1 error, comes from the server; Verdi's is left out.
    QCOMPARE(history->exams().size(), 1);
    QCOMPARE(history->exams().first().errors, 1);
    // The practice answer counts, delivered by now or still waiting.
    QCOMPARE(history->mistakes(QStringLiteral("AB")).size(), 1);
    QCOMPARE(history->mistakes(QStringLiteral("AM")).size(), 1);

    // Both records reach the open snapshot. The right answer on the same AB question clears that
    // mistake. The AM exam with no errors answers slot 0's question right, clearing the AM
    // mistake, and the exam count becomes 2.
    classroom.recordPracticeAnswer(anAnswer(m_clock.now(), true));
    classroom.recordExam(anExam(m_clock.now(), 0));
    QVERIFY(history->mistakes(QStringLiteral("AB")).isEmpty());
    QVERIFY(history->mistakes(QStringLiteral("AM")).isEmpty());
    QCOMPARE(history->exams().size(), 2);

    // A new PIN on the server: the history is refused rather than shown empty.
    m_db->adminValue(QStringLiteral("UPDATE tavri.candidates SET pin_hash = tavri.pin_hash('9999')"));
    QVERIFY(!classroom.readHistory(&problem));
    QCOMPARE(problem, QStringLiteral("Lo storico non si può mostrare ora. Codice o PIN non corretti."));
}

// A candidate removed on the server while results waited: those results stay in the
// outbox, marked refused with the server's reason, and the others are delivered.
void TestClassroom::recordRefusedByTheServerIsKeptAndTheRestDelivered()
{
    const int gialli = m_db->addCandidate(QStringLiteral("G9"), QStringLiteral("Gialli Ezio"), QStringLiteral("9999"));
    QVERIFY(gialli > 0);
    {
        RawServer server(ServerConnection::classroomService());
        // Both proofs are taken before G9 is removed. The outbox then gets three records: Rossi's
        // answer, G9's exam and Rossi's exam.
        const QString gone = Candidates::signIn(server.db(), QStringLiteral("G9"), QStringLiteral("9999")).proof;
        const QString rossi = Candidates::signIn(server.db(), QStringLiteral("R1"), QStringLiteral("2468")).proof;
        Outbox outbox(outboxPath());
        QVERIFY(outbox.open());
        QVERIFY(outbox.addPracticeAnswer(m_rossi, rossi, anAnswer(m_clock.now(), true)));
        QVERIFY(outbox.addExam(gialli, gone, anExam(m_clock.now(), 3)));
        QVERIFY(outbox.addExam(m_rossi, rossi, anExam(m_clock.now(), 4)));
    }
    RawServer instructor(QStringLiteral("tavri-istruttore"));
    QString problem;
    QVERIFY2(Candidates::remove(instructor.db(), QStringLiteral("G9"), &problem), qPrintable(problem));
    Classroom back(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(back.start());
    QVERIFY(deliveredAll(back));
    // Only Rossi's exam arrives, with 4 errors, bringing 30 statements; with the 1 practice answer
    // that makes 31 answers.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 1);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT errors FROM tavri.exams")).toInt(), 4);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 31);
    // The PC tells it where the waiting results are told.
    QVERIFY(QTest::qWaitFor([&] { return back.serverProblem().contains(QStringLiteral("non si possono inviare: 1;")); }, 20000));
    QVERIFY2(back.serverProblem().endsWith(QStringLiteral("l'allievo è stato rimosso dalla scuola.")), qPrintable(back.serverProblem()));
    // The outbox file is opened under a connection name of its own, to read its rows directly.
    QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
    {
        file.setDatabaseName(outboxPath());
        QVERIFY(file.open());
        QSqlQuery refused(file);
        // Only G9's exam is marked refused, with its 3 errors and the server's reason.
        QVERIFY(refused.exec(QStringLiteral("SELECT candidate_id, errors, refused FROM records WHERE refused IS NOT NULL")));
        QVERIFY(refused.next());
        QCOMPARE(refused.value(0).toInt(), gialli);
        QCOMPARE(refused.value(1).toInt(), 3);
        QCOMPARE(refused.value(2).toString(), QStringLiteral("Rifiutato dal server della scuola: l'allievo è stato rimosso dalla scuola."));
        QVERIFY(!refused.next());
    }
    // The handle is closed and cleared before removeDatabase, which Qt wants called with no
    // QSqlDatabase still holding that name.
    file.close();
    file = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

// The outbox is a file on the PC's disk: a row changed behind the program's back is
// kept aside as refused rather than sent.
void TestClassroom::damagedRowIsRefusedNotSent()
{
    {
        Outbox outbox(outboxPath());
        QVERIFY(outbox.open());
        // Any 64-character string serves as the proof here, since nothing is sent.
        const QString proof(64, QLatin1Char('a'));
        QVERIFY(outbox.addExam(m_rossi, proof, anExam(m_clock.now(), 2)));
        QVERIFY(outbox.addExam(m_rossi, proof, anExam(m_clock.now(), 2)));
        QVERIFY(outbox.addPracticeAnswer(m_rossi, proof, anAnswer(m_clock.now(), true)));
        QVERIFY(outbox.addPracticeAnswer(m_rossi, proof, anAnswer(m_clock.now(), true)));
    }
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        file.setDatabaseName(outboxPath());
        QVERIFY(file.open());
        QSqlQuery q(file);
        // Three of the four records are changed: record 1's errors to 99, one statement of record
        // 2 to mark X, and record 3's question code to 1. Record 4 stays as written.
        QVERIFY(q.exec(QStringLiteral("UPDATE records SET errors = 99 WHERE id = 1")));
        QVERIFY(q.exec(QStringLiteral("UPDATE exam_statements SET mark = 'X' WHERE record_id = 2 AND slot = 7")));
        QVERIFY(q.exec(QStringLiteral("UPDATE records SET question_code = '1' WHERE id = 3")));
        file.close();
    }
    // removeDatabase comes after the scope, once the file handle is gone.
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    Outbox outbox(outboxPath());
    QVERIFY(outbox.open());
    const QVector<OutboxRecord> waiting = outbox.waiting(10);
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first().id, 4);
    // The changed rows are not counted as waiting either.
    QCOMPARE(outbox.waitingCount(), 1);
}

void TestClassroom::unwritableOutboxIsToldOnce()
{
    // A folder where the outbox file should be makes the file impossible to open.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("aula.sqlite")));
    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(!classroom.start());
    const QString notice = classroom.takeNotice();
    QVERIFY2(notice.startsWith(QStringLiteral("I risultati da inviare al server della scuola non si possono conservare in \"%1\"")
                                   .arg(QDir::toNativeSeparators(outboxPath()))),
             qPrintable(notice));
    // The notice is given once; a second take is empty.
    QVERIFY(classroom.takeNotice().isEmpty());
    // Without an outbox, sign-in fails, so nothing can be recorded.
    QCOMPARE(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome, Outcome::Failed);
    QVERIFY(!classroom.candidate());
}

void TestClassroom::damagedOutboxIsMovedAsideAndANewOneKeepsResults_data()
{
    // from is where overwriting starts, or -1 for none. tables, when set, builds another program's
    // file in place of an outbox.
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QByteArray>("tables");
    // The first 4096 bytes are kept and everything after is overwritten.
    QTest::newRow("pages after the header") << qint64(4096) << QByteArray();
    QTest::newRow("the header page") << qint64(0) << QByteArray();
    // A file SQLite opens without trouble, with a records table and user_version 1, but not the
    // outbox's own tables.
    QTest::newRow("another program's tables") << qint64(-1) << QByteArray("CREATE TABLE records (id INTEGER)");
}

// A result waits in the outbox; the PC is killed and the disk damages the file. At the
// next start the file goes aside under the date, the user hears of it, and the next
// exam reaches the server through a new file.
void TestClassroom::damagedOutboxIsMovedAsideAndANewOneKeepsResults()
{
    QFETCH(qint64, from);
    QFETCH(QByteArray, tables);
    if (tables.isEmpty()) {
        Outbox outbox(outboxPath());
        QVERIFY(outbox.open());
        // Four exams with 0 to 3 errors, so none has the 6 of the exam recorded later.
        for (int n = 0; n < 4; ++n)
            QVERIFY(outbox.addExam(m_rossi, QString(), anExam(m_clock.now(), n)));
    } else {
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            file.setDatabaseName(outboxPath());
            QVERIFY(file.open());
            QSqlQuery q(file);
            QVERIFY(q.exec(QString::fromLatin1(tables)));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    if (from >= 0) {
        QFile file(outboxPath());
        // The file must reach past the offset, or there would be nothing to damage.
        QVERIFY(file.size() > from);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(from));
        // Every byte from the offset to the end becomes 0xA5.
        QVERIFY(file.write(QByteArray(int(file.size() - from), '\xA5')) > 0);
    }

    Classroom classroom(m_clock, outboxPath(), ServerConnection::classroomService());
    QVERIFY(classroom.start());
    const QString movedTo = classroom.movedAsidePath();
    // The damaged file is kept beside the new one, named after the outbox with .guasto- and
    // today's ISO date.
    QVERIFY2(movedTo.startsWith(outboxPath() + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate)),
             qPrintable(movedTo));
    QVERIFY(QFileInfo::exists(movedTo));
    const QString notice = classroom.takeNotice();
    QVERIFY2(notice.contains(QStringLiteral("danneggiato")) && notice.contains(QDir::toNativeSeparators(movedTo)), qPrintable(notice));
    // The new file starts empty: the four exams in the damaged file are not carried over.
    QCOMPARE(classroom.waiting(), 0);

    QCOMPARE(classroom.signIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome, Outcome::SignedIn);
    classroom.recordExam(anExam(m_clock.now(), 6));
    // Recording into the new file brings no further notice.
    QVERIFY(classroom.takeNotice().isEmpty());
    QVERIFY(deliveredAll(classroom));
    // errors = 6 singles out the exam recorded into the new file.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams WHERE errors = 6")).toInt(), 1);

    // The new file is sound and stays where it is at the next start.
    Outbox again(outboxPath());
    QVERIFY(again.open());
    // An empty path means this open found the file sound and moved nothing aside.
    QVERIFY(again.movedAsidePath().isEmpty());
}

QTEST_GUILESS_MAIN(TestClassroom)
#include "tst_classroom.moc"
