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

void RecordLookup::letGo()
{
    LongWork::letGo(listedPerson);
    LongWork::letGo(allPersonList);
    LongWork::letGo(personById);
    LongWork::letGo(clubNameById);
    LongWork::letGo(teamById);
    clear();
}

namespace {

// Reads a table a page at a time, in the order of ids, each record handed
// to keep and pageRead called after each page. Whole: every page was read;
// Stopped: pageRead said to stop; Unread: a page could not be read.
enum class Pages { Whole, Stopped, Unread };

template<typename Record, typename Read, typename Keep>
Pages readPages(const Read &read, const Keep &keep, const std::function<bool()> &pageRead)
{
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Record> page;
        if (!read(page, after))
            return Pages::Unread;
        for (const Record &record : qAsConst(page))
            keep(record);
        if (!pageRead())
            return Pages::Stopped;
        if (page.size() < LongWork::MaxStepsPerTurn)
            return Pages::Whole;
        after = page.last().ID;
    }
}

} // namespace

bool RecordLookup::loadAllPersons(const std::function<bool()> &pageRead)
{
    personById.clear();
    personKnown.clear();
    listedPerson.clear();
    allPersonList.clear();
    allPersons = false;
    if (!db)
        return true;
    const Pages read = readPages<Athlete>(
        [this](DalvoDBList<Athlete> &page, int after) {
            return db->getPersonsAfter(page, after, LongWork::MaxStepsPerTurn);
        },
        [this](const Athlete &person) {
            // The persons stay where the list put them as it grows.
            allPersonList << person;
            listedPerson.insert(person.ID, &allPersonList.last());
        },
        pageRead);
    allPersons = read == Pages::Whole;
    return read != Pages::Stopped;
}

bool RecordLookup::loadAllClubs(const std::function<bool()> &pageRead)
{
    clubNameById.clear();
    allClubs = false;
    if (!db)
        return true;
    const Pages read = readPages<Club>(
        [this](DalvoDBList<Club> &page, int after) {
            return db->getVereineAfter(page, after, LongWork::MaxStepsPerTurn);
        },
        [this](const Club &club) { clubNameById.insert(club.ID, club.Name); }, pageRead);
    allClubs = read == Pages::Whole;
    return read != Pages::Stopped;
}

bool RecordLookup::loadAllTeams(const std::function<bool()> &pageRead)
{
    teamById.clear();
    teamKnown.clear();
    allTeams = false;
    if (!registration)
        return true;
    const Pages read = readPages<ACTeamData>(
        [this](DalvoDBList<ACTeamData> &page, int after) {
            return registration->getTeamsAfter(page, after, LongWork::MaxStepsPerTurn);
        },
        [this](const ACTeamData &team) { teamById.emplace(team.ID, team); }, pageRead);
    allTeams = read == Pages::Whole;
    return read != Pages::Stopped;
}

void RecordLookup::noteUnread()
{
    ++unread;
    reason = db->readFailure();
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
    const RecordRead read = db->getAthlete(person, id);
    if (read.failed()) {
        noteUnread();
        return nullptr;
    }
    personKnown.insert(id, read.found());
    return read.found() ? &personById.emplace(id, person).first->second : nullptr;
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
    const RecordRead read = registration->getTeam(team, id);
    if (read.failed()) {
        noteUnread();
        return nullptr;
    }
    teamKnown.insert(id, read.found());
    return read.found() ? &teamById.emplace(id, team).first->second : nullptr;
}

QString RecordLookup::clubName(int id)
{
    auto found = clubNameById.constFind(id);
    if (found != clubNameById.constEnd())
        return found.value();
    if (allClubs || !db)
        return QString();
    Club club;
    const RecordRead read = db->getVerein(club, id);
    if (read.failed()) {
        noteUnread();
        return QString();
    }
    const QString name = read.found() ? club.Name : QString();
    clubNameById.insert(id, name);
    return name;
}
