#pragma once
// Whether a running process, this one included, holds a lock file of Qt's
// kind (QLockFile, as a database's lock beside it). A lock left by a process
// that has ended holds nothing, and the look removes it.

#include <QLockFile>
#include <QString>

inline bool lockFileHeld(const QString &lockName)
{
    QLockFile probe(lockName);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}
