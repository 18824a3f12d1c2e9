/*
 * Compares and formats the marks of a judgement cell by column number and adds up the cells of a
 * whole start.
 */
#include "registration/ACJudgementData.h"

#include "db/DalvoHelpers.h"

bool JudgementCell::operator==(const JudgementCell &other) const
{
    return X == other.X && W == other.W && S == other.S && O == other.O && P == other.P
        && T == other.T && TP == other.TP;
}

int JudgementCell::value(int column) const
{
    switch (column) {
    case ColX: return X;
    case ColW: return W;
    case ColS: return S;
    case ColO: return O;
    case ColP: return P;
    case ColT: return T;
    case ColTP: return TP;
    default: return 0;
    }
}

QString JudgementCell::text(int column, bool skipZero) const
{
    const int v = value(column);
    if (skipZero && v == 0)
        return QString();
    if (column == ColTP)
        return QString::fromLatin1(pointsText(v));
    if (column == ColT)
        return QLatin1Char('+') + QString::number(v);
    return QString::number(v);
}

// The total counts when it is anything but 0, the six parts only when positive: a u1 of -1 alone
// leaves the times unset.
bool JudgementTimes::isSet() const
{
    return total != 0 || u1 > 0 || u2 > 0 || u3 > 0 || u4 > 0 || u5 > 0 || u6 > 0;
}

JudgementCell ACJudgementData::sums() const
{
    // P and T are not added and stay 0 in the result. The eight-bit columns add modulo 256, so 200
    // + 100 gives 44.
    JudgementCell sum;
    for (const JudgementCell &cell : cells) {
        sum.X = quint8(sum.X + cell.X);
        sum.W = quint8(sum.W + cell.W);
        sum.S = quint8(sum.S + cell.S);
        sum.O = quint8(sum.O + cell.O);
        sum.TP = quint16(sum.TP + cell.TP);
    }
    return sum;
}
