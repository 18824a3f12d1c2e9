#pragma once
// What every benchmark shares: the size from the command line, the program's
// log switched on as when the program runs, both sides run alternately
// after a warm-up, and the minimum and median of the rounds.

#include "files/Clock.h"
#include "files/DebugLog.h"
#include "files/Dialogs.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"
#include "StoredRows.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Bench {

// A step of the program's side that failed would leave nothing to
// measure: the bench stops there.
inline void require(bool done, const char *step)
{
    if (!done)
        qFatal("bench: %s failed", step);
}

// The program's own open flags (DalvoDB), so that the raw side runs the
// same SQLite configuration.
constexpr int OpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;

// The lists sort as on a club office's desktop: in the C locale texts
// compare character by character, which a user's German desktop never does.
inline void useClubOfficeLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The first argument, when it is a positive number; the default otherwise.
inline int sizeArgument(int argc, char **argv, int fallback)
{
    const int size = argc > 1 ? std::atoi(argv[1]) : 0;
    return size > 0 ? size : fallback;
}

// Small sizes are a smoke run (CI): one round is enough there.
inline int roundsFor(int size)
{
    return size >= 5000 ? 7 : 1;
}

inline void logOn(const QString &folder)
{
    installDebugLog(folder + QStringLiteral("/Tessro2008.log"));
}

class Samples
{
public:
    void add(qint64 ns) { m_ns.append(ns); }
    double minMs() const { return *std::min_element(m_ns.begin(), m_ns.end()) / 1e6; }
    double medianMs() const
    {
        QVector<qint64> sorted = m_ns;
        std::sort(sorted.begin(), sorted.end());
        const int n = sorted.size();
        return (n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2) / 1e6;
    }

private:
    QVector<qint64> m_ns;
};

// One run of a side returns the time of each of its phases.
using Side = std::function<QVector<qint64>()>;

// One warm-up run of each side, then the rounds, each side going first in
// every other round.
inline void alternate(int rounds, const Side &raw, const Side &ours, QVector<Samples> &rawSamples,
                      QVector<Samples> &ourSamples)
{
    raw();
    ours();
    for (int round = 0; round < rounds; ++round) {
        const bool rawFirst = round % 2 == 0;
        const QVector<qint64> first = rawFirst ? raw() : ours();
        const QVector<qint64> second = rawFirst ? ours() : raw();
        const QVector<qint64> &r = rawFirst ? first : second;
        const QVector<qint64> &o = rawFirst ? second : first;
        rawSamples.resize(r.size());
        ourSamples.resize(o.size());
        for (int p = 0; p < r.size(); ++p) {
            rawSamples[p].add(r.at(p));
            ourSamples[p].add(o.at(p));
        }
    }
}

inline void printPhase(QTextStream &out, const QString &phase, const Samples &raw,
                       const QString &oursName, const Samples &ours, const QString &rawName = QStringLiteral("raw"))
{
    out << phase << ": " << rawName << " min " << raw.minMs() << " ms median " << raw.medianMs() << " ms; "
        << oursName << " min " << ours.minMs() << " ms median " << ours.medianMs()
        << " ms; ratio min " << ours.minMs() / raw.minMs() << " median "
        << ours.medianMs() / raw.medianMs() << "\n";
}

// The program's resident memory now.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// The most this process has held resident so far, in kilobytes.
inline qint64 peakKilobytes()
{
    struct rusage usage {};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

// The benchmark run again with these arguments as a side in a process of
// its own, so that its peak memory is the side's alone: what it printed, or
// nothing when it failed.
inline QByteArray runSide(const QStringList &arguments)
{
    QProcess side;
    side.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    side.start(QCoreApplication::applicationFilePath(), arguments);
    if (!side.waitForFinished(-1) || side.exitStatus() != QProcess::NormalExit || side.exitCode() != 0)
        return QByteArray();
    return side.readAllStandardOutput();
}

// A fixture maker of tools/ run with its arguments.
inline bool runScript(const QString &script, const QStringList &arguments)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{TestSupport::sourcePath(script)} + arguments);
    return python.waitForFinished(600000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

inline qint64 elapsed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

// What the import benchmarks share: the entries they generate, the set-up
// of a run (log, answers, rulebook) and the comparison of an import of a
// size and of ten times that size, each round into fresh databases.

// Every box of a run takes its default button; the boxes are counted, and
// the text of the last one kept.
class DefaultAnswers : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        ++boxes;
        lastText = request.text;
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }
    int boxes = 0;
    QString lastText;
};

// One person per entry, ten entries per club.
constexpr int EntriesPerClub = 10;

inline QString clubName(int club)
{
    QString letters;
    for (int n = club + 1; n > 0; n /= 26)
        letters.prepend(QChar('a' + n % 26));
    return QStringLiteral("Radsportverein ") + letters;
}

inline QString firstName(int entry)
{
    return QStringLiteral("Vorname%1").arg(entry);
}

inline QString lastName(int entry)
{
    return QStringLiteral("Nachname%1").arg(entry);
}

inline QString licence(int entry)
{
    return QString::number(10000000000LL + entry);
}

