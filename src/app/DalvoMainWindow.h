#pragma once
// The central panel of the main window: the four record lists (score
// sheets, teams, persons, clubs) with buttons acting on the current list, the
// output box that prints, previews, exports or mails an entry, and the entry
// box with the registering club, its contact person and the competition.
// The entry output lives in DalvoMainWindowOutput.cpp.

#include "app/EntryOutput.h"
#include "db/Club.h"
#include "sheet/ACCompetitorSheet.h"
#include "ui/DalvoTouchArea.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class ACSheetListing;
class AnsprechpartnerView;
class DalvoDBListing;
class MeldeExporter;
class MeldeListeDB;
class LongWork;
class PrintPreview;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ReglementDB;
class SportlerListing;
class TeamListing;
class VereinView;
class WettkampfEdit;

class DalvoMainWindow : public DalvoTouchArea
{
    Q_OBJECT

public:
    // The owner window receives the Import, Help and Reglement buttons
    // (its slots Import(), help() and showReglement(), where it has them).
    DalvoMainWindow(QWidget *owner, MeldeListeDB *db, ReglementDB *reglement);
    ~DalvoMainWindow() override;

    // None when the team list could not be walked (it said why).
    std::optional<QList<int>> selectedTeams();
    const Club &registeringClub() const { return meldeVerein; }
    QTabWidget *tabWidget() const { return tabs; }
    QLabel *rulebookLabel() const { return reglementLabel; }
    QButtonGroup *outputChoice() const { return printChoice; }
    ACSheetListing *sheetList() const { return sheetListing; }
    TeamListing *teamList() const { return teamListing; }
    SportlerListing *personList() const { return sportlerListing; }
    WettkampfEdit *competitionBox() const { return wettkampfEdit; }
    VereinView *clubBox() const { return vereinView; }
    QWidget *entryBox() const { return meldeBox; }

    // An output begun now: with the choices the panel shows now and no
    // entries yet.
    EntryOutput beginOutput() const;
    // The chosen sheets into the output's entries, each read and checked;
    // under a runner of its own, or as a phase of work. False when nothing
    // is to be put out (the reason told, or the work stopped).
    bool collectStarters(EntryOutput &output, bool withChecks);
    bool collectStarters(EntryOutput &output, LongWork &work, bool withChecks, bool preview);
    bool checkCompetitionData();
    bool checkCompetitionData(const Competition &competition);
    // False when the members the names are made of could not be read.
    [[nodiscard]] bool checkEntryTeamNames(ACCompetitorSheet &entrySheet);
    // False, the reason in unread, when an entry's team or members could not
    // be read: the pages then drawn are no entry. False with an empty reason
    // when the print was stopped at its progress (the user's cancel, the
    // program's end), which is told to nobody.
    // A preview's window is painted from the record that begins its first
    // page (PreviewPrinter).
    // choice 0: the output's own.
    [[nodiscard]] bool composeEntryPrint(const EntryOutput &output, QPainter *painter, int *page, int choice,
                                         QString *unread, LongWork *work = nullptr);
    // The file last written by an export; empty when none was.
    QString exportedFile() const { return exportFile; }

public slots:
    void languageChanged();
    void openSelected(bool copy);
    void openSelected();
    void copySelected();
    void openNew();
    void delSelected();
    void editCurVerein();
    void slotExport();
    void slotEmail();
    void printAll();
    void previewAll();

protected:
    void changeEvent(QEvent *event) override;

    // The modal steps that tests replace: the team-number prompt (false
    // when cancelled), the export file and format choice (false when
    // cancelled), the printer choice and the preview.
    virtual bool askTeamNumber(const QString &label, int *number);
    virtual bool chooseExportFile(QString *fileName, int *format);
    virtual bool choosePrinter(QPrinter *printer);
    virtual void runPreview(PrintPreview &preview);
    // The writer of an entry file format (3 own XML, 4 compressed, 2 BDR/Kuras).
    virtual MeldeExporter *createWriter(int format, const QString &fileName, int count, int clubId);

private:
    void createTabs(QGridLayout *grid);
    void createOutputColumn(QGridLayout *grid, QWidget *owner);
    QWidget *createOutputBox();
    void createListButtons(QGridLayout *grid);
    void createHelpRow(QGridLayout *grid, QWidget *owner);
    void createEntryBox(QVBoxLayout *outer);
    QPushButton *addButton(int icon, const QString &text, QWidget *parent);
    DalvoDBListing *currentListing() const;
    int checkedChoice() const;

    // Entry output steps.
    // The ids of the sheets chosen; false when the lists could not tell
    // them (the work stopped, or the rows changed meanwhile: said here).
    bool chooseSheetIds(LongWork &work, QList<int> *ids);
    // False when the sheet could not be read (the reason in sheet).
    [[nodiscard]] bool addStarter(EntryOutput &output, ACCompetitorSheet &sheet, int id, bool withChecks,
                                  bool *ownClub);
    // lastUse: the entries are let go at the end of the print's work.
    [[nodiscard]] bool printEntries(EntryOutput &output, QPrinter *printer, QString *unread, bool lastUse);
    // Collects the sheets under a runner and runs then (the first pages of
    // a preview) under it; false when there is nothing to put out. Notes
    // in the output whether the user stopped it, for tellCancelled.
    bool collectUnderRunner(EntryOutput &output, bool withChecks, const std::function<bool()> &then = {},
                            bool preview = false);
    // Tells the user who stopped the output's work what became of it.
    void tellCancelled(EntryOutput &output, const QString &text);
    static QString collectingLabel(bool preview);
    static QString printingLabel(bool preview);
    static QString formLabel(bool preview);
    static QString exportingLabel();
    bool confirmOwnClub(bool ownClub);
    // Writes the chosen entry into the file the user chooses. With handed,
    // the entry is written first as a copy for another program (HandOver)
    // and the chosen file from that copy, so that the other program gets
    // what was exported, whatever stands under the chosen name by the time
    // it reads; handed stays empty, with the reason in *notHanded, where no
    // copy could be had (the file is written all the same).
    // Returns the file written; empty when none was.
    QString exportEntry(QString *handed = nullptr, QString *notHanded = nullptr);
    bool writeEntry(EntryOutput &output, const QString &fileName, int format, QString *reason);
    bool exportPdf(const EntryOutput &output, const QString &fileName, QString *reason, LongWork &work);
    bool exportWithWriter(const EntryOutput &output, const QString &fileName, int format, QString *reason,
                          LongWork &work);
    void exportFailed(const QString &reason);
    void tellNotAttached(const QString &path, const QString &reason);
    void showMailNotice(QMessageBox::Icon icon, const QString &text);
    int ask(const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::RichText);

    MeldeListeDB *db;
    ReglementDB *reglement;
    ACSheetListing *sheetListing = nullptr;
    TeamListing *teamListing = nullptr;
    SportlerListing *sportlerListing = nullptr;
    QTabWidget *tabs = nullptr;
    WettkampfEdit *wettkampfEdit = nullptr;
    VereinView *vereinView = nullptr;
    QWidget *meldeBox = nullptr;
    Club meldeVerein;
    QButtonGroup *printChoice = nullptr;
    QLabel *reglementLabel = nullptr;
    // Told to tests only; no output reads it.
    QString exportFile;
};
