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

    // The members of the team, or with none the athletes of the club (0 for
    // every club). Filters as they are keep their choices, which follow
    // every change of a person or of the team by themselves: an editor that
    // shows its sheet anew reads nothing.
    void offer(int clubID, int teamID);

public slots:
    void setSingleTeam(int ID);
    void readFromDB() override;

private slots:
    void teamChanged(const RecordIds &IDs);

private:
    int teamFilter = 0;
};
