#pragma once
// A figure of the rulebook catalogue, lists of them, and the filter of a
// catalogue search.

#include "rulebook/FigureNumber.h"

#include <QList>
#include <QMetaType>
#include <QString>

class ACFigure
{
public:
    ACFigure() { clear(); }

    void clear();
    bool isValid() const { return number.isSet() && !text.isEmpty(); }

    // Figures are found in lists by their number alone.
    bool operator==(const ACFigure &other) const { return number == other.number; }
    bool operator!=(const ACFigure &other) const { return !(*this == other); }

    FigureNumber number;
    QString text;
    double points = 0.0;
};

using ACFigureList = QList<ACFigure>;

Q_DECLARE_METATYPE(ACFigure)
Q_DECLARE_METATYPE(ACFigureList)

struct FigureQuery
{
    QString number;
    int discipline = 0;
    QString text;
    double pointsFrom = 0.0;
    double pointsTo = 0.0;
    double points = 0.0;
};
