// The long jobs of the program window that grow with the data, as the user
// meets them, each through TessroAppWindow with its lists open: the import
// of an own-format entry file of SIZE entries (default 100,000; a club of
// every ten, a pair with its team of every fifth) through "Datei > Import",
// the start of the window over the database it left (the window shown, its
// lists filled), and the backup "Datei > Speichern" of a database grown by
// blobs (club logos) to MEGABYTES (default SIZE / 50, 2,000 MB), then the same backup cancelled after a second (how soon the
// command ends, and that no file is left). For each: the time from the command to the first turn of the
// runner (LongWork) and to its progress dialog, the longest stretch the
// event loop did not turn (a timer that should tick every 10 ms), the whole
// time, the stretch from the runner's last turn to the command's end, and
// where the time went by the progress dialog's label. Goals,
// printed met or not: progress within a second, no stretch without a turn
// longer than a quarter of a second; the longest stretch is printed per
// label as well, so that the end of a job (the lists taking what it stored)
// is seen apart from its reading. Times depend on the machine's load; the
// benchmark ends with exit code 1 only on a wrong result (an import that
// does not store every entry, a backup that is not whole).
// Usage: bench_longjobs [SIZE [MEGABYTES [JOBS]]]   (default 100,000; MEGABYTES
// 0 for the default; JOBS a comma-separated choice of import, start,
// backup, default all three; the start runs over the database the import
// left)

#include "BenchSupport.h"
#include "SheetBench.h"
#include "StoredRows.h"
#include "EntryFile.h"

#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoProps.h"
#include "exchange/DateiDialog.h"
#include "files/LongWork.h"
#include "platform/PlatformPaths.h"
#include "registration/MeldeListeDB.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace {

using SheetBench::RunFolders;
using Window = SheetBench::ProgramWindow;

using SheetBench::FileChoice;

// What the user sees of a job from the moment it starts: the runner's turns,
// its progress dialog and its labels, and a timer of the window that should
// tick every 10 ms.
class JobWatch
{
public:
    JobWatch()
    {
        m_clock.start();
        m_lastTick = 0;
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.start();
        LongWork::resetCounters();
        LongWork::setTurnObserver([this](LongWork &) { turned(); });
    }
    ~JobWatch() { LongWork::setTurnObserver(nullptr); }

    // withEnd: the stretch from the runner's last turn to the command's end
    // is part of the job (not for the start, which ends in the window's own
    // events).
    void print(QTextStream &out, const QString &job, bool withEnd = true)
    {
        tick();
        const double total = m_clock.elapsed() / 1000.0;
        out << job << ": " << total << " s in all\n";
        out << "  first turn of the runner after " << ms(m_firstTurn) << ", progress dialog shown after "
            << ms(m_dialogShown) << " (goal: within 1000 ms: " << met(m_dialogShown >= 0 && m_dialogShown <= 1000)
            << ")\n";
        out << "  longest stretch without a turn of the event loop: " << m_longestGap << " ms at " << m_gapAt
            << " ms (goal: under 250 ms: " << met(m_longestGap < 250) << ")\n";
        const qint64 tail = m_clock.elapsed() - m_lastTurn;
        if (withEnd) {
            out << "  last stretch, from the runner's last turn to the command's end: " << tail
                << " ms (goal: under 250 ms: " << met(tail < 250) << ")\n";
        }
        const LongWork::Counters counted = LongWork::closedCounters();
        out << "  runner: " << counted.steps << " steps, " << counted.turns << " turns, at most "
            << counted.mostStepsBetweenTurns << " steps and " << counted.mostUnitsBetweenTurns
            << " units of work and " << counted.mostBytesBetweenTurns / 1024
            << " KB of files read or written between two turns\n";
        for (const auto &label : qAsConst(m_labels)) {
            out << "  from " << label.first << " ms: " << label.second << " (longest stretch without a turn "
                << m_longestUnder.value(label.second) << " ms)\n";
        }
        out.flush();
    }

private:
    static QString ms(qint64 value) { return value < 0 ? QStringLiteral("never") : QStringLiteral("%1 ms").arg(value); }
    static QString met(bool yes) { return yes ? QStringLiteral("met") : QStringLiteral("NOT met"); }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        if (now - m_lastTick > m_longestGap) {
            m_longestGap = now - m_lastTick;
            m_gapAt = m_lastTick;
        }
        // A stretch counts for the label shown when it began.
        if (!m_labels.isEmpty()) {
            qint64 &longest = m_longestUnder[m_labels.last().second];
            longest = qMax(longest, now - m_lastTick);
        }
        m_lastTick = now;
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (m_dialogShown < 0)
            m_dialogShown = now;
        // The label without its numbers, where it changes.
        QString label = dialog->labelText();
        label.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("n"));
        if (m_labels.isEmpty() || m_labels.last().second != label)
            m_labels.append({now, label});
    }

