/*
 * Checks how recorded mistakes become the statement list of a drill and how chapters are ranked by
 * weakness. A mistake is a code made of a block key and a statement number. mistakeList looks the
 * codes up in a QuestionBank and returns their positions. chaptersByWeakness ranks the 25 chapters
 * of category AB from per-chapter counts of answered and wrong, and weakestChapter picks the one
 * to drill.
 */
#include "TestFolder.h"

#include "core/Category.h"
#include "history/MistakeList.h"
#include "history/WeakChapters.h"

#include <QtTest>

namespace {

// A bank whose statements carry the given block keys, two statements per key.
QuestionBank bankOf(const QStringList &keys)
{
    // The banca header comes first, then the keys in order, so statement s of the k-th key sits at
    // position 2(k - 1) + s.
    QStringList records{QStringLiteral("banca")};
    for (const QString &key : keys) {
        for (int s = 1; s <= 2; ++s)
            records << makeRecord(key, s, 0, QLatin1Char('V'), QStringLiteral("Affermazione %1 %2").arg(key).arg(s));
    }
    return QuestionBank(records);
}

} // namespace

class TestDrill : public QObject
{
    Q_OBJECT

private slots:
    void mistakesFollowTheirCodeIntoANewBank();
    void mistakeListStopsAt200();
    void chaptersByWeakness_data();
    void chaptersByWeakness();
};

void TestDrill::mistakesFollowTheirCodeIntoANewBank()
{
    const QSet<QString> codes{QStringLiteral("11002 02"), QStringLiteral("11001 01"), QStringLiteral("12001 02"),
                              QStringLiteral("13009 01")};
    const QuestionBank old = bankOf({QStringLiteral("11001"), QStringLiteral("11002"), QStringLiteral("12001")});
    // In the old bank 11001 01 is at 1, 11002 02 at 4 and 12001 02 at 6. 13009 01 is in no bank
    // and is dropped, and the positions come sorted.
    QCOMPARE(mistakeList(old, codes), (QVector<qint16>{1, 4, 6}));

    // The school installs a newer bank: new stems before them, one stem dropped.
    const QuestionBank newer = bankOf({QStringLiteral("10001"), QStringLiteral("11000"), QStringLiteral("11001"),
                                       QStringLiteral("11005"), QStringLiteral("12001")});
    // In the newer bank 11001 01 moves to 5 and 12001 02 to 10, while 11002 02 no longer exists.
    QCOMPARE(mistakeList(newer, codes), (QVector<qint16>{5, 10}));
    QVERIFY(mistakeList(newer, {}).isEmpty());
}

void TestDrill::mistakeListStopsAt200()
{
    QStringList keys;
    QSet<QString> codes;
    // 300 mistakes, two per stem, overflow the list. Only kMaxDrillStatements of them are kept,
    // positions 1 to 200 in bank order.
    for (int stem = 1; stem <= 150; ++stem) {
        keys << QStringLiteral("11%1").arg(stem, 3, 10, QLatin1Char('0'));
        codes << keys.last() + QStringLiteral(" 01") << keys.last() + QStringLiteral(" 02");
    }
    const QVector<qint16> list = mistakeList(bankOf(keys), codes);
    QCOMPARE(list.size(), kMaxDrillStatements);
    QCOMPARE(list.first(), qint16(1));
    QCOMPARE(list.last(), qint16(200));
}

void TestDrill::chaptersByWeakness_data()
{
    QTest::addColumn<QVector<int>>("answers"); // chapter code, answered, wrong, ...
    QTest::addColumn<QVector<int>>("order");   // the first chapters, weakest first
    QTest::addColumn<int>("weakest");          // 0: none to drill
    // Here code 11 is chapter 1, 12 is chapter 2 and 13 is chapter 3. With 2 of 10, 3 of 4 and 50
    // of 100 wrong, chapter 2 at 75% leads, then 3 at 50%, then 1 at 20%.
    QTest::newRow("share wrong decides") << QVector<int>{11, 10, 2, 12, 4, 3, 13, 100, 50} << QVector<int>{2, 3, 1, 4} << 2;
    QTest::newRow("equal share: more wrong first") << QVector<int>{11, 2, 1, 12, 10, 5} << QVector<int>{2, 1, 3} << 2;
    QTest::newRow("all right") << QVector<int>{14, 5, 0, 12, 3, 0} << QVector<int>{2, 4, 1, 3} << 0;
    QTest::newRow("nothing recorded") << QVector<int>{} << QVector<int>{1, 2, 3} << 0;
    // Codes 9 and 36 name no chapter, so only code 11, with 1 of 4 wrong, counts.
    QTest::newRow("codes of no chapter left out") << QVector<int>{9, 5, 5, 36, 5, 5, 11, 4, 1} << QVector<int>{1, 2} << 1;
}

void TestDrill::chaptersByWeakness()
{
    QFETCH(QVector<int>, answers);
    QFETCH(QVector<int>, order);
    QFETCH(int, weakest);
    QVector<ChapterAnswers> recorded;
    // Answers come in triples, so any incomplete triple at the end is ignored.
    for (int i = 0; i + 2 < answers.size(); i += 3)
        recorded.append({answers.at(i), answers.at(i + 1), answers.at(i + 2)});

    const Category ab = Category::ab();
    const QVector<ChapterScore> ranked = ::chaptersByWeakness(ab, recorded);
    QCOMPARE(ranked.size(), 25);
    QVector<int> first;
    for (int i = 0; i < order.size(); ++i)
        first << ranked.at(i).chapter;
    QCOMPARE(first, order);
    // A chapter's title is its name at index chapter - 1.
    QCOMPARE(ranked.first().title, ab.chapterNames.at(ranked.first().chapter - 1));
    // weakestChapter gives nothing when no chapter has a wrong answer, read here as 0.
    QCOMPARE(weakestChapter(ranked).value_or(0), weakest);
}

QTEST_GUILESS_MAIN(TestDrill)
#include "tst_drill.moc"
