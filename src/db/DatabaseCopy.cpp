#include "db/DatabaseCopy.h"

#include "db/BesideFiles.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/Standing.h"
#include "files/OutsideFile.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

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
    const QFileInfo from(source);
    const QFileInfo to(target);
    return !source.isEmpty() && from.exists() && to.exists() && from.canonicalFilePath() == to.canonicalFilePath();
}

// The copy as SQLite read it, in memory until it is written: the backup
// reads every page of the source under one read transaction.
class MemoryCopy
{
public:
    MemoryCopy() = default;
    ~MemoryCopy()
    {
        if (m_copy)
            sqlite3_close(m_copy);
    }
    MemoryCopy(const MemoryCopy &) = delete;
    MemoryCopy &operator=(const MemoryCopy &) = delete;

    int take(sqlite3 *source)
    {
        int rc = sqlite3_open_v2("file:copy?vfs=memdb", &m_copy,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK)
            return rc;
        sqlite3_backup *backup = sqlite3_backup_init(m_copy, "main", source, "main");
        if (!backup)
            return sqlite3_errcode(m_copy);
        rc = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        return rc == SQLITE_DONE ? finished : rc;
    }

    // The bytes of the copy, valid as long as this object.
    const char *bytes(qint64 &size)
    {
        sqlite3_int64 length = 0;
        const unsigned char *data = sqlite3_serialize(m_copy, "main", &length, SQLITE_SERIALIZE_NOCOPY);
        size = length;
        return reinterpret_cast<const char *>(data);
    }

private:
    sqlite3 *m_copy = nullptr;
};

// Another program in the middle of a write on the target keeps its journal
// beside it, which would be rolled back into the copy once the copy stands
// there. The target is held (as SQLite holds a file it writes) while it is
// replaced; what SQLite cannot read as a database has no journal to fear.
class TargetHold
{
public:
    TargetHold() = default;
    ~TargetHold()
    {
        if (m_target) {
            sqlite3_exec(m_target, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(m_target);
        }
    }
    TargetHold(const TargetHold &) = delete;
    TargetHold &operator=(const TargetHold &) = delete;

    // False with the reason when another program holds the target beyond
    // the wait, or what stands beside it as its journal is not to be used.
    bool take(const QString &target, QString *reason)
    {
        if (Standing::at(target).type() != Standing::File)
            return true;
        if (BesideFiles::openDatabase(QFile::encodeName(target), &m_target,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE)
            != SQLITE_OK) {
            release();
            return true;
        }
        sqlite3_busy_timeout(m_target, busyTimeoutMs);
        const int rc = sqlite3_exec(m_target, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        release();
        if (isBusy(rc))
            return fail(reason, heldReason(target));
        if (!BesideFiles::refusal().isEmpty())
            return fail(reason, BesideFiles::refusal());
        return true;
    }

private:
    void release()
    {
        sqlite3_close(m_target);
        m_target = nullptr;
    }

    sqlite3 *m_target = nullptr;
};

bool write(MemoryCopy &copy, const QString &target, QString *reason)
{
    qint64 size = 0;
    const char *bytes = copy.bytes(size);
    if (!bytes)
        return fail(reason, noMemoryReason(target));
    DraftFile draft(target);
    QString why;
    // The draft's refusals are plain text; every reason here is rich text.
    if (!draft.open(&why))
        return fail(reason, richTextValue(why));
    if (!draft.write(bytes, size, &why))
        return fail(reason, richTextValue(why));
    TargetHold hold;
    if (!hold.take(target, reason))
        return false;
    if (!draft.commit(DraftFile::Private, &why))
        return fail(reason, richTextValue(why));
    return true;
}

} // namespace

bool copyOpen(sqlite3 *source, const QString &target, QString *reason)
{
    const QString name = sourceName(source);
    if (sameFile(name, target))
        return true;
    MemoryCopy copy;
    const int rc = copy.take(source);
    if (isBusy(rc))
        return fail(reason, heldReason(name));
    if (rc != SQLITE_OK)
        return fail(reason, BesideFiles::refusal().isEmpty() ? unreadableReason(name, rc) : BesideFiles::refusal());
    return write(copy, target, reason);
}

bool copyFile(const QString &source, const QString &target, QString *reason)
{
    if (sameFile(source, target))
        return true;
    // SQLite would wait on a named pipe and read a device: only a regular
    // file is handed to it.
    QString notAFile;
    if (!OutsideFile::isReadableFile(source, &notAFile))
        return fail(reason, notAFile);
    sqlite3 *connection = nullptr;
    const int rc = BesideFiles::openDatabase(QFile::encodeName(source), &connection,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE);
    if (rc != SQLITE_OK) {
        sqlite3_close(connection);
        return fail(reason, unreadableReason(source, rc));
    }
    sqlite3_busy_timeout(connection, busyTimeoutMs);
    const bool copied = copyOpen(connection, target, reason);
    sqlite3_close(connection);
    return copied;
}

} // namespace DatabaseCopy
