/*
 * Decides whether an opened file may be used as an address database, creates or upgrades its
 * tables, and passes reads and writes on to the record classes. checkDBType() is the way in: a new
 * file gets its mark and first tables, a marked one is checked for its main tables, and both then
 * go through the same upgrade. The write methods let the record class run the statement and
 * announce the id only on success. Refusals and failed removals leave their reason in lastError(),
 * so the order in which errors are set matters throughout.
 */
#include "db/AddressDB.h"

#include "db/DalvoHelpers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

// The position is the id that fieldLabel() takes: 3 gives "PLZ:", 17 gives "Nation". An entry
// inserted in the middle shifts the ids after it, so new ones belong at the end. QT_TRANSLATE_NOOP
// only marks the text for translation; the lookup happens at each call and so follows a change of
// language.
const char *const labels[] = {
    QT_TRANSLATE_NOOP("AddressDB", "Anprechpartner:"),
    QT_TRANSLATE_NOOP("AddressDB", "Fachwart:"),
    QT_TRANSLATE_NOOP("AddressDB", "Str.:"),
    QT_TRANSLATE_NOOP("AddressDB", "PLZ:"),
    QT_TRANSLATE_NOOP("AddressDB", "Ort:"),
    QT_TRANSLATE_NOOP("AddressDB", "Tel.:"),
    QT_TRANSLATE_NOOP("AddressDB", "Fax.:"),
    QT_TRANSLATE_NOOP("AddressDB", "Email:"),
    QT_TRANSLATE_NOOP("AddressDB", "Starter"),
    QT_TRANSLATE_NOOP("AddressDB", "Nachname:"),
    QT_TRANSLATE_NOOP("AddressDB", "Vorname:"),
    QT_TRANSLATE_NOOP("AddressDB", "geboren:"),
    QT_TRANSLATE_NOOP("AddressDB", "m"),
    QT_TRANSLATE_NOOP("AddressDB", "w"),
    QT_TRANSLATE_NOOP("AddressDB", "Sportler"),
    QT_TRANSLATE_NOOP("AddressDB", "Jahrgang"),
    QT_TRANSLATE_NOOP("AddressDB", "Name"),
    QT_TRANSLATE_NOOP("AddressDB", "Nation"),
};

const int labelCount = int(sizeof(labels) / sizeof(labels[0]));

} // namespace

AddressDB::AddressDB()
{
    setExpectedMagic(AddressMagic);
    setPersonalData();
}

QString AddressDB::fieldLabel(int id)
{
    if (id < 0 || id >= labelCount)
        return QStringLiteral("???");
    return QCoreApplication::translate("AddressDB", labels[id]);
}

// ------------------------------------------------------------ type check

bool AddressDB::isNewFile()
{
    // All four conditions must hold, and a failed read of the magic or of the table list counts as
    // not new. So a file that cannot be read is not set up over its content, and neither is an
    // unmarked file that already has tables.
    int fileMagic = -1;
    QStringList tables;
    return magic(fileMagic) && fileMagic == -1 && tableList(tables) && tables.isEmpty();
}

bool AddressDB::setUpAddressTables()
{
    qDebug() << "this is a new Database, setting up for usage ...";
    if (!setMagic(AddressMagic))
        return false;
    const bool clubs = Club::createTable(this);
    const bool persons = Athlete::createTable(this);
    if (clubs && persons)
        return true;
    // Unmarked, the file is set up again at its next open.
    if (!setMagic(-1))
        qWarning().noquote() << "setUpAddressTables(): the file keeps its magic:" << lastError();
    return false;
}

void AddressDB::refuseFile()
{
    unlockRead(nullptr);
    unlockWrite(nullptr);
    setLastErrorCode(8);
    qDebug().noquote() << lastError();
}

void AddressDB::refuseNewFile()
{
    // refuseFile() overwrites the error with that of code 8, so the reason is saved first and put
    // back afterwards.
    const QString reason = lastError();
    refuseFile();
    // Only an empty file was new: one with bytes that SQLite cannot read is
    // no database of ours.
    if (QFileInfo(fileName()).size() != 0)
        return;
    setLastError(reason);
    setOpenFailure(NewFileNotSetUp);
}

void AddressDB::refuseUnreadFile()
{
    const QString reason = lastError();
    refuseFile();
    setLastError(reason);
}

bool AddressDB::refuseIncompleteFile(const QStringList &tables)
{
    QStringList present;
    // True tells the caller to stop, and a table list that cannot be read is a refusal too. It
    // gets the read's own error, not a list of missing tables.
    if (!tableList(present)) {
        // Nothing is known to be missing.
        refuseUnreadFile();
        return true;
    }
    QStringList missing;
    for (const QString &table : tables) {
        if (!present.contains(table))
            missing.append(table);
    }
    if (missing.isEmpty())
        return false;
    refuseFile();
    // Appended after refuseFile(), whose error text is the first part of the message. If only the
    // persons' table is absent, the added line ends in "sportler".
    setLastError(lastError() + QStringLiteral("<br>")
                 + QCoreApplication::translate("AddressDB", "Es fehlen die Tabellen: %1")
                       .arg(missing.join(QStringLiteral(", "))));
    qDebug().noquote() << lastError();
    return true;
}

