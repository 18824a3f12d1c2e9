#include "files/PrivateFiles.h"

#include "files/Standing.h"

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

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A descriptor's file of this user, closed to others; a file just made gets
// read and write for its user whatever the umask took away.
bool tighten(int fd, bool made)
{
    const Standing file = Standing::of(fd);
    if (!file.isOwn())
        return false;
    const mode_t wanted = made ? mode_t(S_IRUSR | S_IWUSR) : (file.rights() & 07700);
    return file.rights() == wanted || ::fchmod(fd, wanted) == 0;
}

// The folder open as fd is the user's and nobody else may enter it: its
// rights for others are taken away through the descriptor, whatever its
// name leads to meanwhile.
bool closeFolderToOthers(int fd)
{
    const Standing folder = Standing::of(fd);
    if (!folder.isFolder() || !folder.isOwn())
        return false;
    return !folder.othersHaveRights() || ::fchmod(fd, folder.rights() & 07700) == 0;
}

// An entry that only its user or the system may change. A folder on the way
// that others may write but whose sticky bit keeps them from renaming the
// entries of others (the shared temporary folder) is passed: what lies in it
// is judged in turn.
bool unchangedByOthers(const Standing &entry, bool last)
{
    const bool owner = entry.isOwn() || (!last && !entry.isMissing() && entry.owner() == 0);
    const bool sticky = !last && entry.isStickyFolder();
    return owner && (entry.isLink() || sticky || !entry.othersMayWrite());
}

// The entries from the root down to path, path itself last, each named by
// the whole path up to it.
QStringList walk(const QString &path)
{
    QStringList walked{QStringLiteral("/")};
    QString prefix;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        walked << prefix;
    }
    return walked;
}

// Every entry from the root down to path, path itself last (judged as a
// folder on the way where asLastOnTheWay); false at the first that fails,
// named in *which.
bool trustedPath(const QString &path, QString *which, bool asLastOnTheWay = false)
{
    const QStringList entries = walk(path);
    for (int index = 0; index < entries.size(); ++index) {
        if (!unchangedByOthers(Standing::at(entries.at(index)), !asLastOnTheWay && index == entries.size() - 1)) {
            *which = entries.at(index);
            return false;
        }
    }
    return true;
}

// The folder at path, while it is one of the user's that others may write
// and no shared one, loses their write right through its descriptor.
bool closeToOthersWriting(const QString &path)
{
    const Standing named = Standing::at(path);
    if (!named.isOwnFolderOthersMayWrite() || named.isStickyFolder())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const Standing opened = Standing::of(fd);
    const bool closed = opened.isSameAs(named) && opened.isOwnFolderOthersMayWrite()
        && ::fchmod(fd, opened.rights() & ~mode_t(S_IWGRP | S_IWOTH)) == 0;
    ::close(fd);
    return closed;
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
    if (Standing::of(fd).type() == Standing::File && !tighten(fd, made))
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
            return Standing::behind(QFile::decodeName(name)).isFolder();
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
    closeWayTo(QFileInfo(clean).path());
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

QStringList closeWayTo(const QString &path)
{
    QStringList closed;
#ifdef Q_OS_UNIX
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QStringList ways{absolute};
    const QString target = QFileInfo(absolute).canonicalFilePath();
    if (!target.isEmpty() && target != absolute)
        ways << target;
    for (const QString &way : qAsConst(ways)) {
        for (const QString &entry : walk(way)) {
            if (closeToOthersWriting(entry)) {
                qDebug() << "closed to others' writing:" << entry;
                closed << entry;
            }
        }
    }
#else
    Q_UNUSED(path)
#endif
    return closed;
}

QStringList closeOwnFolders(const QStringList &paths)
{
    QStringList closed;
#ifdef Q_OS_UNIX
    for (const QString &path : paths) {
        const QString clean = QDir::cleanPath(path);
        for (const QString &folder : closeWayTo(QFileInfo(clean).path())) {
            if (!closed.contains(folder))
                closed << folder;
        }
        const int fd = ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (!closeFolderToOthers(fd))
            qDebug() << "left as it is, not the user's or not to be changed:" << path;
        ::close(fd);
    }
#else
    Q_UNUSED(paths)
#endif
    return closed;
}

bool isOwnUnchangedByOthers(const QString &path)
{
#ifdef Q_OS_UNIX
    const Standing target = Standing::behind(path);
    return Standing::at(path).isOwn() && target.isOwn() && !target.othersMayWrite();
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
    if (target.isEmpty() || (asFolderOnTheWay && !Standing::at(target).isFolder())) {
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
    return makeFolder(path) || (!Standing::at(QDir::cleanPath(path)).isLink() && isOwnUnchangedByOthers(path));
}

} // namespace PrivateFiles
