#pragma once

#include "results/ResultsStore.h"

#include <QMap>
#include <QVector>
#include <utility>

// A candidate's results held in memory, as the history screen of a classroom PC reads
// them: taken once from the school's server (plus what still waits on the PC for it),
// then kept up to date with what the candidate records while the screen is open, so a
// drill shows at once without asking the server again. It keeps what the reads need,
// the exams, the counts per chapter, each statement's latest mark and every answer
// with its time.
class ResultsSnapshot : public ResultsStore
{
public:
    ResultsSnapshot() = default;
    // What the store gives of both categories.
    explicit ResultsSnapshot(const ResultsStore &from);

    bool recordExam(const CorrectedExam &exam) override;
    bool recordPracticeAnswer(const PracticeAnswer &answer) override;

    QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const override;
    QVector<ChapterAnswers> chapterAnswers(const QString &category) const override;
    QVector<Mistake> mistakes(const QString &category = QString()) const override;
    QVector<DatedAnswer> datedAnswers(const QString &category) const override;

private:
    void answered(const QString &category, const QDateTime &when, const QString &questionCode, bool wrong);

    QVector<std::pair<QString, ExamEntry>> m_exams; // with their category
    QMap<QString, QMap<int, ChapterAnswers>> m_chapters;
    // Whether the latest answer to a statement (category, QuestionCode) was wrong.
    QMap<std::pair<QString, QString>, bool> m_latestWrong;
    QMap<QString, QVector<DatedAnswer>> m_answers; // by category, in the order recorded
};