// The CREATE statements of a fresh registration database, its tables and
// then the indexes the program keeps on them, for the raw side.
inline QString registrationSchema(const QString &scratchFile)
{
    MeldeListeDB db;
    require(db.open(scratchFile, false), "open");
    QueryResult result;
    require(db.query("SELECT sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL "
                     "ORDER BY type = 'index', rowid;",
                     result),
            "schema");
    QString sql;
    for (const QStringList &row : qAsConst(result.rows))
        sql += row.value(0) + QStringLiteral(";\n");
    return sql;
}

// One import of a number of entries into the database file: the time of
// the import alone and the number of sheets it stored.
struct ImportResult
{
    qint64 ns = 0;
    int stored = 0;
};
using ImportSide = std::function<ImportResult(const QString &database, int entries)>;

class ImportBench
{
public:
    // The first argument is the smaller size (default 2,000 entries); the
    // larger one is ten times that. The program runs on the computer's
    // clock, and so does the benchmark (a fixed clock would cost every log
    // line a time-zone lookup the program never makes): the generated files
    // and readers use the current rule year, and the rulebook is of that
    // year and holds their figures.
    ImportBench(int argc, char **argv)
        : small(sizeArgument(argc, argv, 2000)), large(small * 10), ruleYear(Clock::today().year()),
          m_out(stdout)
    {
        logOn(m_dir.path());
        Dialogs::setHandler(&m_answers);
        RulebookBuilder::Variant variant =
            RulebookBuilder::standard(QStringLiteral("01.01.%1").arg(ruleYear));
        // Singles' figures, and pairs' on two wheels and on one.
        for (int group = 20; group < 50; ++group) {
            for (const char *figure : {"10%1a", "20%1a", "22%1a"})
                variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('%1', 'Testfigur', 1.0);")
                                               .arg(QString::fromLatin1(figure).arg(figure[1] == '2' ? group + 50 : group));
        }
        const QString rulebook = m_dir.filePath(QStringLiteral("Reglement.ldb"));
        RulebookBuilder::build(rulebook, variant);
        rules.open(rulebook, true);
        schema = registrationSchema(m_dir.filePath(QStringLiteral("schema.ldb")));
    }

    ~ImportBench() { Dialogs::setHandler(nullptr); }

    QString folder() const { return m_dir.path(); }
    const DefaultAnswers &answers() const { return m_answers; }

    // Both sides at both sizes, alternating after a warm-up; prints the
    // times, ratios, entries per second and the growth for ten times the
    // entries.
    void run(const ImportSide &raw, const QString &oursName, const ImportSide &ours)
    {
        compare(QStringLiteral("raw"), raw, oursName, ours);
        m_out << "goal: " << oursName << " at most " << GoalRatio << " times raw\n";
        m_out.flush();
    }

    // The project's goals for an import.
    static constexpr int GoalEntriesPerSecond = 20000;
    static constexpr double GoalRatio = 2.5;

    // The same, with another side as the baseline.
    void compare(const QString &baseName, const ImportSide &base, const QString &oursName, const ImportSide &ours)
    {
        const int rounds = roundsFor(large);
        m_out << oursName << " against " << baseName << ":\n";
        const Samples smallRuns = measure(rounds, small, baseName, base, oursName, ours);
        const Samples largeRuns = measure(rounds, large, baseName, base, oursName, ours);
        m_out << "growth of " << oursName << " for 10x the entries (goal at most 11): min "
              << largeRuns.minMs() / smallRuns.minMs() << ", median " << largeRuns.medianMs() / smallRuns.medianMs()
              << "\n"
              << "message boxes answered: " << m_answers.boxes << "\n";
        m_out.flush();
    }

    const int small;
    const int large;
    const int ruleYear;
    ReglementDB rules;
    QString schema;

private:
    Samples measure(int rounds, int entries, const QString &baseName, const ImportSide &raw, const QString &oursName,
                    const ImportSide &ours)
    {
        int rawStored = 0;
        int ourStored = 0;
        auto inFreshFolder = [entries](const ImportSide &side, int &stored) {
            return [side, entries, &stored]() {
                QTemporaryDir dir;
                const ImportResult result = side(dir.filePath(QStringLiteral("bench.ldb")), entries);
                stored = result.stored;
                return QVector<qint64>{result.ns};
            };
        };
        QVector<Samples> rawSamples;
        QVector<Samples> ourSamples;
        alternate(rounds, inFreshFolder(raw, rawStored), inFreshFolder(ours, ourStored), rawSamples, ourSamples);
        // A side that stored less did less work: no ratio compares them.
        if (rawStored != ourStored)
            stop(QStringLiteral("%1 stored %2 sheets of %3, %4 stored %5")
                     .arg(baseName)
                     .arg(rawStored)
                     .arg(entries)
                     .arg(oursName)
                     .arg(ourStored));
        m_out << "entries: " << entries << " (sheets stored: " << baseName << " " << rawStored << ", " << oursName
              << " " << ourStored << "; rounds " << rounds << ")\n";
        printPhase(m_out, QStringLiteral("  time"), rawSamples.first(), oursName, ourSamples.first(), baseName);
        m_out << "  entries per second (best round, goal at least " << GoalEntriesPerSecond << "): "
              << qRound(entries / (ourSamples.first().minMs() / 1000.0)) << "\n";
        return ourSamples.first();
    }

    QTemporaryDir m_dir;
    DefaultAnswers m_answers;
    QTextStream m_out;
};

} // namespace Bench
