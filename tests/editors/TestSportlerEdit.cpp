/*
 * Drives the person editor end to end: a test stores clubs and persons, opens an editor on one of
 * them, types or ticks boxes, calls save() and reads the row back from the database. Each test
 * works on its own Databases object, which also holds the scripted message boxes. Answers have to
 * be queued in dialogs() before the step that asks, and the text last shown is read from there
 * afterwards. Editors are obtained from openPersonEditor() or openPersonEditorFor() and keep using
 * that database until cleanup().
 */
#include "editors/SportlerEdit.h"

#include "EditorFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

using namespace EditorFixture;

class TestSportlerEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // records stored by another.
    void init()
    {
        // The new object is built before reset() deletes the old one. Two would exist side by side
        // if cleanup() had not emptied the pointer first.
        databases.reset(new Databases);
        QVERIFY(databases->ok);
    }
    void cleanup() { databases.reset(); }

    void checkLinesInFlagOrder_data();
    void checkLinesInFlagOrder();
    void responsibleWithoutBirthDateIsSaved();
    void uciIdIsClearedOrRetyped_data();
    void uciIdIsClearedOrRetyped();
    void overlongStoredUciIdIsShownWhole_data();
    void overlongStoredUciIdIsShownWhole();
    void mergeKeepsTheSmallerIdAndRewritesReferences();
    void copyPrefixesBothNames();
    void missingBirthDateShowsFirstOf1900();
    void openerRaisesTheOpenEditor();
    void removalAnsweredWithSaveStoresAnew();
    void importRecordReceivesTheStoredPerson();
    void screenshot();

private:
    SportlerEdit *newAthlete(const QString &first, const QString &last);
    // Dereferences the pointer, so it may be used only between init() and cleanup().
    TestSupport::ScriptedDialogs &dialogs() { return databases->dialogs; }
    // Editors are handed the address of the database inside this object, so none may be touched
    // once it is reset.
    std::unique_ptr<Databases> databases;
};

// Opens an editor for a new person (id 0, no copy) and fills in only the names. Role, club, nation
// and birth date stay as the editor presets them, which the calling test relies on.
SportlerEdit *TestSportlerEdit::newAthlete(const QString &first, const QString &last)
{
    auto *editor = openPersonEditor(&databases->db, nullptr, 0, false, 0);
    editor->firstNameInput()->setText(first);
    editor->lastNameInput()->setText(last);
    return editor;
}

// Each row lists the complaints in the order in which they must appear. "Anna" with an
// eleven-digit licence leaves three lines; the one-letter "A" with an empty licence adds the name
// line in front and the licence line at the end.
void TestSportlerEdit::checkLinesInFlagOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("club gender nation")
        << "Anna" << "10012345678"
        << QStringList{"Der Sportler MUSS einem Verein zugeordnet sein!", "Der Sportler hat kein gültiges Geschlecht!",
                       "Der Sportler hat keine gültige Nation!"};
    QTest::newRow("name first, then licence")
        << "A" << ""
        << QStringList{"Der Sportler MUSS einen Namen und Vornamen haben!",
                       "Der Sportler MUSS einem Verein zugeordnet sein!", "Der Sportler hat kein gültiges Geschlecht!",
                       "Der Sportler hat keine gültige Nation!", "Der Sportler hat keine gültige UCI-ID!"};
}

// No club is stored, so the club selector offers none.
void TestSportlerEdit::checkLinesInFlagOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, licence);
    QFETCH(QStringList, lines);
    Athlete record;
    // The record is filled in memory and handed over with setAthlete(); it is never stored, so
    // this id belongs to no row.
    record.ID = -3;
    record.setVorname(first);
    // The last name is valid in both rows, so a first name that is too short is enough to bring up
    // the name line.
    record.setNachname(QStringLiteral("Meier"));
    record.birthDate = QDate(2005, 3, 1);
    record.uciId = licence;
    record.attributes = Athlete::RoleAthlete;
    auto *editor = openPersonEditor(&databases->db, nullptr, 0, false, 0);
    editor->setAthlete(&record);
    QVERIFY(!editor->checkData());
    // A break follows each line, the last one too: join() puts two breaks between three lines and
    // the third is appended here.
    QCOMPARE(editor->errorText(), lines.join("<br>") + "<br>");
    // save() must refuse on the same check and show the same text in its message box.
    QVERIFY(!editor->save());
    QCOMPARE(dialogs().lastText(), editor->errorText());
}

