/*
 * Checks candidate codes, names and PINs on the client and runs the instructors' statements on
 * tavri.candidates: registering, changing a PIN, soft removal and listing, plus the classroom
 * sign-in through the server function begin_session. Each failing statement becomes an Italian
 * message through refusal, which singles out permission errors. Updates of one candidate go
 * through updateListed, which treats anything but one changed row as a problem and asks notListed
 * why. add and setPin validate their input before preparing any statement, and list applies the
 * code and name checks again to the rows the server returns.
 */
#include "classroom/Candidates.h"

#include "classroom/ServerConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Iterates UTF-16 units and returns true at the first control (such as a tab or a newline) or
// format character; an empty string gives false.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// Checks in a fixed order: empty (whitespace only counts as empty), then the untrimmed length in
// UTF-16 units, then control characters. Only the first problem is returned: a 41-character code
// holding a tab, against kMaxCodeLength 40, gets the too-long message.
QString textProblem(const QString &text, const QString &what, int maxLength)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1 è vuoto.").arg(what);
    if (text.size() > maxLength)
        return QStringLiteral("%1 è troppo lungo: al massimo %2 caratteri.").arg(what).arg(maxLength);
    if (hasControlCharacter(text))
        return QStringLiteral("%1 contiene caratteri di controllo.").arg(what);
    return QString();
}

// Why no listed candidate has this code: there is none, or they were removed.
QString notListed(const QSqlDatabase &db, const QString &code)
{
    QSqlQuery q(db);
    // No removed_at filter here, unlike the updates, so a removed candidate can be told apart from
    // a code that was never registered.
    q.prepare(QStringLiteral("SELECT removed_at IS NOT NULL FROM tavri.candidates WHERE code = ?"));
    q.addBindValue(code);
    if (!q.exec())
        return Candidates::refusal(q.lastError(), QStringLiteral("leggere gli allievi"),
                                   QStringLiteral("Il server non ha trovato l'allievo"));
    // No row at all means the code never existed; any row found is reported as a removed
    // candidate.
    if (!q.next())
        return QStringLiteral("Nessun allievo ha il codice \"%1\".").arg(code);
    return QStringLiteral("L'allievo con il codice \"%1\" è stato rimosso.").arg(code);
}

// Runs an UPDATE of the listed candidate with this code; false with the problem when it
// failed or found no such candidate.
bool updateListed(const QSqlDatabase &db, QSqlQuery &q, const QString &code, const QString &notAllowed,
                  const QString &failed, QString *problem)
{
    // The caller has already prepared q and bound its values; code is passed again only for the
    // follow-up lookup in notListed.
    if (!q.exec()) {
        *problem = Candidates::refusal(q.lastError(), notAllowed, failed);
        return false;
    }
    // Zero changed rows means the WHERE clause matched no listed candidate, so notListed is asked
    // which of its two messages applies.
    if (q.numRowsAffected() == 1)
        return true;
    *problem = notListed(db, code);
    return false;
}

} // namespace

