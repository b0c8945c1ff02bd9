#pragma once

#include "core/FileProblem.h"
#include "practice/PracticeSheet.h"

#include <QString>
#include <QStringList>

#include <optional>

class Dialogs;
class QuestionBank;
class QWidget;
struct Category;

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

// Reads the text of a saved sheet. Each number line holds a whole number and nothing
// else. The content must make a sheet of bank, as the program saves it: at least one
// entry and no more than a practice list holds, every index a statement of the bank,
// marks of the right length made of blanks or an answer and its result, the block on show starting at the offset with its number and the count of blocks
// the list makes, the position inside that block, and totals that are the marks' own
// (counted from the marks when the file ends before them). On a fault returns false
// with the line to blame, quoting a line that is not a number as it is written.
bool parse(const QString &text, const QuestionBank &bank, SavedPracticeSheet *sheet, FileProblem *problem);

// Reads the file at path; false with an Italian message naming the file and the line at
// fault ("/…/datiAB/Rossi.tvp, riga 4: …").
bool read(const QString &path, const QuestionBank &bank, SavedPracticeSheet *sheet, QString *error);

// The folder of the category's practice sheets in the program folder ("datiAB").
// Saving and reopening are offered only while it exists; the program never creates it.
QString folder(const Category &category);

// Reopening a sheet: the open-file dialog in the category's folder, then the file read
// against the category's bank. Nothing when the folder does not exist or the dialog is
// cancelled; a file in a save folder of the other category, or one that is not a
// sheet of the bank, is reported in an error message naming the file (and the line),
// and gives nothing.
std::optional<SavedPracticeSheet> choose(Dialogs &dialogs, QWidget *parent, const Category &category);

// One tab-separated line for a list of saved sheets: file name, statements, answered,
// right, wrong, block on show "/" blocks ("2/14").
QString summary(const QString &fileName, const SavedPracticeSheet &sheet);

} // namespace PracticeSheetFile
