/*
 * Runs a reader and carries its clubs, then its persons, into the address database inside one
 * transaction. importAddresses lets the reader fill its lists, takeRecords copies and tidies them,
 * and mergeClubs and mergePersons match the copies with the stored records, update or insert them
 * and put stored IDs in place of the file's. Clubs must come first, since persons find their club
 * through m_storedClubIDs. A step that stops returns false, and importAddresses then rolls back.
 * After that, keepEditorSaves writes back the records noted from the editors.
 */
#include "exchange/AddressImportEngine.h"

#include "files/CancellableWork.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/AddressImport.h"
#include "exchange/MatchIndex.h"
#include "widgets/UciLicence.h"

#include <QDebug>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

bool askToTakeOver(const QString &text)
{
    // Only an explicit yes counts; closing the question in another way leaves the stored record as
    // it is.
    return Dialogs::show({QStringLiteral("Import"), text, QMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton})
           == QMessageBox::Yes;
}

} // namespace

AddressImportEngine::AddressImportEngine() = default;

AddressImportEngine::~AddressImportEngine() = default;

void AddressImportEngine::editClub(AddressDB *db, Club &club)
{
    // This base hook stores nothing, so the club keeps the ID 0. In interactive mode mergeClubs
    // takes that as a stop, and an override has to leave the stored ID in the club for the run to
    // go on.
    Q_UNUSED(db)
    Q_UNUSED(club)
}

void AddressImportEngine::athleteIncomplete(AddressDB *db, Athlete &athlete)
{
    Q_UNUSED(db)
    messageBox(tr("Die Sportlerdaten für<br>%1<br>sind nicht vollständig!").arg(richTextValue(athlete.displayName())),
               QMessageBox::Critical);
    // An ID of 0 tells mergePersons that the person was not stored, which ends the run. An
    // override that gets the person stored must leave a positive ID here.
    athlete.ID = 0;
}

void AddressImportEngine::editAthlete(AddressDB *db, Athlete &athlete)
{
    Q_UNUSED(db)
    Q_UNUSED(athlete)
}

bool AddressImportEngine::progress(Phase phase, int done, int total)
{
    Q_UNUSED(phase)
    Q_UNUSED(done)
    Q_UNUSED(total)
    return true;
}

QString AddressImportEngine::reportLines() const
{
    const QString opening = QStringLiteral("<html>");
    return report.startsWith(opening) ? report.mid(opening.size()) : report;
}

QString AddressImportEngine::nothingStoredLine()
{
    return tr("<br><b>Es wurde nichts gespeichert:</b> der Import wurde ganz zurückgenommen.<br>");
}

// The summaries of records taken back would count what is not stored.
void AddressImportEngine::reportNothingStored()
{
    report = QStringLiteral("<html>") + nothingStoredLine();
}

bool AddressImportEngine::importAddresses(AddressImport *reader, AddressDB *db)
{
    const CancellableWork work(tr("Import abbrechen"));
    if (!reader) {
        error = tr("Das Format wird nicht unterstützt!");
        return false;
    }
    clubs.clear();
    athletes.clear();
    // Saves noted in an earlier run must not be written back by a rollback of this one.
    forgetEditorSaves();
    error.clear();
    report = QStringLiteral("<html>");
    if (!reader->Import()) {
        error = reader->failureMessage();
        qDebug().noquote() << error;
        return false;
    }
    if (endRequested())
        return false;
    // The copies are made before the transaction opens, so a stop up to here needs no rollback.
    if (!takeRecords(*reader))
        return false;
    if (!db || !db->beginTransaction()) {
        error = richTextValue(db ? db->userError() : DalvoDB::errorText(1));
        return false;
    }
    // Persons are merged only after all clubs went through, because they need the finished ID map.
    // On failure the order matters: the rollback comes first, then the report is reset, and
    // keepEditorSaves comes last, since it writes to the database again and may replace that
    // report.
    if (!mergeClubs(db) || !mergePersons(db)) {
        db->rollbackTransaction();
        reportNothingStored();
        keepEditorSaves(db);
        return false;
    }
    if (!db->commitTransaction()) {
        // The cause is taken before keepEditorSaves uses the database again and adds its own lines
        // to error.
        error = richTextValue(db->userError());
        reportNothingStored();
        keepEditorSaves(db);
        return false;
    }
    return true;
}

bool AddressImportEngine::endRequested()
{
    if (!CancellableWork::stopRequested())
        return false;
    // This replaces a cause already in error, so callers that want to report a failed read ask
    // here first and set their own text only on false.
    error = tr("Der Import wurde abgebrochen.");
    return true;
}

