#include "print/ZoomFactorValidator.h"

#include <QLocale>

namespace {
const int MaxIntegerDigits = 4;
}

ZoomFactorValidator::ZoomFactorValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State ZoomFactorValidator::validate(QString &input, int &pos) const
{
    const bool percent = input.endsWith(QLatin1Char('%'));
    if (percent)
        input.chop(1);
    const State state = QDoubleValidator::validate(input, pos);
    if (percent)
        input.append(QLatin1Char('%'));
    if (state != Intermediate)
        return state;
    const int point = input.indexOf(QLocale::system().decimalPoint());
    if (point < 0)
        return input.size() > MaxIntegerDigits ? Invalid : Intermediate;
    return point > MaxIntegerDigits ? Invalid : Intermediate;
}
