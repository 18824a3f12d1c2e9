#include "editors/VereinEdit.h"

#include "db/AddressDB.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "editors/AnsprechpartnerView.h"
#include "editors/RecordEditorSteps.h"
#include "editors/VereinView.h"
#include "registration/MeldeListeDB.h"
#include "ui/DalvoTouchArea.h"

#include <QVBoxLayout>

#include <limits>

VereinEdit::VereinEdit(AddressDB *db, void *data, int id, bool copy)
    : DalvoDialog(nullptr, db, data)
{
    setWindowTitle(tr("%1 Verein").arg(QStringLiteral("Tessro2008-Qt")));
    const RecordRead read = id > 0 ? db->getVerein(current, id) : RecordRead::Found;
    if (!read.found()) {
        // Not built for a club that could not be read: its opener throws it
        // away.
        if (read.failed()) {
            unread = db->readFailure();
            return;
        }
        current = Club();
    }
    auto *area = new DalvoTouchArea(this);
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    saved = current;
    if (copy) {
        current.ID = 0;
        current.setName(QStringLiteral("Kopie: ") + current.Name);
    }
    clubBox = new VereinView(content, db, &current, false);
    contactBox = new AnsprechpartnerView(content, &current, false);
    box->addWidget(clubBox);
    box->addWidget(contactBox);
    box->addStretch(10);
    addNextRecordRow(this, box);
    area->setWidget(content);
}

void VereinEdit::setImportRecord(Club *record)
{
    importRecord = record;
}

void VereinEdit::refreshViews()
{
    clubBox->updateAll();
    contactBox->updateAll();
}

void VereinEdit::critical(const QString &text)
{
    Dialogs::critical(windowTitle(), text, this);
}

bool VereinEdit::validate()
{
    QString report = QStringLiteral("<html>");
    bool ok = true;
    if (current.Name.simplified().size() < 2) {
        report += tr("Der Verein MUSS einen Namen haben!") + QStringLiteral("<br>");
        ok = false;
    }
    if (current.Nation.simplified().size() < 2) {
        report += tr("Der Verein MUSS eine Nationalität  haben!") + QStringLiteral("<br>");
        ok = false;
    }
    if (!ok)
        critical(report);
    return ok;
}

const Club *VereinEdit::findStoredTwin(DalvoDBList<Club> &clubs)
{
    if (const Club *same = clubs.findSame(current, true))
        return same;
    return clubs.findSimilar(current);
}

// A club is the same as or similar to another by its name alone: the names
// are read a page at a time, with a turn of the runner between two pages.
// False when they could not be read or the work was stopped (work says so).
bool VereinEdit::readClubNames(DalvoDBList<Club> &clubs, LongWork &work)
{
    int after = std::numeric_limits<int>::min();
    for (;;) {
        QList<DalvoDBString> page;
        if (!db->getClubNamesAfter(page, after, LongWork::MaxStepsPerTurn))
            return false;
        for (const DalvoDBString &name : qAsConst(page)) {
            Club club;
            club.ID = name.ID;
            club.Name = name.text;
            clubs.append(club);
        }
        if (!work.step(page.size()))
            return false;
        if (page.size() < LongWork::MaxStepsPerTurn)
            return true;
        after = page.last().ID;
    }
}

bool VereinEdit::save()
{
    if (!validate())
        return false;
    if (!current.isSame(saved)) {
        // Without the stored clubs a twin would be stored once more.
        DalvoDBList<Club> clubs;
        LongWork work(tr("Die gespeicherten Vereine werden verglichen ..."), 0, this);
        if (!readClubNames(clubs, work)) {
            critical(work.stopped() ? tr("Das Speichern wurde abgebrochen: der Verein ist nicht gespeichert.")
                                    : db->readFailure());
            return false;
        }
        if (const Club *twin = findStoredTwin(clubs))
            return joinVerein(twin);
    }
    return store();
}

