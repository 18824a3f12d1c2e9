/*
 * Tests the figure list of a score sheet against the rulebook and works out its points. The four
 * test methods begin with startCheck, which resets their own error flag but empties the message
 * text they share, so a caller that wants the messages of several checks must take them after each
 * one. Rulebook tables come through two caches, the catalogue with its index and the restriction
 * lists, and both are read anew when the discipline, the rulebook object or its generation
 * changes. Without a rulebook testFigures still checks order, gaps and repetitions, while the
 * other three leave a note and pass as not tested.
 */
#include "sheet/FigureChecks.h"

#include <QCoreApplication>

const QList<int> FigureChecks::finalFigureGroups = {1301, 2250};

namespace {

enum Kind { NoKind, OneWheel, TwoWheel };

// Group 2260 still counts as two wheels, 2261 is the first on one. Empty positions must be sorted
// out before the call, since 0 would come out as TwoWheel.
Kind kindOf(int group)
{
    return group >= FigureChecks::FirstOneWheelGroup ? OneWheel : TwoWheel;
}

// The group of the position after p (1-based), 0 when p is the last one.
int groupAfter(const QVector<int> &groups, int p)
{
    // As p counts from 1, index p already is the next position: p = 3 reads at(3), the fourth
    // entry.
    return p < groups.size() ? groups.at(p) : 0;
}

} // namespace

FigureChecks::FigureChecks(ReglementDB *reglement) : reglement(reglement) {}

FigureChecks::~FigureChecks() = default;

void FigureChecks::startCheck(SheetCheck check)
{
    errorFlags &= ~checkBit(check);
    testedFlags |= checkBit(check);
    errorText.clear();
}

void FigureChecks::addError(SheetCheck check, const QString &message)
{
    errorFlags |= checkBit(check);
    errorText += checkLine(check, message);
}

// Adds a line of text without raising the error flag, so hasError stays false for a check that was
// merely left out.
void FigureChecks::addNote(SheetCheck check, const QString &message)
{
    errorText += checkLine(check, message);
}

QVector<int> FigureChecks::groups() const
{
    // The result has Size entries whatever the length of the stored list: missing positions stay
    // 0, which the checks read as empty, and surplus ones are ignored.
    QVector<int> result(FigureProgram::Size, 0);
    const QVector<FigureNumber> &figures = data.figures.figures;
    for (int i = 0; i < FigureProgram::Size && i < figures.size(); ++i)
        result[i] = figures.at(i).number();
    return result;
}

bool FigureChecks::testFigures()
{
    startCheck(CheckFigures);
    blockGapPositions = 0;
    const FigureCounts counts = walkFigures(groups());
    if (!reglement)
        return !hasError(CheckFigures);
    testFigureLimits(counts);
    double points = 0.0;
    // A catalogue that could not be had gives no points to store.
    const bool scored = catalogueTest(points);
    // A sheet without figures is scored by hand: its typed points are the
    // only record of them and must survive a re-check or an import.
    if (scored && !data.figuresEmpty())
        data.setGiven(points);
    return !hasError(CheckFigures);
}

// One change between the two kinds is allowed, in either direction, and its gap is kept in
// blockGapPositions instead of being an error. With groups 1001, 0, 0, 2300 the change at position
// 4 stores 2, resets gap and reports nothing. Empty positions after the last figure are not
// reported, as a gap is judged when the next figure appears.
FigureChecks::FigureCounts FigureChecks::walkFigures(const QVector<int> &groups)
{
    FigureCounts counts;
    Kind lastKind = NoKind;
    int gap = 0;
    bool afterFinal = false;
    for (int i = 1; i <= groups.size(); ++i) {
        const int group = groups.at(i - 1);
        if (group == 0) {
            ++gap;
            continue;
        }
        const Kind kind = kindOf(group);
        int &kindCount = kind == OneWheel ? counts.oneWheel : counts.twoWheel;
        if (lastKind != NoKind && kind != lastKind) {
            // A count of 0 marks the first figure of this kind and so the permitted change.
            // Anything above is a return to a kind already left: two wheels, one wheel, two wheels
            // fails at the third figure.
            if (kindCount == 0) {
                blockGapPositions = gap;
            } else if (kind == OneWheel) {
                addError(CheckFigures, tr("Übung %1 auf einem Rad '%2' nach Übung auf zwei Rädern.").arg(i).arg(group));
            } else {
                addError(CheckFigures, tr("Übung %1 auf zwei Rädern '%2' nach Übung auf einem Rad.").arg(i).arg(group));
            }
            // The first figure of a new block may follow a final figure, and the gap between the
            // blocks must not be reported below.
            afterFinal = false;
            gap = 0;
        }
        ++kindCount;
        lastKind = kind;
        if (afterFinal)
            addError(CheckFigures, tr("Übung %1 nach der Schlußübung!").arg(i));
        // Looks back one figure only: after 1301 the next figure is reported, the one after it is
        // not. Empty positions in between skip this line and so leave the flag set.
        afterFinal = finalFigureGroups.contains(group);
        if (gap > 0)
            addError(CheckFigures, tr("Übung %1 bis %2 nicht definiert").arg(i - gap).arg(i - 1));
        // Finds the next repetition only; later ones turn up when the walk gets there. A group at
        // 2, 5 and 7 gives the pairs 2 + 5 and 5 + 7.
        for (int j = i + 1; j <= groups.size(); ++j) {
            if (groups.at(j - 1) == group) {
                addError(CheckFigures, tr("Übungsgruppe '%1' mehrfach enthalten (%2 + %3)").arg(group).arg(i).arg(j));
                break;
            }
        }
        gap = 0;
    }
    return counts;
}

