/*
 * Checks how practice lists are built from chapters, topic keys and jump keys, how
 * ShuffleWithinBlocks reorders entries only inside their blocks, and how PracticeSheet keeps
 * blocks, positions, answer marks, totals and figures. Banks come from practiceBank, whose block
 * keys are "11" followed by a three-digit block number, or from the synthetic AB bank when whole
 * chapters are needed. A test that needs exact swaps feeds ScriptedRandom; a test that only checks
 * a property (same blocks, different order) uses a seeded MersenneRandom. Sheets are moved with
 * nextBlock, previousBlock and setCurrentPosition before their state is read.
 */
#include "PracticeBank.h"

#include "core/Category.h"
#include "platform/Random.h"
#include "practice/PracticeList.h"
#include "practice/PracticeSheet.h"

#include <QQueue>
#include <QtTest>

#include <algorithm>

namespace {

// Hands out the draws a test wrote down, in order.
class ScriptedRandom : public Random
{
public:
    // The draws are queued in the order given and handed out one per next call.
    explicit ScriptedRandom(const QList<float> &draws) { m_draws.append(draws); }
    // Once the script runs out it returns 0, so an extra draw does not crash. left() lets a test
    // check how many draws were actually consumed.
    float next() override { return m_draws.isEmpty() ? 0.0f : m_draws.dequeue(); }
    // Seeding is ignored, because the sequence is fixed by the script.
    void seed(std::uint32_t) override {}
    int left() const { return int(m_draws.size()); }

private:
    QQueue<float> m_draws;
};

// The BlockKeys of a list, one per block, in list order.
QStringList blockKeys(const PracticeList &list, const QuestionBank &bank)
{
    QStringList keys;
    // Consecutive entries with the same key merge into one entry, while a key that returns after
    // another block is listed again. For example, keys A A B A give A, B, A.
    for (const qint16 index : list) {
        const QString key = QString::fromLatin1(blockKeyOf(bank, index));
        if (keys.isEmpty() || keys.last() != key)
            keys << key;
    }
    return keys;
}

// Taken by value so the caller's list keeps its order. Used to compare what a slice contains
// regardless of shuffle order.
PracticeList sorted(PracticeList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// A sheet restored with the given totals, to read what they show.
PracticeSheet sheetWithTotals(const QuestionBank &bank, int answered, int right)
{
    // The bank must hold indices 1 to 10. The totals are overwritten through saved and restore,
    // which is how a test sets totals without answering anything.
    PracticeSheet sheet(bank, indexRun(1, 10));
    SavedPracticeSheet saved = sheet.saved();
    saved.answered = answered;
    saved.right = right;
    sheet.restore(saved);
    return sheet;
}

} // namespace

class TestPracticeSheet : public QObject
{
    Q_OBJECT

private slots:
    void shuffleFollowsTheSwapRule();
    void chapterListsShuffleInsideTheirBlocks();
    void singleStatementBlocksStayInBankOrder();
    void topicListsFollowTheWrittenOrder();
    void jumpToABlockOrAStatement();
    void totals_data();
    void totals();
    void onlyTheFirstAnswerCounts();
    void advanceAfterRight_data();
    void advanceAfterRight();
    void positionsStayInTheirBlock_data();
    void positionsStayInTheirBlock();
    void previousBlockIsTheRunJustBefore();
    void blocksShowAtMostFiftyPositions();
    void beepOnlyForANewFigure();
};

void TestPracticeSheet::shuffleFollowsTheSwapRule()
{
    // Blocks 1 (indices 1-3), 2 (4) and 3 (5-6).
    const QuestionBank bank = practiceBank({{1, 3, 0}, {2, 1, 0}, {3, 2, 0}});
    PracticeList list = indexRun(1, 6);
    // Block 1: k=0 swaps with 0+floor(3*0.9)=2, k=1 with 0, k=2 with 1; block 2 draws once
    // and stays; block 3: k=4 swaps with 5, k=5 with 4.
    ScriptedRandom random({0.9f, 0.0f, 0.5f, 0.7f, 0.99f, 0.2f});
    ShuffleWithinBlocks(list, bank, random);
    QCOMPARE(list, (PracticeList{2, 1, 3, 4, 5, 6}));
    // Exactly six draws are used, one per entry, including the single-statement block 2.
    QCOMPARE(random.left(), 0);

    // The largest draw below 1 stays inside its block.
    PracticeList edge = indexRun(1, 6);
    // 0.99999994f is the largest float below 1. For block 1, 3 × the draw must floor to 2, not 3,
    // or the swap would reach into block 2.
    ScriptedRandom high({0.99999994f, 0.99999994f, 0.99999994f, 0.99999994f, 0.99999994f, 0.99999994f});
    ShuffleWithinBlocks(edge, bank, high);
    // Each block's slice, sorted, must still hold its own indices.
    QCOMPARE(sorted(edge.mid(0, 3)), indexRun(1, 3));
    QCOMPARE(sorted(edge.mid(4, 2)), indexRun(5, 6));
}

void TestPracticeSheet::chapterListsShuffleInsideTheirBlocks()
{
    const Category ab = Category::ab();
    // The synthetic bank follows the AB chapter table, so chapter 2's indices are its ChapterRange
    // from first to last.
    const QuestionBank bank(syntheticBank(ab.chapters, ab.chapterCodeOffset));
    const ChapterRange range = *ab.chapters.find(2);
    const PracticeList plain = chapterPracticeList(ab.chapters, 2);
    QCOMPARE(plain, indexRun(range.first, range.last));
    // Chapter 26 yields an empty list.
    QVERIFY(chapterPracticeList(ab.chapters, 26).isEmpty());

    // One generator is shared by both shuffles, so the second shuffle receives different draws;
    // this is why first and second can be required to differ.
    MersenneRandom random(7);
    PracticeList first = plain;
    ShuffleWithinBlocks(first, bank, random);
    PracticeList second = plain;
    ShuffleWithinBlocks(second, bank, random);
    // The same blocks in the same order, each with the same statements in a new order.
    QCOMPARE(blockKeys(first, bank), blockKeys(plain, bank));
    QCOMPARE(blockKeys(second, bank), blockKeys(plain, bank));
    // Steps of four follow the four-statement blocks of chapter 2 in the synthetic bank. Each
    // slice must be a reordering of the same block.
    for (int s = 0; s < plain.size(); s += 4) {
        QCOMPARE(sorted(first.mid(s, 4)), plain.mid(s, 4));
        QCOMPARE(sorted(second.mid(s, 4)), plain.mid(s, 4));
    }
    // With seed 7 fixed, the shuffle must move at least one entry.
    QVERIFY(first != plain);
    QVERIFY(first != second);
}

void TestPracticeSheet::singleStatementBlocksStayInBankOrder()
{
    // Every block has one statement, so each entry's only possible swap is with itself.
    const QuestionBank bank = practiceBank({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}});
    PracticeList list = indexRun(1, 4);
    MersenneRandom random(3);
    ShuffleWithinBlocks(list, bank, random);
    QCOMPARE(list, indexRun(1, 4));
}

