#pragma once

#include <QString>
#include <QStringList>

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

// Asks for a saved sheet of category to reopen: the open-file dialog with title and
// filter, starting in folder. Returns the path chosen; empty when the folder does not
// exist, the dialog is cancelled, or the sheet lies in a save folder of the other
// category. Nothing in a sheet names its bank, the folder it lies in does: such a sheet
// belongs to the other bank and is refused with an Italian message naming the file.
QString chooseToReopen(Dialogs &dialogs, QWidget *parent, const QString &folder, const QString &title,
                       const QString &filter, const Category &category);

} // namespace SheetSaving
