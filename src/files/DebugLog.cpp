#include "files/DebugLog.h"

#include "files/Clock.h"
#include "files/Standing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines wait in this buffer until the flush rule writes them. It is a
// plain array and a length, so that a crash handler can still write it
// out with nothing but write(2).
constexpr int BufferSize = 64 * 1024;
char buffer[BufferSize];
std::atomic<int> buffered{0};
std::atomic<int> logFd{-1};
qint64 lastFlushMs = 0;
QMutex logMutex;
// What the file holds, and what it may hold.
std::atomic<qint64> logSize{0};
qint64 logBound = DefaultDebugLogBound;

// The signals of a crash: the buffered lines are written before the
// program dies, then the signal takes its usual course.
constexpr int CrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
struct sigaction previousActions[sizeof CrashSignals / sizeof CrashSignals[0]];

void writeAll(int fd, const char *data, int size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= int(written);
    }
}

// Async-signal-safe: no lock, no allocation.
void writeBuffered()
{
    const int fd = logFd.load();
    const int size = buffered.exchange(0);
    if (fd >= 0 && size > 0) {
        writeAll(fd, buffer, size);
        logSize += size;
    }
}

const char DroppedNotice[] = "------------ Warning older lines of this log were dropped: it is kept below its bound\n";

// Moves the newest half of the file, from its first whole line on, to the
// file's start behind a line that says so, and cuts the rest off. A copy in
// small pieces from back to front is safe: the target lies before the
// source.
void dropOlderHalf(int fd)
{
    const qint64 size = logSize.load();
    qint64 from = size - logBound / 2;
    if (from <= qint64(sizeof DroppedNotice))
        return;
    char piece[16 * 1024];
    // The first whole line of the part kept.
    for (;;) {
        const ssize_t got = ::pread(fd, piece, sizeof piece, off_t(from));
        if (got <= 0)
            return;
        const void *end = std::memchr(piece, '\n', size_t(got));
        if (end) {
            from += static_cast<const char *>(end) - piece + 1;
            break;
        }
        from += got;
    }
    const qint64 notice = qint64(sizeof DroppedNotice) - 1;
    if (::pwrite(fd, DroppedNotice, size_t(notice), 0) != notice)
        return;
    qint64 to = notice;
    while (from < size) {
        const ssize_t got = ::pread(fd, piece, size_t(qMin<qint64>(sizeof piece, size - from)), off_t(from));
        if (got <= 0 || ::pwrite(fd, piece, size_t(got), off_t(to)) != got)
            break;
        from += got;
        to += got;
    }
    if (::ftruncate(fd, off_t(to)) == 0 && ::lseek(fd, off_t(to), SEEK_SET) == off_t(to))
        logSize.store(to);
}

// Before the buffer goes out: room for it below the bound.
void keepBelowBound(int more)
{
    const int fd = logFd.load();
    if (fd >= 0 && logSize.load() + buffered.load() + more > logBound) {
        writeBuffered();
        dropOlderHalf(fd);
    }
}

void onCrash(int signal)
{
    writeBuffered();
    for (size_t i = 0; i < sizeof CrashSignals / sizeof CrashSignals[0]; ++i) {
        if (CrashSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    raise(signal);
}

void flushAtExit()
{
    flushDebugLog();
}

void installCrashFlush()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(flushAtExit);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof CrashSignals / sizeof CrashSignals[0]; ++i)
        sigaction(CrashSignals[i], &action, &previousActions[i]);
}

qint64 nowMs()
{
    return Clock::isFixed() ? Clock::now().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

// Milliseconds since midnight, local time. Asking for local time reads the
// time zone file each time, and the log writes many lines a second: the
// offset from UTC is looked up once a minute instead.
qint64 localMsOfDay(qint64 utcMs)
{
    constexpr qint64 day = 24 * 3600 * 1000;
    if (Clock::isFixed())
        return Clock::now().time().msecsSinceStartOfDay();
    static qint64 offsetValidUntil = 0;
    static qint64 offsetMs = 0;
    if (utcMs >= offsetValidUntil) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        offsetValidUntil = utcMs + 60000;
    }
    return ((utcMs + offsetMs) % day + day) % day;
}

