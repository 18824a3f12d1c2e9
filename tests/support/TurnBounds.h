#pragma once
// What a test of long work reads from the runner's counters once the work
// is over: whether the work did its records with the event loop turning
// within the bounds, and what was counted, in words for the failure.

#include "files/LongWork.h"

#include <QString>

#include <limits>

namespace TestSupport {

// Empty when the work did at least leastSteps records, at most the runner's
// bound of them and at most mostUnits units of work (rows the database
// stepped) between two turns; else what was counted.
inline QString turnsOutOfBounds(qint64 leastSteps, qint64 mostUnits = std::numeric_limits<qint64>::max())
{
    const LongWork::Counters counted = LongWork::closedCounters();
    const QString what = QStringLiteral("%1 steps (at least %2 due), %3 turns, at most %4 steps and %5 rows between two turns")
                             .arg(counted.steps)
                             .arg(leastSteps)
                             .arg(counted.turns)
                             .arg(counted.mostStepsBetweenTurns)
                             .arg(counted.mostUnitsBetweenTurns);
    qInfo("%s", qPrintable(what));
    const bool held = counted.steps >= leastSteps
        && counted.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn && counted.mostUnitsBetweenTurns <= mostUnits;
    return held ? QString() : what;
}

} // namespace TestSupport
