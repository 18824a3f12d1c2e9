// How long the program takes to end when the session ends (SIGTERM) in each
// phase of an import: while it reads the file, in its address phase (the
// clubs and persons read and merged) and in its entry phase (the score
// sheets checked and stored). Each run is a process of its own that works
// as the program does: it takes the signals and the database's lock, runs
// the import from its event loop, and at the end closes the database and
// lets go of the lock. The benchmark first runs each import without a
// signal and notes how long each phase takes; then, for every phase, it
// aims SIGTERM at a third into that phase and measures the time until the
// process has ended, against the phase's whole time (the ratio), with the
// goal of under a second whatever the file's size (printed, not judged:
// a time depends on the machine's load).
//
// Where the signal lands is judged by what the run observed, not by the
// aim: the process notes, in its own handler in front of the program's,
// the phase it had reported when the signal came, and which of the
// import's two commits (the clubs, persons and teams; the sheets) it saw
// announced after that. On a busy machine a signal aimed at the address
// phase may land in the entry phase, or after the import; the verdict
// follows where it landed.
//
// Imports: 200,000 generated entries (ENTRIES), and files as large as each
// reader family takes them: an own entry file of 40,000 entries (the most
// elements the reader keeps), a compressed entry file unpacking to 500 MB,
// a CAHK workbook of 63 MB of cells (.xls) and one of 60 entry sheets of 38
// MB unpacked (.xlsx).
//
// A wrong result ends the benchmark with exit code 1: a run that does not
// end of itself, or not the ordinary way, a lock left behind, a part of
// the file stored by halves (each part is in the database whole or not at
// all, as its commit was announced or not), or work begun after the
// signal: a signal that came before the address commit leaves no sheet
// stored; one that came in the entry phase leaves no sheet stored unless
// the sheets' commit was under way (no sheet was taken up after it), and
// sheets committed while it came are removed again, as the run's way out
// does (the removal is announced).
// Usage: bench_sessionend [ENTRIES]   (default 200,000)

#include "db/DatabaseLock.h"
#include "BenchSupport.h"
#include "EntryFile.h"
#include "GeneratedReader.h"
#include "TestSupport.h"

#include "db/DalvoProps.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const char *const ChildMode = "TESSRO_BENCH_SESSIONEND_CHILD";

qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The phases a run reports, in their order.
const char *const PhaseNames[] = {"reading", "addresses", "entries", "done", "released"};
enum Phase { Reading, Addresses, Entries, Done, Released };

// What the run observes: the phase it reported last, and the phase it had
// reported when the signal came (-1 before it came), noted by the handler.
volatile sig_atomic_t currentPhase = Reading;
volatile sig_atomic_t phaseAtSignal = -1;
struct sigaction programHandler;

void noteSignal(int signal)
{
    if (phaseAtSignal < 0)
        phaseAtSignal = currentPhase;
    if (programHandler.sa_handler != SIG_DFL && programHandler.sa_handler != SIG_IGN)
        programHandler.sa_handler(signal);
}

// In front of the program's own handler, which it calls.
bool noteSignalFirst()
{
    struct sigaction noting;
    noting.sa_handler = noteSignal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &noting, &programHandler) == 0;
}

