#pragma once
// Persons, club names and teams of the data database for building list rows:
// read a page at a time before a whole list is filled, a turn of the work
// that fills it between two pages; or read one at a time (and remembered)
// when a few rows are rebuilt.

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

    // Reads every person, club or team a page at a time, pageRead called
    // after each page; false when it said to stop there. Afterwards a record
    // that is not among them counts as missing without another query. A
    // page that cannot be read leaves the records not read to be read one
    // at a time.
    [[nodiscard]] bool loadAllPersons(const std::function<bool()> &pageRead);
    [[nodiscard]] bool loadAllClubs(const std::function<bool()> &pageRead);
    [[nodiscard]] bool loadAllTeams(const std::function<bool()> &pageRead);
    void clear();
    // Lets the records read go, as many as the database holds, in steps of
    // the work now running.
    void letGo();

    // Null when there is no such person (or team), or when it could not be
    // read; empty when the club has no name or could not be read. A read
    // that failed is counted and not remembered: a row built from it shows
    // a record as missing that may be stored.
    const Athlete *person(int id);
    const ACTeamData *team(int id);
    QString clubName(int id);
    // How many single reads failed so far, and why the last one did.
    int unreadCount() const { return unread; }
    const QString &unreadReason() const { return reason; }

    // Reads the persons of these ids not known yet together, so that the
    // rows of a group of records do not read them one at a time. A read
    // that fails leaves them to be read one at a time.
    void readPersons(const QList<int> &ids);
    // The persons of a list of ids that exist, in that order.
    QList<const Athlete *> persons(const QList<int> &ids);

private:
    AddressDB *db;
    MeldeListeDB *registration;
    // Node-based, so that records handed out stay where they are.
    std::unordered_map<int, Athlete> personById;
    // The persons read for all stay in their list, which is not changed
    // until the next such read: copying thousands of persons would cost
    // more than reading them.
    DalvoDBList<Athlete> allPersonList;
    QHash<int, const Athlete *> listedPerson;
    QHash<int, QString> clubNameById;
    std::unordered_map<int, ACTeamData> teamById;
    QHash<int, bool> personKnown; // id -> exists; filled by single reads
    QHash<int, bool> teamKnown;
    bool allPersons = false;
    bool allClubs = false;
    bool allTeams = false;
    int unread = 0;
    QString reason;
    void noteUnread();
    // A record of the map, or one read now and remembered (with whether it
    // exists) unless the read failed; readable is false once all were read.
    template<typename Record, typename Read>
    const Record *readOnce(std::unordered_map<int, Record> &byId, QHash<int, bool> &known, bool readable, int id,
                           const Read &read);
};
