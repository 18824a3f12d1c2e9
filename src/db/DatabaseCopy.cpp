#include "db/DatabaseCopy.h"

#include "db/BesideFiles.h"
#include "db/DatabaseLock.h"
#include "db/WritableDatabase.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/LongWork.h"
#include "files/Standing.h"
#include "files/OutsideFile.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace DatabaseCopy {

namespace {

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

QString heldReason(const QString &fileName)
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen Programm</b> "
                                       "verwendet; es wurde nichts kopiert und nichts ersetzt.<br>Beenden Sie "
                                       "das andere Programm und versuchen Sie es dann noch einmal.")
        .arg(richTextValue(fileName));
}

QString unreadableReason(const QString &fileName, int rc)
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Die Datei '<b>%1</b>' kann nicht als Datenbank gelesen werden (%2); es "
                                       "wurde nichts kopiert und nichts ersetzt.<br>Wählen Sie bitte eine "
                                       "andere Datei.")
        .arg(richTextValue(fileName), richTextValue(QString::fromUtf8(sqlite3_errstr(rc))));
}

QString noMemoryReason(const QString &fileName)
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Für die Kopie der Datenbank '<b>%1</b>' reicht der Arbeitsspeicher nicht; es "
                                       "wurde nichts kopiert und nichts ersetzt.<br>Beenden Sie andere Programme "
                                       "und versuchen Sie es dann noch einmal.")
        .arg(richTextValue(fileName));
}

QString stoppedReason()
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Das Kopieren der Datenbank wurde abgebrochen; es wurde nichts kopiert und "
                                       "nichts ersetzt.");
}

QString emptiedReason(const QString &fileName)
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Die Datenbank '<b>%1</b>' wurde während des Kopierens von einem "
                                       "<b>anderen Programm</b> geändert, gekürzt, geleert oder überschrieben; die "
                                       "Kopie enthielte nicht, was sie enthielt. Es wurde nichts kopiert und "
                                       "nichts ersetzt.")
        .arg(richTextValue(fileName));
}

quint32 bigEndian(const unsigned char *bytes, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether the file under the connection begins as a database and holds
// all the pages its header counts: a file cut short keeps its first page,
// and SQLite would read the missing ones as a damaged database.
bool wholeDatabase(sqlite3 *connection)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    static const char databaseHeader[] = "SQLite format 3";
    unsigned char header[100] = {};
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < qint64(sizeof header)
        || file->pMethods->xRead(file, header, int(sizeof header), 0) != SQLITE_OK
        || std::memcmp(header, databaseHeader, sizeof databaseHeader) != 0)
        return false;
    const quint32 pageSize = bigEndian(header + 16, 2) == 1 ? 65536 : bigEndian(header + 16, 2);
    const quint32 pages = bigEndian(header + 28, 4);
    // The count in the header is valid only where the file's change counter
    // says it was written with it.
    const bool counted = pages != 0 && std::memcmp(header + 24, header + 92, 4) == 0;
    return !counted || size >= qint64(pages) * pageSize;
}