// The child tells the parent where its run is.
void mark(Phase phase)
{
    currentPhase = phase;
    std::printf("phase %s %lld\n", PhaseNames[phase], static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
}

// A commit the run saw announced, and whether the signal had come before.
struct Commit
{
    bool seen = false;
    bool afterSignal = false;
    void note()
    {
        if (!seen)
            afterSignal = phaseAtSignal >= 0;
        seen = true;
    }
};

// The import as the program runs it from its window, non-interactive: the
// entry phase begins with the first step of the sheets. Counts the sheets
// taken up after the signal had come.
class MarkedImport : public MeldeImportDialog
{
public:
    MarkedImport() : MeldeImportDialog(false) {}
    int sheetsAfterSignal = 0;

protected:
    bool sheetProgress(int done, int total) override
    {
        if (currentPhase < Entries)
            mark(Entries);
        if (phaseAtSignal >= 0 && done < total)
            ++sheetsAfterSignal;
        return MeldeImportDialog::sheetProgress(done, total);
    }
};

// Arguments: the database, the rulebook, the rule year, then either a
// number of entries to generate or a file and its format code.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    if (!QuitSignals::install() || !noteSignalFirst())
        return 5;
    Bench::logOn(QFileInfo(database).absolutePath());
    Bench::DefaultAnswers answers;
    Dialogs::setHandler(&answers);
    int code = 0;
    Commit addresses;
    Commit sheets;
    Commit takenBack;
    int sheetsAfterSignal = 0;
    {
        MeldeListeDB db;
        ReglementDB rules;
        if (!db.open(database, false) || !rules.open(QString::fromLocal8Bit(argv[2]), true))
            return 4;
        // A fresh database: each commit announces new records.
        QObject::connect(&db, &AddressDB::signalSportlerChanged, [&] { addresses.note(); });
        QObject::connect(&db, &MeldeListeDB::signalStarterChanged, [&] { sheets.note(); });
        // A signal that comes while the sheets are committed ends the run
        // with the stored sheets removed again.
        QObject::connect(&db, &MeldeListeDB::signalStarterRemoved, [&] { takenBack.note(); });
        DalvoProps::instance()->setDB(&db);
        const int ruleYear = std::atoi(argv[3]);
        const QString source = QString::fromLocal8Bit(argv[4]);
        const int format = argc > 5 ? std::atoi(argv[5]) : 0;
        QTimer::singleShot(0, &app, [&] {
            // The reader and the import let go of their records before the
            // run ends.
            {
                mark(Reading);
                std::unique_ptr<MeldeImporter> reader;
                if (format == 0)
                    reader.reset(new Bench::GeneratedReader(source.toInt(), ruleYear));
                else
                    reader.reset(MeldeImportDialog::createReader(format, source));
                mark(Addresses);
                MarkedImport import;
                import.importSheets(reader.get(), &db, &rules);
                sheetsAfterSignal = import.sheetsAfterSignal;
                mark(Done);
            }
            QCoreApplication::quit();
        });
        code = QApplication::exec();
        DalvoProps::instance()->setDB(nullptr);
    }
    Dialogs::setHandler(nullptr);
    mark(Released);
    const int landed = phaseAtSignal;
    std::printf("observed %s %d %d %d %d %d %d\n", landed >= 0 ? PhaseNames[landed] : "none", int(addresses.seen),
                int(addresses.afterSignal), int(sheets.seen), int(sheets.afterSignal), sheetsAfterSignal,
                int(takenBack.seen));
    std::printf("ended\n");
    return code;
}

struct Import
{
    QString name;
    QStringList arguments; // after database, rulebook and rule year
    QStringList phases;
};

struct Run
{
    QMap<QString, qint64> phaseNs; // when each phase began
    qint64 endedNs = -1;           // from the signal to the end of the process
    bool endedOrdinarily = false;
    QString database;
    // What the run observed: the phase it had reported when the signal
    // came ("none" without one), each commit seen and whether after the
    // signal, and the sheets taken up after it.
    QString landed;
    bool addressesCommitted = false;
    bool addressesAfterSignal = false;
    bool sheetsCommitted = false;
    bool sheetsAfterSignal = false;
    int sheetsTakenAfterSignal = 0;
    bool sheetsTakenBack = false;
};

class SessionEndBench
{
public:
    SessionEndBench(const Bench::ImportBench &setup, const QString &folder)
        : m_rulebook(setup.folder() + QStringLiteral("/Reglement.ldb")), m_ruleYear(setup.ruleYear), m_folder(folder)
    {
    }

