#pragma once
// The stored team of the registration database with its best performance
// and e-mail address.

#include "db/DalvoDBList.h"
#include "db/RecordRead.h"
#include "registration/TeamDataBase.h"

#include <QDate>
#include <QString>
#include "db/SqlValues.h"

class DalvoDB;

class ACTeamData : public TeamDataBase
{
public:
    // What the table's member columns hold.
    static constexpr int StoredAthletes = 6;
    static constexpr int StoredSubstitutes = 2;

    ACTeamData();
    ACTeamData(const ACTeamData &) = default;
    ACTeamData &operator=(const ACTeamData &) = default;

    void clear() override;
    int minAthletes() const override;
    int maxAthletes() const override;
    int maxSubstitutes() const override;
    void debugPrint() const override;

    bool operator==(const ACTeamData &other) const;
    bool operator!=(const ACTeamData &other) const { return !(*this == other); }

    // True when every positive member fits into the table's columns;
    // otherwise lastError says why the team cannot be stored.
    bool fitsColumns();

    const QString &insertSQL();
    [[nodiscard]] int insert(DalvoDB *db);
    [[nodiscard]] bool update(DalvoDB *db);
    [[nodiscard]] static bool remove(DalvoDB *db, int teamID);
    [[nodiscard]] static bool createTable(DalvoDB *db);
    [[nodiscard]] static bool upgradeTable(DalvoDB *db);
    [[nodiscard]] static bool getTeams(DalvoDB *db, DalvoDBList<ACTeamData> &list,
                         const TeamDataBase *filter);
    // At most count teams of the discipline with ids after afterId, in the order of ids.
    [[nodiscard]] static bool getTeamsOfDisciAfter(DalvoDB *db, DalvoDBList<ACTeamData> &list, int discipline,
                                                   int afterId, int count);
    [[nodiscard]] static bool getTeamsAfter(DalvoDB *db, DalvoDBList<ACTeamData> &list, int afterId, int count);
    static RecordRead getTeam(DalvoDB *db, ACTeamData &team, int teamID);

    QDate pbDate;
    QString pbPlace;
    quint16 pbBest = 0;
    QString email;

    // The statement built last and its bound values; not part of the value.
    QString sqlText;
    SqlValues sqlValues;
    SqlValues insertValues() const { return sqlValues; }
    // Why the last insert or update was refused before reaching the
    // database; empty when it was not.
    QString lastError;

private:
    static ACTeamData fromRow(const QStringList &row);
};

template<>
struct DalvoDBListTraits<ACTeamData>
{
    static const char *kindWord() { return "Team"; }
    static QString displayText(const ACTeamData &team) { return team.name; }
};
