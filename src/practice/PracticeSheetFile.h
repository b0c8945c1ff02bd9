#pragma once

#include "core/FileProblem.h"
#include "practice/PracticeSheet.h"

#include <QString>
#include <QStringList>

class QuestionBank;

// A saved practice sheet (".tvp"): Windows-1252 text, one value a line, CR LF. With n
// the number of entries: n; the n bank indices in list order; the answer marks (2n
// characters, blanks included); the page offset; the block number; the block count;
// the position on show; answered; right. The last two lines may be missing (zero
// totals). The folder the file lies in tells the category.
namespace PracticeSheetFile {

// Far more than a sheet on a whole bank takes; a larger file is refused unread.
constexpr qint64 kMaxBytes = 1024 * 1024;

// The lines of a saved sheet.
QStringList lines(const SavedPracticeSheet &sheet);

// Reads the text of a saved sheet. Each number is read as the number a line begins
// with. The content must make a sheet of bank: at least one entry and no more than the
// bank holds, every index a statement of the bank, marks of the right length made of
// blanks or an answer and its result, the block on show and the position inside the
// list, block numbers in order, totals within the answers. On a fault returns false
// with the line to blame.
bool parse(const QString &text, const QuestionBank &bank, SavedPracticeSheet *sheet, FileProblem *problem);

// Reads the file at path; false with an Italian message naming the file and the line at
// fault ("/…/datiAB/Rossi.tvp, riga 4: …").
bool read(const QString &path, const QuestionBank &bank, SavedPracticeSheet *sheet, QString *error);

// One tab-separated line for a list of saved sheets: file name, statements, answered,
// right, wrong, block on show "/" blocks ("2/14").
QString summary(const QString &fileName, const SavedPracticeSheet &sheet);

} // namespace PracticeSheetFile
