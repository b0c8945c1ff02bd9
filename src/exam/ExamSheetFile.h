#pragma once

#include "core/FileProblem.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Dialogs;
class ExamSession;
class QWidget;
class ReviewState;
struct Category;

// A corrected exam as it is saved: the paper in the order of the corrected review
// (errors first), the answers (an unanswered statement holds its right answer), the
// marks ("V" right, "R" wrong, "B" unanswered) and the time left as the clock showed it.
struct ExamSheet
{
    QVector<qint16> paper;
    QString answers;
    QString marks;
    QString timeText;

    // The sheet of a corrected review.
    static ExamSheet of(const ReviewState &review);

    // The answers with a space wherever the marks say "B": the statements that were
    // left unanswered become unanswered again, so a new correction marks them "B".
    QString answersToCorrect() const;

    // Puts the sheet into a session to be corrected again: its paper and answers
    // (unanswered ones restored), the clock stopped and the saved time text shown.
    void reopenIn(ExamSession &session) const;
};

// The saved exam sheet ".tve": 33 lines ending CR LF, Windows-1252. Lines 1-30 hold
// the bank indices of slots 0-29 as plain decimals, line 31 the answers, line 32 the
// marks, line 33 the time text "mm : ss". Nothing in the file names the bank: it is
// read against the bank of the category whose folder it was saved in.
namespace ExamSheetFile {

// No sheet comes near this size; a larger file is not a sheet and is not read.
constexpr qint64 kMaxBytes = 64 * 1024;

QStringList lines(const ExamSheet &sheet);

// Reads a sheet from its text. Lines may end CR LF or LF; lines after the 33rd are not
// read. Fails with the line and the reason when the text is not a sheet of the
// category's bank: fewer than 33 lines, a paper line that is not a number or not a
// statement of the bank, a statement twice on the paper, answers ("V", "F" or a space)
// or marks ("V", "R", "B") that are not 30 characters of their alphabet, a time text
// that is not "mm : ss" or is more than the category's exam lasts.
std::optional<FileProblem> parse(const QString &text, const Category &category, ExamSheet *sheet);

// Reads the sheet file at path. On failure returns false with an Italian message
// naming the file (and the line) in *error, and leaves *sheet as it was.
bool read(const QString &path, const Category &category, ExamSheet *sheet, QString *error);

// The folder of the category's exam sheets in the program folder ("datiAM"). Saving
// and reopening are offered only while it exists; the program never creates it.
QString folder(const Category &category);

// The open-file dialog's filter: "*.TVE", and "*.tve" as the program writes them.
QString dialogFilter();

// Reopening a sheet: the open-file dialog in the category's folder, then the file read
// against the category's bank. Nothing when the folder does not exist or the dialog is
// cancelled; a file in a save folder of the other category, or one that is not a
// sheet of the bank, is reported in an error message naming the file (and the line),
// and gives nothing.
std::optional<ExamSheet> choose(Dialogs &dialogs, QWidget *parent, const Category &category);

} // namespace ExamSheetFile
