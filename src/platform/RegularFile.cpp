/*
 * Checks files with POSIX calls and hands a checked descriptor to QFile, so the kind that was
 * tested is the kind that is read.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Opened open(QFile &file)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat before {};
    // stat follows links, so a dangling link reports ENOENT and counts as Missing, as does a path
    // through a non-folder (ENOTDIR).
    if (::stat(name.constData(), &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Opened::Missing : Opened::Refused;
    if (!S_ISREG(before.st_mode))
        return Opened::Refused;
    // Without waiting: a FIFO put in the file's place since the check cannot hold it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Opened::Missing : Opened::Refused;
    struct stat opened {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking is restored before QFile takes the descriptor; when any step fails, the descriptor
    // is closed here.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opened::Refused;
    }
    return Opened::Yes;
}

bool isNewOrRegular(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    // lstat does not follow links, so ENOENT means the name itself is new; an existing dangling
    // link makes the stat below fail and gives false.
    if (::lstat(name.constData(), &entry) != 0)
        return errno == ENOENT;
    struct stat target {};
    return ::stat(name.constData(), &target) == 0 && S_ISREG(target.st_mode);
}

} // namespace RegularFile
