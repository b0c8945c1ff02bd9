/*
 * Tests ExamDraw, which fills a paper of 30 bank indices for an AM, AB or revised AB exam from a
 * Category's bank using a Random generator. Papers are checked against rules computed here,
 * independently of the draw: the count per chapter, no BlockKey (the first five characters) twice,
 * no figure (characters 9 to 11, where "000" means none) twice, and for revised papers only
 * statements marked 'R' at column 15, three from each group. Other tests cover the error message
 * and a zeroed paper when a chapter or group is short, ending in bounded time with a stuck
 * generator, and identical papers for a fixed seed.
 */
#include "TestFolder.h"

#include "core/Category.h"
#include "core/QuestionRecord.h"
#include "exam/ExamDraw.h"
#include "platform/Random.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QtTest>

namespace {

// A generator stuck on one value: every rejection loop keeps drawing the same index.
class StuckRandom : public Random
{
public:
    // Always 0.0f, so every rejection loop draws the same candidate again; seed() is ignored.
    float next() override { return 0.0f; }
    void seed(std::uint32_t) override {}
};

// The chapter of a bank index, read from the table's ranges.
int chapterOf(const ChapterTable &table, int index)
{
    // Scans every range of the table and takes the chapter number from the first two characters of
    // the matching entry. An index outside all ranges gives -1.
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange r = table.rangeAt(c);
        if (index >= r.first && index <= r.last)
            return table.entry(c).left(2).toInt();
    }
    return -1;
}

// A category of the given kind whose bank holds records.
Category withBank(bool ab, const QStringList &records)
{
    Category category = ab ? Category::ab() : Category::am();
    category.bank = QuestionBank(records);
    return category;
}

QString figureOf(const QString &record)
{
    return record.mid(9, 3);
}

// Checks an AM or AB paper against the rules, independently of the draw code.
void checkChapterPaper(const QVector<qint16> &paper, const QuestionBank &bank, const ChapterTable &table,
                       const QHash<int, int> &perChapter)
{
    // Each index must be in the bank; its chapter is counted, and its key and any figure are
    // remembered so a repeat fails the check.
    QCOMPARE(paper.size(), 30);
    QHash<int, int> counts;
    QSet<QString> keys;
    QSet<QString> figures;
    for (qint16 index : paper) {
        QVERIFY(bank.contains(index));
        ++counts[chapterOf(table, index)];
        const QString record = bank.record(index);
        const QString key = record.left(5);
        QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("BlockKey %1 twice").arg(key)));
        keys.insert(key);
        const QString figure = figureOf(record);
        if (figure != QLatin1String("000")) {
            QVERIFY2(!figures.contains(figure), qPrintable(QStringLiteral("figure %1 twice").arg(figure)));
            figures.insert(figure);
        }
    }
    // QHash equality needs exactly the expected chapters with the expected counts. An index
    // outside every range adds a -1 key and fails here.
    QCOMPARE(counts, perChapter);
}

QHash<int, int> expectedCounts(PaperKind kind)
{
    QHash<int, int> counts;
    // AM: 10 chapters with 3 each. AB: 25 chapters with 1 each, plus one more for chapters 5, 12,
    // 13, 17 and 22, which makes 25 + 5 = 30.
    if (kind == PaperKind::AM) {
        for (int c = 1; c <= 10; ++c)
            counts[c] = 3;
    } else {
        for (int c = 1; c <= 25; ++c)
            counts[c] = 1;
        for (int c : {5, 12, 13, 17, 22})
            counts[c] = 2;
    }
    return counts;
}

// A small AB bank for the revised draw: for each group, two of its keys with two "R"
// statements each (so two statements of one key may meet), a statement of a key of
// the group without the mark, and a marked statement whose key belongs to no group.
QStringList revisedBank()
{
    QStringList records{QStringLiteral("banca di prova")};
    for (int g = 1; g <= kRevisedGroups; ++g) {
        const QStringList &keys = revisedGroupKeys(g);
        for (int k = 0; k < 2; ++k) {
            for (int st = 1; st <= 2; ++st)
                records << makeRecord(keys.at(k), st, 0, QLatin1Char('V'), QStringLiteral("Frase"), QLatin1Char('R'));
        }
        records << makeRecord(keys.at(2), 1, 0, QLatin1Char('F'), QStringLiteral("Non marcata"));
        // The statement number g keeps the eight-character codes of these "11999" records apart
        // from one group to the next.
        records << makeRecord(QStringLiteral("11999"), g, 0, QLatin1Char('F'), QStringLiteral("Fuori gruppo"),
                              QLatin1Char('R'));
    }
    return records;
}