void TestPracticeSheet::topicListsFollowTheWrittenOrder()
{
    // 11001: 1-2, 11002: 3-5, 11003: 6.
    const QuestionBank bank = practiceBank({{1, 2, 0}, {2, 3, 0}, {3, 1, 0}});
    // Written order wins over bank order: 11003 gives 6, then 11001 gives 1 and 2.
    QCOMPARE(blocksPracticeList(bank, {QStringLiteral("11003"), QStringLiteral("11001")}), (PracticeList{6, 1, 2}));
    QCOMPARE(blockIndices(bank, QStringLiteral("11002")), indexRun(3, 5));
    // An unknown key gives no indices.
    QVERIFY(blockIndices(bank, QStringLiteral("11009")).isEmpty());

    // A key written twice in a row makes one block holding each statement twice.
    const PracticeList twice = blocksPracticeList(bank, {QStringLiteral("11001"), QStringLiteral("11001")});
    QCOMPARE(twice, (PracticeList{1, 2, 1, 2}));
    // countBlocks counts runs of one key, so 1 2 1 2 under 11001 is a single block.
    QCOMPARE(countBlocks(twice, bank), 1);
    // Blocks of several chapters come in the order written, whatever their bank order.
    const Category ab = Category::ab();
    const QuestionBank full(syntheticBank(ab.chapters, ab.chapterCodeOffset));
    const PracticeList mixed = blocksPracticeList(full, {QStringLiteral("13002"), QStringLiteral("11001")});
    QCOMPARE(blockKeys(mixed, full), (QStringList{"13002", "11001"}));
    // In the synthetic bank, 13002 holds four statements and 11001 holds indices 1 to 4.
    QCOMPARE(mixed.mid(0, 4), blockIndices(full, QStringLiteral("13002")));
    QCOMPARE(mixed.mid(4), indexRun(1, 4));

    // Apart, the same key makes two blocks.
    QCOMPARE(countBlocks(blocksPracticeList(bank, {QStringLiteral("11001"), QStringLiteral("11003"),
                                                   QStringLiteral("11001")}),
                         bank),
             3);
}

