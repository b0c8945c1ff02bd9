#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

// One connection to the school's PostgreSQL server through Qt Sql's QPSQL driver, for
// the thread that makes it. Where the server is, and how to sign in to it (host, port,
// database, user, password file, sslmode), is libpq's business: a service of its
// connection service file (pg_service.conf), which the school's administrator writes
// as PostgreSQL documents it. The program keeps nothing about the server.
class ServerConnection
{
public:
    // The service the classroom PCs use.
    static QString classroomService() { return QStringLiteral("tavri"); }

    // The connection service file that defines service, the way libpq looks: the
    // user's file (PGSERVICEFILE, otherwise ~/.pg_service.conf), then the system-wide
    // one (pg_service.conf in PGSYSCONFDIR, otherwise in /etc/postgresql-common).
    // Empty when none does.
    static QString serviceFile(const QString &service);

    // service: a service of the connection service file; empty: libpq's own defaults
    // (PGHOST, PGDATABASE, PGUSER, ... or the local server).
    explicit ServerConnection(const QString &service);
    // Signs in as this role with this password instead of the service's own user (an
    // instructor at the front desk); kept in memory only, and forgotten by forgetCredentials().
    void setCredentials(const QString &user, const QString &password);
    void forgetCredentials();
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    // Connects, waiting at most a few seconds for a server that does not answer.
    // False with problem() on failure.
    bool open();
    void close();
    bool isOpen() const;
    QSqlDatabase &db() { return *m_db; }
    // The Italian message of the last failure to open, naming the service.
    const QString &problem() const { return m_problem; }
    // The driver's error behind the last failure to open.
    const QSqlError &openError() const { return m_openError; }

    // An error that says the server is out of reach or the connection broke (as
    // opposed to the server refusing a statement).
    static bool isConnectionError(const QSqlError &error);
    // An error that says the data itself is refused (a value out of range, a
    // constraint): sending it again cannot succeed.
    static bool isDataError(const QSqlError &error);
    static bool isPermissionError(const QSqlError &error);
    // The server does not take a result's proof of PIN (none, another candidate's, or
    // expired): the result waits for a new one.
    static bool isProofError(const QSqlError &error);
    // The message a server's function raised, alone: what it says of a refused row.
    static QString primaryMessage(const QSqlError &error);
    // The server's own words for an error, on one line.
    static QString describe(const QSqlError &error);

private:
    QString m_service;
    QString m_name;
    std::optional<QSqlDatabase> m_db;
    QString m_problem;
    QString m_user;
    QString m_password;
    QSqlError m_openError;
};
