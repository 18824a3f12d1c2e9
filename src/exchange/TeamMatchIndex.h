#pragma once
// Finds the stored teams an imported team may be, without comparing it with
// every stored team. A team with the same athletes as the probe holds each
// of the probe's members, and a similar one shares at least one member with
// it, unless neither has athletes: so only the teams of the probe's members,
// and the teams without athletes, are candidates. Each list of stored teams
// is indexed once.

#include "db/DalvoDBList.h"
#include "registration/ACTeamData.h"

#include "files/LongWork.h"

#include <QHash>
#include <QVector>

#include <algorithm>

class TeamMatchIndex
{
public:
    explicit TeamMatchIndex(const DalvoDBList<ACTeamData> &stored)
    {
        for (int position = 0; position < stored.size(); ++position) {
            const ACTeamData &team = stored.at(position);
            for (int member : team.athletes + team.substitutes) {
                QVector<int> &teams = m_byMember[member];
                if (teams.isEmpty() || teams.last() != position)
                    teams.append(position);
            }
            if (team.athletes.isEmpty())
                m_withoutAthletes.append(position);
        }
    }

    // The positions in the stored list, ascending, of the teams that can
    // have the same athletes as the probe or be similar to it.
    QVector<int> candidates(const TeamDataBase &probe) const
    {
        QVector<int> found;
        for (int member : probe.athletes + probe.substitutes)
            found += m_byMember.value(member);
        if (probe.athletes.isEmpty())
            found += m_withoutAthletes;
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    QHash<int, QVector<int>> m_byMember;

public:
    // Lets the index go, as many as the stored teams' members, in steps of
    // the work now running.
    void letGo() { LongWork::letGo(m_byMember); }
    QVector<int> m_withoutAthletes;
};
