/*
 * Keeps the classroom's results in the local SQLite outbox until they are delivered, and reads
 * them back. Each writer runs its statements inside write(). An exam is one records row plus one
 * exam_statements row per slot, and a practice answer is a single records row with paper null.
 * read() selects the rows neither delivered nor refused, in id order, and rebuilds each with
 * recordFrom(); rows that fail its checks are marked refused, so they stop coming back. A record
 * keeps proof null until its candidate signs in with the server, and waiting() returns only
 * records that have a proof.
 */
#include "classroom/OutboxFile.h"

#include "core/SystemError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

using namespace outboxfile;

namespace {

QVariant nullableProof(const QString &proof)
{
    // An empty proof binds as a typed null QString, so the column holds SQL NULL rather than empty
    // text, which the "proof IS NULL" tests rely on.
    return proof.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(proof);
}

// Gives the proof to every waiting record of the candidate that still has none. An empty proof
// changes nothing and still reports success, so a sign-in without the server leaves earlier
// records unproven. Delivered or refused records keep their proof as it is.
bool proveWaiting(QSqlQuery &q, int candidateId, const QString &proof)
{
    if (proof.isEmpty())
        return true;
    q.prepare(QStringLiteral("UPDATE records SET proof = ? WHERE candidate_id = ? AND proof IS NULL"
                             " AND delivered_at IS NULL AND refused IS NULL"));
    q.addBindValue(proof);
    q.addBindValue(candidateId);
    return q.exec();
}

} // namespace

bool Outbox::giveProof(int candidateId, const QString &proof)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        return proveWaiting(q, candidateId, proof);
    });
}

// Clears one record's proof whatever its state, so waiting() skips it until a later giveProof for
// its candidate proves it again.
bool Outbox::dropProof(qint64 id)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE records SET proof = NULL WHERE id = ?"));
        q.addBindValue(id);
        return q.exec();
    });
}

bool Outbox::addExam(int candidateId, const QString &proof, const CorrectedExam &exam)
{
    return write([&] {
        QSqlDatabase db = m_db->db();
        QSqlQuery q(db);
        // Earlier waiting records are proven in the same write as the insert, so a failure leaves
        // neither done, and the new exam shares their proof.
        if (!proveWaiting(q, candidateId, proof))
            return false;
        q.prepare(QStringLiteral("INSERT INTO records (uuid, candidate_id, recorded_at, category, paper, seconds_used, errors, passed,"
                                 " proof) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(candidateId);
        q.addBindValue(exam.when.toMSecsSinceEpoch());
        q.addBindValue(exam.category);
        q.addBindValue(paperCode(exam.kind));
        q.addBindValue(exam.secondsUsed);
        q.addBindValue(exam.errors);
        q.addBindValue(exam.passed ? 1 : 0);
        q.addBindValue(nullableProof(proof));
        if (!q.exec())
            return false;
        // The new records row's id links each statement. The statement query is prepared once and
        // rebound for every slot.
        const QVariant id = q.lastInsertId();
        q.prepare(QStringLiteral("INSERT INTO exam_statements (record_id, slot, question_code, answer, mark) VALUES (?, ?, ?, ?, ?)"));
        for (int slot = 0; slot < exam.statements.size(); ++slot) {
            const RecordedStatement &s = exam.statements.at(slot);
            q.bindValue(0, id);
            q.bindValue(1, slot);
            q.bindValue(2, s.questionCode);
            // A space answer means the statement was left blank and is stored as NULL;
            // recordFrom() turns NULL back into a space.
            q.bindValue(3, s.answer == QLatin1Char(' ') ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString(s.answer)));
            q.bindValue(4, QString(s.mark));
            if (!q.exec())
                return false;
        }
        return true;
    });
}

bool Outbox::addPracticeAnswer(int candidateId, const QString &proof, const PracticeAnswer &answer)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        if (!proveWaiting(q, candidateId, proof))
            return false;
        q.prepare(QStringLiteral("INSERT INTO records (uuid, candidate_id, recorded_at, category, question_code, answer, right, proof)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(candidateId);
        q.addBindValue(answer.when.toMSecsSinceEpoch());
        q.addBindValue(answer.category);
        q.addBindValue(answer.questionCode);
        q.addBindValue(QString(answer.answer));
        q.addBindValue(answer.right ? 1 : 0);
        q.addBindValue(nullableProof(proof));
        return q.exec();
    });
}

