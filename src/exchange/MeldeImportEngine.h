#pragma once
// The import run: the clubs and persons of a reader (AddressImportEngine),
// the teams of its entries, the comparison of the file's rule year with the
// installed rulebook, and every entry as a score sheet that is checked,
// compared with the stored sheets and stored. Each step adds a line to the
// HTML report shown at the end.
//
// Two transactions keep the database whole: the clubs, persons and teams of
// the file are stored together (or, failed half way, not at all) and stay
// stored whatever becomes of the entries; the sheets that need no word from
// the user are stored all or none (a refused rule year or a cancelled run
// stores none). Everything the user must see or decide of a sheet (a
// renamed team, a duplicate question, its editor, its check errors, a
// failed store) comes after that, in the file's order; a sheet the user
// decides on is stored when the user decides.
//
// Every box of the run offers its way out (CancellableWork), as its
// progress dialog does: a cancel in the address phase stores nothing of
// the file; later, no sheet of the run stays stored but those the user
// saved in an editor.

#include "exchange/AddressImportEngine.h"
#include "registration/ACCompetitorData.h"

#include <QList>

class ACCompetitorSheet;
class ACTeamData;
class MeldeImporter;
class MeldeListeDB;
class ReglementDB;
class TeamMatchIndex;

class MeldeImportEngine : public AddressImportEngine
{
    Q_OBJECT

public:
    MeldeImportEngine();
    ~MeldeImportEngine() override;

    virtual void importError(ACCompetitorSheet &sheet);
    virtual void editSheet(ACCompetitorSheet &sheet);
    // Called before each sheet of a run is checked and stored and once at
    // the end (done == total); false cancels the run, which then stores no
    // sheet. By default the progress of the phase Sheets.
    virtual bool sheetProgress(int done, int total);

    // The run (runSheets) and its report.
    bool importSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook);
    // The run as long work (LongWork) from its first step to the lists that
    // show what it stored; a phase of the caller's runner where there is one.
    bool runSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook);
    // The report box that ends a run which stored what it could; it is the
    // user's to read, after the run's progress and without its way out.
    void tellReport();
    // False, with the reason in error, when the stored teams could not be
    // read (the file's teams would all be taken for new ones) or a team
    // could not be stored.
    bool importTeams(MeldeImporter *reader, MeldeListeDB *db);
    bool checkRulebookVersion(ReglementDB *rulebook, int year);
    int checkDuplicateSheet(ACCompetitorSheet &sheet);

    QList<int> sheetIds;
    DalvoDBList<ACCompetitorData> entries;

protected:
    // Called by a hook: the user ended the series of sheets shown after the
    // run's store. The sheets still waiting for an editor or an answer are
    // not stored; the report counts them with the sheet of that editor.
    void endSheetSeries() { m_seriesEnded = true; }
    // Lets the run's records go under the work now running, once nobody
    // reads them any more: as many as the file has entries.
    void letGoRecords();

private:
    // What the user is shown of a sheet, or asked about it, once the sheets
    // that need nobody are committed.
    struct SheetStep
    {
        enum Kind { RenamedTeam, FailedChecks, Editor, Duplicate, StoreError };
        ACCompetitorData entry;
        Kind kind;
        QString text;
    };
    // What the duplicate search answers for a sheet it would ask about.
    static constexpr int AsksUser = -1;
    // The stored sheets could not be read: whether the sheet is one of them
    // is not known.
    static constexpr int ReadFailed = -2;

    bool runImport(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook);
    bool importAddressPart(MeldeImporter *reader, MeldeListeDB *db);
    bool refuseSheets();
    bool cancel();
    bool takeBackSheets(MeldeListeDB *db);
    bool failSheets(const QString &reason);
    void noSheetsStored(const QString &reason);
    void storeSheets(MeldeListeDB *db, ReglementDB *rulebook);
    void showSheetSteps(MeldeListeDB *db, ReglementDB *rulebook);
    bool showSheetStep(ACCompetitorSheet &sheet, const SheetStep &step);
    [[nodiscard]] bool renameSheet(ACCompetitorSheet &sheet, QString &notice);
    void tellRenamed(const QString &text);
    int duplicateOf(ACCompetitorSheet &sheet, bool ask);
    int readFailed(ACCompetitorSheet &sheet);
    void storeDecidedSheet(ACCompetitorSheet &sheet);
    bool teamNotStored(const ACTeamData &team, MeldeListeDB *db);
    void translateClubs(const MeldeImporter &reader);
    void translatePersons(const MeldeImporter &reader);
    ACTeamData *findStoredTeam(DalvoDBList<ACTeamData> &stored, const TeamMatchIndex &index,
                               const ACTeamData &team);
    int askAboutDuplicates(ACCompetitorSheet &sheet, const DalvoDBList<ACCompetitorData> &found);
    int askAboutTeamDuplicates(ACCompetitorSheet &sheet, const DalvoDBList<ACCompetitorData> &found);

    QList<SheetStep> m_sheetSteps;
    // Sheets the user saved in an editor: a cancel leaves them stored.
    QList<int> m_editorSaved;
    // The report ends the run in a box; shown after the run's way out.
    bool m_showReport = false;
    int m_identical = 0;
    bool m_cancelled = false;
    bool m_seriesEnded = false;
    // Why the stored sheets could not be read, or nothing: the run stores
    // no sheet after that.
    QString m_readFailure;
};
