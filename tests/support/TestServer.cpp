/*
 * Sets up a database of its own for each TestDatabase on the shared test server, whose state
 * folder is fixed at build time. The constructor writes four services into a private service file
 * and points PGSERVICEFILE at it. It then creates the database as the superuser and migrates it
 * with SchoolSchema. RawServer opens one named Qt SQL connection to a service and removes it when
 * destroyed. Every helper opens a short-lived RawServer for each call, so PGSERVICEFILE has to be
 * set before any of them connect. The destructor drops the database and restores PGSERVICEFILE.
 */
#include "TestServer.h"

#include "PgServerState.h"

#include "classroom/Candidates.h"
#include "classroom/SchoolSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

const PgServerState kServer(QStringLiteral(TAVRI_TEST_SERVER_STATE));

} // namespace

RawServer::RawServer(const QString &service)
{
    // The counter gives each connection its own Qt connection name, since addDatabase with a name
    // already in use replaces that connection.
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("raw-server-%1").arg(serial++);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setConnectOptions(QStringLiteral("service=%1").arg(service));
    // A failed open only warns; callers see it through isOpen() or through failing queries.
    if (!db.open())
        qWarning("%s: %s", qPrintable(service), qPrintable(db.lastError().text()));
}

RawServer::~RawServer()
{
    // Passing false keeps database() from reopening a connection that is being torn down.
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
    // The process id and a per-process counter keep names apart across parallel test programs and
    // within one process. The name goes unquoted into CREATE and DROP DATABASE, and it holds only
    // lowercase letters, digits and underscores.
    m_name = QStringLiteral("tavri_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial++);
    // An empty host means the script's service file is missing or unreadable, so the server is
    // taken as not running and m_ready stays false.
    if (kServer.setting(QStringLiteral("host")).isEmpty()) {
        m_problem = QStringLiteral("the tests' PostgreSQL server is not running (CTest fixture school_server)");
        return;
    }
    QFile services(serviceFile());
    if (!services.open(QIODevice::WriteOnly)) {
        m_problem = QStringLiteral("cannot write %1").arg(serviceFile());
        return;
    }
    // tavri-test-server targets the postgres database, because m_name does not exist yet; the
    // other three services target m_name.
    services.write((kServer.serviceSection(QStringLiteral("tavri-test-server"), QStringLiteral("postgres"), QStringLiteral("postgres"))
                    + kServer.serviceSection(QStringLiteral("tavri-admin"), QStringLiteral("postgres"), m_name)
                    + kServer.serviceSection(QStringLiteral("tavri"), QStringLiteral("tavri_aula"), m_name)
                    + kServer.serviceSection(QStringLiteral("tavri-istruttore"), QStringLiteral("tavri_istruttore"), m_name))
                       .toUtf8());
    services.close();
    // Must come before the first RawServer, which finds its service through this file.
    qputenv("PGSERVICEFILE", serviceFile().toLocal8Bit());

    {
        // The scope closes this connection before the migration opens its own.
        RawServer server(QStringLiteral("tavri-test-server"));
        QSqlQuery q(server.db());
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(m_name))) {
            m_problem = q.lastError().text();
            return;
        }
    }
    RawServer admin(QStringLiteral("tavri-admin"));
    int from = 0;
    // from receives the schema version the migration started at; it is not used here.
    m_ready = SchoolSchema::migrate(admin.db(), &from, &m_problem);
}

TestDatabase::~TestDatabase()
{
    {
        RawServer server(QStringLiteral("tavri-test-server"));
        QSqlQuery q(server.db());
        // FORCE ends sessions still connected to the database. IF EXISTS lets this run when
        // creation never happened, and the result is ignored.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    // isNull tells unset apart from set-but-empty, so an empty earlier value is restored as empty.
    if (m_previousServiceFile.isNull())
        qunsetenv("PGSERVICEFILE");
    else
        qputenv("PGSERVICEFILE", m_previousServiceFile);
}

int TestDatabase::addCandidate(const QString &code, const QString &fullName, const QString &pin)
{
    RawServer instructor(QStringLiteral("tavri-istruttore"));
    QString problem;
    // The insert goes through the instructors' role; the id is then read back as the superuser,
    // and 0 means the row was not found.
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
    // Only the first column of the first row; a null QVariant when the query fails or returns no
    // rows.
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

void TestDatabase::dropSchema()
{
    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    // Silences the notices that DROP … CASCADE sends for each dependent object.
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    q.exec(QStringLiteral("DROP SCHEMA tavri CASCADE"));
}

bool TestDatabase::stopServer()
{
    // Five minutes, because stopping or starting the whole server can be slow on a loaded machine.
    return kServer.run(QStringLiteral("stop-server"), 300000);
}

bool TestDatabase::startServer()
{
    return kServer.run(QStringLiteral("start-server"), 300000);
}
