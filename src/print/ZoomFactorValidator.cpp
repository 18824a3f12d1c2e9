/*
 * Checks a typed zoom percentage on top of QDoubleValidator: a final "%" is set aside for the base
 * check and put back, then an unfinished number is refused once its integer part grows too long.
 */
#include "print/ZoomFactorValidator.h"

#include "db/ProgramLocale.h"

namespace {
const int MaxIntegerDigits = 4;
}

ZoomFactorValidator::ZoomFactorValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setLocale(numberLocale());
}

QLocale ZoomFactorValidator::numberLocale()
{
    QLocale locale = ProgramLocale::locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QValidator::State ZoomFactorValidator::validate(QString &input, int &pos) const
{
    const bool percent = input.endsWith(QLatin1Char('%'));
    if (percent)
        input.chop(1);
    const State state = QDoubleValidator::validate(input, pos);
    if (percent)
        input.append(QLatin1Char('%'));
    // Only Intermediate is narrowed further: with a decimal comma, "1234,5" has its point at index
    // 4 and stays editable, "12345,6" has it at 5 and is refused.
    if (state != Intermediate)
        return state;
    const int point = input.indexOf(locale().decimalPoint());
    if (point < 0)
        return input.size() > MaxIntegerDigits ? Invalid : Intermediate;
    return point > MaxIntegerDigits ? Invalid : Intermediate;
}
