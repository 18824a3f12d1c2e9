#pragma once
// What the program writes into an entry file, and so what its readers take:
// the own format (plain or packed into an XQZ container) and the
// federation's format. Each figure a writer holds to stands here once, and
// the readers' limits follow from it, so that every file the program
// writes is read back whole. A writer refuses what lies beyond before it
// writes (MeldeExporter); a reader refuses a file beyond as a whole, with a
// message that names the limit (XmlElementTree).
//
// Team registration files are written only, never read: they have no
// reader whose limits would follow.

#include "exchange/XmlElementTree.h"
#include "registration/ACTeamData.h"

namespace EntryFileLimits {

// Score sheets in one file. A season of a whole federation comes to a few
// ten thousand; a writer asked for more refuses before it writes.
constexpr int MaxEntries = 100000;

// The longest text of a file. The own writer refuses a longer one while
// it writes (nothing is kept of it), the federation writer before it
// writes; the XQZ container claims no more. Its readers keep at most that
// many characters: no text holds more characters than bytes.
constexpr quint32 MaxTextSize = 512u * 1024u * 1024u;

// Figures of a sheet, and the members of an entry as the database stores
// them: its athletes and substitutes.
constexpr int MaxFigures = 30;
constexpr int MaxMembers = ACTeamData::StoredAthletes + ACTeamData::StoredSubstitutes;

// Elements a reader keeps outside the entries: the program, the
// competition and the contact person, far fewer in both formats.
constexpr int KeptOutsideEntries = 64;

// Elements the own reader keeps of an entry as the own writer writes it:
// Starter and Kopfdaten; category, age class, gender, name, club and
// federation; the best performance with points, date and place; team name
// and e-mail; Skarol and the declared points. Per member Sportler (or
// Substitute) with licence, nation, year, name, first and last name,
// gender, birth day and, in a team of several clubs (whose Kopfdaten then
// has no club and federation), its club and federation. Per figure Uebung
// with its position and its figure.
constexpr int OwnKeptOfEntry = 2 + 6 + 4 + 2 + 2;
constexpr int OwnKeptPerMember = 11;
constexpr int KeptPerFigure = 3;
constexpr int OwnKeptPerEntry = OwnKeptOfEntry + MaxMembers * OwnKeptPerMember + MaxFigures * KeptPerFigure;

// The same for the federation's format: Starter; Kopf with category, name,
// club, federation, the best performance with points, date and place, and
// the declared points; Uebungen. Per member Sportler with first and last
// name, licence, birth date, nation, country code, postcode, town, street,
// telephone, e-mail, gender and club. Per figure Uebung with its order and
// its figure.
constexpr int FederationKeptOfEntry = 1 + 1 + 4 + 4 + 1 + 1;
constexpr int FederationKeptPerMember = 14;
constexpr int FederationKeptPerEntry =
    FederationKeptOfEntry + MaxMembers * FederationKeptPerMember + MaxFigures * KeptPerFigure;

// What the readers' trees may keep: entries are Starter elements in both
// formats, and each may keep the elements of the largest one written.
constexpr XmlElementTree::Budget ownFormat()
{
    return {"Starter", MaxEntries, KeptOutsideEntries, OwnKeptPerEntry, qint64(MaxTextSize)};
}

constexpr XmlElementTree::Budget federationFormat()
{
    return {"Starter", MaxEntries, KeptOutsideEntries, FederationKeptPerEntry, qint64(MaxTextSize)};
}

} // namespace EntryFileLimits