void FigureChecks::testFigureLimits(const FigureCounts &counts)
{
    const FigureLimits &limits = figureLimits();
    if (!limits.read) {
        addError(CheckFigures, tr("Reglement-Database Fehler"));
        return;
    }
    // A discipline without a maximum has nothing to exceed.
    if (ReglementDB::hasFigureLimit(limits.maximum) && limits.maximum < counts.oneWheel + counts.twoWheel)
        addError(CheckFigures, tr("mehr als die erlaubten %1 Übungen definiert").arg(limits.maximum));
    if (data.getDisci() != 2)
        return;
    if (counts.oneWheel > limits.maxOneWheel)
        addError(CheckFigures, tr("mehr als die erlaubten %1 Übungen auf einem Rad").arg(limits.maxOneWheel));
    if (counts.oneWheel < limits.minOneWheel)
        addError(CheckFigures, tr("weniger als die erforderlichen %1 Übungen auf einem Rad").arg(limits.minOneWheel));
    if (counts.twoWheel == 0)
        addError(CheckFigures, tr("keine Übungen auf zwei Rädern"));
}

// Adds the points of the figures found to the base points. A figure missing from the catalogue is
// an error but still returns true, so the sum of the others counts; false is kept for a catalogue
// that could not be read.
bool FigureChecks::catalogueTest(double &points)
{
    points = ReglementDB::basePoints(reglement);
    // Called for its effect: it brings m_catalogueRead up to date for the current discipline
    // before the flag is tested.
    disciplineFigures();
    if (!m_catalogueRead) {
        addError(CheckFigures, tr("Reglement-Database Fehler"));
        return false;
    }
    for (int i = 1; i <= FigureProgram::Size; ++i) {
        const FigureNumber figure = data.figures.figures.value(i - 1);
        if (!figure.isSet())
            continue;
        if (const ACFigure *entry = findFigure(figure))
            points += entry->points;
        else
            addError(CheckFigures, tr("Nr %1: Übung '%2' nicht im Reglement").arg(i).arg(figure.text()));
    }
    return true;
}

bool FigureChecks::testPassages()
{
    startCheck(CheckPassages);
    if (!reglement) {
        // Takes back the bit set by startCheck. The method returns true here, so only wasTested
        // tells a passed check from one that did not take place.
        testedFlags &= ~checkBit(CheckPassages);
        addNote(CheckPassages, tr("Übergänge nicht getestet --- no Reglement-Database"));
        return true;
    }
    if (!readPassages()) {
        addError(CheckPassages, tr("Reglement-Database Fehler"));
        return false;
    }
    const QList<RestrictedPassage> &passages = restrictions().passages;
    if (passages.isEmpty()) {
        testedFlags &= ~checkBit(CheckPassages);
        return true;
    }
    const QVector<int> groupList = groups();
    for (int p = 1; p <= FigureProgram::Size; ++p) {
        const FigureNumber figure = data.figures.figures.value(p - 1);
        if (!figure.isSet())
            continue;
        for (const RestrictedPassage &passage : passages) {
            // The restricted figure is compared by its full number, its successor by group alone.
            if (passage.figure != figure)
                continue;
            // An empty next position gives 0 and is an error just like a wrong group, and so is a
            // restricted figure at the last position.
            const int next = groupAfter(groupList, p);
            if (next == 0 || !passage.allowedNext.contains(next))
                addError(CheckPassages, tr("Übung %1 '%2' --- keine/falsche Folgeübung").arg(p).arg(figure.text()));
            break;
        }
    }
    return !hasError(CheckPassages);
}

