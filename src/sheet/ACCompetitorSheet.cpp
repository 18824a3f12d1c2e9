/*
 * Holds one score-sheet entry with its team and puts both through the checks, correcting the
 * entry's club, age class and gender from the team's members on the way. An entry comes in through
 * setCompetitor, directly or by way of loadCompetitor, and wipes the results of the one before.
 * testAll runs the team check and then the figure checks, gathering flags in errorFlags and lines
 * in errorText; testAndSave stores the entry when no flag is set. Failed reads are kept apart from
 * missing records, so that an unread team does not overwrite the entry.
 */
#include "sheet/ACCompetitorSheet.h"

#include "files/Clock.h"
#include "files/RichText.h"
#include "db/Club.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"

#include <QDebug>

const Competition ACCompetitorSheet::defaultCompetition;
const QDate ACCompetitorSheet::epochDate(1970, 1, 1);

namespace {

// One switch for all sheets, not a setting of a single sheet.
bool disciplineClassMode = true;

constexpr int teamChecks = checkBit(CheckAthletes) | checkBit(CheckAgeClass);

} // namespace

int disciplineClass(int discipline)
{
    switch (discipline) {
    case 2:
    case 4:
    case 5:
        return 1;
    case 6:
    case 7:
        return 2;
    default:
        return 0;
    }
}

ACCompetitorSheet::ACCompetitorSheet(MeldeListeDB *db, ReglementDB *reglement, const Competition &competition)
    : FigureChecks(reglement), db(db), sheetCompetition(competition), team(db, reglement, 0)
{
}

ACCompetitorSheet::~ACCompetitorSheet() = default;

bool ACCompetitorSheet::setCompetitor(const ACCompetitorData &entry)
{
    data = entry;
    m_unreadEntry.clear();
    team.setCompetitor(data);
    errorFlags = 0;
    testedFlags = 0;
    errorText.clear();
    judgements.clear();
    return true;
}

ACCompetitorSheet::Load ACCompetitorSheet::loadCompetitor(int ID)
{
    const RecordRead read = db ? db->getACCompetitor(data, ID) : RecordRead::Missing;
    // Whatever a failed or missing read left behind is dropped, so that setCompetitor gets an
    // empty entry.
    if (!read.found())
        data.clear();
    setCompetitor(data);
    if (read.failed()) {
        // Set after setCompetitor, which clears this text.
        m_unreadEntry = db->readFailure();
        return Load::NotRead;
    }
    if (read.missing())
        return Load::NotFound;
    return membersRead() ? Load::Loaded : Load::NotRead;
}

bool ACCompetitorSheet::membersRead()
{
    // The entry itself was not read, so data is empty and its team would say nothing of the stored
    // one.
    if (!m_unreadEntry.isEmpty())
        return false;
    team.load();
    return team.readFailure().isEmpty();
}

QString ACCompetitorSheet::readFailure() const
{
    if (!m_unreadEntry.isEmpty())
        return m_unreadEntry;
    return richTextValue(team.readFailure());
}

void ACCompetitorSheet::setCompetition(const Competition &competition)
{
    sheetCompetition = competition;
}

const Competition &ACCompetitorSheet::competition() const
{
    return sheetCompetition.Datum.isValid() ? sheetCompetition : defaultCompetition;
}

QDate ACCompetitorSheet::checkDate() const
{
    const QDate date = competition().Datum;
    return date.isValid() ? date : Clock::today();
}

bool ACCompetitorSheet::testAll(bool handwertung)
{
    errorFlags = 0;
    testedFlags = 0;
    testAthletesAndAge();
    // testAthletesAndAge empties errorText when it starts, so the texts are gathered outside it.
    // The loop adds what errorText holds after each check; a check that kept earlier lines there
    // would bring them in twice.
    QString collected = errorText;
    // Hand-scored sheets have typed points and no figures to check.
    if (!handwertung) {
        for (bool (FigureChecks::*check)() : {&FigureChecks::testFigures, &FigureChecks::testPassages,
                                              &FigureChecks::testTurnsOnSpot, &FigureChecks::testSeparate}) {
            (this->*check)();
            collected += errorText;
        }
    }
    errorText = collected;
    return errorFlags == 0;
}

