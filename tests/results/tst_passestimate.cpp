/*
 * Tests the pass estimate and the study plan against synthetic AB and AM banks. Several checks
 * compute the same answer a second, independent way: the Beta-weighted pass chance by numerical
 * integration plus enumeration, and the known-rate chance by listing every right/wrong pattern.
 * Others give PassEvidence histories built from chosen error rates, dated relative to the fixed
 * kNow. They check what it recovers, how old answers fade, what counts as recent, how unknown
 * codes and future dates are handled, the daily trend, and how StudyPlan picks chapters and
 * statements.
 */
#include "TestFolder.h"

#include "results/PassEstimate.h"
#include "results/StudyPlan.h"

#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Every answer date is taken relative to this fixed moment, so ages in days come out the same on
// every run.
const QDateTime kNow(QDate(2026, 6, 15), QTime(18, 0, 0));

Category loadedCategory(CategoryId id)
{
    Category c = Category::of(id);
    c.bank = QuestionBank(syntheticBank(c.chapters, c.chapterCodeOffset));
    return c;
}

const Category &abCategory()
{
    // The static builds the synthetic bank once, and every test then shares the same category.
    static const Category c = loadedCategory(CategoryId::AB);
    return c;
}

const Category &amCategory()
{
    static const Category c = loadedCategory(CategoryId::AM);
    return c;
}

// answered answers of a chapter (0-based), cycling through its statements, the first
// `wrong` of them wrong (spread evenly among them), given evenly from `from` days ago to `to` days ago.
void addAnswers(QVector<DatedAnswer> &answers, const ExamBlueprint &blueprint, int chapter, int answered, int wrong,
                double from = 10, double to = 0)
{
    const QVector<int> &statements = blueprint.statements(chapter);
    for (int i = 0; i < answered; ++i) {
        // The dates are spread linearly between from and to: with five answers from 10 to 0 days
        // ago they fall at 10, 7.5, 5, 2.5 and 0; a single answer gets from.
        const double daysAgo = answered > 1 ? from + (to - from) * i / (answered - 1) : from;
        // Statements are reused cyclically once answered exceeds the chapter's size. The integer
        // steps mark exactly `wrong` answers: with 5 answers and 2 wrong, i*2/5 changes between
        // i=2 and 3 and between i=4 and 5, so answers 2 and 4 are the wrong ones.
        answers.append({kNow.toSecsSinceEpoch() - qint64(daysAgo * 86400), blueprint.codeAt(statements.at(i % statements.size())),
                        i * wrong / answered != (i + 1) * wrong / answered});
    }
}

// The candidate of known rates: in every chapter n answers, round(rate * n) wrong.
QVector<DatedAnswer> historyWithRates(const ExamBlueprint &blueprint, const QVector<double> &rates, int perChapter)
{
    QVector<DatedAnswer> answers;
    for (int c = 0; c < rates.size(); ++c)
        addAnswers(answers, blueprint, c, perChapter, int(std::lround(rates.at(c) * perChapter)));
    return answers;
}

// A group's chance of j errors by integrating the binomial over the Beta density
// (midpoint rule), independent of the closed form.
QVector<double> integratedGroup(int slotCount, double a, double b)
{
    // The midpoint rule on 50000 steps keeps the error well under the 1e-5 tolerance used against
    // the closed form.
    constexpr int kSteps = 50000;
    QVector<double> pmf(slotCount + 1, 0.0);
    QVector<double> coefficients;
    for (int j = 0; j <= slotCount; ++j)
        coefficients << std::tgamma(slotCount + 1) / (std::tgamma(j + 1) * std::tgamma(slotCount - j + 1));
    // This is log(1/B(a,b)), the normalising constant of the Beta density, kept in logs so the
    // gamma values do not overflow.
    const double logNorm = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b);
    for (int s = 0; s < kSteps; ++s) {
        // Midpoints never reach p = 0 or 1, where the logarithms below would be infinite.
        const double p = (s + 0.5) / kSteps;
        // Dividing by kSteps gives the width of each step, so the sum approximates the integral.
        const double density = std::exp(logNorm + (a - 1) * std::log(p) + (b - 1) * std::log(1 - p)) / kSteps;
        for (int j = 0; j <= slotCount; ++j)
            pmf[j] += density * coefficients.at(j) * std::pow(p, j) * std::pow(1 - p, slotCount - j);
    }
    return pmf;
}

