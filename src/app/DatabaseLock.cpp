#include "app/DatabaseLock.h"

#include "files/HeldFolder.h"

#include <QDebug>
#include <QFileInfo>
#include <QLockFile>

namespace {

// One file under several names (a link, a relative path) is one database.
QString sameFileName(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    // A file still to be made: the same name once it is there.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

// QLockFile makes its file new (never through a link) with the umask's
// rights. They are taken from others in the folder as held, through no
// link: in a folder that others may write, one of them may have swapped
// the lock's name for a link to a file of the user's meanwhile.
void closeLockToOthers(const QString &lockName)
{
    const QFileInfo lock(lockName);
    HeldFolder folder;
    QString reason;
    if (!folder.open(lock.absolutePath(), &reason) || !folder.closeToOthers(lock.fileName()))
        qDebug() << "the lock stays open to others:" << lockName << reason;
}

// QLockFile reads what stands under the lock's name by that name: a link
// would be read through, and a pipe would hold the start up for good. A
// lock of the program is always a regular file, so a link there is
// removed (itself, not what it leads to); with anything else that is no
// regular file there is no lock to take or to judge.
bool lockNameUsable(const QString &lockName)
{
    const QFileInfo lock(lockName);
    HeldFolder folder;
    QString reason;
    if (!folder.open(lock.absolutePath(), &reason))
        return true;
    switch (folder.entry(lock.fileName()).type()) {
    case Standing::Link:
        return folder.removeFile(lock.fileName(), &reason);
    case Standing::Folder:
    case Standing::Special:
        return false;
    case Standing::Missing:
    case Standing::File:
        break;
    }
    return true;
}

} // namespace

DatabaseLock::DatabaseLock() = default;

DatabaseLock::~DatabaseLock() = default;

DatabaseLock &DatabaseLock::current()
{
    static DatabaseLock lock;
    return lock;
}

DatabaseLock::Outcome DatabaseLock::take(const QString &databasePath)
{
    const Outcome outcome = takeNext(databasePath);
    if (outcome == HeldElsewhere)
        dropNext();
    else
        keepNext();
    return outcome;
}

DatabaseLock::Outcome DatabaseLock::takeNext(const QString &databasePath)
{
    if (holds(m_held, databasePath)) {
        m_next = Held();
        return Taken;
    }
    if (holds(m_next, databasePath))
        return Taken;
    m_next = Held();
    const QString lockName = databasePath + QStringLiteral(".lock");
    if (!lockNameUsable(lockName)) {
        qDebug() << "no lock beside the database, its name is taken by no file:" << lockName;
        m_next.database = sameFileName(databasePath);
        return NoLock;
    }
    auto lock = std::make_unique<QLockFile>(lockName);
    // Only a lock whose process has ended is stale, however long a run lasts.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        closeLockToOthers(lockName);
        m_next.lock = std::move(lock);
        m_next.database = sameFileName(databasePath);
        return Taken;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return HeldElsewhere;
    // Without a lock the database is still worked on; the one left is free.
    qDebug() << "no lock beside the database:" << databasePath << lock->error();
    m_next.database = sameFileName(databasePath);
    return NoLock;
}

void DatabaseLock::keepNext()
{
    if (!m_next.database.isEmpty())
        m_held = std::move(m_next);
    dropNext();
}

void DatabaseLock::dropNext()
{
    m_next = Held();
}

void DatabaseLock::release()
{
    if (m_held.lock)
        qDebug() << "database lock let go:" << m_held.database;
    m_next = Held();
    m_held = Held();
}

bool DatabaseLock::holds(const QString &databasePath) const
{
    return holds(m_held, databasePath);
}

bool DatabaseLock::heldElsewhere(const QString &databasePath) const
{
    if (holds(m_held, databasePath) || holds(m_next, databasePath))
        return false;
    const QString lockName = databasePath + QStringLiteral(".lock");
    // Without a lock file nobody holds it, and none is made beside a file
    // that is only looked at.
    if (!QFileInfo(lockName).exists() || !lockNameUsable(lockName))
        return false;
    QLockFile lock(lockName);
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

bool DatabaseLock::holds(const Held &held, const QString &databasePath)
{
    return held.lock && held.database == sameFileName(databasePath);
}