void TestPracticeSheet::jumpToABlockOrAStatement()
{
    // Block 11002 covers indices 3 to 10, eight statements.
    const QuestionBank bank = practiceBank({{1, 2, 0}, {2, 8, 0}});
    MersenneRandom random(11);
    // A five-digit key returns the block's statements shuffled, and the shared generator makes the
    // two calls differ.
    const PracticeList first = jumpPracticeList(bank, QStringLiteral("11002"), random);
    const PracticeList second = jumpPracticeList(bank, QStringLiteral("11002"), random);
    QCOMPARE(sorted(first), indexRun(3, 10));
    QCOMPARE(sorted(second), indexRun(3, 10));
    QVERIFY(first != second);
    // Seven digits select one statement: "1100207" is statement 7 of 11002, index 2 + 7 = 9.
    // Statement 09 does not exist and six digits fit neither form, so both give an empty list.
    QCOMPARE(jumpPracticeList(bank, QStringLiteral("1100207"), random), PracticeList{9});
    QVERIFY(jumpPracticeList(bank, QStringLiteral("1100209"), random).isEmpty());
    QVERIFY(jumpPracticeList(bank, QStringLiteral("110020"), random).isEmpty());
}

// Percentages are rounded with halves going to the even neighbour: 12.5 gives 12 and 37.5 gives
// 38, while on the wrong side 87.5 gives 88 and 62.5 gives 62. Nothing answered gives 0% rather
// than a division by zero.
void TestPracticeSheet::totals_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<QString>("wrongText");
    QTest::newRow("nothing answered") << 0 << 0 << "0 (0%)" << "0 (0%)";
    QTest::newRow("7 of 10") << 10 << 7 << "7 (70%)" << "3 (30%)";
    QTest::newRow("1 of 8: 12.5 to 12") << 8 << 1 << "1 (12%)" << "7 (88%)";
    QTest::newRow("3 of 8: 37.5 to 38") << 8 << 3 << "3 (38%)" << "5 (62%)";
    QTest::newRow("1 of 3") << 3 << 1 << "1 (33%)" << "2 (67%)";
    QTest::newRow("all wrong") << 2 << 0 << "0 (0%)" << "2 (100%)";
}

void TestPracticeSheet::totals()
{
    QFETCH(int, answered);
    QFETCH(int, right);
    QFETCH(QString, rightText);
    QFETCH(QString, wrongText);
    const QuestionBank bank = practiceBank({{1, 10, 0}});
    const PracticeSheet sheet = sheetWithTotals(bank, answered, right);
    QCOMPARE(sheet.rightText(), rightText);
    QCOMPARE(sheet.wrongText(), wrongText);
}

