#include "files/Clock.h"

namespace {
QDateTime fixedNow;
}

namespace Clock {

QDateTime now()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

// Asking for the local date reads the time zone file, and a re-check of
// all score sheets asks once per sheet: the date is kept together with the
// span of UTC milliseconds it covers.
QDate today()
{
    if (fixedNow.isValid())
        return fixedNow.date();
    thread_local QDate kept;
    thread_local qint64 keptFrom = 0;
    thread_local qint64 keptUntil = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    if (utcMs < keptFrom || utcMs >= keptUntil) {
        kept = QDateTime::fromMSecsSinceEpoch(utcMs).date();
        keptFrom = QDateTime(kept, QTime(0, 0)).toMSecsSinceEpoch();
        keptUntil = QDateTime(kept.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    }
    return kept;
}

void setNow(const QDateTime &fixed)
{
    fixedNow = fixed;
}

void advanceMs(qint64 ms)
{
    if (fixedNow.isValid())
        fixedNow = fixedNow.addMSecs(ms);
}

bool isFixed()
{
    return fixedNow.isValid();
}

} // namespace Clock
