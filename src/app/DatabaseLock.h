#pragma once
// The lock file beside a data database ("<file>.lock"): one running copy of
// the program works on a database at a time, whichever database it is and
// whoever (another user, another computer sharing the file) runs the other
// copy. The copy holds the lock of the database it works on for as long as
// it works on it; a switch takes the next database's lock beside it and
// lets go of the last one's only once the next database is open.

#include <QString>

#include <memory>

class QLockFile;

class DatabaseLock
{
public:
    enum Outcome {
        Taken,         // held by this copy now
        HeldElsewhere, // another running copy holds it
        NoLock,        // none can be made there (a folder without write access)
    };

    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // The lock of the database this copy works on.
    static DatabaseLock &current();

    // The lock for the whole run, at the start.
    Outcome take(const QString &databasePath);
    // A switch: the next database's lock, taken beside the one held (the
    // database held already needs none); kept once the switch succeeded,
    // dropped when it failed.
    Outcome takeNext(const QString &databasePath);
    void keepNext();
    void dropNext();

    bool holds(const QString &databasePath) const;
    // Whether another running copy holds the database's lock now.
    bool heldElsewhere(const QString &databasePath) const;
    // Lets go of every lock: at the end of the run, once the database is
    // closed (the next start may take it, also while this process still
    // ends), and when the database could not be opened (whoever may work
    // on it is not kept out).
    void release();

private:
    struct Held
    {
        std::unique_ptr<QLockFile> lock;
        QString database;
    };
    static bool holds(const Held &held, const QString &databasePath);

    Held m_held;
    Held m_next;
};
