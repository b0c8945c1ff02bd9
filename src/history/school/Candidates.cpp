/*
 * Checks a candidate's code, name and PIN locally, then works with the school's database server.
 * add validates, inserts the candidate, and turns a failed insert into an Italian message. signIn
 * calls the server's sign_in function and maps the status word it returns to an outcome. The text
 * checks run before any query, so add never sends the server input they reject.
 */
#include "history/school/Candidates.h"

#include "history/school/ServerConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Both control characters, such as a tab, and format characters, such as a zero-width joiner,
// count. Ordinary spaces do not.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// Checks run in a fixed order, and only the first failure is reported. The text is first tested
// for being blank once trimmed. Then the untrimmed text is tested against maxLength in UTF-16
// units. Then it is tested for control characters.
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

} // namespace

namespace Candidates {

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
    // Accepts exactly 4 to 6 ASCII digits with nothing around them. For example, "12345" passes,
    // while "123" and "12 34" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,6}$"));
    return digits.match(pin).hasMatch() ? QString() : QStringLiteral("Il PIN deve essere di 4, 5 o 6 cifre.");
}

bool add(const QSqlDatabase &db, const QString &code, const QString &name, const QString &pin, QString *problem)
{
    // All three checks run first. The first non-empty message, in the order code, name, PIN, is
    // the one reported.
    for (const QString &p : {codeProblem(code), nameProblem(name), pinProblem(pin)}) {
        if (!p.isEmpty()) {
            *problem = p;
            return false;
        }
    }
    QSqlQuery q(db);
    // The PIN travels as a bound value and is hashed by the server's pin_hash function inside the
    // insert itself. The pin_hash column therefore receives only the hash.
    q.prepare(QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash) VALUES (?, ?, tavri.pin_hash(?))"));
    q.addBindValue(code);
    q.addBindValue(name);
    q.addBindValue(pin);
    if (q.exec())
        return true;
    const QSqlError error = q.lastError();
    // SQLSTATE 23505 is a unique violation, which here means the code already belongs to another
    // candidate.
    if (error.nativeErrorCode() == QLatin1String("23505"))
        *problem = QStringLiteral("Il codice \"%1\" è già di un altro allievo.").arg(code);
    else if (ServerConnection::isPermissionError(error))
        *problem = QStringLiteral("Il server non permette di registrare allievi a questo utente (serve il ruolo"
                                  " tavri_istruttore): %1").arg(ServerConnection::describe(error));
    else
        *problem = QStringLiteral("Il server non ha registrato l'allievo: %1").arg(ServerConnection::describe(error));
    return false;
}

SignIn signIn(const QSqlDatabase &db, const QString &code, const QString &pin)
{
    SignIn result;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT status, candidate_id, full_name, exams_taken FROM tavri.sign_in(?, ?)"));
    q.addBindValue(code);
    q.addBindValue(pin);
    // A failed call and an empty result both keep the default outcome, Failed, and report the
    // server's error text.
    if (!q.exec() || !q.next()) {
        result.message = QStringLiteral("Il server della scuola non ha potuto verificare l'accesso: %1")
                             .arg(ServerConnection::describe(q.lastError()));
        return result;
    }
    const QString status = q.value(0).toString();
    if (status == QLatin1String("ok")) {
        result.outcome = SignIn::Outcome::SignedIn;
        // The columns are read in SELECT order: id, full name, exams taken. The code stored is the
        // one typed, not a value read back from the server.
        result.candidate = {q.value(1).toInt(), code, q.value(2).toString(), q.value(3).toInt()};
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