// Rewrites every record of a chapter's range with a new key and figure.
void rewriteChapter(QStringList &records, const ChapterTable &table, int chapter,
                    const std::function<QString(int offset)> &key, const std::function<int(int offset)> &figure)
{
    // The chapter must be in the table, because the result of find is dereferenced without a
    // check. offset % 99 + 1 keeps the statement number between 1 and 99.
    const ChapterRange r = *table.find(chapter);
    for (int i = r.first; i <= r.last; ++i) {
        const int offset = i - r.first;
        records[i] = makeRecord(key(offset), offset % 99 + 1, figure(offset), QLatin1Char('V'), QStringLiteral("x"));
    }
}

} // namespace

class TestExamDraw : public QObject
{
    Q_OBJECT

private slots:
    void chapterPapersFollowTheRules_data();
    void chapterPapersFollowTheRules();
    void revisedPapersFollowTheRules();
    void everyDrawStartsAfresh();
    void aStuckGeneratorStillEnds_data();
    void aStuckGeneratorStillEnds();
    void shortChaptersAreNamed_data();
    void shortChaptersAreNamed();
    void shortRevisedGroupsAreNamed_data();
    void shortRevisedGroupsAreNamed();
    void bankShorterThanTableIsRefused();
    void aSeedAlwaysDrawsTheSamePapers_data();
    void aSeedAlwaysDrawsTheSamePapers();
};

void TestExamDraw::chapterPapersFollowTheRules_data()
{
    QTest::addColumn<bool>("ab");
    QTest::newRow("AM") << false;
    QTest::newRow("AB") << true;
}

void TestExamDraw::chapterPapersFollowTheRules()
{
    QFETCH(bool, ab);
    const ChapterTable table = ab ? ChapterTable::ab() : ChapterTable::am();
    // Figures are shared by the first statements of neighbouring stems, and many
    // statements have none: the figure rule and "000" both get exercised.
    QStringList records = syntheticBank(table, ab ? 10 : 0);
    // Every third record gets figure i / 12 % 50 + 1: i = 3 gives 001, i = 12 gives 002, and the
    // values cycle through 001 to 050, so the same figure appears many times across the bank.
    for (int i = 1; i < records.size(); ++i) {
        if (i % 3 == 0)
            records[i].replace(9, 3, QStringLiteral("%1").arg(i / 12 % 50 + 1, 3, 10, QLatin1Char('0')));
    }
    const Category category = withBank(ab, records);
    const QuestionBank &bank = category.bank;
    // A fixed seed makes any failure reproduce.
    MersenneRandom random(7);
    ExamDraw draw(category, random);
    const PaperKind kind = ab ? PaperKind::AB : PaperKind::AM;
    const QHash<int, int> counts = expectedCounts(kind);

    int inSlotOrder = 0;
    int mostWithoutFigure = 0;
    for (int n = 0; n < 300; ++n) {
        QVector<qint16> paper;
        QString error;
        QVERIFY2(draw.draw(kind, &paper, &error), qPrintable(error));
        checkChapterPaper(paper, bank, table, counts);
        bool ordered = true;
        int withoutFigure = 0;
        for (int s = 0; s < 30; ++s) {
            // A paper counts as ordered only if each slot's chapter equals slotChapters(kind) at
            // that slot. None of the 300 papers may be in that order.
            ordered = ordered && chapterOf(table, paper.at(s)) == slotChapters(kind).at(s);
            withoutFigure += figureOf(bank.record(paper.at(s))) == QLatin1String("000");
        }
        inSlotOrder += ordered;
        mostWithoutFigure = std::max(mostWithoutFigure, withoutFigure);
    }
    // The papers are mixed, and "000" is no figure: many statements without one may
    // share a paper.
    QCOMPARE(inSlotOrder, 0);
    // At least one paper must hold 5 or more statements without a figure, showing that "000" is
    // not treated as a shared figure.
    QVERIFY2(mostWithoutFigure >= 5, qPrintable(QString::number(mostWithoutFigure)));
}

