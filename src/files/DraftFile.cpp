#include "files/DraftFile.h"

#include "files/DeviceWrite.h"
#include "files/FileRefusal.h"

#include <QDebug>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<void(const QString &draftName)> DraftFile::afterDrafting;
std::function<void(const QString &fileName)> DraftFile::beforeReplacing;

namespace {

// The letters and digits standing in place of "XXXXXX" in a draft's name.
constexpr int uniquePart = 6;

QString draftStart(const QFileInfo &file)
{
    return QLatin1Char('.') + file.completeBaseName() + QLatin1Char('.');
}

QString draftEnd(const QFileInfo &file)
{
    return file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
}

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

QString uniqueLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < uniquePart; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return part;
}

} // namespace

DraftFile::DraftFile(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    m_baseName = QFile::encodeName(QFileInfo(m_fileName).fileName());
}

DraftFile::~DraftFile()
{
    m_draft.close();
    if (!m_folder.isOpen())
        return;
    if (!m_committed && !m_draftBaseName.isEmpty() && holdsDraft(m_draftBaseName))
        ::unlinkat(m_folder.descriptor(), m_draftBaseName.constData(), 0);
}

QString DraftFile::draftName() const
{
    return QFileInfo(m_fileName).absolutePath() + QLatin1Char('/') + QFile::decodeName(m_draftBaseName);
}

QString DraftFile::writerPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_draft.handle());
}

bool DraftFile::refuse(int code, const QString &path, QString *reason) const
{
    *reason = FileRefusal::fromError(code, path);
    return false;
}

bool DraftFile::holdsDraft(const QByteArray &name) const
{
    return Standing::at(m_folder.descriptor(), name).isSameAs(m_made);
}

bool DraftFile::refusedTarget(QString *reason) const
{
    // A file of the user's under the name is replaced, whatever further
    // names it has: they keep the old contents.
    const Standing target = m_folder.entry(QFile::decodeName(m_baseName));
    if (target.isMissing() || (target.type() == Standing::File && target.isOwn()))
        return false;
    *reason = FileRefusal::forStanding(target, m_fileName);
    return true;
}

bool DraftFile::open(QString *reason)
{
    if (!m_folder.open(QFileInfo(m_fileName).absolutePath(), reason))
        return false;
    if (refusedTarget(reason))
        return false;
    removeLeftDrafts();
    if (!makeDraft(reason))
        return false;
    if (afterDrafting)
        afterDrafting(draftName());
    return true;
}

bool DraftFile::makeDraft(QString *reason)
{
    const QFileInfo file(m_fileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = QFile::encodeName(draftStart(file) + uniqueLetters() + draftEnd(file));
        const int fd = ::openat(m_folder.descriptor(), name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return refuse(errno, file.absolutePath(), reason);
        const Standing made = Standing::of(fd);
        if (made.isMissing() || !m_draft.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            const int code = errno;
            ::unlinkat(m_folder.descriptor(), name.constData(), 0);
            ::close(fd);
            return refuse(code, m_fileName, reason);
        }
        m_draftBaseName = name;
        m_made = made;
        return true;
    }
    return refuse(EEXIST, m_fileName, reason);
}

void DraftFile::removeLeftDrafts() const
{
    const int folder = ::dup(m_folder.descriptor());
    DIR *entries = folder >= 0 ? ::fdopendir(folder) : nullptr;
    if (!entries) {
        if (folder >= 0)
            ::close(folder);
        return;
    }
    const QFileInfo file(m_fileName);
    const QString start = draftStart(file);
    const QString end = draftEnd(file);
    QList<QByteArray> left;
    while (const struct dirent *entry = ::readdir(entries)) {
        if (isDraftName(QFile::decodeName(entry->d_name), start, end))
            left << QByteArray(entry->d_name);
    }
    ::closedir(entries);
    for (const QByteArray &name : qAsConst(left)) {
        const Standing left = Standing::at(m_folder.descriptor(), name);
        if (left.type() == Standing::File && left.isOwn()
            && ::unlinkat(m_folder.descriptor(), name.constData(), 0) == 0)
            qDebug().noquote() << "removed a draft left beside" << m_fileName << ":" << QFile::decodeName(name);
    }
}

int DraftFile::usualRights()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            bool ok = false;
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

bool DraftFile::write(const QByteArray &bytes, QString *reason)
{
    return write(bytes.constData(), bytes.size(), reason);
}

bool DraftFile::write(const char *data, qint64 size, QString *reason)
{
    return DeviceWrite::all(m_draft, data, size, m_fileName, reason);
}

bool DraftFile::commit(Rights rights, QString *reason)
{
    if (!m_folder.isOpen() || !m_draft.isOpen())
        return refuse(EBADF, m_fileName, reason);
    errno = 0;
    if (!m_draft.flush())
        return refuse(errno != 0 ? errno : ENOSPC, m_fileName, reason);
    int mode = S_IRUSR | S_IWUSR;
    if (rights == AsUsual) {
        const Standing old = m_folder.entry(QFile::decodeName(m_baseName));
        mode = old.type() == Standing::File && old.isOwn() ? int(old.rights()) : usualRights();
    }
    const int fd = m_draft.handle();
    if (::fchmod(fd, mode_t(mode)) != 0 || ::fsync(fd) != 0)
        return refuse(errno, m_fileName, reason);
    if (beforeReplacing)
        beforeReplacing(m_fileName);
    if (refusedTarget(reason))
        return false;
    // The rename refuses a draft whose name no longer holds it, before and
    // after: another account may swap it between the look and the rename.
    if (!m_folder.renameFile(QFile::decodeName(m_draftBaseName), QFile::decodeName(m_baseName), true, reason,
                             &m_draft))
        return false;
    m_committed = true;
    return true;
}
