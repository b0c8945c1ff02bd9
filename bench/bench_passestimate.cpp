// The pass estimate of one candidate with 20 000 recorded answers of category AB (a
// year of practice and exams, mostly right), beside reading the same rows from the
// history file:
// - the estimate of both AB papers with their 80% intervals;
// - the same with the 30-day trend;
// - the study plan of 40 statements.
#include "BaselineRatio.h"

#include "core/Category.h"
#include "results/PassEstimate.h"
#include "results/SqliteResultsStore.h"
#include "results/StudyPlan.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int kAnswers = 20000;
// A fixed now keeps the answer ages and the 30-day trend window the same on every run.
const QDateTime kNow(QDate(2026, 9, 1), QTime(12, 0));

struct Setup
{
    // A copy of the AB category; the constructor replaces its bank with a generated one.
    Category category = Category::ab();
    QTemporaryDir dir;
    std::unique_ptr<SqliteResultsStore> store;
    std::unique_ptr<ExamBlueprint> blueprint;

    Setup()
    {
        QStringList records{QStringLiteral("banca")};
        for (int c = 0; c < category.chapters.count(); ++c) {
            const ChapterRange range = category.chapters.rangeAt(c);
            for (int i = range.first; i <= range.last; ++i)
                records << QStringLiteral("%1%2 %3 000 V R               Affermazione %4")
                               .arg(c + 11)
                               .arg((i - range.first) / 3 + 1, 3, 10, QLatin1Char('0'))
                               .arg((i - range.first) % 3 + 1, 2, 10, QLatin1Char('0'))
                               .arg(i);
        }
        category.bank = QuestionBank(records);
        // Built after the bank is set, because the blueprint is made from the category and
        // provides the codes recorded below.
        blueprint = std::make_unique<ExamBlueprint>(category);

        store = std::make_unique<SqliteResultsStore>(dir.filePath(QStringLiteral("storico.sqlite")));
        store->open();
        QRandomGenerator random(7);
        // The answers are spread evenly over the year before kNow, one every 31536000 / 20000 =
        // 1576.8 s.
        const qint64 start = kNow.toSecsSinceEpoch() - 365LL * 86400;
        for (int n = 0; n < kAnswers; ++n) {
            const int index = int(random.bounded(1, category.bank.lastIndex() + 1));
            // qint64(n) keeps the product in 64 bits: 19999 * 365 * 86400 is about 6.3e11, far
            // beyond int.
            const QDateTime when = QDateTime::fromSecsSinceEpoch(start + qint64(n) * 365 * 86400 / kAnswers);
            store->recordPracticeAnswer({when, QStringLiteral("AB"), blueprint->codeAt(index), QLatin1Char('V'),
                                         random.bounded(100) >= 8});
        }
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BM_Estimate(benchmark::State &state)
{
    Setup &s = setup();
    // The rows are read once, before the loop, so the timed work is only the estimate. The
    // baseline below times that read alone.
    const QVector<DatedAnswer> answers = s.store->datedAnswers(QStringLiteral("AB"));
    for (auto _ : state) {
        const PassEvidence evidence(*s.blueprint, answers, kNow);
        benchmark::DoNotOptimize(evidence.estimates().size());
    }
}

void BM_EstimateAndTrend(benchmark::State &state)
{
    Setup &s = setup();
    const QVector<DatedAnswer> answers = s.store->datedAnswers(QStringLiteral("AB"));
    for (auto _ : state) {
        const PassEvidence evidence(*s.blueprint, answers, kNow);
        benchmark::DoNotOptimize(evidence.estimates().size());
        // One trend for each paper the blueprint lists.
        for (PaperKind paper : s.blueprint->papers())
            benchmark::DoNotOptimize(evidence.trend(paper).size());
    }
}

void BM_StudyPlan(benchmark::State &state)
{
    Setup &s = setup();
    const QVector<DatedAnswer> answers = s.store->datedAnswers(QStringLiteral("AB"));
    for (auto _ : state) {
        const PassEvidence evidence(*s.blueprint, answers, kNow);
        // The plan is made from a fresh estimate in each iteration, so the time includes the
        // estimate.
        benchmark::DoNotOptimize(StudyPlan::make(evidence).bankIndices.size());
    }
}

// Reading the same rows is the baseline of each.
void BM_Estimate_Baseline(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.store->datedAnswers(QStringLiteral("AB")).size());
}

} // namespace

BENCHMARK(BM_Estimate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimateAndTrend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudyPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Estimate_Baseline)->Unit(benchmark::kMillisecond);

TAVRI_BENCHMARK_MAIN()
