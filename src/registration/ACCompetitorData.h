#pragma once
// One score sheet: the entry of one athlete or one team in one discipline
// with its club, athletes, age class, best performance, declared points and
// the 30 figure positions. Stored in the table "starter".

#include "registration/ACTeamData.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoDBList.h"
#include "registration/FigureProgram.h"

#include <QHash>
#include <QString>
#include "db/SqlValues.h"

class DalvoDB;

class ACCompetitorData
{
public:
    // Order codes of getACCompetitors.
    enum Order { Unordered, ByDiscipline, ByAgeClass, ByGiven, ByBest, ByIdAscending, ByIdDescending };

    ACCompetitorData();
    ACCompetitorData(const ACCompetitorData &) = default;
    ACCompetitorData &operator=(const ACCompetitorData &) = default;
    virtual ~ACCompetitorData();

    void clear();

    virtual bool validate();
    virtual int getClubID() const { return clubID; }
    virtual bool setGender(int gender);
    virtual bool setDisci(int discipline, bool force);
    virtual bool setAgeClass(int ageClass);
    virtual bool setAthlete(int position, int athleteID);
    virtual bool setFigure(int index, const QString &text);
    virtual void setGiven(int hundredths) { given = hundredths; }
    virtual void setGiven(double points);

    void setName(const QString &text);
    void setPbPlace(const QString &text) { team.pbPlace = sqlSafe(text); }
    int getDisci() const;
    int getGender() const { return team.gender; }
    int getAgeClass() const { return team.ageClass; }
    FigureNumber figure(int index) const { return figures.at(index); }
    bool figuresEmpty() const { return figures.isEmpty(); }

    bool operator==(const ACCompetitorData &other) const;
    bool operator!=(const ACCompetitorData &other) const { return !(*this == other); }
    bool diffText(const ACCompetitorData &other, bool overwrite, QString *report);
    void debugPrint() const;

    // The entry table.
    const QString &insertSQL();
    [[nodiscard]] int insert(DalvoDB *db);
    [[nodiscard]] bool update(DalvoDB *db);
    [[nodiscard]] static bool createTable(DalvoDB *db);
    [[nodiscard]] static bool upgradeTable(DalvoDB *db);
    [[nodiscard]] static bool getACCompetitors(DalvoDB *db, DalvoDBList<ACCompetitorData> &list,
                                 const ACCompetitorData *filter, int order);
    // At most count entries with an id above afterId, by ascending id: a
    // walk over all entries reads them a piece at a time.
    [[nodiscard]] static bool getACCompetitorsAfter(DalvoDB *db, DalvoDBList<ACCompetitorData> &list, int afterId,
                                                    int count);
    // The entries of these ids that are stored, read a group of ids at a
    // time (in no particular order).
    [[nodiscard]] static bool getACCompetitorsOf(DalvoDB *db, DalvoDBList<ACCompetitorData> &list,
                                                 const QList<int> &ids);
    // The stored team id (0 for none) of each entry of these ids that is
    // stored, read without the rest of the entries, a group of ids at a time.
    [[nodiscard]] static bool getTeamIdsOf(DalvoDB *db, const QList<int> &ids, QHash<int, int> &teamOf);
    // A page of the entries that belong to a stored team.
    [[nodiscard]] static bool getTeamCompetitorsAfter(DalvoDB *db, DalvoDBList<ACCompetitorData> &list, int afterId,
                                                      int count);

    int startNumber = 0;
    int clubID = 0;
    QString name;
    FigureProgram figures;
    ACTeamData team;
    int given = 0;
    int ID = 0;
    int errorCode = 0;

    // The statement built last and its bound values; not part of the value.
    QString sqlText;
    SqlValues sqlValues;
    SqlValues insertValues() const { return sqlValues; }
    // Why the last insert or update was refused before reaching the
    // database; empty when it was not.
    QString lastError;
    // Counted when let go outside the steps of a long work.
    LongWork::Counted counted;

private:
    bool fitsColumns();
    void readRow(const QStringList &row);
    void mergeMembers(const ACTeamData &other, bool &changed);
    void mergeFigures(const ACCompetitorData &other, bool overwrite, QString *report, bool &changed);
};

// Rounds points to hundredths, halfway cases to the even neighbour.
int pointsToHundredths(double points);
