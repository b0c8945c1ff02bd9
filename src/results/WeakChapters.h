#pragma once

#include "results/ResultsStore.h"

#include <QString>
#include <QVector>
#include <optional>

struct Category;

// A chapter of a category with the answers recorded on its statements.
struct ChapterScore
{
    // Fewer answers than this say too little about a chapter to call it weak.
    static constexpr int kMinAnswersToJudge = 10;

    QString category; // "AB" or "AM"
    int chapter = 0;  // 1-based
    QString title;
    int answered = 0;
    int wrong = 0;
    // Wrong answers in percent, 0-100; 0 when nothing was answered.
    double percentWrong() const { return answered > 0 ? 100.0 * wrong / answered : 0.0; }
    bool isJudged() const { return answered >= kMinAnswersToJudge; }
};

// The one order of chapters from the weakest, wherever chapters are ranked (the history
// screen, the instructor's report): first the chapters with at least kMinAnswersToJudge
// answers, then those with fewer, then those without any; within each group the highest
// share of wrong answers first, then the most wrong answers. Chapters equal in all of
// that keep the order they are given in (category, then chapter order).
void sortByWeakness(QVector<ChapterScore> &chapters);

// Every chapter of the category, ranked. Answers are matched to chapters by the chapter
// code of their QuestionCode; codes of no chapter of the category are left out.
QVector<ChapterScore> chaptersByWeakness(const Category &category, const QVector<ChapterAnswers> &answers);

// The chapters of both categories (AB, then AM) that hold answers, ranked.
QVector<ChapterScore> answeredChaptersByWeakness(const QVector<ChapterAnswers> &answers);

// The weakest chapter of a ranking: the first, when it has enough answers to judge and
// at least one of them wrong. Nothing otherwise.
std::optional<ChapterScore> weakestChapter(const QVector<ChapterScore> &ranked);
