#include "TestServer.h"

#include "history/school/Candidates.h"
#include "history/school/SchoolSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

// The fixture's own service file names the server's socket folder and port.
QString serverSetting(const QString &key)
{
    QFile file(QStringLiteral(TAVRI_TEST_SERVER_STATE "/pg_service.conf"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

QString section(const QString &service, const QString &user, const QString &database)
{
    return QStringLiteral("[%1]\nhost=%2\nport=%3\nuser=%4\ndbname=%5\n\n")
        .arg(service, serverSetting(QStringLiteral("host")), serverSetting(QStringLiteral("port")), user, database);
}

bool runScript(const QString &command)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("sh"), {QStringLiteral(TAVRI_PG_SERVER_SCRIPT), command, QStringLiteral(TAVRI_TEST_SERVER_STATE)});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

} // namespace

RawServer::RawServer(const QString &service)
{
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("raw-server-%1").arg(serial++);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setConnectOptions(QStringLiteral("service=%1").arg(service));
    if (!db.open())
        qWarning("%s: %s", qPrintable(service), qPrintable(db.lastError().text()));
}

RawServer::~RawServer()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase RawServer::db() const
{
    return QSqlDatabase::database(m_name, false);
}

TestDatabase::TestDatabase() : m_previousServiceFile(qgetenv("PGSERVICEFILE"))
{
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("tavri_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial++);
    if (serverSetting(QStringLiteral("host")).isEmpty()) {
        m_problem = QStringLiteral("the tests' PostgreSQL server is not running (CTest fixture school_server)");
        return;
    }
    QFile services(serviceFile());
    if (!services.open(QIODevice::WriteOnly)) {
        m_problem = QStringLiteral("cannot write %1").arg(serviceFile());
        return;
    }
    services.write((section(QStringLiteral("tavri-test-server"), QStringLiteral("postgres"), QStringLiteral("postgres"))
                    + section(QStringLiteral("tavri-admin"), QStringLiteral("postgres"), m_name)
                    + section(QStringLiteral("tavri"), QStringLiteral("tavri_aula"), m_name)
                    + section(QStringLiteral("tavri-istruttore"), QStringLiteral("tavri_istruttore"), m_name))
                       .toUtf8());
    services.close();
    qputenv("PGSERVICEFILE", serviceFile().toLocal8Bit());

    {
        RawServer server(QStringLiteral("tavri-test-server"));
        QSqlQuery q(server.db());
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(m_name))) {
            m_problem = q.lastError().text();
            return;
        }
    }
    RawServer admin(QStringLiteral("tavri-admin"));
    int from = 0;
    m_ready = SchoolSchema::migrate(admin.db(), &from, &m_problem);
}

TestDatabase::~TestDatabase()
{
    {
        RawServer server(QStringLiteral("tavri-test-server"));
        QSqlQuery q(server.db());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    if (m_previousServiceFile.isNull())
        qunsetenv("PGSERVICEFILE");
    else
        qputenv("PGSERVICEFILE", m_previousServiceFile);
}

int TestDatabase::addCandidate(const QString &code, const QString &fullName, const QString &pin)
{
    RawServer instructor(QStringLiteral("tavri-istruttore"));
    QString problem;
    if (!Candidates::add(instructor.db(), code, fullName, pin, &problem)) {
        qWarning("%s", qPrintable(problem));
        return 0;
    }
    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    q.prepare(QStringLiteral("SELECT id FROM tavri.candidates WHERE code = ?"));
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

QVariant TestDatabase::adminValue(const QString &sql)
{
    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

void TestDatabase::dropSchema()
{
    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    q.exec(QStringLiteral("DROP SCHEMA tavri CASCADE"));
}

bool TestDatabase::stopServer()
{
    return runScript(QStringLiteral("stop-server"));
}

bool TestDatabase::startServer()
{
    return runScript(QStringLiteral("start-server"));
}