// Every combination of errors per group whose total is at most three.
double passByEnumeration(const QVector<QVector<double>> &groupPmfs)
{
    std::function<double(int, int)> walk = [&](int g, int errors) -> double {
        // This prunes a branch as soon as the running total exceeds the allowed errors, so deeper
        // groups are not explored for it.
        if (errors > kMaxErrorsToPass)
            return 0.0;
        if (g == groupPmfs.size())
            return 1.0;
        double total = 0.0;
        for (int j = 0; j < groupPmfs.at(g).size(); ++j)
            total += groupPmfs.at(g).at(j) * walk(g + 1, errors + j);
        return total;
    };
    return walk(0, 0);
}

QVector<SlotGroup> oneChapterGroups(const QVector<int> &slotCounts)
{
    QVector<SlotGroup> groups;
    for (int c = 0; c < slotCounts.size(); ++c)
        groups.append({slotCounts.at(c), {{c, 1.0}}});
    return groups;
}

} // namespace

class TestPassEstimate : public QObject
{
    Q_OBJECT

private slots:
    void exactCombinationMatchesBruteForce_data();
    void exactCombinationMatchesBruteForce();
    void knownRatesMatchEnumeratedOutcomes();
    void revisedGroupMixesItsChapters();
    void blueprintsFollowThePapers();
    void knownRatesAreRecovered_data();
    void knownRatesAreRecovered();
    void oldMistakesFadeBehindGoodRecentWork();
    void needsEnoughRecentAnswers_data();
    void needsEnoughRecentAnswers();
    void badInputIsLeftOutOrClamped();
    void trendFollowsTheDays();
    void planTakesTheChaptersOfMostGain();
    void planOrdersStatementsWithinAChapter();
    void planKeepsAQuarterPerChapter_data();
    void planKeepsAQuarterPerChapter();
    void sentenceSaysFigureAndInterval();
};

void TestPassEstimate::exactCombinationMatchesBruteForce_data()
{
    QTest::addColumn<QVector<int>>("slotCounts");
    QTest::addColumn<QVector<double>>("alphas");
    QTest::addColumn<QVector<double>>("betas");
    QTest::newRow("one chapter, three slotCounts") << QVector<int>{3} << QVector<double>{2.0} << QVector<double>{5.0};
    // There are only three slots in all, so with three errors allowed the pass chance should be 1.
    QTest::newRow("five slotCounts, too few to fail") << QVector<int>{2, 1} << QVector<double>{3.0, 1.5} << QVector<double>{1.2, 2.0};
    QTest::newRow("uneven slotCounts") << QVector<int>{1, 2, 1, 3} << QVector<double>{1.0, 2.5, 1.3, 4.0}
                                  << QVector<double>{9.0, 20.0, 1.0, 7.5};
    QTest::newRow("many weak chapters") << QVector<int>{3, 3, 3, 3} << QVector<double>{3.0, 3.0, 6.0, 1.4}
                                        << QVector<double>{4.0, 30.0, 2.0, 40.0};
}

void TestPassEstimate::exactCombinationMatchesBruteForce()
{
    QFETCH(QVector<int>, slotCounts);
    QFETCH(QVector<double>, alphas);
    QFETCH(QVector<double>, betas);
    QVector<BetaRate> rates;
    QVector<QVector<double>> pmfs;
    for (int c = 0; c < slotCounts.size(); ++c) {
        rates.append({alphas.at(c), betas.at(c)});
        pmfs.append(integratedGroup(slotCounts.at(c), alphas.at(c), betas.at(c)));
    }
    const double exact = passProbability(oneChapterGroups(slotCounts), rates);
    // The enumeration is run again here only to print both figures if they differ.
    QVERIFY2(std::abs(exact - passByEnumeration(pmfs)) < 1e-5,
             qPrintable(QStringLiteral("%1 %2").arg(exact).arg(passByEnumeration(pmfs))));
}

