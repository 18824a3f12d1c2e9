#include "files/FileLock.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far past SQLite's lock bytes (1 GiB on) and any file's end.
constexpr off_t lockedByte = off_t(1) << 62;

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const Identity &other) const { return device == other.device && inode == other.inode; }
};

uint qHash(const Identity &identity, uint seed = 0)
{
    return ::qHash(quint64(identity.inode), seed) ^ ::qHash(quint64(identity.device), seed);
}

Identity identityOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino};
}

struct flock lockRequest(short type)
{
    struct flock request;
    std::memset(&request, 0, sizeof request);
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = lockedByte;
    request.l_len = 1;
    return request;
}

// The file a name leads to; false when there is none (errno says why).
bool statBehind(const QString &path, struct stat &info)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

struct FileLock::Shared
{
    int fd = -1;
    Identity identity;
    QString name;
    // Descriptors of the file opened again while it was held: closing one
    // would drop SQLite's locks on it, so they go with the lock.
    QVector<int> spare;

    ~Shared();
};

namespace {

// The locks this program holds, by file: every holder of one shares it.
struct HeldLocks
{
    QMutex mutex;
    QHash<Identity, std::weak_ptr<FileLock::Shared>> byFile;
};

HeldLocks &heldLocks()
{
    static HeldLocks held;
    return held;
}

std::shared_ptr<FileLock::Shared> heldByThisProgram(const Identity &identity)
{
    HeldLocks &held = heldLocks();
    QMutexLocker lock(&held.mutex);
    return held.byFile.value(identity).lock();
}

void registerHeld(const std::shared_ptr<FileLock::Shared> &shared)
{
    HeldLocks &held = heldLocks();
    QMutexLocker lock(&held.mutex);
    held.byFile.insert(shared->identity, shared);
}

// A regular file that another description holds the lock of.
bool lockedByOther(int fd)
{
    struct flock probe = lockRequest(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace

FileLock::Shared::~Shared()
{
    HeldLocks &held = heldLocks();
    {
        QMutexLocker lock(&held.mutex);
        // A holder that took the file again meanwhile keeps its entry.
        const auto entry = held.byFile.constFind(identity);
        if (entry != held.byFile.constEnd() && entry->expired())
            held.byFile.erase(entry);
    }
    for (const int extra : qAsConst(spare))
        ::close(extra);
    ::close(fd);
    qDebug() << "database lock let go:" << name;
}

FileLock::FileLock() = default;

FileLock::~FileLock() = default;

FileLock::FileLock(FileLock &&other) noexcept = default;

FileLock &FileLock::operator=(FileLock &&other) noexcept = default;

// What this held is let go of only now: a lock taken again is shared.
void FileLock::keep(std::shared_ptr<Shared> shared, int error)
{
    m_shared = std::move(shared);
    m_error = error;
}

FileLock::Outcome FileLock::take(const QString &path, int createMode)
{
    struct stat seen;
    if (statBehind(path, seen)) {
        if (!S_ISREG(seen.st_mode)) {
            keep(nullptr, S_ISDIR(seen.st_mode) ? EISDIR : EINVAL);
            return NotLockable;
        }
        if (std::shared_ptr<Shared> shared = heldByThisProgram(identityOf(seen))) {
            keep(std::move(shared), 0);
            return Taken;
        }
    } else if (errno != ENOENT || createMode < 0 || path.isEmpty()) {
        const int code = path.isEmpty() ? ENOENT : errno;
        keep(nullptr, code);
        return code == ENOENT ? Absent : NotLockable;
    }
    // As SQLite opens a database to write it: through links, and made when
    // missing. A pipe standing there meanwhile is not waited on.
    const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (createMode >= 0 ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, createMode >= 0 ? mode_t(createMode) : 0);
    if (fd < 0) {
        const int code = errno;
        keep(nullptr, code);
        return code == ENOENT && createMode < 0 ? Absent : NotLockable;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        keep(nullptr, EINVAL);
        return NotLockable;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Another name reached a file this program holds after all.
    if (std::shared_ptr<Shared> shared = heldByThisProgram(identityOf(opened))) {
        shared->spare.append(fd);
        keep(std::move(shared), 0);
        return Taken;
    }
    struct flock request = lockRequest(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &request) != 0) {
        const int code = errno;
        ::close(fd);
        keep(nullptr, code);
        if (code == EAGAIN || code == EACCES)
            return HeldElsewhere;
        qDebug() << "no lock can be taken on" << path << std::strerror(code);
        return NotLockable;
    }
    auto shared = std::make_shared<Shared>();
    shared->fd = fd;
    shared->identity = identityOf(opened);
    shared->name = path;
    registerHeld(shared);
    keep(std::move(shared), 0);
    return Taken;
}

FileLock::Outcome FileLock::takeOpen(int fd)
{
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        keep(nullptr, EBADF);
        return NotLockable;
    }
    if (std::shared_ptr<Shared> shared = heldByThisProgram(identityOf(opened))) {
        keep(std::move(shared), 0);
        return Taken;
    }
    // The description is shared with the caller's descriptor: the lock
    // stays with this one once the caller closes its own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        keep(nullptr, errno);
        return NotLockable;
    }
    struct flock request = lockRequest(F_WRLCK);
    if (::fcntl(own, F_OFD_SETLK, &request) != 0) {
        const int code = errno;
        ::close(own);
        keep(nullptr, code);
        return code == EAGAIN || code == EACCES ? HeldElsewhere : NotLockable;
    }
    auto shared = std::make_shared<Shared>();
    shared->fd = own;
    shared->identity = identityOf(opened);
    shared->name = QFile::decodeName(QByteArray("/proc/self/fd/") + QByteArray::number(fd));
    registerHeld(shared);
    keep(std::move(shared), 0);
    return Taken;
}

void FileLock::release()
{
    keep(nullptr, 0);
}

bool FileLock::holds(const QString &path) const
{
    struct stat seen;
    return m_shared && statBehind(path, seen) && identityOf(seen) == m_shared->identity;
}

bool FileLock::stillAt(const QString &path) const
{
    struct stat held;
    return holds(path) && ::fstat(m_shared->fd, &held) == 0 && held.st_nlink > 0;
}

bool FileLock::refusedBySystem() const
{
    return m_error == ENOLCK || m_error == EINVAL || m_error == EOPNOTSUPP || m_error == ENOSYS;
}

bool FileLock::heldHere(const QString &path)
{
    struct stat seen;
    return statBehind(path, seen) && heldByThisProgram(identityOf(seen)) != nullptr;
}

bool FileLock::heldElsewhere(const QString &path)
{
    struct stat seen;
    if (!statBehind(path, seen) || !S_ISREG(seen.st_mode) || heldByThisProgram(identityOf(seen)))
        return false;
    // Reading is enough to ask; a pipe standing there meanwhile is not
    // waited on, and nothing else is ever held.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat opened;
    const bool held = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
        && !heldByThisProgram(identityOf(opened)) && lockedByOther(fd);
    ::close(fd);
    return held;
}