public:
    void turned()
    {
        if (m_firstTurn < 0)
            m_firstTurn = m_clock.elapsed();
        m_lastTurn = m_clock.elapsed();
        tick();
    }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longestGap = 0;
    qint64 m_gapAt = 0;
    qint64 m_firstTurn = -1;
    qint64 m_lastTurn = 0;
    qint64 m_dialogShown = -1;
    QList<QPair<qint64, QString>> m_labels;
    QHash<QString, qint64> m_longestUnder;
};

// The backup's file dialog runs through the dialog seam: answered with the
// file, every box with its default.
class BackupAnswers : public Bench::DefaultAnswers
{
public:
    explicit BackupAnswers(const QString &file) : m_file(file) {}
    int run(QDialog *dialog) override
    {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return 0;
        files->setFilename(m_file);
        files->accept();
        return files->result();
    }

private:
    QString m_file;
};

QAction *fileAction(Window &window, QKeySequence::StandardKey key)
{
    for (QAction *action : window.fileMenu->actions()) {
        if (action->shortcut() == QKeySequence(key))
            return action;
    }
    Bench::stop(QStringLiteral("no file menu entry for the key"));
    return nullptr;
}

int count(DalvoDB &db, const QString &select)
{
    QueryResult result;
    Bench::require(db.query(select, result), "count");
    return result.rows.value(0).value(0).toInt();
}