// The file is refused before anything is written to it: a file with our
// type number but without its main tables is left as it was. A new file
// that could not be set up (a full disk) is refused for that reason: it is
// no file of another type.
bool AddressDB::checkDBType()
{
    // The file is classified before anything is written. When heldRead() is true the check ends
    // without refuseFile(), so error 8 is not set here.
    const bool newFile = isNewFile();
    if (heldRead())
        return false;
    if (newFile && !setUpAddressTables()) {
        refuseNewFile();
        return false;
    }
    // Read again because the set-up has just changed the magic of a new file. From here on, new
    // and existing files take the same path, and the upgrade adds the tables that the set-up
    // leaves out.
    int fileMagic = -1;
    if (!magic(fileMagic)) {
        refuseUnreadFile();
        return false;
    }
    if (fileMagic == AddressMagic) {
        if (refuseIncompleteFile({QLatin1String(Club::tableName), QLatin1String(Athlete::tableName)}))
            return false;
        // The qualified name bypasses the virtual call: only the address tables' upgrade runs
        // here, even when the object is of a derived class.
        return AddressDB::upgradeDB();
    }
    // Reached with any other magic, including -1 in a file that already holds tables.
    refuseFile();
    return false;
}

// The whole upgrade is one transaction: a file whose upgrade fails stays as
// it was, and the next opening tries again from the same state.
bool AddressDB::upgradeDB()
{
    // A closed or locked database counts as success: there is nothing to upgrade, and the caller
    // must not take that for a failure.
    if (!isOpen() || isReadLocked() || isWriteLocked())
        return true;
    return upgradeInWork([this] { return upgradeAddressTables(); });
}

bool AddressDB::upgradeAddressTables()
{
    bool present = false;
    // The return value says whether the question could be answered, present holds the answer.
    // Keeping them apart prevents a failed read from being taken for a missing table and followed
    // by CREATE TABLE.
    if (!hasTable(QLatin1String(namenTable), present))
        return false;
    if (!present) {
        qDebug() << "ADD TABLE namen";
        if (!exec(QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,NAME VARCHAR );")
                      .arg(QLatin1String(namenTable))))
            return false;
    }
    if (!hasTable(QLatin1String(Competition::tableName), present))
        return false;
    if (!present) {
        qDebug() << "ADD TABLE wettkampf";
        if (!Competition::createTable(this) || !Competition::upgradeTable(this))
            return false;
    }
    if (!Club::upgradeTable(this))
        return false;
    return Athlete::upgradeTable(this);
}

// ------------------------------------------------------------ writes

// A refused record names its reason by code; a failed statement leaves the
// database's own text, which must not be replaced by "Ok".
int AddressDB::insertVerein(Club &club)
{
    const int id = club.insert(this);
    // The signal is handed over by address instead of being emitted, so that announce() can hold
    // it until a running transaction commits. The id is returned either way, -1 for a failed
    // insert.
    if (id != -1)
        announce(&AddressDB::signalVereinChanged, id);
    return id;
}

bool AddressDB::updateVerein(Club &club)
{
    if (!club.update(this)) {
        reportUpdateFailure("updateVerein", club.errorCode);
        return false;
    }
    announce(&AddressDB::signalVereinChanged, club.ID);
    return true;
}

int AddressDB::insertAthlete(Athlete &athlete)
{
    const int id = athlete.insert(this);
    if (id != -1)
        announce(&AddressDB::signalSportlerChanged, id);
    return id;
}

bool AddressDB::updateAthlete(Athlete &athlete)
{
    if (!athlete.update(this)) {
        reportUpdateFailure("updateAthlete", athlete.errorCode);
        return false;
    }
    announce(&AddressDB::signalSportlerChanged, athlete.ID);
    return true;
}

int AddressDB::insertCompetition(Competition &competition)
{
    const int id = competition.insert(this);
    // Only a positive id is announced here; 0 is as silent as -1.
    if (id > 0)
        announce(&AddressDB::signalWettkampfChanged, id);
    return id;
}

bool AddressDB::updateCompetition(Competition &competition)
{
    if (!competition.update(this)) {
        reportUpdateFailure("updateCompetition", competition.errorCode);
        return false;
    }
    announce(&AddressDB::signalWettkampfChanged, competition.ID);
    return true;
}

// ------------------------------------------------------------ removals

bool AddressDB::removeVerein(int id)
{
    // 0 stands for "no club" in a person's record. It is refused before the member query, which
    // would otherwise look for the persons without a club.
    if (id == 0) {
        setLastErrorCode(9);
        return false;
    }
    // One member is enough to keep the club; without knowing whether there
    // is one, nothing is deleted.
    QueryResult members;
    const QString sql = QStringLiteral("SELECT ID FROM %1 WHERE Verein = ? LIMIT 1;").arg(QLatin1String(Athlete::tableName));
    if (!query(sql, {id}, members))
        return false;
    if (!members.rows.isEmpty()) {
        setLastError(QCoreApplication::translate("AddressDB", "Dem Verein sind noch Sportler zugeordnet!"));
        return false;
    }
    if (!Club::remove(this, id))
        return false;
    announce(&AddressDB::signalVereinRemoved, id);
    return true;
}