bool FigureChecks::testTurnsOnSpot()
{
    startCheck(CheckTurnsOnSpot);
    // The bit comes back once there is something to test: a limit of 0 leaves the check untested,
    // a negative one stands for a failed read.
    testedFlags &= ~checkBit(CheckTurnsOnSpot);
    if (!reglement) {
        addNote(CheckTurnsOnSpot, tr("Standdrehungen nicht getestet --- no Reglement-Database"));
        return true;
    }
    // Has to run before turnGroups is used, because this call fills that list in the cache.
    const int limit = turnsOnSpotLimit();
    if (limit == 0)
        return true;
    testedFlags |= checkBit(CheckTurnsOnSpot);
    if (limit < 0) {
        addError(CheckTurnsOnSpot, tr("Reglement-Database Fehler"));
        return false;
    }
    const QList<int> &turnGroups = restrictions().turnGroups;
    int count = 0;
    for (int group : groups()) {
        if (group != 0 && turnGroups.contains(group))
            ++count;
    }
    if (count > limit)
        addError(CheckTurnsOnSpot, tr("mehr als die erlaubten %1 Standdrehungen").arg(limit));
    return !hasError(CheckTurnsOnSpot);
}

bool FigureChecks::testSeparate()
{
    startCheck(CheckSeparate);
    testedFlags &= ~checkBit(CheckSeparate);
    if (!reglement) {
        addNote(CheckSeparate, tr("Einzeln nicht getestet --- no Reglement-Database"));
        return true;
    }
    const int limit = separateLimit();
    if (limit == 0)
        return true;
    testedFlags |= checkBit(CheckSeparate);
    if (limit < 0) {
        addError(CheckSeparate, tr("Reglement-Database Fehler"));
        return false;
    }
    // Unlike the turns on the spot, which are matched by group, these are matched by full figure
    // number.
    const QList<FigureNumber> &separate = restrictions().separateFigures;
    int count = 0;
    // Only set positions count: an unreadable number in the table is an
    // empty figure number, which must not match the empty positions.
    for (const FigureNumber &figure : qAsConst(data.figures.figures)) {
        if (figure.isSet() && separate.contains(figure))
            ++count;
    }
    if (count > limit)
        addError(CheckSeparate, tr("mehr als die erlaubten %1 Einzel Übungen").arg(limit));
    return !hasError(CheckSeparate);
}

ACFigureList &FigureChecks::disciplineFigures()
{
    if (!reglement) {
        figureCache.clear();
        m_figureIndex.clear();
        m_catalogueRead = false;
        return figureCache;
    }
    const int discipline = data.getDisci();
    if (m_catalogueRead && m_figuresDiscipline == discipline && m_figuresRules == reglement
        && m_figuresGeneration == reglement->generation())
        return figureCache;
    m_figuresRules = reglement;
    m_figuresGeneration = reglement->generation();
    m_figuresDiscipline = discipline;
    m_catalogueRead = reglement->getCatalogue(figureCache, discipline);
    indexFigureCache();
    return figureCache;
}

void FigureChecks::indexFigureCache()
{
    m_figureIndex.clear();
    m_figureIndex.reserve(figureCache.size());
    m_indexedSize = figureCache.size();
    // Runs backwards because insert replaces an existing key: of two entries with the same number
    // at 3 and 7, 7 goes in first and 3 overwrites it, so the first in the catalogue wins.
    for (int i = figureCache.size() - 1; i >= 0; --i)
        m_figureIndex.insert(figureCache.at(i).number.text(), i);
}

// The pointer leads into figureCache and holds until that list is read again or changed; nullptr
// means that the number was not found.
const ACFigure *FigureChecks::findFigure(const FigureNumber &number)
{
    const ACFigureList &catalogue = disciplineFigures();
    // The cache is handed out by reference: when a caller has changed it,
    // the index is built anew before it answers.
    int index = m_figureIndex.value(number.text(), -1);
    const bool stale = m_indexedSize != catalogue.size()
        || (index >= 0 && (index >= catalogue.size() || catalogue.at(index).number != number));
    if (stale) {
        indexFigureCache();
        index = m_figureIndex.value(number.text(), -1);
    }
    return index >= 0 ? &catalogue.at(index) : nullptr;
}

