#pragma once
// The federation's discipline names of the team registration, by age class,
// discipline and gender, with the federation's own numbers. These are not
// the category labels of the entry file (BdrFormat.h): several names differ.

#include <QString>

class ACTeam;

struct BdrDisziplinRow
{
    int ageClass;
    int discipline;
    int gender;
    const char *name; // UTF-8
    int number;
};

extern const BdrDisziplinRow bdrDisziplinTable[50];

// The name of a category; "unbekannt" when the table has no row for it.
QString bdrDisziplinName(int ageClass, int discipline, int gender);
// The name of a loaded team's category, by its age class today; false when
// the team's members could not be read (the reason in its readFailure).
[[nodiscard]] bool bdrDisziplinName(QString &name, ACTeam &team);
