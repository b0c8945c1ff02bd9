#include "classroom/OutboxFile.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>

using namespace outboxfile;

bool Outbox::rememberCandidate(const Candidate &candidate, const QString &pin, const QDateTime &when)
{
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
        q.addBindValue(kPinIterations);
        q.addBindValue(when.toMSecsSinceEpoch());
        return q.exec();
    });
}

std::optional<Candidate> Outbox::knownCandidate(const QString &code, const QString &pin) const
{
    if (!m_db)
        return std::nullopt;
    QSqlQuery q(m_db->db());
    q.prepare(QStringLiteral("SELECT candidate_id, full_name, exams_taken, pin_salt, pin_key, iterations, verified_at"
                             " FROM candidates WHERE code = ?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const Candidate candidate{q.value(0).toInt(), code, q.value(1).toString(), q.value(2).toInt()};
    const QByteArray salt = q.value(3).toByteArray();
    const QByteArray key = q.value(4).toByteArray();
    const int iterations = q.value(5).toInt();
    if (candidate.id <= 0 || !Candidates::nameProblem(candidate.name).isEmpty() || candidate.examsTaken < 0 || salt.isEmpty()
        || key.size() != kPinKeyBytes || iterations < 1000 || iterations > 50 * kPinIterations)
        return std::nullopt;
    if (pinKey(pin, salt, iterations) != key)
        return std::nullopt;
    Candidate known = candidate;
    known.examsTaken += examsOf(candidate.id, QDateTime::fromMSecsSinceEpoch(q.value(6).toLongLong()));
    return known;
}
