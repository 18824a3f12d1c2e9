/*
 * Turns the person numbers of a team into member records and answers questions about them, such as
 * names, gender, clubs and federations. The answers draw on selection(), which has load() fill
 * members when nothing is kept yet and then picks records in the team's order. A failed read
 * leaves members empty and its reason in unreadMembers, and the methods that need the records then
 * return false. The team is only pointed to, so it must outlive this object, and clear() is needed
 * before changed lists are read anew.
 */
#include "registration/TeamMembers.h"

#include "files/RichText.h"
#include "registration/MemberRecords.h"

#include <QCoreApplication>

TeamMembers::TeamMembers(AddressDB *db, const TeamDataBase *team) : db(db), listedTeam(team) {}

void TeamMembers::clear()
{
    members.clear();
    errors.clear();
    unreadMembers.clear();
}

void TeamMembers::memberIDs(QList<int> &ids, int which) const
{
    // Athletes come before substitutes and empty positions are kept; load() relies on both when it
    // numbers the positions.
    ids.clear();
    if (which == Athletes || which == AllMembers)
        ids << listedTeam->athletes;
    if (which == Substitutes || which == AllMembers)
        ids << listedTeam->substitutes;
}

// The number in the message is the member's position among athletes and
// substitutes, counting empty positions, so that the user finds the entry.
// A member whose read failed (another program holds the file) is no member
// missing from the database: the reason is kept apart, and the team
// is read again only after clear(): each read waited for the file in vain.
void TeamMembers::load()
{
    if (!members.isEmpty() || !unreadMembers.isEmpty() || !db)
        return;
    QList<int> ids;
    memberIDs(ids, AllMembers);
    for (int position = 1; position <= ids.size(); ++position) {
        const int id = ids.at(position - 1);
        if (id <= 0)
            continue;
        ExpandedAthlete member;
        // The shared records, where set, spare a database read for persons already met in another
        // team.
        const RecordRead read = memberRecords ? memberRecords->find(id, member) : db->getExpandedAthlete(member, id);
        if (read.found()) {
            members.append(member);
        } else if (read.failed()) {
            // Plain lines: the checks show their messages as text.
            unreadMembers = plainText(db->readFailure());
            // The members read so far are dropped too, so that no answer is drawn from part of a
            // team.
            members.clear();
            return;
        } else {
            errors += QCoreApplication::translate("Teams", "Sportler Nummer %1 nicht in der Datenbank!")
                          .arg(position)
                + QLatin1Char('\n');
        }
    }
}

void TeamMembers::noteUnread(const QString &reason)
{
    // Puts the object in the state of a failed read: with a reason that is not empty, load()
    // returns at once and the answers report false.
    members.clear();
    unreadMembers = plainText(reason);
}

void TeamMembers::setMembers(const QList<const Athlete *> &records)
{
    // Fills the members from records the caller already has, without the database. Numbers without
    // a matching record are left out with no message, and the first match wins. Once a member is
    // kept, load() reads nothing more.
    members.clear();
    errors.clear();
    unreadMembers.clear();
    QList<int> ids;
    memberIDs(ids, AllMembers);
    for (int id : qAsConst(ids)) {
        for (const Athlete *record : records) {
            if (id > 0 && record && record->ID == id) {
                ExpandedAthlete member;
                member = *record;
                members.append(member);
                break;
            }
        }
    }
}

// The pointers lead into members, so they hold only until that list is changed, for instance by
// clear() or setMembers(). Numbers without a record are left out, so the result can be shorter
// than the team.
QList<const ExpandedAthlete *> TeamMembers::selection(int which)
{
    load();
    QList<int> ids;
    memberIDs(ids, which);
    QList<const ExpandedAthlete *> selected;
    for (int id : qAsConst(ids)) {
        for (const ExpandedAthlete &member : qAsConst(members)) {
            if (member.ID == id) {
                selected << &member;
                break;
            }
        }
    }
    return selected;
}

