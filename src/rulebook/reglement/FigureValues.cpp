/*
 * Lets a figure number hold only text that passes one pattern, so that discipline and number take
 * an empty text as unset and answer 0.
 */
#include "FigureValues.h"

#include "DalvoHelpers.h"

#include <QRegExp>

bool isValidFigureNumber(const QString &text)
{
    // {,1} means none or one in QRegExp: 1001a and 1001aa match, 1001ab and 3001a do not.
    static const QRegExp pattern(QStringLiteral("[124567][0-9]{3}[a-z][a]{,1}"),
                                 Qt::CaseSensitive, QRegExp::RegExp);
    return pattern.exactMatch(text);
}

FigureNumber &FigureNumber::set(const QString &text)
{
    m_text = isValidFigureNumber(text) ? text : QString();
    return *this;
}

int FigureNumber::discipline() const
{
    if (m_text.isEmpty())
        return 0;
    const int digit = m_text.at(0).digitValue();
    return (digit == 1 || digit == 2 || (digit >= 4 && digit <= 7)) ? digit : 0;
}

int FigureNumber::number() const
{
    return m_text.isEmpty() ? 0 : stringToInt(m_text);
}

void ACFigure::clear()
{
    number = FigureNumber();
    text.clear();
    points = 0.0;
}
