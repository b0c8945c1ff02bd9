/*
 * Holds a QLockFile so that only one copy runs, judging by the lock's owner rather than its age
 * whether a lock left behind is stale. acquire tries the lock and asks heldByRunningCopy about any
 * holder. It removes a lock it judges dead and then tries once more.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

bool processIsAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only probes; EPERM means the process exists but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The executable a process runs, as the kernel names it; empty when it cannot be told.
QString executableOf(const QString &pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

} // namespace

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath), m_lock(std::make_unique<QLockFile>(lockPath))
{
    // Age never makes our lock stale: a copy may run for days. Staleness is judged by
    // heldByRunningCopy() instead.
    m_lock->setStaleLockTime(0);
}

QString SingleInstance::defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/tavri.lock");
}

bool SingleInstance::heldByRunningCopy() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock->getLockInfo(&pid, &host, &application))
        return false;
    // A lock written on another host cannot be checked here, so it is treated as not held.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    if (!processIsAlive(pid))
        return false;
    const QString theirs = executableOf(QString::number(pid));
    const QString ours = executableOf(QStringLiteral("self"));
    if (!theirs.isEmpty() && !ours.isEmpty())
        return QFileInfo(theirs).fileName() == QFileInfo(ours).fileName();
    // When /proc gives no answer, the application name stored in the lock decides.
    return application == QCoreApplication::applicationName();
}

SingleInstance::Outcome SingleInstance::acquire(QString *error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0))
            return Outcome::Acquired;
        // Any error other than a lock held by someone else, such as a folder that cannot be
        // written, ends at Failed.
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        if (heldByRunningCopy())
            return Outcome::AlreadyRunning;
        if (!m_lock->removeStaleLockFile())
            break;
    }
    if (error) {
        *error = QStringLiteral("Impossibile creare il file di blocco \"%1\", che impedisce di avviare il programma "
                                "due volte. Controllare che il percorso sia un file scrivibile.")
                     .arg(QDir::toNativeSeparators(m_path));
    }
    return Outcome::Failed;
}
