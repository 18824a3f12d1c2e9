/*
 * Holds one score sheet in memory, compares it with another and merges another into it. The
 * setters keep the sheet's own fields, its team and its figures in step, above all the discipline,
 * which both team and figures carry. A merge decides field by field whether the other value fills
 * a gap, replaces a value or is reported as a conflict, and then mostly goes through those same
 * setters. Points are held as whole hundredths throughout.
 */
#include "registration/ACCompetitorData.h"

#include "files/RichText.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

QString pointsString(int hundredths)
{
    return QString::fromLatin1(pointsText(hundredths));
}

// An invalid date gives an empty string, so an unset date leaves a blank in a report line.
QString dateString(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString idList(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

// One field of diffText: whether the other side's value is taken over, is a
// conflict, or is nothing new.
enum class Merge { Nothing, Take, Conflict };

// An empty value on the other side never erases one here, even with overwrite. With 0 as empty,
// mine 0 and theirs 5 is Take; mine 3 and theirs 5 is Conflict, or Take with overwrite. The caller
// passes both empty flags because the test differs by type.
template<typename T>
Merge mergeOf(const T &mine, const T &theirs, bool theirsEmpty, bool mineEmpty, bool overwrite)
{
    if (theirsEmpty || theirs == mine)
        return Merge::Nothing;
    return mineEmpty || overwrite ? Merge::Take : Merge::Conflict;
}

// Carries out one field's merge: takes the other value, or reports the
// conflict line (built from the values before the merge).
template<typename Take>
void applyMerge(Merge merge, Take take, const QString &line, QString *report, bool &changed)
{
    // The flag is only ever raised, so one variable can collect the result of all fields. Without
    // a report a conflict passes silently and the value here stays.
    if (merge == Merge::Take) {
        take();
        changed = true;
    } else if (merge == Merge::Conflict && report) {
        report->append(line);
    }
}

} // namespace

int pointsToHundredths(double points)
{
    const double value = points * 100.0;
    if (std::isnan(value))
        return 0;
    // Clamping must come before the casts, since converting a double outside the range of int is
    // undefined. It also keeps the + 1 below from overflowing.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return int(below) + 1;
    return int(below);
}

ACCompetitorData::ACCompetitorData()
{
    clear();
}

ACCompetitorData::~ACCompetitorData() = default;

// Resets the value only: the last statement, its bound values and lastError stay. readRow relies
// on this reset because one entry object is reused for row after row.
void ACCompetitorData::clear()
{
    ID = 0;
    clubID = 0;
    given = 0;
    startNumber = 0;
    errorCode = 0;
    name.clear();
    team.clear();
    figures.clear();
}

bool ACCompetitorData::validate()
{
    return team.validate();
}

bool ACCompetitorData::setGender(int gender)
{
    team.gender = gender;
    return true;
}

// Figures that already fix a discipline refuse a different one, and nothing changes. With force
// the figures are dropped instead; if they stayed, getDisci would go on reporting their discipline
// over the team's.
bool ACCompetitorData::setDisci(int discipline, bool force)
{
    const int figureDiscipline = figures.discipline;
    if (figureDiscipline == 0 || figureDiscipline == discipline) {
        team.discipline = discipline;
        return true;
    }
    if (force) {
        team.discipline = discipline;
        figures.clear();
        return true;
    }
    qDebug().noquote() << QStringLiteral("ACCompetitorData::setDisci failed: %1 %2")
                    .arg(figureDiscipline)
                    .arg(discipline);
    return false;
}

bool ACCompetitorData::setAgeClass(int ageClass)
{
    team.ageClass = ageClass;
    return true;
}

bool ACCompetitorData::setAthlete(int position, int athleteID)
{
    // Positions 0 to 5 correspond to the table's athlete columns s0 to s5.
    if (position < 0 || position > 5)
        return false;
    // Fills the gap with 0, the mark of an empty place, so that the write below is in bounds:
    // position 2 in an empty list first appends three zeros.
    while (team.athletes.size() <= position)
        team.athletes.append(0);
    team.athletes[position] = athleteID;
    team.addAthlete(athleteID);
    return true;
}

bool ACCompetitorData::setFigure(int index, const QString &text)
{
    const bool stored = figures.setFigure(index, text);
    // Figures can settle the discipline, and the team then follows them. While they have none, the
    // team keeps its own.
    if (stored && figures.discipline != 0)
        team.discipline = figures.discipline;
    return stored;
}

// Takes points, whereas the int overload takes hundredths: setGiven(50.0) stores 5000,
// setGiven(50) stores 50. The argument's type alone decides.
void ACCompetitorData::setGiven(double points)
{
    given = pointsToHundredths(points);
}

// The team takes the name over only while it has no stored id; a stored team keeps its own name.
// It is handed the text as given, not the converted form kept here.
void ACCompetitorData::setName(const QString &text)
{
    name = sqlSafe(text);
    if (team.ID == 0)
        team.setName(text);
}

// The figures' discipline wins over the team's. insertSQL stores this result, and the filter of a
// search uses the same precedence.
int ACCompetitorData::getDisci() const
{
    return figures.discipline != 0 ? figures.discipline : team.discipline;
}

// Stops at the first difference and logs it. errorCode, lastError and the last statement with its
// values take no part.
bool ACCompetitorData::operator==(const ACCompetitorData &other) const
{
    if (ID != other.ID) {
        qDebug().noquote() << QStringLiteral("competitor/competitor ID differ %1 != %2").arg(ID).arg(other.ID);
        return false;
    }
    if (clubID != other.clubID) {
        qDebug().noquote() << QStringLiteral("club ID differ %1 != %2").arg(clubID).arg(other.clubID);
        return false;
    }
    if (name != other.name) {
        qDebug() << "name differ" << name << other.name;
        return false;
    }
    if (team != other.team) {
        qDebug() << "TEAM differ";
        return false;
    }
    if (given != other.given) {
        qDebug().noquote() << QStringLiteral("aufgestellt differ %1 != %2").arg(given).arg(other.given);
        return false;
    }
    if (figures != other.figures) {
        qDebug() << "figures differ";
        return false;
    }
    if (startNumber != other.startNumber) {
        qDebug().noquote() << QStringLiteral("StartNumber differ %1 != %2").arg(startNumber).arg(other.startNumber);
        return false;
    }
    return true;
}

// Merges other into this entry and returns whether anything here changed; conflicts alone leave it
// false. With overwrite no conflict can arise, so the report gets no lines. ID, club and start
// number are not merged.
bool ACCompetitorData::diffText(const ACCompetitorData &other, bool overwrite, QString *report)
{
    bool changed = false;
    const ACTeamData &theirs = other.team;
    applyMerge(mergeOf(name, other.name, other.name.isEmpty(), name.isEmpty(), overwrite),
               [&] { setName(other.name); },
               richChangeLine(QStringLiteral("<b>Name:</b>  "), name, other.name),
               report, changed);
    applyMerge(mergeOf(team.pbBest, theirs.pbBest, theirs.pbBest == 0, team.pbBest == 0, overwrite),
               [&] { team.pbBest = theirs.pbBest; },
               QStringLiteral("<b>PbBest:</b>  ") + pointsString(team.pbBest) + QStringLiteral("--> ")
                   + pointsString(theirs.pbBest) + QStringLiteral("<br>\n"),
               report, changed);
    applyMerge(mergeOf(team.pbPlace, theirs.pbPlace, theirs.pbPlace.isEmpty(), team.pbPlace.isEmpty(),
                       overwrite),
               [&] { setPbPlace(theirs.pbPlace); },
               richChangeLine(QStringLiteral("<b>PbPlace:</b>  "), team.pbPlace, theirs.pbPlace),
               report, changed);
    applyMerge(mergeOf(team.pbDate, theirs.pbDate, !theirs.pbDate.isValid(), !team.pbDate.isValid(),
                       overwrite),
               [&] { team.pbDate = theirs.pbDate; },
               QStringLiteral("<b>PbDate:</b>  ") + dateString(team.pbDate) + QStringLiteral(" --> ")
                   + dateString(theirs.pbDate) + QStringLiteral("<br>\n"),
               report, changed);
    applyMerge(mergeOf(team.gender, theirs.gender, theirs.gender == 0, team.gender == 0, overwrite),
               [&] { setGender(theirs.gender); },
               QStringLiteral("<b>Gender:</b> %1 --> %2 <br>\n").arg(team.gender).arg(theirs.gender),
               report, changed);
    applyMerge(mergeOf(team.ageClass, theirs.ageClass, theirs.ageClass == 0, team.ageClass == 0,
                       overwrite),
               [&] { setAgeClass(theirs.ageClass); },
               QStringLiteral("<b>AgeClass:</b> %1 --> %2 <br>\n").arg(team.ageClass).arg(theirs.ageClass),
               report, changed);
    applyMerge(mergeOf(given, other.given, other.given == 0, given == 0, overwrite),
               [&] { setGiven(other.given); },
               QStringLiteral("<b>Given:</b>  ") + pointsString(given) + QStringLiteral("--> ")
                   + pointsString(other.given) + QStringLiteral("<br>\n"),
               report, changed);
    mergeMembers(theirs, changed);
    mergeFigures(other, overwrite, report, changed);
    return changed;
}

// Members are united without conflicts; only an actual change of the lists
// counts, so that an import can tell an identical entry.
void ACCompetitorData::mergeMembers(const ACTeamData &other, bool &changed)
{
    // The lists are compared with their order, so a mere reordering would count as a change too.
    const QList<int> athletesBefore = team.athletes;
    const QList<int> substitutesBefore = team.substitutes;
    team.addAthletes(other.athletes);
    for (int id : other.substitutes)
        team.addSubstitute(id);
    if (team.athletes != athletesBefore || team.substitutes != substitutesBefore)
        changed = true;
}

// Each position is decided on its own, so the result can mix both programs. If position 0 differs
// and position 1 is empty here, the first is reported as Figure[1] and the second is still filled.
void ACCompetitorData::mergeFigures(const ACCompetitorData &other, bool overwrite, QString *report,
                                    bool &changed)
{
    for (int i = 0; i < FigureProgram::Size; ++i) {
        const FigureNumber mine = figures.at(i);
        const FigureNumber theirs = other.figures.at(i);
        switch (mergeOf(mine, theirs, !theirs.isSet(), !mine.isSet(), overwrite)) {
        // Going through setFigure lets the team's discipline follow the figures taken over.
        case Merge::Take: setFigure(i, theirs.text()); changed = true; break;
        case Merge::Conflict:
            if (report) {
                report->append(richChangeLine(QStringLiteral("<b>Figure[%1]:</b>").arg(i + 1), mine.text(),
                                              theirs.text()));
            }
            break;
        case Merge::Nothing: break;
        }
    }
}

void ACCompetitorData::debugPrint() const
{
    qDebug() << "ID=" << ID << "ClubID=" << clubID << "Name=" << name << "gender=" << team.gender
             << "ageClass=" << team.ageClass << "given=" << given << "disci=" << getDisci()
             << "team=" << team.ID << team.name;
    qDebug() << "athlete IDs:" << idList(team.athletes) << idList(team.substitutes);
    qDebug() << "Bestl.:" << team.pbBest << "on:" << team.pbDate << "in:" << team.pbPlace;
    qDebug() << "email:" << team.email;
    QString line = QStringLiteral("Figures:");
    // An unset position prints as a dot, so that a figure's place in the line still shows its
    // position.
    for (const FigureNumber &figure : figures.figures)
        line += figure.isSet() ? QLatin1Char(' ') + figure.text() : QStringLiteral(" .");
    qDebug().noquote() << line;
}