bool AddressImportEngine::turnBetweenPages()
{
    LongWork *work = LongWork::current();
    // A turn can also be refused for a reason other than the user's cancel. Only the user's cancel
    // is handed on to CancellableWork; for the rest endRequested decides whether the run stops.
    // Without a current work that check is all that happens.
    if (work && !work->turn() && work->cancelledByUser())
        CancellableWork::cancel();
    return !endRequested();
}

bool AddressImportEngine::stepOn()
{
    LongWork *work = LongWork::current();
    if (work && !work->step() && work->cancelledByUser())
        CancellableWork::cancel();
    return !endRequested();
}

bool AddressImportEngine::stopsAt(Phase phase, int done, int total)
{
    // A refusal by progress is turned into a cancel, so it ends the run in the same way and with
    // the same message as the user's own cancel.
    if (!progress(phase, done, total))
        CancellableWork::cancel();
    return endRequested();
}

// An outer transaction takes the run back only at its own rollback; its
// owner calls this again then.
void AddressImportEngine::keepEditorSaves(AddressDB *db)
{
    if (db->inTransaction())
        return;
    QStringList kept;
    const bool stored = storeEditorSaves(db, kept);
    // The reason is moved out before forgetEditorSaves clears it; it is still needed for the
    // message below.
    const QString unread = std::exchange(m_unreadEditorSave, QString());
    forgetEditorSaves();
    if (stored && kept.isEmpty() && unread.isEmpty())
        return;
    if (error.isEmpty())
        error = tr("Der Import wurde abgebrochen.");
    // When the saves could not be stored again, the report keeps saying that nothing was stored,
    // and only error gets the cause.
    if (!stored) {
        error += tr("<br>Was Sie im Editor gespeichert haben, konnte nicht gespeichert bleiben: %1")
                     .arg(richTextValue(db->lastError()));
        return;
    }
    // What was read back stays; what could not be read is gone with the run.
    if (!unread.isEmpty())
        error += tr("<br>Was Sie im Editor gespeichert haben, konnte nicht gespeichert bleiben: %1").arg(unread);
    report = QStringLiteral("<html>")
             + tr("<br><b>Nur was Sie im Editor gespeichert haben, bleibt gespeichert:</b><br>%1<br>")
                   .arg(kept.join(QStringLiteral("<br>")));
    // The names of the kept records go into error as well, so a caller that shows only the error
    // still tells the user what stayed stored.
    error += reportLines();
}

// An update writes the row of the record's ID whether or not it is there,
// so the records come back under the IDs the editors gave them, and each
// write is announced at the commit.
bool AddressImportEngine::storeEditorSaves(AddressDB *db, QStringList &kept)
{
    // The clubs of persons need no check of their own: noteEditorPerson adds one only after it has
    // noted a person.
    if (m_editorClubs.isEmpty() && m_editorPersons.isEmpty())
        return true;
    if (!db->beginTransaction())
        return false;
    bool ok = true;
    // Clubs are written before the persons that refer to them. After the first failure ok holds
    // back the further writes, while the loops run on and gather names that are cleared with the
    // rollback.
    for (Club club : qAsConst(m_editorClubs)) {
        ok = ok && db->updateVerein(club);
        kept << tr("Verein <b>%1</b>").arg(richTextValue(club.Name));
    }
    // A club that was there before the run stays as the rollback left it.
    for (Club club : qAsConst(m_clubsOfEditorPersons)) {
        Club present;
        const RecordRead read = db->getVerein(present, club.ID);
        if (read.found())
            continue;
        // Only a club known to be missing is written. A failed read leaves open whether the club
        // is there, so it fails the whole restore instead of overwriting a stored row.
        ok = ok && !read.failed() && db->updateVerein(club);
        kept << tr("Verein <b>%1</b>").arg(richTextValue(club.Name));
    }
    for (Athlete person : qAsConst(m_editorPersons)) {
        ok = ok && db->updateAthlete(person);
        kept << tr("Sportler <b>%1</b>").arg(richTextValue(person.displayName()));
    }
    if (!ok) {
        db->rollbackTransaction();
        kept.clear();
        return false;
    }
    if (db->commitTransaction())
        return true;
    kept.clear();
    return false;
}

void AddressImportEngine::forgetEditorSaves()
{
    m_unreadEditorSave.clear();
    m_editorClubs.clear();
    m_editorPersons.clear();
    m_clubsOfEditorPersons.clear();
}

