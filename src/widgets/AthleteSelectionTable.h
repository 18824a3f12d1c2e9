#pragma once
// Persons chosen row by row: each row holds a person id, chosen by name from
// the athletes of the address database (all of them, or those of one club),
// and shows the person's UCI id, name and year of birth. The editors read and
// write the ids with values() and setValues().
//
// A row whose person is not among the current choices (another club, not a
// member of the chosen team, or removed) keeps its id and shows the person in
// italics with a note, until the user chooses another entry or the empty one.

#include "widgets/ComboBoxDelegateTable.h"
#include "db/DalvoDBList.h"
#include "db/Athlete.h"

class AddressDB;

class AthleteSelectionTable : public ComboBoxDelegateTable
{
    Q_OBJECT

public:
    AthleteSelectionTable(AddressDB *db, int rows, QWidget *parent = nullptr);

    const DalvoDBList<Athlete> &choiceList() const { return choiceRecords; }
    // True when the row holds a person that the current choices lack.
    bool isOutsideChoices(int row) const;

public slots:
    void setSingleClub(int ID);
    void selected(int row, int col, int index) override;
    virtual void readFromDB();

protected:
    void updateRow(int row) override;
    void fillNameChoices();
    const Athlete *choice(int ID) const;

    AddressDB *db;
    int clubFilter = 0;
    DalvoDBList<Athlete> choiceRecords;

private:
    void setUpColumns();
    void showPerson(int row, const Athlete &person);
    void showOutsideChoices(int row, int ID);
    void markRow(int row, bool outside);
};
