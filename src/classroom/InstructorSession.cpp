/*
 * Signs an instructor in to the school's server under the role they typed and runs each instructor
 * action over that one connection. signIn opens the connection, asks the server whether the role
 * holds usage of the instructor role, and turns each failure into an Outcome with an Italian
 * message, partly through classify. Every action goes through run: reconnect first probes or
 * reopens the connection, then the work runs, and after a failure a second probe tells a refused
 * statement from a server that has gone. close resets the whole session and runs at each sign-in,
 * on each failed one and from the destructor.
 */
#include "classroom/InstructorSession.h"

#include "classroom/Candidates.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// libpq reports a refused sign-in only in words: the server's (in its own language) or
// its own. These are the English and Italian ones.
bool saysAny(const QString &text, std::initializer_list<const char *> phrases)
{
    // True as soon as any phrase appears anywhere in the text, ignoring case; an empty list gives
    // false.
    for (const char *phrase : phrases) {
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString noRights(const QString &role)
{
    return QStringLiteral("Il ruolo \"%1\" non ha i permessi degli istruttori: serve il ruolo %2. Entra con il ruolo di un istruttore.")
        .arg(role, InstructorSession::instructorRole());
}

QString lostConnection(const QString &detail)
{
    return QStringLiteral("Il collegamento con il server della scuola si è interrotto (%1): riprova quando il server risponde"
                          " di nuovo.")
        .arg(detail);
}

} // namespace

InstructorSession::InstructorSession(const Clock &clock, QString service)
    : m_clock(clock), m_server(std::make_unique<ServerConnection>(service))
{
}

InstructorSession::~InstructorSession()
{
    close();
}

InstructorSession::SignIn InstructorSession::classify(const QSqlError &error)
{
    // Both texts are joined so a phrase is found whether the server or the driver wrote it.
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    SignIn result;
    // "does not exist" also comes for a missing database or service, so a text that names one of
    // those skips this branch and falls through to the checks below; for example, a missing role
    // gives WrongPassword, while a missing database goes on to the next tests.
    if (saysAny(text, {"password authentication failed", "no password supplied", "does not exist", "non esiste",
                       "autenticazione con password fallita", "nessuna password"})
        && !saysAny(text, {"database", "service", "servizio"})) {
        result.outcome = Outcome::WrongPassword;
        result.message = QStringLiteral("Ruolo o password non corretti: controlla e riprova.");
    } else if (saysAny(text, {"pg_hba.conf", "permission denied", "connect privilege", "not permitted to log in", "permesso negato",
                              "non è consentito"})) {
        // The message stays empty here; signIn fills it in with the typed role.
        result.outcome = Outcome::NoRights;
    } else {
        // Any text not recognised above counts as a server out of reach.
        result.outcome = Outcome::Unreachable;
        result.message = QStringLiteral("Il server della scuola non risponde (servizio \"%1\"): %2. Controlla il collegamento e riprova.")
                             .arg(defaultService(), ServerConnection::describe(error));
    }
    return result;
}

InstructorSession::SignIn InstructorSession::signIn(const QString &role, const QString &password)
{
    // Whatever an earlier session left open, and its credentials, are dropped before the new
    // attempt.
    close();
    SignIn result;
    // A blank role is answered without contacting the server.
    if (role.trimmed().isEmpty()) {
        result.outcome = Outcome::WrongPassword;
        result.message = QStringLiteral("Scrivi il ruolo con cui entri nel server della scuola.");
        return result;
    }
    // The trimmed role is used for the credentials, the rights message and m_role alike; the
    // password is passed as typed.
    m_server->setCredentials(role.trimmed(), password);
    if (!m_server->open()) {
        // WrongPassword keeps classify's message; the other two outcomes get messages built here.
        result = classify(m_server->openError());
        // Out of reach: the connection's own words tell a silent server from a service
        // this PC lacks, in Italian.
        if (result.outcome == Outcome::NoRights)
            result.message = noRights(role.trimmed());
        else if (result.outcome == Outcome::Unreachable)
            result.message = m_server->problem() + QStringLiteral(" Controlla il collegamento e riprova.");
        // A failed sign-in forgets the typed password at once.
        close();
        return result;
    }
    QSqlQuery q(m_server->db());
    // Opening the connection proves only the password; this asks whether current_user may use the
    // instructor role's rights.
    q.prepare(QStringLiteral("SELECT pg_has_role(current_user, ?, 'USAGE')"));
    q.addBindValue(instructorRole());
    if (!q.exec() || !q.next() || !q.value(0).toBool()) {
        // Only a failed query that is a connection error means Unreachable; a query error of any
        // other kind, no row or a false answer all mean NoRights.
        const bool lost = q.lastError().isValid() && ServerConnection::isConnectionError(q.lastError());
        result.outcome = lost ? Outcome::Unreachable : Outcome::NoRights;
        result.message = lost ? lostConnection(ServerConnection::describe(q.lastError())) : noRights(role.trimmed());
        close();
        return result;
    }
    m_role = role.trimmed();
    m_signedIn = true;
    m_lost = false;
    // The idle time is counted from the sign-in.
    noteActivity();
    result.outcome = Outcome::SignedIn;
    return result;
}

void InstructorSession::close()
{
    // Resets every field whether or not a session was open, since it also runs before each
    // sign-in.
    m_server->close();
    m_server->forgetCredentials();
    m_signedIn = false;
    m_lost = false;
    m_role.clear();
}

void InstructorSession::noteActivity()
{
    m_lastActivity = m_clock.now();
}

bool InstructorSession::idleTooLong() const
{
    // With kIdleSeconds at 300, activity noted at 10:00:00 and a clock reading 10:05:00 give 300
    // seconds, so the session is idle too long.
    return m_signedIn && m_lastActivity.secsTo(m_clock.now()) >= kIdleSeconds;
}

bool InstructorSession::reconnect(QString *problem)
{
    // problem is written without a check, so callers must pass a valid pointer.
    if (!m_signedIn) {
        *problem = QStringLiteral("L'area istruttore è chiusa: entra di nuovo con ruolo e password.");
        return false;
    }
    // The driver learns that the server went only when it next speaks to it.
    if (!m_lost && m_server->isOpen()) {
        // Passes when SELECT 1 works or fails for any reason other than the connection: only a
        // lost connection leads to reopening.
        QSqlQuery probe(m_server->db());
        if (probe.exec(QStringLiteral("SELECT 1")) || !ServerConnection::isConnectionError(probe.lastError()))
            return true;
    }
    // Reopens with the credentials kept since signIn; the close in run leaves them in place.
    if (!m_server->open()) {
        *problem = lostConnection(ServerConnection::describe(m_server->openError()));
        return false;
    }
    m_lost = false;
    return true;
}

QSqlDatabase *InstructorSession::database(QString *problem)
{
    // The pointer is into the session's own connection and is valid until the session is
    // destroyed.
    return reconnect(problem) ? &m_server->db() : nullptr;
}

bool InstructorSession::run(const std::function<bool(QSqlDatabase &, QString *)> &work, QString *problem)
{
    if (!reconnect(problem))
        return false;
    // work reports its own problem when it returns false.
    if (work(m_server->db(), problem))
        return true;
    // A refusal keeps the connection; a server that has gone leaves it broken, to be
    // opened again next time.
    QSqlQuery probe(m_server->db());
    // Only a connection error replaces work's problem; m_lost then makes the next reconnect skip
    // the probe and reopen directly.
    if (!probe.exec(QStringLiteral("SELECT 1")) && ServerConnection::isConnectionError(probe.lastError())) {
        m_lost = true;
        m_server->close();
        *problem = lostConnection(ServerConnection::describe(probe.lastError()));
    }
    return false;
}

std::optional<ClassReport> InstructorSession::readReport(QString *problem, const ReportBanks &banks)
{
    std::optional<ClassReport> report;
    run(
        [&](QSqlDatabase &db, QString *p) {
            report = ClassReport::read(db, ReadinessRule(), m_clock.now(), p, banks);
            // Success is whether a report came back, so a failed read also gets the probe in run.
            return report.has_value();
        },
        problem);
    return report;
}

bool InstructorSession::addCandidate(const QString &code, const QString &name, const QString &pin, QString *problem)
{
    // When reconnect fails, the Candidates call never runs and problem holds the connection
    // message.
    return run([&](QSqlDatabase &db, QString *p) { return Candidates::add(db, code, name, pin, p); }, problem);
}

bool InstructorSession::setPin(const QString &code, const QString &pin, QString *problem)
{
    return run([&](QSqlDatabase &db, QString *p) { return Candidates::setPin(db, code, pin, p); }, problem);
}

bool InstructorSession::removeCandidate(const QString &code, QString *problem)
{
    return run([&](QSqlDatabase &db, QString *p) { return Candidates::remove(db, code, p); }, problem);
}

QString InstructorSession::generatePin()
{
    // bounded(1000000) yields 0 to 999999, padded to six digits: 4217 becomes "004217".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}
