#include "platform/PrivateTemporaryFolder.h"

#include "files/PrivateFiles.h"
#include "platform/PlatformPaths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int openFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Deeper than anything the program or Firebird makes.
constexpr int deepest = 32;
// The characters mkdtemp puts in place of "XXXXXX".
constexpr int uniquePart = 6;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool isOwnPrivateFolder(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names in the folder open as fd that the filter keeps, read before
// anything is removed; the others are passed over as they are read.
std::vector<QByteArray> entryNames(int fd, const std::function<bool(const char *)> &keep = {})
{
    std::vector<QByteArray> names;
    const int copy = ::dup(fd);
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const struct dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && (!keep || keep(name)))
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes the folder name in the folder open as parentFd while it still is
// the folder described by held: a link or another folder put there instead
// stays.
bool removeNameOf(int parentFd, const QByteArray &name, const struct stat &held)
{
    struct stat now;
    return ::fstatat(parentFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, held)
        && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(Kind kind)
    : m_inherited(kind == Firebird || kind == Me5), m_keptForNextStart(kind == HandOver)
{
    // A start that sweeps away folders may take one between its making and
    // its lock: then another name is tried.
    const QString folder = base();
    if (folder.isEmpty()) {
        m_error = systemError(EACCES);
        qWarning() << "no private folder of the user's for temporary folders";
        return;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        QByteArray name = QFile::encodeName(folder + QLatin1Char('/') + prefix(kind) + QStringLiteral("-XXXXXX"));
        if (!::mkdtemp(name.data())) {
            m_error = systemError(errno);
            qWarning().noquote() << "cannot make a temporary folder:" << QFile::decodeName(name) << m_error;
            return;
        }
        if (open(name)) {
            m_path = name;
            return;
        }
        ::rmdir(name.constData());
    }
    m_error = systemError(EEXIST);
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    // Letting go of the descriptor lets go of the lock too: the next start
    // finds the folder unheld.
    if (m_keptForNextStart && m_fd >= 0)
        ::close(m_fd);
    else
        remove();
}

QString PrivateTemporaryFolder::prefix(Kind kind)
{
    switch (kind) {
    case Firebird:
        return QStringLiteral("tessro-firebird");
    case Me5:
        return QStringLiteral("tessro-me5");
    case Backup:
        return QStringLiteral("tessro-backup");
    case HandOver:
        return QStringLiteral("tessro-handover");
    }
    return QString();
}

QString PrivateTemporaryFolder::base()
{
    return PlatformPaths::instance()->privateRuntimeFolder();
}

void PrivateTemporaryFolder::keepTemporaryFilesPrivate()
{
    QString which;
    if (PrivateFiles::keepsOwnEntries(QDir::tempPath(), &which))
        return;
    const QString folder = base();
    if (folder.isEmpty()) {
        qWarning().noquote() << "others could swap temporary files in" << which << "and there is no private folder";
        return;
    }
    qDebug().noquote() << "others could swap temporary files in" << which << "- they go to" << folder;
    qputenv("TMPDIR", QFile::encodeName(folder));
}

QString PrivateTemporaryFolder::path() const
{
    return QFile::decodeName(m_path);
}

QString PrivateTemporaryFolder::heldPath() const
{
    const QString held = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    struct stat named;
    if (m_fd >= 0 && ::stat(QFile::encodeName(held).constData(), &named) == 0 && named.st_dev == m_device
        && named.st_ino == m_inode)
        return held;
    return path();
}

QString PrivateTemporaryFolder::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

// Holds the folder at path open and locked, when it is a folder of the
// user's alone that no other run holds and the name still stands for it.
bool PrivateTemporaryFolder::open(const QByteArray &path)
{
    const int fd = ::open(path.constData(), m_inherited ? openFolderFlags & ~O_CLOEXEC : openFolderFlags);
    if (fd < 0)
        return false;
    struct stat held;
    struct stat named;
    bool ok = ::fstat(fd, &held) == 0 && isOwnPrivateFolder(held);
    // Where the file system knows no such locks (some network file systems),
    // the folder goes unlocked: a start then leaves it alone as well.
    if (ok && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        ok = false;
    ok = ok && ::lstat(path.constData(), &named) == 0 && sameFile(named, held);
    if (!ok) {
        ::close(fd);
        return false;
    }
    // Made again: the folder keeps its descriptor's number, by which it
    // may have been handed on.
    if (m_fd >= 0) {
        ::dup2(fd, m_fd);
        ::close(fd);
        if (!m_inherited)
            ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    } else {
        m_fd = fd;
    }
    m_device = held.st_dev;
    m_inode = held.st_ino;
    return true;
}

bool PrivateTemporaryFolder::isInPlace() const
{
    struct stat named;
    return m_fd >= 0 && ::lstat(m_path.constData(), &named) == 0 && isOwnPrivateFolder(named)
        && named.st_dev == m_device && named.st_ino == m_inode;
}

bool PrivateTemporaryFolder::makeAgain()
{
    if (m_path.isEmpty())
        return false;
    if (m_fd >= 0)
        emptyThrough(m_fd);
    if (::mkdir(m_path.constData(), S_IRWXU) != 0) {
        m_error = systemError(errno);
        return false;
    }
    if (open(m_path))
        return true;
    m_error = systemError(EPERM);
    return false;
}

void PrivateTemporaryFolder::remove()
{
    if (m_fd < 0)
        return;
    if (!emptyThrough(m_fd))
        qWarning().noquote() << "entries left in the temporary folder" << path();
    struct stat held;
    const QFileInfo named(path());
    const int parentFd = ::open(QFile::encodeName(named.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0 || ::fstat(m_fd, &held) != 0
        || !removeNameOf(parentFd, QFile::encodeName(named.fileName()), held))
        qDebug().noquote() << "temporary folder" << path() << "no longer there under its name, or kept";
    if (parentFd >= 0)
        ::close(parentFd);
    ::close(m_fd);
    m_fd = -1;
}

bool PrivateTemporaryFolder::emptyThrough(int fd, int depth)
{
    bool all = true;
    for (const QByteArray &name : entryNames(fd)) {
        struct stat entry;
        if (::fstatat(fd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (entry.st_uid != ::geteuid()) {
            all = false;
            continue;
        }
        if (!S_ISDIR(entry.st_mode)) {
            all = ::unlinkat(fd, name.constData(), 0) == 0 && all;
            continue;
        }
        const int inner = depth < deepest ? ::openat(fd, name.constData(), openFolderFlags) : -1;
        struct stat opened;
        if (inner < 0 || ::fstat(inner, &opened) != 0 || !sameFile(opened, entry)) {
            all = false;
        } else {
            all = emptyThrough(inner, depth + 1) && all;
            all = removeNameOf(fd, name, opened) && all;
        }
        if (inner >= 0)
            ::close(inner);
    }
    return all;
}

int PrivateTemporaryFolder::removeStale()
{
    const QString folder = base();
    if (folder.isEmpty())
        return 0;
    const int parentFd = ::open(QFile::encodeName(folder).constData(), openFolderFlags);
    if (parentFd < 0)
        return 0;
    QList<QByteArray> prefixes;
    for (Kind kind : {Firebird, Me5, Backup, HandOver})
        prefixes << QFile::encodeName(prefix(kind) + QLatin1Char('-'));
    const auto ours = [&prefixes](const char *name) {
        const size_t length = std::strlen(name);
        return std::any_of(prefixes.cbegin(), prefixes.cend(), [name, length](const QByteArray &start) {
            return length == size_t(start.size() + uniquePart) && std::strncmp(name, start.constData(), start.size()) == 0;
        });
    };
    int removed = 0;
    for (const QByteArray &name : entryNames(parentFd, ours)) {
        const int fd = ::openat(parentFd, name.constData(), openFolderFlags);
        if (fd < 0)
            continue;
        struct stat held;
        // A running copy holds its folders locked.
        if (::fstat(fd, &held) == 0 && isOwnPrivateFolder(held) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && emptyThrough(fd) && removeNameOf(parentFd, name, held)) {
            qDebug().noquote() << "removed the temporary folder" << QFile::decodeName(name) << "of an earlier run";
            ++removed;
        }
        ::close(fd);
    }
    ::close(parentFd);
    return removed;
}
