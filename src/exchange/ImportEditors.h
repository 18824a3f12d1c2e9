#pragma once
// The record editors that an interactive import opens for new or faulty
// records. The editors live in a higher layer; the application fills these
// in at start-up. Each runs its editor modally and leaves the saved record
// (with its stored ID) in the argument; an empty hook is reported as a fault
// of the program and stores nothing.

#include <functional>

class ACCompetitorSheet;
class AddressDB;
class Athlete;
class Club;

struct ImportEditors
{
    std::function<void(AddressDB *db, Club &club)> editClub;
    std::function<void(AddressDB *db, Athlete &athlete)> editAthlete;
    // False when the user ended the series of sheet editors (or nobody can
    // answer one): the import then stores none of the sheets still waiting.
    // A sheet that failed its checks opens showing why.
    std::function<bool(ACCompetitorSheet &sheet, bool failedChecks)> editSheet;

    static ImportEditors &instance();
};
