#include "db/BesideFiles.h"

#include "db/BusyWait.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BesideFiles {

namespace {

constexpr char kVfsName[] = "tessro-beside";
constexpr char kDraftVfsName[] = "tessro-draft";
constexpr char kReadVfsName[] = "tessro-read";
// What SQLite keeps beside a database under the database's name and a suffix.
constexpr int kBesideKinds = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL;

sqlite3_vfs g_guard;
sqlite3_vfs g_draft;
sqlite3_vfs g_read;
thread_local QString t_refusal;
// The descriptor of the draft being opened as a database.
thread_local int t_draftDescriptor = -1;

sqlite3_vfs *base(sqlite3_vfs *guard)
{
    return static_cast<sqlite3_vfs *>(guard->pAppData);
}

bool endsWith(const char *name, const char *suffix)
{
    const size_t length = std::strlen(name);
    const size_t cut = std::strlen(suffix);
    return length > cut && std::strcmp(name + length - cut, suffix) == 0;
}

// What stands in the way and the one step that loses nothing: a journal or
// a log may hold what belongs in the database (a write a crash cut short,
// rows committed into the log), so no file under its name is ever advised
// away; a second name, a link itself, a pipe or a device holds none of it.
QString refusalText(const Standing &standing, const char *name)
{
    const QString file = richTextValue(QDir::toNativeSeparators(QFile::decodeName(name)));
    const QString use = endsWith(name, "-journal")
        ? QCoreApplication::translate("BesideFiles", "für ihr Journal")
        : QCoreApplication::translate("BesideFiles", "für ihr Protokoll");
    const QString head = QCoreApplication::translate("BesideFiles",
                                                     "Unter dem Namen „%1“, den die Datenbank %2 braucht, steht %3. "
                                                     "Was dort steht, wird weder gelesen noch beschrieben, und die "
                                                     "Datenbank bleibt, wie sie ist.")
                             .arg(file, use, FileRefusal::whatStands(standing));
    const QString elsewhere = QCoreApplication::translate("BesideFiles",
                                                          "oder arbeiten Sie mit einer Datenbank in einem Ordner, in "
                                                          "den nur Sie schreiben dürfen");
    QString step;
    switch (standing.type()) {
    case Standing::File:
        if (!standing.isOwn()) {
            step = QCoreApplication::translate("BesideFiles",
                                               "Die Datei gehört dem Benutzer „%1“ und kann Änderungen enthalten, "
                                               "die in die Datenbank gehören: <b>löschen Sie sie nicht</b>. Bitten "
                                               "Sie den Benutzer „%1“, die Datenbank einmal mit Tessro zu öffnen, %2.")
                       .arg(richTextValue(standing.ownerName()), elsewhere);
        } else {
            step = QCoreApplication::translate("BesideFiles",
                                               "Die Datei kann Änderungen enthalten, die in die Datenbank gehören: "
                                               "<b>löschen Sie „%1“ nicht</b>. Sie hat einen weiteren Namen (etwa "
                                               "von einem Sicherungsprogramm, das Schnappschüsse mit festen "
                                               "Verknüpfungen anlegt). Entfernen Sie nur diesen anderen Namen und "
                                               "öffnen Sie die Datenbank dann noch einmal; ihre Daten bleiben "
                                               "dabei erhalten.")
                       .arg(file);
        }
        break;
    case Standing::Link:
        step = QCoreApplication::translate("BesideFiles",
                                           "Entfernen Sie die Verknüpfung „%1“ selbst, nicht die Datei, auf die sie "
                                           "zeigt, %2.")
                   .arg(file, elsewhere);
        break;
    case Standing::Folder:
        step = QCoreApplication::translate("BesideFiles", "Geben Sie dem Ordner „%1“ einen anderen Namen, %2.")
                   .arg(file, elsewhere);
        break;
    case Standing::Special:
    case Standing::Missing:
        step = QCoreApplication::translate("BesideFiles",
                                           "Entfernen Sie „%1“ (es enthält keine Daten der Datenbank), %2.")
                   .arg(file, elsewhere);
        break;
    }
    return head + QStringLiteral("<br>") + step;
}

int refuse(const Standing &standing, const char *name)
{
    t_refusal = refusalText(standing, name);
    qDebug().noquote() << "SQLite file refused:" << name << FileRefusal::whatStands(standing);
    return SQLITE_CANTOPEN;
}

// A read of another account's database whose log stands without its index:
// SQLite would make the index, as the reader's, and the owner could then no
// longer open the database. Nothing is made; the owner makes it anew by
// opening the database.
int refuseMissingIndex(const QByteArray &database, const QByteArray &index)
{
    const Standing owner = Standing::behind(QFile::decodeName(database));
    t_refusal = QCoreApplication::translate("BesideFiles",
                                            "Neben der Datenbank „%1“ des Benutzers „%3“ steht ihr Protokoll ohne "
                                            "„%2“, das zum Lesen des Protokolls gehört. Tessro legt neben der "
                                            "Datenbank eines anderen Benutzers nichts an; sie bleibt, wie sie "
                                            "ist.<br>Bitten Sie den Benutzer „%3“, die Datenbank einmal zu öffnen "
                                            "und wieder zu schließen; danach können Sie sie lesen.")
                    .arg(richTextValue(QDir::toNativeSeparators(QFile::decodeName(database))),
                         richTextValue(QDir::toNativeSeparators(QFile::decodeName(index))),
                         richTextValue(owner.ownerName()));
    qDebug().noquote() << "SQLite file missing beside another account's database, not made:" << index;
    return SQLITE_CANTOPEN;
}

// The owner of the database a journal or log belongs to, by the suffix
// SQLite gives it; -1 when there is none.
long long databaseOwner(const char *name)
{
    const char *suffixes[] = {"-journal", "-wal", "-shm"};
    const size_t length = std::strlen(name);
    for (const char *suffix : suffixes) {
        const size_t cut = std::strlen(suffix);
        if (length <= cut || std::strcmp(name + length - cut, suffix) != 0)
            continue;
        const Standing database = Standing::behind(QFile::decodeName(QByteArray(name, int(length - cut))));
        if (!database.isMissing())
            return database.owner();
    }
    return -1;
}

// Opens the file beside the database without following a link: made anew
// for the user alone where SQLite may create it, else the one standing
// there. Where it may not be written, it is read only, as SQLite would.
int openFile(const char *name, int &flags, bool &made)
{
    constexpr int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const bool readWrite = flags & SQLITE_OPEN_READWRITE;
    made = false;
    if (readWrite && (flags & SQLITE_OPEN_CREATE)) {
        const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | common, 0600);
        if (fd >= 0 || errno != EEXIST || (flags & SQLITE_OPEN_EXCLUSIVE)) {
            made = fd >= 0;
            return fd;
        }
    }
    int fd = ::open(name, (readWrite ? O_RDWR : O_RDONLY) | common);
    if (fd < 0 && readWrite && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(name, O_RDONLY | common);
        if (fd >= 0)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return fd;
}

// The folder a file was made in, for its name to last a power cut once the
// file is first handed to the disk (as SQLite does); -1 when there is none.
int openFolderOf(const char *name)
{
    const char *slash = std::strrchr(name, '/');
    const QByteArray folder = slash ? QByteArray(name, int(slash == name ? 1 : slash - name)) : QByteArray(".");
    return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// SQLITE_OK for a regular file with one name that the user made now, or
// that belongs to the user or to the database's owner; else the refusal.
int judge(int fd, const char *name, bool made)
{
    const Standing opened = Standing::of(fd);
    if (opened.isMissing())
        return SQLITE_CANTOPEN;
    if (opened.type() != Standing::File || opened.hasFurtherNames())
        return refuse(opened, name);
    if (!made && !opened.isOwn() && opened.owner() != databaseOwner(name))
        return refuse(opened, name);
    return SQLITE_OK;
}

// The file a name leads to, as SQLite names what it keeps beside it; empty
// when no file stands there.
QByteArray resolvedPath(const QByteArray &fileName)
{
    char *resolved = ::realpath(fileName.constData(), nullptr);
    if (!resolved)
        return QByteArray();
    const QByteArray path(resolved);
    std::free(resolved);
    return path;
}

// Whether the database at path keeps a write-ahead log (another tool
// switched it to one): its header says so.
bool keepsLog(const QByteArray &path)
{
    constexpr int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    unsigned char header[20] = {};
    const int database = ::open(path.constData(), O_RDONLY | common);
    if (database < 0)
        return false;
    const bool logged = ::pread(database, header, sizeof header, 0) == ssize_t(sizeof header)
        && (header[18] == 2 || header[19] == 2);
    ::close(database);
    return logged;
}

bool standsThere(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

// A database another tool switched to a write-ahead log also keeps the
// log's index beside it ("-shm"), which SQLite opens by name from within
// the database's own file, without a link but whoever's it is. The index
// is looked at before: one that is missing is made by the user where it may
// be made, else the database is not opened.
int guardLogIndex(const QByteArray &path, bool mayMake)
{
    constexpr int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const QByteArray index = path + "-shm";
    int fd = mayMake ? ::open(index.constData(), O_RDWR | O_CREAT | O_EXCL | common, 0600) : -1;
    const bool made = fd >= 0;
    if (!made && (!mayMake || errno == EEXIST))
        fd = ::open(index.constData(), O_RDONLY | common);
    if (fd < 0 && errno == ELOOP)
        return refuse(Standing::at(QFile::decodeName(index)), index.constData());
    if (fd < 0 && !mayMake && errno == ENOENT)
        return refuseMissingIndex(path, index);
    if (fd < 0)
        return SQLITE_OK;
    const int rc = judge(fd, index.constData(), made);
    ::close(fd);
    return rc;
}

// A journal or log is read and written through the descriptor checked when
// it was opened. SQLite locks only the database itself, never these.
struct BesideFile
{
    sqlite3_file file;
    int fd;
    int madeIn; // the folder of a file made anew, until its first sync
};

BesideFile *beside(sqlite3_file *file)
{
    return reinterpret_cast<BesideFile *>(file);
}

int descriptor(sqlite3_file *file)
{
    return beside(file)->fd;
}

int ioError(int code)
{
    return errno == ENOSPC || errno == EDQUOT ? SQLITE_FULL : code;
}

int closeFile(sqlite3_file *file)
{
    if (beside(file)->madeIn >= 0)
        ::close(beside(file)->madeIn);
    ::close(descriptor(file));
    file->pMethods = nullptr;
    return SQLITE_OK;
}

int readFile(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    char *into = static_cast<char *>(buffer);
    int done = 0;
    while (done < amount) {
        const ssize_t got = ::pread(descriptor(file), into + done, size_t(amount - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SQLITE_IOERR_READ;
        if (got == 0)
            break;
        done += int(got);
    }
    if (done == amount)
        return SQLITE_OK;
    // SQLite relies on the part past the end being zeroes.
    std::memset(into + done, 0, size_t(amount - done));
    return SQLITE_IOERR_SHORT_READ;
}

int writeFile(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    const char *from = static_cast<const char *>(buffer);
    int done = 0;
    while (done < amount) {
        const ssize_t put = ::pwrite(descriptor(file), from + done, size_t(amount - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return ioError(SQLITE_IOERR_WRITE);
        }
        done += int(put);
    }
    return SQLITE_OK;
}

int truncateFile(sqlite3_file *file, sqlite3_int64 size)
{
    return ::ftruncate(descriptor(file), size) == 0 ? SQLITE_OK : ioError(SQLITE_IOERR_TRUNCATE);
}

int syncFile(sqlite3_file *file, int flags)
{
    const int rc = (flags & SQLITE_SYNC_DATAONLY) ? ::fdatasync(descriptor(file)) : ::fsync(descriptor(file));
    if (rc != 0)
        return SQLITE_IOERR_FSYNC;
    int &folder = beside(file)->madeIn;
    if (folder >= 0) {
        // Not every file system syncs a folder; SQLite goes on without.
        ::fsync(folder);
        ::close(folder);
        folder = -1;
    }
    return SQLITE_OK;
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    struct stat info;
    if (::fstat(descriptor(file), &info) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = info.st_size;
    return SQLITE_OK;
}

int noLock(sqlite3_file *, int)
{
    return SQLITE_OK;
}

int noReservedLock(sqlite3_file *, int *reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int noControl(sqlite3_file *, int, void *)
{
    return SQLITE_NOTFOUND;
}

int sectorSize(sqlite3_file *)
{
    return 4096;
}

int noCharacteristics(sqlite3_file *)
{
    return 0;
}

const sqlite3_io_methods kBesideMethods = {
    1, closeFile, readFile, writeFile, truncateFile, syncFile, fileSize, noLock, noLock, noReservedLock,
    noControl, sectorSize, noCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int openBeside(sqlite3_vfs *guard, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    sqlite3_vfs *sqliteOwn = base(guard);
    if (!name || !(flags & kBesideKinds))
        return sqliteOwn->xOpen(sqliteOwn, name, file, flags, outFlags);
    file->pMethods = nullptr;
    t_refusal.clear();
    bool made = false;
    const int fd = openFile(name, flags, made);
    if (fd < 0) {
        const int code = errno;
        if (code == ELOOP)
            return refuse(Standing::at(QFile::decodeName(name)), name);
        if (code == EACCES && (flags & SQLITE_OPEN_CREATE))
            return SQLITE_READONLY_DIRECTORY;
        return SQLITE_CANTOPEN;
    }
    const int refused = judge(fd, name, made);
    if (refused != SQLITE_OK) {
        ::close(fd);
        return refused;
    }
    // The descriptor was opened without waiting, for a pipe; a file reads
    // and writes as ever.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (flags & SQLITE_OPEN_DELETEONCLOSE)
        ::unlink(name);
    BesideFile *opened = beside(file);
    opened->fd = fd;
    opened->madeIn = made ? openFolderOf(name) : -1;
    file->pMethods = &kBesideMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// A connection that only reads makes nothing beside the database: a journal
// or log that stands there is used, one that does not is not made.
int openBesideForReading(sqlite3_vfs *guard, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (name && (flags & kBesideKinds))
        flags &= ~SQLITE_OPEN_CREATE;
    return openBeside(guard, name, file, flags, outFlags);
}

// The draft of a copy is its only file: SQLite reads and writes it through
// a descriptor of its own on the draft, and no journal is ever opened.
int openOnDraft(sqlite3_vfs *draftVfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    file->pMethods = nullptr;
    if (!(flags & SQLITE_OPEN_MAIN_DB)) {
        // What SQLite keeps in a temporary file of its own has no name.
        if (!name)
            return base(draftVfs)->xOpen(base(draftVfs), name, file, flags, outFlags);
        return SQLITE_CANTOPEN;
    }
    const int fd = t_draftDescriptor >= 0 ? ::fcntl(t_draftDescriptor, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return SQLITE_CANTOPEN;
    BesideFile *opened = beside(file);
    opened->fd = fd;
    opened->madeIn = -1;
    file->pMethods = &kBesideMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// Nothing stands beside a draft for SQLite: a journal someone put under the
// draft's name with a suffix is never looked at.
int noneBesideDraft(sqlite3_vfs *, const char *, int, int *exists)
{
    *exists = 0;
    return SQLITE_OK;
}

// The draft's name is never resolved to a file: it is only a handle.
int draftName(sqlite3_vfs *, const char *name, int size, char *out)
{
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

void install()
{
    // Every connection waits for another program as the program's own do.
    BusyWait::install();
    sqlite3_vfs *sqliteOwn = sqlite3_vfs_find(nullptr);
    if (!sqliteOwn || std::strcmp(sqliteOwn->zName, kVfsName) == 0)
        return;
    g_guard = *sqliteOwn;
    g_guard.zName = kVfsName;
    g_guard.pNext = nullptr;
    g_guard.szOsFile = std::max(sqliteOwn->szOsFile, int(sizeof(BesideFile)));
    g_guard.pAppData = sqliteOwn;
    g_guard.xOpen = openBeside;
    if (sqlite3_vfs_register(&g_guard, 0) != SQLITE_OK)
        qWarning() << "the guard of the files beside a database is not in place";
    g_read = g_guard;
    g_read.zName = kReadVfsName;
    g_read.xOpen = openBesideForReading;
    if (sqlite3_vfs_register(&g_read, 0) != SQLITE_OK)
        qWarning() << "databases cannot be read without files being made beside them";
    g_draft = g_guard;
    g_draft.zName = kDraftVfsName;
    g_draft.xOpen = openOnDraft;
    g_draft.xAccess = noneBesideDraft;
    g_draft.xFullPathname = draftName;
    if (sqlite3_vfs_register(&g_draft, 0) != SQLITE_OK)
        qWarning() << "drafts of database copies cannot be opened";
}

void ensureInstalled()
{
    static std::once_flag installed;
    std::call_once(installed, install);
}

// The name as SQLite takes it in a URI, every byte but the plainest
// escaped.
QByteArray uriOf(const QByteArray &path)
{
    return QByteArrayLiteral("file:") + path.toPercentEncoding("/") + QByteArrayLiteral("?immutable=1");
}

} // namespace

int openForReading(const QByteArray &fileName, sqlite3 **connection, int flags)
{
    ensureInstalled();
    t_refusal.clear();
    *connection = nullptr;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const QByteArray path = resolvedPath(fileName);
    if (path.isEmpty() || !keepsLog(path))
        return sqlite3_open_v2(fileName.constData(), connection, flags, kReadVfsName);
    // Without its log the file holds all of the database: it is read as it
    // stands, and nothing is made beside it (SQLite would make the log and
    // its index, as the reader's, and the owner could no longer open it).
    if (!standsThere(path + "-wal"))
        return sqlite3_open_v2(uriOf(path).constData(), connection, flags | SQLITE_OPEN_URI, kReadVfsName);
    const int rc = guardLogIndex(path, Standing::behind(QFile::decodeName(path)).isOwn());
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_open_v2(fileName.constData(), connection, flags, kReadVfsName);
}

int openForWriting(WriteKey, const QByteArray &fileName, sqlite3 **connection, int flags)
{
    ensureInstalled();
    t_refusal.clear();
    *connection = nullptr;
    const QByteArray path = resolvedPath(fileName);
    if (!path.isEmpty() && keepsLog(path)) {
        const int rc = guardLogIndex(path, true);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_open_v2(fileName.constData(), connection, flags, kVfsName);
}

int openDraft(DraftFile &draft, sqlite3 **connection)
{
    ensureInstalled();
    t_refusal.clear();
    t_draftDescriptor = draft.draft().handle();
    int rc = sqlite3_open_v2("draft", connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE,
                             kDraftVfsName);
    t_draftDescriptor = -1;
    // The draft goes to the disk whole before it takes its place
    // (DraftFile::commit); a sync of SQLite's own at its end would hold the
    // window for as long as the disk takes the whole file.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(*connection, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    return rc;
}

QString refusal()
{
    return t_refusal;
}

} // namespace BesideFiles
