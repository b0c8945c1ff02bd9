#include "core/SheetSaving.h"

#include "core/Category.h"
#include "core/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SheetSaving {

bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

// What a name's place in the folder holds: nothing, a regular file to overwrite, or
// something a sheet may not be written onto: a link (even one whose target has gone),
// which would carry the write out of the folder, a folder, a FIFO or a device.
enum class Place { Free, RegularFile, Taken };

Place placeOf(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isSymLink())
        return Place::Taken;
    if (!entry.exists())
        return Place::Free;
    return entry.isFile() ? Place::RegularFile : Place::Taken;
}

// A save killed half-way leaves its temporary file "NAME.tve.XXXXXX" beside the sheet.
// Those of the program's own saves, regular files of exactly that pattern older than
// a minute (so never one of a save still running), go when the folder is next written.
void removeLeftovers(const QString &folder, const QString &extension)
{
    const QRegularExpression leftover(QStringLiteral("^.+%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(extension)));
    const QDateTime oneMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (leftover.match(entry.fileName()).hasMatch() && entry.lastModified().toUTC() < oneMinuteAgo)
            QFile::remove(entry.filePath());
    }
}

} // namespace

QString save(Dialogs &dialogs, QWidget *parent, const QString &folder, const QString &extension,
             const QStringList &lines)
{
    QString name;
    QString path;
    for (;;) {
        const std::optional<QString> typed = dialogs.input(parent, QStringLiteral("Nome del file da salvare ?"), name);
        name = typed ? typed->trimmed() : QString();
        if (name.isEmpty())
            return QString();
        path = QDir(folder).filePath(name + extension);
        if (!isUsableName(name) || placeOf(path) != Place::RegularFile)
            break;
        const Dialogs::Button overwrite = dialogs.message(parent, Dialogs::Icon::Question,
                                                          QStringLiteral("File già esistente. Devo sovrascriverlo ?"),
                                                          Dialogs::Yes | Dialogs::No, Dialogs::No);
        if (overwrite == Dialogs::Yes)
            break;
    }
    QString error;
    if (isUsableName(name))
        removeLeftovers(folder, extension);
    if (!isUsableName(name) || placeOf(path) == Place::Taken || !TextFile::write(path, lines, &error)) {
        dialogs.message(parent, Dialogs::Icon::Error,
                        QStringLiteral("Impossibile salvare il file con nome \"%1\"").arg(name));
        return QString();
    }
    dialogs.message(parent, Dialogs::Icon::Information, QStringLiteral("Dati salvati"));
    return path;
}

QString chooseToReopen(Dialogs &dialogs, QWidget *parent, const QString &folder, const QString &title,
                       const QString &filter, const Category &category)
{
    if (!QFileInfo(folder).isDir())
        return QString();
    const QString path = dialogs.openFileName(parent, title, folder, filter);
    if (path.isEmpty())
        return QString();
    const Category other = Category::of(category.id == CategoryId::AB ? CategoryId::AM : CategoryId::AB);
    const QString chosenFolder = QFileInfo(path).canonicalPath();
    for (const QString &name : {other.examSaveFolder, other.practiceSaveFolder}) {
        if (!chosenFolder.isEmpty() && chosenFolder == QFileInfo(programPath(QLatin1Char('\\') + name)).canonicalFilePath()) {
            dialogs.message(parent, Dialogs::Icon::Error,
                            QStringLiteral("Il file \"%1\" è una scheda della %2 (cartella %3): qui si aprono solo le "
                                           "schede della %4.")
                                .arg(QDir::toNativeSeparators(path), other.caption, name, category.caption));
            return QString();
        }
    }
    return path;
}

} // namespace SheetSaving