void TestExamDraw::revisedPapersFollowTheRules()
{
    const Category category = withBank(true, revisedBank());
    const QuestionBank &bank = category.bank;
    MersenneRandom random(11);
    ExamDraw draw(category, random);
    bool sameKeyMet = false;
    int inGroupOrder = 0;
    for (int n = 0; n < 300; ++n) {
        QVector<qint16> paper;
        QString error;
        QVERIFY2(draw.draw(PaperKind::RevisedAB, &paper, &error), qPrintable(error));
        QCOMPARE(paper.size(), 30);
        QHash<int, int> perGroup;
        QSet<QString> codes;
        QHash<QString, int> perKey;
        bool ordered = true;
        for (int s = 0; s < paper.size(); ++s) {
            const QString record = bank.record(paper.at(s));
            // Every statement must carry the mark and its eight-character code must not repeat. A
            // key may repeat, and that must happen in at least one of the 300 papers.
            QCOMPARE(record.at(15), QLatin1Char('R'));
            QVERIFY(!codes.contains(record.left(8)));
            codes.insert(record.left(8));
            for (int g = 1; g <= kRevisedGroups; ++g) {
                const bool inGroup = revisedGroupKeys(g).contains(record.left(5));
                perGroup[g] += inGroup;
                // A statement is in group order only if its group matches the slot's group in
                // slotChapters(RevisedAB). Statements of no group do not count against it.
                ordered = ordered && (!inGroup || g == slotChapters(PaperKind::RevisedAB).at(s));
            }
            sameKeyMet = sameKeyMet || ++perKey[record.left(5)] > 1;
        }
        for (int g = 1; g <= kRevisedGroups; ++g)
            QCOMPARE(perGroup.value(g), 3);
        inGroupOrder += ordered;
    }
    QVERIFY(sameKeyMet);
    // A revised paper is mixed too: the groups do not stay three by three in order.
    QCOMPARE(inGroupOrder, 0);
}

void TestExamDraw::everyDrawStartsAfresh()
{
    const Category category = withBank(false, syntheticBank(ChapterTable::am(), 0));
    MersenneRandom random(3);
    ExamDraw draw(category, random);
    // The vector is prefilled with 45 copies of 999, so a size of 30 afterwards shows that draw
    // replaces the whole vector.
    QVector<qint16> first(45, 999);
    QVector<qint16> second;
    QString error;
    QVERIFY(draw.draw(PaperKind::AM, &first, &error));
    QVERIFY(draw.draw(PaperKind::AM, &second, &error));
    QCOMPARE(first.size(), 30);
    // Two draws in a row from the same generator must give different papers.
    QVERIFY(first != second);
}

void TestExamDraw::aStuckGeneratorStillEnds_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("AM") << int(PaperKind::AM);
    QTest::newRow("AB") << int(PaperKind::AB);
    QTest::newRow("revised") << int(PaperKind::RevisedAB);
}

void TestExamDraw::aStuckGeneratorStillEnds()
{
    QFETCH(int, kind);
    const PaperKind k = PaperKind(kind);
    const ChapterTable table = k == PaperKind::AM ? ChapterTable::am() : ChapterTable::ab();
    const Category category =
        withBank(k != PaperKind::AM, k == PaperKind::RevisedAB ? revisedBank() : syntheticBank(table, k == PaperKind::AM ? 0 : 10));
    const QuestionBank &bank = category.bank;
    StuckRandom random;
    ExamDraw draw(category, random);
    QVector<qint16> paper;
    QString error;
    QVERIFY2(draw.draw(k, &paper, &error), qPrintable(error));
    if (k != PaperKind::RevisedAB)
        checkChapterPaper(paper, bank, table, expectedCounts(k));
    // Index 0 is the header line and never a statement, even when the generator keeps returning 0.
    QVERIFY(!paper.contains(0));
}

