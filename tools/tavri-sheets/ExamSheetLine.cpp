/*
 * Builds the tab-separated result line for one exam sheet: picks the category from the save folder
 * above the file (AB when none matches), takes its bank from the shared SheetBanks cache, reads
 * the sheet and corrects its answers against that bank.
 */
#include "ExamSheetLine.h"

#include "SheetBanks.h"

#include "exam/Correction.h"
#include "exam/ExamSheetFile.h"

#include <QDir>
#include <QFileInfo>

bool examSheetLine(const QString &path, SheetBanks &banks, QString *line, QString *error)
{
    QString bankError;
    const Category *category =
        banks.loaded(banks.categoryFor(path, &Category::examSaveFolder, CategoryId::AB), &bankError);
    if (!category) {
        *error = QStringLiteral("%1: non si può controllare: %2").arg(QDir::toNativeSeparators(path), bankError);
        return false;
    }
    ExamSheet sheet;
    if (!ExamSheetFile::read(path, *category, &sheet, error))
        return false;
    // The error count and the verdict come from a fresh correction; of the line's fields, only the
    // time text is taken as saved in the sheet.
    const Correction correction = correctExam(sheet.paper, category->bank, sheet.answersToCorrect());
    *line = QStringLiteral("%1\t%2\t%3\t%4")
                .arg(QFileInfo(path).fileName())
                .arg(correction.errors)
                .arg(correction.passed() ? QStringLiteral("IDONEO") : QStringLiteral("RESPINTO"), sheet.timeText);
    return true;
}
