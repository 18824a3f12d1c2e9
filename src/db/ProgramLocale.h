#pragma once
// The locale of the language the user chose for the program's texts. Dates
// that a user reads or prints follow it, not the computer's settings, so
// that a German sheet printed on an English computer reads German
// throughout. The application shell sets it whenever it loads the texts of
// a language; before that the program speaks German, its own language.

#include <QLocale>
#include <QString>

class QDate;

namespace ProgramLocale {

// The locale of a language folder's code: a country code ("DE", "GB") gives
// the country's main language, else a language code ("de", "en"); German for
// a code that names neither.
QLocale forLanguage(const QString &code);

void setLanguage(const QString &code);
QLocale locale();

// The date in the short form of the program's language with the full year:
// "13.12.2026" in German, "13/12/2026" in British English.
QString shortDate(const QDate &date);
// The toolkit's text form of a date with the day and month names of the
// program's language: "Sa. Mai 20 2017", "Sat May 20 2017".
QString textDate(const QDate &date);

} // namespace ProgramLocale
