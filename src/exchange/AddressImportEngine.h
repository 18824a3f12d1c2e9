#pragma once
// The first half of the import engine: runs a reader and brings its clubs
// and persons into the address database, matched exactly by name key and
// then by similarity with a question; changes of stored records are taken
// over after the user confirms them; new records are stored, or handed to
// the editor hooks in interactive mode. The temporary IDs of the reader are
// replaced by stored IDs, and an HTML report sums the work up.
//
// The addresses of one file are stored in one transaction: all of them or,
// failed half way, none, and the report then says so instead of counting
// them. The editor hooks for clubs and persons run inside it (the rest of
// the import needs the IDs they store); their saves join the transaction.
// What the user saved in an editor is not taken back with it: it is stored
// again after the rollback, with the clubs its persons belong to, and the
// report names it.

#include "db/AddressDB.h"
#include "db/Club.h"
#include "db/DalvoDBList.h"
#include "db/Person.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <limits>

class AddressImport;

class AddressImportEngine : public QObject
{
    Q_OBJECT

public:
    // The long steps of an import, each reported by progress.
    enum Phase { Clubs, Persons, Teams, Sheets };

    AddressImportEngine();
    ~AddressImportEngine() override;

    // Called before each record of a phase (done of total) and once at its
    // end (done == total); false cancels the run, as the way out of one of
    // its questions does.
    virtual bool progress(Phase phase, int done, int total);

    virtual void editClub(AddressDB *db, Club &club);
    virtual void athleteIncomplete(AddressDB *db, Athlete &athlete);
    virtual void editAthlete(AddressDB *db, Athlete &athlete);

    bool importAddresses(AddressImport *reader, AddressDB *db);
    // False, with the reason in error, when the stored record could not be
    // read: the run stops there.
    [[nodiscard]] bool confirmClubChange(int storedID, Club &club, AddressDB *db);
    [[nodiscard]] bool confirmAthleteChange(int storedID, Athlete &person, AddressDB *db);

    // The summary lines of the report, without its opening "<html>".
    QString reportLines() const;

    QString error;
    QString report;
    bool interactive = false;
    DalvoDBList<Club> clubs;
    DalvoDBList<Athlete> athletes;

protected:
    // Replaces the report by the line that tells the user that the run
    // stored nothing.
    void reportNothingStored();
    static QString nothingStoredLine();
    // After the rollback of the outermost transaction: stores again what
    // the user saved in an editor, and says so in the report and the error.
    void keepEditorSaves(AddressDB *db);
    // The run was cancelled, or the program is asked to end (the session
    // ends): the run stops at the step that asks and says so in `error`.
    bool endRequested();
    // Reports the step and tells whether the run stops there.
    bool stopsAt(Phase phase, int done, int total);
    // Every stored record of a table, read through readAfter (a page of at
    // most count records after an id) a page at a time, with a turn of the
    // run's work between two pages: a database holds more of them than one
    // turn may read. False when a page could not be read or the run stops
    // there (endRequested() then tells which).
    template<typename Record, typename ReadAfter>
    bool readStored(DalvoDBList<Record> &stored, const ReadAfter &readAfter);
    // A record of a pass over the file's records outside the phases: a step
    // of the run's work; false when the run stops there.
    bool stepOn();

private:
    // Between two pages of stored records: false when the run stops.
    bool turnBetweenPages();
    bool takeRecords(const AddressImport &reader);
    bool mergeClubs(AddressDB *db);
    int storeNewClub(AddressDB *db, Club &club, int temporaryID);
    // The stored club of a person, once the clubs are stored.
    void mapClubOfPerson(Athlete &person) const;
    bool mergePersons(AddressDB *db);
    void storeNewPerson(AddressDB *db, Athlete &person);
    void forgetEditorSaves();
    void noteEditorClub(AddressDB *db, int id);
    void noteEditorPerson(AddressDB *db, int id);
    bool storeEditorSaves(AddressDB *db, QStringList &kept);

    // The stored ID of each club of the file by its ID in the file.
    QHash<int, int> m_storedClubIDs;
    bool storedChange(AddressDB *db, bool stored);
    // The stored record (as read) against the file's: false, with the
    // reason in error, when it could not be read or a change not stored.
    template<typename Record, typename Compare, typename Ask, typename Update>
    bool takeOverChanges(RecordRead read, Record &stored, const Record &fromFile, AddressDB *db,
                         const Compare &compare, const Ask &question, const Update &update);

    // As the editors left them: read back right after each editor, since
    // the run may change them afterwards.
    QList<Club> m_editorClubs;
    QList<Athlete> m_editorPersons;
    QList<Club> m_clubsOfEditorPersons;
    // Why a record an editor saved could not be read back: after a rollback
    // it cannot be stored again.
    QString m_unreadEditorSave;
    // New persons without a valid UCI ID, warned about together once the
    // persons are stored (each one before its editor when interactive).
    QStringList m_withoutLicence;
};

template<typename Record, typename ReadAfter>
bool AddressImportEngine::readStored(DalvoDBList<Record> &stored, const ReadAfter &readAfter)
{
    constexpr int pageRows = 64;
    stored.clear();
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Record> page;
        if (!readAfter(page, after, pageRows))
            return false;
        stored += page;
        if (!turnBetweenPages())
            return false;
        if (page.size() < pageRows)
            return true;
        after = page.last().ID;
    }
}
