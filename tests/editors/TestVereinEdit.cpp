/*
 * Tests the club editor: its checks, the merging of a club into one of the same name, and the
 * passing on of a changed nation. Each test starts with two clubs, with person 11 and one sheet
 * belonging to club 2, so a merge into club 1 has something to move. Results are read from the
 * database and from a second open editor, because other windows must follow a successful change
 * and must not notice a failed one.
 */
#include "StoredRecords.h"
#include "editors/VereinEdit.h"

#include "editors/SportlerEdit.h"
#include "EditorFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace EditorFixture;

class TestVereinEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        databases.reset(new Databases);
        QVERIFY(databases->ok);
        addClubsAndAthletes(databases->db);
        // The sheet belongs to club 2 and names person 11, so both have to move together when that
        // club is merged.
        sheetOfBeta = MeldeFixture::addSheet(databases->db, QStringLiteral("Eva"), 1, 2, {11});
        QVERIFY(sheetOfBeta > 0);
    }
    void cleanup() { databases.reset(); }

    void nameAndNationAreCheckedTogether();
    void duplicateNameShowsTheStoredClub();
    void mergeMovesPersonsAndSheets();
    void failedMergeChangesNothing_data();
    void failedMergeChangesNothing();
    void nationChangeAsksForTheAthletes();

private:
    int clubOfPerson(int id);
    int clubCount();
    TestSupport::ScriptedDialogs &dialogs() { return databases->dialogs; }
    std::unique_ptr<Databases> databases;
    int sheetOfBeta = 0;
};

// Returns -1 for a missing person, which matches no club id the tests expect.
int TestVereinEdit::clubOfPerson(int id)
{
    Athlete person;
    if (databases->db.getAthlete(person, id).missing())
        return -1;
    return person.clubID;
}

// Returns -1 if the query fails, so an error cannot be mistaken for an empty list.
int TestVereinEdit::clubCount()
{
    DalvoDBList<Club> clubs;
    if (!StoredRecords::clubs(databases->db, clubs))
        return -1;
    return clubs.size();
}

void TestVereinEdit::nameAndNationAreCheckedTogether()
{
    auto *editor = openClubEditor(&databases->db, nullptr, 0, false);
    editor->editedClub().setName(QStringLiteral("A"));
    QVERIFY(!editor->save());
    // Both faults must appear in a single message rather than one after the other.
    QCOMPARE(dialogs().count(), 1);
    QCOMPARE(dialogs().lastText(), QStringLiteral("<html>Der Verein MUSS einen Namen haben!<br>"
                                                 "Der Verein MUSS eine Nationalität  haben!<br>"));
    QCOMPARE(clubCount(), 2);
}

void TestVereinEdit::duplicateNameShowsTheStoredClub()
{
    Club record;
    // The spelling with dots must be recognised as the stored "RV Alpha". The editor then switches
    // to that club, and the record passed in receives its id and no third club is added.
    record.setName(QStringLiteral("R.V. Alpha"));
    record.Nation = QStringLiteral("GER");
    auto *editor = openClubEditorFor(&databases->db, &record);
    QVERIFY(editor->isModified());
    QVERIFY(editor->save());
    QCOMPARE(dialogs().requests.first().text, QStringLiteral("Verein 'RV Alpha' existiert bereits!\n"));
    QCOMPARE(editor->id(), 1);
    QCOMPARE(editor->club().Name, QStringLiteral("RV Alpha"));
    QCOMPARE(record.ID, 1);
    QCOMPARE(clubCount(), 2);
}

