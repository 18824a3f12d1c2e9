#pragma once
// The member records of one run over many teams (the re-check of all score
// sheets): each person, with its club's name and federation, is read from
// the database once per run instead of once per team. It does not see
// changes made during the run, so it lives only as long as the run.

#include "db/AddressDB.h"
#include "db/ExpandedAthlete.h"

#include <QHash>

class MemberRecords
{
public:
    explicit MemberRecords(AddressDB *db) : m_db(db) {}

    // The person with that id; false when the database does not hold it.
    bool find(int id, ExpandedAthlete &out);

private:
    AddressDB *m_db;
    QHash<int, ExpandedAthlete> m_found;
};
