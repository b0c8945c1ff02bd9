// Feeds arbitrary bytes to the saved exam sheet reader against a small bank. Whatever
// it accepts must be a sheet of that bank (thirty different statements, a time left
// within the exam's) that the writer gives back unchanged; whatever it refuses must
// come with a reason.
#include "core/Category.h"
#include "exam/Correction.h"
#include "exam/ExamSheetFile.h"
#include "platform/Cp1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const Category &fixtureCategory()
{
    static const Category category = [] {
        Category c = Category::am();
        QStringList records{QStringLiteral("banca")};
        for (int n = 1; n <= 40; ++n)
            records << QStringLiteral("01%1 01 000 %2  affermazione %1")
                           .arg(n, 3, 10, QLatin1Char('0'))
                           .arg(n % 2 ? QLatin1Char('V') : QLatin1Char('F'));
        c.bank = QuestionBank(records);
        return c;
    }();
    return category;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > std::size_t(ExamSheetFile::kMaxBytes))
        return 0;
    const Category &category = fixtureCategory();
    const QString text = Cp1252::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    ExamSheet sheet;
    const std::optional<FileProblem> problem = ExamSheetFile::parse(text, category, &sheet);
    if (problem) {
        if (problem->reason.isEmpty() || problem->line < 0 || problem->line > 33)
            std::abort();
        return 0;
    }
    if (sheet.paper.size() != 30 || sheet.answers.size() != 30 || sheet.marks.size() != 30)
        std::abort();
    for (const qint16 index : sheet.paper) {
        if (!category.bank.contains(index) || sheet.paper.count(index) != 1)
            std::abort();
    }
    if (sheet.timeText.left(2).toInt() * 60 + sheet.timeText.right(2).toInt() > category.examSeconds)
        std::abort();
    ExamSheet again;
    const QString written = ExamSheetFile::lines(sheet).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (ExamSheetFile::parse(written, category, &again) || again.paper != sheet.paper || again.answers != sheet.answers
        || again.marks != sheet.marks || again.timeText != sheet.timeText)
        std::abort();
    const Correction correction = correctExam(sheet.paper, category.bank, sheet.answersToCorrect());
    if (correction.errors < 0 || correction.errors > 30 || correction.marks.size() != 30)
        std::abort();
    return 0;
}