void TestVereinEdit::mergeMovesPersonsAndSheets()
{
    Club record;
    // Opened before the merge, to show that an editor already on screen takes over the person's
    // new club.
    auto *person = openPersonEditor(&databases->db, nullptr, 11, false, 0);
    auto *editor = openClubEditor(&databases->db, nullptr, 2, false);
    editor->setImportRecord(&record);
    editor->editedClub().setName(QStringLiteral("RV Alpha"));
    dialogs().enqueue(QMessageBox::Ok); // "existiert bereits"
    dialogs().enqueue(QMessageBox::Ok); // merge
    QVERIFY(editor->save());
    QCOMPARE(editor->id(), 1);
    QCOMPARE(clubOfPerson(11), 1);
    ACCompetitorData sheet;
    QVERIFY(databases->db.getACCompetitor(sheet, sheetOfBeta).found());
    QCOMPARE(sheet.clubID, 1);
    Club gone;
    // Either result will do: no club found, or a different one returned. Only id 2 must not come
    // back.
    QVERIFY(databases->db.getVerein(gone, 2).missing() || gone.ID != 2);
    QCOMPARE(clubCount(), 1);
    QCOMPARE(record.ID, 1);
    QCOMPARE(record.Name, QStringLiteral("RV Alpha"));
    QCOMPARE(person->athlete().clubID, 1);
}

// Two ways to make the merge fail, each with the database message the user must get to see. The
// trigger rejects the deletion at the end; the open transaction blocks the start, because SQLite
// does not nest BEGIN.
void TestVereinEdit::failedMergeChangesNothing_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the old club cannot be deleted")
        << QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'club is locked'); END;")
               .arg(QLatin1String(Club::tableName))
        << "club is locked";
    QTest::newRow("no transaction can begin") << "BEGIN TRANSACTION;"
                                              << "cannot start a transaction within a transaction";
}

// The deletion of the old club fails last: the persons and sheets moved
// before must go back, and no other window may have heard of the move. A
// transaction left open elsewhere keeps the merge from beginning at all.
void TestVereinEdit::failedMergeChangesNothing()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    MeldeListeDB &db = databases->db;
    auto *person = openPersonEditor(&db, nullptr, 11, false, 0);
    // The spies are attached before the merge, so a signal sent too early is counted even if the
    // data is rolled back later.
    QSignalSpy personChanges(&db, &AddressDB::signalSportlerChanged);
    QSignalSpy clubRemovals(&db, &AddressDB::signalVereinRemoved);
    QSignalSpy sheetChanges(&db, &MeldeListeDB::signalStarterChanged);
    QVERIFY(db.exec(blocker));
    auto *editor = openClubEditor(&db, nullptr, 2, false);
    editor->editedClub().setName(QStringLiteral("RV Alpha"));
    dialogs().enqueue(QMessageBox::Ok);
    dialogs().enqueue(QMessageBox::Ok);
    QVERIFY(!editor->save());
    // Two questions answered above plus the message that reports the failure.
    QCOMPARE(dialogs().count(), 3);
    QVERIFY2(dialogs().lastText().contains(reason), qPrintable(dialogs().lastText()));
    // Counts cannot be negative, so a sum of 0 means that none of the three signals was sent.
    QCOMPARE(personChanges.count() + clubRemovals.count() + sheetChanges.count(), 0);
    QCOMPARE(person->athlete().clubID, 2);
    // In this row the test opened the transaction itself and has to end it. The trigger row has
    // none open, where ROLLBACK would be an error.
    if (blocker.startsWith("BEGIN"))
        QVERIFY(db.exec(QStringLiteral("ROLLBACK TRANSACTION;")));
    QCOMPARE(editor->id(), 2);
    QCOMPARE(clubOfPerson(11), 2);
    ACCompetitorData sheet;
    QVERIFY(databases->db.getACCompetitor(sheet, sheetOfBeta).found());
    QCOMPARE(sheet.clubID, 2);
    QCOMPARE(clubCount(), 2);
}

// Changing a club's nation asks whether its athletes should change too; after Yes, person 11 of
// club 2 must be stored with SUI as well.
void TestVereinEdit::nationChangeAsksForTheAthletes()
{
    auto *editor = openClubEditor(&databases->db, nullptr, 2, false);
    editor->editedClub().Nation = QStringLiteral("SUI");
    dialogs().enqueue(QMessageBox::Yes);
    QVERIFY(editor->save());
    QVERIFY(dialogs().lastText().contains("Sie haben die Nationalität geändert."));
    Athlete eva;
    QVERIFY(databases->db.getAthlete(eva, 11).found());
    QCOMPARE(eva.Nation, QStringLiteral("SUI"));
}

QTEST_MAIN(TestVereinEdit)
#include "TestVereinEdit.moc"
