/*
 * Fills the name choices either from the members of one team, when teamFilter is set, or through
 * the base table's own reading; both filter setters and a change of the offered team end in
 * readFromDB().
 */
#include "widgets/ACAthleteSelectionTable.h"
#include "registration/ACTeam.h"
#include "registration/MeldeListeDB.h"

ACAthleteSelectionTable::ACAthleteSelectionTable(AddressDB *db, int rows, QWidget *parent)
    : AthleteSelectionTable(db, rows, parent)
{
    if (auto *melde = qobject_cast<MeldeListeDB *>(db))
        connect(melde, &MeldeListeDB::signalTeamChanged, this, &ACAthleteSelectionTable::teamChanged);
}

void ACAthleteSelectionTable::setSingleTeam(int ID)
{
    clubFilter = 0;
    teamFilter = ID;
    readFromDB();
}

void ACAthleteSelectionTable::offer(int clubID, int teamID)
{
    if (teamID != 0)
        clubID = 0;
    // Compared after the club is dropped, so the same team offered under another club reads
    // nothing: offer(5, 12) followed by offer(7, 12) means club 0 and team 12 both times.
    if (clubID == clubFilter && teamID == teamFilter)
        return;
    clubFilter = clubID;
    teamFilter = teamID;
    readFromDB();
}

void ACAthleteSelectionTable::teamChanged(const RecordIds &IDs)
{
    if (teamFilter != 0 && IDs.contains(teamFilter))
        readFromDB();
}

void ACAthleteSelectionTable::readFromDB()
{
    if (teamFilter == 0) {
        AthleteSelectionTable::readFromDB();
        return;
    }
    stopReading();
    // Members that could not be read leave the choices as they were.
    DalvoDBList<Athlete> read;
    // With another kind of database the list stays empty, and the swap below then empties the
    // choices.
    if (auto *melde = qobject_cast<MeldeListeDB *>(db)) {
        ACTeam team(melde, nullptr, teamFilter);
        if (!team.athletes(read, TeamMembers::AllMembers)) {
            qWarning("ACAthleteSelectionTable: team members not read: %s", qUtf8Printable(melde->lastError()));
            return;
        }
    }
    choiceRecords.swap(read);
    fillNameChoices();
    emit choicesRead();
}
