/*
 * Opens a named file through a raw descriptor, checks on that descriptor what was opened, and only
 * then hands it to QFile. Failures after the mode check and the type check go through
 * cannotOpen(), which words the system error, and all of them end in refuse(), which keeps the
 * reason that message() later builds its text from. Reads then run through readData(), which
 * reports their bytes to LongWork.
 */
#include "files/OutsideFile.h"

#include "files/LongWork.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutsideFile::OutsideFile(const QString &name) : QFile(name), m_name(name) {}

OutsideFile::~OutsideFile() = default;

bool OutsideFile::open(OpenMode mode)
{
    m_reason.clear();
    if (isOpen())
        close();
    // Text and Unbuffered are masked out first, so ReadOnly | Text passes, while ReadWrite keeps
    // its write bit and is refused.
    if ((mode & ~(QIODevice::Text | QIODevice::Unbuffered)) != QIODevice::ReadOnly)
        return refuse(tr("Sie wird nur gelesen, nie geschrieben."), false);
    // Not blocking: opening a named pipe for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(m_name).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(errno);
    const Standing opened = Standing::of(fd);
    if (opened.isMissing())
        return cannotOpen(errno, fd);
    // The type is asked of the open descriptor, not of the name, so a file swapped in under the
    // name meanwhile cannot change the answer.
    if (opened.type() != Standing::File) {
        ::close(fd);
        return refuse(tr("Sie ist keine gewöhnliche Datei, sondern %1; gelesen werden nur gewöhnliche Dateien.")
                          .arg(opened.description()),
                      true);
    }
    // A regular file is read as usual from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return cannotOpen(errno, fd);
    // QFile owns the descriptor only once this succeeds; until then each way out has to close it.
    if (!QFile::open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(tr("Sie kann nicht geöffnet werden (%1).").arg(richTextValue(QFile::errorString())), false);
    }
    return true;
}

// Takes the error by value, since closing and the look-up by name may change errno. A descriptor
// of 0 or more is closed here.
bool OutsideFile::cannotOpen(int error, int fd)
{
    if (fd >= 0)
        ::close(fd);
    const Standing named = Standing::at(m_name);
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return refuse(tr("Sie ist nicht vorhanden, oder ihr Ordner ist nicht (mehr) da."), false);
    case EACCES:
    case EPERM:
        return refuse(named.isOwn() ? tr("Ihnen fehlt das Leserecht für sie oder für ihren Ordner.")
                                    : tr("Sie gehört dem Benutzer „%1“, und Ihnen fehlt das Leserecht für sie oder "
                                         "für ihren Ordner.")
                                          .arg(richTextValue(named.ownerName())),
                      false);
    case ELOOP:
        return refuse(tr("Unter ihrem Namen stehen Verknüpfungen, die im Kreis aufeinander verweisen."), false);
    default:
        return refuse(tr("Sie kann nicht geöffnet werden (Systemfehler %1).").arg(error), false);
    }
}

bool OutsideFile::refuse(const QString &reason, bool notAFile)
{
    m_reason = reason;
    m_notAFile = notAFile;
    // message() reads both members, so they are set before it is called.
    setErrorString(message());
    return false;
}

QString OutsideFile::message() const
{
    // One arg() call fills all three places at once, so a "%2" within the file name stays as it
    // is.
    return tr("Die Datei <b>%1</b> wird nicht gelesen: %2 %3")
        .arg(richTextValue(QDir::toNativeSeparators(m_name)), m_reason, advice());
}

QString OutsideFile::unreadReason()
{
    return tr("Sie kann nicht zu Ende gelesen werden: ihr Datenträger meldet einen Fehler beim Lesen, oder sie wurde "
              "während des Lesens gekürzt.");
}

QString OutsideFile::advice() const
{
    return m_notAFile ? tr("Bitte wählen Sie eine gewöhnliche Datei.")
                      : tr("Bitte prüfen Sie, ob es die Datei gibt und Sie sie lesen dürfen.");
}

bool OutsideFile::isReadableFile(const QString &name, QString *message)
{
    OutsideFile file(name);
    const bool readable = file.open();
    if (!readable && message)
        *message = file.message();
    return readable;
}

qint64 OutsideFile::readData(char *data, qint64 maxSize)
{
    const qint64 read = QFile::readData(data, maxSize);
    // An end of file (0) or an error (-1) adds nothing to the count.
    if (read > 0)
        LongWork::noteBytes(read);
    return read;
}