bool VereinEdit::store()
{
    const bool ok = current.ID == 0 ? db->insertVerein(current) > 0 : db->updateVerein(current);
    if (!ok) {
        // A failed insert leaves the record's id at -1; the next save must
        // try the insert again (the file may have been busy).
        if (current.ID < 0)
            current.ID = 0;
        critical(richTextValue(db->userError()));
        return false;
    }
    if (saved.ID != 0 && saved.Nation != current.Nation) {
        const auto answer = Dialogs::show(
            {windowTitle(),
             tr("<html>Sie haben die Nationalität geändert.<br><br>Soll auch bei allen Sportlern dieses Vereins die "
                "Nationalität geändert werden?"),
             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
            this);
        if (answer == QMessageBox::Yes)
            setNationOfAthletes();
    }
    saved = current;
    if (importRecord)
        *importRecord = current;
    return true;
}

bool VereinEdit::joinVerein(const Club *existing)
{
    if (!existing)
        return false;
    const Club target = *existing;
    if (current.ID == 0) {
        current.ID = target.ID;
        slotVereinChanged({target.ID});
        if (importRecord)
            *importRecord = current;
        return true;
    }
    const auto answer = Dialogs::show(
        {windowTitle(),
         tr("<html>Es werden jetzt die beiden Vereine zusammengeführt und:<ul><li>die Sporler dem bestehenden Verein "
            "'%1' zugwiesen</li>    <li>der aktuelle Verein gelöscht</li>    <li>die Daten des Vereins '%1' "
            "übernommen</li></ul>")
             .arg(richTextValue(target.Name)),
         QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
        this);
    if (answer != QMessageBox::Ok)
        return false;
    const int oldId = current.ID;
    // The editor shows the kept club before the commit announces that the
    // other one is gone, so that it does not take that for its own removal.
    current.ID = target.ID;
    bool stopped = false;
    if (!mergeInto(oldId, target.ID, stopped)) {
        current.ID = oldId;
        critical(stopped ? tr("Das Zusammenführen wurde abgebrochen: beide Vereine und ihre Sportler sind unverändert.")
                         : tr("Die Vereine konnten nicht zusammengeführt werden:<br>%1").arg(richTextValue(db->userError())));
        return false;
    }
    slotVereinChanged({target.ID});
    if (importRecord)
        *importRecord = current;
    return true;
}

// One transaction: other windows hear of the move at its commit. The
// members are moved a page at a time under the runner; a stop rolls all of
// it back.
bool VereinEdit::mergeInto(int from, int to, bool &stopped)
{
    LongWork work(tr("Die Sportler werden dem Verein zugeordnet: %1 ..."), 0, this);
    if (!db->beginTransaction())
        return false;
    if (!moveMembers(from, to, work) || !db->removeVerein(from)) {
        stopped = work.stopped();
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

// Persons a page at a time, score sheets a page of ids at a time; teams
// follow their members. Each page is read after the club's members moved
// before it, so that it goes on after the last id moved.
bool VereinEdit::moveMembers(int from, int to, LongWork &work)
{
    for (int after = std::numeric_limits<int>::min();;) {
        DalvoDBList<Athlete> persons;
        if (!db->getMembersAfter(persons, from, after, LongWork::MaxStepsPerTurn))
            return false;
        for (Athlete &person : persons) {
            person.clubID = to;
            if (!db->updateAthlete(person) || !work.step())
                return false;
        }
        if (persons.size() < LongWork::MaxStepsPerTurn)
            break;
        after = persons.last().ID;
    }
    auto *melde = qobject_cast<MeldeListeDB *>(db);
    return !melde || moveSheets(melde, from, to, work);
}

bool VereinEdit::moveSheets(MeldeListeDB *melde, int from, int to, LongWork &work)
{
    work.phase(tr("Die Skarols werden dem Verein zugeordnet: %1 ..."), 0);
    const QString table = QLatin1String(MeldeListeDB::starterTable);
    const QString read = QStringLiteral("SELECT ID FROM %1 WHERE Verein = ? AND ID > ? ORDER BY ID LIMIT ?;").arg(table);
    const QString move = QStringLiteral("UPDATE %1 SET Verein = ? WHERE Verein = ? AND ID BETWEEN ? AND ?;").arg(table);
    for (int after = std::numeric_limits<int>::min();;) {
        QueryResult rows;
        if (!db->query(read, {from, after, LongWork::MaxStepsPerTurn}, rows))
            return false;
        if (rows.rows.isEmpty())
            return true;
        const int first = rows.rows.first().value(0).toInt();
        const int last = rows.rows.last().value(0).toInt();
        if (!db->exec(move, {to, from, first, last}))
            return false;
        for (const QStringList &row : qAsConst(rows.rows))
            melde->announce(&MeldeListeDB::signalStarterChanged, row.value(0).toInt());
        if (!work.step(rows.rows.size()))
            return false;
        if (rows.rows.size() < LongWork::MaxStepsPerTurn)
            return true;
        after = last;
    }
}

void VereinEdit::setNationOfAthletes()
{
    bool stopped = false;
    if (storeNationOfAthletes(stopped))
        return;
    critical(stopped ? tr("Das Ändern der Nationalität wurde abgebrochen: der Verein ist gespeichert, seine Sportler "
                          "sind unverändert.")
                     : tr("Die Nationalität der Sportler wurde nicht geändert:<br>%1").arg(richTextValue(db->userError())));
}

// All members or none, in one transaction, a page at a time under the
// runner; a stop rolls all of it back.
bool VereinEdit::storeNationOfAthletes(bool &stopped)
{
    LongWork work(tr("Die Nationalität der Sportler wird geändert: %1 ..."), 0, this);
    if (!db->beginTransaction())
        return false;
    bool ok = true;
    for (int after = std::numeric_limits<int>::min(); ok;) {
        DalvoDBList<Athlete> persons;
        ok = db->getMembersAfter(persons, current.ID, after, LongWork::MaxStepsPerTurn);
        for (int i = 0; ok && i < persons.size(); ++i) {
            persons[i].setNation(current.Nation);
            ok = db->updateAthlete(persons[i]) && work.step();
        }
        if (!ok || persons.size() < LongWork::MaxStepsPerTurn)
            break;
        after = persons.last().ID;
    }
    if (!ok) {
        stopped = work.stopped();
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

void VereinEdit::slotVereinChanged(const RecordIds &IDs)
{
    if (!IDs.contains(current.ID))
        return;
    Club stored;
    const RecordRead read = db->getVerein(stored, current.ID);
    if (read.failed()) {
        Dialogs::critical(windowTitle(), db->readFailure(), this);
        return;
    }
    if (!read.found() || stored == current)
        return;
    Dialogs::show({windowTitle(), tr("Vereinsdaten NEU aus der Datenbank übernommen !"), QMessageBox::Warning,
                   QMessageBox::Ok, QMessageBox::Ok},
                  this);
    current = stored;
    saved = stored;
    refreshViews();
}

void VereinEdit::slotVereinRemoved(const RecordIds &IDs)
{
    if (!IDs.contains(current.ID))
        return;
    if (keepRemovedRecord(this, "VereinEdit", current, saved))
        save();
}

void VereinEdit::editNext()
{
    if (clearForNextRecord(this, current, saved))
        refreshViews();
}

VereinEdit *openClubEditor(AddressDB *db, void *data, int id, bool copy)
{
    if (auto *open = raiseOpenEditor<VereinEdit>(id, copy))
        return open;
    return showNewEditor(new VereinEdit(db, data, id, copy));
}

VereinEdit *openClubEditorFor(AddressDB *db, Club *record)
{
    VereinEdit *editor = openClubEditor(db, nullptr, 0, false);
    editor->setImportRecord(record);
    if (record) {
        editor->editedClub() = *record;
        editor->refreshViews();
    }
    return editor;
}
