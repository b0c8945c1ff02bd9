#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Detects a second running copy through a lock file in the user's runtime folder,
// taken without waiting. Only a lock held by a running copy of this program blocks:
// a lock left by a dead process, by another program, from another host, or one that
// is empty or garbled (a kill while it was written) is removed and taken over.
class SingleInstance
{
public:
    enum class Outcome { Acquired, AlreadyRunning, Failed };

    // The lock "tavri.lock" in the user's runtime folder, or the given file.
    SingleInstance();
    explicit SingleInstance(const QString &lockPath);

    // Acquired: this is the only running copy, and the lock is held until destruction.
    // Failed: the lock cannot be taken at all (a folder in its place, no permission);
    // *error then holds an Italian message naming the file.
    Outcome acquire(QString *error = nullptr);

    static QString defaultLockPath();

private:
    bool heldByRunningCopy() const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
