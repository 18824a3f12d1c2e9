#include "files/Standing.h"

#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the system lets this process read or write the entry name in
// the folder open as folder (AT_FDCWD: name is a path), judged as it
// judges a read or a write.
bool mayAt(int folder, const char *name, int right)
{
    return ::faccessat(folder, name, right, AT_EACCESS) == 0;
}

// The status of name in folder as Standing takes it; a link is judged by
// itself, so no right is asked of what it leads to.
Standing standingAt(const struct stat &info, int folder, const char *name)
{
    const bool link = S_ISLNK(info.st_mode);
    return Standing(info, !link && mayAt(folder, name, R_OK), !link && mayAt(folder, name, W_OK));
}

} // namespace

Standing::Standing(const struct stat &info, bool readable, bool writable)
    : m_owner(info.st_uid), m_rights(info.st_mode & 07777), m_names(info.st_nlink), m_device(info.st_dev),
      m_inode(info.st_ino), m_size(info.st_size), m_modified(info.st_mtime), m_format(info.st_mode & S_IFMT)
{
    if (S_ISREG(info.st_mode))
        m_type = File;
    else if (S_ISDIR(info.st_mode))
        m_type = Folder;
    else if (S_ISLNK(info.st_mode))
        m_type = Link;
    else
        m_type = Special;
    // A link is judged by itself, never by what it leads to.
    m_readable = m_type != Link && readable;
    m_writable = m_type != Link && writable;
}

Standing Standing::at(const QString &path)
{
    return named(path, false);
}

Standing Standing::behind(const QString &path)
{
    return named(path, true);
}

Standing Standing::named(const QString &path, bool throughLinks)
{
    struct stat info;
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || (throughLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return Standing();
    return standingAt(info, AT_FDCWD, name.constData());
}

Standing Standing::at(int folder, const QByteArray &name)
{
    struct stat info;
    if (folder < 0 || ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Standing();
    return standingAt(info, folder, name.constData());
}

Standing Standing::of(int fd)
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return Standing();
    // The system names the open file by its descriptor in /proc.
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(fd);
    return standingAt(info, AT_FDCWD, held.constData());
}

bool Standing::isSocket() const
{
    return m_type == Special && m_format == S_IFSOCK;
}

bool Standing::isOwn() const
{
    return m_type != Missing && m_owner == ::geteuid();
}

QString Standing::ownerName() const
{
    const struct passwd *account = ::getpwuid(m_owner);
    return account && account->pw_name ? QString::fromLocal8Bit(account->pw_name) : QString::number(m_owner);
}

bool Standing::othersMayWrite() const
{
    return m_type != Missing && (m_rights & (S_IWGRP | S_IWOTH)) != 0;
}

bool Standing::othersHaveRights() const
{
    return m_type != Missing && (m_rights & (S_IRWXG | S_IRWXO)) != 0;
}

bool Standing::isStickyFolder() const
{
    return m_type == Folder && (m_rights & S_ISVTX) != 0;
}

bool Standing::hasFurtherNames() const
{
    return m_type == File && m_names > 1;
}

bool Standing::isOwnSoleFile() const
{
    return m_type == File && isOwn() && m_names == 1;
}

bool Standing::isPrivateFolder() const
{
    return m_type == Folder && isOwn() && !othersHaveRights();
}

bool Standing::isOwnFolderOthersMayWrite() const
{
    return m_type == Folder && isOwn() && othersMayWrite();
}

bool Standing::isSameAs(const Standing &other) const
{
    return m_type != Missing && other.m_type != Missing && m_device == other.m_device && m_inode == other.m_inode;
}

QString Standing::description() const
{
    switch (m_type) {
    case Missing:
        return tr("nichts");
    case File:
        return tr("eine Datei");
    case Folder:
        return tr("ein Ordner");
    case Link:
        return tr("eine Verknüpfung");
    case Special:
        break;
    }
    if (m_format == S_IFIFO)
        return tr("eine benannte Pipe");
    if (m_format == S_IFSOCK)
        return tr("ein Socket");
    return tr("ein Gerät");
}
