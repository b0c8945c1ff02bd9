/*
 * Builds practice lists from a chapter, from block keys or from a typed number, and works on their
 * blocks: it finds a block's records by key, mixes entries inside each block and counts blocks.
 * Every block test compares the first five bytes of raw records, so two entries belong together
 * only when those bytes match.
 */
#include "practice/PracticeList.h"

#include "core/ChapterTable.h"
#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "platform/Cp1252.h"
#include "platform/Random.h"

#include <cmath>
#include <utility>

PracticeList chapterPracticeList(const ChapterTable &table, int chapter)
{
    PracticeList list;
    const std::optional<ChapterRange> range = table.find(chapter);
    if (!range)
        return list;
    // The range is inclusive at both ends: a chapter from 10 to 12 gives 10, 11 and 12.
    for (int i = range->first; i <= range->last; ++i)
        list << qint16(i);
    return list;
}

PracticeList blockIndices(const QuestionBank &bank, const QString &blockKey)
{
    // A key is digits; one that Windows-1252 cannot write matches no record.
    QByteArray key;
    if (!Cp1252::encode(blockKey, &key))
        return {};
    PracticeList indices;
    int j = 1;
    // The scan finds the first record with the key and then takes only the unbroken run from
    // there; a record with the same key that comes after a different key is left out.
    while (j <= bank.lastIndex() && blockKeyOf(bank, j) != key)
        ++j;
    for (int k = j; k <= bank.lastIndex() && blockKeyOf(bank, k) == key; ++k)
        indices << qint16(k);
    return indices;
}

PracticeList blocksPracticeList(const QuestionBank &bank, const QStringList &keys)
{
    PracticeList list;
    for (const QString &key : keys)
        list += blockIndices(bank, key);
    return list;
}

PracticeList jumpPracticeList(const QuestionBank &bank, const QString &number, Random &random)
{
    if (number.size() == 5) {
        PracticeList list = blockIndices(bank, number);
        ShuffleWithinBlocks(list, bank, random);
        return list;
    }
    if (number.size() == 7) {
        const QString key = number.left(5);
        const QString statement = number.right(2);
        // This is a linear scan, and the first record whose key matches and whose statement text
        // equals the last two characters wins.
        for (int i = 1; i <= bank.lastIndex(); ++i) {
            const QuestionRecord record(bank.record(i));
            if (record.blockKey() == key && record.statementText() == statement)
                return {qint16(i)};
        }
    }
    return {};
}

QByteArrayView blockKeyOf(const QuestionBank &bank, int index)
{
    // An index outside the bank gives an empty view, and empty views compare equal, so
    // neighbouring out-of-range entries count as one block.
    if (!bank.contains(index))
        return QByteArrayView();
    const QByteArrayView record = bank.recordBytes(index);
    return record.first(qMin<qsizetype>(5, record.size()));
}

void ShuffleWithinBlocks(PracticeList &list, const QuestionBank &bank, Random &random)
{
    const int size = int(list.size());
    int s = 0;
    while (s < size) {
        const QByteArrayView key = blockKeyOf(bank, list[s]);
        int e = s + 1;
        while (e < size && blockKeyOf(bank, list[e]) == key)
            ++e;
        const int length = e - s;
        // Each entry of the block is swapped with a random one in the same block: for a block at 4
        // to 6 (length 3), a draw of 0.7 gives r = 4 + floor(2.1) = 6.
        for (int k = s; k < e; ++k) {
            // The draw is below 1, so the product stays below the block's length; the
            // bound only guards against a generator that breaks that promise.
            const int r = s + qMin(int(std::floor(length * double(random.next()))), length - 1);
            std::swap(list[k], list[r]);
        }
        s = e;
    }
}

int countBlocks(const PracticeList &list, const QuestionBank &bank)
{
    int blocks = 0;
    QByteArrayView previous;
    for (int i = 0; i < list.size(); ++i) {
        const QByteArrayView key = blockKeyOf(bank, list[i]);
        // The first entry always starts a block; after that, a block starts wherever the key
        // differs from the one before, so a key that comes back later counts again.
        if (i == 0 || key != previous)
            ++blocks;
        previous = key;
    }
    return blocks;
}