    // One run of the import into a fresh database; with a phase, SIGTERM
    // comes `delayMs` after it began.
    Run run(const Import &import, const QString &phase = QString(), int delayMs = 0)
    {
        Run result;
        result.database = QStringLiteral("%1/run%2.ldb").arg(m_folder).arg(++m_runs);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ChildMode), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{result.database, m_rulebook, QString::number(m_ruleYear)} + import.arguments);
        if (!child.waitForStarted(TestSupport::LongWaitMs))
            Bench::stop(QStringLiteral("%1: the run does not start").arg(import.name));
        QByteArray output;
        QElapsedTimer sinceSignal;
        while (child.state() == QProcess::Running) {
            child.waitForReadyRead(20);
            output += child.readAllStandardOutput();
            if (phase.isEmpty() || sinceSignal.isValid())
                continue;
            const QByteArray marker = "phase " + phase.toLatin1() + ' ';
            if (!output.contains(marker))
                continue;
            QThread::msleep(ulong(delayMs));
            sinceSignal.start();
            ::kill(pid_t(child.processId()), SIGTERM);
            if (!child.waitForFinished(600000))
                Bench::stop(QStringLiteral("%1: the run does not end after the signal").arg(import.name));
            result.endedNs = sinceSignal.nsecsElapsed();
        }
        child.waitForFinished(-1);
        output += child.readAllStandardOutput();
        for (const QByteArray &line : output.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words.at(0) == "phase")
                result.phaseNs.insert(QString::fromLatin1(words.at(1)), words.at(2).toLongLong());
            if (words.size() == 8 && words.at(0) == "observed") {
                result.landed = QString::fromLatin1(words.at(1));
                result.addressesCommitted = words.at(2) == "1";
                result.addressesAfterSignal = words.at(3) == "1";
                result.sheetsCommitted = words.at(4) == "1";
                result.sheetsAfterSignal = words.at(5) == "1";
                result.sheetsTakenAfterSignal = words.at(6).toInt();
                result.sheetsTakenBack = words.at(7) == "1";
            }
        }
        result.endedOrdinarily = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                                 && output.endsWith("ended\n");
        if (!result.endedOrdinarily)
            Bench::stop(QStringLiteral("%1: the run ended with status %2, code %3: %4")
                            .arg(import.name)
                            .arg(int(child.exitStatus()))
                            .arg(child.exitCode())
                            .arg(QString::fromLocal8Bit(output + child.readAllStandardError())));
        if (DatabaseLock::heldByAnyone(result.database))
            Bench::stop(QStringLiteral("%1: the run left its lock behind").arg(import.name));
        return result;
    }

    // How long the phase of a run without a signal took.
    static qint64 phaseNs(const Run &run, const QString &phase)
    {
        static const QStringList order{QStringLiteral("reading"), QStringLiteral("addresses"),
                                       QStringLiteral("entries"), QStringLiteral("done")};
        const qint64 begin = run.phaseNs.value(phase, -1);
        for (int next = order.indexOf(phase) + 1; begin >= 0 && next < order.size(); ++next) {
            if (run.phaseNs.contains(order.at(next)))
                return run.phaseNs.value(order.at(next)) - begin;
        }
        return -1;
    }

    // The rows of the file's tables a run left in its database.
    static QMap<QString, int> storedRows(const Run &run)
    {
        QMap<QString, int> rows;
        for (const char *table : {"vereine", "sportler", "Teams", "starter"})
            rows.insert(QLatin1String(table), Bench::rowCount(run.database, table));
        return rows;
    }

    // The verdict on a run with a signal, by what it observed. Each part of
    // the file (clubs, persons and teams; sheets) is stored whole, as in the
    // run without a signal, when its commit was announced, and not at all
    // otherwise. Nothing is begun after the signal: once it came before
    // the address commit no sheets are committed, and the sheets' commit
    // after it is only the one under way, with no sheet taken up after the
    // signal. A signal that came after the run had reported its end
    // ("none") leaves the whole file stored. Returns where it landed.
    static QString requireObservedEnd(const Import &import, const Run &whole, const Run &ended)
    {
        const QMap<QString, int> all = storedRows(whole);
        const QMap<QString, int> left = storedRows(ended);
        const auto wrong = [&](const QString &what) {
            Bench::stop(QStringLiteral("%1, signal landed in the %2 phase: %3").arg(import.name, ended.landed, what));
        };
        if (ended.landed.isEmpty())
            wrong(QStringLiteral("the run reported nothing of the signal"));
        if (ended.sheetsCommitted && !ended.addressesCommitted)
            wrong(QStringLiteral("sheets committed without their clubs and persons"));
        for (const char *table : {"vereine", "sportler", "Teams"}) {
            const int expected = ended.addressesCommitted ? all.value(QLatin1String(table)) : 0;
            if (left.value(QLatin1String(table)) != expected)
                wrong(QStringLiteral("%1 rows stored in %2, expected %3 (address commit %4)")
                          .arg(left.value(QLatin1String(table)))
                          .arg(QLatin1String(table))
                          .arg(expected)
                          .arg(ended.addressesCommitted ? "announced" : "not announced"));
        }
        if (ended.sheetsTakenBack && (!ended.sheetsCommitted || ended.landed == QLatin1String("none")))
            wrong(QStringLiteral("sheets removed that %1").arg(ended.sheetsCommitted ? QStringLiteral("the run kept")
                                                                                     : QStringLiteral("were never committed")));
        const int sheets = ended.sheetsCommitted && !ended.sheetsTakenBack ? all.value(QStringLiteral("starter")) : 0;
        if (left.value(QStringLiteral("starter")) != sheets)
            wrong(QStringLiteral("%1 sheets stored, expected %2").arg(left.value(QStringLiteral("starter"))).arg(sheets));
        if (ended.sheetsAfterSignal && (ended.addressesAfterSignal || ended.sheetsTakenAfterSignal > 0))
            wrong(QStringLiteral("the sheets were committed after the signal, %1")
                      .arg(ended.addressesAfterSignal ? QStringLiteral("which came before the address commit")
                                                      : QStringLiteral("%1 sheets taken up after it")
                                                            .arg(ended.sheetsTakenAfterSignal)));
        return ended.landed;
    }

