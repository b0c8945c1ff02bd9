#include "classroom/ServerConnection.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

// How long a connection waits for a server that does not answer, in seconds (libpq's
// connect_timeout), and for a statement that the server does not finish.
constexpr int kConnectTimeoutSeconds = 5;
constexpr int kStatementTimeoutMs = 20000;

// Debian's libpq looks for the system-wide file here when PGSYSCONFDIR is not set.
const char *const kSystemConfigFolder = "/etc/postgresql-common";

bool fileDefinesService(const QString &path, const QString &service)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString header = QLatin1Char('[') + service + QLatin1Char(']');
    while (!file.atEnd()) {
        if (QString::fromUtf8(file.readLine()).trimmed() == header)
            return true;
    }
    return false;
}

QString sqlState(const QSqlError &error)
{
    return error.nativeErrorCode();
}

// Only a server that is there and does not answer, or turns the connection away, "does
// not respond": a service nobody defined is a set-up to mend on this PC.
QString openingProblem(const QString &where, const QString &libpqText)
{
    using SystemError::Cause;
    const Cause cause = SystemError::causeOf(libpqText, SystemError::Source::Server);
    const QString because = SystemError::explain(libpqText, SystemError::Source::Server);
    switch (cause) {
    case Cause::ServiceMissing:
        return QStringLiteral("Il collegamento con il server della scuola non è configurato su questo PC (%1): %2.")
            .arg(where, because);
    case Cause::ServerRefused:
    case Cause::ServerUnreachable:
        return QStringLiteral("Il server della scuola non risponde (%1): %2.").arg(where, because);
    case Cause::AccessRefused:
    case Cause::Permission:
        return QStringLiteral("Il server della scuola rifiuta l'accesso (%1): %2.").arg(where, because);
    default:
        return QStringLiteral("Il collegamento con il server della scuola non è riuscito (%1): %2.").arg(where, because);
    }
}

} // namespace

QString ServerConnection::serviceFile(const QString &service)
{
    QString user = qEnvironmentVariable("PGSERVICEFILE");
    if (user.isEmpty())
        user = QDir::home().filePath(QStringLiteral(".pg_service.conf"));
    QString systemFolder = qEnvironmentVariable("PGSYSCONFDIR");
    if (systemFolder.isEmpty())
        systemFolder = QString::fromLatin1(kSystemConfigFolder);
    for (const QString &path : {user, QDir(systemFolder).filePath(QStringLiteral("pg_service.conf"))}) {
        if (fileDefinesService(path, service))
            return path;
    }
    return QString();
}

ServerConnection::ServerConnection(const QString &service) : m_service(service)
{
    static std::atomic<int> serial{0};
    m_name = QStringLiteral("scuola-%1").arg(serial++);
}

ServerConnection::~ServerConnection()
{
    close();
}

void ServerConnection::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

void ServerConnection::forgetCredentials()
{
    m_user.clear();
    m_password.clear();
}

bool ServerConnection::open()
{
    close();
    m_problem.clear();
    m_openError = QSqlError();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!m_db->isValid()) {
        m_problem = QStringLiteral("Il collegamento con il server della scuola non è possibile: manca il driver QPSQL di Qt"
                                   " (pacchetto libqt6sql6-psql).");
        return false;
    }
    QString options = QStringLiteral("connect_timeout=%1;fallback_application_name=TAVRI").arg(kConnectTimeoutSeconds);
    if (!m_service.isEmpty())
        options.prepend(QStringLiteral("service=%1;").arg(m_service));
    m_db->setConnectOptions(options);
    if (!m_user.isEmpty()) {
        m_db->setUserName(m_user);
        m_db->setPassword(m_password);
    }
    if (!m_db->open()) {
        m_openError = m_db->lastError();
        const QString where = m_service.isEmpty() ? QStringLiteral("il server PostgreSQL predefinito")
                                                  : QStringLiteral("il servizio \"%1\"").arg(m_service);
        m_problem = openingProblem(where, describe(m_db->lastError()));
        return false;
    }
    QSqlQuery timeout(*m_db);
    timeout.exec(QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs));
    return true;
}

void ServerConnection::close()
{
    if (!m_db)
        return;
    m_db->close();
    m_db.reset();
    QSqlDatabase::removeDatabase(m_name);
}

bool ServerConnection::isOpen() const
{
    return m_db && m_db->isOpen();
}

// SQLSTATE classes: 08 connection exception, 57 operator intervention (the server
// shutting down), 53 insufficient resources; no SQLSTATE at all when the driver itself
// lost the connection.
bool ServerConnection::isConnectionError(const QSqlError &error)
{
    if (error.type() == QSqlError::ConnectionError)
        return true;
    const QString state = sqlState(error);
    return state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57"))
           || state.startsWith(QLatin1String("53"));
}

// Class 22 data exception, class 23 integrity constraint violation.
bool ServerConnection::isDataError(const QSqlError &error)
{
    const QString state = sqlState(error);
    return state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23"));
}

bool ServerConnection::isPermissionError(const QSqlError &error)
{
    return sqlState(error) == QLatin1String("42501");
}

// Class 28, invalid authorization, is what the server's writing functions raise.
bool ServerConnection::isProofError(const QSqlError &error)
{
    return sqlState(error) == QLatin1String("28000");
}

// The server's primary message, without its severity word, its context (the
// functions it came through) or the SQLSTATE the driver appends.
QString ServerConnection::primaryMessage(const QSqlError &error)
{
    static const QRegularExpression severity(QStringLiteral("^[A-Z]+:\\s+"));
    QString line = error.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
    line.remove(severity);
    return line.isEmpty() ? describe(error) : line;
}

QString ServerConnection::describe(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.simplified();
}