// The names of the database's tables; false when they could not be read.
bool readTables(sqlite3 *connection, QStringList *tables)
{
    tables->clear();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(connection, "SELECT name FROM main.sqlite_master WHERE type = 'table';", -1,
                                &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW)
        *tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool fail(QString *reason, const QString &why)
{
    *reason = why;
    qDebug().noquote() << "database not copied:" << why;
    return false;
}

QString sourceName(sqlite3 *source)
{
    const char *name = sqlite3_db_filename(source, "main");
    return name ? QString::fromUtf8(name) : QString();
}

bool sameFile(const QString &source, const QString &target)
{
    return !source.isEmpty() && Standing::behind(source).isSameAs(Standing::behind(target));
}

// The message of a copy from or onto a database another running copy of
// the program works on: its entries of the moment are not this copy's to
// take, nor its file this copy's to replace.
QString otherCopysReason(const QString &fileName)
{
    return QCoreApplication::translate("DatabaseCopy",
                                       "Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen laufenden "
                                       "%2</b> verwendet (auf diesem oder einem anderen Computer); es wurde nichts "
                                       "kopiert und nichts ersetzt.<br>Arbeiten Sie bitte dort weiter, oder beenden "
                                       "Sie das andere Programm und versuchen Sie es dann noch einmal.")
        .arg(richTextValue(fileName), richTextValue(QCoreApplication::applicationName()));
}

// Another program in the middle of a write on the target keeps its journal
// beside it, which would be rolled back into the copy once the copy stands
// there; another copy of this program works on it. The target's lock is
// held for the whole copy, and the target itself (as SQLite holds a file
// it writes) while it is replaced; what SQLite cannot read as a database
// has no journal to fear. The draft's own lock is taken before it takes
// the target's place, so that the file under the name is locked before,
// during and after the rename.
class TargetHold
{
public:
    TargetHold() = default;
    ~TargetHold()
    {
        if (m_target.connection())
            sqlite3_exec(m_target.connection(), "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    TargetHold(const TargetHold &) = delete;
    TargetHold &operator=(const TargetHold &) = delete;

    // False with the reason when another running copy of the program holds
    // the lock of the file under the target's name.
    bool lock(const QString &target, QString *reason)
    {
        const DatabaseLock::Outcome outcome = m_lock.take(target);
        // A target the user may not write is still replaced by a rename;
        // whether another copy works on it is asked all the same.
        if (outcome == DatabaseLock::HeldElsewhere
            || (outcome == DatabaseLock::NotLockable && DatabaseLock::heldElsewhere(target)))
            return fail(reason, otherCopysReason(target));
        return true;
    }

    // False with the reason when another program holds the target beyond
    // the wait, or what stands beside it as its journal is not to be used.
    bool take(const QString &target, QString *reason)
    {
        if (Standing::at(target).type() != Standing::File)
            return true;
        // The lock held since the copy began, shared for the connection;
        // a file put under the name meanwhile is locked anew.
        DatabaseLock shared;
        const DatabaseLock::Outcome outcome = shared.take(target);
        if (outcome == DatabaseLock::HeldElsewhere
            || (outcome == DatabaseLock::NotLockable && DatabaseLock::heldElsewhere(target)))
            return fail(reason, otherCopysReason(target));
        if (outcome != DatabaseLock::Taken
            || m_target.open(std::move(shared), target, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE) != SQLITE_OK) {
            m_target.close();
            return true;
        }
        const int rc = sqlite3_exec(m_target.connection(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        m_target.close();
        if (isBusy(rc))
            return fail(reason, heldReason(target));
        if (!BesideFiles::refusal().isEmpty())
            return fail(reason, BesideFiles::refusal());
        return true;
    }

    // Locks the draft, which becomes the file under the target's name.
    void lockDraft(DraftFile &draft)
    {
        if (m_draftLock.takeOpen(draft.draft().handle()) != DatabaseLock::Taken)
            qDebug() << "the copy stands under its name without a lock:" << draft.fileName();
    }
    DatabaseLock takeDraftLock() { return std::move(m_draftLock); }

private:
    DatabaseLock m_lock;
    WritableDatabase m_target;
    DatabaseLock m_draftLock;
};

// The draft opened as a database, closed with this.
class DraftDatabase
{
public:
    DraftDatabase() = default;
    ~DraftDatabase() { sqlite3_close(m_connection); }
    DraftDatabase(const DraftDatabase &) = delete;
    DraftDatabase &operator=(const DraftDatabase &) = delete;

    int open(DraftFile &draft) { return BesideFiles::openDraft(draft, &m_connection); }
    sqlite3 *connection() const { return m_connection; }

private:
    sqlite3 *m_connection = nullptr;
};

// The pages of about a megabyte of the source; a page size that cannot be
// read is taken for SQLite's default.
int pagesPerMegabyte(sqlite3 *source)
{
    constexpr int megabyte = 1024 * 1024;
    int pageSize = 4096;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(source, "PRAGMA main.page_size;", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        pageSize = qMax(512, sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return qMax(1, megabyte / pageSize);
}

// What copyPages answers when the work was stopped (the user's cancel, the
// program's end) before the last page.
constexpr int CopyStopped = SQLITE_INTERRUPT;

// SQLite's backup, page by page from the source into the draft, about a
// megabyte at a time, each a step of the runner: the window repaints, shows
// how far the copy is and can be left between them, whatever the size of
// the database. The source is read under a read transaction for each step;
// a change to it by another connection in between makes SQLite start the
// copy anew, so the copy is still one committed state. The draft's pages
// go to the disk as they come, so the copy takes no more memory for a
// large database than for a small one, nor its last sync longer.
int copyPages(sqlite3 *source, sqlite3 *draft, DraftFile &file)
{
    sqlite3_backup *backup = sqlite3_backup_init(draft, "main", source, "main");
    if (!backup)
        return sqlite3_extended_errcode(draft);
    LongWork work(QCoreApplication::translate("DatabaseCopy", "Die Datenbank wird kopiert: %1 von %2 MB ..."), 0);
    const int pagesPerStep = pagesPerMegabyte(source);
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        LongWork::noteWork(pagesPerStep);
        file.syncAhead();
        const int pages = sqlite3_backup_pagecount(backup);
        work.setTotal((pages + pagesPerStep - 1) / pagesPerStep);
        if (rc == SQLITE_OK && !work.stepTo((pages - sqlite3_backup_remaining(backup)) / pagesPerStep))
            rc = CopyStopped;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc == CopyStopped)
        return rc;
    return rc == SQLITE_DONE ? finished : rc;
}

// Why the pages could not be copied: the source held, the disk of the
// target full, too little memory, or the source no database.
QString pagesNotCopied(const QString &source, const QString &target, int rc)
{
    if (isBusy(rc))
        return heldReason(source);
    if ((rc & 0xff) == SQLITE_FULL)
        return FileRefusal::fromError(ENOSPC, target);
    if ((rc & 0xff) == SQLITE_NOMEM)
        return noMemoryReason(source);
    if (!BesideFiles::refusal().isEmpty())
        return BesideFiles::refusal();
    return unreadableReason(source, rc);
}

} // namespace

bool copyOpen(sqlite3 *source, const QString &target, QString *reason, DatabaseLock *targetLock)
{
    const QString name = sourceName(source);
    if (sameFile(name, target))
        return true;
    TargetHold hold;
    if (!hold.lock(target, reason))
        return false;
    DraftFile draft(target);
    draft.replacesLockedDatabase();
    QString why;
    // The draft's refusals are rich text, as every reason here.
    if (!draft.open(&why))
        return fail(reason, why);
    {
        DraftDatabase copy;
        errno = 0;
        int rc = copy.open(draft);
        if (rc != SQLITE_OK)
            return fail(reason, FileRefusal::fromError(errno != 0 ? errno : EIO, target));
        // SQLite starts the copy anew when another program changed the
        // source meanwhile, and copies what stands there then: a source
        // emptied or cut short is refused, not copied as it is then, and
        // one that lost the tables it had as the copy began as well.
        QStringList sourceTables;
        const bool tablesKnown = readTables(source, &sourceTables);
        rc = copyPages(source, copy.connection(), draft);
        if (rc == CopyStopped)
            return fail(reason, stoppedReason());
        if (!wholeDatabase(source))
            return fail(reason, emptiedReason(name));
        if (rc != SQLITE_OK)
            return fail(reason, pagesNotCopied(name, target, rc));
        QStringList copied;
        if (tablesKnown && readTables(copy.connection(), &copied)
            && std::any_of(sourceTables.cbegin(), sourceTables.cend(),
                           [&copied](const QString &table) { return !copied.contains(table); }))
            return fail(reason, emptiedReason(name));
    }
    if (!hold.take(target, reason))
        return false;
    hold.lockDraft(draft);
    if (!draft.commit(DraftFile::Private, &why))
        return fail(reason, LongWork::stopRequested() ? stoppedReason() : why);
    if (targetLock)
        *targetLock = hold.takeDraftLock();
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *reason, DatabaseLock *targetLock)
{
    if (sameFile(source, target))
        return true;
    if (DatabaseLock::heldElsewhere(source))
        return fail(reason, otherCopysReason(source));
    // SQLite would wait on a named pipe and read a device: only a regular
    // file is handed to it.
    QString notAFile;
    if (!OutsideFile::isReadableFile(source, &notAFile))
        return fail(reason, notAFile);
    sqlite3 *connection = nullptr;
    const int rc = BesideFiles::openForReading(QFile::encodeName(source), &connection,
                                               SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE);
    if (rc != SQLITE_OK) {
        sqlite3_close(connection);
        return fail(reason, unreadableReason(source, rc));
    }
    const bool copied = copyOpen(connection, target, reason, targetLock);
    sqlite3_close(connection);
    return copied;
}

} // namespace DatabaseCopy