// With the rates known, every pattern of right and wrong slotCounts, one by one.
void TestPassEstimate::knownRatesMatchEnumeratedOutcomes()
{
    const QVector<int> slotCounts{2, 1, 3, 1, 2};
    const QVector<double> rates{0.3, 0.05, 0.2, 0.6, 0.1};
    QVector<double> slotRate;
    for (int c = 0; c < slotCounts.size(); ++c)
        slotRate.append(QVector<double>(slotCounts.at(c), rates.at(c)));
    double pass = 0.0;
    // There are nine slots in all, so 512 patterns; bit s set means slot s is wrong, and each
    // pattern's chance is the product of its slots' chances.
    for (int pattern = 0; pattern < (1 << slotRate.size()); ++pattern) {
        double p = 1.0;
        for (int s = 0; s < slotRate.size(); ++s)
            p *= pattern & (1 << s) ? slotRate.at(s) : 1.0 - slotRate.at(s);
        // The pattern passes when its count of wrong slots is within the allowed errors. Both
        // sides are exact, hence the 1e-12 tolerance.
        if (qPopulationCount(quint32(pattern)) <= kMaxErrorsToPass)
            pass += p;
    }
    QVERIFY(std::abs(passProbabilityAt(oneChapterGroups(slotCounts), rates) - pass) < 1e-12);
}

// A revised group's slot draws a statement of any of its chapters: with the rates known,
// its rate is their mean by share; with Betas, a group of one chapter is that chapter,
// and a mixed group keeps the mean of its chapters.
void TestPassEstimate::revisedGroupMixesItsChapters()
{
    const QVector<SlotGroup> mixed{{3, {{0, 0.25}, {1, 0.75}}}};
    const QVector<SlotGroup> averaged{{3, {{2, 1.0}}}};
    // The mixed rate is 0.25*0.4 + 0.75*0.2 = 0.25, the same as a one-chapter group at 0.25.
    // Chapters a group does not name get 0.0.
    QCOMPARE(passProbabilityAt(mixed, {0.4, 0.2, 0.0}), passProbabilityAt(averaged, {0.0, 0.0, 0.25}));

    const QVector<BetaRate> rates{{4.0, 6.0}, {1.0, 9.0}};
    // A chapter with zero slots adds nothing, so chapter 1 alone must match the pair {0, 3}.
    QCOMPARE(passProbability({{3, {{1, 1.0}}}}, rates), passProbability(oneChapterGroups({0, 3}), rates));
    // Sure rates: the Beta of the group has the known mean.
    const QVector<BetaRate> sure{{4e6, 6e6}, {1e6, 9e6}};
    // Beta counts in the millions have almost no spread, so the mixed group's pass chance tends to
    // that at mean rates of 0.4 and 0.1.
    QVERIFY(std::abs(passProbability({{30, {{0, 0.5}, {1, 0.5}}}}, sure) - passProbabilityAt({{30, {{0, 0.5}, {1, 0.5}}}}, {0.4, 0.1}))
            < 1e-4);
}

