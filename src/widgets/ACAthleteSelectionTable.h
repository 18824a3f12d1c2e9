#pragma once
// The athlete table of the score-sheet editor: besides the athletes of one
// club it can offer exactly the members (athletes and substitutes) of one
// team of the registration database.

#include "widgets/AthleteSelectionTable.h"

class ACAthleteSelectionTable : public AthleteSelectionTable
{
    Q_OBJECT

public:
    // With a team filter, db must be the registration database.
    ACAthleteSelectionTable(AddressDB *db, int rows, QWidget *parent = nullptr);

public slots:
    void setSingleTeam(int ID);
    void readFromDB() override;

private slots:
    void teamChanged(int ID);

private:
    int teamFilter = 0;
};