// A row as the file holds it, checked: the file is on the user's disk, where anything
// may have changed it.
std::optional<OutboxRecord> Outbox::recordFrom(const QSqlQuery &row, QString *problem) const
{
    OutboxRecord r;
    r.id = row.value(0).toLongLong();
    r.uuid = QUuid::fromString(row.value(1).toString());
    r.candidateId = row.value(2).toInt();
    r.proof = row.value(12).toString();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(row.value(3).toLongLong());
    const QString category = row.value(4).toString();
    if (r.uuid.isNull() || r.candidateId <= 0 || !validCategory(category)) {
        *problem = QStringLiteral("dati non validi nel file");
        return std::nullopt;
    }
    // A null paper marks a practice answer; any paper value makes the row an exam.
    if (row.value(5).isNull()) {
        const QString code = row.value(9).toString();
        const QString answer = row.value(10).toString();
        if (!validCode(code) || (answer != QLatin1String("V") && answer != QLatin1String("F"))) {
            *problem = QStringLiteral("risposta non valida nel file");
            return std::nullopt;
        }
        r.answer = {when, category, code, answer.at(0), row.value(11).toInt() != 0};
        return r;
    }
    CorrectedExam exam;
    exam.when = when;
    exam.category = category;
    const std::optional<PaperKind> kind = paperFromCode(row.value(5).toString());
    exam.secondsUsed = row.value(6).toInt();
    exam.errors = row.value(7).toInt();
    exam.passed = row.value(8).toInt() != 0;
    // The paper must belong to the row's category. For example, category AB with paper AM fails
    // here. seconds_used must lie in 0-86400 and errors in 0-30, the ranges the server's exams
    // table checks.
    if (!kind || paperCategory(*kind) != (category == QLatin1String("AB") ? CategoryId::AB : CategoryId::AM)
        || exam.secondsUsed < 0 || exam.secondsUsed > 86400 || exam.errors < 0 || exam.errors > 30) {
        *problem = QStringLiteral("esame non valido nel file");
        return std::nullopt;
    }
    exam.kind = *kind;
    QSqlQuery s(m_db->db());
    s.prepare(QStringLiteral("SELECT slot, question_code, answer, mark FROM exam_statements WHERE record_id = ? ORDER BY slot"));
    s.addBindValue(r.id);
    if (!s.exec()) {
        *problem = SystemError::explain(s.lastError().text());
        return std::nullopt;
    }
    while (s.next()) {
        const QString code = s.value(1).toString();
        const QString answer = s.value(2).isNull() ? QStringLiteral(" ") : s.value(2).toString();
        const QString mark = s.value(3).toString();
        // Each slot must equal the count read so far, so slots 0, 1, 3 fail at 3, where the count
        // is 2. A 31st row finds 30 statements already and fails.
        if (s.value(0).toInt() != exam.statements.size() || !validCode(code) || !QStringLiteral(" VF").contains(answer)
            || answer.size() != 1 || mark.size() != 1 || !QStringLiteral("VRB").contains(mark) || exam.statements.size() >= 30) {
            *problem = QStringLiteral("affermazione d'esame non valida nel file");
            return std::nullopt;
        }
        exam.statements.append({code, answer.at(0), mark.at(0)});
    }
    r.exam = exam;
    return r;
}

// where is SQL text appended after the fixed conditions, and values bind its placeholders in order
// before limit. A limit of -1 means no limit in SQLite.
QVector<OutboxRecord> Outbox::read(const QString &where, const QVariantList &values, int limit)
{
    QVector<OutboxRecord> list;
    if (!m_db)
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM records WHERE delivered_at IS NULL AND refused IS NULL%2 ORDER BY id LIMIT ?")
                  .arg(QLatin1String(kRecordColumns), where));
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(limit);
    if (!q.exec()) {
        fail(QStringLiteral("leggere"), SystemError::explain(q.lastError().text()));
        return list;
    }
    QVector<std::pair<qint64, QString>> damaged;
    while (q.next()) {
        QString problem;
        if (const std::optional<OutboxRecord> r = recordFrom(q, &problem))
            list.append(*r);
        else
            damaged.append({q.value(0).toLongLong(), problem});
    }
    // The SELECT is finished before markRefused() writes, and the damaged rows are gathered first,
    // so no update runs while this query is still stepping.
    q.finish();
    for (const auto &[id, problem] : std::as_const(damaged))
        markRefused(id, problem);
    return list;
}

