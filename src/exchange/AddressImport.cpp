/*
 * Collects the clubs and persons a derived reader finds and merges repeated ones on the way in.
 * Import empties the lists and their indexes together, then runs the reader's club pass and, only
 * if that succeeds, its person pass. Both indexes answer with positions in the lists, so list and
 * index must be cleared or let go as a pair.
 */
#include "exchange/AddressImport.h"

#include "files/LongWork.h"
#include "files/ProgramEnd.h"

#include "files/RichText.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

AddressImport::AddressImport(const QString &fileName) : fileName(fileName), m_chosenFile(fileName) {}

AddressImport::~AddressImport() = default;

bool AddressImport::Import()
{
    clubs.clear();
    athletes.clear();
    m_clubIndex.clear();
    m_athleteIndex.clear();
    if (ImportVereine())
        return ImportSportler();
    if (error.isEmpty())
        error = QCoreApplication::translate("AddressImport", "Sie nennt keinen Verein.");
    return false;
}

void AddressImport::letGo()
{
    LongWork::letGo(clubs);
    LongWork::letGo(athletes);
    m_clubIndex.letGo();
    m_athleteIndex.letGo();
}

bool AddressImport::readOn()
{
    // Inside a long work each record counts as one of its steps; without one, only the program's
    // end stops the reading.
    if (LongWork *work = LongWork::current())
        return work->step();
    return !ProgramEnd::requested();
}

QString AddressImport::fileMessage(const QString &reason, const QString &advice) const
{
    return QCoreApplication::translate("AddressImport",
                                       "Die Datei <b>%1</b> wurde nicht gelesen: %2<br><br>Es wurde nichts "
                                       "gespeichert. %3")
        .arg(richTextValue(QDir::toNativeSeparators(m_chosenFile)), reason, advice);
}

// The readers' causes are single sentences; line breaks that once ended
// them are not kept.
QString AddressImport::failureMessage() const
{
    static const QRegularExpression trailingBreaks(QStringLiteral("(<br>)+$"));
    QString cause = error;
    cause.remove(trailingBreaks);
    if (cause.isEmpty())
        cause = QCoreApplication::translate("AddressImport", "Sie enthält keinen Verein, keinen Sportler und kein "
                                                             "Skarol, die gelesen werden können.");
    return fileMessage(cause, QCoreApplication::translate("AddressImport",
                                                          "Bitten Sie den Absender, die Meldung zu berichtigen, "
                                                          "und importieren Sie sie danach erneut."));
}

int AddressImport::findClub(const Club &club)
{
    // 0 can mean "not found" because no record keeps the ID 0 once it is added.
    const int position = m_clubIndex.findSame(clubs, club);
    return position < 0 ? 0 : clubs.at(position).ID;
}

bool AddressImport::mergeClub(const Club &club)
{
    if (!readOn())
        return false;
    const int position = m_clubIndex.findSame(clubs, club);
    // A club named twice stays one record: the later mention is merged into the first, whose ID
    // and position stay as they are.
    if (position >= 0) {
        Club &known = clubs[position];
        known.merge(club, false, nullptr);
        known.contact.attributes |= Athlete::RoleClubContact;
        return true;
    }
    clubs.append(club);
    if (club.ID == 0) {
        Club &added = clubs.last();
        added.contact.attributes |= Athlete::RoleClubContact;
        // The size is taken after the append, so the first club gets -1 and the third -3. A club
        // that brings its own ID keeps it.
        added.ID = -clubs.size();
    }
    return true;
}

int AddressImport::findAthlete(const Athlete &athlete)
{
    const int position = m_athleteIndex.findSame(athletes, athlete);
    return position < 0 ? 0 : athletes.at(position).ID;
}

bool AddressImport::addAthlete(const Athlete &athlete)
{
    if (!readOn())
        return false;
    // A repeated person counts as taken, but unlike a repeated club adds nothing to the first
    // record.
    if (m_athleteIndex.findSame(athletes, athlete) >= 0)
        return true;
    athletes.append(athlete);
    Athlete &added = athletes.last();
    // Three capitals and eight digits, as in GER12345678, give the nation GER when the file names
    // none.
    static const QRegularExpression oldUciCode(QStringLiteral("^[A-Z]{3}[0-9]{8}$"));
    if (added.Nation.isEmpty() && oldUciCode.match(added.uciId).hasMatch())
        added.setNation(added.uciId.left(3));
    if (added.ID == 0)
        added.ID = -athletes.size();
    if (added.attributes == 0)
        added.attributes = Athlete::RoleAthlete;
    return true;
}