void AddressImportEngine::noteEditorClub(AddressDB *db, int id)
{
    Club saved;
    const RecordRead read = db->getVerein(saved, id);
    // An ID under which nothing is stored, as after an editor left without saving, adds nothing.
    // Only a failed read is remembered as a loss to report.
    if (read.found())
        m_editorClubs.append(saved);
    else if (read.failed())
        m_unreadEditorSave = db->readFailure();
}

void AddressImportEngine::noteEditorPerson(AddressDB *db, int id)
{
    Athlete saved;
    const RecordRead read = db->getAthlete(saved, id);
    if (read.failed())
        m_unreadEditorSave = db->readFailure();
    if (!read.found())
        return;
    m_editorPersons.append(saved);
    // The person's club may have been inserted earlier in this run and would vanish with the
    // rollback, leaving the person with a club ID that leads nowhere. It is noted once: two saved
    // persons of club 12 add club 12 a single time, and not at all if an editor saved that club.
    const auto sameClub = [&saved](const Club &club) { return club.ID == saved.clubID; };
    if (std::any_of(m_editorClubs.cbegin(), m_editorClubs.cend(), sameClub)
        || std::any_of(m_clubsOfEditorPersons.cbegin(), m_clubsOfEditorPersons.cend(), sameClub))
        return;
    Club club;
    const RecordRead clubRead = db->getVerein(club, saved.clubID);
    if (clubRead.found())
        m_clubsOfEditorPersons.append(club);
    else if (clubRead.failed())
        m_unreadEditorSave = db->readFailure();
}

// The run's own copies of the reader's records, a record per step: a copy
// shared with the reader would be copied whole, between two turns, at the
// run's first change. Clubs without a nation take that of their first
// person who names one; clubs that nobody of the file belongs to are left
// out when the file names persons at all.
bool AddressImportEngine::takeRecords(const AddressImport &reader)
{
    // Persons are walked first because the club pass needs both results. If club -2 has no nation
    // and its persons bring an empty one, GER and AUT in that order, the club gets GER.
    QHash<int, QString> nationOfClub;
    QSet<int> clubsOfPersons;
    athletes.reserve(reader.athletes.size());
    for (const Athlete &person : reader.athletes) {
        if (!stepOn())
            return false;
        athletes.append(person);
        if (!person.Nation.isEmpty() && !nationOfClub.contains(person.clubID))
            nationOfClub.insert(person.clubID, person.Nation);
        clubsOfPersons.insert(person.clubID);
    }
    clubs.reserve(reader.clubs.size());
    for (const Club &read : reader.clubs) {
        if (!stepOn())
            return false;
        clubs.append(read);
        Club &club = clubs.last();
        if (club.Nation.isEmpty())
            club.Nation = nationOfClub.value(club.ID);
        if (!athletes.isEmpty() && !clubsOfPersons.contains(club.ID)) {
            // The empty name marks the club as left out, and mergeClubs skips it. The record stays
            // in the list so that the n-th copy still belongs to the reader's n-th record. A file
            // without persons keeps all its clubs.
            club.setName(QString());
            continue;
        }
        club.Verband = club.Verband.simplified();
        club.Nation = club.Nation.simplified();
        club.Nummer = club.Nummer.simplified();
    }
    return true;
}