// A person who is only responsible can be stored without birth date, gender or UCI id, but not
// without an email address.
void TestSportlerEdit::responsibleWithoutBirthDateIsSaved()
{
    addClubsAndAthletes(databases->db);
    // Set before the editor opens. The test picks neither club nor nation, yet the stored row must
    // have club 1 and GER.
    QVERIFY(DalvoProps::setDefaultClub(1));
    auto *editor = newAthlete(QStringLiteral("Otto"), QStringLiteral("Obmann"));
    editor->athleteBox()->setChecked(false);
    editor->responsibleBox()->setChecked(true);
    // The first attempt fails on the email alone; the same editor is then completed and saved
    // again, so a refusal must not spoil its state.
    QVERIFY(!editor->save());
    QVERIFY(dialogs().lastText().contains("Verantwortliche benötigen eine gültige email!"));
    editor->emailInput()->setText(QStringLiteral("otto@example.org"));
    QVERIFY2(editor->save(), qPrintable(dialogs().lastText()));
    Athlete stored;
    QVERIFY(databases->db.getAthlete(stored, editor->id()).found());
    // The untouched birth date must be stored as invalid and not as the date the field displays in
    // its place.
    QVERIFY(!stored.birthDate.isValid());
    // Compared for equality rather than by testing a bit, so an athlete flag left over from the
    // unticked box would fail here.
    QCOMPARE(stored.attributes, int(Athlete::RoleResponsible));
    QCOMPARE(stored.clubID, 1);
    QCOMPARE(stored.Nation, QStringLiteral("GER"));
}

// The last column is what the database holds after the attempt: the new id if saving worked,
// otherwise still 10012345678. An empty id is fine for a responsible person but not for an
// athlete, while a half-typed one is refused for both.
void TestSportlerEdit::uciIdIsClearedOrRetyped_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("stored");
    // Held as int to match the column, since Qt Test checks the type of each value put into a row.
    const int athlete = Athlete::RoleAthlete;
    const int responsible = Athlete::RoleResponsible;
    QTest::newRow("responsible clears it") << responsible << "" << true << "";
    QTest::newRow("athlete retypes it") << athlete << "20098765432" << true << "20098765432";
    QTest::newRow("athlete needs one") << athlete << "" << false << "10012345678";
    QTest::newRow("athlete stops half-way") << athlete << "2009" << false << "10012345678";
    QTest::newRow("responsible stops half-way") << responsible << "2009" << false << "10012345678";
}

// The id is typed into the real field, key by key, and read back from the
// database after saving.
void TestSportlerEdit::uciIdIsClearedOrRetyped()
{
    QFETCH(int, role);
    QFETCH(QString, typed);
    QFETCH(bool, saves);
    QFETCH(QString, stored);
    MeldeListeDB &db = databases->db;
    addClubsAndAthletes(db);
    Athlete person;
    QVERIFY(db.getAthlete(person, 7).found());
    // The starting state is written to the database before the editor opens. Nation and email are
    // filled in too, so that the UCI id is the only thing left that can block the save.
    person.uciId = QStringLiteral("10012345678");
    person.attributes = role;
    person.setNation(QStringLiteral("GER"));
    person.setEmail(QStringLiteral("anna@example.org"));
    QVERIFY(db.updateAthlete(person));

    auto *editor = openPersonEditor(&db, nullptr, 7, false, 0);
    QLineEdit *field = editor->licenceInput();
    // Keys are used because setText() does not apply a validator. The emptied field must be
    // accepted as an intermediate state, or retyping would be impossible.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString());
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    QCOMPARE(editor->save(), saves);
    if (!saves)
        QCOMPARE(dialogs().lastText(), QStringLiteral("Der Sportler hat keine gültige UCI-ID!<br>"));
    QVERIFY(db.getAthlete(person, 7).found());
    QCOMPARE(QString(person.uciId), stored);
    // A refused save must leave the editor modified, so the typed text still counts as unsaved.
    QCOMPARE(editor->isModified(), !saves);
}

// Both values exceed the eleven characters of a typed id: one by a single digit, the other with 15
// characters including letters.
void TestSportlerEdit::overlongStoredUciIdIsShownWhole_data()
{
    QTest::addColumn<QString>("stored");

    QTest::newRow("twelve digits") << "100123456789";
    QTest::newRow("nation code and digits") << "GER123456789012";
}

