#pragma once
// The judges' result of one start: the marks per figure position, the
// deductions, the jury and the times.

#include <QDateTime>
#include <QString>
#include <QVector>

struct JudgementCell
{
    enum Column { ColX, ColW, ColS, ColO, ColP, ColT, ColTP };

    void clear() { *this = JudgementCell(); }
    bool operator==(const JudgementCell &other) const;
    bool operator!=(const JudgementCell &other) const { return !(*this == other); }
    bool isEmpty() const { return *this == JudgementCell(); }
    int value(int column) const;
    QString text(int column, bool skipZero) const;

    quint8 X = 0;
    quint8 W = 0;
    quint8 S = 0;
    quint8 O = 0;
    quint8 P = 0;
    quint8 T = 0;
    quint16 TP = 0;
};

struct JudgementTimes
{
    bool isSet() const;

    int total = 0;
    qint8 u1 = 0;
    qint8 u2 = 0;
    qint8 u3 = 0;
    qint8 u4 = 0;
    qint8 u5 = 0;
    qint8 u6 = 0;
};

class ACJudgementData
{
public:
    // Cell 0 stands before the first figure, cells 1 to 30 are the figure
    // positions and cell 31 follows the last one.
    static constexpr int CellCount = 32;

    ACJudgementData() : cells(CellCount) {}

    JudgementCell sums() const;
    int tacticalPoints() const { return sums().TP; }

    int SkID = 0;
    int WettID = 0;
    int Startnummer = 0;
    QDateTime timeStamp;
    int jury = 0;
    int state = 0;
    int AbzugSchw = 0;
    int AbzugAusf = 0;
    QVector<JudgementCell> cells;
    QString Ansager;
    QString Schreiber;
    QString Obmann;
    JudgementTimes times;
    int ID = 0;
};
