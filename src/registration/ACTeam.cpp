/*
 * Works out which age classes a team may start in, suggests a name for it and collects the
 * messages about its faults. Each way of setting the team goes through setTeam, which drops the
 * cached classes, so that the next query computes them anew. computeAgeClasses starts from the
 * rulebook's classes for the discipline, strikes those that an athlete does not fit and then tests
 * the substitutes. The other age class queries and isValid build on ageClasses, which keeps this
 * result for one day. The queries return false when the members could not be read, so true with an
 * empty result is a real answer.
 */
#include "registration/ACTeam.h"

#include "files/Clock.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

const QString separator = QStringLiteral("   --- ");

// Calendar years only: a person without birth date counts as born in year 0.
int ageAt(const Person &person, const QDate &date)
{
    // Someone born on 31 December 2010 counts as 14 on 1 January 2024. Without a birth date the
    // age is the year itself, 2024, which athleteAges then reports.
    return date.year() - (person.birthDate.isValid() ? person.birthDate.year() : 0);
}

bool inRange(int age, int minAge, int maxAge)
{
    return minAge <= age && age <= maxAge;
}

// Uses up one place of the first quota that admits the age and still has
// one; a quota whose count drops below zero stays spent for later members.
bool admittedByQuota(AgeClassRule &rule, int age)
{
    for (AgeClassQuota &quota : rule.quotas) {
        if (!inRange(age, quota.minAge, quota.maxAge))
            continue;
        // The rule is the caller's own, so the count stays lowered for the next member. With a
        // count of 1 the first member brings it to 0 and is admitted; the second brings it to -1
        // and moves on to the next quota.
        if (--quota.count >= 0)
            return true;
    }
    return false;
}

} // namespace

// The base class receives the address of team before team is constructed, so its constructor may
// keep the pointer but must not read through it. The result of loadTeam is dropped here; a failed
// read shows in readFailure().
ACTeam::ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, int teamID)
    : TeamMembers(meldeDB, &team), meldeDB(meldeDB), reglementDB(reglementDB)
{
    loadTeam(teamID);
}

ACTeam::ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, const ACTeamData &newTeam)
    : TeamMembers(meldeDB, &team), meldeDB(meldeDB), reglementDB(reglementDB)
{
    setTeam(newTeam);
}

ACTeam::ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, const ACCompetitorData &entry)
    : TeamMembers(meldeDB, &team), meldeDB(meldeDB), reglementDB(reglementDB)
{
    setCompetitor(entry);
}

// ------------------------------------------------------------ setting the team

bool ACTeam::setTeam(const ACTeamData &newTeam)
{
    // newTeam can be this object's own team, as in loadTeam, so nothing before the assignment may
    // change team.
    TeamMembers::clear();
    team = newTeam;
    ageClassMessages.clear();
    validityErrors.clear();
    ageClassCache.clear();
    // An invalid date differs from every valid day, which makes the next ageClasses call compute
    // again.
    cacheDate = QDate();
    substituteUnfit = false;
    return team.validate();
}

bool ACTeam::loadTeam(int teamID)
{
    RecordRead read = RecordRead::Missing;
    if (meldeDB)
        read = meldeDB->getTeam(team, teamID);
    else
        team.clear();
    // Passing the team to setTeam resets the messages and caches that belonged to the previous
    // one. The failure is noted only afterwards, so that the clearing there cannot discard it.
    const bool valid = setTeam(team);
    if (read.failed()) {
        noteUnread(meldeDB->readFailure());
        return false;
    }
    // A team that was found counts as loaded even if its validation reports errors; otherwise the
    // validation result decides.
    return read.found() || valid;
}