// An id stored by an older program or another producer's file is shown as
// it is stored and red, so the refused save has a visible reason; typed anew
// it takes eleven digits again.
void TestSportlerEdit::overlongStoredUciIdIsShownWhole()
{
    QFETCH(QString, stored);
    MeldeListeDB &db = databases->db;
    addClubsAndAthletes(db);
    Athlete person;
    QVERIFY(db.getAthlete(person, 7).found());
    // The database takes the overlong id unchanged; the length is judged only when the editor
    // saves.
    person.uciId = stored;
    person.setNation(QStringLiteral("GER"));
    QVERIFY(db.updateAthlete(person));

    auto *editor = openPersonEditor(&db, nullptr, 7, false, 0);
    QLineEdit *field = editor->licenceInput();
    const QColor red(QStringLiteral("red"));
    QCOMPARE(field->text(), stored);
    QCOMPARE(field->palette().color(field->foregroundRole()), red);
    QVERIFY(!editor->save());
    QCOMPARE(dialogs().lastText(), QStringLiteral("Der Sportler hat keine gültige UCI-ID!<br>"));

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // Twelve digits are typed and the field keeps the first eleven: 200987654321 becomes
    // 20098765432, the final 1 is dropped.
    QTest::keyClicks(field, QStringLiteral("200987654321"));
    QCOMPARE(field->text(), QStringLiteral("20098765432"));
    QVERIFY(field->palette().color(field->foregroundRole()) != red);
    QVERIFY2(editor->save(), qPrintable(dialogs().lastText()));
    QVERIFY(db.getAthlete(person, 7).found());
    QCOMPARE(QString(person.uciId), QStringLiteral("20098765432"));
}

// Person 12 is renamed to the name of stored person 7. Saving then offers a merge, after which 7
// remains, 12 is gone, and sheet and team name 7 instead.
void TestSportlerEdit::mergeKeepsTheSmallerIdAndRewritesReferences()
{
    MeldeListeDB &db = databases->db;
    addClubsAndAthletes(db);
    MeldeFixture::addPerson(db, 12, QStringLiteral("Anne"), QStringLiteral("Meyer"), 1, 2000, 2);
    // Person 12 stands first in the sheet and second in the team, so the replacement is checked at
    // both positions: {8, 12} must become {8, 7} with the order kept.
    const int sheet = MeldeFixture::addSheet(db, QStringLiteral("Paar"), 2, 1, {12, 8});
    const int team = MeldeFixture::addTeam(db, QStringLiteral("Paar"), 2, {8, 12});
    auto *editor = openPersonEditor(&db, nullptr, 12, false, 0);
    editor->firstNameInput()->setText(QStringLiteral("Anna"));
    editor->lastNameInput()->setText(QStringLiteral("Meier"));
    // As a responsible person the record needs an email but no UCI id, so the checks pass and the
    // save gets as far as the duplicate name.
    editor->athleteBox()->setChecked(false);
    editor->responsibleBox()->setChecked(true);
    editor->emailInput()->setText(QStringLiteral("anna@example.org"));
    // Answers are used up in the order queued: the notice about the existing person comes first,
    // the merge question second.
    dialogs().enqueue(QMessageBox::Ok);  // "existiert bereits"
    dialogs().enqueue(QMessageBox::Yes); // merge
    QVERIFY2(editor->save(), qPrintable(dialogs().lastText()));
    // The editor goes on with the surviving record, so later saves go to 7 and not to the deleted
    // 12.
    QCOMPARE(editor->id(), 7);
    QVERIFY(!editor->isModified());
    Athlete gone;
    QVERIFY(db.getAthlete(gone, 12).missing());
    ACCompetitorData entry;
    QVERIFY(db.getACCompetitor(entry, sheet).found());
    QCOMPARE(entry.team.athletes.value(0), 7);
    ACTeamData pair;
    QVERIFY(db.getTeam(pair, team).found());
    QCOMPARE(pair.athletes, QList<int>({8, 7}));
}

