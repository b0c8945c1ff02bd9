// Feeds arbitrary bytes to the reader of saved practice sheets (".tvp") against a small
// bank of blocks. A sheet it accepts must keep its promises: every index a statement of
// the bank, marks two per entry, the block on show starting where a block starts, with
// the number and count the list makes, the position inside it, totals that are the
// marks'; written back it reads the same; and a sheet restored from it can be worked
// through, answered and moved block by block without leaving the list, and what it
// then saves reads back too.
#include "core/QuestionBank.h"
#include "platform/Cp1252.h"
#include "practice/PracticeSheetFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Nine blocks of one to five statements: keys 11001 to 11009, answers V and F in turn.
const QuestionBank &bank()
{
    static const QuestionBank b = [] {
        QStringList records{QStringLiteral("banca")};
        for (int stem = 1; stem <= 9; ++stem) {
            for (int n = 1; n <= stem % 5 + 1; ++n) {
                records << QStringLiteral("11%1 %2 000 %3                 Affermazione")
                               .arg(stem, 3, 10, QLatin1Char('0'))
                               .arg(n, 2, 10, QLatin1Char('0'))
                               .arg(n % 2 ? QLatin1Char('V') : QLatin1Char('F'));
            }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = Cp1252::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SavedPracticeSheet saved;
    FileProblem problem;
    if (!PracticeSheetFile::parse(text, bank(), &saved, &problem)) {
        check(!problem.reason.isEmpty() && problem.line >= 0);
        return 0;
    }
    const int n = int(saved.list.size());
    check(n >= 1 && saved.answerMarks.size() == 2 * n);
    for (const qint16 index : saved.list)
        check(bank().contains(index));
    check(n <= kMaxPracticeEntries);
    check(saved.pageOffset >= 0 && saved.pageOffset < n);
    check(saved.pageOffset == 0
          || blockKeyOf(bank(), saved.list[saved.pageOffset - 1]) != blockKeyOf(bank(), saved.list[saved.pageOffset]));
    check(saved.blockCount == countBlocks(saved.list, bank()));
    check(saved.blockNumber == countBlocks(saved.list.mid(0, saved.pageOffset + 1), bank()));
    int answered = 0;
    int right = 0;
    for (int k = 0; k < n; ++k) {
        answered += saved.answerMarks.at(2 * k) != QLatin1Char(' ') ? 1 : 0;
        right += saved.answerMarks.at(2 * k + 1) == QLatin1Char('V') ? 1 : 0;
    }
    check(saved.answered == answered && saved.right == right);

    SavedPracticeSheet again;
    check(PracticeSheetFile::parse(PracticeSheetFile::lines(saved).join(QStringLiteral("\r\n")), bank(), &again, &problem));
    check(again.list == saved.list && again.answerMarks == saved.answerMarks && again.pageOffset == saved.pageOffset
          && again.position == saved.position && again.answered == saved.answered && again.right == saved.right
          && again.blockNumber == saved.blockNumber && again.blockCount == saved.blockCount);

    PracticeSheet sheet(bank(), {1});
    sheet.restore(saved);
    check(saved.position >= 1 && saved.position <= sheet.blockLength());
    sheet.setCurrentPosition(saved.position);
    for (int step = 0; step < 3 * n; ++step) {
        check(sheet.listIndexAt(sheet.currentPosition()) < n);
        int next = 0;
        if (sheet.answer(step % 3 ? QLatin1Char('V') : QLatin1Char('F')) != QLatin1Char('V'))
            continue;
        switch (sheet.advanceAfterRight(&next)) {
        case PracticeSheet::Advance::ShowPosition:
            sheet.setCurrentPosition(next);
            break;
        case PracticeSheet::Advance::NextBlock:
            sheet.nextBlock();
            sheet.setCurrentPosition(1);
            break;
        case PracticeSheet::Advance::Stay:
            sheet.previousBlock();
            sheet.setCurrentPosition(1);
            break;
        }
        check(sheet.pageOffset() >= 0 && sheet.pageOffset() < n && sheet.blockEnd() <= n);
    }
    check(sheet.right() <= sheet.answered());
    // Whatever the worked sheet saves reads back.
    SavedPracticeSheet worked;
    check(PracticeSheetFile::parse(PracticeSheetFile::lines(sheet.saved()).join(QStringLiteral("\r\n")), bank(), &worked, &problem));
    return 0;
}
