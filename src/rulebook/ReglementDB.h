#pragma once
// The rulebook of the rule year in force: a read-only SQLite file
// "Reglement.ldb" per language folder with the disciplines, age classes,
// figure limits, the figure catalogue and the restriction tables.

#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "rulebook/ACFigure.h"

#include <QHash>
#include <QList>
#include <QString>

// An exception of an age class: up to count members of one team may have
// an age in minAge..maxAge (inclusive).
struct AgeClassQuota
{
    AgeClassQuota() = default;
    AgeClassQuota(int count, int minAge, int maxAge) : count(count), minAge(minAge), maxAge(maxAge) {}
    bool operator==(const AgeClassQuota &o) const
    {
        return count == o.count && minAge == o.minAge && maxAge == o.maxAge;
    }

    int count = 0;
    int minAge = 0;
    int maxAge = 0;
};

// One age class: its code (1-7, 0 for an unknown code), the inclusive age
// range, its exceptions and its display names.
struct AgeClassRule
{
    int ageClass = 0;
    int minAge = 0;
    int maxAge = 0;
    QList<AgeClassQuota> quotas;
    QString maleName;
    QString femaleName;
};

// A figure and the figure groups that may directly follow it.
struct RestrictedPassage
{
    FigureNumber figure;
    QList<int> allowedNext;
};

class ReglementDB : public DalvoDB
{
public:
    // Counts the files opened through this object: whoever keeps what it
    // read from the rulebook compares it to know when to read again.
    int generation() const { return m_generation; }

    // getFigureLimits: the discipline has no maximum number of figures.
    // It is never a count; test it with hasFigureLimit() before comparing.
    static constexpr int NoFigureLimit = -1;
    // getTurnsOnSpotList / getSeparateList: the table could not be read.
    // A limit of 0 means the discipline has no limit row.
    static constexpr int TableUnreadable = -1;

    ReglementDB();
    ~ReglementDB() override;

    // A rulebook is never written: it is opened read-only, whatever the
    // caller asks for, so that a wrong path can never create an empty file.
    bool open(const QString &fileName, bool readOnly = true);

    // Admits the age classes with codes up to 4 (U9 to U15; the user knows
    // them as the U13/U11 teams) for the team disciplines (codes above 3),
    // which otherwise start from the open pupils' class on. The main window
    // follows the setting "BRV_EXTENTION" with it.
    bool allowU13U11Teams = true;

    // The version of the open rulebook ("" when none is open), read when it
    // was opened: a rulebook is never written, and one whose version could
    // not be read is not opened.
    QString ruleVersion() const { return isOpen() ? m_ruleVersion : QString(); }
    int ruleYear();
    bool isNewRules();
    int validityYears();
    QString validityText();
    static int basePoints(const ReglementDB *rules);
    static int athleteCount(int discipline);

    const QList<DalvoDBString> &getDisziplinen();
    QString getDisziplinName(int discipline);
    void getAltersklassen(QList<AgeClassRule> *out, int discipline, int ageClass);
    void getAltersklassen(QList<AgeClassRule> &out, int discipline, int ageClass)
    {
        getAltersklassen(&out, discipline, ageClass);
    }

    int getFigureLimits(int discipline, int ageClass, int *maxOneWheel = nullptr,
                        int *minOneWheel = nullptr);
    static bool hasFigureLimit(int limit) { return limit != NoFigureLimit; }
    [[nodiscard]] bool getUebungen(ACFigureList *out, const FigureQuery *query);

    [[nodiscard]] int getTurnsOnSpotList(QList<int> *groups, int discipline);
    [[nodiscard]] int getSeparateList(QList<FigureNumber> *figures, int discipline);
    [[nodiscard]] bool getRestrictedPassagesList(QList<RestrictedPassage> *out, int discipline);

protected:
    bool checkDBType() override;

private:
    void forgetFile();
    static int yearOfVersion(const QString &version);
    static int builtInFigureLimit(bool newRules, int discipline, int ageClass,
                                  int *maxOneWheel, int *minOneWheel);
    static void appendBuiltInDisciplines(QList<DalvoDBString> &list);
    static QString ageClassStatement(int discipline, int ageClass);
    static void mergeAgeClassRow(QList<AgeClassRule> &out, const QStringList &row);
    const QList<QStringList> *ageClassRows(const QString &sql);
    bool admitsAgeClass(int discipline, int ageClass) const;
    static QString uebungenStatement(const FigureQuery &query, SqlValues &values);
    static QString pointsCondition(const FigureQuery &query);
    static ACFigure figureFromRow(const QStringList &row);
    [[nodiscard]] bool restrictionRows(const char *table, int discipline, QueryResult &result);
    static bool passageFromRow(const QStringList &row, RestrictedPassage &passage);

    QList<DalvoDBString> m_disciplineCache;
    bool m_disciplinesStale = true;
    QHash<QString, QList<QStringList>> m_ageClassRows;
    QString m_ruleVersion;
    int m_ruleYear = -1;
    int m_generation = 0;
};
