/*
 * Ranks the chapters of a category by how often they were answered wrongly. chaptersByWeakness
 * makes one score per chapter, adds the recorded answers onto those scores and sorts them.
 * weakestChapter reads only the head of the ranking that chaptersByWeakness returns.
 */
#include "history/WeakChapters.h"

#include "core/Category.h"

#include <algorithm>

QVector<ChapterScore> chaptersByWeakness(const Category &category, const QVector<ChapterAnswers> &answers)
{
    QVector<ChapterScore> scores;
    for (int i = 0; i < category.chapters.count(); ++i) {
        ChapterScore score;
        score.chapter = i + 1;
        score.title = category.chapterNames.value(i);
        scores.append(score);
    }
    for (const ChapterAnswers &a : answers) {
        // The category's offset shifts the chapter codes: with offset 10, code 13 lands on chapter
        // 3. A code outside 1 to the chapter count is dropped.
        const int chapter = a.chapterCode - category.chapterCodeOffset;
        if (chapter >= 1 && chapter <= scores.size()) {
            scores[chapter - 1].answered += a.answered;
            scores[chapter - 1].wrong += a.wrong;
        }
    }
    std::stable_sort(scores.begin(), scores.end(), [](const ChapterScore &x, const ChapterScore &y) {
        if ((x.answered > 0) != (y.answered > 0))
            return x.answered > 0;
        // x.wrong / x.answered > y.wrong / y.answered, in whole numbers.
        const qint64 lhs = qint64(x.wrong) * y.answered;
        // Cross-multiplying avoids division by zero and rounding. For 2 wrong of 5 against 1 wrong
        // of 3, the code compares 2*3=6 with 1*5=5, so the first chapter ranks weaker. The 64-bit
        // products of two ints cannot overflow.
        const qint64 rhs = qint64(y.wrong) * x.answered;
        if (lhs != rhs)
            return lhs > rhs;
        return x.wrong > y.wrong;
    });
    return scores;
}

std::optional<int> weakestChapter(const QVector<ChapterScore> &ranked)
{
    if (!ranked.isEmpty() && ranked.first().wrong > 0)
        return ranked.first().chapter;
    return std::nullopt;
}
