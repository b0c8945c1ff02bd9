/*
 * Reads one candidate's exams and answers from the school's server for the instructor's area, and
 * refuses to record. Every query goes through run(), which binds the candidate and the category
 * and keeps the first failure in m_problem; a failed query gives an empty list.
 */
#include "classroom/CandidateResults.h"

#include "classroom/Candidates.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kReadOnly = QStringLiteral("Dall'area istruttore i risultati di un allievo si leggono soltanto.");

} // namespace

CandidateResults::CandidateResults(const QSqlDatabase &db, int candidateId) : m_db(db), m_candidateId(candidateId)
{
}

bool CandidateResults::recordExam(const CorrectedExam &)
{
    m_problem = kReadOnly;
    return false;
}

bool CandidateResults::recordPracticeAnswer(const PracticeAnswer &)
{
    m_problem = kReadOnly;
    return false;
}

// Runs a statement of the candidate's rows; the category is bound twice (a null one
// stands for both categories).
bool CandidateResults::run(QSqlQuery &q, const QString &sql, const QString &category) const
{
    // A null QString-typed value makes "?::text IS NULL" true, so every category passes; a given
    // category makes it false, and "category = ?" then selects that category.
    const QVariant categoryValue = category.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(category);
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(m_candidateId);
    q.addBindValue(categoryValue);
    q.addBindValue(categoryValue);
    if (q.exec())
        return true;
    // Only the first refusal is kept, so a later failing query does not hide the earliest cause.
    if (m_problem.isEmpty())
        m_problem = Candidates::refusal(q.lastError(), QStringLiteral("leggere i risultati degli allievi"),
                                    QStringLiteral("Il server non ha dato i risultati dell'allievo"));
    return false;
}

QVector<ExamEntry> CandidateResults::exams(const QString &category, int limit) const
{
    QSqlQuery q(m_db);
    if (!run(q,
             QStringLiteral("SELECT extract(epoch FROM taken_at)::bigint, paper, seconds_used, errors, passed FROM tavri.exams"
                            " WHERE candidate_id = ? AND (?::text IS NULL OR category = ?) ORDER BY taken_at, received"),
             category))
        return {};
    return examEntries(q, limit);
}

QVector<ChapterAnswers> CandidateResults::chapterAnswers(const QString &category) const
{
    QVector<ChapterAnswers> list;
    QSqlQuery q(m_db);
    // Any mark other than 'V' counts as wrong: 12 answers with 3 such marks give {chapter, 12, 3}.
    if (!run(q,
             QStringLiteral("SELECT chapter, count(*), count(*) FILTER (WHERE mark <> 'V') FROM tavri.answers"
                            " WHERE candidate_id = ? AND (?::text IS NULL OR category = ?) GROUP BY chapter ORDER BY chapter"),
             category))
        return list;
    while (q.next()) {
        const ChapterAnswers a{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
        // Rows with counts outside answered ≥ 1 and 0 ≤ wrong ≤ answered are dropped.
        if (a.answered >= 1 && a.wrong >= 0 && a.wrong <= a.answered)
            list.append(a);
    }
    return list;
}

QVector<Mistake> CandidateResults::mistakes(const QString &category) const
{
    QVector<Mistake> list;
    QSqlQuery q(m_db);
    // DISTINCT ON with received DESC keeps only each question's latest answer, so a question stays
    // a mistake only while that latest mark is not 'V'.
    if (!run(q,
             QStringLiteral("SELECT category, question_code FROM ("
                            " SELECT DISTINCT ON (category, question_code) category, question_code, mark FROM tavri.answers"
                            " WHERE candidate_id = ? AND (?::text IS NULL OR category = ?)"
                            " ORDER BY category, question_code, received DESC) latest"
                            " WHERE mark <> 'V' ORDER BY category, question_code"),
             category))
        return list;
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

QVector<DatedAnswer> CandidateResults::datedAnswers(const QString &category) const
{
    QVector<DatedAnswer> list;
    QSqlQuery q(m_db);
    // Times are floored to whole seconds since the epoch; the third value is true for a wrong
    // answer.
    if (!run(q,
             QStringLiteral("SELECT floor(extract(epoch FROM answered_at))::bigint, question_code, mark <> 'V' FROM tavri.answers"
                            " WHERE candidate_id = ? AND (?::text IS NULL OR category = ?) ORDER BY received"),
             category))
        return list;
    while (q.next())
        list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toBool()});
    return list;
}
