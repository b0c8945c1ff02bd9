/*
 * Tallies each chapter's stems and true and false statements in one pass over the bank's records,
 * then adds the chapters together into the totals. Each chapter remembers the stem of its own last
 * record, so records of different chapters may be mixed without breaking stem counts.
 */
#include "core/QuestionCount.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"

#include <optional>

ChapterCount &ChapterCount::operator+=(const ChapterCount &other)
{
    stems += other.stems;
    trueStatements += other.trueStatements;
    falseStatements += other.falseStatements;
    return *this;
}

QuestionCounts countQuestions(const QuestionBank &bank, int chapterCount, int chapterCodeOffset)
{
    QuestionCounts counts;
    counts.chapters.resize(chapterCount);
    // The stem of each chapter's previous record; none before the chapter's first record.
    QList<std::optional<QString>> previousStem(chapterCount);
    // Index 0 is the bank file's first line and never a statement, so the walk starts at 1.
    for (int index = 1; index <= bank.lastIndex(); ++index) {
        const QuestionRecord record(bank.record(index));
        const int chapter = record.chapterCode() - chapterCodeOffset;
        // A code outside the chapters is skipped: with offset 10 and 3 chapters, code 12 is
        // chapter 2, while codes 10 and 14 count nowhere.
        if (chapter < 1 || chapter > chapterCount)
            continue;
        ChapterCount &count = counts.chapters[chapter - 1];
        std::optional<QString> &previous = previousStem[chapter - 1];
        const QString stem = record.stemText();
        // An empty optional never equals a string, so each chapter's first record opens a stem;
        // stems "001", "001", "002" count 2.
        if (previous != stem)
            ++count.stems;
        previous = stem;
        if (record.correctAnswer() == QLatin1Char('V'))
            ++count.trueStatements;
        else
            ++count.falseStatements;
    }
    for (const ChapterCount &count : std::as_const(counts.chapters))
        counts.totals += count;
    return counts;
}
