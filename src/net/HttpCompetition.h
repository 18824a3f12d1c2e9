#pragma once
// One competition announced on the web calendar.

#include <QDate>
#include <QMetaType>
#include <QString>

struct HttpCompetition
{
    QDate date;
    QString name;
    QString text;
    QString place;
    QString nation; // three-letter code, "INT", or empty
    QString url;
    QString extra1;
    QString extra2;
    QString extra3;
};

Q_DECLARE_METATYPE(HttpCompetition)
