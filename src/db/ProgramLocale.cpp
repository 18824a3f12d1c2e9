/*
 * Keeps one locale for the whole process and formats dates with it. setLanguage() replaces it with
 * what forLanguage() finds for a code, which is tried as a country first, then as a language,
 * before German is taken.
 */
#include "db/ProgramLocale.h"

#include <QDate>

namespace ProgramLocale {

namespace {

QLocale programLanguage()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

QLocale &current()
{
    static QLocale chosen = programLanguage();
    return chosen;
}

bool fromCountry(const QString &code, QLocale *out)
{
    const QString suffix = QLatin1Char('_') + code.toUpper();
    for (int country = QLocale::AnyCountry + 1; country <= QLocale::LastCountry; ++country) {
        const QLocale candidate(QLocale::AnyLanguage, QLocale::Country(country));
        // QLocale falls back on another locale for a country it has no data for, so the country is
        // compared too; "DE" matches the name "de_DE".
        if (candidate.country() == country && candidate.name().endsWith(suffix)) {
            *out = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

QLocale forLanguage(const QString &code)
{
    if (code.size() != 2)
        return programLanguage();
    QLocale found;
    if (fromCountry(code, &found))
        return found;
    const QLocale language(code.toLower());
    return language.language() != QLocale::C ? language : programLanguage();
}

void setLanguage(const QString &code)
{
    current() = forLanguage(code);
}

QLocale locale()
{
    return current();
}

QString shortDate(const QDate &date)
{
    // A format such as "dd.MM.yy" becomes "dd.MM.yyyy"; one that has "yyyy" already is left alone,
    // since replacing each "yy" would double it.
    QString format = current().dateFormat(QLocale::ShortFormat);
    // Printed sheets are kept for years: a two-digit year would be ambiguous.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return current().toString(date, format);
}

QString textDate(const QDate &date)
{
    return current().toString(date, QStringLiteral("ddd MMM d yyyy"));
}

} // namespace ProgramLocale
