#pragma once
// The editor of one person: athlete, commissaire, responsible person or any
// mix. Saving checks the record, searches for the same person stored under
// another id and offers to merge the two.

#include "db/Athlete.h"
#include "widgets/DalvoDialog.h"

class EmailEdit;
class LanguageSelector;
class NationSelector;
class QButtonGroup;
class QCheckBox;
class QDate;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class UCIValidator;
class VereinSelector;

class SportlerEdit : public DalvoDialog
{
    Q_OBJECT

public:
    SportlerEdit(AddressDB *db, void *data, int id, bool copy, int clubId);

    int id() override { return current.ID; }
    bool isModified() override { return current != saved; }
    // Why the stored person could not be read; empty when it was, or is new.
    const QString &unreadRecord() const { return unread; }

    void setAthlete(Athlete *record);
    bool checkData();
    void updateAll();

    const Athlete &athlete() const { return current; }
    const Athlete &savedAthlete() const { return saved; }
    QString errorText() const { return errors; }
    QLineEdit *firstNameInput() const { return vorname; }
    QLineEdit *lastNameInput() const { return nachname; }
    QDateEdit *birthDateInput() const { return birthDate; }
    VereinSelector *clubSelector() const { return verein; }
    QCheckBox *athleteBox() const { return athleteCheck; }
    QCheckBox *commissaireBox() const { return commissaireCheck; }
    QCheckBox *responsibleBox() const { return responsibleCheck; }
    QLineEdit *emailInput() const;
    QLineEdit *licenceInput() const { return licence; }

public slots:
    void slotSportlerRemoved(const RecordIds &IDs) override;
    void slotSportlerChanged(const RecordIds &IDs) override;
    bool save() override;
    void slotNachnameInput(const QString &input);
    void slotVornameInput(const QString &input);
    void slotLizenseInput();
    void slotPLZInput(const QString &input);
    void slotOrtInput(const QString &input);
    void slotStrInput(const QString &input);
    void slotTelInput(const QString &input);
    void slotEmailInput(const QString &input);
    void slotVereinInput(int ID);
    void slotGeschlechtInput(int m_w);
    void slotGebDateInput(const QDate &Datum);
    void slotNationInput(const QString &input);
    void slotLanguageInput(const QString &input);
    void swapNames();
    void slotEmergencyPOCInput(const QString &input);
    void slotEmergencyPhoneInput(const QString &input);
    void attributeChanged();
    void editNext();

private:
    void createNameRows(QGridLayout *grid);
    void createBirthRow(QGridLayout *grid);
    void createClubRows(QGridLayout *grid);
    void createFunctionRow(QGridLayout *grid);
    void createAddressRows(QGridLayout *grid);
    QLineEdit *addLine(QGridLayout *grid, int row, const QString &label, void (SportlerEdit::*slot)(const QString &));
    bool hasUnfinishedUciId() const;
    bool clubIsGone() const;
    bool searchIdentical();
    void collectErrors(bool clubGone);
    bool joinSportler();
    void showGender();

    Athlete current;
    Athlete saved;
    QString unread;
    Athlete *importRecord = nullptr;
    QLineEdit *vorname = nullptr;
    QLineEdit *nachname = nullptr;
    QLineEdit *street = nullptr;
    QLineEdit *postcode = nullptr;
    QLineEdit *town = nullptr;
    QLineEdit *phone = nullptr;
    EmailEdit *email = nullptr;
    QLineEdit *licence = nullptr;
    QLineEdit *emergencyContact = nullptr;
    QLineEdit *emergencyPhone = nullptr;
    NationSelector *nation = nullptr;
    LanguageSelector *language = nullptr;
    QDateEdit *birthDate = nullptr;
    QButtonGroup *gender = nullptr;
    VereinSelector *verein = nullptr;
    QString errors;
    int identicalId = -1;
    bool merging = false;
    UCIValidator *uciValidator = nullptr;
    QCheckBox *athleteCheck = nullptr;
    QCheckBox *commissaireCheck = nullptr;
    QCheckBox *responsibleCheck = nullptr;
};

// Raises the editor already open for the person unless a copy is asked for,
// else opens a new one; a new person starts in clubId (0 or less: the home club).
SportlerEdit *openPersonEditor(AddressDB *db, void *data, int id, bool copy, int clubId);
// A new editor on a person record of an import; shows the check's findings
// at once when the record fails it.
SportlerEdit *openPersonEditorFor(AddressDB *db, Athlete *record);
