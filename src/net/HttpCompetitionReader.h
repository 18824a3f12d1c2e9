#pragma once
// A source of the competition calendar: asked for a range of days, it
// delivers the competitions it knows, one list per nation.

#include "net/HttpCompetition.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPixmap>

class HttpCompetitionReader : public QObject
{
    Q_OBJECT

public:
    HttpCompetitionReader() = default;

    bool inRange(const QDate &date) const;
    void deliver(QList<HttpCompetition> &group);
    QPixmap sourceIcon() const { return icon; }

public slots:
    virtual QString sourceName() const = 0;
    virtual void query(const QDate &from, const QDate &until) = 0;

signals:
    void competitionsReceived(QList<HttpCompetition> &result);

protected:
    QDate from;
    QDate until;
    QPixmap icon;
    bool error = false;
    QString errorCause; // why the last answer could not be read, when known
    bool dontAskAgain = false;
};