void TestPassEstimate::blueprintsFollowThePapers()
{
    const ExamBlueprint ab(abCategory());
    const ExamBlueprint am(amCategory());
    QCOMPARE(ab.papers(), (QVector<PaperKind>{PaperKind::AB, PaperKind::RevisedAB}));
    QCOMPARE(am.papers(), QVector<PaperKind>{PaperKind::AM});
    const auto slotsOf = [](const QVector<SlotGroup> &groups) {
        QVector<int> slotCounts;
        for (const SlotGroup &g : groups)
            slotCounts << g.slotCount;
        return slotCounts;
    };
    // Twenty-five one-slot groups, of which five chapters have two slots, make thirty slots; AM
    // and revised AB make thirty as ten groups of three.
    QVector<int> abSlots(25, 1);
    for (int chapter : {5, 12, 13, 17, 22})
        abSlots[chapter - 1] = 2;
    QCOMPARE(slotsOf(ab.groups(PaperKind::AB)), abSlots);
    QCOMPARE(slotsOf(am.groups(PaperKind::AM)), QVector<int>(10, 3));
    QCOMPARE(slotsOf(ab.groups(PaperKind::RevisedAB)), QVector<int>(10, 3));

    // The synthetic bank marks no statement "R": the group's keys name its chapters
    // (group 2: 23 keys of chapter code 13, 23 of 14).
    const SlotGroup &second = ab.groups(PaperKind::RevisedAB).at(1);
    QCOMPARE(second.chapters, (QVector<std::pair<int, double>>{{2, 0.5}, {3, 0.5}}));

    // A bank that marks the group's statements weighs the chapters by them.
    QStringList records{QStringLiteral("banca")};
    Category marked = Category::ab();
    // The list gets one empty record per bank position, so records can then be placed at the exact
    // positions where chapters 2 and 3 begin.
    for (int i = 1; i <= marked.chapters.lastIndex(); ++i)
        records << QString();
    // Three marked statements in chapter code 13 and one in 14 give the weights 3/4 and 1/4.
    int next = marked.chapters.rangeAt(2).first;
    for (const char *key : {"13001", "13002", "13003"})
        records[next++] = makeRecord(QString::fromLatin1(key), 1, 0, QLatin1Char('V'), QStringLiteral("A"), QLatin1Char('R'));
    records[marked.chapters.rangeAt(3).first] = makeRecord(QStringLiteral("14001"), 1, 0, QLatin1Char('V'), QStringLiteral("B"),
                                                           QLatin1Char('R'));
    marked.bank = QuestionBank(records);
    QCOMPARE(ExamBlueprint(marked).groups(PaperKind::RevisedAB).at(1).chapters,
             (QVector<std::pair<int, double>>{{2, 0.75}, {3, 0.25}}));
    // A code outside the bank maps to chapter -1. For a code inside it, codeAt and chapterOf must
    // round-trip to the chapter whose statements it came from.
    QCOMPARE(ab.chapterOf(QStringLiteral("99001 01")), -1);
    QCOMPARE(ab.chapterOf(ab.codeAt(ab.statements(4).first())), 4);
}

void TestPassEstimate::knownRatesAreRecovered_data()
{
    QTest::addColumn<bool>("am");
    QTest::addColumn<QVector<double>>("rates");
    QVector<double> abGood(25, 0.03);
    // Index 11 is chapter 12, which has two slots on the AB paper. Indices 4 and 21 in abWeak are
    // chapters 5 and 22, also two-slot chapters.
    abGood[11] = 0.2;
    QVector<double> abWeak(25, 0.08);
    abWeak[4] = 0.3;
    abWeak[21] = 0.25;
    QTest::newRow("AB, one weak chapter") << false << abGood;
    QTest::newRow("AB, middling") << false << abWeak;
    QTest::newRow("AM, even") << true << QVector<double>(10, 0.07);
    QTest::newRow("AM, uneven") << true << QVector<double>{0.01, 0.02, 0.3, 0.05, 0.0, 0.1, 0.02, 0.02, 0.15, 0.04};
}

void TestPassEstimate::knownRatesAreRecovered()
{
    QFETCH(bool, am);
    QFETCH(QVector<double>, rates);
    const ExamBlueprint blueprint(am ? amCategory() : abCategory());
    // 400 answers per chapter over the last ten days leave little uncertainty: a rate of 0.03
    // becomes 12 wrong answers.
    const PassEvidence evidence(blueprint, historyWithRates(blueprint, rates, 400), kNow);
    for (PaperKind paper : blueprint.papers()) {
        const double truth = passProbabilityAt(blueprint.groups(paper), rates);
        const PassEstimate e = evidence.estimate(paper);
        QVERIFY(e.enough);
        QVERIFY2(std::abs(e.probability - truth) < 0.03, qPrintable(QStringLiteral("%1 %2").arg(e.probability).arg(truth)));
        QVERIFY2(e.low <= e.probability && e.probability <= e.high, qPrintable(QStringLiteral("%1 %2").arg(e.low).arg(e.high)));
        // The true chance must fall inside the interval, with 0.01 of slack. AB runs both AB and
        // revised AB, since the loop covers every paper of the blueprint.
        QVERIFY(e.low <= truth + 0.01 && truth - 0.01 <= e.high);
        QVERIFY(e.high - e.low < 0.3);
        // The draws start from the same seed every time.
        const PassEstimate again = evidence.estimate(paper);
        QCOMPARE(again.low, e.low);
        QCOMPARE(again.high, e.high);
    }
}