bool ACCompetitorSheet::testAndSave()
{
    if (!testAll(false) || !db)
        return false;
    // An ID above 0 marks a stored entry; other entries are inserted.
    if (data.ID > 0)
        return db->updateACCompetitor(data);
    return db->insertACCompetitor(data) > 0;
}

bool ACCompetitorSheet::testAthletesAndAge()
{
    // Only the two team bits are reset: run on its own, this check leaves the flags of the figure
    // checks standing.
    errorFlags &= ~teamChecks;
    testedFlags |= teamChecks;
    errorText.clear();
    // Validity and the stored age class are judged at the same date, so an
    // entry made before the turn of a year gets the class of the competition.
    const QDate date = checkDate();
    testTeamValidity(date);
    // Members that could not be read tell nothing of the sheet's club, age
    // class and gender: the sheet keeps them.
    if (team.membersRead()) {
        adjustClub();
        adjustAgeClass(date);
        adjustGender();
    }
    appendLines(CheckAgeClass, team.ageClassText());
    // Written once per checked sheet, so as one text rather than through a
    // debug stream; the line reads as the stream would write it.
    qt_message_output(QtDebugMsg, QMessageLogContext(),
                      QLatin1String("ACCompetitorSheet::testAthletesAndAge() ") + errorText);
    return (errorFlags & teamChecks) == 0;
}

// An invalid team does not set a flag by itself: CheckAthletes needs an error text from the team,
// CheckAgeClass an age class that is 0 or cannot be found.
void ACCompetitorSheet::testTeamValidity(const QDate &date)
{
    if (team.isValid(date, TeamMembers::Athletes))
        return;
    if (!team.errorText().isEmpty())
        errorFlags |= checkBit(CheckAthletes);
    appendLines(CheckAthletes, team.errorText());
    int ageClass = 0;
    if (!team.ageClass(ageClass, date, TeamMembers::Athletes) || ageClass == 0)
        errorFlags |= checkBit(CheckAgeClass);
}

// Stores -1 for a team of several clubs, 0 for a team without a club and otherwise the first
// club's ID. When the team cannot answer, the stored club stays. The -1 is stored even if such
// teams are not allowed; the error reports that.
void ACCompetitorSheet::adjustClub()
{
    int club = 0;
    bool several = false;
    if (!team.isStartgemeinschaft(several))
        return;
    if (several) {
        club = -1;
        // A setting that could not be read allows nothing: the check says
        // why, and the sheet is neither stored nor put out.
        bool allowed = false;
        if (!DalvoProps::startgemeinschaft(data.getDisci(), allowed)) {
            addError(CheckAthletes,
                     plainText(DalvoProps::instance()->lastError()));
        } else if (!allowed) {
            addError(CheckAthletes, tr("Startgemeinschaften sind nicht erlaubt"));
        }
    } else {
        QList<int> clubs;
        if (!team.clubIDs(clubs, TeamMembers::Athletes))
            return;
        club = clubs.isEmpty() ? 0 : clubs.first();
    }
    if (data.clubID != club) {
        data.clubID = club;
        emit clubChanged(club);
    }
}

// All members count for the stored age class, whereas testTeamValidity judges the athletes alone.
void ACCompetitorSheet::adjustAgeClass(const QDate &date)
{
    int ageClass = 0;
    if (!team.ageClass(ageClass, date, TeamMembers::AllMembers))
        return;
    if (data.getAgeClass() != ageClass) {
        data.setAgeClass(ageClass);
        emit ageClassChanged(data.getAgeClass());
    }
}

