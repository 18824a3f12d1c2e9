/*
 * Answers look-ups by id from memory and asks the database only for ids not yet known. The loadAll
 * methods fill the maps through readPages() and, after a complete pass, set a flag that ends
 * single queries for that kind of record. Until then readOnce() fetches single persons and teams,
 * remembering both those found and those missing. Clearing or reloading persons or teams
 * invalidates the pointers handed out for them before.
 */
#include "widgets/RecordLookup.h"

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "files/LongWork.h"
#include "registration/MeldeListeDB.h"

#include <QSet>

#include <limits>

// The cast gives null when the database is not a MeldeListeDB; teams then count as missing without
// a query.
RecordLookup::RecordLookup(AddressDB *db)
    : db(db), registration(qobject_cast<MeldeListeDB *>(db))
{
}

// The count of failed reads and its reason are kept; only records and what is known of them go.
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
    // The pointers into allPersonList go before the list itself. The clear() at the end also
    // resets the known ids and the flags.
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
    // Starting at the smallest int puts negative ids on the first page too.
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Record> page;
        if (!read(page, after))
            return Pages::Unread;
        for (const Record &record : qAsConst(page))
            keep(record);
        // Asked after the last page as well, so a stop there gives Stopped although everything was
        // read.
        if (!pageRead())
            return Pages::Stopped;
        // A short page is the last. If a page held 100 records, 250 would come as 100, 100 and 50,
        // while 200 would need a third, empty page to show the end. Going on thus means the page
        // was full, so last() has a record.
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
    // Lowered before reading, so a pass that stops or fails midway leaves single reads open for
    // the records it did not reach.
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
    // An unread page still returns true: the caller's work goes on, and only a stop asked for by
    // pageRead ends it.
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
    // Needs a database; the callers get here only after a query on it has failed.
    ++unread;
    reason = db->readFailure();
}

template<typename Record, typename Read>
const Record *RecordLookup::readOnce(std::unordered_map<int, Record> &byId, QHash<int, bool> &known, bool readable,
                                     int id, const Read &read)
{
    auto found = byId.find(id);
    if (found != byId.end())
        return &found->second;
    // An id still in known at this point is one found missing, since an existing record would have
    // been in the map. Ids of zero or below never reach the database.
    if (!readable || id <= 0 || known.contains(id))
        return nullptr;
    Record record;
    const RecordRead result = read(record, id);
    // Leaves known untouched, so the next call for this id tries the database again.
    if (result.failed()) {
        noteUnread();
        return nullptr;
    }
    known.insert(id, result.found());
    return result.found() ? &byId.emplace(id, record).first->second : nullptr;
}

const Athlete *RecordLookup::person(int id)
{
    // Persons from the full load are looked up first; value() gives null for an id not among them.
    if (const Athlete *listed = listedPerson.value(id))
        return listed;
    return readOnce(personById, personKnown, !allPersons && db, id,
                    [this](Athlete &person, int id) { return db->getAthlete(person, id); });
}

void RecordLookup::readPersons(const QList<int> &ids)
{
    if (allPersons || !db)
        return;
    QList<int> unknown;
    QSet<int> asked;
    for (int id : ids) {
        // Each id is asked for once: of 7, 7, 0 and 12, with 12 already known, only 7 goes into
        // the query.
        if (id > 0 && !listedPerson.contains(id) && !personKnown.contains(id) && !asked.contains(id)) {
            asked.insert(id);
            unknown << id;
        }
    }
    DalvoDBList<Athlete> read;
    if (unknown.isEmpty() || !db->getPersonsOf(read, unknown))
        return;
    for (const Athlete &person : qAsConst(read))
        personById.emplace(person.ID, person);
    // Ids the query did not return are marked as missing, so person() answers them without a query
    // of their own. After a failed query this is not reached and nothing is marked.
    for (int id : qAsConst(unknown))
        personKnown.insert(id, personById.count(id) > 0);
}

// Missing persons are left out and repeated ids stay repeated: 4, 9, 4 without a person 9 gives
// the person 4 twice. Calling readPersons() with the same ids first spares a query per person.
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
    return readOnce(teamById, teamKnown, !allTeams && registration, id,
                    [this](ACTeamData &team, int id) { return registration->getTeam(team, id); });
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
    // A club that does not exist is remembered with an empty name, so the map alone tells what was
    // already asked; a failed read has returned before this.
    clubNameById.insert(id, name);
    return name;
}
