/*
 * Hands a local path to the desktop's default application as a file URL.
 */
#include "platform/desktop/ShellDesktop.h"

#include <QDesktopServices>
#include <QUrl>

bool ShellDesktop::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
