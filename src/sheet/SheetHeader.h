#pragma once
// The header texts of one score sheet and its competition, as printed on the
// sheet and the entry form and shown by the editor and the lists.

#include "db/Competition.h"

#include <QString>

struct SheetHeader
{
    QString clubNames;
    QString federationNames;
    QString bestPoints;
    QString bestPlace;
    QString bestDate;
    QString categoryText;
    QString difficultyText;
    QString sheetName;
    QString checksumText;
    QString startNumberText;
    Competition competition;
};
