/*
 * Tracks a practice sheet shown one block at a time: the list, a marks string with two characters
 * per entry, the answer totals, and the block on show with its number and current position.
 * openBlock finds where a block ends by comparing keys forward and caps its positions at 50;
 * previousBlock and nextBlock move the block number along with it. answer records only the first
 * answer to each entry, and saved and restore carry the whole state to and from a
 * SavedPracticeSheet.
 */
#include "practice/PracticeSheet.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"

#include <algorithm>
#include <cmath>

PracticeSheet::PracticeSheet(const QuestionBank &bank, PracticeList list)
    : m_bank(&bank), m_list(std::move(list)), m_marks(2 * m_list.size(), QLatin1Char(' '))
{
    // The block count is taken from the list once, here; only restore replaces it afterwards.
    m_blockCount = countBlocks(m_list, bank);
    // openBlock leaves the position at 0, so no statement is current yet.
    openBlock(0);
}

QString PracticeSheet::record(int listIndex) const
{
    // A list index out of range gives an empty record rather than failing.
    return listIndex >= 0 && listIndex < m_list.size() ? m_bank->recordOrEmpty(m_list[listIndex]) : QString();
}

QByteArrayView PracticeSheet::keyAt(int listIndex) const
{
    return listIndex >= 0 && listIndex < m_list.size() ? blockKeyOf(*m_bank, m_list[listIndex]) : QByteArrayView();
}

int PracticeSheet::percentRight() const
{
    if (m_answered < 1)
        return 0;
    // Under the default rounding mode, nearbyint sends halves to even: 1 right out of 8 is 12.5
    // and gives 12.
    return int(std::nearbyint(m_right * 100.0 / m_answered));
}

QString PracticeSheet::rightText() const
{
    if (m_answered < 1)
        return QStringLiteral("0 (0%)");
    return QStringLiteral("%1 (%2%)").arg(m_right).arg(percentRight());
}

QString PracticeSheet::wrongText() const
{
    if (m_answered < 1)
        return QStringLiteral("0 (0%)");
    // The wrong share is the complement of the rounded right one, so the two always add up to 100:
    // 1 right out of 8 gives 12% and 88%.
    return QStringLiteral("%1 (%2%)").arg(m_answered - m_right).arg(100 - percentRight());
}

QString PracticeSheet::blockNumberText() const
{
    return QStringLiteral("%1/%2").arg(m_blockNumber).arg(m_blockCount);
}

void PracticeSheet::openBlock(int start)
{
    const QByteArrayView key = keyAt(start);
    int end = start + 1;
    // The block runs while the keys match the key of its first entry; end ends up one past its
    // last entry.
    while (end < m_list.size() && keyAt(end) == key)
        ++end;
    m_pageOffset = start;
    m_blockEnd = end;
    // A run longer than 50 shows only its first 50 entries, but blockEnd still points past the
    // whole run, so nextBlock opens after the rest of it.
    m_blockLength = qMin(end - start, kMaxPositions);
    m_position = 0;
}

// The block before is the whole run that ends just before the block on show, even when
// its key comes up again elsewhere in the list.
void PracticeSheet::previousBlock()
{
    if (!hasPreviousBlock())
        return;
    const QByteArrayView key = keyAt(m_pageOffset - 1);
    int start = m_pageOffset - 1;
    // Walks back from the entry just before the block on show for as long as the key matches.
    while (start > 0 && keyAt(start - 1) == key)
        --start;
    --m_blockNumber;
    openBlock(start);
}

void PracticeSheet::nextBlock()
{
    if (!hasNextBlock())
        return;
    ++m_blockNumber;
    openBlock(m_blockEnd);
}

QChar PracticeSheet::answer(QChar letter)
{
    const int index = listIndexAt(m_position);
    // The result is judged on every call, even when the entry has already been answered.
    const QChar result = QuestionRecord(record(index)).correctAnswer() == letter ? QLatin1Char('V') : QLatin1Char('R');
    // Marks and totals change only while both characters of the entry are still blank.
    if (givenAnswer(index) == QLatin1Char(' ') && this->result(index) == QLatin1Char(' ')) {
        m_marks[2 * index] = letter;
        m_marks[2 * index + 1] = result;
        ++m_answered;
        if (result == QLatin1Char('V'))
            ++m_right;
    }
    return result;
}

PracticeSheet::Advance PracticeSheet::advanceAfterRight(int *position) const
{
    // At position 50 the sheet stays, even when another block follows.
    if (m_position >= kMaxPositions)
        return Advance::Stay;
    // Below position 50, the next position is chosen if the block shows it; otherwise the next
    // block is chosen if there is one, so a block of one statement always leads on to the next
    // block.
    const int next = m_position + 1;
    if (positionShown(next)) {
        *position = next;
        return Advance::ShowPosition;
    }
    return hasNextBlock() ? Advance::NextBlock : Advance::Stay;
}

bool PracticeSheet::noteFigure(int figure)
{
    // Figure 0 never beeps and resets the last figure, so the same figure shown after a statement
    // without one beeps again.
    const bool beep = figure != 0 && figure != m_lastFigure;
    m_lastFigure = figure;
    return beep;
}

SavedPracticeSheet PracticeSheet::saved() const
{
    SavedPracticeSheet s;
    s.list = m_list;
    s.answerMarks = m_marks;
    s.pageOffset = m_pageOffset;
    s.blockNumber = m_blockNumber;
    s.blockCount = m_blockCount;
    s.position = m_position;
    s.answered = m_answered;
    s.right = m_right;
    return s;
}

void PracticeSheet::restore(const SavedPracticeSheet &saved)
{
    m_list = saved.list;
    m_marks = saved.answerMarks;
    m_answered = saved.answered;
    m_right = saved.right;
    m_blockNumber = saved.blockNumber;
    m_blockCount = saved.blockCount;
    // The block length and end are worked out again from the list; the saved position is not taken
    // over, because openBlock sets the position to 0.
    openBlock(saved.pageOffset);
}

int PracticeSheet::positionAfter(int delta) const
{
    // While no position is on show (0, or -1 during a forced redisplay), the first position is
    // returned whatever the delta.
    if (m_position < 1)
        return 1;
    // Otherwise the result is kept within the block: position 48 in a block of 50 with a delta of
    // 5 gives 50.
    return std::clamp(m_position + delta, 1, m_blockLength);
}
