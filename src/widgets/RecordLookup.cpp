#include "widgets/RecordLookup.h"

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "files/LongWork.h"
#include "registration/MeldeListeDB.h"

#include <limits>

RecordLookup::RecordLookup(AddressDB *db)
    : db(db), registration(qobject_cast<MeldeListeDB *>(db))
{
}

void RecordLookup::clear()
{
    personById.clear();
    listedPerson.clear();
    allPersonList.clear();
    clubNameById.clear();
    teamById.clear();
    personKnown.clear();
    teamKnown.clear();
    allPersons = allClubs = allTeams = false;
}

void RecordLookup::loadAllPersons()
{
    personById.clear();
    personKnown.clear();
    listedPerson.clear();
    allPersonList.clear();
    allPersons = db && db->getPersons(allPersonList, nullptr, 0);
    listedPerson.reserve(allPersonList.size());
    for (const Athlete &person : qAsConst(allPersonList))
        listedPerson.insert(person.ID, &person);
}

bool RecordLookup::loadAllPersons(const std::function<bool()> &pageRead)
{
    personById.clear();
    personKnown.clear();
    listedPerson.clear();
    allPersonList.clear();
    allPersons = false;
    if (!db)
        return true;
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Athlete> page;
        if (!db->getPersonsAfter(page, after, LongWork::MaxStepsPerTurn))
            return true;
        // The persons stay where the list put them as it grows.
        for (const Athlete &person : qAsConst(page)) {
            allPersonList << person;
            listedPerson.insert(person.ID, &allPersonList.last());
        }
        if (!pageRead())
            return false;
        if (page.size() < LongWork::MaxStepsPerTurn)
            break;
        after = page.last().ID;
    }
    allPersons = true;
    return true;
}

void RecordLookup::loadAllClubs()
{
    DalvoDBList<Club> list;
    clubNameById.clear();
    allClubs = db && db->getVereine(list, nullptr, 0);
    for (const Club &club : qAsConst(list))
        clubNameById.insert(club.ID, club.Name);
}

void RecordLookup::loadAllTeams()
{
    DalvoDBList<ACTeamData> list;
    teamById.clear();
    teamKnown.clear();
    allTeams = registration && registration->getTeams(list, nullptr);
    for (const ACTeamData &team : qAsConst(list))
        teamById.emplace(team.ID, team);
}

const Athlete *RecordLookup::person(int id)
{
    if (const Athlete *listed = listedPerson.value(id))
        return listed;
    auto found = personById.find(id);
    if (found != personById.end())
        return &found->second;
    if (allPersons || id <= 0 || !db || personKnown.contains(id))
        return nullptr;
    Athlete person;
    const bool read = db->getAthlete(person, id);
    personKnown.insert(id, read);
    return read ? &personById.emplace(id, person).first->second : nullptr;
}

QList<const Athlete *> RecordLookup::persons(const QList<int> &ids)
{
    QList<const Athlete *> found;
    for (int id : ids) {
        if (const Athlete *record = person(id))
            found << record;
    }
    return found;
}

const ACTeamData *RecordLookup::team(int id)
{
    auto found = teamById.find(id);
    if (found != teamById.end())
        return &found->second;
    if (allTeams || id <= 0 || !registration || teamKnown.contains(id))
        return nullptr;
    ACTeamData team;
    const bool read = registration->getTeam(team, id);
    teamKnown.insert(id, read);
    return read ? &teamById.emplace(id, team).first->second : nullptr;
}

QString RecordLookup::clubName(int id)
{
    auto found = clubNameById.constFind(id);
    if (found != clubNameById.constEnd())
        return found.value();
    if (allClubs || !db)
        return QString();
    Club club;
    const QString name = db->getVerein(club, id) ? club.Name : QString();
    clubNameById.insert(id, name);
    return name;
}
