// The one rule that the history screen, tavri-class and its report share: chapters
// ranked from the weakest, the weakest chapter, and the readiness of a candidate on
// their latest exams.
#include "core/Category.h"
#include "results/Readiness.h"
#include "results/WeakChapters.h"

#include <QtTest>

namespace {

// Chapter code, answered, wrong, ... as the store gives them.
QVector<ChapterAnswers> answersOf(const QVector<int> &numbers)
{
    // Only whole triples are read: {11, 10, 2, 12} gives one entry {11, 10, 2}, and the trailing
    // 12 is dropped.
    QVector<ChapterAnswers> answers;
    for (int i = 0; i + 2 < numbers.size(); i += 3)
        answers.append({numbers.at(i), numbers.at(i + 1), numbers.at(i + 2)});
    return answers;
}

// "P" passed, "F" failed, oldest first, with the errors of each.
QVector<ExamEntry> examsOf(const QString &outcomes, const QVector<int> &errors)
{
    QVector<ExamEntry> exams;
    // Each exam gets a null date, an AB paper and 600 seconds. Any character other than 'P' counts
    // as failed, and errors.value(i) supplies 0 when the errors run short of the outcomes.
    for (int i = 0; i < outcomes.size(); ++i)
        exams.append({QDateTime(), PaperKind::AB, 600, errors.value(i), outcomes.at(i) == QLatin1Char('P')});
    return exams;
}

// Turns the ranking into "category chapter" captions so a test can compare just the head of it.
// The count is clamped to the ranking's size, so asking for 10 of 4 gives 4.
QStringList captions(const QVector<ChapterScore> &ranked, int count)
{
    QStringList out;
    for (int i = 0; i < std::min<int>(count, ranked.size()); ++i)
        out << QStringLiteral("%1 %2").arg(ranked.at(i).category).arg(ranked.at(i).chapter);
    return out;
}

} // namespace

class TestReadiness : public QObject
{
    Q_OBJECT

private slots:
    void chaptersOfACategory_data();
    void chaptersOfACategory();
    void chaptersOfBothCategories();
    void readiness_data();
    void readiness();
    void ruleRefusesNumbersThatMakeNoRule_data();
    void ruleRefusesNumbersThatMakeNoRule();
    void lessReadyFirst();
};

void TestReadiness::chaptersOfACategory_data()
{
    QTest::addColumn<QVector<int>>("answers"); // chapter code, answered, wrong, ...
    QTest::addColumn<QStringList>("order");    // the first chapters, weakest first
    QTest::addColumn<int>("weakest");          // 0: none
    // Share wrong: chapter 2 has 30/40 = 0.75, chapter 3 has 50/100 = 0.5 and chapter 1 has 2/10 =
    // 0.2. Unanswered chapter 4 follows them.
    QTest::newRow("share wrong decides") << QVector<int>{11, 10, 2, 12, 40, 30, 13, 100, 50} << QStringList{"AB 2", "AB 3", "AB 1", "AB 4"} << 2;
    // Chapter 2's 9/9 is all wrong, yet with fewer than 10 answers it ranks after chapter 1's
    // 1/10, and chapter 1 is the weakest.
    QTest::newRow("fewer than 10 answers rank after") << QVector<int>{11, 10, 1, 12, 9, 9, 13, 2, 1} << QStringList{"AB 1", "AB 2", "AB 3", "AB 4"} << 1;
    QTest::newRow("nine answers say too little") << QVector<int>{11, 9, 9} << QStringList{"AB 1", "AB 2"} << 0;
    // Chapter 4, judged with 0/12, still ranks before chapter 2's unjudged 3/3. A judged chapter
    // with no wrong answers is not the weakest, so the result is 0.
    QTest::newRow("judged chapters all right") << QVector<int>{14, 12, 0, 12, 3, 3} << QStringList{"AB 4", "AB 2", "AB 1"} << 0;
    // 5/10 and 10/20 are both 0.5, so the chapter with 10 wrong goes first.
    QTest::newRow("equal share: more wrong first") << QVector<int>{11, 10, 5, 12, 20, 10} << QStringList{"AB 2", "AB 1", "AB 3"} << 2;
    // Both are 3/10, so chapter number breaks the tie: 2 before 3.
    QTest::newRow("equal in all: chapter order") << QVector<int>{13, 10, 3, 12, 10, 3} << QStringList{"AB 2", "AB 3", "AB 1"} << 2;
    QTest::newRow("nothing recorded") << QVector<int>{} << QStringList{"AB 1", "AB 2", "AB 3"} << 0;
    // Codes 9 and 36 name no AB chapter and are dropped; code 11's 4/40 makes chapter 1 the
    // weakest.
    QTest::newRow("codes of no chapter left out") << QVector<int>{9, 50, 50, 36, 50, 50, 11, 40, 4} << QStringList{"AB 1", "AB 2"} << 1;
}