bool AddressDB::removeSportler(int id)
{
    if (!Athlete::remove(this, id)) {
        setLastErrorCode(9);
        return false;
    }
    announce(&AddressDB::signalSportlerRemoved, id);
    return true;
}

int AddressDB::joinSportler(int a, int b)
{
    // Reset first, because the paths that remove nobody do not touch it again. The returned id
    // alone cannot tell a join from a call with one person: (12, 7) removes 12 and returns 7 with
    // the flag set, (0, 7) returns 7 with it clear.
    joinFlag = false;
    int result = a;
    if (a == b || b == 0) {
        result = a;
    } else if (a == 0) {
        result = b;
    } else {
        const int kept = qMin(a, b);
        const int removed = qMax(a, b);
        qDebug().noquote() << QStringLiteral("doing joinSportler removing ID=%1").arg(removed);
        // The call is virtual, so a derived database's own removal and its refusals apply to joins
        // too. No fields are copied from the removed person; whatever should survive has to be in
        // the kept record already.
        if (removeSportler(removed)) {
            joinFlag = true;
            result = kept;
        } else {
            qDebug().noquote() << QStringLiteral("Sportler %1 + %2 not joined:").arg(a).arg(b) << lastError();
            return -1;
        }
    }
    qDebug().noquote() << QStringLiteral("Sportler %1 + %2 joined to ID=%3").arg(a).arg(b).arg(result);
    return result;
}

bool AddressDB::removeWettkampf(int id)
{
    if (!Competition::remove(this, id)) {
        setLastErrorCode(9);
        return false;
    }
    announce(&AddressDB::signalWettkampfRemoved, id);
    return true;
}

// ------------------------------------------------------------ reads

RecordRead AddressDB::getVerein(Club &club, int id)
{
    return Club::readByID(this, club, id);
}

bool AddressDB::getVereineAfter(DalvoDBList<Club> &list, int afterId, int count)
{
    // The next page is asked for with the last id received. Since no offset is counted, clubs
    // removed between two pages do not make the following page skip any.
    return Club::readAfter(this, list, afterId, count);
}

bool AddressDB::getClubNamesAfter(QList<DalvoDBString> &list, int afterId, int count)
{
    return Club::readNamesAfter(this, list, afterId, count);
}

int AddressDB::countVereine()
{
    QueryResult result;
    // COUNT(*) yields a row even for an empty table, so a result without rows is treated as a
    // failure. 0 therefore means that no club is stored.
    if (!query(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(Club::tableName)), result)
        || result.rows.isEmpty())
        return -1;
    return stringToInt(result.rows.first().value(0));
}

bool AddressDB::getAthletes(DalvoDBList<Athlete> &list, const Athlete *pattern, int order)
{
    // The fixed role mask sets this read apart from getPersonsAfter(), which takes no roles.
    return Athlete::query(this, list, pattern, Athlete::RoleAthlete, order);
}

bool AddressDB::getPersonsAfter(DalvoDBList<Athlete> &list, int afterId, int count)
{
    return Athlete::readAfter(this, list, afterId, count);
}

bool AddressDB::getMembersAfter(DalvoDBList<Athlete> &list, int clubId, int afterId, int count, int roles)
{
    return Athlete::readMembersAfter(this, list, clubId, afterId, count, roles);
}

bool AddressDB::getPersonsLike(DalvoDBList<Athlete> &list, const Athlete &person)
{
    return Athlete::readLikely(this, list, person);
}

bool AddressDB::getPersonsOf(DalvoDBList<Athlete> &list, const QList<int> &ids)
{
    return Athlete::readOf(this, list, ids);
}

RecordRead AddressDB::getAthlete(Athlete &athlete, int id)
{
    return Athlete::readByID(this, athlete, id);
}

RecordRead AddressDB::getExpandedAthlete(ExpandedAthlete &athlete, int id)
{
    const RecordRead person = Athlete::readByID(this, athlete, id);
    // Not found and failed are both passed on as they came, and the club texts stay untouched.
    if (!person.found())
        return person;
    // A club that is not stored gives empty texts; one that could not be
    // read fails the read.
    Club club;
    if (athlete.clubID > 0 && Club::readByID(this, club, athlete.clubID).failed())
        return RecordRead::Failed;
    // Assigned even without a club, so that a reused object does not keep the club texts of the
    // person it held before.
    athlete.clubName = club.Name;
    athlete.clubVerband = club.Verband;
    return RecordRead::Found;
}

bool AddressDB::getCompetitions(QList<Competition> &list, const Competition *pattern)
{
    return Competition::query(this, list, pattern);
}

RecordRead AddressDB::getCompetition(Competition &competition, int id)
{
    return Competition::readByID(this, competition, id);
}
