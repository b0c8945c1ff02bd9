/*
 * Fills a HistorySummary from four store queries for the category: the recent exams and their
 * standing, the chapter answers ranked by weakness, and the codes of mistakes turned into bank
 * indices.
 */
#include "results/HistorySummary.h"

#include "core/Category.h"
#include "results/MistakeList.h"

HistorySummary HistorySummary::read(const ResultsStore &store, const Category &category)
{
    HistorySummary summary;
    summary.exams = store.exams(category.shortName, kExamsShown);
    summary.standing = examStanding(summary.exams, ReadinessRule());
    summary.chapters = chaptersByWeakness(category, store.chapterAnswers(category.shortName));
    // The set drops codes that repeat across several recorded mistakes.
    QSet<QString> codes;
    for (const Mistake &m : store.mistakes(category.shortName))
        codes.insert(m.questionCode);
    summary.mistakes = mistakeList(category.bank, codes);
    if (const std::optional<ChapterScore> weakest = weakestChapter(summary.chapters))
        summary.weakest = weakest->chapter;
    return summary;
}
