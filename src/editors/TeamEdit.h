#pragma once
// The editor of one team: members and substitutes, name, e-mail and best
// performance. Gender and age class follow from the members; saving runs the
// team rules, and a discipline change of a team that has score sheets makes
// a new team.

#include "db/Athlete.h"
#include "db/DalvoDBList.h"
#include "db/DalvoHelpers.h"
#include "registration/ACTeamData.h"
#include "widgets/DalvoDialog.h"

class AthleteSelectionTable;
class DalvoDBSelector;
class DisziplinArtSelector;
class EmailEdit;
class MeldeListeDB;
class QCheckBox;
class QDate;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class ReglementDB;
class TeamMembers;
struct DalvoDBString;

class TeamEdit : public DalvoDialog
{
    Q_OBJECT

public:
    TeamEdit(AddressDB *db, const void *data, int id, bool copy);

    int id() override { return current.ID; }
    bool isModified() override { return current != saved; }
    // Why the stored team could not be read; empty when it was, or is new.
    const QString &unreadRecord() const { return unread; }

    const ACTeamData &team() const { return current; }
    const ACTeamData &savedTeam() const { return saved; }
    AthleteSelectionTable *athleteTable() const { return athletes; }
    AthleteSelectionTable *substituteTable() const { return substitutes; }
    DisziplinArtSelector *disciplineSelector() const { return discipline; }
    DalvoDBSelector *ageClassSelector() const { return ageClass; }
    QLineEdit *nameInput() const { return nameEdit; }
    QLineEdit *bestPointsInput() const { return bestPoints; }
    QCheckBox *sgBox() const { return sg; }

    // Athletes and substitutes that count in a discipline.
    static int athleteRows(int diszi);
    static int substituteRows(int diszi);

public slots:
    void undoAll() override;
    bool save() override;
    void slotTeamChanged(const RecordIds &IDs);
    void slotTeamRemoved(const RecordIds &IDs);
    void updateAll();
    void showInCurrentFormat();
    void slotSportlerSelected();
    void slotSubstitutesChanged();
    void slotBestPunkte(const QString &text);
    void slotBestIn(const QString &text);
    void slotBestAm(const QDate &date);
    void slotName(const QString &text);
    void slotEmail(const QString &text);
    void DisziChanged(DISZIPLINART diszi);
    void ageSelected(const DalvoDBString *entry);
    void updateAgeClassesAndGender();
    void editNext();

private:
    void loadTeam(int id, bool copy);
    void createForm(QFormLayout *form);
    QWidget *createBestRow();
    void createTables(QLayout *box);
    void updateSgBox(bool severalClubs);
    bool showsStoredMembers();
    bool confirmRules();
    bool confirmSheets();
    bool stillStored();
    bool store();
    ReglementDB *rules() const;

    MeldeListeDB *meldeDB;
    EmailEdit *email = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *bestPoints = nullptr;
    QLineEdit *bestPlace = nullptr;
    QDateEdit *bestDate = nullptr;
    QCheckBox *sg = nullptr;
    DisziplinArtSelector *discipline = nullptr;
    DalvoDBSelector *ageClass = nullptr;
    AthleteSelectionTable *athletes = nullptr;
    AthleteSelectionTable *substitutes = nullptr;
    ACTeamData current;
    ACTeamData saved;
    QString unread;
    // The member records the age classes were last worked out from.
    DalvoDBList<Athlete> shownMembers;
};

// Raises the editor already open for the team unless a copy is asked for,
// else builds, shows and raises a new one. db is the registration database,
// data the rulebook.
TeamEdit *openTeamEditor(AddressDB *db, const void *data, int id, bool copy);
