/*
 * Deletes the regular files directly inside a folder; the folder and each entry are checked for
 * symbolic links, and failed deletions are ignored.
 */
#include "core/TempFolder.h"

#include <QDir>
#include <QFileInfo>

void emptyTempFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && entry.isFile())
            QFile::remove(entry.filePath());
    }
}