void TestExamDraw::shortChaptersAreNamed_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<bool>("sameKey");
    QTest::addColumn<QString>("expected");
    // Chapter 4 has a single BlockKey, chapter 7 a single figure on every statement.
    QTest::newRow("one key") << 4 << true << QStringLiteral("il capitolo 4 del file delle domande TAVRI_AM.SET non ha almeno 3");
    QTest::newRow("one figure") << 7 << false << QStringLiteral("il capitolo 7 del file delle domande TAVRI_AM.SET non ha almeno 3");
}

void TestExamDraw::shortChaptersAreNamed()
{
    QFETCH(int, chapter);
    QFETCH(bool, sameKey);
    QFETCH(QString, expected);
    const ChapterTable table = ChapterTable::am();
    QStringList records = syntheticBank(table, 0);
    const QString code = QStringLiteral("%1").arg(chapter, 2, 10, QLatin1Char('0'));
    if (sameKey) {
        // Every record of the chapter gets the key "<chapter>001" and no figure.
        rewriteChapter(records, table, chapter, [&](int) { return code + QStringLiteral("001"); }, [](int) { return 0; });
    } else {
        // The keys are all different, but every statement shares figure 321, so at most one of
        // them can join a paper.
        rewriteChapter(records, table, chapter,
                       [&](int o) { return code + QStringLiteral("%1").arg(o + 1, 3, 10, QLatin1Char('0')); },
                       [](int) { return 321; });
    }
    const Category category = withBank(false, records);
    MersenneRandom random(5);
    ExamDraw draw(category, random);
    QVector<qint16> paper;
    QString error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!draw.draw(PaperKind::AM, &paper, &error));
    // The draw must give up within 20 seconds, not keep retrying.
    QVERIFY2(timer.elapsed() < 20000, "the draw must give up in bounded time");
    QVERIFY2(error.contains(expected), qPrintable(error));
    // On failure the paper is left as 30 zeros.
    QCOMPARE(paper, QVector<qint16>(30, 0));
}

void TestExamDraw::shortRevisedGroupsAreNamed_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("keep");
    QTest::newRow("two candidates") << 6 << 2;
    QTest::newRow("no candidate") << 9 << 0;
}

void TestExamDraw::shortRevisedGroupsAreNamed()
{
    QFETCH(int, group);
    QFETCH(int, keep);
    // Remove the group's marked statements but the first `keep`.
    QStringList records = revisedBank();
    int kept = 0;
    for (int i = 1; i < records.size(); ++i) {
        // kept++ >= keep keeps the first `keep` marked statements of the group and clears the mark
        // from the rest: 2 are left for group 6 and none for group 9.
        if (records[i].at(15) == QLatin1Char('R') && revisedGroupKeys(group).contains(records[i].left(5)) && kept++ >= keep)
            records[i][15] = QLatin1Char(' ');
    }
    const Category category = withBank(true, records);
    MersenneRandom random(5);
    ExamDraw draw(category, random);
    QVector<qint16> paper;
    QString error;
    QVERIFY(!draw.draw(PaperKind::RevisedAB, &paper, &error));
    QVERIFY2(error.contains(QStringLiteral("il gruppo %1 non ha almeno 3").arg(group)), qPrintable(error));
    QCOMPARE(paper, QVector<qint16>(30, 0));
}

