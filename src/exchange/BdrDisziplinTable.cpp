/*
 * Turns an age class, discipline and gender into the name used in the team registration. One
 * constant table holds the rows, and the three-number lookup walks it from the top. The overload
 * for a team works out the age class for today, takes discipline and gender from the team's data
 * and hands all three to that lookup. Nothing here is changed at run time.
 */
#include "exchange/BdrDisziplinTable.h"

#include "files/Clock.h"
#include "registration/ACTeam.h"

// Each triple of age class, discipline and gender occurs once, so the order of the rows does not
// affect a lookup. A name does not identify a row: "2er Kunstradsport Schüler offen" stands for
// age classes 5, 4, 3 and 2, with the numbers 35, 37, 39 and 41. The number is not the position
// either, since 8 stands before 7 and 12 before 11.
const BdrDisziplinRow bdrDisziplinTable[50] = {
    {7, 1, 1, "1er Kunstradsport Elite Männer", 1},      {7, 1, 2, "1er Kunstradsport Elite Frauen", 2},
    {7, 2, 1, "2er Kunstradsport Elite offen", 3},       {7, 2, 2, "2er Kunstradsport Elite Frauen", 4},
    {7, 4, 1, "4er Kunstradsport Elite offen", 5},       {7, 4, 2, "4er Kunstradsport Elite Frauen", 6},
    {7, 6, 1, "6er Kunstradsport Elite offen", 8},       {7, 6, 2, "6er Kunstradsport Elite offen", 7},
    {7, 5, 2, "4er Einradsport Elite offen", 9},         {7, 5, 1, "4er Einradsport Elite offen", 10},
    {7, 7, 2, "6er Einradsport Elite offen", 12},        {7, 7, 1, "6er Einradsport Elite offen", 11},
    {6, 1, 1, "1er Kunstradsport Junioren", 13},         {6, 1, 2, "1er Kunstradsport Juniorinnen", 14},
    {6, 2, 1, "2er Kunstradsport Junioren offen", 15},   {6, 2, 2, "2er Kunstradsport Juniorinnen", 16},
    {6, 4, 1, "4er Kunstradsport Junioren offen", 17},   {6, 4, 2, "4er Kunstradsport Juniorinnen", 18},
    {6, 6, 1, "6er Kunstradsport Junioren offen", 19},   {6, 6, 2, "6er Kunstradsport Junioren offen", 20},
    {6, 5, 2, "4er Einradsport Juniorinnen", 21},        {6, 5, 1, "4er Einradsport Junioren offen", 22},
    {6, 7, 2, "6er Einradsport Junioren offen", 23},     {6, 7, 1, "6er Einradsport Junioren offen", 24},
    {5, 1, 1, "1er Kunstradsport Schüler", 25},          {5, 1, 2, "1er Kunstradsport Schülerinnen", 26},
    {4, 1, 1, "1er Kunstradsport Schüler U15", 27},      {4, 1, 2, "1er Kunstradsport Schülerinnen U15", 28},
    {3, 1, 1, "1er Kunstradsport Schüler U13", 29},      {3, 1, 2, "1er Kunstradsport Schülerinnen U13", 30},
    {2, 1, 1, "1er Kunstradsport Schüler U11", 31},      {2, 1, 2, "1er Kunstradsport Schülerinnen U11", 32},
    {1, 1, 1, "1er Kunstradsport Schüler U9", 33},       {1, 1, 2, "1er Kunstradsport Schülerinnen U9", 34},
    {5, 2, 1, "2er Kunstradsport Schüler offen", 35},    {5, 2, 2, "2er Kunstradsport Schülerinnen", 36},
    {4, 2, 1, "2er Kunstradsport Schüler offen", 37},    {4, 2, 2, "2er Kunstradsport Schülerinnen", 38},
    {3, 2, 1, "2er Kunstradsport Schüler offen", 39},    {3, 2, 2, "2er Kunstradsport Schülerinnen", 40},
    {2, 2, 1, "2er Kunstradsport Schüler offen", 41},    {2, 2, 2, "2er Kunstradsport Schülerinnen", 42},
    {5, 4, 1, "4er Kunstradsport Schüler offen", 43},    {5, 4, 2, "4er Kunstradsport Schülerinnen", 44},
    {5, 6, 1, "6er Kunstradsport Schüler offen", 45},    {5, 6, 2, "6er Kunstradsport Schüler offen", 46},
    {5, 5, 1, "4er Einradsport Schüler offen", 47},      {5, 5, 2, "4er Einradsport Schülerinnen", 48},
    {5, 7, 1, "6er Einradsport Schüler offen", 49},      {5, 7, 2, "6er Einradsport Schüler offen", 50},
};

QString bdrDisziplinName(int ageClass, int discipline, int gender)
{
    for (const BdrDisziplinRow &row : bdrDisziplinTable) {
        if (row.ageClass == ageClass && row.discipline == discipline && row.gender == gender)
            return QString::fromUtf8(row.name);
    }
    return QStringLiteral("unbekannt");
}

bool bdrDisziplinName(QString &name, ACTeam &team)
{
    // No row has age class 0, so a class that stays unset ends as "unbekannt".
    int ageClass = 0;
    const bool read = team.ageClass(ageClass, Clock::today(), 2);
    // The name is filled in even when the read failed, so callers must check the result before
    // they use it.
    name = bdrDisziplinName(ageClass, team.teamData().discipline, team.teamData().gender);
    return read;
}
