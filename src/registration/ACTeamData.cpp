/*
 * Holds the value side of a stored team: resetting it, its member limits, comparison, and the
 * check that its members fit the table's columns. The discipline fixes the number of athletes, and
 * the number of substitutes follows from that. The last built statement, its bound values and
 * lastError take no part in comparison and are left alone by clear(). insert() and update() call
 * fitsColumns() before they write and stop when it returns false.
 */
#include "registration/ACTeamData.h"

#include "rulebook/ReglementDB.h"
#include "db/DalvoHelpers.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

int countPositive(const QList<int> &list)
{
    int count = 0;
    for (int id : list)
        count += id > 0 ? 1 : 0;
    return count;
}

bool hasPositiveFrom(const QList<int> &list, int first)
{
    for (int p = first; p < list.size(); ++p) {
        if (list.at(p) > 0)
            return true;
    }
    return false;
}

} // namespace

ACTeamData::ACTeamData()
{
    clear();
}

void ACTeamData::clear()
{
    TeamDataBase::clear();
    pbDate = QDate();
    pbPlace.clear();
    pbBest = 0;
    email.clear();
}

int ACTeamData::minAthletes() const
{
    return ReglementDB::athleteCount(discipline);
}

int ACTeamData::maxAthletes() const
{
    return minAthletes();
}

int ACTeamData::maxSubstitutes() const
{
    const int athletesOfTeam = maxAthletes();
    // Six athletes allow 6 / 2 - 1 = 2 substitutes, four allow 1. Without the lower bound, counts
    // of 0 and 1 would give -1.
    return athletesOfTeam < 3 ? 0 : athletesOfTeam / 2 - 1;
}

void ACTeamData::debugPrint() const
{
    TeamDataBase::debugPrint();
    qDebug() << "ACTeamData: PbBest" << pbDate << pbPlace << pbBest;
    qDebug() << "ACTeamData: Email:" << email;
}

bool ACTeamData::operator==(const ACTeamData &other) const
{
    return TeamDataBase::operator==(other) && pbBest == other.pbBest && pbDate == other.pbDate
        && pbPlace == other.pbPlace && email == other.email;
}

bool ACTeamData::fitsColumns()
{
    // Position decides, not the count: an id at index 6 has no athlete column even when earlier
    // places hold 0.
    if (!hasPositiveFrom(athletes, StoredAthletes) && !hasPositiveFrom(substitutes, StoredSubstitutes))
        return true;
    lastError = QCoreApplication::translate("Teams",
                                            "Das Team <b>%1</b> hat %2 Sportler und %3 Ersatzsportler; "
                                            "gespeichert werden können höchstens %4 Sportler und %5 "
                                            "Ersatzsportler. Das Team wurde nicht gespeichert.")
                    // One pass, so that a "%1" in the name stays text.
                    .arg(richTextValue(name), QString::number(countPositive(athletes)),
                         QString::number(countPositive(substitutes)),
                         QString::number(StoredAthletes), QString::number(StoredSubstitutes));
    return false;
}
