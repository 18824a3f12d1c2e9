#include "files/DraftFile.h"

#include "files/DeviceWrite.h"
#include "files/FileRefusal.h"
#include "files/FileLock.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<void(const QString &draftName)> DraftFile::afterDrafting;
std::function<void(const QString &fileName)> DraftFile::beforeReplacing;

namespace {

// The letters and digits standing in place of "XXXXXX" in a draft's name.
constexpr int uniquePart = 6;
// The hexadecimal digits after them that mark the name as the program's.
constexpr int markPart = 10;

// A draft is named ".name.tessro-XXXXXXcccccccccc.suffix" after its file.
// A hidden file of the user's may well be named ".notes.tessro-abcdef.txt"
// by hand or by another tool; the ten digits c, a digest of the rest of the
// name, are what no name given by accident carries. They live in the name
// itself, so they survive a kill and work on every file system (no
// extended attributes, which some of them lack).
const QLatin1String draftMark(".tessro-");

QString draftStart(const QFileInfo &file)
{
    return QLatin1Char('.') + file.completeBaseName() + draftMark;
}

QString draftEnd(const QFileInfo &file)
{
    return file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
}

QString markOf(const QString &unmarkedName)
{
    const QByteArray digest = QCryptographicHash::hash("Tessro draft\n" + unmarkedName.toUtf8(),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(markPart));
}

// Whether the name is the name of a draft of any file, its mark included.
bool isDraftName(const QByteArray &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\..*\\.tessro-[A-Za-z0-9]{%1})([0-9a-f]{%2})((\\.[^.]+)?)$").arg(uniquePart).arg(markPart),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(QFile::decodeName(name));
    return match.hasMatch() && match.captured(2) == markOf(match.captured(1) + match.captured(3));
}

// When this process started, in seconds since 1970, from the system's
// boot time and the process's start in clock ticks after it; 0 when the
// system does not tell.
qint64 processStart()
{
    static const qint64 start = [] {
        QFile stat(QStringLiteral("/proc/stat"));
        QFile self(QStringLiteral("/proc/self/stat"));
        if (!stat.open(QIODevice::ReadOnly) || !self.open(QIODevice::ReadOnly))
            return qint64(0);
        qint64 boot = 0;
        for (QByteArray line = stat.readLine(); !line.isEmpty() && boot == 0; line = stat.readLine()) {
            if (line.startsWith("btime "))
                boot = line.mid(6).trimmed().toLongLong();
        }
        // The program's name, in parentheses, may hold blanks: the fields
        // are counted after its end. The start time is the 22nd field.
        const QByteArray line = self.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const long ticks = ::sysconf(_SC_CLK_TCK);
        if (boot == 0 || fields.size() < 20 || ticks <= 0)
            return qint64(0);
        return boot + fields.at(19).toLongLong() / ticks;
    }();
    return start;
}

// A draft of the user's that a run killed before this one left: of the
// user's, with its one name, written before this run began (a second
// before, so that the rounding of the start time never takes a draft of
// this run), and held by no writer, which holds its draft locked from its
// first byte to its rename. It is removed only while its name still is the
// file that was looked at.
bool removeIfLeft(int folder, const QByteArray &name)
{
    const Standing seen = Standing::at(folder, name);
    if (!seen.isOwnSoleFile() || seen.modified() >= processStart() - 1)
        return false;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool left = Standing::of(fd).isSameAs(seen) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && Standing::at(folder, name).isSameAs(seen) && ::unlinkat(folder, name.constData(), 0) == 0;
    ::close(fd);
    return left;
}

int removeLeftDraftsIn(int folderFd, const QString &folder)
{
    const int listed = ::dup(folderFd);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    QList<QByteArray> drafts;
    while (const struct dirent *entry = ::readdir(entries)) {
        if (isDraftName(QByteArray(entry->d_name)))
            drafts << QByteArray(entry->d_name);
    }
    ::closedir(entries);
    int removed = 0;
    for (const QByteArray &name : qAsConst(drafts)) {
        if (!removeIfLeft(folderFd, name))
            continue;
        qDebug().noquote() << "removed a draft an earlier run left in" << folder << ":" << QFile::decodeName(name);
        ++removed;
    }
    return removed;
}

QString uniqueLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < uniquePart; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return part;
}

} // namespace

