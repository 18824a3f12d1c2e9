#pragma once
// What every benchmark shares: the size from the command line, the program's
// log switched on as when the program runs, both sides run alternately
// after a warm-up, and the minimum and median of the rounds.

#include "db/DebugLog.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Bench {

// The program's own open flags (DalvoDB), so that the raw side runs the
// same SQLite configuration.
constexpr int OpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;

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
                       const QString &oursName, const Samples &ours)
{
    out << phase << ": raw min " << raw.minMs() << " ms median " << raw.medianMs() << " ms; "
        << oursName << " min " << ours.minMs() << " ms median " << ours.medianMs()
        << " ms; ratio min " << ours.minMs() / raw.minMs() << " median "
        << ours.medianMs() / raw.medianMs() << "\n";
}

inline qint64 elapsed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

} // namespace Bench
