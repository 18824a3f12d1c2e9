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

// Everything the program reads of a rulebook, except the free search of the
// figure catalogue, is read when the file is opened: its version, the
// disciplines, age classes, figure limits, the catalogue and the restriction
// tables. A rulebook is never written, so what was read stays true while it
// is open, and no check, list or export can later fail on a read that
// another program holds up; a file whose tables cannot be read is not
// opened. Without an open rulebook the reads say so.
class ReglementDB : public DalvoDB
{
public:
    // Counts the files opened through this object: whoever keeps what it
    // read from the rulebook compares it to know when to read again.
    int generation() const { return m_generation; }

    // getFigureLimits: the discipline has no maximum number of figures.
    // It is never a count; test it with hasFigureLimit() before comparing.
    static constexpr int NoFigureLimit = -1;
    // getTurnsOnSpotList / getSeparateList: no rulebook is open, or it has
    // no such table. A limit of 0 means the discipline has no limit row.
    static constexpr int TableUnreadable = -1;

    ReglementDB();
    ~ReglementDB() override;

    // A rulebook is never written: it is opened read-only, whatever the
    // caller asks for, so that a wrong path can never create an empty file.
    //
    // A rulebook that another program holds (openFailure() FileInUse) stays
    // closed for now and is taken as soon as it is free: each read of the
    // rulebook looks again, without waiting, until it opens.
    bool open(const QString &fileName, bool readOnly = true);
    // Opens a rulebook held before, now, when it is free.
    void takeHeldFile();
    // Another program held the rulebook when it was to be opened, and it
    // has not been taken since.
    bool isHeld() const { return !isOpen() && !m_heldFile.isEmpty(); }

    // Admits the age classes with codes up to 4 (U9 to U15; the user knows
    // them as the U13/U11 teams) for the team disciplines (codes above 3),
    // which otherwise start from the open pupils' class on. The main window
    // follows the setting "BRV_EXTENTION" with it.
    bool allowU13U11Teams = true;

    // The version of the open rulebook ("" when none is open) and the rule
    // year it names (0 when none is open or the version names no date).
    QString ruleVersion() const { return isOpen() ? m_ruleVersion : QString(); }
    int ruleYear() const { return isOpen() ? m_ruleYear : 0; }
    bool isNewRules() const;
    int validityYears() const;
    QString validityText() const;
    static int basePoints(const ReglementDB *rules);
    static int athleteCount(int discipline);

    // The disciplines of the open rulebook; the six known ones when no
    // rulebook is open or it has no table of them.
    const QList<DalvoDBString> &getDisziplinen() const;
    QString getDisziplinName(int discipline) const;
    // False (the list empty, the reason in lastError) when no rulebook is
    // open: that is no rulebook without age classes.
    [[nodiscard]] bool getAltersklassen(QList<AgeClassRule> *out, int discipline, int ageClass);
    [[nodiscard]] bool getAltersklassen(QList<AgeClassRule> &out, int discipline, int ageClass)
    {
        return getAltersklassen(&out, discipline, ageClass);
    }

    // The maximum number of figures (or NoFigureLimit) and, for pairs, the
    // bounds of figures on one cycle: the rulebook's row, else the limits
    // of its rule year. False (nothing set) when no rulebook is open.
    [[nodiscard]] bool getFigureLimits(int discipline, int ageClass, int &maximum, int *maxOneWheel = nullptr,
                                       int *minOneWheel = nullptr);
    static bool hasFigureLimit(int limit) { return limit != NoFigureLimit; }
    // The discipline's figures in the order of their numbers; false (the
    // list empty, the reason in lastError) when no rulebook is open or it
    // has no catalogue.
    [[nodiscard]] bool getCatalogue(ACFigureList &out, int discipline);
    // A search of the catalogue, as the rulebook viewer asks it: of the
    // catalogue read at open, which the checks, prints and exports use, and
    // not of the file as it may be now.
    [[nodiscard]] bool getUebungen(ACFigureList *out, const FigureQuery *query);

    [[nodiscard]] int getTurnsOnSpotList(QList<int> *groups, int discipline);
    [[nodiscard]] int getSeparateList(QList<FigureNumber> *figures, int discipline);
    [[nodiscard]] bool getRestrictedPassagesList(QList<RestrictedPassage> *out, int discipline);

protected:
    bool checkDBType() override;

private:
    enum TableIndex { Disciplines, AgeClasses, Limits, Catalogue, TurnsOnSpot, Separate, Passages, TableCount };
    struct RuleTable
    {
        bool present = false;
        QList<QStringList> rows;
    };

    void forgetFile();
    void noteClosed();
    [[nodiscard]] bool readTables();
    [[nodiscard]] bool tableRead(TableIndex table);
    static int yearOfVersion(const QString &version);
    static int builtInFigureLimit(bool newRules, int discipline, int ageClass,
                                  int *maxOneWheel, int *minOneWheel);
    static void appendBuiltInDisciplines(QList<DalvoDBString> &list);
    static bool ageClassRowMatches(const QStringList &row, int discipline, int ageClass);
    static void mergeAgeClassRow(QList<AgeClassRule> &out, const QStringList &row);
    bool admitsAgeClass(int discipline, int ageClass) const;
    static bool matches(const QStringList &row, const FigureQuery &query);
    static bool pointsMatch(int hundredths, const FigureQuery &query);
    static ACFigure figureFromRow(const QStringList &row);
    [[nodiscard]] bool restrictionRows(TableIndex table, int discipline, QList<QStringList> &rows);
    static bool passageFromRow(const QStringList &row, RestrictedPassage &passage);

    RuleTable m_tables[TableCount];
    QList<DalvoDBString> m_disciplines;
    QList<DalvoDBString> m_builtInDisciplines;
    QString m_ruleVersion;
    int m_ruleYear = 0;
    int m_generation = 0;
    // The file another program held when it was to be opened.
    QString m_heldFile;
};
