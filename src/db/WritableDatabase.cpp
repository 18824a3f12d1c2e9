/*
 * Ties an SQLite connection to the lock of its file. The open() without a lock takes one and hands
 * it on to the other, which checks it before and after SQLite opens the file. The members take
 * over connection, lock and name only once that has succeeded, so a failed open leaves the object
 * closed, whatever it had open before.
 */
#include "db/WritableDatabase.h"

#include "db/BesideFiles.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

WritableDatabase::WritableDatabase() = default;

WritableDatabase::~WritableDatabase()
{
    close();
}

// The source is left with a null connection, so its destructor does not close the one that moved.
WritableDatabase::WritableDatabase(WritableDatabase &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)), m_lock(std::move(other.m_lock)),
      m_openError(std::move(other.m_openError)), m_fileName(std::move(other.m_fileName))
{
}

WritableDatabase &WritableDatabase::operator=(WritableDatabase &&other) noexcept
{
    if (this != &other) {
        close();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_lock = std::move(other.m_lock);
        m_openError = std::move(other.m_openError);
        m_fileName = std::move(other.m_fileName);
    }
    return *this;
}

int WritableDatabase::open(DatabaseLock lock, const QString &fileName, int flags)
{
    close();
    m_openError.clear();
    if (!lock.holds(fileName)) {
        qWarning() << "a database is opened for writing only under its lock:" << fileName;
        m_openError = QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
        return SQLITE_CANTOPEN;
    }
    sqlite3 *connection = nullptr;
    // Reading and writing replaces a read-only flag; the caller's other flags pass through.
    int rc = BesideFiles::openForWriting(BesideFiles::WriteKey(), QFile::encodeName(fileName), &connection,
                                         (flags & ~SQLITE_OPEN_READONLY) | SQLITE_OPEN_READWRITE);
    // The name may have been given to another file between the lock and
    // the open: SQLite must have opened the locked one.
    if (rc == SQLITE_OK && !lock.holds(fileName)) {
        qWarning() << "the database changed under its name while it was opened:" << fileName;
        rc = SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK) {
        // SQLite may hand out a connection even when opening failed; its message has to be copied
        // before the connection is closed.
        const char *message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
        m_openError = QString::fromUtf8(message ? message : "");
        sqlite3_close(connection);
        return rc;
    }
    m_connection = connection;
    m_lock = std::move(lock);
    // The name as it reaches the file from wherever the program stands later.
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    return SQLITE_OK;
}

int WritableDatabase::open(const QString &fileName, int flags, DatabaseLock::Outcome *outcome)
{
    DatabaseLock lock;
    *outcome = lock.take(fileName);
    if (*outcome != DatabaseLock::Taken) {
        close();
        m_openError.clear();
        return *outcome == DatabaseLock::HeldElsewhere ? SQLITE_BUSY : SQLITE_CANTOPEN;
    }
    return open(std::move(lock), fileName, flags);
}

void WritableDatabase::close()
{
    // The connection goes before the lock, so that the file is not still open for writing once
    // another copy can take the lock.
    if (m_connection) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
    }
    m_lock.release();
    m_fileName.clear();
}
