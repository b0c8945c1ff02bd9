#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QVector>

class ChapterTable;
class QuestionBank;
class Random;

// The bank indices a practice sheet works through, in the order practised. Every entry
// is a statement of the sheet's bank (1 or more). A block is a maximal run of
// consecutive entries whose records share a BlockKey: the statements of one stem.
using PracticeList = QVector<qint16>;

// The most entries a practice list may hold: a saved sheet counts them in 16 bits.
constexpr int kMaxPracticeEntries = 32767;

// The statements of chapter n (1-based) in bank order; empty when the table has no
// such chapter.
PracticeList chapterPracticeList(const ChapterTable &table, int chapter);

// The bank indices of a block: the run of consecutive records from the first record
// whose BlockKey is key (empty when the bank has none).
PracticeList blockIndices(const QuestionBank &bank, const QString &key);

// The blocks named by keys, in the order written; a key written twice gives its block
// twice. A key that names no block adds nothing.
PracticeList blocksPracticeList(const QuestionBank &bank, const QStringList &keys);

// The practice list of a number typed to jump to a block or a statement: five
// characters are a BlockKey (the block's statements, mixed), seven a BlockKey and a
// statement number (the first such statement alone). Empty when the number has another
// length or the bank holds nothing it names.
PracticeList jumpPracticeList(const QuestionBank &bank, const QString &number, Random &random);

// Mixes the statements inside each block of list and leaves the blocks in their order:
// for each block from s to e (exclusive) and each k from s to e - 1, the entry at k is
// swapped with the one at s + floor((e - s) * u) for a fresh draw u.
void ShuffleWithinBlocks(PracticeList &list, const QuestionBank &bank, Random &random);

// The BlockKey of a bank index (empty when the bank has no such statement), as a view
// into the bank's record.
QByteArrayView blockKeyOf(const QuestionBank &bank, int index);

// The number of blocks in list.
int countBlocks(const PracticeList &list, const QuestionBank &bank);
