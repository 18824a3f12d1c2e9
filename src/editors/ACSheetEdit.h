#pragma once
// The score-sheet editor: athletes or team, discipline, age class and gender,
// best performance, the sheet's name and its 30 figures, with the embedded
// figure search. It keeps the record as last loaded or saved and the record
// being edited; every input writes into the edited one at once. An open
// editor follows changes that other windows make to its sheet, its team, its
// athletes and their clubs.

#include "registration/ACCompetitorData.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/DalvoDialog.h"

#include <QMessageBox>

class ACAthleteSelectionTable;
class DalvoTouchArea;
class ACFigureSelectionTable;
class ACTeamSelector;
class AddressDB;
class DalvoDBSelector;
class DisziplinArtSelector;
class MeldeListeDB;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class ReglementDB;
class ReglementViewer;

class ACSheetEdit : public DalvoDialog
{
    Q_OBJECT

public:
    ACSheetEdit(AddressDB *db, ReglementDB *rules, int id, bool copy, bool handwertung);
    // Shows a sheet of the registration import for correction; the record is
    // copied, the imported sheet stays the caller's.
    ACSheetEdit(QWidget *parent, ACCompetitorSheet *imported);
    ~ACSheetEdit() override;
    // Why the stored sheet could not be read; empty when it was (or is new).
    const QString &unreadRecord() const { return unread; }

    int id() override;
    bool isModified() override;

    // The largest best performance the stored record holds, in hundredths.
    static constexpr int MaxBestPoints = 65535;
    // The check report of the sheet's last check run, as shown by test().
    static QString checkReport(const ACCompetitorSheet &sheet);

    const ACCompetitorData &editedData() const { return currentData; }
    const ACCompetitorData &storedData() const { return savedData; }
    bool isHandScoring() const { return handwertung; }
    bool printsTrainingForm() const { return trainingForm; }

    [[nodiscard]] bool printPreview(QPrinter *printer, QString *unread) override;

public slots:
    virtual void updateAll();
    void test() override;
    void undoAll() override;
    bool save() override;
    void slotSportlerChanged(const RecordIds &IDs) override;
    void slotSportlerRemoved(const RecordIds &IDs) override;
    void slotVereinChanged(const RecordIds &IDs) override;
    void slotVereinRemoved(const RecordIds &IDs) override;
    virtual void slotSheetChanged(const RecordIds &IDs);
    virtual void slotSheetRemoved(const RecordIds &IDs);
    virtual void slotTeamChanged(const RecordIds &IDs);
    void print() override;
    virtual void preview();
    void slotPbPlace(QString text);
    void slotPbDate(QDate date);
    void slotPbBest(QString text);
    void slotName(QString text);
    void slotAhleteSelected();
    void slotAgeSelected(const DalvoDBString *age);
    void slotTeamSelected(const DalvoDBString *entry);
    void slotDisziChanged(DISZIPLINART diszi);
    void updateAgeClassesAndGender();
    void slotGiven(double value);
    void slotFiguresChanged();

private:
    QString unread;

    void init();
    void nameWidgets();
    void createTopRow(QVBoxLayout *main);
    QWidget *createHeader();
    void createBestFields();
    void createSelectors(ReglementDB *rules);
    QWidget *createFigureTable();
    QWidget *createFigureButtons(QWidget *parent);
    void createHandScoringRow(QVBoxLayout *main);
    void fitWindow(DalvoTouchArea *area);
    void connectDatabase();

    MeldeListeDB *meldeDb() const;
    ReglementDB *rules() const;
    void takeCurrent();
    void deriveGender();
    void updateMultiClubBox();
    void updatePersonChoices();
    void fillDefaultName();
    bool asksAboutSheetName();
    bool asksAboutRaisedPoints();
    bool asksToSaveAsNew();
    bool store();
    void chooseForm();
    bool involvesClub(const RecordIds &IDs);
    bool involvesAthlete(const RecordIds &IDs) const;
    // A message box with the window's title as its title.
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::Ok);

    bool trainingForm = false;
    ACAthleteSelectionTable *athleteTable = nullptr;
    ACFigureSelectionTable *figureTable = nullptr;
    QLineEdit *bestEdit = nullptr;
    QLineEdit *placeEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QDateEdit *dateEdit = nullptr;
    QCheckBox *sgBox = nullptr;
    QLabel *clubLabel = nullptr;
    DisziplinArtSelector *disciplineSelector = nullptr;
    DalvoDBSelector *ageSelector = nullptr;
    ACTeamSelector *teamSelector = nullptr;
    QDoubleSpinBox *givenBox = nullptr;
    QLabel *checksumLabel = nullptr;
    QLabel *pointsLabel = nullptr;
    ReglementViewer *figureSearch = nullptr;
    ACCompetitorData savedData;
    ACCompetitorData currentData;
    // What isModified compares with: the record as the editor last showed
    // it whole. Showing it fills in what the inputs derive (gender, age
    // class, name, points), which is no change of the user's.
    ACCompetitorData shownData;
    ACCompetitorSheet sheet;
    bool handwertung = false;
};

// Raises the editor already open for sheet `id` (unless a copy is asked
// for), or builds, shows and raises a new one. The caller does not own it.
ACSheetEdit *openSheetEditor(AddressDB *db, ReglementDB *rules, int id, bool copy, bool handwertung);
