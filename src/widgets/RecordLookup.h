#pragma once
// Persons, club names and teams of the data database for building list rows:
// read in bulk, one query per table, before a whole list is filled; or read
// one at a time (and remembered) when a single row is rebuilt.

#include "db/Athlete.h"
#include "db/DalvoDBList.h"
#include "registration/ACTeamData.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <unordered_map>

class AddressDB;
class MeldeListeDB;

class RecordLookup
{
public:
    explicit RecordLookup(AddressDB *db);

    // Reads every person, club or team at once; afterwards a record that is
    // not among them counts as missing without another query.
    void loadAllPersons();
    // The same for the persons a page at a time, pageRead called after each
    // page; false when it said to stop there. A page that cannot be read
    // leaves the persons not read to be read one at a time.
    [[nodiscard]] bool loadAllPersons(const std::function<bool()> &pageRead);
    void loadAllClubs();
    void loadAllTeams();
    void clear();

    // Null when there is no such person (or team).
    const Athlete *person(int id);
    const ACTeamData *team(int id);
    // Empty when the club cannot be read.
    QString clubName(int id);

    // The persons of a list of ids that exist, in that order.
    QList<const Athlete *> persons(const QList<int> &ids);

private:
    AddressDB *db;
    MeldeListeDB *registration;
    // Node-based, so that records handed out stay where they are.
    std::unordered_map<int, Athlete> personById;
    // A bulk read stays in its list, which is not changed until the next
    // one: copying thousands of persons would cost more than reading them.
    DalvoDBList<Athlete> allPersonList;
    QHash<int, const Athlete *> listedPerson;
    QHash<int, QString> clubNameById;
    std::unordered_map<int, ACTeamData> teamById;
    QHash<int, bool> personKnown; // id -> exists; filled by single reads
    QHash<int, bool> teamKnown;
    bool allPersons = false;
    bool allClubs = false;
    bool allTeams = false;
};
