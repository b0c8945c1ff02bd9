// Feeds arbitrary bytes to the reader of a school's topic list against a small bank. What
// it offers must keep its promises: topics in file order, each under the page capacity
// and with at least one key, every key a block of the bank, no more entries than a
// practice list holds; every problem names a line
// of the file (or none) and gives a reason, in line order; a list without problems
// offers every header it has.
#include "core/QuestionBank.h"
#include "platform/Cp1252.h"
#include "practice/PracticeList.h"
#include "practice/TopicList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Blocks 12001 to 12009 of two statements each.
const QuestionBank &bank()
{
    static const QuestionBank b = [] {
        QStringList records{QStringLiteral("banca")};
        for (int stem = 1; stem <= 9; ++stem) {
            for (int n = 1; n <= 2; ++n)
                records << QStringLiteral("12%1 %2 000 V      Affermazione").arg(stem, 3, 10, QLatin1Char('0')).arg(n, 2, 10, QLatin1Char('0'));
        }
        return QuestionBank(records);
    }();
    return b;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int kMaxTopics = 5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = Cp1252::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const TopicList list = TopicList::parse(text, bank(), kMaxTopics);
    const int lines = int(text.split(QStringLiteral("\r\n")).size());

    int previousLine = -1;
    for (const Topic &topic : list.topics()) {
        check(topic.headerLine > previousLine && topic.headerLine < lines);
        check(topic.number >= 0 && topic.number < kMaxTopics);
        check(!topic.keys.isEmpty());
        for (const QString &key : topic.keys)
            check(!blockIndices(bank(), key).isEmpty());
        // Nothing is offered that a practice sheet could not save.
        check(blocksPracticeList(bank(), topic.keys).size() <= kMaxPracticeEntries);
        previousLine = topic.headerLine;
    }
    int previousProblem = 0;
    for (const FileProblem &problem : list.problems()) {
        check(problem.line >= previousProblem && problem.line <= lines && !problem.reason.isEmpty());
        previousProblem = problem.line;
    }
    if (list.problems().isEmpty())
        check(!list.topics().isEmpty() && list.topics().size() == list.topics().last().number + 1);
    return 0;
}
