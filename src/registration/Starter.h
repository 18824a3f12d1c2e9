#pragma once
// The fixed-width row of one score sheet, as the older code read the table
// "starter" joined with the best performance of the sheet's stored team.
// The removal guards of the registration database still decide on it.

#include <QtGlobal>

struct Starter_t
{
    static constexpr int NameSize = 64;
    static constexpr int PlaceSize = 32;
    static constexpr int FigureSize = 8;
    static constexpr int AthleteCount = 6;
    static constexpr int FigureCount = 30;

    int ID = 0;
    int clubID = 0;
    char name[NameSize] = {};
    int athletes[AthleteCount] = {};
    int checksum = 0;
    int pbDate = 0;
    char pbPlace[PlaceSize] = {};
    int gender = 0;
    int discipline = 0;
    int ageClass = 0;
    quint16 pbBest = 0;
    quint16 given = 0;
    char figures[FigureCount][FigureSize] = {};
    int errorBits = 0;
    int testedBits = 0;
    int statusWord = 0;
    int startNumber = 0;
    int teamID = 0;
};
