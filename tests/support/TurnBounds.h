#pragma once
// What a test of long work reads from the runner's counters once the work
// is over: whether the work did its records with the event loop turning
// within the bounds, and what was counted, in words for the failure.

#include "files/LongWork.h"

#include <QString>

#include <limits>

namespace TestSupport {

// Records let go between two turns (or after the last one, before the work's
// command returns): those of a few steps' records, never a collection that
// grows with the data at once.
constexpr qint64 MostFreedBetweenTurns = 8 * LongWork::MaxStepsPerTurn;

// Empty when the records let go between two turns, the stretch after the
// last turn included, stayed within the bound; else how many.
inline QString freedOutOfBound(const LongWork::Counters &counted = LongWork::closedCounters())
{
    return counted.mostFreedBetweenTurns <= MostFreedBetweenTurns
        ? QString()
        : QStringLiteral("%1 records let go between two turns").arg(counted.mostFreedBetweenTurns);
}

// Bytes of a file read or written between two turns: the kilobyte steps of
// a turn's reading, or a turn's records written, with room; never a whole
// file of the kind the program reads or writes at once.
constexpr qint64 MostFileBytesBetweenTurns = 3 * 64 * 1024;

// Empty when the runner's counters saw at least leastBytes of a file read
// or written (the file went through the one road of each) and no more than
// their bound between two turns; else what they saw.
inline QString fileBytesOutOfBound(qint64 leastBytes, const LongWork::Counters &counted = LongWork::closedCounters())
{
    if (counted.bytes >= leastBytes && counted.mostBytesBetweenTurns <= MostFileBytesBetweenTurns)
        return QString();
    return QStringLiteral("%1 bytes (at least %2 due), at most %3 between two turns")
        .arg(counted.bytes)
        .arg(leastBytes)
        .arg(counted.mostBytesBetweenTurns);
}

// The database's steps (over the rows it visits) between two turns: a
// millisecond or so of its work, never a scan of a table that grows with
// the data.
constexpr qint64 MostVisitedBetweenTurns = 32768;

// Empty when the work did at least leastSteps records, at most the runner's
// bound of them and at most mostUnits units of work (rows the database
// stepped) between two turns, and let go no more records between them than
// their bound; else what was counted.
inline QString turnsOutOfBounds(qint64 leastSteps, qint64 mostUnits = std::numeric_limits<qint64>::max())
{
    const LongWork::Counters counted = LongWork::closedCounters();
    const QString what = QStringLiteral("%1 steps (at least %2 due), %3 turns, at most %4 steps, %5 rows and %6 records "
                                        "let go between two turns")
                             .arg(counted.steps)
                             .arg(leastSteps)
                             .arg(counted.turns)
                             .arg(counted.mostStepsBetweenTurns)
                             .arg(counted.mostUnitsBetweenTurns)
                             .arg(counted.mostFreedBetweenTurns);
    qInfo("%s", qPrintable(what));
    const bool held = counted.steps >= leastSteps && counted.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn
        && counted.mostUnitsBetweenTurns <= mostUnits && freedOutOfBound(counted).isEmpty();
    return held ? QString() : what;
}

} // namespace TestSupport
