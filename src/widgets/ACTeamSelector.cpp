#include "widgets/ACTeamSelector.h"

#include "registration/MeldeListeDB.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/SharedChoices.h"

#include <QSet>

#include <cstring>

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

void ACTeamSelector::updateStarter()
{
    const int id = currentId();
    teamEntries.clear();
    teams.clear();
    teamEntries.append(new DalvoDBString(QString(""), 0));
    // Teams that could not be read show as no choice, and the box says why.
    const bool read = !db || SharedChoices<DalvoDBList<ACTeamData>>::of(db, QStringLiteral("teams"))
                                 .read(diszi, teams, [this](DalvoDBList<ACTeamData> &list) {
                                     return db->getTeamsOfDisci(list, diszi);
                                 });
    if (!read)
        teams.clear();
    comboBox()->setToolTip(read ? QString() : db->readFailure());
    for (const ACTeamData &team : qAsConst(teams))
        teamEntries.append(new DalvoDBString(team.name, team.ID));
    reload();
    setCurrentId(id);
}

// A long delete announces its teams in groups: they leave the chooser
// without a read of the others, and the chooser falls back to no team when
// the one chosen is among them.
void ACTeamSelector::removeTeams(const RecordIds &ids)
{
    const QSet<int> gone(ids.cbegin(), ids.cend());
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
