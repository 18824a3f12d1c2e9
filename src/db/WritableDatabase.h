#pragma once
// A database file open for writing, together with its lock: the one way
// the program opens a database to write it. The lock is taken before the
// file is opened and goes only with the connection, so no copy of the
// program writes a database another running copy works on.

#include "db/DatabaseLock.h"

#include <QString>

struct sqlite3;

class WritableDatabase
{
public:
    WritableDatabase();
    // Closes the connection, then lets go of the lock.
    ~WritableDatabase();
    WritableDatabase(WritableDatabase &&other) noexcept;
    WritableDatabase &operator=(WritableDatabase &&other) noexcept;
    WritableDatabase(const WritableDatabase &) = delete;
    WritableDatabase &operator=(const WritableDatabase &) = delete;

    // Opens the file to read and write (SQLite's flags, through the guard of
    // the files beside it) under the lock, which must be the lock of the
    // file SQLite opens: without it nothing is opened. SQLite's result; on a
    // failure the lock is let go of, and openError() holds SQLite's message.
    int open(DatabaseLock lock, const QString &fileName, int flags);
    // The same, taking the lock of the file standing there first (none is
    // made); SQLITE_BUSY with HeldElsewhere in outcome when another running
    // copy holds it, SQLITE_CANTOPEN where no lock can be taken.
    int open(const QString &fileName, int flags, DatabaseLock::Outcome *outcome);

    sqlite3 *connection() const { return m_connection; }
    QString openError() const { return m_openError; }
    const DatabaseLock &lock() const { return m_lock; }
    // Whether the open file is still the database under its name: one
    // deleted, renamed or replaced meanwhile takes no write that anybody
    // would find again.
    bool stillInPlace() const { return m_lock.stillAt(m_fileName); }
    void close();

private:
    sqlite3 *m_connection = nullptr;
    DatabaseLock m_lock;
    QString m_openError;
    QString m_fileName;
};
