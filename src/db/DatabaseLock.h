#pragma once
// The lock file beside a database ("<file>.lock"): one running copy of the
// program works on a database at a time, whichever database it is and
// whoever (another user, another computer sharing the file) runs the other
// copy. Within one program every holder of a database's lock shares one
// lock file, which goes when the last holder lets go: the lock belongs to
// the program's open databases, and a database is opened for writing only
// together with it (WritableDatabase).

#include <QString>

#include <memory>

class DatabaseLock
{
public:
    enum Outcome {
        Taken,         // held by this program now
        HeldElsewhere, // another running copy holds it
        NoLock,        // none can be made there (a folder without write access)
    };

    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(DatabaseLock &&other) noexcept;
    DatabaseLock &operator=(DatabaseLock &&other) noexcept;
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Takes the lock of the database, sharing it where this program holds it
    // already; what this held before is let go of once the outcome is known
    // (also when another copy holds the database: nothing is held then).
    Outcome take(const QString &databasePath);
    void release();

    // Whether this may open the database for writing: its lock is held, or
    // none can be made there.
    bool covers(const QString &databasePath) const;
    // Whether this holds the database's lock file.
    bool holds(const QString &databasePath) const;

    // Whether another running copy holds the database's lock now; a lock
    // this program holds is none of another copy's.
    static bool heldElsewhere(const QString &databasePath);
    // Whether this program holds the database's lock.
    static bool heldHere(const QString &databasePath);

    // One file under several names (a link, a relative path) is one database.
    static QString sameFileName(const QString &path);

    // The lock file of one database, shared by this program's holders.
    struct Shared;

private:

    std::shared_ptr<Shared> m_shared;
    // The database covered without a lock file (NoLock).
    QString m_unlocked;
};
