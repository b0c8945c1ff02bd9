/*
 * Builds the ordered drive roots either from the environment override or from the mounted volumes,
 * with the shared data folder added last.
 */
#include "platform/DriveRoots.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QStringList driveRoots(const QString &sharedFolder)
{
    // Set but empty gives an empty list, because empty parts are skipped.
    if (qEnvironmentVariableIsSet("TAVRI_DRIVES"))
        return qEnvironmentVariable("TAVRI_DRIVES").split(QLatin1Char(':'), Qt::SkipEmptyParts);

    QStringList roots{QStringLiteral("/"), QDir::homePath()};
    QStringList mounted;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        // Unready volumes are left out, and so is a path already listed, such as "/".
        if (volume.isValid() && volume.isReady() && !roots.contains(path) && !mounted.contains(path))
            mounted << path;
    }
    mounted.sort();
    roots += mounted;
    if (QFileInfo(sharedFolder).isDir())
        roots << sharedFolder;
    return roots;
}

QStringList driveRoots()
{
    return driveRoots(sharedDataFolder());
}
