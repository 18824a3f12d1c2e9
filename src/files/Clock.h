#pragma once
// The program's notion of "now". Validity checks, ages and the debug log's
// flush rule read the time here, so that tests can fix it.

#include <QDate>
#include <QDateTime>

namespace Clock {

QDateTime now();
QDate today();

// Fixes the time for tests; an invalid date-time returns to the system clock.
void setNow(const QDateTime &fixed);
void advanceMs(qint64 ms);
bool isFixed();

} // namespace Clock
