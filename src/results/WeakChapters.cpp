/*
 * Turns answer counts per chapter code into ranked chapter scores. scoresOf lays out one zero
 * score for each chapter of a category and adds the counts onto it. sortByWeakness orders any list
 * of scores. weakestChapter reads only the first entry, so it expects a list that is already
 * ranked.
 */
#include "results/WeakChapters.h"

#include "core/Category.h"

#include <algorithm>

namespace {

QVector<ChapterScore> scoresOf(const Category &category, const QVector<ChapterAnswers> &answers)
{
    QVector<ChapterScore> scores;
    for (int i = 0; i < category.chapters.count(); ++i)
        scores.append({category.shortName, i + 1, category.chapterNames.value(i), 0, 0});
    for (const ChapterAnswers &a : answers) {
        // Chapter codes are shifted by the category's offset to a 1-based number; a code outside 1
        // to the chapter count belongs to no chapter here and is dropped.
        const int chapter = a.chapterCode - category.chapterCodeOffset;
        if (chapter >= 1 && chapter <= scores.size()) {
            scores[chapter - 1].answered += a.answered;
            scores[chapter - 1].wrong += a.wrong;
        }
    }
    return scores;
}

// 0: judged, 1: too few answers, 2: none.
int group(const ChapterScore &s)
{
    return s.isJudged() ? 0 : s.answered > 0 ? 1 : 2;
}

} // namespace

void sortByWeakness(QVector<ChapterScore> &chapters)
{
    std::stable_sort(chapters.begin(), chapters.end(), [](const ChapterScore &x, const ChapterScore &y) {
        if (group(x) != group(y))
            return group(x) < group(y);
        // x.wrong / x.answered > y.wrong / y.answered, in whole numbers.
        const qint64 lhs = qint64(x.wrong) * y.answered;
        const qint64 rhs = qint64(y.wrong) * x.answered;
        // Cross-multiplying in 64 bits compares the shares without division or int overflow. For
        // example, 3 wrong of 10 against 5 wrong of 20 gives 3 × 20 = 60 against 5 × 10 = 50, so
        // 30% ranks above 25%.
        if (lhs != rhs)
            return lhs > rhs;
        return x.wrong > y.wrong;
    });
}

QVector<ChapterScore> chaptersByWeakness(const Category &category, const QVector<ChapterAnswers> &answers)
{
    QVector<ChapterScore> scores = scoresOf(category, answers);
    sortByWeakness(scores);
    return scores;
}

QVector<ChapterScore> answeredChaptersByWeakness(const QVector<ChapterAnswers> &answers)
{
    static const Category categories[] = {Category::ab(), Category::am()};
    QVector<ChapterScore> scores;
    for (const Category &category : categories) {
        for (const ChapterScore &s : scoresOf(category, answers)) {
            if (s.answered > 0)
                scores.append(s);
        }
    }
    sortByWeakness(scores);
    return scores;
}

std::optional<ChapterScore> weakestChapter(const QVector<ChapterScore> &ranked)
{
    if (!ranked.isEmpty() && ranked.first().isJudged() && ranked.first().wrong > 0)
        return ranked.first();
    return std::nullopt;
}
