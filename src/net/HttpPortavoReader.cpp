/*
 * Asks a web service for the competitions between two dates and turns its JSON answer into entries
 * grouped by nation. query() completes the dates, clears the error state and gives HttpEngine the
 * slot dataFromHttp(), which parses, groups and passes one list per nation to deliver(). An answer
 * that was cut off or names too many nations goes to refuseAnswer(), which delivers one empty list
 * instead.
 */
#include "net/HttpPortavoReader.h"

#include "files/Clock.h"
#include "files/ProgramEnd.h"
#include "net/HttpEngine.h"
#include "net/NetConfig.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

HttpCompetition readEntry(const QJsonObject &object)
{
    HttpCompetition entry;
    const QJsonValue date = object.value(QLatin1String("date"));
    entry.date = QDate::fromString(date.toString(), QStringLiteral("yyyy-MM-dd"));
    entry.name = object.value(QLatin1String("name")).toString();
    entry.place = object.value(QLatin1String("place")).toString();
    entry.nation = object.value(QLatin1String("nation")).toString();
    entry.url = object.value(QLatin1String("url")).toString();
    // Three conditions must meet: "Halle (INT)" listed under GER by the national calendar's source
    // moves to INT, and so to the INT group. The same place from another source stays under GER.
    if (entry.place.contains(QLatin1String("(INT)")) && entry.nation == QLatin1String("GER")
        && object.value(QLatin1String("source")).toString() == NetConfig::nationalCalendarSource())
        entry.nation = QStringLiteral("INT");
    return entry;
}

bool hasDate(const QJsonObject &object)
{
    const QJsonValue date = object.value(QLatin1String("date"));
    // A date that is present but does not fit yyyy-MM-dd passes here and becomes an invalid QDate
    // in readEntry().
    return !date.isUndefined() && !date.isNull();
}

} // namespace

HttpPortavoReader::HttpPortavoReader()
{
    icon.load(QStringLiteral("DE/flag.png"));
}

QString HttpPortavoReader::sourceName() const
{
    return NetConfig::calendarSourceName();
}

void HttpPortavoReader::query(const QDate &first, const QDate &last)
{
    from = first;
    until = last;
    // The start is settled first because the end may be derived from it. With today 10 May and no
    // dates given, the span is 9 to 11 May; with just the end given as 10 May, it starts on 8 May.
    if (!from.isValid())
        from = until.isValid() ? until.addDays(-2) : Clock::today().addDays(-1);
    if (!until.isValid())
        until = from.addDays(2);
    error = false;
    errorCause.clear();
    const QString address = QStringLiteral("%1?FROM=%2&UNTIL=%3")
                                .arg(NetConfig::serverBase() + QStringLiteral("/calendarquery.php"),
                                     from.toString(QStringLiteral("yyyy-MM-dd")),
                                     until.toString(QStringLiteral("yyyy-MM-dd")));
    // The text is what SLOT() would produce and the compiler does not check it, so it must follow
    // the slot's name and signature.
    HttpEngine::instance()->get(QUrl(address, QUrl::TolerantMode), this, "1dataFromHttp(QNetworkReply *)");
}

bool HttpPortavoReader::parse(const QByteArray &body, QList<HttpCompetition> &entries)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qDebug() << "error parsing data" << parseError.errorString();
        return false;
    }
    if (!document.isArray()) {
        qDebug() << "JSON data ok, but not an array --> wrong format";
        return false;
    }
    const QJsonArray array = document.array();
    qDebug("isArray: %d count %d", 1, int(array.size()));
    // Once the program is asked to end, nothing more of the answer is read
    // and nothing of it is shown.
    for (const QJsonValue &element : array) {
        if (ProgramEnd::requested())
            return false;
        // An element that is no object becomes an empty one, has no date and is left out.
        const QJsonObject object = element.toObject();
        if (hasDate(object))
            entries.append(readEntry(object));
    }
    return true;
}

void HttpPortavoReader::dataFromHttp(QNetworkReply *reply)
{
    if (!reply || ProgramEnd::requested())
        return;
    if (reply->error() != QNetworkReply::NoError)
        error = true;
    // Nothing of a cut-off answer is read.
    if (HttpEngine::isCutOff(reply)) {
        refuseAnswer(HttpEngine::failureText(reply));
        return;
    }
    QList<HttpCompetition> entries;
    if (!parse(reply->readAll(), entries))
        return;
    QList<QList<HttpCompetition>> groups = groupByNation(entries);
    // 300 groups pass, 301 are refused as a whole. An answer without entries still has one empty
    // group, so deliver() is called for it too.
    if (groups.size() > maxNations) {
        refuseAnswer(tr("Die Antwort nennt %1 Nationen, mehr als ein Kalender kennt; sie wird nicht angezeigt.")
                         .arg(groups.size()));
        return;
    }
    for (QList<HttpCompetition> &group : groups)
        deliver(group);
}

// The notice tells why the calendar stays empty.
void HttpPortavoReader::refuseAnswer(const QString &cause)
{
    error = true;
    errorCause = cause;
    QList<HttpCompetition> none;
    deliver(none);
}
