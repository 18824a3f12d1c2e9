#pragma once
// The address database: clubs, persons and competitions, with a change or
// removal signal after every successful write (a transaction's writes at its
// commit, each signal once with all its records).

#include "db/Club.h"
#include "db/RecordIds.h"
#include "db/Competition.h"
#include "db/DalvoDB.h"
#include "db/DalvoDBList.h"
#include "db/ExpandedAthlete.h"
#include "db/RecordRead.h"

#include <QList>
#include <QString>

class AddressDB : public DalvoDB
{
    Q_OBJECT

public:
    AddressDB();
    ~AddressDB() override = default;

    static QString fieldLabel(int id);

    [[nodiscard]] int insertVerein(Club &club);
    [[nodiscard]] bool updateVerein(Club &club);
    [[nodiscard]] int insertAthlete(Athlete &athlete);
    [[nodiscard]] bool updateAthlete(Athlete &athlete);
    [[nodiscard]] int insertCompetition(Competition &competition);
    [[nodiscard]] bool updateCompetition(Competition &competition);

    [[nodiscard]] virtual bool removeVerein(int id);
    [[nodiscard]] virtual bool removeSportler(int id);
    // Keeps the lower id and removes the other person. Returns the kept id,
    // or -1 when the removal was refused (lastError tells why; both persons
    // stay). joinFlag is true only when a person was removed.
    [[nodiscard]] virtual int joinSportler(int a, int b);
    [[nodiscard]] virtual bool removeWettkampf(int id);
    [[nodiscard]] virtual bool upgradeDB();

    RecordRead getVerein(Club &club, int id);
    // A page of the clubs: at most count of the ids after afterId, in the
    // order of ids.
    [[nodiscard]] bool getVereineAfter(DalvoDBList<Club> &list, int afterId, int count);
    // The same page of the clubs' ids and names alone.
    [[nodiscard]] bool getClubNamesAfter(QList<DalvoDBString> &list, int afterId, int count);
    // How many clubs are stored; -1 when they could not be counted.
    [[nodiscard]] int countVereine();
    [[nodiscard]] bool getAthletes(DalvoDBList<Athlete> &list, const Athlete *pattern, int order);
    // A page of the persons: at most count of the ids after afterId, in
    // the order of ids.
    [[nodiscard]] bool getPersonsAfter(DalvoDBList<Athlete> &list, int afterId, int count);
    // The same page among the members of one club (0: of none;
    // Athlete::AnyClub: of every club) who hold one of the roles (0:
    // whatever roles).
    [[nodiscard]] bool getMembersAfter(DalvoDBList<Athlete> &list, int clubId, int afterId, int count,
                                       int roles = 0);
    // The stored persons a person can repeat: of its club and its birth
    // year (or of an unknown one), found through the index of the clubs.
    [[nodiscard]] bool getPersonsLike(DalvoDBList<Athlete> &list, const Athlete &person);
    RecordRead getAthlete(Athlete &athlete, int id);
    // The persons of these ids that are stored, in no particular order: one
    // read per group of ids, not one per person.
    [[nodiscard]] bool getPersonsOf(DalvoDBList<Athlete> &list, const QList<int> &ids);
    // A person without a (stored) club gets empty club texts; a club that
    // could not be read fails the read.
    RecordRead getExpandedAthlete(ExpandedAthlete &athlete, int id);
    [[nodiscard]] bool getCompetitions(QList<Competition> &list, const Competition *pattern);
    RecordRead getCompetition(Competition &competition, int id);

    bool joinFlag = false;

    static constexpr const char *namenTable = "namen";

signals:
    void signalNameChanged(const QList<int> &IDs);
    void signalVereinChanged(const QList<int> &IDs);
    void signalSportlerChanged(const QList<int> &IDs);
    void signalNameRemoved(const QList<int> &IDs);
    void signalVereinRemoved(const QList<int> &IDs);
    void signalSportlerRemoved(const QList<int> &IDs);
    void signalWettkampfChanged(const QList<int> &IDs);
    void signalWettkampfRemoved(const QList<int> &IDs);

protected:
    bool checkDBType() override;

    // Steps of the type check, reusable by derived databases: a new file
    // (no descriptor, no tables) gets the magic and the address tables; a
    // file that is not ours is locked with error 8.
    bool isNewFile();
    bool setUpAddressTables();
    void refuseFile();
    // Refuses a new file that could not be set up (a full disk), with the
    // reason of that failure as the error.
    void refuseNewFile();
    // Refuses a file whose descriptor or tables could not be read, for that
    // reason: nothing is known of it.
    void refuseUnreadFile();
    // Refuses (as refuseFile, naming the missing ones) a file that lacks
    // one of the tables; true when it was refused.
    bool refuseIncompleteFile(const QStringList &tables);
    // The address tables' part of an upgrade, within its transaction.
    bool upgradeAddressTables();
};