void putDigits(char *out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// "hh:mm:ss:zzz " into out (13 characters).
void putTimeOfDay(char *out, qint64 msOfDay)
{
    const int ms = int(msOfDay);
    putDigits(out, ms / 3600000, 2);
    out[2] = ':';
    putDigits(out + 3, ms / 60000 % 60, 2);
    out[5] = ':';
    putDigits(out + 6, ms / 1000 % 60, 2);
    out[8] = ':';
    putDigits(out + 9, ms % 1000, 3);
    out[12] = ' ';
}

// One line "hh:mm:ss:zzz Word text\n", written straight into the buffer.
void appendLine(qint64 msOfDay, const char *word, QByteArray text)
{
    const int wordLength = int(std::strlen(word));
    if (text.size() > logBound / 4)
        text.truncate(int(logBound / 4));
    const int size = 13 + wordLength + 1 + text.size() + 1;
    keepBelowBound(size);
    if (buffered.load() + size > BufferSize)
        writeBuffered();
    QByteArray tooLong;
    const int used = buffered.load();
    char *out = buffer + used;
    if (size > BufferSize) {
        tooLong.resize(size);
        out = tooLong.data();
    }
    putTimeOfDay(out, msOfDay);
    std::memcpy(out + 13, word, size_t(wordLength));
    out[13 + wordLength] = ' ';
    std::memcpy(out + 14 + wordLength, text.constData(), size_t(text.size()));
    out[size - 1] = '\n';
    if (size > BufferSize) {
        writeAll(logFd.load(), out, size);
        logSize += size;
        return;
    }
    // Only now does a crash handler see the line.
    buffered.store(used + size);
}

// The local 8-bit bytes of a text; UTF-8 without the codec's detour when
// the system's code page is UTF-8 anyway.
QByteArray localBytes(const QString &text)
{
    const QTextCodec *codec = QTextCodec::codecForLocale();
    return codec && codec->mibEnum() == 106 ? text.toUtf8() : text.toLocal8Bit();
}

constexpr int LogRefused = -1;
constexpr int LogInUse = -2;

// The log holds personal data and lives in the shared temporary folder:
// it is created for this user alone, a link planted under its name is never
// followed, and a file of another user is left as it was (it is emptied only
// once it is known to be this user's own). Anyone may plant a named pipe
// under the name, and opening one waits for a reader that never comes: the
// open does not wait, and only a regular file is kept. Nor is a file of the
// user's that has a further name: another account may have linked one of
// the user's files there (where the system lets it), and emptying the log
// would empty that file. A copy of the program that runs already holds its
// log locked for its whole run, and a log in use is never emptied
// (LogInUse).
int openPrivately(const QByteArray &path)
{
    // Read too: the log keeps its newest part when it reaches its bound.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return LogRefused;
    if (!Standing::of(fd).isOwnSoleFile()) {
        ::close(fd);
        return LogRefused;
    }
    // A file system without such locks keeps the log unguarded, as before.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return LogInUse;
    }
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::ftruncate(fd, 0) != 0
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return LogRefused;
    }
    return fd;
}

// Where the shared name belongs to another user of the computer, or another
// copy of the program logs under it, this user's log goes beside it under a
// name of its own; further copies number theirs from 2 on.
QString ownDebugLogFileName(int copy = 1)
{
    QString name = debugLogFileName();
    QString own = QLatin1Char('-') + QString::number(::geteuid());
    if (copy > 1)
        own += QLatin1Char('-') + QString::number(copy);
    name.insert(name.size() - 4, own);
    return name;
}

constexpr int MaxCopies = 9;

int installLog(const QString &fileName)
{
    QMutexLocker lock(&logMutex);
    std::printf("open debugfile: %s\n", fileName.toLatin1().constData());
    std::fflush(stdout);
    writeBuffered();
    const int previous = logFd.exchange(-1);
    if (previous >= 0)
        ::close(previous);
    const int fd = openPrivately(QFile::encodeName(fileName));
    logFd.store(fd >= 0 ? fd : -1);
    logSize.store(0);
    lastFlushMs = nowMs();
    installCrashFlush();
    lock.unlock();
    qInstallMessageHandler(debugMessageHandler);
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

bool installDebugLog()
{
    if (installLog(debugLogFileName()) >= 0)
        return true;
    int copy = 1;
    int opened = installLog(ownDebugLogFileName(copy));
    while (opened == LogInUse && copy < MaxCopies)
        opened = installLog(ownDebugLogFileName(++copy));
    if (opened >= 0)
        return true;
    std::fprintf(stderr, "no debug log: neither %s nor %s can be written as this user's own file\n",
                 QFile::encodeName(debugLogFileName()).constData(),
                 QFile::encodeName(ownDebugLogFileName(copy)).constData());
    return false;
}

bool installDebugLog(const QString &fileName)
{
    return installLog(fileName) >= 0;
}

void flushDebugLog()
{
    QMutexLocker lock(&logMutex);
    writeBuffered();
}

void setDebugLogBound(qint64 bytes)
{
    QMutexLocker lock(&logMutex);
    // Room for the notice and a few lines at the least.
    logBound = qMax<qint64>(bytes, 4096);
}

qint64 debugLogBound()
{
    QMutexLocker lock(&logMutex);
    return logBound;
}

void debugMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&logMutex);
    if (logFd.load() < 0)
        return;
    const qint64 now = nowMs();
    appendLine(localMsOfDay(now), debugTypeWord(type), localBytes(text));
    // Debug lines are buffered for up to a second; anything graver goes
    // out at once. A crash or the end of the program writes the rest.
    if (type != QtDebugMsg || now - lastFlushMs > 1000) {
        writeBuffered();
        lastFlushMs = now;
    }
}