// The stored team is the reference: members it has and the entry lacks
// become substitutes, and the team keeps its stored name.
bool ACTeam::setCompetitor(const ACCompetitorData &entry)
{
    // The result is the validity of the team as the entry brought it, before stored substitutes
    // and the stored name are merged in.
    const bool result = setTeam(entry.team);
    ACTeamData stored;
    const RecordRead read = team.ID > 0 && meldeDB ? meldeDB->getTeam(stored, team.ID) : RecordRead::Missing;
    if (read.found()) {
        // Each member of the entry is struck from this copy, and what remains becomes substitutes.
        // With 4, 5 and 6 stored and 4 and 5 in the entry, 6 is added. A member that is not stored
        // is only logged and stays in the team.
        QList<int> storedMembers = stored.athletes + stored.substitutes;
        for (int id : team.athletes + team.substitutes) {
            if (id <= 0 || storedMembers.removeOne(id))
                continue;
            qDebug("ACTeam (ACCompetitorData) ERROR:  Athletes differ team=%d athlete %d not in team",
                   team.ID, id);
            qDebug() << "team from DB:";
            stored.debugPrint();
            qDebug() << "team:";
            team.debugPrint();
        }
        if (!storedMembers.isEmpty()) {
            QStringList ids;
            for (int id : qAsConst(storedMembers))
                ids << QString::number(id);
            qDebug().noquote() << "ACTeam (ACCompetitorData) Athletes differ team=" << team.ID
                               << "substitutes" << ("(" + ids.join(QStringLiteral(", ")) + ")");
            for (int id : qAsConst(storedMembers))
                team.addSubstitute(id);
        }
        team.setName(stored.name);
    } else if (read.failed()) {
        // Without the stored team its substitutes and name are unknown:
        // nothing said about the team holds.
        noteUnread(meldeDB->readFailure());
    }
    // The entry's own name is the last resort, when neither its team nor the stored one supplied a
    // name.
    if (team.name.isEmpty())
        team.setName(entry.name);
    return result;
}

// ------------------------------------------------------------ age classes

QString ACTeam::disciplineName() const
{
    return reglementDB ? reglementDB->getDisziplinName(team.discipline) : QString();
}

QList<int> ACTeam::athleteAges(const QDate &date)
{
    QList<int> ages;
    for (const Athlete *athlete : selection(Athletes)) {
        const int age = ageAt(*athlete, date);
        ages << age;
        // An age outside 3 to 70 only adds a message; it stays in the list and is still tested
        // against the classes.
        if (age < 3 || age > 70) {
            ageClassMessages += athlete->displayName() + separator
                + tr("kein/falscher Jahrgang (Alter=%1)").arg(age) + QLatin1Char('\n');
        }
    }
    return ages;
}

void ACTeam::computeAgeClasses(const QDate &date)
{
    ageClassCache.clear();
    // Must come before athleteAges, which appends its own messages.
    ageClassMessages.clear();
    substituteUnfit = false;
    const QList<int> ages = athleteAges(date);
    // Without an open rulebook no class is known: that is no team without
    // a common class.
    if (!reglementDB || !readDisciplineAgeClasses()) {
        ageClassMessages += tr("no Reglement-Database") + QLatin1Char('\n');
        return;
    }
    // Works on a copy, because the loop below erases classes and uses up quota counts; the list in
    // rulebookAgeClasses must keep its full quotas for the next computation.
    ageClassCache = rulebookAgeClasses.list;
    for (int age : ages) {
        for (auto rule = ageClassCache.begin(); rule != ageClassCache.end();) {
            // The normal range is tested first, so only members outside it use up a quota. For a
            // class from 15 to 18 with one place for ages 13 to 14, the ages 16 and 14 keep the
            // class, while a second 14 removes it. Without athletes every class stays.
            if (inRange(age, rule->minAge, rule->maxAge) || admittedByQuota(*rule, age))
                ++rule;
            else
                rule = ageClassCache.erase(rule);
        }
    }
    if (ageClassCache.isEmpty()) {
        ageClassMessages += tr("Keine gemeinsame Altersklasse") + QLatin1Char('\n');
        // Returning here keeps fitSubstitutes from reporting each substitute as unfit when there
        // is no class left to fit.
        return;
    }
    fitSubstitutes(date);
}

// The caller must have checked reglementDB for null. A change of rulebook, generation, discipline
// or youth team setting causes a new read, and so does an earlier read that failed.
bool ACTeam::readDisciplineAgeClasses()
{
    RulebookAgeClasses &kept = rulebookAgeClasses;
    if (!kept.read || kept.rules != reglementDB || kept.generation != reglementDB->generation()
        || kept.discipline != team.discipline || kept.youngTeams != reglementDB->allowU13U11Teams
        || !reglementDB->isOpen()) {
        kept.rules = reglementDB;
        kept.generation = reglementDB->generation();
        kept.discipline = team.discipline;
        kept.youngTeams = reglementDB->allowU13U11Teams;
        kept.read = reglementDB->getAltersklassen(kept.list, team.discipline, 0);
    }
    return kept.read;
}