void ACCompetitorSheet::adjustGender()
{
    int gender = 0;
    if (!team.gender(gender, TeamMembers::Athletes))
        return;
    // A team gender of 3 counts as 1, here as in ageClassChoices.
    if (gender == 3)
        gender = 1;
    if (data.getGender() != gender)
        data.setGender(gender);
}

void ACCompetitorSheet::appendLines(SheetCheck check, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        addNote(check, line);
}

bool ACCompetitorSheet::ageClasses(QList<AgeClassRule> &out)
{
    return team.ageClasses(out, checkDate(), TeamMembers::Athletes);
}

bool ACCompetitorSheet::ageClassChoices(QList<DalvoDBString> &choices)
{
    choices = {DalvoDBString(QString(), 0)};
    QList<AgeClassRule> classes;
    int gender = 0;
    if (!ageClasses(classes) || !team.gender(gender, TeamMembers::Athletes))
        return false;
    if (gender == 3)
        gender = 1;
    // In discipline class 2 a team of gender 2 may choose the male classes as well: a rule with
    // age class 5 then gives 517 and 261. A team of gender 1 gets the male names only.
    const bool bothNames = disciplineClass() == 2;
    for (const AgeClassRule &rule : qAsConst(classes)) {
        if (gender == 2)
            choices.append(DalvoDBString(rule.femaleName, 0x200 + rule.ageClass));
        if (gender == 1 || bothNames)
            choices.append(DalvoDBString(rule.maleName, 0x100 + rule.ageClass));
    }
    return true;
}

int ACCompetitorSheet::disciplineClass() const
{
    const int discipline = data.getDisci();
    // With the mode on, every discipline but 1 falls into class 2. Discipline 4 is therefore 2
    // here, but 1 by the free function.
    if (disciplineClassMode)
        return discipline == 1 ? 0 : 2;
    return ::disciplineClass(discipline);
}

void ACCompetitorSheet::setDisciplineClassMode(bool mode)
{
    disciplineClassMode = mode;
}

bool ACCompetitorSheet::teamName(QString &name, const ACCompetitorData &entry, bool flag, bool *hasNumber)
{
    // The sheet's own team answers for an equal entry; another entry gets a temporary team, and
    // the sheet's stays as it is.
    if (entry == data)
        return team.makeTeamName(name, flag, hasNumber);
    ACTeam other(db, reglement, entry);
    return other.makeTeamName(name, flag, hasNumber);
}

bool ACCompetitorSheet::getAthletes(DalvoDBList<ExpandedAthlete> *out, int which, bool upperCaseNachname)
{
    return team.expandedAthletes(*out, which, upperCaseNachname);
}

void ACCompetitorSheet::appendAddresses(QStringList &out, const QString &text)
{
    out += text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool ACCompetitorSheet::emailAddresses(QStringList &addresses)
{
    addresses.clear();
    // A team's own address goes before a rider's: the first athlete is asked only without a team
    // ID, in discipline 1 and above age class 5. The clubs' addresses follow in either case.
    if (data.team.ID != 0) {
        appendAddresses(addresses, team.teamData().email);
    } else if (data.getDisci() == 1 && data.getAgeClass() > 5) {
        DalvoDBList<Athlete> athletes;
        if (!team.athletes(athletes, TeamMembers::Athletes))
            return false;
        if (!athletes.isEmpty())
            appendAddresses(addresses, athletes.first().Email);
    }
    QList<int> clubs;
    if (!team.clubIDs(clubs, TeamMembers::Athletes))
        return false;
    for (int clubID : qAsConst(clubs)) {
        Club club;
        const RecordRead read = db ? db->getVerein(club, clubID) : RecordRead::Missing;
        // A missing club is passed over, but a failed read ends the search, since the list would
        // lack an address without anyone knowing. The addresses found so far stay in the list.
        if (read.found())
            appendAddresses(addresses, club.contact.Email);
        else if (read.failed())
            return false;
    }
    return true;
}
