/*
 * Keeps a team's members as two lists of person numbers, in which 0 or less marks an empty
 * position, and decides whether the team is valid and how it compares with another. The editing
 * methods move a person between the lists instead of entering it in both. validate() gathers its
 * findings as flags in validity, using limits that subclasses supply. The comparisons differ in
 * strictness: operator== covers order and descriptive fields, while the others look at membership
 * and, in part, the discipline.
 */
#include "registration/TeamDataBase.h"

#include <QDebug>

namespace {

// Works on its own copy, so the team's list stays unchanged. {5, 0, 7, 0, 0} becomes {5, 0, 7}: a
// gap between members remains.
QList<int> withoutTrailingEmpty(QList<int> list)
{
    while (!list.isEmpty() && list.last() <= 0)
        list.removeLast();
    return list;
}

QString listText(const QList<int> &list)
{
    QStringList parts;
    for (int id : list)
        parts << QString::number(id);
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

int countPositive(const QList<int> &list)
{
    int count = 0;
    for (int id : list)
        count += id > 0 ? 1 : 0;
    return count;
}

// Looks for each positive number again behind its own position. Empty positions may repeat: {4, 0,
// 0} passes, {4, 0, 4} does not.
bool hasRepeatedPositive(const QList<int> &list)
{
    for (int p = 0; p + 1 < list.size(); ++p) {
        if (list.at(p) > 0 && list.indexOf(list.at(p), p + 1) >= 0)
            return true;
    }
    return false;
}

// 1-based position of the last positive entry, 0 when there is none.
int lastPositivePosition(const QList<int> &list)
{
    for (int p = list.size() - 1; p >= 0; --p) {
        if (list.at(p) > 0)
            return p + 1;
    }
    return 0;
}

} // namespace

TeamDataBase::TeamDataBase() = default;

TeamDataBase::~TeamDataBase() = default;

void TeamDataBase::clear()
{
    discipline = 0;
    gender = 0;
    ageClass = 0;
    ID = 0;
    validity = 0;
    name.clear();
    UCIName.clear();
    athletes.clear();
    substitutes.clear();
}

bool TeamDataBase::validate()
{
    // Flags of an earlier run are dropped, and the checks do not stop at the first finding: a
    // missing name and a missing discipline together give 2 + 8 = 10.
    validity = 0;
    if (athletes.isEmpty() || hasRepeatedPositive(athletes))
        validity |= BadAthletes;
    if (name.isEmpty())
        validity |= NoName;
    if (ageClass == 0)
        validity |= NoAgeClass;
    if (discipline == 0)
        validity |= NoDiscipline;
    if (hasRepeatedPositive(substitutes))
        validity |= BadSubstitutes;
    for (int id : qAsConst(substitutes)) {
        // A person in both lists is charged to the substitutes; the athletes' flag is not touched.
        if (id > 0 && athletes.contains(id)) {
            validity |= BadSubstitutes;
            break;
        }
    }
    const int count = countPositive(athletes);
    // Athletes must stand without gaps from the first position. {5, 0, 7} has its last member at 3
    // but only 2 members and fails; {5, 7, 0} gives 2 and 2 and passes.
    if (!athletes.isEmpty() && lastPositivePosition(athletes) != count)
        validity |= BadAthletes;
    else if (count < minAthletes() || count > maxAthletes())
        validity |= BadAthletes;
    if (countPositive(substitutes) > maxSubstitutes())
        validity |= BadSubstitutes;
    return validity == 0;
}

void TeamDataBase::debugPrint() const
{
    qDebug() << "TeamDataBase:" << ID << name << UCIName << listText(athletes)
             << listText(substitutes);
    qDebug() << "TeamDataBase:" << "gender" << gender << "disci" << discipline << "age"
             << ageClass;
}

bool TeamDataBase::operator==(const TeamDataBase &other) const
{
    // Values are paired as text so that one loop can compare and log them all. Trailing empty
    // positions are cut, so {5, 7} equals {5, 7, 0}.
    const QList<QPair<QString, QString>> fields = {
        {QString::number(ID), QString::number(other.ID)},
        {QString::number(gender), QString::number(other.gender)},
        {QString::number(discipline), QString::number(other.discipline)},
        {QString::number(ageClass), QString::number(other.ageClass)},
        {name, other.name},
        {UCIName, other.UCIName},
        {listText(withoutTrailingEmpty(athletes)), listText(withoutTrailingEmpty(other.athletes))},
        {listText(withoutTrailingEmpty(substitutes)),
         listText(withoutTrailingEmpty(other.substitutes))},
    };
    int first = 0;
    while (first < fields.size() && fields.at(first).first == fields.at(first).second)
        ++first;
    if (first == fields.size())
        return true;
    // Logs every pair from the first difference on, including later ones that are equal.
    for (int i = first; i < fields.size(); ++i)
        qDebug() << "TeamDataBase==" << fields.at(i).first << fields.at(i).second;
    return false;
}

bool TeamDataBase::isSimilar(const TeamDataBase &other) const
{
    // Counts down from the longer athlete list for each member the other team also has, in either
    // role. {1, 2, 3} with substitute 4 against {1, 2, 4}: 3 falls to 1 through the athletes and
    // to 0 through the substitute, so the teams are similar.
    int unmatched = qMax(athletes.size(), other.athletes.size());
    if (discipline != other.discipline)
        return false;
    for (int id : athletes) {
        if (other.contains(id))
            --unmatched;
    }
    if (unmatched > 0) {
        for (int id : substitutes) {
            if (other.contains(id))
                --unmatched;
        }
    }
    return unmatched <= 0;
}

bool TeamDataBase::sameAthleteSet(const TeamDataBase &other) const
{
    // With equal sizes, checking one direction is enough as long as no number repeats.
    if (athletes.size() != other.athletes.size())
        return false;
    for (int id : athletes) {
        if (!other.athletes.contains(id))
            return false;
    }
    return true;
}

bool TeamDataBase::sameAthletes(const TeamDataBase &other) const
{
    if (discipline != other.discipline || athletes.size() != other.athletes.size()
        || substitutes.size() != other.substitutes.size())
        return false;
    // Roles may differ: {1, 2} with substitute 3 matches {1, 3} with substitute 2.
    for (int id : other.athletes + other.substitutes) {
        if (!contains(id))
            return false;
    }
    return true;
}

bool TeamDataBase::contains(int athleteID) const
{
    return athletes.contains(athleteID) || substitutes.contains(athleteID);
}

void TeamDataBase::addAthlete(int athleteID)
{
    if (athleteID == 0)
        return;
    // Leaving the substitutes first turns the call into a move; a new athlete goes to the end.
    substitutes.removeOne(athleteID);
    if (!athletes.contains(athleteID))
        athletes.append(athleteID);
}

void TeamDataBase::addAthletes(const QList<int> &athleteIDs)
{
    for (int id : athleteIDs)
        addAthlete(id);
}

void TeamDataBase::addSubstitute(int athleteID)
{
    if (athleteID != 0 && !contains(athleteID))
        substitutes.append(athleteID);
}

void TeamDataBase::makeSubstitute(int athleteID)
{
    if (athleteID == 0)
        return;
    // The reverse move: the athletes behind this one each advance a position.
    athletes.removeOne(athleteID);
    if (!substitutes.contains(athleteID))
        substitutes.append(athleteID);
}
