/*
 * Lets a candidate sign in on this PC while the school's server is out of reach, against what an
 * earlier server sign-in left in the candidates table. rememberCandidate stores the candidate with
 * a fresh random salt, the key pinKey derives from the PIN and the iteration count used.
 * signInHere reads that row, refuses a held-back code, derives the key for the typed PIN and
 * compares, then passes the run of wrong PINs to countWrongPin, which sets a hold on every
 * kOfflineAttempts-th one. Each write is one transaction through write().
 */
#include "classroom/OutboxFile.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace outboxfile;

bool Outbox::rememberCandidate(const Candidate &candidate, const QString &pin, const QDateTime &when)
{
    // A new salt each time, so the same PIN stored twice gives two different keys.
    QByteArray salt(kPinSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = pinKey(pin, salt, kPinIterations);
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO candidates (code, candidate_id, full_name, exams_taken, pin_salt, pin_key,"
                                 " iterations, verified_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(candidate.code);
        q.addBindValue(candidate.id);
        q.addBindValue(candidate.name);
        q.addBindValue(candidate.examsTaken);
        q.addBindValue(salt);
        q.addBindValue(key);
        // The count goes with the row, so signInHere derives with the same one used here.
        q.addBindValue(kPinIterations);
        // The time of this server sign-in; signInHere adds the exams recorded here since then.
        q.addBindValue(when.toMSecsSinceEpoch());
        return q.exec();
    });
}

Candidates::SignIn Outbox::signInHere(const QString &code, const QString &pin, const QDateTime &now)
{
    Candidates::SignIn result;
    result.message = QStringLiteral("Codice o PIN non corretti.");
    // Without an open file, the message is the reason the file could not be opened.
    if (!m_db) {
        result.message = m_problem;
        return result;
    }
    QSqlQuery q(m_db->db());
    q.prepare(QStringLiteral("SELECT candidate_id, full_name, exams_taken, pin_salt, pin_key, iterations, verified_at,"
                             " failed_attempts, locked_until FROM candidates WHERE code = ?"));
    q.addBindValue(code);
    if (!q.exec()) {
        fail(QStringLiteral("leggere"), q.lastError().text());
        result.message = m_problem;
        return result;
    }
    const bool found = q.next();
    // With no row, every column reads as a null QVariant, so the fields below come out zero or
    // empty and the row is not sound.
    const auto value = [&](int column) { return found ? q.value(column) : QVariant(); };
    const Candidate candidate{value(0).toInt(), code, value(1).toString(), value(2).toInt()};
    const QByteArray salt = value(3).toByteArray();
    const QByteArray key = value(4).toByteArray();
    const int iterations = value(5).toInt();
    const QDateTime verified = QDateTime::fromMSecsSinceEpoch(value(6).toLongLong());
    const int failed = value(7).toInt();
    // A hold counts only while locked_until lies in the future; one that has passed is ignored
    // without being cleared.
    const bool locked = !value(8).isNull() && value(8).toLongLong() > now.toMSecsSinceEpoch();
    q.finish();
    // The stored iteration count must lie between kPinIterations and eight times it, which bounds
    // the cost of deriving a key from what the file holds.
    const bool sound = found && candidate.id > 0 && Candidates::nameProblem(candidate.name).isEmpty() && candidate.examsTaken >= 0
                       && !salt.isEmpty() && key.size() == kPinKeyBytes && iterations >= kPinIterations && iterations <= 8 * kPinIterations;
    // The hold is checked before any derivation, so tries during a hold neither cost a derivation
    // nor add to the count.
    if (locked) {
        result.outcome = Candidates::SignIn::Outcome::Locked;
        result.message = QStringLiteral("Troppi tentativi sbagliati con questo codice: riprova fra cinque minuti.");
        return result;
    }
    result.outcome = Candidates::SignIn::Outcome::Refused;
    // A code unknown here costs the time of a known one.
    const bool right = pinKey(pin, sound ? salt : QByteArray(kPinSaltBytes, '\0'), sound ? iterations : kPinIterations) == key && sound;
    if (!right) {
        // An unknown code has no row, so nothing is counted for it.
        if (found)
            countWrongPin(code, failed + 1, now);
        return result;
    }
    // A right PIN clears the count, writing only when there was one.
    if (failed > 0)
        countWrongPin(code, 0, now);
    result.outcome = Candidates::SignIn::Outcome::SignedIn;
    result.message.clear();
    result.candidate = candidate;
    result.candidate.examsTaken += examsOf(candidate.id, verified);
    return result;
}

// Keeps the count of wrong PINs in a row; every kOfflineAttempts-th holds the code back.
bool Outbox::countWrongPin(const QString &code, int failed, const QDateTime &now)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE candidates SET failed_attempts = ?, locked_until = ? WHERE code = ?"));
        q.addBindValue(failed);
        // With kOfflineAttempts at 5, the fifth wrong PIN in a row sets a hold of
        // kOfflineHoldMinutes; the sixth to ninth store a null hold, and the tenth sets a new one;
        // a count of 0 also clears the hold.
        q.addBindValue(failed > 0 && failed % kOfflineAttempts == 0
                           ? QVariant(now.addSecs(60 * kOfflineHoldMinutes).toMSecsSinceEpoch())
                           : QVariant(QMetaType::fromType<qlonglong>()));
        q.addBindValue(code);
        return q.exec();
    });
}
