#pragma once

// A PostgreSQL server of a benchmark's own (the tests' tests/support/pg_server.sh),
// started when the benchmark starts and stopped when it ends, its state in a temporary
// folder of this run (so two runs never stop each other's server, and nothing is left
// in the build folder), with the school's
// database "tavri" laid out by the program's migrations and a service file of its own:
//   server            the superuser on the database "postgres"
//   tavri-admin       the superuser on "tavri"
//   tavri-istruttore  the instructors' role
//   tavri             the classroom role, as a classroom PC uses it
#include "PgServerState.h"
#include "classroom/SchoolSchema.h"
#include "classroom/ServerConnection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <tuple>

// Runs a statement, printing why it failed.
inline bool runSql(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
    return false;
}

class BenchSchoolServer
{
public:
    BenchSchoolServer() : m_server(m_state.path())
    {
        if (!m_state.isValid() || !script(QStringLiteral("start")))
            return;
        m_started = true;
        const QString services = m_state.filePath(QStringLiteral("bench_services.conf"));
        QFile file(services);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const auto &[service, user, database] :
             {std::tuple{"server", "postgres", "postgres"}, std::tuple{"tavri-admin", "postgres", "tavri"},
              std::tuple{"tavri-istruttore", "tavri_istruttore", "tavri"}, std::tuple{"tavri", "tavri_aula", "tavri"}})
            file.write(m_server
                           .serviceSection(QLatin1String(service), QLatin1String(user), QLatin1String(database))
                           .toUtf8());
        file.close();
        qputenv("PGSERVICEFILE", services.toLocal8Bit());
        {
            ServerConnection server(QStringLiteral("server"));
            if (!server.open() || !runSql(server.db(), QStringLiteral("CREATE DATABASE tavri")))
                return;
        }
        ServerConnection admin(QStringLiteral("tavri-admin"));
        int from = 0;
        QString problem;
        if (!admin.open() || !SchoolSchema::migrate(admin.db(), &from, &problem)) {
            std::fprintf(stderr, "%s %s\n", qPrintable(admin.problem()), qPrintable(problem));
            return;
        }
        m_ready = true;
    }

    ~BenchSchoolServer()
    {
        if (m_started)
            script(QStringLiteral("stop"));
    }

    BenchSchoolServer(const BenchSchoolServer &) = delete;
    BenchSchoolServer &operator=(const BenchSchoolServer &) = delete;

    bool isReady() const { return m_ready; }

private:
    bool script(const QString &command) const { return m_server.run(command, 180000); }

    QTemporaryDir m_state;
    PgServerState m_server;
    bool m_started = false;
    bool m_ready = false;
};
