#pragma once
// Persons chosen row by row: each row holds a person id, chosen by name from
// the athletes of the address database (all of them, or those of one club),
// and shows the person's UCI id, name and year of birth. The editors read and
// write the ids with values() and setValues().
//
// A row whose person is not among the current choices (another club, not a
// member of the chosen team) keeps its id and shows the person in italics
// with a note, until the user chooses another entry or the empty one. A
// person that no longer exists leaves its row empty: the removal empties the
// row and announces the new values, so no record is stored with its id. A
// person of a row whose record changed is drawn anew and the values are
// announced again, so that what the editor derives from its members (age
// classes, gender) follows. The choices are read once for each announcement,
// however many persons it names: an import's commit is one.

#include "widgets/ComboBoxDelegateTable.h"
#include "db/DalvoDBList.h"
#include "db/Athlete.h"
#include "db/RecordIds.h"

class AddressDB;

class AthleteSelectionTable : public ComboBoxDelegateTable
{
    Q_OBJECT

public:
    AthleteSelectionTable(AddressDB *db, int rows, QWidget *parent = nullptr);

    const DalvoDBList<Athlete> &choiceList() const { return choiceRecords; }
    // True when the row holds a person that the current choices lack.
    bool isOutsideChoices(int row) const;
    // Reads the choices and draws every row from the database again, then
    // announces the values.
    void reload();
    // The club whose athletes are the choices; 0: every athlete.
    int singleClub() const { return clubFilter; }
    // Whether the choices are still being read, a page per pass of the
    // event loop.
    bool reading() const;

public slots:
    void setSingleClub(int ID);
    void selected(int row, int col, int index) override;
    virtual void readFromDB();
    void personChanged(const RecordIds &IDs);
    void personRemoved(const RecordIds &IDs);
    // Names again in the name format chosen; the values stay as they are.
    void showInCurrentFormat();

signals:
    // The choices were read from the database anew.
    void choicesRead();

protected:
    void updateRow(int row) override;
    void fillNameChoices();
    const Athlete *choice(int ID) const;
    // Stops waiting for choices read in pages, for choices of another kind.
    void stopReading();

    AddressDB *db;
    int clubFilter = 0;
    DalvoDBList<Athlete> choiceRecords;

private:
    bool showsAny(const RecordIds &IDs) const;
    // True when the change is followed once the long work now running has
    // ended (then by reading every row anew when showsChanged).
    bool followAfterWork(bool showsChanged);
    void setUpColumns();
    void showPerson(int row, const Athlete &person);
    void markRow(int row, bool outside);
    void takeRead(const DalvoDBList<Athlete> *read);
    void takeChoices(DalvoDBList<Athlete> &read);

    // Set while the first page is read, at once.
    bool firstPage = false;
    bool followDue = false;
    bool reloadDue = false;
};