void TestPracticeSheet::onlyTheFirstAnswerCounts()
{
    // Statement 1 is true, statement 2 false.
    const QuestionBank bank = practiceBank({{1, 3, 0}});
    PracticeSheet sheet(bank, indexRun(1, 3));
    // Two characters per entry, so three entries give six spaces.
    QCOMPARE(sheet.answerMarks(), QString(6, QLatin1Char(' ')));
    sheet.setCurrentPosition(1);
    // answer returns the judgement. Statement 1 is true, so F is judged R, and the marks keep the
    // given answer followed by the result.
    QCOMPARE(sheet.answer(QLatin1Char('F')), QLatin1Char('R'));
    QCOMPARE(sheet.answerMarks(), QStringLiteral("FR    "));
    QCOMPARE(sheet.answered(), 1);
    QCOMPARE(sheet.right(), 0);
    // Answering again judges the new answer but keeps the first in marks and totals.
    QCOMPARE(sheet.answer(QLatin1Char('V')), QLatin1Char('V'));
    QCOMPARE(sheet.answerMarks(), QStringLiteral("FR    "));
    QCOMPARE(sheet.answered(), 1);
    QCOMPARE(sheet.right(), 0);

    sheet.setCurrentPosition(2);
    QCOMPARE(sheet.answer(QLatin1Char('F')), QLatin1Char('V'));
    QCOMPARE(sheet.answerMarks(), QStringLiteral("FRFV  "));
    QCOMPARE(sheet.answered(), 2);
    QCOMPARE(sheet.right(), 1);
    // givenAnswer and result take a zero-based list index: 1 is the second entry, marked FV, and 2
    // is the unanswered third.
    QCOMPARE(sheet.givenAnswer(1), QLatin1Char('F'));
    QCOMPARE(sheet.result(1), QLatin1Char('V'));
    QCOMPARE(sheet.result(2), QLatin1Char(' '));
}

// A right answer inside a block shows the next position. At the end of a block it opens the next
// block, or stays at the end of the list. Position 50 is a page limit, so it stays there even when
// the block is longer or another block follows.
void TestPracticeSheet::advanceAfterRight_data()
{
    QTest::addColumn<QList<int>>("blockSizes");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("nextPosition");
    const int stay = int(PracticeSheet::Advance::Stay);
    const int show = int(PracticeSheet::Advance::ShowPosition);
    const int nextBlock = int(PracticeSheet::Advance::NextBlock);
    QTest::newRow("inside a block") << QList<int>{3, 2} << 1 << 2 << show << 3;
    QTest::newRow("end of a block") << QList<int>{3, 2} << 1 << 3 << nextBlock << 0;
    QTest::newRow("end of the list") << QList<int>{3, 2} << 2 << 2 << stay << 0;
    QTest::newRow("one-statement block") << QList<int>{1, 2} << 1 << 1 << nextBlock << 0;
    QTest::newRow("last one-statement block") << QList<int>{2, 1} << 2 << 1 << stay << 0;
    QTest::newRow("position 49") << QList<int>{50, 2} << 1 << 49 << show << 50;
    QTest::newRow("position 50 of 50, a block follows") << QList<int>{50, 2} << 1 << 50 << stay << 0;
    QTest::newRow("position 50 of 55") << QList<int>{55} << 1 << 50 << stay << 0;
}

void TestPracticeSheet::advanceAfterRight()
{
    QFETCH(QList<int>, blockSizes);
    QFETCH(int, block);
    QFETCH(int, position);
    QFETCH(int, advance);
    QFETCH(int, nextPosition);
    QList<BlockLayout> layouts;
    for (int b = 0; b < blockSizes.size(); ++b)
        layouts << BlockLayout{b + 1, blockSizes[b], 0};
    const QuestionBank bank = practiceBank(layouts);
    // The sheet covers the whole bank, so blockSizes fully sets the layout.
    PracticeSheet sheet(bank, indexRun(1, bank.lastIndex()));
    // Blocks are numbered from 1, so block b needs b−1 calls to nextBlock.
    for (int b = 1; b < block; ++b)
        sheet.nextBlock();
    QCOMPARE(sheet.blockNumber(), block);
    sheet.setCurrentPosition(position);
    int next = 0;
    // next is filled only for ShowPosition. The other rows expect it to keep the 0 it started
    // with.
    QCOMPARE(int(sheet.advanceAfterRight(&next)), advance);
    QCOMPARE(next, nextPosition);
}