namespace {

// A draft grown by this much since its last sync is handed to the disk in
// the background; what the final sync has left is then about as much.
constexpr qint64 SyncAheadBytes = 16 * 1024 * 1024;
// write() looks at the draft's size after this many bytes.
constexpr qint64 SyncAheadLook = 1024 * 1024;

// A sync on a thread of its own: its error number or 0 once it is over.
using BackgroundSync = std::shared_ptr<std::atomic<int>>;
constexpr int SyncRunning = -1;

// The file behind fd to the disk (its data only, or with its rights and
// size as well) on a thread of its own, through a descriptor of its own.
// Nobody need wait for it: a draft dropped meanwhile goes at once, and the
// sync ends on its own. None where no thread can be made.
BackgroundSync syncInBackground(int fd, bool dataOnly)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return {};
    auto state = std::make_shared<std::atomic<int>>(SyncRunning);
    try {
        std::thread([own, dataOnly, state] {
            const int rc = dataOnly ? ::fdatasync(own) : ::fsync(own);
            const int code = rc == 0 ? 0 : errno;
            ::close(own);
            state->store(code);
        }).detach();
    } catch (const std::system_error &) {
        ::close(own);
        return {};
    }
    return state;
}

// Waits for a sync, the runner (where there is one) turning meanwhile; its
// error number or 0, or SyncRunning when the runner was stopped first.
int await(const BackgroundSync &sync, LongWork *work)
{
    while (sync->load() == SyncRunning) {
        if (work && !work->step(0))
            return SyncRunning;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return sync->load();
}

qint64 sizeOf(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

} // namespace

QString DraftFile::newDraftName(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QString start = draftStart(file) + uniqueLetters();
    const QString end = draftEnd(file);
    return start + markOf(start + end) + end;
}

DraftFile::DraftFile(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    m_baseName = QFile::encodeName(QFileInfo(m_fileName).fileName());
}

DraftFile::~DraftFile()
{
    m_draft.close();
    if (!m_folder.isOpen())
        return;
    if (!m_committed && !m_draftBaseName.isEmpty() && holdsDraft(m_draftBaseName))
        ::unlinkat(m_folder.descriptor(), m_draftBaseName.constData(), 0);
}

QString DraftFile::draftName() const
{
    return QFileInfo(m_fileName).absolutePath() + QLatin1Char('/') + QFile::decodeName(m_draftBaseName);
}

QString DraftFile::writerPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_draft.handle());
}

bool DraftFile::refuse(int code, const QString &path, QString *reason) const
{
    *reason = FileRefusal::fromError(code, path);
    return false;
}

bool DraftFile::holdsDraft(const QByteArray &name) const
{
    return Standing::at(m_folder.descriptor(), name).isSameAs(m_made);
}

bool DraftFile::refusedTarget(QString *reason) const
{
    // A file of the user's under the name is replaced, whatever further
    // names it has: they keep the old contents. A database a running
    // program works on is replaced only by a copy that holds its lock.
    const Standing target = m_folder.entry(QFile::decodeName(m_baseName));
    if (target.isMissing())
        return false;
    if (target.type() == Standing::File && target.isOwn()) {
        if (m_lockHeldByCaller || !FileLock::heldByAnyone(m_fileName))
            return false;
        *reason = FileRefusal::text(FileRefusal::DatabaseInUse, m_fileName);
        return true;
    }
    *reason = FileRefusal::forStanding(target, m_fileName);
    return true;
}

bool DraftFile::open(QString *reason)
{
    if (!m_folder.open(QFileInfo(m_fileName).absolutePath(), reason))
        return false;
    if (refusedTarget(reason))
        return false;
    removeLeftDraftsIn(m_folder.descriptor(), m_folder.path());
    if (!makeDraft(reason))
        return false;
    if (afterDrafting)
        afterDrafting(draftName());
    return true;
}

bool DraftFile::makeDraft(QString *reason)
{
    const QFileInfo file(m_fileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = QFile::encodeName(newDraftName(m_fileName));
        const int fd = ::openat(m_folder.descriptor(), name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return refuse(errno, file.absolutePath(), reason);
        // The lock tells a later run that a writer still holds the draft;
        // a file system without such locks leaves it to the draft's age.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP)
            qDebug().noquote() << "DraftFile: the draft is not locked:" << std::strerror(errno);
        const Standing made = Standing::of(fd);
        if (made.isMissing() || !m_draft.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            const int code = errno;
            ::unlinkat(m_folder.descriptor(), name.constData(), 0);
            ::close(fd);
            return refuse(code, m_fileName, reason);
        }
        m_draftBaseName = name;
        m_made = made;
        return true;
    }
    return refuse(EEXIST, m_fileName, reason);
}

int DraftFile::removeLeftDrafts(const QString &folder)
{
    HeldFolder held;
    QString reason;
    return held.open(folder, &reason) ? removeLeftDraftsIn(held.descriptor(), folder) : 0;
}

int DraftFile::usualRights()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            bool ok = false;
            const int mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toInt(&ok, 8) : 0;
            if (ok)
                return 0666 & ~mask;
        }
    }
    // Only where /proc tells nothing: umask cannot be read without setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~int(mask);
}