bool TeamMembers::membersRead()
{
    load();
    return unreadMembers.isEmpty();
}

bool TeamMembers::expandedAthletes(DalvoDBList<ExpandedAthlete> &list, int which,
                                   bool upperCaseNachname)
{
    list.clear();
    for (const ExpandedAthlete *member : selection(which)) {
        // The list gets a copy, so the upper-case surname does not reach the kept member.
        list.append(*member);
        if (upperCaseNachname)
            list.last().setNachname(member->Nachname.toUpper());
    }
    // False stands for a failed read only; a person missing from the database is reported through
    // errors instead.
    return unreadMembers.isEmpty();
}

bool TeamMembers::athletes(DalvoDBList<Athlete> &list, int which)
{
    list.clear();
    for (const ExpandedAthlete *member : selection(which))
        list.append(*member);
    return unreadMembers.isEmpty();
}

bool TeamMembers::displayNames(QStringList &names, int which)
{
    names.clear();
    // Checked before any name is added, so a failed read leaves the list empty.
    if (!membersRead())
        return false;
    if (which == Athletes || which == AllMembers) {
        for (const ExpandedAthlete *athlete : selection(Athletes))
            names << athlete->displayName();
    }
    if (which == Substitutes || which == AllMembers) {
        for (const ExpandedAthlete *substitute : selection(Substitutes)) {
            // Brackets mark substitutes only where they share the list with athletes.
            names << (which == AllMembers
                          ? QStringLiteral("( ") + substitute->displayName() + QStringLiteral(" )")
                          : substitute->displayName());
        }
    }
    return true;
}

// Leading members without gender are passed over; after the first gender,
// any other value (unset included) makes the team mixed.
bool TeamMembers::gender(int &code, int which)
{
    code = 0;
    for (const ExpandedAthlete *member : selection(which)) {
        // Genders 0, 1, 1 give 1, while 1, 2 and also 1, 0 give 3.
        if (code == 0) {
            code = member->gender;
        } else if (member->gender != code) {
            code = 3;
            break;
        }
    }
    if (unreadMembers.isEmpty())
        return true;
    code = 0;
    return false;
}

bool TeamMembers::clubIDs(QList<int> &ids, int which)
{
    ids.clear();
    for (const ExpandedAthlete *member : selection(which)) {
        // Each club is listed once, in the order in which the members first bring it up.
        if (!ids.contains(member->clubID))
            ids << member->clubID;
    }
    return unreadMembers.isEmpty();
}

bool TeamMembers::clubNames(QStringList &names, int which)
{
    QList<int> ids;
    names.clear();
    for (const ExpandedAthlete *member : selection(which)) {
        // Repeats are recognised by club number, so two clubs of the same name both appear.
        if (ids.contains(member->clubID))
            continue;
        ids << member->clubID;
        names << member->clubName;
    }
    return unreadMembers.isEmpty();
}

bool TeamMembers::verbandNames(QStringList &names, int which)
{
    names.clear();
    for (const ExpandedAthlete *member : selection(which)) {
        // Federations have no number here and are told apart by their text.
        if (!names.contains(member->clubVerband))
            names << member->clubVerband;
    }
    return unreadMembers.isEmpty();
}

bool TeamMembers::isStartgemeinschaft(bool &several)
{
    QList<int> ids;
    const bool read = clubIDs(ids, AllMembers);
    // After a failed read the list is empty and several becomes false, so the return value has to
    // be checked first.
    several = ids.size() > 1;
    return read;
}

bool TeamMembers::originText(QString &text, int kind)
{
    QStringList names;
    bool read = true;
    switch (kind) {
    case OriginClubs: read = clubNames(names, AllMembers); break;
    case OriginFederations: read = verbandNames(names, AllMembers); break;
    // The team's own name needs no member records, so this case succeeds even when they cannot be
    // read.
    default: text = listedTeam->name; return true;
    }
    text = names.join(QStringLiteral(" / "));
    return read;
}
