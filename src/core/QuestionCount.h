#pragma once

#include <QList>

class QuestionBank;

// How many question stems, true and false statements a chapter holds.
struct ChapterCount
{
    int stems = 0;
    int trueStatements = 0;
    int falseStatements = 0;

    int statements() const { return trueStatements + falseStatements; }
    ChapterCount &operator+=(const ChapterCount &other);
};

struct QuestionCounts
{
    // Element i is chapter i + 1.
    QList<ChapterCount> chapters;
    ChapterCount totals;
};

// Counts the statements of chapters 1 to chapterCount by the chapter code each record
// carries (chapter + chapterCodeOffset), not by where it sits in the bank, so a record
// placed in another chapter's range still counts for its own. Within a chapter a new
// stem starts whenever a record's stem number differs from that of the chapter's
// previous record; an answer other than "V" counts as false.
QuestionCounts countQuestions(const QuestionBank &bank, int chapterCount, int chapterCodeOffset);