// The clubs' logos grown until the database has the size.
void growByLogos(DalvoDB &db, int megabytes)
{
    Bench::require(db.exec("CREATE TABLE IF NOT EXISTS logos ( id INTEGER PRIMARY KEY, data BLOB );"), "logos");
    constexpr int perRow = 256 * 1024;
    const int rows = megabytes * 4;
    Bench::require(db.beginTransaction(), "begin");
    for (int done = 0; done < rows; done += 1000) {
        Bench::require(db.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                                              "x < %1) INSERT INTO logos (data) SELECT randomblob(%2) FROM c;")
                                   .arg(qMin(1000, rows - done))
                                   .arg(perRow)),
                       "fill");
    }
    Bench::require(db.commitTransaction(), "commit");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SheetBench::ClubOfficeSettings settings;
    const int size = Bench::sizeArgument(argc, argv, 100000);
    Bench::ImportBench bench(argc, argv);
    RunFolders folders;
    folders.home = bench.folder() + QStringLiteral("/home");
    Bench::require(QDir().mkpath(folders.dataFolder()), "home");
    SheetBench::openProgramFolder(bench.folder(), &folders);
    const QStringList jobs = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','))
                                      : QStringList{QStringLiteral("import"), QStringLiteral("start"),
                                                    QStringLiteral("backup")};
    QTextStream out(stdout);
    const int megabytes = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : qMax(2, size / 50);
    const QString file = Bench::writeFile(bench.folder(), size, bench.ruleYear, true);
    out << "entry file of " << size << " entries: " << QFileInfo(file).size() / (1024 * 1024) << " MB\n";
    out.flush();
    bool wrong = false;
    if (jobs.contains(QStringLiteral("import"))) {
        Window window;
        window.startupTimer.stop();
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        JobWatch watch;
        FileChoice choice(file);
        fileAction(window, QKeySequence::Open)->trigger();
        watch.print(out, QStringLiteral("import of %1 entries through \"Datei > Import\"").arg(size));
        const int stored = count(window.db, QStringLiteral("SELECT count(*) FROM starter;"));
        out << "  sheets stored: " << stored << "\n";
        wrong = wrong || stored != size;
        window.close();
        DalvoProps::instance()->setDB(nullptr);
    }
    if (jobs.contains(QStringLiteral("start"))) {
        JobWatch watch;
        // When the window is first seen on the screen, at a turn of the
        // start's runner (or, with no turn, when the start is over).
        QElapsedTimer sinceStart;
        sinceStart.start();
        qint64 shownAt = -1;
        LongWork::setTurnObserver([&watch, &shownAt, &sinceStart](LongWork &) {
            watch.turned();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (shownAt < 0 && qobject_cast<TessroAppWindow *>(widget) && widget->isVisible())
                    shownAt = sinceStart.elapsed();
            }
        });
        Window window;
        const qint64 filledAt = sinceStart.elapsed();
        LongWork::setTurnObserver([&watch](LongWork &) { watch.turned(); });
        out << "start over " << size << " sheets: its lists filled after " << filledAt << " ms, the window "
            << (shownAt >= 0 ? QStringLiteral("shown after %1 ms").arg(shownAt)
                             : QStringLiteral("shown after the lists (a small start)"))
            << "\n";
        window.startupTimer.stop();
        window.resize(1200, 800);
        window.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        watch.print(out, QStringLiteral("start over %1 sheets (and 2 s of the window)").arg(size), false);
        window.close();
        DalvoProps::instance()->setDB(nullptr);
    }
    if (jobs.contains(QStringLiteral("backup"))) {
        Window window;
        window.startupTimer.stop();
        growByLogos(window.db, megabytes);
        window.show();
        QCoreApplication::processEvents();
        const QString target = bench.folder() + QStringLiteral("/Sicherung.ldb");
        BackupAnswers answers(target);
        Dialogs::setHandler(&answers);
        JobWatch watch;
        fileAction(window, QKeySequence::Save)->trigger();
        Dialogs::setHandler(nullptr);
        watch.print(out, QStringLiteral("backup of %1 MB through \"Datei > Speichern\"")
                             .arg(QFileInfo(window.db.fileName()).size() / (1024 * 1024)));
        const int pages = count(window.db, QStringLiteral("PRAGMA page_count;"));
        MeldeListeDB copy;
        const bool whole = copy.open(target, true) && count(copy, QStringLiteral("PRAGMA page_count;")) == pages;
        out << "  the copy is whole: " << (whole ? "yes" : "NO") << "\n";
        wrong = wrong || !whole;
        QFile::remove(target);
        // The same backup left a second into it: how soon the command ends,
        // and that it leaves no file.
        {
            BackupAnswers again(target);
            Dialogs::setHandler(&again);
            QElapsedTimer clock;
            clock.start();
            QElapsedTimer sinceCancel;
            LongWork::setTurnObserver([&clock, &sinceCancel](LongWork &work) {
                if (!sinceCancel.isValid() && clock.elapsed() >= 1000) {
                    sinceCancel.start();
                    work.cancel();
                }
            });
            fileAction(window, QKeySequence::Save)->trigger();
            LongWork::setTurnObserver(nullptr);
            Dialogs::setHandler(nullptr);
            const bool left = QFileInfo::exists(target);
            if (!sinceCancel.isValid()) {
                out << "  not cancelled: the backup ended within a second\n";
            } else {
                const qint64 latency = sinceCancel.elapsed();
                out << "  cancelled after a second: the command ended " << latency
                    << " ms after the cancel (goal: within 1000 ms: " << (latency <= 1000 ? "met" : "NOT met")
                    << "), a file left: " << (left ? "YES" : "no") << "\n";
                wrong = wrong || left;
            }
            QFile::remove(target);
        }
        window.close();
        DalvoProps::instance()->setDB(nullptr);
    }
    return wrong ? 1 : 0;
}
