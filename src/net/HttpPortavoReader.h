#pragma once
// The calendar of the maker's web service: a JSON array of competitions.

#include "net/HttpCompetitionReader.h"

#include <QHash>
#include <QList>

class QNetworkReply;

class HttpPortavoReader : public HttpCompetitionReader
{
    Q_OBJECT

public:
    // The nations of the world and a few more: an answer that names more is
    // no calendar, and would give the dialog a tab for each.
    static constexpr int maxNations = 300;

    HttpPortavoReader();

    QString sourceName() const override;
    void query(const QDate &from, const QDate &until) override;

    // The calendar's answer read into entries; the entries without a date
    // are left out. False when the body is no JSON array.
    static bool parse(const QByteArray &body, QList<HttpCompetition> &entries);
    // One group per nation, in the order of first appearance, each with its
    // entries in their order; at least one group, empty for no entries.
    // One hash lookup per entry: the work is linear in the entries however
    // many nations they name (an answer may name one per entry). Any entry
    // with a hashable `nation` will do.
    template<typename Entry>
    static QList<QList<Entry>> groupByNation(const QList<Entry> &entries)
    {
        QList<QList<Entry>> groups;
        QHash<decltype(Entry::nation), int> groupOfNation;
        for (const Entry &entry : entries) {
            const auto found = groupOfNation.constFind(entry.nation);
            int index = found != groupOfNation.constEnd() ? *found : -1;
            if (index < 0) {
                index = groups.size();
                groupOfNation.insert(entry.nation, index);
                groups.append(QList<Entry>());
            }
            groups[index].append(entry);
        }
        if (groups.isEmpty())
            groups.append(QList<Entry>());
        return groups;
    }

public slots:
    void dataFromHttp(QNetworkReply *reply);

private:
    void refuseAnswer(const QString &cause);
};
