#pragma once

#include "history/ResultsStore.h"

#include <QString>
#include <QVector>
#include <optional>

struct Category;

// A chapter of a category with the answers recorded on its statements.
struct ChapterScore
{
    int chapter = 0; // 1-based
    QString title;
    int answered = 0;
    int wrong = 0;
    // Wrong answers in percent, 0-100; 0 when nothing was answered.
    double percentWrong() const { return answered > 0 ? 100.0 * wrong / answered : 0.0; }
};

// Every chapter of the category, the weakest first: the highest share of wrong
// answers, then the most wrong answers, then chapter order; chapters without answers
// come last, in chapter order. Answers are matched to chapters by the chapter code of
// their QuestionCode; codes of no chapter of the category are left out.
QVector<ChapterScore> chaptersByWeakness(const Category &category, const QVector<ChapterAnswers> &answers);

// The chapter to drill: the weakest one with at least one wrong answer.
std::optional<int> weakestChapter(const QVector<ChapterScore> &ranked);
