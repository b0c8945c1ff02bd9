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
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

// The server's own checks hold its rows to what the program writes; one that is not
// is left out all the same.
QVector<ExamEntry> examEntries(QSqlQuery &q, int limit)
{
    QVector<ExamEntry> list;
    while (q.next()) {
        const std::optional<PaperKind> kind = paperFromCode(q.value(1).toString());
        const ExamEntry entry{QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong()), kind.value_or(PaperKind::AB),
                              q.value(2).toInt(), q.value(3).toInt(), q.value(4).toBool()};
        if (kind && entry.errors >= 0 && entry.errors <= kPaperSlots && entry.secondsUsed >= 0)
            list.append(entry);
    }
    if (limit > 0 && list.size() > limit)
        list.remove(0, list.size() - limit);
    return list;
}

ServerWriter::ServerWriter(const QSqlDatabase &db) : m_exam(db), m_answer(db)
{
    m_exam.prepare(QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                  " VALUES (?, ?, to_timestamp(?), ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
    m_answer.prepare(QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark,"
                                    " exam_id, slot) VALUES (?, ?, to_timestamp(?), ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
}

QUuid ServerWriter::statementId(const QUuid &examId, int slot)
{
    return QUuid::createUuidV5(examId, QString::number(slot));
}

QSqlError ServerWriter::insertExam(const QUuid &id, int candidateId, const CorrectedExam &exam)
{
    m_exam.bindValue(0, uuidText(id));
    m_exam.bindValue(1, candidateId);
    m_exam.bindValue(2, exam.when.toSecsSinceEpoch());
    m_exam.bindValue(3, exam.category);
    m_exam.bindValue(4, paperCode(exam.kind));
    m_exam.bindValue(5, exam.secondsUsed);
    m_exam.bindValue(6, exam.errors);
    m_exam.bindValue(7, exam.passed);
    if (!m_exam.exec())
        return m_exam.lastError();
    m_exam.finish();
    for (int slot = 0; slot < exam.statements.size(); ++slot) {
        const RecordedStatement &s = exam.statements.at(slot);
        const QSqlError error =
            insertStatement(statementId(id, slot), candidateId, exam.when, exam.category, s.questionCode, s.answer, s.mark, id, slot);
        if (error.isValid())
            return error;
    }
    return QSqlError();
}

QSqlError ServerWriter::insertAnswer(const QUuid &id, int candidateId, const PracticeAnswer &answer)
{
    return insertStatement(id, candidateId, answer.when, answer.category, answer.questionCode, answer.answer,
                           answer.right ? QLatin1Char('V') : QLatin1Char('R'), QUuid(), -1);
}

QSqlError ServerWriter::insertStatement(const QUuid &id, int candidateId, const QDateTime &when, const QString &category,
                                        const QString &questionCode, QChar answer, QChar mark, const QUuid &examId, int slot)
{
    m_answer.bindValue(0, uuidText(id));
    m_answer.bindValue(1, candidateId);
    m_answer.bindValue(2, when.toSecsSinceEpoch());
    m_answer.bindValue(3, category);
    m_answer.bindValue(4, questionCode);
    m_answer.bindValue(5, nullableText(answer == QLatin1Char(' ') ? QString() : QString(answer)));
    m_answer.bindValue(6, QString(mark));
    m_answer.bindValue(7, nullableText(examId.isNull() ? QString() : uuidText(examId)));
    m_answer.bindValue(8, slot < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(slot));
    if (!m_answer.exec())
        return m_answer.lastError();
    m_answer.finish();
    return QSqlError();
}

ServerResultsStore::ServerResultsStore(const QSqlDatabase &db, Candidate candidate, QString pin)
    : m_db(db), m_candidate(std::move(candidate)), m_pin(std::move(pin))
{
}

bool ServerResultsStore::record(const std::function<QSqlError(ServerWriter &)> &work)
{
    m_problem.clear();
    QSqlError error;
    if (!m_db.transaction()) {
        error = m_db.lastError();
    } else {
        ServerWriter writer(m_db);
        error = work(writer);
        if (!error.isValid() && !m_db.commit())
            error = m_db.lastError();
    }
    if (!error.isValid())
        return true;
    m_db.rollback();
    m_problem = QStringLiteral("Il server della scuola non ha registrato il risultato: %1").arg(ServerConnection::describe(error));
    return false;
}

bool ServerResultsStore::recordExam(const CorrectedExam &exam)
{
    return record([&](ServerWriter &writer) { return writer.insertExam(QUuid::createUuid(), m_candidate.id, exam); });
}

bool ServerResultsStore::recordPracticeAnswer(const PracticeAnswer &answer)
{
    return record([&](ServerWriter &writer) { return writer.insertAnswer(QUuid::createUuid(), m_candidate.id, answer); });
}

bool ServerResultsStore::run(QSqlQuery &q, const QString &sql, const QString &category) const
{
    m_problem.clear();
    q.setForwardOnly(true);
    q.prepare(sql);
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
