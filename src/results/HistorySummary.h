#pragma once

#include "results/Readiness.h"
#include "results/ResultsStore.h"
#include "results/WeakChapters.h"

#include <QVector>
#include <optional>

struct Category;

// What the history screen shows of one category, read from the store in one go.
struct HistorySummary
{
    // The exams the chart and the list show, at most this many.
    static constexpr int kExamsShown = 30;

    // The latest exams of the category, oldest first.
    QVector<ExamEntry> exams;
    // Every chapter, the weakest first.
    QVector<ChapterScore> chapters;
    // The bank indices of the mistake list, in bank order, at most 200.
    QVector<qint16> mistakes;
    // Readiness for the exam on the latest exams, under the default rule.
    ExamStanding standing;
    // The weakest chapter, to drill (weakestChapter: enough answers, some wrong).
    std::optional<int> weakest;

    static HistorySummary read(const ResultsStore &store, const Category &category);
};