QVector<OutboxRecord> Outbox::waiting(int limit)
{
    // Only proven records, at most limit of them. waitingFor() returns every waiting record of one
    // candidate, proven or not.
    return read(QStringLiteral(" AND proof IS NOT NULL"), {}, limit);
}

QVector<OutboxRecord> Outbox::waitingFor(int candidateId)
{
    return read(QStringLiteral(" AND candidate_id = ?"), {candidateId}, -1);
}

int Outbox::waitingCount() const
{
    if (!m_db)
        return 0;
    QSqlQuery q(m_db->db());
    return q.exec(QStringLiteral("SELECT count(*) FROM records WHERE delivered_at IS NULL AND refused IS NULL")) && q.next()
               ? q.value(0).toInt()
               : 0;
}

// One entry per candidate with waiting unproven records: the locally known name, or "allievo n."
// with the id when candidates lacks them, then the count, sorted by that label. The result is
// empty when none wait or the query fails. min() picks one name when several codes share the id.
QString Outbox::unprovenProblem() const
{
    if (!m_db)
        return QString();
    QSqlQuery q(m_db->db());
    // A candidate whose results wait here has signed in here, so their name is known.
    if (!q.exec(QStringLiteral("SELECT coalesce(min(c.full_name), 'allievo n. ' || r.candidate_id), count(*) FROM records r"
                               " LEFT JOIN candidates c ON c.candidate_id = r.candidate_id"
                               " WHERE r.delivered_at IS NULL AND r.refused IS NULL AND r.proof IS NULL"
                               " GROUP BY r.candidate_id ORDER BY 1")))
        return QString();
    QStringList whose;
    while (q.next())
        whose << QStringLiteral("%1 (%2)").arg(q.value(0).toString()).arg(q.value(1).toInt());
    if (whose.isEmpty())
        return QString();
    return QStringLiteral("Risultati registrati senza il server in attesa di un nuovo accesso dell'allievo da questo PC con il server"
                          " raggiungibile, che solo allora può verificarne il PIN: %1.")
        .arg(whose.join(QStringLiteral(", ")));
}

// Gives the number of refused records and the reason of the one with the highest id, or an empty
// string when none is refused.
QString Outbox::refusedNotice() const
{
    if (!m_db)
        return QString();
    QSqlQuery q(m_db->db());
    if (!q.exec(QStringLiteral("SELECT count(*), (SELECT refused FROM records WHERE refused IS NOT NULL ORDER BY id DESC LIMIT 1)"
                               " FROM records WHERE refused IS NOT NULL"))
        || !q.next() || q.value(0).toInt() == 0)
        return QString();
    return QStringLiteral("Risultati tenuti da parte su questo PC perché non si possono inviare: %1; l'ultimo: %2")
        .arg(q.value(0).toInt())
        .arg(q.value(1).toString());
}

// Counts exams that still wait, plus exams recorded at or after since whether delivered or
// refused. An invalid since becomes the largest qint64, so only waiting exams count.
int Outbox::examsOf(int candidateId, const QDateTime &since) const
{
    if (!m_db)
        return 0;
    QSqlQuery q(m_db->db());
    q.prepare(QStringLiteral("SELECT count(*) FROM records WHERE candidate_id = ? AND paper IS NOT NULL"
                             " AND ((delivered_at IS NULL AND refused IS NULL) OR recorded_at >= ?)"));
    q.addBindValue(candidateId);
    q.addBindValue(since.isValid() ? since.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool Outbox::markDelivered(const QVector<qint64> &ids, const QDateTime &when)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE records SET delivered_at = ? WHERE id = ?"));
        // Every id gets the same delivered time. An id matching no row updates nothing and still
        // succeeds.
        for (qint64 id : ids) {
            q.bindValue(0, when.toMSecsSinceEpoch());
            q.bindValue(1, id);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

bool Outbox::markRefused(qint64 id, const QString &reason)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE records SET refused = ? WHERE id = ?"));
        // An empty reason becomes "rifiutato", so refusedNotice() always has some text to show.
        q.addBindValue(reason.isEmpty() ? QStringLiteral("rifiutato") : reason);
        q.addBindValue(id);
        return q.exec();
    });
}
