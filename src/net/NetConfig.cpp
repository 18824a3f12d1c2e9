/*
 * Builds the web addresses from fixed host names, and keeps one server base for the whole process,
 * which setServerBase replaces without changing the other addresses.
 */
#include "net/NetConfig.h"

namespace {

QString &base()
{
    static QString value = QStringLiteral("https://www.tessro-morvik.de");
    return value;
}

} // namespace

namespace NetConfig {

QString serverBase()
{
    return base();
}

void setServerBase(const QString &value)
{
    base() = value;
    // A loop, since a value may end in several slashes: "host//" is stored as "host". An empty
    // value ends it at once.
    while (base().endsWith(QLatin1Char('/')))
        base().chop(1);
}

QString calendarSourceName()
{
    return QStringLiteral("kalender.tessro-morvik.de");
}

QString nationalCalendarSource()
{
    return QStringLiteral("kunstrad-kalender.de");
}

QString webHost()
{
    return QStringLiteral("www.tessro-morvik.de");
}

QString homepageUrl()
{
    return QStringLiteral("https://") + webHost();
}

QString tutorialsUrl()
{
    return homepageUrl() + QStringLiteral("/tutorials");
}

QString rulebookPagesUrl()
{
    return homepageUrl() + QStringLiteral("/reglement/");
}

QString supportAddress()
{
    return QStringLiteral("support@tessro-morvik.de");
}

} // namespace NetConfig