bool AddressImportEngine::mergeClubs(AddressDB *db)
{
    // Clubs that could not be read would all be taken for new ones.
    DalvoDBList<Club> stored;
    if (!readStored(stored, [db](DalvoDBList<Club> &page, int after, int count) {
            return db->getVereineAfter(page, after, count);
        })) {
        // readStored also returns false on a cancel. endRequested then has put its own message in
        // error, which a read failure must not overwrite.
        if (!endRequested())
            error = db->readFailure() + nothingStoredLine();
        return false;
    }
    // Those read for the run go in steps of it, as many as are stored.
    const auto letGoStored = qScopeGuard([&stored] { LongWork::letGo(stored); });
    MatchIndex<Club> index;
    const auto letGoIndex = qScopeGuard([&index] { index.letGo(); });
    m_storedClubIDs.clear();
    int added = 0;
    int identical = 0;
    bool complete = true;
    for (int done = 0; done < clubs.size(); ++done) {
        if (stopsAt(Clubs, done, clubs.size())) {
            complete = false;
            break;
        }
        Club &club = clubs[done];
        if (club.Name.isEmpty())
            continue;
        // The file's ID is set aside before matching, so a temporary ID such as -2 is not carried
        // into the insert or the editor; it is needed again below as the key of the map.
        const int temporaryID = club.ID;
        club.ID = 0;
        int storedID = index.findExistingID(stored, club, true);
        if (storedID != 0) {
            if (!confirmClubChange(storedID, club, db)) {
                complete = false;
                break;
            }
            qDebug("Verein in DB, mapping %d -> %d", temporaryID, storedID);
            ++identical;
        } else {
            storedID = storeNewClub(db, club, temporaryID);
            if (storedID > 0)
                ++added;
        }
        // No positive ID means that the club has no stored row, for example after a failed insert
        // or an editor left without saving. The run stops here, since the club's persons could not
        // be given a club.
        if (storedID <= 0) {
            complete = false;
            break;
        }
        club.ID = storedID;
        // With -2 stored as 17 here, mapClubOfPerson later turns the club ID -2 of a person into
        // 17.
        m_storedClubIDs.insert(temporaryID, storedID);
    }
    if (complete && stopsAt(Clubs, clubs.size(), clubs.size()))
        complete = false;
    // The counts are added even when the run stopped; importAddresses replaces them after its
    // rollback.
    report += tr("<br><b>%1 neue</b> Vereine übernommen<br><b>%2 identische</b> Vereine ignoriert<br>")
                  .arg(added)
                  .arg(identical);
    return complete;
}

int AddressImportEngine::storeNewClub(AddressDB *db, Club &club, int temporaryID)
{
    // The editor does the storing in interactive mode and hands the result back in club.ID, which
    // was 0 on entry. The club is read back at once, so that a later rollback can restore what the
    // user saved.
    if (interactive) {
        editClub(db, club);
        noteEditorClub(db, club.ID);
        return club.ID;
    }
    const int storedID = db->insertVerein(club);
    qDebug("map Verein %d -> %d", temporaryID, storedID);
    if (storedID <= 0)
        error = richTextValue(db->userError());
    return storedID;
}

// A person of a club that was not stored keeps no temporary club ID.
void AddressImportEngine::mapClubOfPerson(Athlete &person) const
{
    // With only -2 mapped to 17, a person of club -2 gets 17, one of club -3 gets 0, and one whose
    // club ID is 40 keeps it.
    const auto stored = m_storedClubIDs.constFind(person.clubID);
    if (stored != m_storedClubIDs.constEnd())
        person.clubID = *stored;
    else if (person.clubID < 0)
        person.clubID = 0;
}

bool AddressImportEngine::mergePersons(AddressDB *db)
{
    DalvoDBList<Athlete> stored;
    if (!readStored(stored, [db](DalvoDBList<Athlete> &page, int after, int count) {
            return db->getPersonsAfter(page, after, count);
        })) {
        if (!endRequested())
            error = db->readFailure() + nothingStoredLine();
        return false;
    }
    // Those read for the run go in steps of it, as many as are stored.
    const auto letGoStored = qScopeGuard([&stored] { LongWork::letGo(stored); });
    MatchIndex<Athlete> index;
    const auto letGoIndex = qScopeGuard([&index] { index.letGo(); });
    int added = 0;
    int identical = 0;
    bool complete = true;
    m_withoutLicence.clear();
    for (int done = 0; done < athletes.size(); ++done) {
        if (stopsAt(Persons, done, athletes.size())) {
            complete = false;
            break;
        }
        Athlete &person = athletes[done];
        // The club is mapped before the match, so that the person already carries the stored club
        // ID when compared with a stored person or written to the database.
        mapClubOfPerson(person);
        const int temporaryID = person.ID;
        person.ID = 0;
        const int storedID = index.findExistingID(stored, person, true);
        if (storedID != 0) {
            if (!confirmAthleteChange(storedID, person, db)) {
                complete = false;
                break;
            }
            qDebug("Sportler in DB, mapping %d -> %d", temporaryID, storedID);
            ++identical;
            // A known person takes the stored ID even if the user declined the changes, so later
            // steps can refer to the stored record.
            person.ID = storedID;
            continue;
        }
        storeNewPerson(db, person);
        // storeNewPerson returns nothing; a positive ID in the person is its only sign of success.
        if (person.ID <= 0) {
            complete = false;
            break;
        }
        qDebug("map Sportler %d -> %d", temporaryID, person.ID);
        ++added;
    }
    if (complete && stopsAt(Persons, athletes.size(), athletes.size()))
        complete = false;
    // A run that stopped gives no licence warning, since its new persons are taken back.
    if (complete)
        warnUciLicences(m_withoutLicence);
    report += tr("<br><b>%1 neue</b> Sportler übernommen<br><b>%2 identische</b> Sportler ignoriert<br>")
                  .arg(added)
                  .arg(identical);
    return complete;
}

