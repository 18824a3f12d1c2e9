#pragma once
// The member records of one run over many teams (the re-check of all score
// sheets): each person, with its club's name and federation, is read from
// the database once per run instead of once per team. A person or club
// changed or removed through the database meanwhile is read again.

#include "db/AddressDB.h"
#include "db/ExpandedAthlete.h"

#include <QHash>
#include <QObject>

class MemberRecords
{
public:
    explicit MemberRecords(AddressDB *db);
    MemberRecords(const MemberRecords &) = delete;
    MemberRecords &operator=(const MemberRecords &) = delete;

    // The person with that id; false when the database does not hold it.
    RecordRead find(int id, ExpandedAthlete &out);
    // Lets the kept persons go, as many as the run met, in steps of the
    // work now running.
    void letGo();

private:
    AddressDB *m_db;
    QHash<int, ExpandedAthlete> m_found;
    // Ends the connections to the database's signals with this object.
    QObject m_connections;
};
