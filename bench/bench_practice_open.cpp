// Opening a practice sheet on the largest AB chapter: the chapter's list built, its
// statements mixed inside each block, the sheet made on it (blocks counted, the first
// block laid out). Beside it, the baseline: building the chapter's list alone.
#include "BaselineRatio.h"

#include "core/Category.h"
#include "platform/Random.h"
#include "practice/PracticeList.h"
#include "practice/PracticeSheet.h"

namespace {

// A bank filling every AB chapter with stems of six statements.
QuestionBank abBank(const ChapterTable &table)
{
    QStringList records{QStringLiteral("banca")};
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange range = table.rangeAt(c);
        for (int i = range.first; i <= range.last; ++i) {
            const int offset = i - range.first;
            records << QStringLiteral("%1%2 %3 000 V                 Affermazione di prova numero %4")
                           .arg(c + 11, 2, 10, QLatin1Char('0'))
                           .arg(offset / 6 + 1, 3, 10, QLatin1Char('0'))
                           .arg(offset % 6 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i);
        }
    }
    return QuestionBank(records);
}

// The chapter with the most statements (1-based).
int largestChapter(const ChapterTable &table)
{
    int largest = 0;
    for (int c = 1; c < table.count(); ++c) {
        const ChapterRange a = table.rangeAt(c);
        const ChapterRange b = table.rangeAt(largest);
        if (a.last - a.first > b.last - b.first)
            largest = c;
    }
    return largest + 1;
}

struct Setup
{
    ChapterTable table = ChapterTable::ab();
    QuestionBank bank = abBank(table);
    int chapter = largestChapter(table);
    MersenneRandom random{1};
};

void BM_OpenSheet(benchmark::State &state)
{
    Setup s;
    for (auto _ : state) {
        PracticeList list = chapterPracticeList(s.table, s.chapter);
        ShuffleWithinBlocks(list, s.bank, s.random);
        PracticeSheet sheet(s.bank, std::move(list));
        benchmark::DoNotOptimize(sheet.blockLength());
    }
}

void BM_OpenSheet_Baseline(benchmark::State &state)
{
    Setup s;
    for (auto _ : state) {
        PracticeList list = chapterPracticeList(s.table, s.chapter);
        benchmark::DoNotOptimize(list.data());
    }
}

} // namespace

BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSheet_Baseline)->Unit(benchmark::kMicrosecond);

TAVRI_BENCHMARK_MAIN()
