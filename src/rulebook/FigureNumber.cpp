#include "rulebook/FigureNumber.h"

const FigureNumber nullFigure;

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDisciplineDigit(QChar c)
{
    switch (c.unicode()) {
    case '1': case '2': case '4': case '5': case '6': case '7':
        return true;
    default:
        return false;
    }
}

} // namespace

// Same language as the pattern "[124567][0-9]{3}[a-z][a]{,1}" matched as a
// whole; checked by hand because the score-sheet checks call this for every
// figure they touch and a regular expression would allocate each time.
bool isValidFigureNumber(const QString &text)
{
    const int length = text.size();
    if (length != 5 && length != 6)
        return false;
    if (!isDisciplineDigit(text.at(0)))
        return false;
    for (int i = 1; i < 4; ++i) {
        if (!isAsciiDigit(text.at(i)))
            return false;
    }
    const QChar letter = text.at(4);
    if (letter < QLatin1Char('a') || letter > QLatin1Char('z'))
        return false;
    return length == 5 || text.at(5) == QLatin1Char('a');
}

FigureNumber &FigureNumber::set(const QString &text)
{
    if (isValidFigureNumber(text))
        m_text = text;
    else
        m_text.clear();
    return *this;
}

int FigureNumber::discipline() const
{
    if (m_text.isEmpty())
        return 0;
    const int digit = m_text.at(0).digitValue();
    switch (digit) {
    case 1: case 2: case 4: case 5: case 6: case 7:
        return digit;
    default:
        return 0;
    }
}

// A stored figure is empty or valid, so its first four characters are
// ASCII digits.
int FigureNumber::number() const
{
    if (m_text.isEmpty())
        return 0;
    int n = 0;
    for (int i = 0; i < 4; ++i)
        n = n * 10 + (m_text.at(i).unicode() - '0');
    return n;
}
