#include "files/Standing.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Whether the process's account belongs to the group, as the system judges
// rights: by its effective group or one of its further groups.
bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    for (int index = 0; index < got; ++index) {
        if (groups[size_t(index)] == group)
            return true;
    }
    return false;
}

} // namespace

Standing::Standing(const struct stat &info)
    : m_owner(info.st_uid), m_group(info.st_gid), m_rights(info.st_mode & 07777), m_names(info.st_nlink),
      m_device(info.st_dev), m_inode(info.st_ino), m_format(info.st_mode & S_IFMT)
{
    if (S_ISREG(info.st_mode))
        m_type = File;
    else if (S_ISDIR(info.st_mode))
        m_type = Folder;
    else if (S_ISLNK(info.st_mode))
        m_type = Link;
    else
        m_type = Special;
}

Standing Standing::at(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Standing();
    return Standing(info);
}

Standing Standing::behind(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Standing();
    return Standing(info);
}

Standing Standing::at(int folder, const QByteArray &name)
{
    struct stat info;
    if (folder < 0 || ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Standing();
    return Standing(info);
}

Standing Standing::of(int fd)
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return Standing();
    return Standing(info);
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

bool Standing::userMayWrite() const
{
    if (m_type == Missing)
        return false;
    if (::geteuid() == 0)
        return true;
    if (isOwn())
        return m_rights & S_IWUSR;
    return inGroup(m_group) ? (m_rights & S_IWGRP) != 0 : (m_rights & S_IWOTH) != 0;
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
