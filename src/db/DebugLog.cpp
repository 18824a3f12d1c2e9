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
QDateTime lastFlush;
QMutex logMutex;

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
    lastFlush = Clock::now();
    lock.unlock();
    qInstallMessageHandler(debugMessageHandler);
    return opened;
}

void debugMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const QDateTime now = Clock::now();
    const QString line = QStringLiteral("%1 %2 %3")
                             .arg(now.toString(QStringLiteral("hh:mm:ss:zzz")),
                                  QString::fromLatin1(debugTypeWord(type)), text);
    QMutexLocker lock(&logMutex);
    if (!logFile.isOpen())
        return;
    logFile.write(line.toLocal8Bit());
    logFile.write("\n");
    if (type != QtDebugMsg || lastFlush.msecsTo(now) > 1000) {
        logFile.flush();
        lastFlush = now;
    }
}
