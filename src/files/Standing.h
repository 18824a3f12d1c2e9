#pragma once
// What stands at a name: nothing, a regular file, a folder, a link, or a
// pipe, socket or device; whose it is; whether the user may write it and
// whether others may; whether a file has further names. Every helper that
// must know this before it opens, replaces, removes or trusts a name asks
// here, so that no two places can disagree about it; FileRefusal says it
// in words.
//
// A link standing at the name is described itself and never followed.

#include <QCoreApplication>
#include <QString>

#include <sys/types.h>

struct stat;

class Standing
{
    Q_DECLARE_TR_FUNCTIONS(Standing)

public:
    enum Type {
        Missing,
        File,   // a regular file
        Folder,
        Link,   // a symbolic link, whatever it leads to
        Special // a named pipe, a socket or a device
    };

    Standing() = default;
    // What the status describes; readable and writable say what the system
    // lets the user do with it.
    Standing(const struct stat &info, bool readable, bool writable);

    // The entry at path itself.
    static Standing at(const QString &path);
    // What the name leads to, through any links.
    static Standing behind(const QString &path);
    // The entry under name in the folder open as folder.
    static Standing at(int folder, const QByteArray &name);
    // What the open descriptor holds.
    static Standing of(int fd);

    Type type() const { return m_type; }
    bool isMissing() const { return m_type == Missing; }
    bool isFolder() const { return m_type == Folder; }
    bool isLink() const { return m_type == Link; }
    bool isSocket() const;
    // The user's (the process's effective account).
    bool isOwn() const;
    uid_t owner() const { return m_owner; }
    // The login name of the owner, or the account's number.
    QString ownerName() const;
    // The rights bits (07777).
    mode_t rights() const { return m_rights; }
    // The group or others may write it.
    bool othersMayWrite() const;
    // The group or others have any right on it.
    bool othersHaveRights() const;
    // Others may write the folder, but the sticky bit keeps them from
    // renaming or removing the entries of others (the shared temporary
    // folder).
    bool isStickyFolder() const;
    // The system lets the user write it: a file's contents, or a folder's
    // entries (its rights for the user, the group and others, access
    // lists, a write-protected file system or the immutable attribute).
    bool userMayWrite() const { return m_writable; }
    // The system lets the user read it (judged as a write is).
    bool userMayRead() const { return m_readable; }
    // A regular file with further names.
    bool hasFurtherNames() const;
    // A regular file of the user's with this one name.
    bool isOwnSoleFile() const;
    // A folder of the user's that no one else may enter.
    bool isPrivateFolder() const;
    // A folder (not a link) of the user's that the group or others may
    // write: the user can close it.
    bool isOwnFolderOthersMayWrite() const;
    // The same file as other (device and inode).
    bool isSameAs(const Standing &other) const;
    // Its size in bytes (a regular file's contents).
    qint64 size() const { return m_size; }
    // When its contents were last changed, in seconds since 1970.
    qint64 modified() const { return m_modified; }

    // "ein Ordner", "eine Verknüpfung", "eine benannte Pipe" …, for sentences.
    QString description() const;

private:
    static Standing named(const QString &path, bool throughLinks);

    Type m_type = Missing;
    uid_t m_owner = 0;
    mode_t m_rights = 0;
    nlink_t m_names = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modified = 0;
    mode_t m_format = 0;
    bool m_readable = false;
    bool m_writable = false;
};
