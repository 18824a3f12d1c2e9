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
    return QString::asprintf("%02d: ", int(check)) + text + QLatin1Char('\n');
}