void TestPassEstimate::oldMistakesFadeBehindGoodRecentWork()
{
    const ExamBlueprint blueprint(abCategory());
    QVector<DatedAnswer> recent;
    for (int c = 0; c < blueprint.chapterCount(); ++c)
        addAnswers(recent, blueprint, c, 20, c % 10 == 0 ? 1 : 0, 20, 0);
    QVector<DatedAnswer> yearOld;
    for (int c = 0; c < blueprint.chapterCount(); ++c)
        addAnswers(yearOld, blueprint, c, 40, 24, 380, 360);
    QVector<DatedAnswer> lastMonth;
    for (int c = 0; c < blueprint.chapterCount(); ++c)
        addAnswers(lastMonth, blueprint, c, 40, 24, 40, 25);

    const double good = PassEvidence(blueprint, recent, kNow).estimate(PaperKind::AB).probability;
    const double faded = PassEvidence(blueprint, yearOld + recent, kNow).estimate(PaperKind::AB).probability;
    const double fresh = PassEvidence(blueprint, lastMonth + recent, kNow).estimate(PaperKind::AB).probability;
    // Mistakes from a year ago must barely move the figure, while the same mistakes from last
    // month must cut it by over 0.3.
    QVERIFY2(good > 0.8, qPrintable(QString::number(good)));
    QVERIFY2(std::abs(faded - good) < 0.05, qPrintable(QStringLiteral("%1 %2").arg(faded).arg(good)));
    QVERIFY2(fresh < good - 0.3, qPrintable(QStringLiteral("%1 %2").arg(fresh).arg(good)));
}

void TestPassEstimate::needsEnoughRecentAnswers_data()
{
    QTest::addColumn<int>("recent");
    QTest::addColumn<int>("old");
    QTest::addColumn<bool>("enough");
    QTest::newRow("none") << 0 << 0 << false;
    QTest::newRow("99 recent, many old") << 99 << 2000 << false;
    QTest::newRow("100 recent") << 100 << 0 << true;
    QTest::newRow("100 recent, many old") << 100 << 2000 << true;
}

void TestPassEstimate::needsEnoughRecentAnswers()
{
    QFETCH(int, recent);
    QFETCH(int, old);
    QFETCH(bool, enough);
    const ExamBlueprint blueprint(abCategory());
    QVector<DatedAnswer> answers;
    // Old answers lie 400 to 91 days ago and recent ones 89 to 0 days ago, so the recent window
    // takes 89 days but not 91. With zero answers asked, addAnswers adds nothing.
    addAnswers(answers, blueprint, 0, old, old / 10, 400, 91);
    // 99 recent answers fall short even with 2000 old ones beside them; 100 is the threshold.
    addAnswers(answers, blueprint, 1, recent, recent / 10, 89, 0);
    const PassEstimate e = PassEvidence(blueprint, answers, kNow).estimate(PaperKind::AB);
    QCOMPARE(e.recentAnswers, recent);
    QCOMPARE(e.enough, enough);
    if (!enough)
        QVERIFY(passSentence(e).contains(QStringLiteral("Servono almeno 100 risposte")));
}