// A copy has id 0 and counts as modified from the start, because nothing of it is stored yet.
// savedAthlete() still names the source, person 7.
void TestSportlerEdit::copyPrefixesBothNames()
{
    addClubsAndAthletes(databases->db);
    auto *copy = openPersonEditor(&databases->db, nullptr, 7, true, 0);
    QCOMPARE(copy->firstNameInput()->text(), QStringLiteral("Kopie: Anna"));
    QCOMPARE(copy->lastNameInput()->text(), QStringLiteral("Kopie: Meier"));
    QCOMPARE(copy->id(), 0);
    QCOMPARE(copy->savedAthlete().ID, 7);
    QVERIFY(copy->isModified());
}

void TestSportlerEdit::missingBirthDateShowsFirstOf1900()
{
    addClubsAndAthletes(databases->db);
    // The last argument is the birth year; 0 stores the person without a birth date.
    MeldeFixture::addPerson(databases->db, 20, QStringLiteral("Ida"), QStringLiteral("Ohne"), 1, 0);
    auto *editor = openPersonEditor(&databases->db, nullptr, 20, false, 0);
    QCOMPARE(editor->birthDateInput()->text(), QStringLiteral("01.01.1900"));
    QVERIFY(!editor->athlete().birthDate.isValid());
}

// Asking twice for the same person must yield the same window, so that two editors cannot hold
// rival changes to one record. A copy is a separate record and gets its own window.
void TestSportlerEdit::openerRaisesTheOpenEditor()
{
    addClubsAndAthletes(databases->db);
    auto *editor = openPersonEditor(&databases->db, nullptr, 8, false, 0);
    QCOMPARE(openPersonEditor(&databases->db, nullptr, 8, false, 0), editor);
    QVERIFY(openPersonEditor(&databases->db, nullptr, 8, true, 0) != editor);
}

// The person is deleted while the editor is open. Answering Save makes the editor store its
// contents again, including the unsaved edits.
void TestSportlerEdit::removalAnsweredWithSaveStoresAnew()
{
    addClubsAndAthletes(databases->db);
    auto *editor = openPersonEditor(&databases->db, nullptr, 9, false, 0);
    editor->slotLizenseInput();
    // With responsible as the only role left, an email is enough for the save triggered by the
    // removal to pass the checks.
    editor->athleteBox()->setChecked(false);
    editor->commissaireBox()->setChecked(false);
    editor->responsibleBox()->setChecked(true);
    editor->emailInput()->setText(QStringLiteral("c@example.org"));
    // The question appears during removeSportler() itself, so the answer has to be queued before
    // that call.
    dialogs().enqueue(QMessageBox::Save);
    QVERIFY(databases->db.removeSportler(9));
    QVERIFY(editor->id() > 0);
    Athlete stored;
    // A positive id alone would not show that the person is back; the row has to be found under
    // it.
    QVERIFY(databases->db.getAthlete(stored, editor->id()).found());
    QCOMPARE(stored.Vorname, QStringLiteral("Clara"));
}

// Edits a record that comes from outside the database. The editor works with a pointer to it, so
// the record has to outlive the save.
void TestSportlerEdit::importRecordReceivesTheStoredPerson()
{
    addClubsAndAthletes(databases->db);
    Athlete record;
    record.ID = -4;
    record.setVorname(QStringLiteral("Neu"));
    record.setNachname(QStringLiteral("Person"));
    record.clubID = 1;
    record.Nation = QStringLiteral("GER");
    record.Email = QStringLiteral("n@example.org");
    record.attributes = Athlete::RoleResponsible;
    auto *editor = openPersonEditorFor(&databases->db, &record);
    // A record not stored yet counts as modified without any typing.
    QVERIFY(editor->isModified());
    // The record is handed over a second time under the same id as before, whatever opening the
    // editor did to it.
    record.ID = -4;
    editor->setAthlete(&record);
    // Gender, birth date and UCI id are missing; as a responsible person with club, nation and
    // email the record can be saved all the same.
    editor->athleteBox()->setChecked(false);
    QVERIFY(editor->save());
    QCOMPARE(record.Vorname, QStringLiteral("Neu"));
}

void TestSportlerEdit::screenshot()
{
    addClubsAndAthletes(databases->db);
    auto *editor = openPersonEditor(&databases->db, nullptr, 7, false, 0);
    // A fixed size keeps pictures from different runs comparable. The test only checks that the
    // file could be saved, not what it shows.
    editor->resize(520, 640);
    QVERIFY(saveArtifact(editor, QStringLiteral("SportlerEdit.png")));
}

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSportlerEdit)
#include "TestSportlerEdit.moc"
