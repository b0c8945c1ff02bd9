/*
 * Locates the program's folders. The folder of banks and data is chosen from the environment and
 * from the executable's folder. Modules and the guide are each tried beside the executable before
 * their installed location. programPath maps Windows-style relative paths onto the chosen folder,
 * and it asks for that folder again on every call.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramFolderChoice chooseProgramFolder(const QString &tavriHome, const QString &executableFolder,
                                        const QString &userFolder)
{
    // An empty TAVRI_HOME counts as unset, since qEnvironmentVariable gives an empty string for
    // both.
    if (!tavriHome.isEmpty())
        return {QDir::cleanPath(tavriHome), false};
    if (QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("TAVRI.SET"))))
        return {QDir::cleanPath(executableFolder), false};
    // When the user has no home folder, userFolder is empty and so is the path returned.
    return {QDir::cleanPath(userFolder), true};
}

ProgramFolderChoice currentProgramFolder()
{
    return chooseProgramFolder(qEnvironmentVariable("TAVRI_HOME"), QCoreApplication::applicationDirPath(),
                               userDataFolder());
}

QString programFolder()
{
    return currentProgramFolder().path;
}

QString userDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    return QDir(data).filePath(QStringLiteral("TAVRI"));
}

QString sharedDataFolder()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TAVRI_SHARED_DATA)));
}

namespace {

QString modulePath(const QString &executableFolder, const QString &fileName)
{
    const QDir folder(executableFolder);
    const QString beside = folder.filePath(fileName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(folder.filePath(QStringLiteral(TAVRI_MODULE_DIR "/") + fileName));
}

} // namespace

QString soundModulePath(const QString &executableFolder)
{
    return modulePath(executableFolder, QStringLiteral(TAVRI_SOUND_MODULE));
}

QString soundModulePath()
{
    return soundModulePath(QCoreApplication::applicationDirPath());
}

QString printModulePath(const QString &executableFolder)
{
    return modulePath(executableFolder, QStringLiteral(TAVRI_PRINT_MODULE));
}

QString printModulePath()
{
    return printModulePath(QCoreApplication::applicationDirPath());
}

QString guideFolder(const QString &executableFolder)
{
    const QDir folder(executableFolder);
    const QString beside = folder.filePath(QStringLiteral("docs/guida"));
    // Unlike modulePath, which accepts anything that exists, this needs a folder; a file named
    // docs/guida beside the executable is passed over.
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    return QDir::cleanPath(folder.filePath(QStringLiteral(TAVRI_SHARED_DATA "/docs/guida")));
}

QString guideFolder()
{
    return guideFolder(QCoreApplication::applicationDirPath());
}

QString programPath(const QString &windowsPath)
{
    QString relative = windowsPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path without a leading separator gets one: "TMP\A.HTM" becomes the program folder followed
    // by "/TMP/A.HTM".
    if (!relative.startsWith(QLatin1Char('/')))
        relative.prepend(QLatin1Char('/'));
    return programFolder() + relative;
}
