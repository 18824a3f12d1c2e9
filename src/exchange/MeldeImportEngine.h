#pragma once
// The import run: the clubs and persons of a reader (AddressImportEngine),
// the teams of its entries, the comparison of the file's rule year with the
// installed rulebook, and every entry as a score sheet that is checked,
// compared with the stored sheets and stored. Each step adds a line to the
// HTML report shown at the end.
//
// The whole run is one transaction: a refused rule year, a club or person
// that could not be stored or a failed commit leaves the database as it was,
// and the report says so. The sheet hooks (importError, editSheet) open
// their editors after the commit, one sheet after the other.

#include "exchange/AddressImportEngine.h"
#include "registration/ACCompetitorData.h"

#include <QList>

class ACCompetitorSheet;
class ACTeamData;
class MeldeImporter;
class MeldeListeDB;
class ReglementDB;

class MeldeImportEngine : public AddressImportEngine
{
    Q_OBJECT

public:
    MeldeImportEngine();
    ~MeldeImportEngine() override;

    virtual void importError(ACCompetitorSheet &sheet);
    virtual void editSheet(ACCompetitorSheet &sheet);
    // Called before each sheet of a run is checked and stored and once at
    // the end (done == total); false cancels the run, which then stores
    // nothing.
    virtual bool sheetProgress(int done, int total);

    bool importSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook);
    void importTeams(MeldeImporter *reader, MeldeListeDB *db);
    bool checkRulebookVersion(ReglementDB *rulebook, int year);
    void prepareSheet(ACCompetitorSheet &sheet);
    int checkDuplicateSheet(ACCompetitorSheet &sheet);

    QList<int> sheetIds;
    DalvoDBList<ACCompetitorData> entries;

private:
    // A sheet whose editor opens after the commit.
    struct EditorCall
    {
        ACCompetitorData entry;
        bool failedChecks = false;
    };

    bool refuse(MeldeListeDB *db);
    bool cancel(MeldeListeDB *db);
    bool commit(MeldeListeDB *db);
    int storeSheets(MeldeListeDB *db, ReglementDB *rulebook);
    void openEditors(MeldeListeDB *db, ReglementDB *rulebook);
    void translateClubs(const MeldeImporter &reader);
    void translatePersons(const MeldeImporter &reader);
    ACTeamData *findStoredTeam(DalvoDBList<ACTeamData> &stored, const ACTeamData &team);
    int askAboutDuplicates(ACCompetitorSheet &sheet, const DalvoDBList<ACCompetitorData> &found);
    int askAboutTeamDuplicates(ACCompetitorSheet &sheet, const DalvoDBList<ACCompetitorData> &found);

    QList<EditorCall> m_editorCalls;
    bool m_cancelled = false;
};
