#include "core/ChapterTable.h"
#include "core/QuestionBank.h"
#include "core/QuestionCount.h"

#include "TestFolder.h"

#include <QtTest>

class TestQuestionCount : public QObject
{
    Q_OBJECT

private slots:
    void countsByTheCodeInEachRecord();
    void fullBanks_data();
    void fullBanks();
};

Q_DECLARE_METATYPE(ChapterTable)

namespace {

QList<int> row(const ChapterCount &c)
{
    return {c.stems, c.trueStatements, c.falseStatements, c.statements()};
}

} // namespace

void TestQuestionCount::countsByTheCodeInEachRecord()
{
    const QuestionBank bank(QStringList{
        makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('V'), QStringLiteral("riga 0: mai contata")),
        makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('V'), QStringLiteral("a")),
        makeRecord(QStringLiteral("11001"), 2, 0, QLatin1Char('F'), QStringLiteral("b")),
        makeRecord(QStringLiteral("11002"), 1, 0, QLatin1Char('V'), QStringLiteral("c")),
        // The stem 001 again after another stem: a second stem.
        makeRecord(QStringLiteral("11001"), 3, 0, QLatin1Char('F'), QStringLiteral("d")),
        // A chapter 3 record amid chapter 1 counts for chapter 3 and does not end
        // chapter 1's run of stem 001.
        makeRecord(QStringLiteral("13005"), 1, 0, QLatin1Char('F'), QStringLiteral("e")),
        makeRecord(QStringLiteral("11001"), 4, 0, QLatin1Char('X'), QStringLiteral("f")),
        makeRecord(QStringLiteral("13005"), 2, 0, QLatin1Char('V'), QStringLiteral("g")),
        // Codes outside chapters 1 to 4.
        makeRecord(QStringLiteral("09001"), 1, 0, QLatin1Char('V'), QStringLiteral("h")),
        makeRecord(QStringLiteral("15001"), 1, 0, QLatin1Char('V'), QStringLiteral("i")),
        QString(),
        // A short record counts by its code; without an answer it is false.
        QStringLiteral("12"),
        makeRecord(QStringLiteral("11003"), 1, 0, QLatin1Char('v'), QStringLiteral("j")),
    });

    const QuestionCounts counts = countQuestions(bank, 4, 10);
    QCOMPARE(counts.chapters.size(), 4);
    QCOMPARE(row(counts.chapters[0]), (QList<int>{4, 2, 4, 6}));
    QCOMPARE(row(counts.chapters[1]), (QList<int>{1, 0, 1, 1}));
    QCOMPARE(row(counts.chapters[2]), (QList<int>{1, 1, 1, 2}));
    QCOMPARE(row(counts.chapters[3]), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(row(counts.totals), (QList<int>{6, 3, 6, 9}));
}

// A bank filling every chapter of its table with stems of four statements, answers
// alternating: each chapter counts its range, whatever the chapter-code offset.
void TestQuestionCount::fullBanks_data()
{
    QTest::addColumn<ChapterTable>("table");
    QTest::addColumn<int>("offset");
    QTest::newRow("AB") << ChapterTable::ab() << 10;
    QTest::newRow("AM") << ChapterTable::am() << 0;
}

void TestQuestionCount::fullBanks()
{
    QFETCH(ChapterTable, table);
    QFETCH(int, offset);
    const QuestionCounts counts = countQuestions(QuestionBank(syntheticBank(table, offset)), table.count(), offset);
    QCOMPARE(counts.chapters.size(), table.count());
    int stems = 0;
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange range = table.rangeAt(c);
        const int size = range.last - range.first + 1;
        const ChapterCount &count = counts.chapters[c];
        QCOMPARE(count.statements(), size);
        QCOMPARE(count.stems, (size + 3) / 4);
        QVERIFY(qAbs(count.trueStatements - count.falseStatements) <= 1);
        stems += count.stems;
    }
    QCOMPARE(counts.totals.statements(), table.lastIndex());
    QCOMPARE(counts.totals.stems, stems);
}

QTEST_GUILESS_MAIN(TestQuestionCount)
#include "tst_questioncount.moc"
