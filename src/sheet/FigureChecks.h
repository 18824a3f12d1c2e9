#pragma once
// The rulebook side of a score sheet: the entry under test, its check
// results, and the checks 02 to 05 of its figure list (order, gaps,
// repetitions, counts, catalogue and points; transitions; turns on the spot;
// single figures). ACCompetitorSheet adds the team checks 00 and 01.
//
// The rulebook is read-only for the whole run, so what the checks read of it
// is kept per discipline (and per age class for the figure limits): a re-check
// of many sheets then reads each table once instead of once per sheet.

#include "registration/ACCompetitorData.h"
#include "rulebook/ReglementDB.h"
#include "sheet/SheetCheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

class FigureChecks
{
    // The check texts belong to the score sheet's translations, both when
    // looked up and when lupdate collects them.
    Q_DECLARE_TR_FUNCTIONS(ACCompetitorSheet)

public:
    explicit FigureChecks(ReglementDB *reglement);
    virtual ~FigureChecks();
    FigureChecks(const FigureChecks &) = delete;
    FigureChecks &operator=(const FigureChecks &) = delete;

    // The final-figure groups: within a block no figure may follow one.
    static const QList<int> finalFigureGroups;
    // Groups from here on are figures on one cycle.
    static constexpr int FirstOneWheelGroup = 2261;

    bool testFigures();
    bool testPassages();
    bool testTurnsOnSpot();
    bool testSeparate();

    ACFigureList &disciplineFigures();
    void getFigures(ACFigureList *out);
    int difficultyPoints();
    int maxFigures();
    int blockGap();

    bool hasError(SheetCheck check) const { return errorFlags & checkBit(check); }
    bool wasTested(SheetCheck check) const { return testedFlags & checkBit(check); }

    int errorFlags = 0;
    int testedFlags = 0;
    QString errorText;
    ReglementDB *reglement = nullptr;
    ACCompetitorData data;
    ACFigureList figureCache;
    int blockGapPositions = 0;

protected:
    void startCheck(SheetCheck check);
    void addError(SheetCheck check, const QString &message);
    void addNote(SheetCheck check, const QString &message);

private:
    struct FigureCounts
    {
        int oneWheel = 0;
        int twoWheel = 0;
    };
    struct FigureLimits
    {
        // False when no rulebook was open to read them from.
        bool read = false;
        int maximum = ReglementDB::NoFigureLimit;
        int maxOneWheel = 0;
        int minOneWheel = 0;
    };
    struct RestrictionCache
    {
        const ReglementDB *rules = nullptr;
        int generation = -1;
        int discipline = -1;
        bool passagesRead = false;
        QList<RestrictedPassage> passages;
        bool turnsRead = false;
        int turnsLimit = 0;
        QList<int> turnGroups;
        bool separateRead = false;
        int separateLimit = 0;
        QList<FigureNumber> separateFigures;
        QHash<int, FigureLimits> limits;
    };

    QVector<int> groups() const;
    FigureCounts walkFigures(const QVector<int> &groups);
    void testFigureLimits(const FigureCounts &counts);
    // False when there was no catalogue to find the figures in.
    bool catalogueTest(double &points);
    const ACFigure *findFigure(const FigureNumber &number);
    void indexFigureCache();
    RestrictionCache &restrictions();
    const FigureLimits &figureLimits();
    bool readPassages();
    int turnsOnSpotLimit();
    int separateLimit();

    QHash<QString, int> m_figureIndex;
    int m_indexedSize = 0;
    const ReglementDB *m_figuresRules = nullptr;
    int m_figuresGeneration = -1;
    int m_figuresDiscipline = -1;
    bool m_catalogueRead = false;
    RestrictionCache m_restrictions;
};
