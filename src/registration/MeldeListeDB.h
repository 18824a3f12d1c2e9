#pragma once
// The data database of the running program: the address database with the
// score sheets (table "starter") and the teams (table "Teams"). Every
// successful write emits a change or removal signal with the record id.

#include "registration/ACCompetitorData.h"
#include "registration/ACTeamData.h"
#include "db/AddressDB.h"
#include "db/DalvoDBList.h"

class MeldeListeDB : public AddressDB
{
    Q_OBJECT

public:
    MeldeListeDB();
    ~MeldeListeDB() override = default;

    [[nodiscard]] bool upgradeDB() override;

    // The guards refuse while a score sheet or team still names the record,
    // and also when they cannot find out (lastError holds the reason).
    [[nodiscard]] bool removeVerein(int id) override;
    [[nodiscard]] bool removeSportler(int id) override;
    // Keeps the lower id, rewrites every score sheet and team that names the
    // other person and removes that person, all or nothing. Returns the
    // kept id, or -1 when nothing was changed (lastError tells why).
    [[nodiscard]] int joinSportler(int a, int b) override;

    [[nodiscard]] virtual bool updateACCompetitor(ACCompetitorData &entry);
    // Also drops the sheet's favourite mark ("Sk_Favorite_<id>" in the
    // settings), in the same transaction.
    [[nodiscard]] virtual bool removeStarter(int id);
    [[nodiscard]] virtual int startNumber(int id);

    [[nodiscard]] int insertACCompetitor(ACCompetitorData &entry);
    [[nodiscard]] bool getACCompetitors(DalvoDBList<ACCompetitorData> &list, const ACCompetitorData *filter,
                          int order);
    [[nodiscard]] bool getACCompetitorsOfTeam(DalvoDBList<ACCompetitorData> &list, int teamID, int order);
    // At most count entries with an id above afterId, by ascending id.
    [[nodiscard]] bool getACCompetitorsAfter(DalvoDBList<ACCompetitorData> &list, int afterId, int count);
    // How many entries are stored; -1 when the read failed.
    [[nodiscard]] int countACCompetitors();
    // A page of the entries of every stored team: at most count of the ids after afterId, in the order
    // of ids.
    [[nodiscard]] bool getTeamCompetitorsAfter(DalvoDBList<ACCompetitorData> &list, int afterId, int count);
    RecordRead getACCompetitor(ACCompetitorData &entry, int id);
    // The entries of these ids that are stored, in no particular order: one
    // read per group of ids, not one per entry.
    [[nodiscard]] bool getACCompetitorsOf(DalvoDBList<ACCompetitorData> &list, const QList<int> &ids);
    // The team id each stored entry of these ids names (0 for none), without
    // reading the entries: a list of teams reads only the entries of its
    // teams in full.
    [[nodiscard]] bool getTeamIdsOf(const QList<int> &ids, QHash<int, int> &teamOf);
    // Gives every team-less entry of the team's discipline and athletes the
    // team's id, each stored through updateACCompetitor, all or nothing.
    // Returns how many, or -1 for a team without id or a failed write
    // (lastError tells why).
    [[nodiscard]] int assignCompetitorsToTeam(const TeamDataBase &team);

    [[nodiscard]] int insertTeam(ACTeamData &team);
    [[nodiscard]] bool updateTeam(ACTeamData &team);
    [[nodiscard]] bool removeTeam(int id);
    RecordRead getTeam(ACTeamData &team, int id);
    // A page of them: at most count of the ids after afterId, in the order of ids.
    [[nodiscard]] bool getTeamsOfDisciAfter(DalvoDBList<ACTeamData> &list, int discipline, int afterId, int count);
    // A page of the teams: at most count of the ids after afterId, in the
    // order of ids.
    [[nodiscard]] bool getTeamsAfter(DalvoDBList<ACTeamData> &list, int afterId, int count);

    // The settings key of a score sheet's favourite mark: the prefix and the
    // sheet's id.
    static constexpr const char *favoritePrefix = "Sk_Favorite_";
    static QByteArray favoriteKey(int id);

    static constexpr const char *starterTable = "starter";

signals:
    void signalStarterChanged(const QList<int> &IDs);
    void signalStarterRemoved(const QList<int> &IDs);
    void signalTeamChanged(const QList<int> &IDs);
    void signalTeamRemoved(const QList<int> &IDs);

protected:
    bool checkDBType() override;

private:
    [[nodiscard]] bool setUpRegistrationTables();
    [[nodiscard]] bool dropFavoriteMark(int id);
    // Gives the entries read their start numbers; returns read.
    bool numbered(bool read, DalvoDBList<ACCompetitorData> &list);
    [[nodiscard]] bool sheetsNameAthlete(int athleteID, bool &names);
    [[nodiscard]] bool teamsNameAthlete(int athleteID, bool &names);
    [[nodiscard]] bool rewriteAthleteInSheets(int from, int to);
    [[nodiscard]] bool rewriteAthleteInTeams(int from, int to);
};
