/*
 * Makes files and folders with rights for their owner alone and takes the rights of group and
 * others off existing ones. On Unix this goes through POSIX calls; elsewhere Qt makes the folders
 * and their rights are left alone. makeTrustedFolder() tries makeFolder(), which has makePath()
 * make the parents, and falls back on isOwnUnchangedByOthers().
 */
#include "db/PrivateFiles.h"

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
    // 07700 keeps the owner's bits and the special ones: 0644 becomes 0600, a read-only 0444
    // becomes 0400.
    const mode_t wanted = made ? mode_t(S_IRUSR | S_IWUSR) : (info.st_mode & 07700);
    return (info.st_mode & 07777) == wanted || ::fchmod(fd, wanted) == 0;
}

} // namespace
#endif

void closeToOthers(const QString &fileName)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    // O_EXCL lets this open succeed for a newly made file alone, which is how made tells a new
    // file from one that was there.
    int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool made = fd >= 0;
    // A named pipe under the name must not hold the open up.
    if (!made)
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    // Folders, devices and pipes are left alone. The check and the change go through one
    // descriptor, so both concern the same file.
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
    // "/a/b" is made as "/a", then "/a/b"; the search starts at 1 to pass over the leading slash.
    // A failed mkdir() is no error here, since the folder may exist: the stat() at the end
    // decides.
    for (int end = clean.indexOf(QLatin1Char('/'), 1); ; end = clean.indexOf(QLatin1Char('/'), end + 1)) {
        const QByteArray name = QFile::encodeName(end < 0 ? clean : clean.left(end));
        // A folder just made has exactly its user's rights: the umask may
        // have taken some of them away.
        if (::mkdir(name.constData(), S_IRWXU) == 0)
            ::chmod(name.constData(), S_IRWXU);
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
    if (::mkdir(name.constData(), S_IRWXU) == 0)
        ::chmod(name.constData(), S_IRWXU);
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & othersRights) == 0)
        return true;
    if (::chmod(name.constData(), info.st_mode & 07700) != 0) {
        qDebug() << "cannot close to others:" << path << systemError();
        return false;
    }
    return true;
#else
    return QDir().mkpath(path);
#endif
}

bool isOwnUnchangedByOthers(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    struct stat target;
    // lstat() looks at the name itself, stat() at what a link leads to; a missing path fails the
    // first and gives false.
    return ::lstat(name.constData(), &entry) == 0 && entry.st_uid == ::geteuid()
        && ::stat(name.constData(), &target) == 0 && target.st_uid == ::geteuid()
        && (target.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#else
    return QFileInfo::exists(path);
#endif
}

bool makeTrustedFolder(const QString &path)
{
    return makeFolder(path) || isOwnUnchangedByOthers(path);
}

} // namespace PrivateFiles
