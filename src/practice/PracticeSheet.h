#pragma once

#include "practice/PracticeList.h"

#include <QString>

class QuestionBank;

// What a saved practice sheet holds: the list and the state of the sheet at saving.
struct SavedPracticeSheet
{
    PracticeList list;
    // Two characters per entry: the answer given ("V" or "F") and its result ("V" right,
    // "R" wrong); two blanks while unanswered.
    QString answerMarks;
    // List index of the first entry of the block on show.
    int pageOffset = 0;
    // 1-based number of the block on show, and the number of blocks.
    int blockNumber = 1;
    int blockCount = 0;
    // 1-based position of the statement on show within its block.
    int position = 1;
    int answered = 0;
    int right = 0;
};

// A practice sheet: a practice list worked through one block at a time, each first
// answer judged at once and counted in the totals. A block shows at most 50 positions;
// the entry at position p is the one at list index pageOffset + p - 1.
class PracticeSheet
{
public:
    static constexpr int kMaxPositions = 50;

    // The list must hold at least one statement of bank; the first block is open, no
    // position current.
    PracticeSheet(const QuestionBank &bank, PracticeList list);

    const QuestionBank &bank() const { return *m_bank; }
    const PracticeList &list() const { return m_list; }
    // The record of the entry at a list index.
    QString record(int listIndex) const;

    // The answer given to the entry at a list index ("V", "F" or a blank) and its result
    // ("V" right, "R" wrong, a blank while unanswered).
    QChar givenAnswer(int listIndex) const { return m_marks.at(2 * listIndex); }
    QChar result(int listIndex) const { return m_marks.at(2 * listIndex + 1); }
    const QString &answerMarks() const { return m_marks; }

    int answered() const { return m_answered; }
    int right() const { return m_right; }
    // The share of right answers in percent, rounded to the nearest whole number with
    // halves to even; 0 before the first answer.
    int percentRight() const;
    // What the totals read: "7 (70%)" right and "3 (30%)" wrong, "0 (0%)" both before
    // the first answer.
    QString rightText() const;
    QString wrongText() const;

    // The block on show: its first list index, the positions it shows (at most 50) and
    // the list index after its last entry.
    int pageOffset() const { return m_pageOffset; }
    int blockLength() const { return m_blockLength; }
    int blockEnd() const { return m_blockEnd; }
    bool hasPreviousBlock() const { return m_pageOffset != 0; }
    bool hasNextBlock() const { return m_blockEnd < m_list.size(); }
    int blockNumber() const { return m_blockNumber; }
    int blockCount() const { return m_blockCount; }
    // "2/14": the block on show and the number of blocks.
    QString blockNumberText() const;
    // The position tile p is on show: a block of one statement shows no tiles.
    bool positionShown(int p) const { return p >= 1 && p <= m_blockLength && m_blockLength > 1; }

    // Lays out the block that starts at list index start; no position is current.
    void openBlock(int start);
    // The block before and after the one on show, opened with the block number moved on.
    void previousBlock();
    void nextBlock();

    // The position on show (1-50); 0 while none is, -1 while a redisplay is forced.
    int currentPosition() const { return m_position; }
    void setCurrentPosition(int position) { m_position = position; }
    int listIndexAt(int position) const { return m_pageOffset + position - 1; }
    // The position delta places from the one on show, kept within the block (the
    // first when none is on show).
    int positionAfter(int delta) const;

    // Judges the answer ("V" or "F") to the statement on show and returns its result,
    // "V" or "R". Only the first answer to an entry is recorded and counted.
    QChar answer(QChar letter);

    // Where a right answer leads: the next position of the block, the next block, or
    // nowhere (the last statement of the list, or position 50).
    enum class Advance { Stay, ShowPosition, NextBlock };
    Advance advanceAfterRight(int *position) const;

    // The beep rule for the figure of the statement about to be shown: true when it is
    // a figure and not the one shown last. The figure (0 for none) becomes the last one.
    bool noteFigure(int figure);

    SavedPracticeSheet saved() const;
    // Puts a reopened sheet in place of this one: list, marks, totals and block numbers
    // as saved. The caller then lays out the saved block and shows the saved position.
    void restore(const SavedPracticeSheet &saved);

private:
    QByteArrayView keyAt(int listIndex) const;

    const QuestionBank *m_bank;
    PracticeList m_list;
    QString m_marks;
    int m_answered = 0;
    int m_right = 0;
    int m_pageOffset = 0;
    int m_blockLength = 0;
    int m_blockEnd = 0;
    int m_blockNumber = 1;
    int m_blockCount = 0;
    int m_position = 0;
    int m_lastFigure = 0;
};
