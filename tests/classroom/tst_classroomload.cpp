// A whole classroom at once against a real server: thirty PCs (classroom_client
// processes, the program's recording code without its screens), each recording 20
// exams and 600 practice answers of its own candidate. The server must end with every
// record exactly once: when all goes well, when the server is stopped and started
// again in the middle, and when PCs are killed while results wait.
#include "TestServer.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kClients = 30;
constexpr int kExams = 20;
constexpr int kAnswers = 600;

QString code(int n)
{
    return QStringLiteral("ALLIEVO-%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString pin(int n)
{
    return QStringLiteral("%1").arg(1000 + n * 37);
}

// A client process and what it printed.
class Client
{
public:
    Client(const QString &outbox, const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(CLASSROOM_CLIENT), QStringList{outbox} + args);
    }
    ~Client()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Waits for a line from the client, reading what came before it.
    // The deadline is for a loaded machine: thirty clients and the server sharing two cores.
    bool waitFor(const QByteArray &line, int ms = 240000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_lines.contains(line)) {
            if (m_process.canReadLine()) {
                m_lines << m_process.readLine().trimmed();
                continue;
            }
            if (timer.elapsed() > ms || (m_process.state() == QProcess::NotRunning && !m_process.canReadLine()))
                return false;
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    bool finishedWell(int ms = 360000)
    {
        // A client that ended while its lines were read has finished already.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // What went wrong, for a failure's message.
    QString errors()
    {
        return QStringLiteral("exit %1 (%2): %3")
            .arg(m_process.exitCode())
            .arg(m_process.exitStatus() == QProcess::NormalExit ? QStringLiteral("normal") : QStringLiteral("crash"),
                 QString::fromUtf8(m_process.readAllStandardError()));
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArrayList m_lines;
};

QStringList recordAll(int n, int exams = kExams, int answers = kAnswers)
{
    return {code(n), pin(n), QString::number(exams), QString::number(answers), QString::number(n)};
}

} // namespace

class TestClassroomLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void thirtyPcsAtOnce();
    void serverStoppedInTheMiddle();
    void killedPcsDeliverAtTheirNextStart();

private:
    QString outbox(int n) const { return m_dir->filePath(QStringLiteral("pc%1/aula.sqlite").arg(n)); }
    // The server holds exactly what every PC recorded, each under its own candidate.
    void verifyTotals(int exams, int answers);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClassroomLoad::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    for (int n = 0; n < kClients; ++n)
        QVERIFY(m_db->addCandidate(code(n), QStringLiteral("Allievo numero %1").arg(n), pin(n)) > 0);
}

// A test that failed with the server stopped leaves it running for the next.
void TestClassroomLoad::cleanup()
{
    QVERIFY(TestDatabase::startServer());
    m_db.reset();
}

void TestClassroomLoad::verifyTotals(int exams, int answers)
{
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), kClients * exams);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE exam_id IS NULL")).toInt(), kClients * answers);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers WHERE exam_id IS NOT NULL")).toInt(),
             kClients * exams * 30);
    // Every candidate has their own, no more and no less.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM (SELECT candidate_id FROM tavri.exams GROUP BY candidate_id"
                                             " HAVING count(*) = %1) c").arg(exams)).toInt(), kClients);
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM (SELECT candidate_id FROM tavri.answers WHERE exam_id IS NULL"
                                             " GROUP BY candidate_id HAVING count(*) = %1) c").arg(answers)).toInt(), kClients);
    // And every exam its 30 statements, under the exam's candidate.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams e WHERE 30 <> (SELECT count(*) FROM tavri.answers a"
                                             " WHERE a.exam_id = e.id AND a.candidate_id = e.candidate_id)")).toInt(), 0);
}

void TestClassroomLoad::thirtyPcsAtOnce()
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int n = 0; n < kClients; ++n)
        clients.push_back(std::make_unique<Client>(outbox(n), recordAll(n)));
    for (auto &c : clients)
        QVERIFY2(c->finishedWell(), qPrintable(c->errors()));
    verifyTotals(kExams, kAnswers);
}

void TestClassroomLoad::serverStoppedInTheMiddle()
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int n = 0; n < kClients; ++n)
        clients.push_back(std::make_unique<Client>(outbox(n), recordAll(n)));
    for (auto &c : clients)
        QVERIFY2(c->waitFor("signed in"), qPrintable(c->errors()));
    // Some of it on the server, much of it still on its way.
    int onServer = 0;
    QVERIFY(QTest::qWaitFor([&] { return (onServer = m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt()) > 2000; },
                            240000));
    QVERIFY(TestDatabase::stopServer());
    qInfo("server stopped with %d of %d answers stored", onServer, kClients * (kAnswers + 30 * kExams));
    for (auto &c : clients)
        QVERIFY2(c->waitFor("recorded"), qPrintable(c->errors()));
    QTest::qWait(1500);
    QVERIFY(TestDatabase::startServer());
    for (auto &c : clients)
        QVERIFY2(c->finishedWell(), qPrintable(c->errors()));
    verifyTotals(kExams, kAnswers);
}

// Each PC is killed at a random moment of its delivery, then again after recording
// while the server is away; the next start of each, its candidate signing in again,
// delivers what is left. A record the server committed but the PC had not yet marked
// goes again and is stored once.
void TestClassroomLoad::killedPcsDeliverAtTheirNextStart()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    constexpr int kRounds = 2;
    constexpr int kRoundExams = 5;
    constexpr int kRoundAnswers = 150;
    for (int round = 0; round < kRounds; ++round) {
        // In the last round the server is away from the start: the candidates sign in
        // against what their PC kept of them, and everything they record waits.
        const bool serverAway = round == kRounds - 1;
        if (serverAway)
            QVERIFY(TestDatabase::stopServer());
        std::vector<std::unique_ptr<Client>> clients;
        for (int n = 0; n < kClients; ++n)
            clients.push_back(std::make_unique<Client>(outbox(n), recordAll(n, kRoundExams, kRoundAnswers)));
        for (auto &c : clients)
            QVERIFY2(c->waitFor("signed in"), qPrintable(c->errors()));
        for (auto &c : clients) {
            QVERIFY2(c->waitFor("recorded"), qPrintable(c->errors()));
            if (!serverAway)
                QTest::qWait(int(random.bounded(0, 30)));
            c->process().kill();
            c->process().waitForFinished();
        }
    }
    QVERIFY(TestDatabase::startServer());
    // What was recorded without the server waits for the candidate's proof of PIN: each
    // signs in again, recording nothing more.
    std::vector<std::unique_ptr<Client>> restarted;
    for (int n = 0; n < kClients; ++n)
        restarted.push_back(std::make_unique<Client>(outbox(n), recordAll(n, 0, 0)));
    for (auto &c : restarted)
        QVERIFY2(c->finishedWell(), qPrintable(c->errors()));
    verifyTotals(kRounds * kRoundExams, kRounds * kRoundAnswers);
}

QTEST_GUILESS_MAIN(TestClassroomLoad)
#include "tst_classroomload.moc"