namespace Candidates {

QString refusal(const QSqlError &error, const QString &notAllowed, const QString &failed)
{
    // notAllowed is an infinitive phrase ("leggere gli allievi") because it follows "di" in the
    // sentence.
    if (ServerConnection::isPermissionError(error))
        return QStringLiteral("Il server non permette di %1 a questo utente (serve il ruolo tavri_istruttore): %2")
            .arg(notAllowed, ServerConnection::describe(error));
    return QStringLiteral("%1: %2").arg(failed, ServerConnection::describe(error));
}

QString codeProblem(const QString &code)
{
    return textProblem(code, QStringLiteral("Il codice dell'allievo"), kMaxCodeLength);
}

QString nameProblem(const QString &name)
{
    return textProblem(name, QStringLiteral("Il nome dell'allievo"), kMaxNameLength);
}

QString pinProblem(const QString &pin)
{
    // Static, so the pattern is built once. It is anchored at both ends: "123" and "12345a" fail,
    // and "0042" passes, with its leading zeros kept because the PIN stays text.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,6}$"));
    return digits.match(pin).hasMatch() ? QString() : QStringLiteral("Il PIN deve essere di 4, 5 o 6 cifre.");
}

bool add(const QSqlDatabase &db, const QString &code, const QString &name, const QString &pin, QString *problem)
{
    // All three checks run, but only the first non-empty result is reported, in code, name, PIN
    // order: an empty name together with a bad PIN reports the name.
    for (const QString &p : {codeProblem(code), nameProblem(name), pinProblem(pin)}) {
        if (!p.isEmpty()) {
            *problem = p;
            return false;
        }
    }
    QSqlQuery q(db);
    // The PIN is bound as plain text and hashed by tavri.pin_hash inside the statement, so the
    // hashing happens on the server.
    q.prepare(QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash) VALUES (?, ?, tavri.pin_hash(?))"));
    q.addBindValue(code);
    q.addBindValue(name);
    q.addBindValue(pin);
    if (q.exec())
        return true;
    const QSqlError error = q.lastError();
    // This native error code is turned into the "code already taken" message; any other failure
    // goes through refusal with the registering wording.
    if (error.nativeErrorCode() == QLatin1String("23505"))
        *problem = QStringLiteral("Il codice \"%1\" è già di un altro allievo.").arg(code);
    else
        *problem = refusal(error, QStringLiteral("registrare allievi"), QStringLiteral("Il server non ha registrato l'allievo"));
    return false;
}

bool setPin(const QSqlDatabase &db, const QString &code, const QString &pin, QString *problem)
{
    *problem = pinProblem(pin);
    // problem has just been overwritten, and it is left empty when the PIN is valid, so a later
    // success reports no stale message.
    if (!problem->isEmpty())
        return false;
    QSqlQuery q(db);
    // Clearing failed_attempts and locked_until together with the new hash lifts a lock at once,
    // so the candidate can sign in with the new PIN straight away. The removed_at guard refuses a
    // new PIN to removed candidates.
    q.prepare(QStringLiteral("UPDATE tavri.candidates SET pin_hash = tavri.pin_hash(?), failed_attempts = 0, locked_until = NULL"
                             " WHERE code = ? AND removed_at IS NULL"));
    q.addBindValue(pin);
    q.addBindValue(code);
    return updateListed(db, q, code, QStringLiteral("cambiare il PIN degli allievi"),
                        QStringLiteral("Il server non ha cambiato il PIN"), problem);
}

bool remove(const QSqlDatabase &db, const QString &code, QString *problem)
{
    QSqlQuery q(db);
    // Soft removal keeps the row and its results. Because of the removed_at IS NULL guard,
    // removing the same candidate twice changes no row the second time, and notListed then reports
    // the candidate as removed.
    q.prepare(QStringLiteral("UPDATE tavri.candidates SET removed_at = now() WHERE code = ? AND removed_at IS NULL"));
    q.addBindValue(code);
    return updateListed(db, q, code, QStringLiteral("rimuovere allievi"), QStringLiteral("Il server non ha rimosso l'allievo"),
                        problem);
}

std::optional<QVector<Candidate>> list(const QSqlDatabase &db, QString *problem)
{
    QSqlQuery q(db);
    // The rows are read once, in order, so the query does not need to keep earlier rows.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, code, full_name FROM tavri.candidates WHERE removed_at IS NULL ORDER BY code"))) {
        *problem = refusal(q.lastError(), QStringLiteral("leggere gli allievi"), QStringLiteral("Il server non ha dato gli allievi"));
        return std::nullopt;
    }
    QVector<Candidate> candidates;
    while (q.next()) {
        // examsTaken stays 0 because this statement reads no exam count; only signIn fills it.
        Candidate c{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), 0};
        QString bad = codeProblem(c.code);
        if (bad.isEmpty())
            bad = nameProblem(c.name);
        // A single invalid row rejects the whole list and names that row's id: an empty full_name
        // at id 7 gives "…(tavri.candidates, id 7): Il nome dell'allievo è vuoto."
        if (!bad.isEmpty()) {
            *problem = QStringLiteral("Il server ha dato un allievo non valido (tavri.candidates, id %1): %2").arg(c.id).arg(bad);
            return std::nullopt;
        }
        candidates.append(c);
    }
    return candidates;
}

SignIn signIn(const QSqlDatabase &db, const QString &code, const QString &pin)
{
    SignIn result;
    QSqlQuery q(db);
    // One call checks the PIN and opens the session, returning a single row; a wrong PIN shows up
    // as a status value, not as an SQL error.
    const bool prepared = q.prepare(QStringLiteral("SELECT status, candidate_id, full_name, exams_taken, token FROM tavri.begin_session(?, ?)"));
    // 42883: no such function, a server still at an older layout.
    if (!prepared && q.lastError().nativeErrorCode() == QLatin1String("42883")) {
        result.message = QStringLiteral("Il server della scuola è di una versione precedente di TAVRI: l'amministratore lo"
                                        " aggiorni con \"tavri-class init\" prima di aggiornare i PC dell'aula.");
        return result;
    }
    q.addBindValue(code);
    q.addBindValue(pin);
    // Any other prepare failure, a failed exec or a missing row leaves the default Failed outcome,
    // with the last error described.
    if (!prepared || !q.exec() || !q.next()) {
        result.message = QStringLiteral("Il server della scuola non ha potuto verificare l'accesso: %1")
                             .arg(ServerConnection::describe(q.lastError()));
        return result;
    }
    const QString status = q.value(0).toString();
    if (status == QLatin1String("ok")) {
        result.outcome = SignIn::Outcome::SignedIn;
        // The code stored in the candidate is the one typed, not a value read back from the
        // server.
        result.candidate = {q.value(1).toInt(), code, q.value(2).toString(), q.value(3).toInt()};
        result.proof = q.value(4).toString();
    } else if (status == QLatin1String("locked")) {
        result.outcome = SignIn::Outcome::Locked;
        result.message = QStringLiteral("Troppi tentativi sbagliati con questo codice: riprova fra cinque minuti.");
    } else {
        result.outcome = SignIn::Outcome::Refused;
        result.message = QStringLiteral("Codice o PIN non corretti.");
    }
    return result;
}

} // namespace Candidates
