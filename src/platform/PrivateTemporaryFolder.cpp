#include "platform/PrivateTemporaryFolder.h"

#include "files/PrivateFiles.h"
#include "platform/ChildProgram.h"
#include "platform/PlatformPaths.h"

#include "files/FileRefusal.h"
#include "files/Standing.h"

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
bool removeNameOf(int parentFd, const QByteArray &name, const Standing &held)
{
    return Standing::at(parentFd, name).isSameAs(held) && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(Kind kind)
    : m_inherited(kind == Firebird || kind == Me5), m_keptForNextStart(kind == HandOver)
{
    // A start that sweeps away folders may take one between its making and
    // its lock: then another name is tried.
    const QString folder = PlatformPaths::instance()->privateRuntimeFolder(QString(), &m_error);
    if (folder.isEmpty()) {
        qWarning().noquote() << "no private folder of the user's for temporary folders:" << m_error;
        return;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        QByteArray name = QFile::encodeName(folder + QLatin1Char('/') + prefix(kind) + QStringLiteral("-XXXXXX"));
        if (!::mkdtemp(name.data())) {
            m_error = FileRefusal::fromError(errno, QFile::decodeName(name));
            qWarning().noquote() << "cannot make a temporary folder:" << QFile::decodeName(name) << m_error;
            return;
        }
        if (open(name)) {
            m_path = name;
            return;
        }
        ::rmdir(name.constData());
    }
    m_error = FileRefusal::text(FileRefusal::Busy, folder);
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
    ChildProgram::setOwnVariable("TMPDIR", QFile::encodeName(folder));
}

QString PrivateTemporaryFolder::path() const
{
    return QFile::decodeName(m_path);
}

QString PrivateTemporaryFolder::heldPath() const
{
    const QString held = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    if (m_fd >= 0 && Standing::behind(held).isSameAs(m_held))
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
    const Standing held = Standing::of(fd);
    bool ok = held.isPrivateFolder();
    // Where the file system knows no such locks (some network file systems),
    // the folder goes unlocked: a start then leaves it alone as well.
    if (ok && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        ok = false;
    ok = ok && Standing::at(QFile::decodeName(path)).isSameAs(held);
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
    m_held = held;
    return true;
}

bool PrivateTemporaryFolder::isInPlace() const
{
    const Standing named = Standing::at(path());
    return m_fd >= 0 && named.isPrivateFolder() && named.isSameAs(m_held);
}

bool PrivateTemporaryFolder::makeAgain()
{
    if (m_path.isEmpty())
        return false;
    if (m_fd >= 0)
        emptyThrough(m_fd);
    if (::mkdir(m_path.constData(), S_IRWXU) != 0) {
        m_error = FileRefusal::fromError(errno, path());
        return false;
    }
    if (open(m_path))
        return true;
    m_error = FileRefusal::forStanding(Standing::at(path()), path());
    if (m_error.isEmpty())
        m_error = FileRefusal::text(FileRefusal::Busy, path());
    return false;
}

void PrivateTemporaryFolder::remove()
{
    if (m_fd < 0)
        return;
    if (!emptyThrough(m_fd))
        qWarning().noquote() << "entries left in the temporary folder" << path();
    const QFileInfo named(path());
    const int parentFd = ::open(QFile::encodeName(named.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0 || !removeNameOf(parentFd, QFile::encodeName(named.fileName()), Standing::of(m_fd)))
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
        const Standing entry = Standing::at(fd, name);
        if (entry.isMissing())
            continue;
        if (!entry.isOwn()) {
            all = false;
            continue;
        }
        if (!entry.isFolder()) {
            all = ::unlinkat(fd, name.constData(), 0) == 0 && all;
            continue;
        }
        const int inner = depth < deepest ? ::openat(fd, name.constData(), openFolderFlags) : -1;
        const Standing opened = Standing::of(inner);
        if (!opened.isSameAs(entry)) {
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
        const Standing held = Standing::of(fd);
        // A running copy holds its folders locked.
        if (held.isPrivateFolder() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && emptyThrough(fd) && removeNameOf(parentFd, name, held)) {
            qDebug().noquote() << "removed the temporary folder" << QFile::decodeName(name) << "of an earlier run";
            ++removed;
        }
        ::close(fd);
    }
    ::close(parentFd);
    return removed;
}