// Answers to statements the bank no longer holds are left out, never counted to a
// chapter; an answer dated in the future counts as given now.
void TestPassEstimate::badInputIsLeftOutOrClamped()
{
    const ExamBlueprint blueprint(abCategory());
    const QVector<DatedAnswer> sound = historyWithRates(blueprint, QVector<double>(25, 0.05), 10);
    QVector<DatedAnswer> withStrangers = sound;
    const qint64 now = kNow.toSecsSinceEpoch();
    // These are 200 wrong answers dated now, to codes outside the bank and an empty code; if any
    // were counted, the estimate would fall.
    for (const char *code : {"99001 01", "11999 01", "00000 00", ""}) {
        for (int i = 0; i < 50; ++i)
            withStrangers.append({now, QString::fromLatin1(code), true});
    }
    const PassEvidence reference(blueprint, sound, kNow);
    const PassEvidence mixed(blueprint, withStrangers, kNow);
    QCOMPARE(mixed.estimate(PaperKind::AB).probability, reference.estimate(PaperKind::AB).probability);
    QCOMPARE(mixed.recentAnswers(now), reference.recentAnswers(now));
    // Latest entries refer to positions in the input. The unknown answers come after the sound
    // ones, so none of them may appear.
    for (const PassEvidence::Latest &latest : mixed.latest())
        QVERIFY(latest.order < sound.size());

    QVector<DatedAnswer> future = sound;
    QVector<DatedAnswer> today = sound;
    // Negative days put these answers 2 to 400 days in the future; they must weigh exactly as if
    // given at kNow.
    addAnswers(future, blueprint, 3, 30, 30, -400, -2);
    addAnswers(today, blueprint, 3, 30, 30, 0, 0);
    QCOMPARE(PassEvidence(blueprint, future, kNow).estimate(PaperKind::RevisedAB).probability,
             PassEvidence(blueprint, today, kNow).estimate(PaperKind::RevisedAB).probability);
}

void TestPassEstimate::trendFollowsTheDays()
{
    const ExamBlueprint blueprint(abCategory());
    QVector<DatedAnswer> answers;
    for (int c = 0; c < blueprint.chapterCount(); ++c)
        addAnswers(answers, blueprint, c, 8, 3, 5.2, 5.1); // poor work five days ago
    for (int c = 0; c < blueprint.chapterCount(); ++c)
        addAnswers(answers, blueprint, c, 30, 0, 0.1, 0.05); // good work today
    const PassEvidence evidence(blueprint, answers, kNow);
    const QVector<std::optional<double>> trend = evidence.trend(PaperKind::AB);
    QCOMPARE(trend.size(), PassEvidence::kTrendDays);
    // Entry 29 is today and entry 24 five days back. Days before the first answer have no figure.
    for (int day = 0; day < 24; ++day)
        QVERIFY2(!trend.at(day), qPrintable(QString::number(day)));
    QVERIFY(trend.at(24) && trend.at(25) && trend.at(29));
    QCOMPARE(*trend.at(29), evidence.estimate(PaperKind::AB).probability);
    // On that day only the poor answers exist, 3 wrong of 8 per chapter.
    QVERIFY(*trend.at(24) < 0.2);
    QVERIFY(*trend.at(29) > *trend.at(28) + 0.2);
    // No answer between: only the fading of the same answers.
    QVERIFY(std::abs(*trend.at(28) - *trend.at(24)) < 0.05);
}

void TestPassEstimate::planTakesTheChaptersOfMostGain()
{
    const ExamBlueprint blueprint(abCategory());
    QVector<double> rates(25, 0.02);
    rates[6] = 0.4;   // chapter 7, one slot
    rates[11] = 0.35; // chapter 12, two slotCounts
    rates[19] = 0.2;
    const PassEvidence evidence(blueprint, historyWithRates(blueprint, rates, 60), kNow);
    const StudyPlan plan = StudyPlan::make(evidence);
    QCOMPARE(plan.ranking.size(), 25);
    // Chapter 12's rate is lower than chapter 7's, but its two slots make it the larger gain.
    QCOMPARE(plan.ranking.at(0).chapter, 11);
    QCOMPARE(plan.ranking.at(1).chapter, 6);
    QCOMPARE(plan.ranking.at(2).chapter, 19);
    QVERIFY(plan.ranking.at(0).gain > plan.ranking.at(1).gain && plan.ranking.at(2).gain > plan.ranking.at(3).gain);
    QCOMPARE(plan.bankIndices.size(), StudyPlan::kDefaultSize);
    QVector<int> perChapter(25, 0);
    for (int index : plan.bankIndices)
        ++perChapter[blueprint.chapterOf(blueprint.codeAt(index))];
    // Each of the four top chapters gets ten statements, so no single chapter fills the default
    // plan.
    QCOMPARE(perChapter.at(11), 10);
    QCOMPARE(perChapter.at(6), 10);
    QCOMPARE(perChapter.at(19), 10);
    QCOMPARE(perChapter.at(plan.ranking.at(3).chapter), 10);
}