void AddressImportEngine::storeNewPerson(AddressDB *db, Athlete &person)
{
    if (!checkUciLicence(person, !interactive) && !interactive)
        m_withoutLicence << person.displayName();
    if (interactive) {
        editAthlete(db, person);
        noteEditorPerson(db, person.ID);
        return;
    }
    // The flags are compared as a whole: a person whose only flag is the invalid UCI ID is still
    // stored, while one with a further flag goes to athleteIncomplete.
    if (person.validate() || person.flags == Person::UciIdInvalid) {
        if (db->insertAthlete(person) <= 0)
            error = richTextValue(db->userError());
        return;
    }
    qDebug() << "!sportler.isValid()" << person.flags;
    athleteIncomplete(db, person);
    // An override of athleteIncomplete may have let the user complete and save the person, so that
    // save is noted like one from the editor.
    noteEditorPerson(db, person.ID);
}

// The file's values are compared in their stored form: a name with a double
// quote is stored with an apostrophe and would differ from itself. Fields
// the stored record lacks are filled without a question; a change is taken
// over after the user's yes.
template<typename Record, typename Compare, typename Ask, typename Update>
bool AddressImportEngine::takeOverChanges(RecordRead read, Record &stored, const Record &fromFile, AddressDB *db,
                                          const Compare &compare, const Ask &question, const Update &update)
{
    if (read.failed()) {
        error = db->readFailure() + nothingStoredLine();
        return false;
    }
    // A record that is no longer stored has nothing to compare, and this does not stop the run.
    if (read.missing())
        return true;
    // The conversion works on a copy, so the run's own record keeps the values of the file.
    Record file = fromFile;
    file.takeStoredForm();
    QString changes;
    // This first pass fills the gaps of the stored record in memory and collects real differences
    // as text. A stored record without a nation takes GER from the file and is written without a
    // question; a stored AUT against GER ends up in changes and leads to one.
    const bool filled = compare(stored, file, false, &changes);
    if (changes.isEmpty())
        return !filled || storedChange(db, update(stored));
    // A no is an answer and not a failure: nothing is written, and true lets the run go on. After
    // a yes the second pass applies the differences.
    if (!askToTakeOver(question(changes)) || !compare(stored, file, true, nullptr))
        return true;
    return storedChange(db, update(stored));
}

bool AddressImportEngine::confirmClubChange(int storedID, Club &club, AddressDB *db)
{
    Club stored;
    // The record is read afresh instead of taken from the list read at the start, so a second
    // mention of the same club is compared with what the first one left stored.
    const RecordRead read = db->getVerein(stored, storedID);
    return takeOverChanges(
        read, stored, club, db,
        [](Club &to, const Club &from, bool apply, QString *report) { return to.merge(from, apply, report); },
        [&club](const QString &changes) {
            return tr("Die aktuelle Meldung enthält <b>Änderungen</b> für den Verein <b>%1</b>:<p>%2"
                      "<p>Sollen die neuen Daten übernommen werden?")
                .arg(richTextValue(club.Name), changes);
        },
        [db](Club &record) { return db->updateVerein(record); });
}

bool AddressImportEngine::confirmAthleteChange(int storedID, Athlete &person, AddressDB *db)
{
    Athlete stored;
    const RecordRead read = db->getAthlete(stored, storedID);
    // Works as confirmClubChange does, with diffText as the comparison. The file's person is only
    // read; the changes go into the stored record.
    return takeOverChanges(
        read, stored, person, db,
        [](Athlete &to, const Athlete &from, bool apply, QString *report) {
            return to.diffText(from, apply, report);
        },
        [&person](const QString &changes) {
            return tr("Die aktuelle Meldung enthält <b>Änderungen</b> für <b>%1</b>:<p>%2"
                      "<p>Sollen die neuen Daten übernommen werden?")
                .arg(richTextValue(person.displayName()), changes);
        },
        [db](Athlete &record) { return db->updateAthlete(record); });
}

// A change that could not be stored stops the run, as a new record does
// that could not be stored.
bool AddressImportEngine::storedChange(AddressDB *db, bool stored)
{
    // The write has already been tried when this is called; only its result is turned into an
    // error text and passed on.
    if (!stored)
        error = richTextValue(db->userError());
    return stored;
}