void TestReadiness::chaptersOfACategory()
{
    QFETCH(QVector<int>, answers);
    QFETCH(QStringList, order);
    QFETCH(int, weakest);
    const Category ab = Category::ab();
    const QVector<ChapterScore> ranked = chaptersByWeakness(ab, answersOf(answers));
    // The ranking of one category holds all 25 of its chapters, answered or not.
    QCOMPARE(ranked.size(), 25);
    QCOMPARE(captions(ranked, int(order.size())), order);
    // Chapters are numbered from 1, so chapter n takes its title from chapterNames at n - 1.
    QCOMPARE(ranked.first().title, ab.chapterNames.at(ranked.first().chapter - 1));
    const std::optional<ChapterScore> found = weakestChapter(ranked);
    QCOMPARE(found ? found->chapter : 0, weakest);
}

// The class's chapters: only those answered, AB before AM where all else is equal.
void TestReadiness::chaptersOfBothCategories()
{
    // Code 15 appears twice and is summed to 20 answered, 10 wrong. Code 40 matches no chapter. AB
    // 6 is 8/10 = 0.8, and AB 5 and AM 3 tie at 10/20, so AB goes first. AM 2's 5/5 has under 10
    // answers, so it ranks last.
    const QVector<ChapterScore> ranked =
        answeredChaptersByWeakness(answersOf({3, 20, 10, 15, 16, 8, 16, 10, 8, 2, 5, 5, 15, 4, 2, 40, 10, 10}));
    // Ten are asked for but only four come back, since this ranking leaves out unanswered
    // chapters.
    QCOMPARE(captions(ranked, 10), (QStringList{"AB 6", "AB 5", "AM 3", "AM 2"}));
    QCOMPARE(ranked.at(1).answered, 20);
    QCOMPARE(ranked.at(1).wrong, 10);
    QCOMPARE(ranked.at(2).title, Category::am().chapterNames.at(2));
    QCOMPARE(weakestChapter(ranked)->chapter, 6);
    // An empty ranking has no weakest chapter.
    QVERIFY(!weakestChapter(answeredChaptersByWeakness({})));
}

void TestReadiness::readiness_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("minPassed");
    QTest::addColumn<QString>("outcomes"); // oldest first
    QTest::addColumn<QVector<int>>("errors");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("passed");
    QTest::addColumn<double>("average"); // -1: none
    // With no exams nothing is considered, so there is no average and the candidate is not ready.
    QTest::newRow("no exams") << 5 << 5 << "" << QVector<int>{} << "NON PRONTO" << 0 << -1.0;
    // The average is taken over the exams considered: (0 + 1 + 2 + 3 + 1) / 5 = 1.4.
    QTest::newRow("all of the last five") << 5 << 5 << "PPPPP" << QVector<int>{0, 1, 2, 3, 1} << "PRONTO" << 5 << 1.4;
    QTest::newRow("older failures do not count") << 5 << 5 << "FFPPPPP" << QVector<int>{9, 8, 0, 0, 0, 0, 0} << "PRONTO" << 5 << 0.0;
    QTest::newRow("four of five") << 5 << 5 << "PPFPP" << QVector<int>{1, 1, 4, 1, 1} << "QUASI" << 4 << 1.6;
    QTest::newRow("three of five") << 5 << 5 << "PFPFP" << QVector<int>{3, 6, 2, 5, 1} << "QUASI" << 3 << 3.4;
    QTest::newRow("two of five") << 5 << 5 << "FPFPF" << QVector<int>{7, 0, 9, 2, 4} << "NON PRONTO" << 2 << 4.4;
    // Only the last five count: four passed with 0 errors and the last failed with 4, so the
    // average is 4 / 5 = 0.8.
    QTest::newRow("last failed after many passed") << 5 << 5 << "PPPPPPF" << QVector<int>{0, 0, 0, 0, 0, 0, 4} << "QUASI" << 4 << 0.8;
    // Four exams, all passed, still fall short of the five required, so the result is QUASI rather
    // than PRONTO.
    QTest::newRow("fewer than five, all passed") << 5 << 5 << "PPPP" << QVector<int>{2, 3, 1, 0} << "QUASI" << 4 << 1.5;
    QTest::newRow("only two, both passed") << 5 << 5 << "PP" << QVector<int>{0, 0} << "NON PRONTO" << 2 << 0.0;
    QTest::newRow("last 3, all 3") << 3 << 3 << "FPPP" << QVector<int>{8, 2, 3, 1} << "PRONTO" << 3 << 2.0;
    // With 8 needed of the last 10, 5 passed is QUASI while 4 passed (next row) is NON PRONTO.
    QTest::newRow("last 10, 8 needed, 5 passed") << 10 << 8 << "PPPPPFFFFF" << QVector<int>{0, 0, 0, 0, 0, 4, 4, 4, 4, 4} << "QUASI" << 5 << 2.0;
    QTest::newRow("last 10, 8 needed, 4 passed") << 10 << 8 << "PPPPFFFFFF" << QVector<int>{0, 0, 0, 0, 4, 4, 4, 4, 4, 4} << "NON PRONTO" << 4 << 2.4;
    // The average is over all five exams considered, failed ones included: 20 / 5 = 4.0.
    QTest::newRow("one needed") << 5 << 1 << "FFFFP" << QVector<int>{5, 5, 5, 5, 0} << "PRONTO" << 1 << 4.0;
}

