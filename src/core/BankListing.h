#pragma once

#include <QString>
#include <QStringList>

class QuestionBank;

// The listing of a whole bank as an HTML page: one table row per statement with its
// code and figure, its answer and its text in one language (Italian where the statement
// has no text in that language).
namespace BankListing {

// The page's lines. Texts from the bank are escaped, so "<", ">" and "&" show as
// written; letters beyond ASCII are written as character references, so any browser
// shows them whatever encoding it guesses for the page.
QStringList lines(const QuestionBank &bank, int languageIndex);

// Writes the page atomically (Windows-1252, CR LF): on failure the file keeps what it
// held and *error names it in Italian.
bool write(const QString &path, const QuestionBank &bank, int languageIndex, QString *error);

} // namespace BankListing
