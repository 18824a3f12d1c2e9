#pragma once
// The 30 figure positions of a score sheet, their common discipline and the
// figure-list checksum printed on every sheet and written into entry files.

#include "rulebook/FigureNumber.h"

#include <QVector>

class FigureProgram
{
public:
    static constexpr int Size = 30;

    FigureProgram();

    void clear();
    FigureNumber at(int index) const;
    bool setFigure(int index, const FigureNumber &figure);
    bool setFigure(int index, const QString &text);
    void updateDiscipline();
    bool fitsDiscipline(const FigureNumber &figure) const;
    bool isEmpty() const { return discipline == 0; }
    quint32 checksum() const;

    bool operator==(const FigureProgram &other) const { return figures == other.figures; }
    bool operator!=(const FigureProgram &other) const { return !(*this == other); }

    QVector<FigureNumber> figures;
    int discipline = 0;
};
