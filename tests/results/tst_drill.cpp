/*
 * Checks that mistakeList turns a set of statement codes into positions in a question bank, in
 * ascending order. Codes the bank lacks are dropped, so a mistake follows its code when a newer
 * bank replaces the old one. The list is also cut at kMaxDrillStatements.
 */
#include "TestFolder.h"

#include "core/Category.h"
#include "results/MistakeList.h"

#include <QtTest>

namespace {

// A bank whose statements carry the given block keys, two statements per key.
QuestionBank bankOf(const QStringList &keys)
{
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
};

void TestDrill::mistakesFollowTheirCodeIntoANewBank()
{
    const QSet<QString> codes{QStringLiteral("11002 02"), QStringLiteral("11001 01"), QStringLiteral("12001 02"),
                              QStringLiteral("13009 01")};
    const QuestionBank old = bankOf({QStringLiteral("11001"), QStringLiteral("11002"), QStringLiteral("12001")});
    // Record 0 is the header, so 11001 01 and 02 sit at 1 and 2, 11002 at 3 and 4, and 12001 at 5
    // and 6; 13009 01 is in no bank and is skipped.
    QCOMPARE(mistakeList(old, codes), (QVector<qint16>{1, 4, 6}));

    // The school installs a newer bank: new stems before them, one stem dropped.
    const QuestionBank newer = bankOf({QStringLiteral("10001"), QStringLiteral("11000"), QStringLiteral("11001"),
                                       QStringLiteral("11005"), QStringLiteral("12001")});
    // Here 11001 01 has moved to 5 and 12001 02 to 10, while 11002 02 has gone from the bank.
    QCOMPARE(mistakeList(newer, codes), (QVector<qint16>{5, 10}));
    QVERIFY(mistakeList(newer, {}).isEmpty());
}

void TestDrill::mistakeListStopsAt200()
{
    QStringList keys;
    QSet<QString> codes;
    for (int stem = 1; stem <= 150; ++stem) {
        keys << QStringLiteral("11%1").arg(stem, 3, 10, QLatin1Char('0'));
        codes << keys.last() + QStringLiteral(" 01") << keys.last() + QStringLiteral(" 02");
    }
    // All 300 codes are present; the kept positions are the lowest ones, 1 to 200.
    const QVector<qint16> list = mistakeList(bankOf(keys), codes);
    QCOMPARE(list.size(), kMaxDrillStatements);
    QCOMPARE(list.first(), qint16(1));
    QCOMPARE(list.last(), qint16(200));
}

QTEST_GUILESS_MAIN(TestDrill)
#include "tst_drill.moc"
