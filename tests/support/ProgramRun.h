#pragma once
// A run of the program's own kind in a process of its own: the test program
// is started again with an environment variable that sends it to its child
// part, which works as the program does. It takes the signals, holds the
// database (and so its lock) while it works, and lets go of all at its end,
// where it tells "ended".

#include "db/DalvoProps.h"
#include "platform/QuitSignals.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace ProgramRun {

struct Ended
{
    bool finished = false; // within the time given
    bool ordinary = false; // of itself, with code 0
    int code = -1;
    QByteArray told; // what it printed
};

// Starts the test program again in the child mode that the environment
// variable `mode` names, with the arguments.
inline void launch(QProcess &child, const char *mode, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(mode), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
}

// A child run to its end.
inline Ended start(const char *mode, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess child;
    launch(child, mode, arguments);
    Ended ended;
    ended.finished = child.waitForFinished(timeoutMs);
    ended.told = child.readAllStandardOutput();
    ended.code = child.exitCode();
    ended.ordinary = ended.finished && child.exitStatus() == QProcess::NormalExit && ended.code == 0;
    return ended;
}

// A child the test acts on while it runs (tells it a line, signals it):
// what it has told so far.
class Running
{
public:
    Running(const char *mode, const QStringList &arguments) { launch(child, mode, arguments); }

    bool started() { return child.waitForStarted(TestSupport::LongWaitMs); }
    // Until the child has told `line`; false when it ended or went quiet
    // for the long wait first.
    bool waitFor(const QByteArray &line)
    {
        TestSupport::LongWait deadline;
        while (!told.contains(line) && child.state() == QProcess::Running && deadline.running()) {
            child.waitForReadyRead(100);
            told += child.readAllStandardOutput();
        }
        return told.contains(line);
    }
    // Until the child has ended, with what it told up to its end.
    bool waitForEnd()
    {
        const bool ended = child.waitForFinished(TestSupport::LongWaitMs);
        told += child.readAllStandardOutput();
        return ended;
    }

    QProcess child;
    QByteArray told;
};

// The child's part: the signals taken, the database and the rulebook open
// as the program's, `work` run from the event loop. The database is closed
// (its lock let go of) once the loop has ended, then "ended" is told.
// Returns 4 when a file cannot be opened, else what `work` returned.
inline int asProgram(const QString &database, const QString &rulebook,
                     const std::function<int(MeldeListeDB &, ReglementDB &)> &work)
{
    QuitSignals::install();
    int code = 0;
    {
        MeldeListeDB db;
        ReglementDB rules;
        if (!db.open(database, false) || !rules.open(rulebook, true))
            return 4;
        DalvoProps::instance()->setDB(&db);
        QTimer::singleShot(0, qApp, [&] {
            code = work(db, rules);
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        DalvoProps::instance()->setDB(nullptr);
    }
    std::printf("ended\n");
    return code;
}

} // namespace ProgramRun

namespace ProgramRun {

// The child's part over the database and the rulebook its two arguments
// name, with a window system as the program's: returns 2 when they are not
// given, else as asProgram.
inline int overFiles(int argc, char **argv, const std::function<int(MeldeListeDB &, ReglementDB &)> &work)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    return asProgram(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), work);
}

} // namespace ProgramRun