// Entry i belongs to position i + 1: empty and unknown figures leave a default ACFigure in place
// instead of closing up. Pass a list other than figureCache, since it is emptied before the
// lookups.
void FigureChecks::getFigures(ACFigureList *out)
{
    out->clear();
    out->reserve(FigureProgram::Size);
    for (int i = 0; i < FigureProgram::Size; ++i) {
        const FigureNumber figure = data.figures.figures.value(i);
        const ACFigure *entry = figure.isSet() ? findFigure(figure) : nullptr;
        out->append(entry ? *entry : ACFigure());
    }
}

// Without figures the typed points are returned as they stand. Otherwise the catalogue points are
// summed, without the base points that catalogueTest starts from.
int FigureChecks::difficultyPoints()
{
    if (data.figuresEmpty())
        return data.given;
    ACFigureList figures;
    getFigures(&figures);
    double sum = 0.0;
    for (const ACFigure &figure : qAsConst(figures))
        sum += figure.points;
    return pointsToHundredths(sum);
}

// For a discipline without a maximum this returns a value that hasFigureLimit turns down, so test
// it before using it as a count.
int FigureChecks::maxFigures()
{
    if (!reglement)
        return FigureProgram::Size;
    const FigureLimits &limits = figureLimits();
    return limits.read ? limits.maximum : FigureProgram::Size;
}

// Runs the whole figure check to get one number, side effects included: errorText is replaced, the
// CheckFigures flags are set anew and the points of the sheet may be stored.
int FigureChecks::blockGap()
{
    if (data.getDisci() != 2)
        return 0;
    testFigures();
    return blockGapPositions;
}

FigureChecks::RestrictionCache &FigureChecks::restrictions()
{
    const int discipline = data.getDisci();
    const int generation = reglement ? reglement->generation() : -1;
    if (m_restrictions.discipline != discipline || m_restrictions.rules != reglement
        || m_restrictions.generation != generation) {
        // The read flags go together with the lists, so those of one discipline cannot mix with
        // another's. References taken from the cache earlier must not be relied on after this.
        m_restrictions = RestrictionCache();
        m_restrictions.rules = reglement;
        m_restrictions.generation = generation;
        m_restrictions.discipline = discipline;
    }
    return m_restrictions;
}

// Needs a rulebook, which the callers check for first. The reference points into the hash, so use
// it before the next insert or reset.
const FigureChecks::FigureLimits &FigureChecks::figureLimits()
{
    RestrictionCache &cache = restrictions();
    const int ageClass = data.getAgeClass();
    auto it = cache.limits.find(ageClass);
    if (it == cache.limits.end() || !it->read) {
        FigureLimits limits;
        limits.read = reglement->getFigureLimits(cache.discipline, ageClass, limits.maximum, &limits.maxOneWheel,
                                                 &limits.minOneWheel);
        it = cache.limits.insert(ageClass, limits);
    }
    return *it;
}

// A failed read is not kept, so that the next check asks the rulebook again.
bool FigureChecks::readPassages()
{
    RestrictionCache &cache = restrictions();
    if (!cache.passagesRead) {
        cache.passagesRead = reglement->getRestrictedPassagesList(&cache.passages, cache.discipline);
        if (!cache.passagesRead)
            cache.passages.clear();
    }
    return cache.passagesRead;
}

int FigureChecks::turnsOnSpotLimit()
{
    RestrictionCache &cache = restrictions();
    if (!cache.turnsRead) {
        cache.turnsLimit = reglement->getTurnsOnSpotList(&cache.turnGroups, cache.discipline);
        // A limit of 0 is a valid answer and is kept; after a negative one the flag stays false
        // and the next call reads again.
        cache.turnsRead = cache.turnsLimit >= 0;
    }
    return cache.turnsLimit;
}

int FigureChecks::separateLimit()
{
    RestrictionCache &cache = restrictions();
    if (!cache.separateRead) {
        cache.separateLimit = reglement->getSeparateList(&cache.separateFigures, cache.discipline);
        cache.separateRead = cache.separateLimit >= 0;
    }
    return cache.separateLimit;
}
