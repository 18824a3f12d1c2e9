#include "db/DebugLog.h"

#include "db/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QFile logFile;
qint64 lastFlushMs = 0;
QMutex logMutex;

qint64 nowMs()
{
    return Clock::isFixed() ? Clock::now().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

// The time of day of a log line. Asking for local time reads the time zone
// file each time, and the log writes many lines a second: the offset from
// UTC is looked up once a minute instead.
QString timeOfDay(qint64 utcMs)
{
    if (Clock::isFixed())
        return Clock::now().toString(QStringLiteral("hh:mm:ss:zzz"));
    static qint64 offsetValidUntil = 0;
    static qint64 offsetMs = 0;
    if (utcMs >= offsetValidUntil) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        offsetValidUntil = utcMs + 60000;
    }
    constexpr qint64 day = 24 * 3600 * 1000;
    const qint64 local = ((utcMs + offsetMs) % day + day) % day;
    return QTime::fromMSecsSinceStartOfDay(int(local)).toString(QStringLiteral("hh:mm:ss:zzz"));
}

// The log holds personal data and lives in the shared temporary folder:
// it is created for this user alone, and a link planted under its name is
// never followed.
int openPrivately(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

const char *debugTypeWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "Debug";
    case QtWarningMsg: return "Warning";
    case QtCriticalMsg: return "Critical";
    case QtFatalMsg: return "Fatal";
    default: return "Assert";
    }
}

QString debugLogFileName()
{
    return QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName()
        + QStringLiteral(".log");
}

void installDebugLog()
{
    installDebugLog(debugLogFileName());
}

bool installDebugLog(const QString &fileName)
{
    QMutexLocker lock(&logMutex);
    std::printf("open debugfile: %s\n", fileName.toLatin1().constData());
    std::fflush(stdout);
    if (logFile.isOpen())
        logFile.close();
    const int fd = openPrivately(QFile::encodeName(fileName));
    bool opened = false;
    if (fd >= 0) {
        logFile.setFileName(fileName);
        opened = logFile.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (!opened)
            ::close(fd);
    }
    lastFlushMs = nowMs();
    lock.unlock();
    qInstallMessageHandler(debugMessageHandler);
    return opened;
}

void debugMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&logMutex);
    if (!logFile.isOpen())
        return;
    const qint64 now = nowMs();
    const QString line = QStringLiteral("%1 %2 %3\n")
                             .arg(timeOfDay(now), QLatin1String(debugTypeWord(type)), text);
    logFile.write(line.toLocal8Bit());
    // Debug lines are buffered for up to a second; anything graver goes
    // out at once, so a fatal error's own line and all before it survive.
    if (type != QtDebugMsg || now - lastFlushMs > 1000) {
        logFile.flush();
        lastFlushMs = now;
    }
}