// Within a chapter: the latest answer wrong (the oldest such first), then never
// answered (bank order), then the least recently answered.
void TestPassEstimate::planOrdersStatementsWithinAChapter()
{
    const ExamBlueprint blueprint(amCategory());
    // Every chapter's first 15 statements answered right, chapter by chapter.
    QVector<DatedAnswer> answers = historyWithRates(blueprint, QVector<double>(10, 0.0), 15);
    const QVector<int> &chapter = blueprint.statements(3);
    const qint64 now = kNow.toSecsSinceEpoch();
    const auto answer = [&](int statement, bool wrong) { answers.append({now, blueprint.codeAt(chapter.at(statement)), wrong}); };
    // These answers are all dated now; the order in which they are appended decides which one
    // counts as the oldest.
    for (int s : {3, 0, 1, 2})
        answer(s, true);
    answer(1, false); // put right since
    answer(3, true);  // its latest mistake is now the newest

    // Statements 0, 2 and 3 end on a wrong answer, in the order of those latest mistakes, oldest
    // first. Then come the statements never answered, from 15 on.
    QVector<int> expected{chapter.at(0), chapter.at(2), chapter.at(3)};
    for (int s = 15; s < chapter.size(); ++s)
        expected << chapter.at(s);
    // Statements 4 to 14 were answered right between ten days ago and now, oldest first. Statement
    // 1 was put right just now, so it comes last.
    for (int s = 4; s < 15; ++s)
        expected << chapter.at(s);
    expected << chapter.at(1);

    // Chapter 3 ranks first because four of its statements were recently wrong, while all other
    // chapters are clean.
    const StudyPlan plan = StudyPlan::make(PassEvidence(blueprint, answers, kNow), StudyPlan::kMaxSize);
    QCOMPARE(plan.ranking.first().chapter, 3);
    QCOMPARE(plan.bankIndices.mid(0, expected.size()), expected);
}

void TestPassEstimate::planKeepsAQuarterPerChapter_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("perChapter");
    // The cap is a quarter of the size, rounded down, but at least one: 1 and 3 give 1, 10 gives
    // 2, 40 gives 10, 500 gives 125.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("40") << 40 << 10;
    QTest::newRow("500") << 500 << 125;
}

void TestPassEstimate::planKeepsAQuarterPerChapter()
{
    QFETCH(int, size);
    QFETCH(int, perChapter);
    const ExamBlueprint blueprint(abCategory());
    QVector<double> rates(25, 0.05);
    rates[0] = 0.5;
    const PassEvidence evidence(blueprint, historyWithRates(blueprint, rates, 40), kNow);
    const StudyPlan plan = StudyPlan::make(evidence, size);
    QVector<int> counts(25, 0);
    for (int index : plan.bankIndices)
        ++counts[blueprint.chapterOf(blueprint.codeAt(index))];
    QCOMPARE(plan.bankIndices.size(), size);
    // Chapter 0, at a rate of 0.5, ranks first and fills up to the cap, or up to its statement
    // count if that is smaller.
    QCOMPARE(counts.at(0), std::min(perChapter, int(blueprint.statements(0).size())));
    QVERIFY(*std::max_element(counts.begin(), counts.end()) <= perChapter);
}

void TestPassEstimate::sentenceSaysFigureAndInterval()
{
    PassEstimate e;
    e.paper = PaperKind::AB;
    e.enough = true;
    e.probability = 0.4690;
    e.low = 0.38;
    e.high = 0.5649;
    // Figures round to the nearest percent: 0.4690 gives 47, 0.38 gives 38 and 0.5649 gives 56.
    QCOMPARE(passSentence(e), QStringLiteral("Probabilità di superare l'esame AB: 47 per cento, tra 38 e 56"));
    e.paper = PaperKind::RevisedAB;
    QVERIFY(passSentence(e).startsWith(QStringLiteral("Probabilità di superare l'esame AB di revisione: 47 per cento")));
    // 0.999 rounds up to 100.
    QCOMPARE(percentText(0.999), QStringLiteral("100%"));
}

QTEST_GUILESS_MAIN(TestPassEstimate)
#include "tst_passestimate.moc"
