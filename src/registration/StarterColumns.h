#pragma once

#include <QString>
// The columns the entry list selects: a score sheet joined with its team's
// best performance, and their positions.

#define STARTER_JOIN_COLUMNS                                                                    \
    "SELECT starter.ID, starter.Verein, starter.SkName,starter.s0, starter.s1, starter.s2, "    \
    "starter.s3, starter.s4, starter.s5,starter.Prufsumme, starter.PbDatum, starter.PbOrt, "     \
    "starter.m_w, starter.Diszi, starter.AK ,starter.Bestleistung, starter.aufgestellt ,"      \
    "starter.u0, starter.u1, starter.u2, starter.u3, starter.u4, starter.u5, starter.u6, "      \
    "starter.u7, starter.u8, starter.u9, starter.u10 ,starter.u11, starter.u12, starter.u13, "  \
    "starter.u14, starter.u15, starter.u16, starter.u17, starter.u18, starter.u19, "           \
    "starter.u20,starter.u21, starter.u22, starter.u23, starter.u24, starter.u25, starter.u26, " \
    "starter.u27 ,starter.u28 ,starter.u29, starter.teamID , Teams.BestDatum, Teams.BestOrt, "  \
    "Teams.Best"

#define STARTER_JOIN_FROM " FROM starter LEFT JOIN Teams ON starter.teamID =  Teams.ID "

// The whole entry: the shared columns followed by the rest of its team's row.
#define STARTER_ENTRY_SELECT                                                                    \
    STARTER_JOIN_COLUMNS ", Teams.Name, Teams.Diszi, Teams.Email , Teams.s0, Teams.s1, Teams.s2, " \
    "Teams.s3, Teams.s4, Teams.s5, Teams.r1, Teams.r2" STARTER_JOIN_FROM

enum StarterColumn {
    ColID = 0, ColClub = 1, ColName = 2, ColAthlete0 = 3, ColChecksum = 9, ColPbDate = 10,
    ColPbPlace = 11, ColGender = 12, ColDiscipline = 13, ColAgeClass = 14, ColBest = 15,
    ColGiven = 16, ColFigure0 = 17, ColTeamID = 47, ColTeamBestDate = 48, ColTeamBestPlace = 49,
    ColTeamBest = 50
};

// " ORDER BY ..." with its closing semicolon for the order codes of the
// entry list (" ;" for none).
QString starterOrderClause(int order);