// positionAfter clamps to the range 1 to min(block length, 50). With no position on show (0),
// moving gives the first position.
void TestPracticeSheet::positionsStayInTheirBlock_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("next") << 5 << 2 << 1 << 3;
    QTest::newRow("previous") << 5 << 2 << -1 << 1;
    QTest::newRow("not past the last") << 5 << 5 << 1 << 5;
    QTest::newRow("not before the first") << 5 << 1 << -1 << 1;
    QTest::newRow("none on show: the first") << 5 << 0 << 1 << 1;
    QTest::newRow("fifty at most") << 55 << 50 << 1 << 50;
    QTest::newRow("one statement") << 1 << 1 << 1 << 1;
}

void TestPracticeSheet::positionsStayInTheirBlock()
{
    QFETCH(int, blockSize);
    QFETCH(int, position);
    QFETCH(int, delta);
    QFETCH(int, expected);
    // A second block follows, so any stop at the block's end comes from the block itself and not
    // from the end of the list.
    const QuestionBank bank = practiceBank({{1, blockSize, 0}, {2, 2, 0}});
    PracticeSheet sheet(bank, indexRun(1, bank.lastIndex()));
    sheet.setCurrentPosition(position);
    QCOMPARE(sheet.positionAfter(delta), expected);
}

void TestPracticeSheet::previousBlockIsTheRunJustBefore()
{
    // Blocks A B A C, where A comes back after B.
    const QuestionBank bank = practiceBank({{1, 2, 0}, {2, 2, 0}, {3, 1, 0}});
    const PracticeList list = blocksPracticeList(bank, {QStringLiteral("11001"), QStringLiteral("11002"),
                                                        QStringLiteral("11001"), QStringLiteral("11003")});
    PracticeSheet sheet(bank, list);
    QCOMPARE(sheet.blockCount(), 4);
    QCOMPARE(sheet.blockNumberText(), QStringLiteral("1/4"));
    QVERIFY(!sheet.hasPreviousBlock());
    const QList<int> offsets{0, 2, 4, 6};
    for (int b = 1; b < 4; ++b) {
        sheet.nextBlock();
        QCOMPARE(sheet.pageOffset(), offsets[b]);
        QCOMPARE(sheet.blockNumber(), b + 1);
    }
    QVERIFY(!sheet.hasNextBlock());
    QCOMPARE(sheet.blockLength(), 1);
    QVERIFY(!sheet.positionShown(1));
    for (int b = 2; b >= 0; --b) {
        sheet.previousBlock();
        QCOMPARE(sheet.pageOffset(), offsets[b]);
        QCOMPARE(sheet.blockNumber(), b + 1);
        // Each move back leaves no position on show.
        QCOMPARE(sheet.currentPosition(), 0);
    }
}

void TestPracticeSheet::blocksShowAtMostFiftyPositions()
{
    // The first block has 55 statements. blockLength is capped at 50, while blockEnd and the next
    // block's offset use the true length, 55.
    const QuestionBank bank = practiceBank({{1, 55, 0}, {2, 3, 0}});
    PracticeSheet sheet(bank, indexRun(1, 58));
    QCOMPARE(sheet.blockLength(), 50);
    QCOMPARE(sheet.blockEnd(), 55);
    QVERIFY(sheet.positionShown(50));
    QVERIFY(!sheet.positionShown(51));
    sheet.nextBlock();
    QCOMPARE(sheet.pageOffset(), 55);
    QCOMPARE(sheet.blockLength(), 3);
}

void TestPracticeSheet::beepOnlyForANewFigure()
{
    // noteFigure reports a figure only when it differs from the last one noted.
    const QuestionBank bank = practiceBank({{1, 2, 5}, {2, 2, 0}});
    PracticeSheet sheet(bank, indexRun(1, 4));
    QVERIFY(sheet.noteFigure(5));
    QVERIFY(!sheet.noteFigure(5));
    // A statement without a figure forgets the last one.
    QVERIFY(!sheet.noteFigure(0));
    QVERIFY(sheet.noteFigure(5));
    QVERIFY(sheet.noteFigure(7));
    // Opening another block keeps the last figure.
    sheet.nextBlock();
    QVERIFY(!sheet.noteFigure(7));
}

QTEST_GUILESS_MAIN(TestPracticeSheet)
#include "tst_practicesheet.moc"
