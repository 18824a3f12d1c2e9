/*
 * Makes, checks, renames and removes files in one folder through the descriptor that open() leaves
 * in m_fd, so open() must succeed first. A new file typically goes through createFile(), is
 * written through its QFile, and then takes its final name in renameFile(), which uses holds() to
 * compare name and open file before and after the rename. Failures of system calls pass through
 * refuse() as an error number, objections to what stands under a name through refusalFor(); both
 * end in FileRefusal. A null reason is allowed and only drops the words.
 */
#include "files/HeldFolder.h"

#include "files/FileRefusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<void(const QString &from, const QString &to)> HeldFolder::beforeRenaming;

namespace {

// name must be a single entry's name: the calls ending in "at" ignore the descriptor when a name
// begins with a slash.
QByteArray entryName(const QString &name)
{
    return QFile::encodeName(name);
}

} // namespace

HeldFolder::~HeldFolder()
{
    close();
}

void HeldFolder::close()
{
    // 0 is a valid descriptor, so only negative values mean closed. The leading :: picks the
    // system call over this method.
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close() harmless: open() and the destructor both call it without asking.
    m_fd = -1;
}

bool HeldFolder::open(const QString &path, QString *reason)
{
    close();
    // Set before the folder is opened, so after a failure path() already gives the new path while
    // isOpen() is false.
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // O_DIRECTORY makes anything but a folder fail with ENOTDIR. O_CLOEXEC keeps the descriptor
    // from programs started later.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return refuse(errno, m_path, reason);
    return true;
}

// For sentences and the rename hook; the system calls here take the bare name together with m_fd.
QString HeldFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

bool HeldFolder::isUsersAlone() const
{
    // Asked of the descriptor at each call, since owner and rights can change while the folder is
    // held.
    const Standing folder = Standing::of(m_fd);
    return folder.isFolder() && folder.isOwn() && !folder.othersMayWrite();
}

Standing HeldFolder::entry(const QString &name) const
{
    return Standing::at(m_fd, entryName(name));
}

QString HeldFolder::refusalFor(const Standing &entry, const QString &name) const
{
    return FileRefusal::forStanding(entry, filePath(name));
}

// Returns false in every case, so that callers can end with "return refuse(...)". name takes a
// full path here, because fromError() may look at what stands there.
bool HeldFolder::refuse(int code, const QString &name, QString *reason) const
{
    if (reason)
        *reason = FileRefusal::fromError(code, name);
    return false;
}

bool HeldFolder::createFile(const QString &name, QFile &file, QString *reason)
{
    if (m_fd < 0)
        return refuse(EBADF, filePath(name), reason);
    const QByteArray entry = entryName(name);
    // O_CREAT with O_EXCL fails with EEXIST if anything has the name, even a link that leads
    // nowhere.
    const int fd = ::openat(m_fd, entry.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Kept at once: the look at the entry below may change errno.
        const int code = errno;
        // Whatever stood under the name was put there meanwhile: say what.
        const QString refusal = code == EEXIST ? refusalFor(this->entry(name), name) : QString();
        // refusalFor() is empty if the name is free again or a sole file of the user's stands
        // there; then the error number has to do.
        if (reason)
            *reason = refusal.isEmpty() ? FileRefusal::fromError(code, filePath(name)) : refusal;
        return false;
    }
    // The umask may have taken the user's own rights.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || !file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        // Kept before the clean-up, whose calls may set errno anew. The clean-up takes the name
        // away, so no empty file stays behind.
        const int code = errno;
        ::unlinkat(m_fd, entry.constData(), 0);
        ::close(fd);
        return refuse(code, filePath(name), reason);
    }
    return true;
}

bool HeldFolder::holds(const QString &name, const QFile &file) const
{
    // The name is looked up anew each time, so a swap since the last call shows. file must be
    // open.
    return entry(name).isSameAs(Standing::of(file.handle()));
}

