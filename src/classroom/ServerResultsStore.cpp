/*
 * Records a signed-in candidate's results on the school's server and reads them back. `record`
 * signs the candidate in once to obtain a session proof, then opens a transaction. Inside it, a
 * fresh `ServerWriter` is handed to the work that `recordExam` or `recordPracticeAnswer` gives,
 * and the transaction is committed on success or rolled back on any error. The writer's prepared
 * calls take that proof, the candidate's id and a new UUID per record. Each reader goes through
 * `run`, which binds the candidate's code, PIN and an optional category to one server function,
 * and then turns the rows into its own list; every failure leaves an Italian message in
 * `m_problem`.
 */
#include "classroom/ServerResultsStore.h"

#include "classroom/ServerConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>
#include <optional>

namespace {

// A text that may be missing: a null value of type text, which the driver sends as NULL.
QVariant nullableText(const QString &text)
{
    // An empty text becomes a null `QVariant` typed as `QString`, so the server receives NULL
    // instead of an empty string; an empty proof or category both arrive as NULL.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString uuidText(const QUuid &id)
{
    // The 8-4-4-4-12 hex form without braces, which the statements cast with `::uuid`.
    return id.toString(QUuid::WithoutBraces);
}

// A text as an element of an array literal, which the server reads whatever it holds:
// quoted, with its quotes and backslashes escaped.
QString arrayElement(QString text)
{
    // Backslashes are doubled before quotes are escaped; in the other order the backslash put
    // before each quote would be doubled again. For example, `ab"c` becomes `"ab\"c"`.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The server's own checks hold its rows to what the program writes; one that is not
// is left out all the same.
QVector<ExamEntry> examEntries(QSqlQuery &q, int limit)
{
    QVector<ExamEntry> list;
    while (q.next()) {
        // The paper is checked before the entry is kept, so the `value_or` fallback only fills an
        // entry that the test below drops.
        const std::optional<PaperKind> kind = paperFromCode(q.value(1).toString());
        const ExamEntry entry{QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong()), kind.value_or(PaperKind::AB),
                              q.value(2).toInt(), q.value(3).toInt(), q.value(4).toBool()};
        // Kept only with a known paper code, errors from 0 to `kPaperSlots` and a non-negative
        // time; any other row is skipped without an error.
        if (kind && entry.errors >= 0 && entry.errors <= kPaperSlots && entry.secondsUsed >= 0)
            list.append(entry);
    }
    // The limit is applied after filtering and drops from the front. For example, 12 kept rows
    // with limit 5 remove the first 7 and leave rows 8 to 12.
    if (limit > 0 && list.size() > limit)
        list.remove(0, list.size() - limit);
    return list;
}

// Both statements are prepared here against `db`. When the first fails the second is not tried,
// and `m_unprepared` keeps the first error, which both insert methods return without sending
// anything.
ServerWriter::ServerWriter(const QSqlDatabase &db) : m_exam(db), m_answer(db)
{
    // A server of an older layout has no such functions: every record is told so.
    if (!m_exam.prepare(QStringLiteral("SELECT tavri.deliver_exam(?, ?, ?::uuid, to_timestamp(?), ?, ?, ?, ?, ?,"
                                       " ?::integer[], ?::text[], ?::text[], ?::text[])")))
        m_unprepared = m_exam.lastError();
    else if (!m_answer.prepare(QStringLiteral("SELECT tavri.deliver_answer(?, ?, ?::uuid, to_timestamp(?), ?, ?, ?, ?)")))
        m_unprepared = m_answer.lastError();
}

QSqlError ServerWriter::insertExam(const QUuid &id, int candidateId, const QString &proof, const CorrectedExam &exam)
{
    if (m_unprepared.isValid())
        return m_unprepared;
    QStringList positions, codes, answers, marks;
    // Four parallel lists with one element per statement slot: positions are the bare slot numbers
    // 0, 1, 2 and so on, the other three hold quoted array elements.
    for (int slot = 0; slot < exam.statements.size(); ++slot) {
        const RecordedStatement &s = exam.statements.at(slot);
        positions << QString::number(slot);
        codes << arrayElement(s.questionCode);
        // A blank answer (a space) goes as an unquoted NULL element, so the server gets no answer
        // for that slot instead of a space.
        answers << (s.answer == QLatin1Char(' ') ? QStringLiteral("NULL") : arrayElement(QString(s.answer)));
        marks << arrayElement(QString(s.mark));
    }
    // Wraps the elements as an array literal: three slots give `{0,1,2}` for positions, and an
    // exam with no statements gives `{}`.
    const auto array = [](const QStringList &elements) { return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}'); };
    // Bind positions follow the placeholders of `deliver_exam`; the time goes as seconds since the
    // epoch, which the statement passes to `to_timestamp`.
    m_exam.bindValue(0, nullableText(proof));
    m_exam.bindValue(1, candidateId);
    m_exam.bindValue(2, uuidText(id));
    m_exam.bindValue(3, exam.when.toSecsSinceEpoch());
    m_exam.bindValue(4, exam.category);
    m_exam.bindValue(5, paperCode(exam.kind));
    m_exam.bindValue(6, exam.secondsUsed);
    m_exam.bindValue(7, exam.errors);
    m_exam.bindValue(8, exam.passed);
    m_exam.bindValue(9, array(positions));
    m_exam.bindValue(10, array(codes));
    m_exam.bindValue(11, array(answers));
    m_exam.bindValue(12, array(marks));
    if (!m_exam.exec())
        return m_exam.lastError();
    // `finish` tells the driver no more rows will be fetched from this call, while the statement
    // stays prepared for the next one.
    m_exam.finish();
    return QSqlError();
}

QSqlError ServerWriter::insertAnswer(const QUuid &id, int candidateId, const QString &proof, const PracticeAnswer &answer)
{
    if (m_unprepared.isValid())
        return m_unprepared;
    m_answer.bindValue(0, nullableText(proof));
    m_answer.bindValue(1, candidateId);
    m_answer.bindValue(2, uuidText(id));
    m_answer.bindValue(3, answer.when.toSecsSinceEpoch());
    m_answer.bindValue(4, answer.category);
    m_answer.bindValue(5, answer.questionCode);
    // The answer character goes as one-character text; unlike `insertExam`, a space is sent as it
    // is.
    m_answer.bindValue(6, QString(answer.answer));
    m_answer.bindValue(7, answer.right);
    if (!m_answer.exec())
        return m_answer.lastError();
    m_answer.finish();
    return QSqlError();
}

ServerResultsStore::ServerResultsStore(const QSqlDatabase &db, Candidate candidate, QString pin)
    : m_db(db), m_candidate(std::move(candidate)), m_pin(std::move(pin))
{
}

bool ServerResultsStore::record(const std::function<QSqlError(ServerWriter &, const QString &proof)> &work)
{
    m_problem.clear();
    // The proof is asked for only once per store: the first record signs in with code and PIN and
    // keeps the proof for later records. A refused sign-in records nothing and leaves `m_proof`
    // empty, so the next record tries to sign in again.
    if (m_proof.isEmpty()) {
        const Candidates::SignIn session = Candidates::signIn(m_db, m_candidate.code, m_pin);
        if (session.outcome != Candidates::SignIn::Outcome::SignedIn) {
            m_problem = QStringLiteral("Il server della scuola non ha registrato il risultato: %1").arg(session.message);
            return false;
        }
        m_proof = session.proof;
    }
    QSqlError error;
    if (!m_db.transaction()) {
        error = m_db.lastError();
    } else {
        // A writer is made per record, so its statements are prepared on this connection inside
        // the transaction.
        ServerWriter writer(m_db);
        error = work(writer, m_proof);
        // Commit only when the work succeeded; a failed commit is treated as an error too.
        if (!error.isValid() && !m_db.commit())
            error = m_db.lastError();
    }
    if (!error.isValid())
        return true;
    // Reached on every failure, including when the transaction could not be started.
    m_db.rollback();
    m_problem = QStringLiteral("Il server della scuola non ha registrato il risultato: %1").arg(ServerConnection::describe(error));
    return false;
}

bool ServerResultsStore::recordExam(const CorrectedExam &exam)
{
    return record([&](ServerWriter &writer, const QString &proof) {
        // A new UUID is made on each call of `recordExam`.
        return writer.insertExam(QUuid::createUuid(), m_candidate.id, proof, exam);
    });
}

bool ServerResultsStore::recordPracticeAnswer(const PracticeAnswer &answer)
{
    return record([&](ServerWriter &writer, const QString &proof) {
        return writer.insertAnswer(QUuid::createUuid(), m_candidate.id, proof, answer);
    });
}

bool ServerResultsStore::run(QSqlQuery &q, const QString &sql, const QString &category) const
{
    m_problem.clear();
    // Forward-only, since every reader walks its result once from start to end.
    q.setForwardOnly(true);
    q.prepare(sql);
    // Every reader's SQL takes these three parameters in this order: candidate code, PIN, then
    // category (NULL when empty).
    q.addBindValue(m_candidate.code);
    q.addBindValue(m_pin);
    q.addBindValue(nullableText(category));
    if (q.exec())
        return true;
    m_problem = QStringLiteral("Il server della scuola non ha fornito i risultati: %1").arg(ServerConnection::describe(q.lastError()));
    return false;
}

QVector<ExamEntry> ServerResultsStore::exams(const QString &category, int limit) const
{
    QSqlQuery q(m_db);
    // Columns are listed in the order `examEntries` reads them by index.
    if (!run(q, QStringLiteral("SELECT taken_at, paper, seconds_used, errors, passed FROM tavri.candidate_exams(?, ?, ?)"), category))
        return {};
    return examEntries(q, limit);
}

QVector<ChapterAnswers> ServerResultsStore::chapterAnswers(const QString &category) const
{
    QVector<ChapterAnswers> list;
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT chapter, answered, wrong FROM tavri.candidate_chapters(?, ?, ?)"), category))
        return list;
    // Rows are appended as they come, with no bounds check.
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    return list;
}

QVector<Mistake> ServerResultsStore::mistakes(const QString &category) const
{
    QVector<Mistake> list;
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT category, question_code FROM tavri.candidate_mistakes(?, ?, ?)"), category))
        return list;
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

QVector<DatedAnswer> ServerResultsStore::datedAnswers(const QString &category) const
{
    QVector<DatedAnswer> list;
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT answered_at, question_code, wrong FROM tavri.candidate_answers(?, ?, ?)"), category))
        return list;
    while (q.next())
        list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toBool()});
    return list;
}
