#include "files/PrivateFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PrivateFiles {

#ifdef Q_OS_UNIX
namespace {

constexpr mode_t othersRights = S_IRWXG | S_IRWXO;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A descriptor's file of this user, closed to others; a file just made gets
// read and write for its user whatever the umask took away.
bool tighten(int fd, bool made)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())
        return false;
    const mode_t wanted = made ? mode_t(S_IRUSR | S_IWUSR) : (info.st_mode & 07700);
    return (info.st_mode & 07777) == wanted || ::fchmod(fd, wanted) == 0;
}

// The folder open as fd is the user's and nobody else may enter it: its
// rights for others are taken away through the descriptor, whatever its
// name leads to meanwhile.
bool closeFolderToOthers(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & othersRights) == 0 || ::fchmod(fd, info.st_mode & 07700) == 0;
}

// An entry that only its user or the system may change. A folder on the way
// that others may write but whose sticky bit keeps them from renaming the
// entries of others (the shared temporary folder) is passed: what lies in it
// is judged in turn.
bool unchangedByOthers(const struct stat &info, bool last)
{
    const bool owner = info.st_uid == ::geteuid() || (!last && info.st_uid == 0);
    const bool sticky = !last && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
    return owner && (S_ISLNK(info.st_mode) || sticky || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);
}

// Every entry from the root down to path, path itself last (judged as a
// folder on the way where asLastOnTheWay); false at the first that fails,
// named in *which.
bool trustedPath(const QString &path, QString *which, bool asLastOnTheWay = false)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (int index = -1; index < parts.size(); ++index) {
        walked = index < 0 ? QStringLiteral("/") : walked + (index == 0 ? QString() : QStringLiteral("/")) + parts.at(index);
        struct stat info;
        if (::lstat(QFile::encodeName(walked).constData(), &info) != 0
            || !unchangedByOthers(info, !asLastOnTheWay && index == parts.size() - 1)) {
            *which = walked;
            return false;
        }
    }
    return true;
}

} // namespace
#endif

void closeToOthers(const QString &fileName)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool made = fd >= 0;
    // A named pipe under the name must not hold the open up.
    if (!made)
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !tighten(fd, made))
        qDebug() << "others keep their rights on" << fileName << systemError();
    ::close(fd);
#else
    Q_UNUSED(fileName)
#endif
}

bool makePath(const QString &path)
{
#ifdef Q_OS_UNIX
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat info;
    for (int end = clean.indexOf(QLatin1Char('/'), 1); ; end = clean.indexOf(QLatin1Char('/'), end + 1)) {
        const QByteArray name = QFile::encodeName(end < 0 ? clean : clean.left(end));
        // A folder just made has exactly its user's rights: the umask may
        // have taken some of them away. They are given through the folder
        // as opened, never through a link put under its name meanwhile.
        if (::mkdir(name.constData(), S_IRWXU) == 0) {
            const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                closeFolderToOthers(fd);
                ::close(fd);
            }
        }
        if (end < 0)
            return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }
#else
    return QDir().mkpath(path);
#endif
}

bool makeFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    const QString clean = QDir::cleanPath(path);
    makePath(QFileInfo(clean).path());
    const QByteArray name = QFile::encodeName(clean);
    ::mkdir(name.constData(), S_IRWXU);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qDebug() << "not a folder of the user's (a link?):" << path << systemError();
        return false;
    }
    const bool closed = closeFolderToOthers(fd);
    if (!closed)
        qDebug() << "cannot close to others:" << path << systemError();
    ::close(fd);
    return closed;
#else
    return QDir().mkpath(path);
#endif
}

void closeOwnFolders(const QStringList &paths)
{
#ifdef Q_OS_UNIX
    for (const QString &path : paths) {
        const int fd = ::open(QFile::encodeName(QDir::cleanPath(path)).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (!closeFolderToOthers(fd))
            qDebug() << "left as it is, not the user's or not to be changed:" << path;
        ::close(fd);
    }
#else
    Q_UNUSED(paths)
#endif
}

bool isOwnUnchangedByOthers(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    struct stat target;
    return ::lstat(name.constData(), &entry) == 0 && entry.st_uid == ::geteuid()
        && ::stat(name.constData(), &target) == 0 && target.st_uid == ::geteuid()
        && (target.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#else
    return QFileInfo::exists(path);
#endif
}

namespace {

// The entries on the way to path and, where links lead elsewhere, on the way
// to where they lead, judged by trustedPath; asFolderOnTheWay asks for a
// folder there, judged as the folders on the way are.
bool trustedTo(const QString &path, QString *which, bool asFolderOnTheWay)
{
#ifdef Q_OS_UNIX
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QString target = QFileInfo(absolute).canonicalFilePath();
    if (target.isEmpty() || (asFolderOnTheWay && !QFileInfo(target).isDir())) {
        *which = absolute;
        return false;
    }
    return trustedPath(absolute, which, asFolderOnTheWay)
        && (target == absolute || trustedPath(target, which, asFolderOnTheWay));
#else
    *which = path;
    return asFolderOnTheWay ? QFileInfo(path).isDir() : QFileInfo::exists(path);
#endif
}

} // namespace

bool isTrustedAllTheWay(const QString &path, QString *which)
{
    QString ignored;
    return trustedTo(path, which ? which : &ignored, false);
}

bool keepsOwnEntries(const QString &folder, QString *which)
{
    QString ignored;
    return trustedTo(folder, which ? which : &ignored, true);
}

bool makeTrustedFolder(const QString &path)
{
    return makeFolder(path) || (!QFileInfo(QDir::cleanPath(path)).isSymLink() && isOwnUnchangedByOthers(path));
}

} // namespace PrivateFiles
