#include "widgets/ACTeamSelector.h"

#include "registration/MeldeListeDB.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/SharedChoices.h"

#include <QSet>

#include <algorithm>

#include <cstring>

namespace {

SharedChoices<DalvoDBList<ACTeamData>> &sharedTeams(MeldeListeDB *db)
{
    return SharedChoices<DalvoDBList<ACTeamData>>::of(db, QStringLiteral("teams"));
}

} // namespace

ACTeamSelector::ACTeamSelector(QWidget *parent, MeldeListeDB *db, DISZIPLINART discipline,
                               bool editable)
    : DalvoDBSelector(parent, editable ? EditButton : 0, -1), db(db), editable(editable)
{
    teamEntries.autoDelete = true;
    connect(this, &DalvoDBSelector::entrySelected, this, &ACTeamSelector::selected);
    connect(this, &DalvoDBSelector::updateCurrentEntry, this, &ACTeamSelector::changeEntry);
    if (discipline != 0) {
        diszi = discipline;
        updateStarter();
        applyEditable();
    }
    setList(&teamEntries);
}

void ACTeamSelector::applyEditable()
{
    setEditable(editable && diszi > 2);
}

void ACTeamSelector::setDiszi(DISZIPLINART discipline)
{
    if (discipline == diszi)
        return;
    diszi = discipline;
    updateStarter();
    applyEditable();
}

// The teams of the discipline are read a page per pass of the event loop,
// once for every chooser that asks meanwhile; those shown until then stay.
void ACTeamSelector::updateStarter()
{
    goneWhileRead.clear();
    if (!db) {
        const DalvoDBList<ACTeamData> none;
        showTeams(&none);
        return;
    }
    MeldeListeDB *const from = db;
    const DISZIPLINART discipline = diszi;
    sharedTeams(db).readInPages(
        diszi, this,
        [from, discipline](DalvoDBList<ACTeamData> &page, int after, int count) {
            return from->getTeamsOfDisciAfter(page, discipline, after, count);
        },
        [this](const DalvoDBList<ACTeamData> *read) { showTeams(read); });
}

bool ACTeamSelector::reading() const
{
    return db && sharedTeams(db).waits(this);
}

// Teams that could not be read show as no choice, and the box says why.
void ACTeamSelector::showTeams(const DalvoDBList<ACTeamData> *read)
{
    const int id = currentId();
    teams = read ? *read : DalvoDBList<ACTeamData>();
    // A page read before a team went holds it still.
    for (int i = teams.size() - 1; i >= 0 && !goneWhileRead.isEmpty(); --i) {
        if (goneWhileRead.contains(teams.at(i).ID))
            teams.removeAt(i);
    }
    goneWhileRead.clear();
    teamEntries.clear();
    teamEntries.append(new DalvoDBString(QString(""), 0));
    comboBox()->setToolTip(read ? QString() : db->readFailure());
    for (const ACTeamData &team : qAsConst(teams))
        teamEntries.append(new DalvoDBString(team.name, team.ID));
    reload();
    setCurrentId(id);
}

// A team not read yet is read by its id and listed at its place.
void ACTeamSelector::setTeam(int id)
{
    const bool listed =
        std::any_of(teams.cbegin(), teams.cend(), [id](const ACTeamData &team) { return team.ID == id; });
    ACTeamData team;
    if (id > 0 && !listed && db && db->getTeam(team, id).found() && team.discipline == diszi) {
        const auto at = std::lower_bound(teams.begin(), teams.end(), id,
                                         [](const ACTeamData &listedTeam, int wanted) { return listedTeam.ID < wanted; });
        const int position = int(at - teams.begin());
        teams.insert(position, team);
        teamEntries.insert(position + 1, new DalvoDBString(team.name, team.ID));
        reload();
    }
    setCurrentId(id);
}

// A long delete announces its teams in groups: they leave the chooser
// without a read of the others, and the chooser falls back to no team when
// the one chosen is among them.
void ACTeamSelector::removeTeams(const RecordIds &ids)
{
    const QSet<int> gone(ids.cbegin(), ids.cend());
    if (reading())
        goneWhileRead += gone;
    bool shown = false;
    for (int i = teams.size() - 1; i >= 0; --i) {
        if (!gone.contains(teams.at(i).ID))
            continue;
        teams.removeAt(i);
        // The empty entry stands before the teams.
        delete teamEntries.takeAt(i + 1);
        shown = true;
    }
    if (shown)
        reload();
}

void ACTeamSelector::selected(const DalvoDBString *item)
{
    Q_UNUSED(item)
    const int k = comboBox()->currentIndex() - 1;
    if (k < 0 || k >= teams.size()) {
        ACTeamData none;
        none.athletes = {-1};
        emit signalTeamSelected(none);
        emit signalMannschaftChanged(nullptr);
        return;
    }
    const ACTeamData &team = teams.at(k);
    emit signalTeamSelected(team);
    Mannschaft_t record;
    std::memset(&record, 0, sizeof record);
    for (int i = 0; i < team.athletes.size() && i < 6; ++i)
        record.athletes[i] = team.athletes.at(i);
    record.discipline = team.discipline;
    toCString(record.name, team.name, sizeof record.name);
    emit signalMannschaftChanged(&record);
}

// The program never builds an editable team selector; renaming a team
// belongs to the team editor.
void ACTeamSelector::changeEntry(QString &errText)
{
    Q_UNUSED(errText)
}