void TestExamDraw::bankShorterThanTableIsRefused()
{
    QStringList records = syntheticBank(ChapterTable::am(), 0);
    // This keeps indices 0 to 1499. Chapter 8 spans 1475 to 1643, so it is the first chapter cut
    // short, and the error names its range.
    records = records.mid(0, 1500);
    const Category category = withBank(false, records);
    MersenneRandom random(5);
    ExamDraw draw(category, random);
    QVector<qint16> paper;
    QString error;
    QVERIFY(!draw.draw(PaperKind::AM, &paper, &error));
    QVERIFY2(error.contains(QStringLiteral("il capitolo 8 occupa le domande da 1475 a 1643")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestExamDraw)
#include "tst_examdraw.moc"

void TestExamDraw::aSeedAlwaysDrawsTheSamePapers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firstPaper");
    QTest::addColumn<quint64>("fingerprint");
    QTest::newRow("AM") << int(PaperKind::AM)
                             << QStringLiteral("477 1296 809 1237 1539 1186 32 593 967 1813 2025 1697 1093 498 1887 1180 2002 881 231 1337 824 1582 1570 314 1026 1021 1307 1786 183 902")
                             << quint64(12275489527876128374ULL);
    QTest::newRow("AB") << int(PaperKind::AB)
                             << QStringLiteral("4028 385 4449 2303 4248 5403 6836 5734 3383 4224 2004 6533 5835 615 3722 6014 3660 4813 1671 2581 6523 6154 6989 6433 2192 2655 5166 4663 6655 5704")
                             << quint64(15062962169625414886ULL);
    QTest::newRow("revised") << int(PaperKind::RevisedAB)
                             << QStringLiteral("7 20 9 26 27 56 46 32 3 57 37 22 45 16 25 10 13 19 52 55 39 4 44 31 50 1 51 38 33 14")
                             << quint64(6077444976691579705ULL);
    // One past RevisedAB is not a paper kind; the test reads it as the revised bank with every key
    // added.
    QTest::newRow("revised, every key") << int(PaperKind::RevisedAB) + 1
                             << QStringLiteral("122 4 291 151 264 199 161 39 198 256 33 107 322 64 13 288 149 76 50 93 178 255 80 131 99 87 83 187 160 327")
                             << quint64(1394288114317963106ULL);
}

// A paper printed in the sheets and the history is found again by its seed: a given seed
// draws the same papers, in the same order, whatever the draw does to be faster.
void TestExamDraw::aSeedAlwaysDrawsTheSamePapers()
{
    QFETCH(int, kind);
    QFETCH(QString, firstPaper);
    // FNV-1a over the indices of the first 40 papers.
    QFETCH(quint64, fingerprint);
    // One past the revised kind: the revised bank with a marked statement of every key
    // of the groups, each group's candidates spread over the bank.
    const bool everyKey = kind > int(PaperKind::RevisedAB);
    const PaperKind k = everyKey ? PaperKind::RevisedAB : PaperKind(kind);
    QStringList records;
    if (k == PaperKind::RevisedAB) {
        records = revisedBank();
        // Without everyKey, g starts at 0 and the loop adds nothing.
        for (int g = everyKey ? kRevisedGroups : 0; g >= 1; --g) {
            for (const QString &key : revisedGroupKeys(g))
                records << makeRecord(key, 7, 0, QLatin1Char('F'), QStringLiteral("Altra"), QLatin1Char('R'));
        }
    } else {
        records = syntheticBank(k == PaperKind::AM ? ChapterTable::am() : ChapterTable::ab(), k == PaperKind::AM ? 0 : 10);
        // The same figure rewrite as in chapterPapersFollowTheRules, so the fingerprint covers the
        // figure rule as well.
        for (int i = 1; i < records.size(); ++i) {
            if (i % 3 == 0)
                records[i].replace(9, 3, QStringLiteral("%1").arg(i / 12 % 50 + 1, 3, 10, QLatin1Char('0')));
        }
    }
    const Category category = withBank(k != PaperKind::AM, records);
    MersenneRandom random(20261213);
    ExamDraw draw(category, random);
    QStringList first;
    // The offset basis of 64-bit FNV-1a. Below, each index enters as one 16-bit value and the
    // product wraps modulo 2^64, so the hash depends on both the values and the order of all 40
    // papers.
    quint64 hash = 1469598103934665603ULL;
    for (int n = 0; n < 40; ++n) {
        QVector<qint16> paper;
        QString error;
        QVERIFY2(draw.draw(k, &paper, &error), qPrintable(error));
        for (qint16 index : paper) {
            if (n == 0)
                first << QString::number(index);
            hash = (hash ^ quint64(quint16(index))) * 1099511628211ULL;
        }
    }
    // The first paper is compared as text, so a mismatch shows readable indices before the
    // fingerprint is checked.
    QCOMPARE(first.join(QLatin1Char(' ')), firstPaper);
    QCOMPARE(hash, fingerprint);
}
