#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Dialogs;
class QWidget;
struct Category;

// Saving a sheet (an exam sheet ".tve", a practice sheet ".tvp") into its save folder,
// as the candidate does it with "Salva": the name asked with the input box "Nome del
// file da salvare ?" (the previous answer proposed again), the question "File già
// esistente. Devo sovrascriverlo ?" for a name in use, then "Dati salvati". The file is
// written atomically, so an interrupted save leaves an earlier file of that name whole;
// the temporary files that such saves leave behind go at the next save into the
// folder. A sheet is only ever a regular file inside its folder: a link, a folder or a
// FIFO in the name's place is never written to.
namespace SheetSaving {

// A name the candidate may give a sheet: not empty, not "." or "..", and without "/",
// "\" or control characters, so the file stays inside its folder.
bool isUsableName(const QString &name);

// Runs the whole save of lines (Windows-1252, CR LF) into folder under the name the
// candidate types plus extension (".tve"). Returns the path written, or an empty string
// when nothing was saved (cancelled, an empty name, a name that cannot be used, a
// write that failed: the last two with the "Impossibile salvare il file con nome"
// message).
QString save(Dialogs &dialogs, QWidget *parent, const QString &folder, const QString &extension,
             const QStringList &lines);

// Nothing in a sheet names its bank: the folder it lies in does. A sheet chosen in a
// save folder of the other category belongs to the other bank; for one, the Italian
// message that refuses it, naming the file. Nothing for a sheet anywhere else.
std::optional<QString> otherCategoryRefusal(const QString &path, const Category &category);

} // namespace SheetSaving
