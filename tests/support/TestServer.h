#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A database of its own on the tests' PostgreSQL server (tests/support/pg_server.sh,
// started by the CTest fixture "school_server"), laid out by the program's own
// migrations. While it lives, PGSERVICEFILE points at a service file of its own with
// the services:
//   tavri             the classroom role tavri_aula, as a classroom PC uses it
//   tavri-istruttore  the instructors' role tavri_istruttore
//   tavri-admin       the superuser
// so the program, its tools and the helper processes a test starts all find it.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // False when the server or the database could not be set up; problem() says why.
    bool isReady() const { return m_ready; }
    const QString &problem() const { return m_problem; }
    const QString &name() const { return m_name; }
    QString serviceFile() const { return m_dir.filePath(QStringLiteral("pg_service.conf")); }

    // Registers a candidate through the instructors' role; their id, 0 on failure.
    int addCandidate(const QString &code, const QString &fullName, const QString &pin);
    // One value of a statement run as the superuser (counting what the server holds).
    QVariant adminValue(const QString &sql);

    // Takes the school's schema away, as on a server never prepared.
    void dropSchema();

    // Stops and starts the whole server (the fault tests): every database on it goes.
    static bool stopServer();
    static bool startServer();

private:
    QTemporaryDir m_dir;
    QString m_name;
    QByteArray m_previousServiceFile;
    bool m_ready = false;
    QString m_problem;
};

// A connection to a service of the current service file, for looking at the server
// behind the program's back.
class RawServer
{
public:
    explicit RawServer(const QString &service);
    ~RawServer();
    QSqlDatabase db() const;
    bool isOpen() const { return db().isOpen(); }

private:
    QString m_name;
};
