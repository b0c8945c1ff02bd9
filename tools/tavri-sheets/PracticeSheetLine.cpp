/*
 * Gives the summary line of one practice sheet: the category comes from the practice save folder
 * above the file, AB by default, its bank is loaded once through SheetBanks, and reading the sheet
 * and shaping the line are left to PracticeSheetFile.
 */
#include "PracticeSheetLine.h"

#include "SheetBanks.h"

#include "practice/PracticeSheetFile.h"

#include <QDir>
#include <QFileInfo>

bool practiceSheetLine(const QString &path, SheetBanks &banks, QString *line, QString *error)
{
    QString bankError;
    const Category *category =
        banks.loaded(banks.categoryFor(path, &Category::practiceSaveFolder, CategoryId::AB), &bankError);
    if (!category) {
        *error = QStringLiteral("%1: non si può controllare: %2").arg(QDir::toNativeSeparators(path), bankError);
        return false;
    }
    SavedPracticeSheet sheet;
    if (!PracticeSheetFile::read(path, category->bank, &sheet, error))
        return false;
    *line = PracticeSheetFile::summary(QFileInfo(path).fileName(), sheet);
    return true;
}
