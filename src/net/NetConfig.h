#pragma once
// Where the update server and the competition calendar live. The one place
// that names the maker's web host; tests point it at a local server.

#include <QString>

namespace NetConfig {

// Scheme and host (and port) of the update and calendar server, without a
// closing "/", e.g. "http://www.tessro-morvik.de".
QString serverBase();
void setServerBase(const QString &base);

// Display name of the calendar's web site.
QString calendarSourceName();
// The "source" value of entries that come from the national calendar.
QString nationalCalendarSource();

} // namespace NetConfig