bool HeldFolder::removeFile(const QString &name, QString *reason)
{
    const Standing standing = entry(name);
    if (standing.isMissing())
        return true;
    // A link or a further name goes by itself: what it leads to stays.
    if (!standing.isLink() && !(standing.type() == Standing::File && standing.isOwn())) {
        if (reason)
            *reason = refusalFor(standing, name);
        return false;
    }
    // ENOENT means the entry went between the look and this call, which is what was wanted.
    // Without AT_REMOVEDIR a folder put there meanwhile is not removed.
    if (::unlinkat(m_fd, entryName(name).constData(), 0) != 0 && errno != ENOENT)
        return refuse(errno, filePath(name), reason);
    return true;
}

bool HeldFolder::renameFile(const QString &from, const QString &to, bool replace, QString *reason,
                            const QFile *file)
{
    if (m_fd < 0)
        return refuse(EBADF, filePath(from), reason);
    // A file written through its descriptor is judged by what it is (below).
    if (!file) {
        const Standing source = entry(from);
        if (source.isMissing())
            return refuse(ENOENT, filePath(from), reason);
        if (source.type() != Standing::File || !source.isOwn()) {
            if (reason)
                *reason = refusalFor(source, from);
            return false;
        }
    }
    // Stands before the looks at `to` and at file, so that whatever the hook changes there is
    // still noticed.
    if (beforeRenaming)
        beforeRenaming(filePath(from), filePath(to));
    const Standing target = entry(to);
    const bool ownTarget = target.type() == Standing::File && target.isOwn();
    if (!target.isMissing() && (!replace || !ownTarget)) {
        // An own target gets here only without replace. It needs EEXIST, as refusalFor() has no
        // words for a sole file of the user's.
        if (reason)
            *reason = ownTarget ? FileRefusal::fromError(EEXIST, filePath(to)) : refusalFor(target, to);
        return false;
    }
    if (file && !holds(from, *file)) {
        if (reason)
            *reason = FileRefusal::text(FileRefusal::DraftReplaced, filePath(to));
        return false;
    }
    const QByteArray fromName = entryName(from);
    const QByteArray toName = entryName(to);
    // Without replacing, the system itself refuses a name taken meanwhile.
    int renamed = replace ? ::renameat(m_fd, fromName.constData(), m_fd, toName.constData())
                          : ::renameat2(m_fd, fromName.constData(), m_fd, toName.constData(), RENAME_NOREPLACE);
    // EINVAL comes from a file system without RENAME_NOREPLACE, ENOSYS from a kernel without
    // renameat2. linkat() also fails if the new name is taken, so the promise not to replace
    // holds.
    if (renamed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse it: a second name, then the first goes.
        renamed = ::linkat(m_fd, fromName.constData(), m_fd, toName.constData(), 0);
        // Only once the second name is there may the first go, or the file would lose its last
        // name.
        if (renamed == 0)
            ::unlinkat(m_fd, fromName.constData(), 0);
    }
    if (renamed != 0)
        return refuse(errno, filePath(to), reason);
    // Another account may have swapped the file between the look and the
    // rename: what then took the name is not the file that was written.
    if (file && !holds(to, *file)) {
        if (reason)
            *reason = FileRefusal::text(FileRefusal::DraftReplaced, filePath(to));
        return false;
    }
    return true;
}

bool HeldFolder::closeToOthers(const QString &name)
{
    if (m_fd < 0)
        return false;
    // A pipe under the name must not hold the open up.
    const int fd
        = ::openat(m_fd, entryName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Judged and changed through the same descriptor, so a swap of the name in between cannot
    // redirect the change. The mask 07700 clears group's and others' bits: 0644 becomes 0600, 0750
    // becomes 0700.
    const Standing opened = Standing::of(fd);
    const bool closed = opened.isOwnSoleFile()
        && (!opened.othersHaveRights() || ::fchmod(fd, opened.rights() & 07700) == 0);
    ::close(fd);
    return closed;
}
