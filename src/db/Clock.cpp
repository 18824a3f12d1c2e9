/*
 * Gives the present time from the system's clock, unless a valid fixed time was set, which stands
 * still until advanced.
 */
#include "db/Clock.h"

namespace {
QDateTime fixedNow;
}

namespace Clock {

QDateTime now()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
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
