#pragma once
// The numbered checks of a score sheet. Check n owns bit n of the sheet's
// error and tested flag words, and its message lines start with "nn: ".

#include <QString>

enum SheetCheck {
    CheckAthletes = 0,
    CheckAgeClass = 1,
    CheckFigures = 2,
    CheckPassages = 3,
    CheckTurnsOnSpot = 4,
    CheckSeparate = 5
};

constexpr int checkBit(SheetCheck check)
{
    return 1 << int(check);
}

// One message line of a check: "nn: " + text + "\n".
inline QString checkLine(SheetCheck check, const QString &text)
{
    QString line;
    line.reserve(text.size() + 5);
    line += QLatin1Char(char('0' + int(check) / 10));
    line += QLatin1Char(char('0' + int(check) % 10));
    line += QLatin1String(": ");
    line += text;
    line += QLatin1Char('\n');
    return line;
}