// Substitutes remove no class; they only tell whether every remaining class
// could take them. Their quota places count on from the athletes'.
void ACTeam::fitSubstitutes(const QDate &date)
{
    bool allFit = true;
    for (const Athlete *substitute : selection(Substitutes)) {
        const int age = ageAt(*substitute, date);
        int accepted = 0;
        bool unfit = true;
        for (AgeClassRule &rule : ageClassCache) {
            if (inRange(age, rule.minAge, rule.maxAge)) {
                ++accepted;
                unfit = false;
                continue;
            }
            if (accepted != 0)
                continue;
            for (AgeClassQuota &quota : rule.quotas) {
                if (!inRange(age, quota.minAge, quota.maxAge))
                    continue;
                // The matching age alone clears the flag, even when the places are used up: such a
                // substitute gets no message of its own, only the general one at the end.
                unfit = false;
                if (--quota.count >= 0) {
                    accepted = 1;
                    break;
                }
            }
        }
        // Every remaining class has to accept the substitute. With two classes left and an age
        // inside the range of just one, accepted is 1: not all combinations are possible, yet the
        // substitute is not unfit.
        if (accepted != ageClassCache.size())
            allFit = false;
        if (unfit) {
            substituteUnfit = true;
            ageClassMessages += tr("Ersatz") + QStringLiteral(": ") + substitute->displayName()
                + separator + tr("Keine gemeinsame Altersklasse") + QLatin1Char('\n');
        }
    }
    if (!allFit) {
        ageClassMessages += tr("nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich")
            + QLatin1Char('\n');
    }
}

bool ACTeam::ageClasses(QList<AgeClassRule> &list, const QDate &date, int mode)
{
    const QDate day = date.isValid() ? date : Clock::today();
    list.clear();
    // The mode need not be part of the cache key, because it matters only below, after the
    // computation.
    if (day != cacheDate) {
        cacheDate = day;
        computeAgeClasses(day);
    }
    if (!readFailure().isEmpty())
        return false;
    // A substitute who fits no class leaves the whole team without one in this mode; the list
    // stays empty, but the answer is valid.
    if (mode == AllMembers && substituteUnfit)
        return true;
    list = ageClassCache;
    return true;
}

// A team keeps its age class while that class is still possible.
bool ACTeam::ageClass(int &code, const QDate &date, int mode)
{
    code = 0;
    QList<AgeClassRule> list;
    if (!ageClasses(list, date, mode))
        return false;
    if (list.isEmpty())
        return true;
    // The first class is the default. With classes 3 and 4 left, a team of class 4 keeps 4, while
    // a team of class 7 gets 3.
    code = list.first().ageClass;
    for (const AgeClassRule &rule : qAsConst(list)) {
        if (rule.ageClass == team.ageClass)
            code = team.ageClass;
    }
    return true;
}

bool ACTeam::ageClassName(QString &name, const QDate &date, int mode)
{
    name.clear();
    int code = 0;
    if (!ageClass(code, date, mode))
        return false;
    // The cache was brought to this date by ageClass. It can still hold classes when an unfit
    // substitute made the code 0, hence the test for 0 in the loop.
    for (const AgeClassRule &rule : qAsConst(ageClassCache)) {
        if (code != 0 && rule.ageClass == code) {
            name = team.gender == 2 ? rule.femaleName : rule.maleName;
            break;
        }
    }
    return true;
}

bool ACTeam::ageClassChoices(QList<DalvoDBString> &list, const QDate &date, int mode)
{
    QList<AgeClassRule> rules;
    list.clear();
    if (!ageClasses(rules, date, mode))
        return false;
    for (const AgeClassRule &rule : qAsConst(rules))
        list << DalvoDBString(team.gender == 2 ? rule.femaleName : rule.maleName, rule.ageClass);
    return true;
}

// ------------------------------------------------------------ names and checks

bool ACTeam::makeTeamName(QString &name, bool combineFirstNames, bool *hasNumber)
{
    name.clear();
    if (hasNumber)
        *hasNumber = false;
    DalvoDBList<Athlete> list;
    // These two disciplines are named after the athletes alone; the others take the clubs of all
    // members, substitutes included.
    if (team.discipline == 1 || team.discipline == 2) {
        if (!athletes(list, Athletes))
            return false;
        if (team.discipline == 2)
            name = pairName(list, combineFirstNames);
        else if (!list.isEmpty())
            name = list.first().displayName();
        return true;
    }
    bool several = false;
    QStringList clubs;
    if (!isStartgemeinschaft(several) || !clubNames(clubs, AllMembers))
        return false;
    name = groupName(several, clubs, hasNumber);
    return true;
}