private:
    const QString m_rulebook;
    const int m_ruleYear;
    const QString m_folder;
    int m_runs = 0;
};


constexpr double GoalMs = 1000;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = Bench::sizeArgument(argc, argv, 200000);
    int setupArgc = 1;
    Bench::ImportBench setup(setupArgc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString entryFile = Bench::writeFile(folder, 40000, setup.ruleYear);
    if (!Bench::runScript(QStringLiteral("tools/make-crafted-entries.py"), {folder + QStringLiteral("/crafted"), QStringLiteral("500")})
        || !Bench::runScript(QStringLiteral("tools/make-damaged-xls.py"),
                      {folder + QStringLiteral("/xls"), QStringLiteral("2"), QStringLiteral("mulrk")})
        || !Bench::runScript(QStringLiteral("tools/make-workbooks.py"), {folder + QStringLiteral("/xlsx"), QStringLiteral("entries")}))
        Bench::stop(QStringLiteral("the files could not be made"));

    const QStringList allPhases{QStringLiteral("reading"), QStringLiteral("addresses"), QStringLiteral("entries")};
    const QString reading = QStringLiteral("reading");
    const QList<Import> imports{
        {QStringLiteral("%1 generated entries").arg(entries), {QString::number(entries)},
         {QStringLiteral("addresses"), QStringLiteral("entries")}},
        {QStringLiteral("own entry file of 40,000 entries"), {entryFile, QString::number(FormatXmlAny)}, allPhases},
        {QStringLiteral("compressed entry file unpacking to 500 MB"),
         {folder + QStringLiteral("/crafted/many-elements.xqz"), QString::number(FormatXmlAny)}, {reading}},
        {QStringLiteral("CAHK workbook of 63 MB of cells (.xls)"),
         {folder + QStringLiteral("/xls/mulrk-63mb.xls"), QString::number(FormatHKG)}, {reading}},
        {QStringLiteral("CAHK workbook of 60 entry sheets, 38 MB unpacked (.xlsx)"),
         {folder + QStringLiteral("/xlsx/styled-entries.xlsx"), QString::number(FormatHKG)}, {reading}},
    };

    QTextStream out(stdout);
    SessionEndBench bench(setup, folder);
    double worstMs = 0;
    for (const Import &import : imports) {
        const Run whole = bench.run(import);
        out << import.name << ":\n";
        for (const QString &phase : import.phases) {
            const qint64 phaseNs = SessionEndBench::phaseNs(whole, phase);
            if (phaseNs < 0)
                Bench::stop(QStringLiteral("%1: no %2 phase").arg(import.name, phase));
            const Run ended = bench.run(import, phase, int(phaseNs / 3000000));
            const QString landed = SessionEndBench::requireObservedEnd(import, whole, ended);
            const double endedMs = ended.endedNs / 1e6;
            worstMs = qMax(worstMs, endedMs);
            const double teardownMs =
                (ended.phaseNs.value(QStringLiteral("released")) - ended.phaseNs.value(QStringLiteral("done"))) / 1e6;
            out << "  signal aimed a third into the " << phase << " phase (" << phaseNs / 1e6
                << " ms whole), landed in the " << landed << " phase; stored: "
                << (!ended.addressesCommitted ? "nothing"
                    : ended.addressesAfterSignal ? "clubs and persons (their commit under way at the signal)"
                                                 : "clubs and persons (committed before the signal)")
                << (!ended.sheetsCommitted ? ""
                    : ended.sheetsTakenBack ? " (sheets committed during the signal, then removed again)"
                                            : " and sheets")
                << "; ended after " << endedMs
                << " ms, ratio to the whole phase " << endedMs / (phaseNs / 1e6) << "; goal under " << GoalMs
                << " ms (not judged): " << (endedMs < GoalMs ? "met" : "missed") << "; of it " << teardownMs
                << " ms from the import's return to the lock let go (records freed, database closed)\n";
            out.flush();
        }
    }
    out << "every part of the file stored whole or not at all as its commit was announced, nothing begun "
           "after a signal, every lock released, every run ended the ordinary way: yes\n"
        << "longest end after a signal: " << worstMs << " ms (goal under " << GoalMs << " ms)\n";
    return 0;
}
