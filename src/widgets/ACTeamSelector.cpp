#include "widgets/ACTeamSelector.h"

#include "files/LongWork.h"
#include "registration/MeldeListeDB.h"
#include "widgets/DalvoComboBox.h"

#include <QHash>

#include <cstring>

namespace {

// Each sheet editor offers the teams of its discipline: read for each of
// them, opening many editors at once would read the team table again for
// every one. They are read once and kept until anything is written
// (announced or not), or another file is opened; a read inside a
// transaction may still be rolled back, so it is not kept.
class SharedTeams : public QObject
{
public:
    static SharedTeams *of(MeldeListeDB *db)
    {
        auto *shared = db->findChild<SharedTeams *>(QString(), Qt::FindDirectChildrenOnly);
        return shared ? shared : new SharedTeams(db);
    }

    bool read(int discipline, DalvoDBList<ACTeamData> &teams)
    {
        // Outside a long work one editor opens at a time: it reads anew.
        const qint64 now = LongWork::current() ? db->writeCount() : -1;
        if (now < 0 || stamp != now)
            byDiscipline.clear();
        const auto kept = byDiscipline.constFind(discipline);
        if (kept != byDiscipline.constEnd()) {
            teams = *kept;
            return true;
        }
        if (!db->getTeamsOfDisci(teams, discipline))
            return false;
        stamp = now;
        if (now >= 0 && !db->inTransaction())
            byDiscipline.insert(discipline, teams);
        return true;
    }

private:
    explicit SharedTeams(MeldeListeDB *db) : QObject(db), db(db)
    {
        connect(db, &DalvoDB::newDB, this, [this] { byDiscipline.clear(); });
    }

    MeldeListeDB *const db;
    qint64 stamp = -1;
    QHash<int, DalvoDBList<ACTeamData>> byDiscipline;
};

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

void ACTeamSelector::updateStarter()
{
    const int id = currentId();
    teamEntries.clear();
    teams.clear();
    teamEntries.append(new DalvoDBString(QString(""), 0));
    // Teams that could not be read show as no choice, and the box says why.
    const bool read = !db || SharedTeams::of(db)->read(diszi, teams);
    if (!read)
        teams.clear();
    comboBox()->setToolTip(read ? QString() : db->readFailure());
    for (const ACTeamData &team : qAsConst(teams))
        teamEntries.append(new DalvoDBString(team.name, team.ID));
    reload();
    setCurrentId(id);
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
