#include "core/UserFolder.h"

#include "core/Category.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The folders a new user folder starts with: "TMP" and the save folders of both
// categories, whose presence switches saving on.
QStringList startingFolders()
{
    QStringList folders{QStringLiteral("TMP")};
    for (const Category &category : {Category::ab(), Category::am()}) {
        for (const QString &folder : {category.examSaveFolder, category.practiceSaveFolder}) {
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    return folders;
}

bool checkExisting(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        *error = QStringLiteral("\"%1\" dovrebbe essere la cartella dei dati di TAVRI, ma non è una cartella.")
                     .arg(shown(folder));
        return false;
    }
    if (!info.isWritable()) {
        *error = QStringLiteral("Nella cartella dei dati di TAVRI \"%1\" non si può scrivere: controllare i permessi "
                                "della cartella.")
                     .arg(shown(folder));
        return false;
    }
    return true;
}

// Points the links of a prepared folder whose shared file has gone at the same file of
// the present installation, when it has one: the program was installed under another
// prefix, or reinstalled after a removal. Only links this program made are touched (to a
// file of the same name in a folder named like the shared one); a link that cannot be
// mended is left for the bank and file messages to report.
void mendLinks(const QString &folder, const QString &sharedFolder)
{
    const QFileInfoList files = QDir(sharedFolder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const QFileInfo mine(QDir(folder).filePath(file.fileName()));
        if (!mine.isSymLink() || mine.exists())
            continue;
        const QFileInfo old(mine.symLinkTarget());
        if (old.fileName() != file.fileName() || old.dir().dirName() != QDir(sharedFolder).dirName())
            continue;
        if (QFile::remove(mine.filePath()))
            QFile::link(file.absoluteFilePath(), mine.filePath());
    }
}

// Fills the folder being built: a link to (or a copy of) each file of the shared folder,
// then the starting folders.
bool fill(const QString &work, const QString &folder, const QString &sharedFolder, QString *error)
{
    const QFileInfoList files = QDir(sharedFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString target = file.absoluteFilePath();
        const QString copy = QDir(work).filePath(file.fileName());
        if (!QFile::link(target, copy) && !QFile::copy(target, copy)) {
            *error = QStringLiteral("Impossibile preparare la cartella dei dati di TAVRI \"%1\": il file \"%2\" non si "
                                    "può né collegare né copiare.")
                         .arg(shown(folder), shown(target));
            return false;
        }
    }
    for (const QString &name : startingFolders()) {
        if (!QDir(work).mkdir(name)) {
            *error = QStringLiteral("Impossibile preparare la cartella dei dati di TAVRI \"%1\": la cartella \"%2\" non "
                                    "si può creare.")
                         .arg(shown(folder), name);
            return false;
        }
    }
    return true;
}

} // namespace

bool prepareUserFolder(const QString &folder, const QString &sharedFolder, QString *error)
{
    if (folder.isEmpty()) {
        *error = QStringLiteral("La cartella personale dell'utente non è nota (la variabile HOME non è impostata): "
                                "TAVRI non ha dove tenere i suoi dati e le schede salvate.");
        return false;
    }
    const QFileInfo info(folder);
    if (info.exists() || info.isSymLink()) {
        if (!checkExisting(folder, error))
            return false;
        mendLinks(folder, sharedFolder);
        return true;
    }

    if (!QFileInfo(sharedFolder).isDir()) {
        *error = QStringLiteral("Impossibile preparare la cartella dei dati di TAVRI \"%1\": i dati installati del "
                                "programma, attesi nella cartella \"%2\", non ci sono. Reinstallare il programma.")
                     .arg(shown(folder), shown(sharedFolder));
        return false;
    }
    const QString parent = info.absolutePath();
    const QString cannotCreate = QStringLiteral("Impossibile creare la cartella dei dati di TAVRI \"%1\": controllare "
                                                "di poter scrivere nella cartella \"%2\".")
                                     .arg(shown(folder), shown(parent));
    if (!QDir().mkpath(parent)) {
        *error = cannotCreate;
        return false;
    }
    // Built under a temporary name and renamed when complete: a failure on the way, or
    // a power cut, leaves no folder that a later start would take as prepared.
    QTemporaryDir work(QDir(parent).filePath(info.fileName() + QStringLiteral(".preparazione-XXXXXX")));
    if (!work.isValid()) {
        *error = cannotCreate;
        return false;
    }
    if (!fill(work.path(), folder, sharedFolder, error))
        return false;
    if (!QDir().rename(work.path(), folder)) {
        *error = cannotCreate;
        return false;
    }
    work.setAutoRemove(false);
    return true;
}

bool makeProgramFolderReady(QString *error)
{
    const ProgramFolderChoice choice = currentProgramFolder();
    if (!choice.isUserFolder)
        return true;
    return prepareUserFolder(choice.path, sharedDataFolder(), error);
}
