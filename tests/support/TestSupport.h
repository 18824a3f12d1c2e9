#pragma once
// Shared fixtures of the tests: temporary files, the scripted dialog seam,
// a fixed clock and captured log messages.

#include "files/Dialogs.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace TestSupport {

// How long a test waits for what it expects to see (a window, a reply, a
// child's end) before it fails. A wait ends as soon as the thing is seen,
// so the bound costs time only on a failure; it is long enough that a busy
// machine does not turn a slow pass into a failure.
constexpr int LongWaitMs = 120000;

// The same bound for a loop that polls: running() until LongWaitMs have
// passed since the object was made.
class LongWait
{
public:
    LongWait() { m_timer.start(); }
    bool running() const { return m_timer.elapsed() < LongWaitMs; }

private:
    QElapsedTimer m_timer;
};

// A temporary folder that is removed with the object.
class TempDir
{
public:
    TempDir();
    QString path(const QString &name) const;
    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// A folder in which nobody can make a new file while the object lives, not
// even root, whom file modes do not stop: as root it is made immutable, else
// its write rights are taken. `holds` says whether that worked. Given a
// file, nobody can change the file's contents the same way.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    bool holds() const;

private:
    QString m_path;
    bool m_immutable = false;
};

// The process's umask while the object lives: what is made meanwhile, also
// by a program started then, gets the rights it leaves.
class Umask
{
public:
    explicit Umask(int mask);
    ~Umask();
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    int m_previous;
};

// The rights of a file or folder (a link followed) as in 0600; -1 when
// nothing is there.
int fileMode(const QString &path);

// Answers every message box with a scripted button and records what was
// asked. Unscripted boxes get their default button (Ok when none).
class ScriptedDialogs : public DialogHandler
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void enqueue(QMessageBox::StandardButton answer) { m_answers.append(answer); }
    QMessageBox::StandardButton answer(const DialogRequest &request) override;
    // Boxes with buttons of their own words take the next scripted index
    // (-1, a standard button, when none is left).
    void enqueueChoice(int index) { m_choices.append(index); }
    int choose(const DialogRequest &request, const QStringList &actions) override;
    // About boxes are recorded like the others; their picture is kept here.
    void about(const DialogRequest &request, const QIcon &picture) override;
    QIcon aboutPicture;
    // Modal dialogs of the program's own: counted, then answered by
    // `onDialog` (rejected when it is empty).
    int run(QDialog *dialog) override;
    std::function<int(QDialog *)> onDialog;
    int dialogsRun = 0;

    QList<DialogRequest> requests;
    int count() const { return requests.size(); }
    QString lastText() const { return requests.isEmpty() ? QString() : requests.last().text; }
    QString lastTitle() const { return requests.isEmpty() ? QString() : requests.last().title; }

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<int> m_choices;
    DialogHandler *m_previous = nullptr;
};

// The real message boxes for the object's lifetime, also on the offscreen
// platform: no handler answers them. Each box is handed to `whenShown` while
// it runs; one still open afterwards is closed unanswered.
class RealBoxes : public QObject
{
public:
    RealBoxes();
    ~RealBoxes() override;

    std::function<void(QMessageBox *box)> whenShown;
    int shown = 0;

private:
    void poll();

    QTimer m_poll;
    DialogHandler *m_previous = nullptr;
};

// Fixes the program's clock for the object's lifetime.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &now);
    explicit FixedClock(const QDate &today);
    ~FixedClock();
    void set(const QDateTime &now);
    void advanceMs(qint64 ms);
};

// Captures the Qt messages written while it lives, as "Type text".
// The previous handler (the debug log, if installed) still receives them.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QStringList lines() const;
    QStringList texts() const; // message texts without the type word
    bool contains(const QString &part) const;
    int count(const QString &part) const;
    void clear();
};

// Paths of the source and the build tree (set by CTest for every test).
QString sourcePath(const QString &relative);
QString binaryPath(const QString &relative);

} // namespace TestSupport
