#pragma once
// The "Team:" chooser of the score-sheet editor: the teams of one discipline
// after an empty entry that stands for no team.

#include "db/DalvoDBList.h"
#include "db/RecordIds.h"
#include "registration/ACTeamData.h"
#include "widgets/DalvoDBSelector.h"

#include <QSet>

class MeldeListeDB;

// The team record of signalMannschaftChanged: six athlete ids (0 for an
// empty place), the discipline and the name (UTF-8, zero-terminated).
struct Mannschaft_t
{
    int athletes[6];
    int discipline;
    char name[32];
};

class ACTeamSelector : public DalvoDBSelector
{
    Q_OBJECT

public:
    ACTeamSelector(QWidget *parent, MeldeListeDB *db, DISZIPLINART discipline, bool editable);
    ~ACTeamSelector() override = default;

    DISZIPLINART discipline() const { return diszi; }
    // Chooses the team, listed at once also while the teams are read.
    void setTeam(int id);
    // Whether the teams are still being read, a page per pass of the event
    // loop.
    bool reading() const;

signals:
    void signalTeamSelected(ACTeamData team);
    void signalMannschaftChanged(const Mannschaft_t *team);

public slots:
    void setDiszi(DISZIPLINART diszi);
    void updateStarter();
    void removeTeams(const RecordIds &ids);
    void selected(const DalvoDBString *item);
    void changeEntry(QString &errText);

private:
    void applyEditable();
    void showTeams(const DalvoDBList<ACTeamData> *read);

    MeldeListeDB *db;
    DISZIPLINART diszi = 0;
    OwningPtrList<DalvoDBString> teamEntries;
    bool editable;
    DalvoDBList<ACTeamData> teams;
    // Teams removed while the teams are read.
    QSet<int> goneWhileRead;
};
