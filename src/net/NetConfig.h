#pragma once
// Where the update server and the competition calendar live, and the maker's
// web pages and support address. The one place that names the maker's web
// host; tests point the server at a local one.

#include <QString>

namespace NetConfig {

// Scheme and host (and port) of the update and calendar server, without a
// closing "/", e.g. "https://www.tessro-morvik.de". An update installer
// starts only when it came over https.
QString serverBase();
void setServerBase(const QString &base);

// Display name of the calendar's web site.
QString calendarSourceName();
// The "source" value of entries that come from the national calendar.
QString nationalCalendarSource();

// The maker's web host (no scheme), the product's home page and tutorials
// page on it (https), and the maker's support e-mail address.
QString webHost();
QString homepageUrl();
QString tutorialsUrl();
// The rulebook pages, where files missing from a language folder are found.
QString rulebookPagesUrl();
QString supportAddress();

} // namespace NetConfig