bool DraftFile::write(const QByteArray &bytes, QString *reason)
{
    return write(bytes.constData(), bytes.size(), reason);
}

bool DraftFile::write(const char *data, qint64 size, QString *reason)
{
    if (!DeviceWrite::all(m_draft, data, size, m_fileName, reason))
        return false;
    m_writtenSinceLook += size;
    if (m_writtenSinceLook >= SyncAheadLook) {
        m_writtenSinceLook = 0;
        syncAhead();
    }
    return true;
}

void DraftFile::syncAhead()
{
    if (!m_draft.isOpen())
        return;
    if (m_syncing) {
        const int state = m_syncing->load();
        if (state == SyncRunning)
            return;
        if (m_syncError == 0)
            m_syncError = state;
        m_syncing.reset();
    }
    const qint64 size = sizeOf(m_draft.handle());
    if (size < m_syncedSize + SyncAheadBytes || !m_draft.flush())
        return;
    m_syncedSize = size;
    m_syncing = syncInBackground(m_draft.handle(), true);
}

int DraftFile::syncWhole(bool *stopped)
{
    *stopped = false;
    const int fd = m_draft.handle();
    const BackgroundSync ahead = std::move(m_syncing);
    if (!LongWork::current()) {
        const int code = ahead ? await(ahead, nullptr) : 0;
        if (::fsync(fd) != 0)
            return errno;
        return m_syncError != 0 ? m_syncError : code;
    }
    // A large draft may take the disk seconds: the window repaints and the
    // cancel is heard meanwhile, and at least once between the draft's last
    // byte and its place. After a stop the draft is dropped at once.
    LongWork work(QCoreApplication::translate("DraftFile", "Die Datei wird auf den Datenträger geschrieben ..."), 0);
    const BackgroundSync whole = syncInBackground(fd, false);
    if (!work.turn()) {
        *stopped = true;
        return 0;
    }
    int code = m_syncError;
    for (const BackgroundSync &sync : {ahead, whole}) {
        const int result = sync ? await(sync, &work) : 0;
        if (result == SyncRunning) {
            *stopped = true;
            return 0;
        }
        if (code == 0)
            code = result;
    }
    if (!whole && code == 0 && ::fsync(fd) != 0)
        code = errno;
    return code;
}

bool DraftFile::commit(Rights rights, QString *reason)
{
    if (!m_folder.isOpen() || !m_draft.isOpen())
        return refuse(EBADF, m_fileName, reason);
    errno = 0;
    if (!m_draft.flush())
        return refuse(errno != 0 ? errno : ENOSPC, m_fileName, reason);
    int mode = S_IRUSR | S_IWUSR;
    if (rights == AsUsual) {
        const Standing old = m_folder.entry(QFile::decodeName(m_baseName));
        mode = old.type() == Standing::File && old.isOwn() ? int(old.rights()) : usualRights();
    }
    if (::fchmod(m_draft.handle(), mode_t(mode)) != 0)
        return refuse(errno, m_fileName, reason);
    bool stopped = false;
    const int synced = syncWhole(&stopped);
    if (synced != 0)
        return refuse(synced, m_fileName, reason);
    if (stopped) {
        *reason = QCoreApplication::translate("DraftFile", "Das Schreiben der Datei '<b>%1</b>' wurde abgebrochen; "
                                                           "sie wurde nicht geschrieben.")
                      .arg(richTextValue(m_fileName));
        return false;
    }
    if (beforeReplacing)
        beforeReplacing(m_fileName);
    if (refusedTarget(reason))
        return false;
    // The rename refuses a draft whose name no longer holds it, before and
    // after: another account may swap it between the look and the rename.
    if (!m_folder.renameFile(QFile::decodeName(m_draftBaseName), QFile::decodeName(m_baseName), true, reason,
                             &m_draft))
        return false;
    m_committed = true;
    return true;
}