QString ACTeam::pairName(const DalvoDBList<Athlete> &pair, bool combineFirstNames)
{
    // Without exactly two athletes there is no pair name, and the suggestion stays empty.
    if (pair.size() != 2)
        return QString();
    const Athlete &first = pair.at(0);
    const Athlete &second = pair.at(1);
    if (combineFirstNames && first.Nachname == second.Nachname) {
        if (DalvoProps::nameFormat())
            return first.Nachname + QStringLiteral(", ") + first.Vorname + QStringLiteral(" + ")
                + second.Vorname;
        return first.Vorname + QStringLiteral(" + ") + second.Vorname + QLatin1Char(' ')
            + first.Nachname;
    }
    QStringList names{first.Nachname, second.Nachname};
    // Sorting makes the name independent of the order in which the two athletes are entered.
    std::sort(names.begin(), names.end());
    return names.join(QStringLiteral(" / "));
}

// A team number (or roman numeral) in the current name is carried over, so
// that "RSC 2" stays the second team of its clubs; a year is not.
QString ACTeam::groupName(bool several, const QStringList &clubs, bool *hasNumber)
{
    QString text = several ? QStringLiteral("SG: ") : QString();
    QString joined = clubs.join(QStringLiteral(" / "));
    // With the digits of the club names gone, a digit in the result can come only from the team's
    // current name.
    joined.remove(QRegularExpression(QStringLiteral("[1234567890]")));
    text += joined;
    static const QRegularExpression number(QStringLiteral(" (\\d+|[XIV]+|[xiv]+)"));
    const QRegularExpressionMatch match = number.match(team.name);
    // Only the first match counts, and only with at most two characters: "2" or "IV" is carried
    // over, "1899" is not. Without a match hasNumber keeps the false that makeTeamName gave it.
    if (match.hasMatch() && match.captured(1).size() <= 2) {
        text += QLatin1Char(' ') + match.captured(1);
        if (hasNumber)
            *hasNumber = true;
        qDebug("hasNumber set to %d", 1);
    }
    return text;
}

void ACTeam::checkTeam(int which)
{
    // Refreshes the validity bits that are tested below.
    team.validate();
    validityErrors.clear();
    load();
    if (!readFailure().isEmpty())
        validityErrors += readFailure() + QLatin1Char('\n');
    const bool athletesChecked = which == Athletes || which == AllMembers;
    const bool substitutesChecked = which == Substitutes || which == AllMembers;
    if (athletesChecked && (team.validity & TeamDataBase::BadAthletes))
        validityErrors += tr("Stammsportler sind fehlerhaft") + QLatin1Char('\n');
    if (substitutesChecked && (team.validity & TeamDataBase::BadSubstitutes))
        validityErrors += tr("Ersatzsportler sind fehlerhaft") + QLatin1Char('\n');
    DalvoDBList<Athlete> list;
    // Duplicates are searched only once one of the errors above is present; the name and
    // discipline errors are added later and do not start the search.
    if (!validityErrors.isEmpty() && athletes(list, which)) {
        for (int i = 0; i < list.size(); ++i) {
            for (int j = i + 1; j < list.size(); ++j) {
                if (list.at(j).ID != list.at(i).ID)
                    continue;
                validityErrors += list.at(i).displayName() + separator + tr("mehrfach enthalten")
                    + QLatin1Char('\n');
                // One message for each later repetition is enough: a member listed three times is
                // reported twice, not three times.
                break;
            }
        }
    }
    // The name and the discipline are checked whichever members were asked for.
    if (team.validity & TeamDataBase::NoName)
        validityErrors += tr("Das Team MUSS einen Namen haben") + QLatin1Char('\n');
    if (team.validity & TeamDataBase::NoDiscipline)
        validityErrors += tr("Keine/ungültige Disziplin") + QLatin1Char('\n');
}

bool ACTeam::isValid(const QDate &date, int mode)
{
    // Runs first, since it rebuilds the validityErrors tested below. An empty class list also
    // makes the team invalid, and the reasons stay available through messages().
    checkTeam(mode);
    QList<AgeClassRule> list;
    return ageClasses(list, date, mode) && validityErrors.isEmpty() && !list.isEmpty();
}