void TestReadiness::readiness()
{
    QFETCH(int, last);
    QFETCH(int, minPassed);
    QFETCH(QString, outcomes);
    QFETCH(QVector<int>, errors);
    QFETCH(QString, word);
    QFETCH(int, passed);
    QFETCH(double, average);
    const ReadinessRule rule{last, minPassed};
    // Every rule used here must be a valid one, since problem() is empty only then.
    QVERIFY(rule.problem().isEmpty());
    const ExamStanding standing = examStanding(examsOf(outcomes, errors), rule);
    QCOMPARE(readinessWord(standing.readiness), word);
    QCOMPARE(standing.passed, passed);
    // Fewer exams than the rule looks at are all considered: "PP" under last 5 gives 2.
    QCOMPARE(standing.considered, std::min<int>(last, int(outcomes.size())));
    QCOMPARE(standing.averageErrors.has_value(), average >= 0);
    if (standing.averageErrors)
        QVERIFY2(qFuzzyCompare(1 + *standing.averageErrors, 1 + average), qPrintable(QString::number(*standing.averageErrors)));
}

void TestReadiness::ruleRefusesNumbersThatMakeNoRule_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("minPassed");
    QTest::addColumn<QString>("problem");
    // The exams considered must run from 1 to 100, and the exams passed from 1 to that number.
    // Each message names the value refused.
    QTest::newRow("no exams") << 0 << 1 << "il numero di esami da considerare dev'essere da 1 a 100, non 0.";
    QTest::newRow("too many exams") << 101 << 5 << "il numero di esami da considerare dev'essere da 1 a 100, non 101.";
    QTest::newRow("none to pass") << 5 << 0 << "gli esami superati richiesti devono essere da 1 a 5 (gli esami considerati), non 0.";
    QTest::newRow("more than considered") << 5 << 6 << "gli esami superati richiesti devono essere da 1 a 5 (gli esami considerati), non 6.";
}

void TestReadiness::ruleRefusesNumbersThatMakeNoRule()
{
    QFETCH(int, last);
    QFETCH(int, minPassed);
    QFETCH(QString, problem);
    QCOMPARE((ReadinessRule{last, minPassed}.problem()), problem);
}

// Readiness first, then exams passed, then no exams at all, then errors on average.
void TestReadiness::lessReadyFirst()
{
    // The default rule, under which the case names show five passes of five as pronto and four of
    // four as quasi.
    const ReadinessRule rule;
    struct Case
    {
        QString name;
        ExamStanding standing;
    };
    // The cases are listed out of their expected order, so the sort has to move them.
    QVector<Case> cases{
        {QStringLiteral("pronto"), examStanding(examsOf(QStringLiteral("PPPPP"), {3, 3, 3, 3, 3}), rule)},
        {QStringLiteral("quasi, 4, 1 errore"), examStanding(examsOf(QStringLiteral("PPPP"), {1, 1, 1, 1}), rule)},
        {QStringLiteral("quasi, 3, 2 errori"), examStanding(examsOf(QStringLiteral("PPPFF"), {0, 0, 0, 5, 5}), rule)},
        {QStringLiteral("quasi, 3, 4 errori"), examStanding(examsOf(QStringLiteral("PPPFF"), {1, 1, 1, 8, 9}), rule)},
        {QStringLiteral("non pronto, 0, 9 errori"), examStanding(examsOf(QStringLiteral("FF"), {9, 9}), rule)},
        {QStringLiteral("nessun esame"), examStanding({}, rule)},
        {QStringLiteral("non pronto, 2"), examStanding(examsOf(QStringLiteral("PP"), {0, 0}), rule)},
    };
    std::stable_sort(cases.begin(), cases.end(), [](const Case &a, const Case &b) { return isLessReady(a.standing, b.standing); });
    QStringList order;
    for (const Case &c : cases)
        order << c.name;
    // No exams ranks below zero passes with errors. Among 3 passed, (1+1+1+8+9) / 5 = 4 errors is
    // less ready than (0+0+0+5+5) / 5 = 2.
    QCOMPARE(order, (QStringList{"nessun esame", "non pronto, 0, 9 errori", "non pronto, 2", "quasi, 3, 4 errori",
                                 "quasi, 3, 2 errori", "quasi, 4, 1 errore", "pronto"}));
    QVERIFY(!isLessReady(cases.first().standing, cases.first().standing));
}

QTEST_GUILESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
