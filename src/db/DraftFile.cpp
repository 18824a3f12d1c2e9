/*
 * Replaces a file in one step through a temporary draft in the same folder. open() refuses a link
 * under the target name, clears away drafts of earlier runs and creates the new one; the caller
 * then writes through draft() or by draftName(), and commit() sets the rights, syncs and renames.
 * Until that rename the target is untouched, so a failure at an earlier step costs only the draft.
 * The name helpers serve both the making of a draft and the recognising of old ones, so they must
 * change together.
 */
#include "db/DraftFile.h"

#include "db/DalvoHelpers.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<void(const QString &fileName)> DraftFile::beforeReplacing;

namespace {

// The characters QTemporaryFile puts in place of "XXXXXX".
constexpr int uniquePart = 6;

// Code 0 stands for a check that failed without a system call setting errno; it is reported as an
// input/output error instead of as "Success".
QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code != 0 ? code : EIO));
}

QString draftStart(const QFileInfo &file)
{
    return QLatin1Char('.') + file.completeBaseName() + QLatin1Char('.');
}

QString draftEnd(const QFileInfo &file)
{
    return file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
}

// For "team.db" the start is ".team." and the end ".db", so ".team.Ab3xYz.db" matches with 6 + 6 +
// 3 = 15 characters. The exact length keeps start and end from overlapping and leaves just the
// unique part between them.
bool isDraftName(const QString &name, const QString &start, const QString &end)
{
    if (name.size() != start.size() + uniquePart + end.size() || !name.startsWith(start) || !name.endsWith(end))
        return false;
    for (const QChar c : name.midRef(start.size(), uniquePart)) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

DraftFile::DraftFile(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    const QFileInfo file(m_fileName);
    // The draft must lie in the target's own folder: rename() cannot move a file to another file
    // system.
    m_draft.setFileTemplate(file.absolutePath() + QLatin1Char('/') + draftStart(file) + QStringLiteral("XXXXXX")
                            + draftEnd(file));
}

bool DraftFile::open(QString *reason)
{
    if (refusedLink(m_fileName, reason))
        return false;
    removeLeftDrafts();
    if (!m_draft.open()) {
        *reason = m_draft.errorString();
        return false;
    }
    return true;
}

void DraftFile::removeLeftDrafts() const
{
    const QFileInfo file(m_fileName);
    const int folder = ::open(QFile::encodeName(file.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = folder >= 0 ? ::fdopendir(folder) : nullptr;
    if (!entries) {
        if (folder >= 0)
            ::close(folder);
        return;
    }
    const QString start = draftStart(file);
    const QString end = draftEnd(file);
    // Names are gathered first and removed afterwards, so the folder does not change while
    // readdir() walks it.
    QList<QByteArray> left;
    while (const struct dirent *entry = ::readdir(entries)) {
        if (isDraftName(QFile::decodeName(entry->d_name), start, end))
            left << QByteArray(entry->d_name);
    }
    for (const QByteArray &name : qAsConst(left)) {
        // Both calls work relative to the open folder descriptor, so they stay in the folder that
        // was read even if its path is renamed meanwhile.
        struct stat info;
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid() && ::unlinkat(folder, name.constData(), 0) == 0)
            qDebug().noquote() << "removed a draft left beside" << m_fileName << ":" << QFile::decodeName(name);
    }
    ::closedir(entries);
}

int DraftFile::usualRights()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            bool ok = false;
            // The mask is octal: "Umask: 0022" gives 0666 & ~022 = 0644.
            const int mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toInt(&ok, 8) : 0;
            if (ok)
                return 0666 & ~mask;
        }
    }
    // Only where /proc tells nothing: umask cannot be read without setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~int(mask);
}

bool DraftFile::commit(Rights rights, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        *reason = why;
        return false;
    };
    if (m_draft.isOpen() && !m_draft.flush())
        return fail(m_draft.errorString());
    const QByteArray draftPath = QFile::encodeName(m_draft.fileName());
    const QByteArray target = QFile::encodeName(m_fileName);
    // Opened anew by name, because the caller may have closed the draft and had it written under
    // that name.
    const int fd = ::open(draftPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(systemReason(errno));
    struct stat written;
    struct stat old;
    int mode = S_IRUSR | S_IWUSR;
    if (rights == AsUsual) {
        const bool ownFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) && old.st_uid == ::geteuid();
        mode = ownFile ? int(old.st_mode & 07777) : usualRights();
    }
    // The type and owner tests fail without setting errno, so an older error must not be left
    // standing there.
    errno = 0;
    const bool ready = ::fstat(fd, &written) == 0 && S_ISREG(written.st_mode) && written.st_uid == ::geteuid()
        && ::fchmod(fd, mode_t(mode)) == 0 && ::fsync(fd) == 0;
    // Kept before close(), which may change errno.
    const int readyError = errno;
    ::close(fd);
    if (!ready)
        return fail(systemReason(readyError));
    if (beforeReplacing)
        beforeReplacing(m_fileName);
    if (refusedLink(m_fileName, reason))
        return false;
    // The name must still lead to the very file that was checked and synced, told by device and
    // inode; otherwise something else would be renamed into place.
    struct stat draftNow;
    if (::lstat(draftPath.constData(), &draftNow) != 0 || draftNow.st_dev != written.st_dev
        || draftNow.st_ino != written.st_ino)
        return fail(systemReason(ENOENT));
    if (std::rename(draftPath.constData(), target.constData()) != 0)
        return fail(systemReason(errno));
    // The draft's name is gone now, and the destructor must not delete whatever may later carry
    // it.
    m_draft.setAutoRemove(false);
    return true;
}
