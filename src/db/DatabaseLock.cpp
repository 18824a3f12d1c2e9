#include "db/DatabaseLock.h"

#include "files/HeldFolder.h"
#include "files/LockFileProbe.h"
#include "files/Standing.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>

struct DatabaseLock::Shared
{
    QString database;
    QLockFile file;

    Shared(const QString &name, const QString &lockName)
        : database(name), file(lockName)
    {
    }
    ~Shared();
};

namespace {

// The locks this program holds, by database: every holder of one shares it.
struct HeldLocks
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<DatabaseLock::Shared>> byDatabase;
};

HeldLocks &heldLocks()
{
    static HeldLocks held;
    return held;
}

std::shared_ptr<DatabaseLock::Shared> heldByThisProgram(const QString &database)
{
    HeldLocks &held = heldLocks();
    QMutexLocker lock(&held.mutex);
    return held.byDatabase.value(database).lock();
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

QString lockNameOf(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

} // namespace

DatabaseLock::Shared::~Shared()
{
    HeldLocks &held = heldLocks();
    QMutexLocker lock(&held.mutex);
    // A holder that took the database again meanwhile keeps its entry.
    const auto entry = held.byDatabase.constFind(database);
    if (entry != held.byDatabase.constEnd() && entry->expired())
        held.byDatabase.erase(entry);
    if (file.isLocked()) {
        file.unlock();
        qDebug() << "database lock let go:" << database;
    }
}

DatabaseLock::DatabaseLock() = default;

DatabaseLock::~DatabaseLock() = default;

DatabaseLock::DatabaseLock(DatabaseLock &&other) noexcept = default;

DatabaseLock &DatabaseLock::operator=(DatabaseLock &&other) noexcept = default;

QString DatabaseLock::sameFileName(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    // A file still to be made: the same name once it is there.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

DatabaseLock::Outcome DatabaseLock::take(const QString &databasePath)
{
    const QString database = sameFileName(databasePath);
    std::shared_ptr<Shared> shared = heldByThisProgram(database);
    // What this held is let go of only now: a lock taken again is shared.
    const auto keep = [this](std::shared_ptr<Shared> next, const QString &unlocked) {
        m_shared = std::move(next);
        m_unlocked = unlocked;
    };
    if (shared) {
        keep(std::move(shared), QString());
        return Taken;
    }
    const QString lockName = lockNameOf(databasePath);
    if (!lockNameUsable(lockName)) {
        qDebug() << "no lock beside the database, its name is taken by no file:" << lockName;
        keep(nullptr, database);
        return NoLock;
    }
    shared = std::make_shared<Shared>(database, lockName);
    // Only a lock whose process has ended is stale, however long a run lasts.
    shared->file.setStaleLockTime(0);
    if (shared->file.tryLock(0)) {
        closeLockToOthers(lockName);
        {
            HeldLocks &held = heldLocks();
            QMutexLocker lock(&held.mutex);
            held.byDatabase.insert(database, shared);
        }
        keep(std::move(shared), QString());
        return Taken;
    }
    if (shared->file.error() == QLockFile::LockFailedError) {
        keep(nullptr, QString());
        return HeldElsewhere;
    }
    // Without a lock the database is still worked on; the one left is free.
    qDebug() << "no lock beside the database:" << databasePath << shared->file.error();
    keep(nullptr, database);
    return NoLock;
}

void DatabaseLock::release()
{
    m_shared.reset();
    m_unlocked.clear();
}

bool DatabaseLock::covers(const QString &databasePath) const
{
    if (holds(databasePath))
        return true;
    return !m_unlocked.isEmpty() && m_unlocked == sameFileName(databasePath);
}

bool DatabaseLock::holds(const QString &databasePath) const
{
    return m_shared && m_shared->database == sameFileName(databasePath);
}

bool DatabaseLock::heldHere(const QString &databasePath)
{
    return heldByThisProgram(sameFileName(databasePath)) != nullptr;
}

bool DatabaseLock::heldElsewhere(const QString &databasePath)
{
    if (heldHere(databasePath))
        return false;
    const QString lockName = lockNameOf(databasePath);
    // Without a lock file nobody holds it, and none is made beside a file
    // that is only looked at.
    return QFileInfo(lockName).exists() && lockNameUsable(lockName) && lockFileHeld(lockName);
}
