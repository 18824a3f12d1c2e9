#include "editors/VereinEdit.h"

#include "db/AddressDB.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "editors/AnsprechpartnerView.h"
#include "editors/RecordEditorSteps.h"
#include "editors/VereinView.h"
#include "registration/MeldeListeDB.h"
#include "ui/DalvoTouchArea.h"

#include <QVBoxLayout>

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

bool VereinEdit::save()
{
    if (!validate())
        return false;
    if (!current.isSame(saved)) {
        // Without the stored clubs a twin would be stored once more.
        DalvoDBList<Club> clubs;
        if (!db->getVereine(clubs, nullptr, 0)) {
            critical(db->readFailure());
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
        critical(db->userError());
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
    if (!mergeInto(oldId, target.ID)) {
        current.ID = oldId;
        critical(tr("Die Vereine konnten nicht zusammengeführt werden:<br>%1").arg(db->userError()));
        return false;
    }
    slotVereinChanged({target.ID});
    if (importRecord)
        *importRecord = current;
    return true;
}

// One transaction: other windows hear of the move at its commit.
bool VereinEdit::mergeInto(int from, int to)
{
    if (!db->beginTransaction())
        return false;
    if (!moveMembers(from, to) || !db->removeVerein(from)) {
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

// Persons one by one, score sheets with one statement; teams follow their members.
bool VereinEdit::moveMembers(int from, int to)
{
    Athlete pattern;
    pattern.clubID = from;
    DalvoDBList<Athlete> persons;
    if (!db->getPersons(persons, &pattern, 0))
        return false;
    for (Athlete &person : persons) {
        if (person.clubID != from)
            continue;
        person.clubID = to;
        if (!db->updateAthlete(person))
            return false;
    }
    auto *melde = qobject_cast<MeldeListeDB *>(db);
    if (!melde)
        return true;
    const QString table = QLatin1String(MeldeListeDB::starterTable);
    QueryResult rows;
    if (!db->query(QStringLiteral("SELECT ID FROM %1 WHERE Verein = ?;").arg(table), {from}, rows)
        || !db->exec(QStringLiteral("UPDATE %1 SET Verein = ? WHERE Verein = ?;").arg(table), {to, from}))
        return false;
    for (const QStringList &row : qAsConst(rows.rows))
        melde->announce(&MeldeListeDB::signalStarterChanged, row.value(0).toInt());
    return true;
}

void VereinEdit::setNationOfAthletes()
{
    if (!storeNationOfAthletes())
        critical(tr("Die Nationalität der Sportler wurde nicht geändert:<br>%1").arg(richTextValue(db->userError())));
}

// All members or none, in one transaction.
bool VereinEdit::storeNationOfAthletes()
{
    Athlete pattern;
    pattern.clubID = current.ID;
    DalvoDBList<Athlete> persons;
    if (!db->beginTransaction())
        return false;
    bool ok = db->getPersons(persons, &pattern, 0);
    for (Athlete &person : persons) {
        if (!ok || person.clubID != current.ID)
            continue;
        person.setNation(current.Nation);
        ok = db->updateAthlete(person);
    }
    if (!ok) {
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
