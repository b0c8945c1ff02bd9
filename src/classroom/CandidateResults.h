#pragma once

#include "results/ResultsStore.h"

#include <QSqlDatabase>
#include <QString>

// One candidate's results on the school's server as the instructors' role reads them,
// by the candidate's id and without their PIN: the same rows the candidate's own
// history shows. Read-only: recording is refused. A read that fails returns nothing and
// sets problemMessage(), which keeps the first failure.
class CandidateResults : public ResultsStore
{
public:
    CandidateResults(const QSqlDatabase &db, int candidateId);

    bool recordExam(const CorrectedExam &exam) override;
    bool recordPracticeAnswer(const PracticeAnswer &answer) override;

    QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const override;
    QVector<ChapterAnswers> chapterAnswers(const QString &category) const override;
    QVector<Mistake> mistakes(const QString &category = QString()) const override;
    QVector<DatedAnswer> datedAnswers(const QString &category) const override;

    // The Italian message of the first failure; empty while everything succeeded.
    const QString &problemMessage() const { return m_problem; }

private:
    bool run(QSqlQuery &q, const QString &sql, const QString &category) const;

    QSqlDatabase m_db;
    int m_candidateId;
    mutable QString m_problem;
};
