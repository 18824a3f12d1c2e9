/*
 * Holds fixtures that change process-wide state in the constructor and put it back in the
 * destructor, beside helpers for folders, rights and paths. The dialog handler and the umask are
 * saved as found, so nested objects must end in the reverse order of their making. Log captures
 * share one list and one handler, counted by depth. The fixed clock saves nothing and ends by
 * handing Clock an invalid time.
 */
#include "TestSupport.h"

#include "files/Clock.h"
#include "files/DebugLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

TempDir::TempDir()
{
    m_dir.setAutoRemove(true);
}

QString TempDir::path(const QString &name) const
{
    return m_dir.filePath(name);
}

namespace {

// Reads the flags first and changes one bit, so that the others are written back as they were.
// Opening for reading is enough, and a folder cannot be opened for writing. False when any of the
// three calls fails.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : m_path(path)
{
    if (::geteuid() == 0)
        m_immutable = setImmutable(path, true);
    else
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(m_path, false);
    else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ReadOnlyFolder::holds() const
{
    QFile probe(m_path + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}

Umask::Umask(int mask) : m_previous(int(::umask(mode_t(mask)))) {}

Umask::~Umask()
{
    ::umask(mode_t(m_previous));
}

int fileMode(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // 07777 keeps the nine rights with setuid, setgid and sticky, and drops the file type: 0100644
    // becomes 0644.
    return int(info.st_mode & 07777);
}

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = Dialogs::setHandler(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setHandler(m_previous);
}

QMessageBox::StandardButton ScriptedDialogs::answer(const DialogRequest &request)
{
    requests.append(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    return QMessageBox::Ok;
}

void ScriptedDialogs::about(const DialogRequest &request, const QIcon &picture)
{
    requests.append(request);
    aboutPicture = picture;
}

int ScriptedDialogs::choose(const DialogRequest &request, const QStringList &actions)
{
    Q_UNUSED(actions)
    requests.append(request);
    return m_choices.isEmpty() ? -1 : m_choices.takeFirst();
}

int ScriptedDialogs::run(QDialog *dialog)
{
    ++dialogsRun;
    return onDialog ? onDialog(dialog) : 0;
}

RealBoxes::RealBoxes()
{
    m_previous = Dialogs::setHandler(nullptr);
    Dialogs::showWithoutScreen(true);
    // A modal box runs its own event loop, in which this timer still fires; without it the test
    // would wait in an unanswered box.
    connect(&m_poll, &QTimer::timeout, this, &RealBoxes::poll);
    m_poll.start(10);
}

RealBoxes::~RealBoxes()
{
    Dialogs::showWithoutScreen(false);
    Dialogs::setHandler(m_previous);
}

void RealBoxes::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    ++shown;
    // The callback may close or even delete the box: the guarded pointer is null after a delete,
    // and a box already closed keeps its result.
    QPointer<QMessageBox> open = box;
    if (whenShown)
        whenShown(box);
    if (open && open->isVisible())
        open->done(QDialog::Rejected);
}

FixedClock::FixedClock(const QDateTime &now)
{
    Clock::setNow(now);
}

FixedClock::FixedClock(const QDate &today)
{
    Clock::setNow(QDateTime(today, QTime(12, 0)));
}

FixedClock::~FixedClock()
{
    Clock::setNow(QDateTime());
}

void FixedClock::set(const QDateTime &now)
{
    Clock::setNow(now);
}

void FixedClock::advanceMs(qint64 ms)
{
    Clock::advanceMs(ms);
}

namespace {

struct Captured
{
    QtMsgType type;
    QString text;
};

QMutex captureMutex;
QList<Captured> captured;
QtMessageHandler previousHandler = nullptr;
int captureDepth = 0;

// Qt may call this from any thread, hence the mutex. The lock ends before the message is passed
// on, so the previous handler does not run under it.
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&captureMutex);
        captured.append({type, text});
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&captureMutex);
    // Only the outermost capture clears the list and installs the handler. With two nested, the
    // depth goes 1, 2, 1, 0, and the old handler returns at 0; the inner one also sees what was
    // captured before it.
    if (captureDepth++ == 0) {
        captured.clear();
        previousHandler = qInstallMessageHandler(captureHandler);
    }
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&captureMutex);
    if (--captureDepth == 0) {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
    }
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    QStringList out;
    for (const Captured &c : captured)
        out << QString::fromLatin1(debugTypeWord(c.type)) + QLatin1Char(' ') + c.text;
    return out;
}

QStringList LogCapture::texts() const
{
    QMutexLocker lock(&captureMutex);
    QStringList out;
    for (const Captured &c : captured)
        out << c.text;
    return out;
}

bool LogCapture::contains(const QString &part) const
{
    return count(part) > 0;
}

// Counts messages, not occurrences: a text holding part twice adds 1, and an empty part matches
// every message. texts() locks the mutex itself and returns a copy; holding the lock here too
// would deadlock, as QMutex is not recursive.
int LogCapture::count(const QString &part) const
{
    int n = 0;
    for (const QString &text : texts())
        n += text.contains(part) ? 1 : 0;
    return n;
}

// Empties the shared list, so for an enclosing capture as well.
void LogCapture::clear()
{
    QMutexLocker lock(&captureMutex);
    captured.clear();
}

QString sourcePath(const QString &relative)
{
    // A variable that is unset or empty gives way to the path compiled in.
    QString root = qEnvironmentVariable("TESSRO_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(TESSRO_SOURCE_DIR_FALLBACK);
    return QDir(root).filePath(relative);
}

QString binaryPath(const QString &relative)
{
    QString root = qEnvironmentVariable("TESSRO_BINARY_DIR");
    if (root.isEmpty())
        root = QStringLiteral(TESSRO_BINARY_DIR_FALLBACK);
    return QDir(root).filePath(relative);
}

} // namespace TestSupport
