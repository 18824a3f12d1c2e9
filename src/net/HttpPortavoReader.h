#pragma once
// The calendar of the maker's web service: a JSON array of competitions.

#include "net/HttpCompetitionReader.h"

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
    // One group per nation, in the order of first appearance; the work is
    // linear in the entries.
    static QList<QList<HttpCompetition>> groupByNation(const QList<HttpCompetition> &entries);

public slots:
    void dataFromHttp(QNetworkReply *reply);

private:
    void refuseAnswer(const QString &cause);
};
