/*
 * Renames a damaged database to a dated name that no file or journal holds yet, then moves its
 * journal files along with it.
 */
#include "results/DamagedFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

QString moveDamagedAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate);
    QString target = stem;
    // A name counts as taken if the file or its "-wal" exists; e.g. a taken "NAME.guasto-D" gives
    // "NAME.guasto-D-2".
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal")); ++n)
        target = stem + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, target))
        return QString();
    // Journal files move only after the main file has moved, and a failure to rename one is not
    // reported.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, target + suffix);
    }
    return target;
}
