#pragma once
// The member records of one team, read from the address database the first
// time they are needed: names, common gender, clubs, federations and the
// origin text printed for a team.

#include "db/AddressDB.h"
#include "registration/ACTeamData.h"
#include "db/DalvoDBList.h"
#include "db/ExpandedAthlete.h"

#include <QList>
#include <QString>
#include <QStringList>

class MemberRecords;

class TeamMembers
{
public:
    // Member selector: the athletes, the substitutes, or both (athletes first).
    enum Which { Athletes = 0, Substitutes = 1, AllMembers = 2 };
    // Kinds of originText besides the team's name.
    enum Origin { OriginName = 0, OriginClubs = 3, OriginFederations = 4 };

    TeamMembers(AddressDB *db, const TeamDataBase *team);

    void clear();
    void memberIDs(QList<int> &ids, int which) const;
    void load();
    // Reads the members through records kept for a run over many teams
    // (null: straight from the database).
    void setMemberRecords(MemberRecords *records) { memberRecords = records; }
    // Takes member records read elsewhere (for many teams at once) instead of
    // reading them one by one; records of other persons are ignored.
    void setMembers(const QList<const Athlete *> &records);
    // Each of these is false (the result empty or 0, the reason in
    // readFailure) when the members could not be read: a team whose members
    // are unknown has no members, clubs or gender to write or to decide on.
    [[nodiscard]] bool expandedAthletes(DalvoDBList<ExpandedAthlete> &list, int which, bool upperCaseNachname);
    [[nodiscard]] bool athletes(DalvoDBList<Athlete> &list, int which);
    [[nodiscard]] bool displayNames(QStringList &names, int which);
    // 0 unknown, 1 male, 2 female, 3 mixed.
    [[nodiscard]] bool gender(int &code, int which);
    [[nodiscard]] bool clubIDs(QList<int> &ids, int which);
    [[nodiscard]] bool clubNames(QStringList &names, int which);
    [[nodiscard]] bool verbandNames(QStringList &names, int which);
    // several: the members come from more than one club.
    [[nodiscard]] bool isStartgemeinschaft(bool &several);
    [[nodiscard]] bool originText(QString &text, int kind);
    // Whether the members were read (read first when not yet).
    [[nodiscard]] bool membersRead();

    const QString &loadErrors() const { return errors; }
    // Why the members could not be read (another program holds the file),
    // as plain lines; empty when they were read. Nothing said about the team
    // holds while this is set.
    const QString &readFailure() const { return unreadMembers; }

protected:
    // A read the team depends on failed (the stored team): the members
    // count as unread until clear().
    void noteUnread(const QString &reason);

    AddressDB *db;
    const TeamDataBase *listedTeam;

    // The loaded records of the selected members, in member order.
    QList<const ExpandedAthlete *> selection(int which);

private:

    DalvoDBList<ExpandedAthlete> members;
    QString errors;
    QString unreadMembers;
    MemberRecords *memberRecords = nullptr;
};
