#pragma once
// Every stored record of a table, as a test checks what a database holds:
// read a page at a time through the database's own paged readers, in the
// order of ids. The program itself never reads a whole table at once.

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"

#include <limits>

namespace StoredRecords {

template<typename Record, typename ReadPage>
bool readWhole(DalvoDBList<Record> &all, ReadPage readPage)
{
    all.clear();
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Record> page;
        if (!readPage(page, after, 500)) {
            all.clear();
            return false;
        }
        if (page.isEmpty())
            return true;
        after = page.last().ID;
        all.append(page);
    }
}

inline bool clubs(AddressDB &db, DalvoDBList<Club> &all)
{
    return readWhole(all, [&db](DalvoDBList<Club> &page, int after, int count) {
        return db.getVereineAfter(page, after, count);
    });
}

// The teams of a registration database (a template, so that a test of the
// address database alone needs no registration library).
template<typename RegistrationDB, typename TeamList>
bool teams(RegistrationDB &db, TeamList &all)
{
    return readWhole(all, [&db](TeamList &page, int after, int count) { return db.getTeamsAfter(page, after, count); });
}

} // namespace StoredRecords
