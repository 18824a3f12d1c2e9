/*
 * Exercises the team editor from the choice of a discipline to the stored team, and its behaviour
 * when teams or members change behind its back. Choosing a discipline sets the row limits of the
 * athlete and substitute tables, which are then filled with person ids; save() checks the team and
 * writes it. Changes from outside reach the editor in two ways: through signals of the shared
 * database object, or, if there was no signal, by a comparison with the database when saving.
 * Tests therefore queue their dialog answers before whichever call will ask.
 */
#include "StoredRecords.h"
#include "TestSupport.h"
#include "editors/TeamEdit.h"

#include "files/Clock.h"
#include "widgets/AthleteSelectionTable.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DisziplinArtSelector.h"
#include "widgets/SportlerListing.h"
#include "EditorFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace EditorFixture;

class TestTeamEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new database for each test and data row, so the counts of stored teams below start
        // from zero.
        databases.reset(new Databases);
        QVERIFY(databases->ok);
    }
    void cleanup() { databases.reset(); }

    void rowsFollowTheDiscipline_data();
    void rowsFollowTheDiscipline();
    void bestPointsAcceptCommaAndPoint_data();
    void bestPointsAcceptCommaAndPoint();
    void missingNameBlocksSaving();
    void storesAndReopensTheSameWindow();
    void copyIsNamedAndStoredAnew();
    void disciplineChangeWithSheetsMakesNewTeam();
    void teamRemovedElsewhereIsNoticedOnSave_data();
    void teamRemovedElsewhereIsNoticedOnSave();
    void removalSignalAsksToo();
    void memberDeletedElsewhereIsNotSaved();
    void memberChangedUnannouncedIsShownBeforeSaving_data();
    void memberChangedUnannouncedIsShownBeforeSaving();
    void screenshot();

private:
    TeamEdit *fourTeam(Databases &dbs, const QString &name);
    TestSupport::ScriptedDialogs &dialogs() { return databases->dialogs; }
    std::unique_ptr<Databases> databases;
};

// Prepares a team of four that is ready to save but not stored yet. An empty name gives the one
// case that must be refused. The clubs and persons are stored here, so callers must not add them
// again.
TeamEdit *TestTeamEdit::fourTeam(Databases &dbs, const QString &name)
{
    addClubsAndAthletes(dbs.db);
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, 0, false);
    editor->disciplineSelector()->setDiszi(4);
    editor->DisziChanged(4);
    // Comes after the discipline: a new editor starts with a single athlete row, and discipline 4
    // raises the limit to the four needed here.
    editor->athleteTable()->setValues({7, 8, 9, 10});
    editor->nameInput()->setText(name);
    return editor;
}

// The discipline id is not the team size: 7 stands for six athletes with two substitutes.
void TestTeamEdit::rowsFollowTheDiscipline_data()
{
    QTest::addColumn<int>("diszi");
    QTest::addColumn<int>("athleteRows");
    QTest::addColumn<int>("substituteRows");
    QTest::newRow("single") << 1 << 1 << 0;
    QTest::newRow("pair") << 2 << 2 << 0;
    QTest::newRow("four") << 4 << 4 << 1;
    QTest::newRow("six") << 7 << 6 << 2;
}

void TestTeamEdit::rowsFollowTheDiscipline()
{
    QFETCH(int, diszi);
    QFETCH(int, athleteRows);
    QFETCH(int, substituteRows);
    Databases &dbs = *databases;
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, 0, false);
    // A new team starts as discipline 1 with one athlete and no substitute. The "single" row
    // therefore selects what is already set and must change nothing.
    QCOMPARE(editor->team().discipline, 1);
    QCOMPARE(editor->athleteTable()->rowLimit(), 1);
    QCOMPARE(editor->substituteTable()->rowLimit(), 0);
    editor->DisziChanged(diszi);
    QCOMPARE(editor->athleteTable()->rowLimit(), athleteRows);
    QCOMPARE(editor->substituteTable()->rowLimit(), substituteRows);
}

// Points are held as whole hundredths: 12,5 becomes 1250 and 399,99 becomes 39999. Comma and point
// must give the same number.
void TestTeamEdit::bestPointsAcceptCommaAndPoint_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hundredths");
    QTest::newRow("comma") << "12,5" << 1250;
    QTest::newRow("point") << "12.5" << 1250;
    QTest::newRow("integer") << "12" << 1200;
    QTest::newRow("two decimals") << "399,99" << 39999;
}

void TestTeamEdit::bestPointsAcceptCommaAndPoint()
{
    QFETCH(QString, typed);
    QFETCH(int, hundredths);
    Databases &dbs = *databases;
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, 0, false);
    // Emptied first so that the typed keys do not mix with a value already in the field.
    editor->bestPointsInput()->clear();
    QTest::keyClicks(editor->bestPointsInput(), typed);
    // The team takes over the number while typing, without a save.
    QCOMPARE(int(editor->team().pbBest), hundredths);
}

void TestTeamEdit::missingNameBlocksSaving()
{
    Databases &dbs = *databases;
    auto *editor = fourTeam(dbs, QString());
    QVERIFY(!editor->save());
    QCOMPARE(dialogs().requests.last().icon, QMessageBox::Critical);
    QVERIFY2(dialogs().lastText().contains("<li>Das Team MUSS einen Namen haben</li>"), qPrintable(dialogs().lastText()));
    DalvoDBList<ACTeamData> teams;
    // Reading the list is verified apart from its size, so a failed query cannot pass for an empty
    // table.
    QVERIFY(StoredRecords::teams(dbs.db, teams));
    QCOMPARE(teams.size(), 0);
}

void TestTeamEdit::storesAndReopensTheSameWindow()
{
    Databases &dbs = *databases;
    auto *editor = fourTeam(dbs, QStringLiteral("Vierer"));
    QVERIFY2(editor->save(), qPrintable(dialogs().lastText()));
    QVERIFY(editor->id() > 0);
    QVERIFY(!editor->isModified());
    ACTeamData stored;
    QVERIFY(dbs.db.getTeam(stored, editor->id()).found());
    QCOMPARE(stored.athletes, QList<int>({7, 8, 9, 10}));
    // The test never sets a gender, yet the saved team must have one.
    QCOMPARE(stored.gender, 2);
    // The window was opened with id 0. After saving, it must be found under the new id, or
    // reopening the team would create a second editor for it.
    QCOMPARE(openTeamEditor(&dbs.db, &dbs.rules, editor->id(), false), editor);
}

// The copy takes over the team under a prefixed name but with id 0, so saving it adds a new row
// instead of overwriting the source.
void TestTeamEdit::copyIsNamedAndStoredAnew()
{
    Databases &dbs = *databases;
    addClubsAndAthletes(dbs.db);
    const int id = MeldeFixture::addTeam(dbs.db, QStringLiteral("Vierer"), 4, {7, 8, 9, 10});
    auto *copy = openTeamEditor(&dbs.db, &dbs.rules, id, true);
    QCOMPARE(copy->team().name, QStringLiteral("Kopie: Vierer"));
    QCOMPARE(copy->id(), 0);
    QVERIFY(copy->isModified());
    QVERIFY2(copy->save(), qPrintable(dialogs().lastText()));
    QVERIFY(copy->id() != id);
}

// A team that already has a sheet must not change its discipline under that sheet. The editor asks
// first: No cancels the save, Yes stores the change as a new team and leaves the old one alone.
void TestTeamEdit::disciplineChangeWithSheetsMakesNewTeam()
{
    Databases &dbs = *databases;
    addClubsAndAthletes(dbs.db);
    const int id = MeldeFixture::addTeam(dbs.db, QStringLiteral("Vierer"), 4, {7, 8, 9, 10});
    // The last argument ties the sheet to the team.
    QVERIFY(MeldeFixture::addSheet(dbs.db, QStringLiteral("Kür"), 4, 1, {7, 8, 9, 10}, id) > 0);
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, id, false);
    editor->disciplineSelector()->setDiszi(5);
    editor->DisziChanged(5);
    dialogs().enqueue(QMessageBox::No);
    QVERIFY(!editor->save());
    QCOMPARE(editor->id(), id);
    // The refused save kept the new discipline in the editor, so the second attempt asks the same
    // question again and needs its own answer.
    dialogs().enqueue(QMessageBox::Yes);
    QVERIFY(editor->save());
    QVERIFY(editor->id() > id);
    ACTeamData old;
    QVERIFY(dbs.db.getTeam(old, id).found());
    // The old row must still have discipline 4, the one its sheet was made for.
    QCOMPARE(old.discipline, 4);
}

// The answers are stored as int to fit the column and are turned back into a button when queued.
void TestTeamEdit::teamRemovedElsewhereIsNoticedOnSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("storedAnew");
    QTest::newRow("save") << int(QMessageBox::Save) << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << false;
}

// Another program deletes the row: no signal reaches this window.
void TestTeamEdit::teamRemovedElsewhereIsNoticedOnSave()
{
    QFETCH(int, answer);
    QFETCH(bool, storedAnew);
    Databases &dbs = *databases;
    addClubsAndAthletes(dbs.db);
    const int id = MeldeFixture::addTeam(dbs.db, QStringLiteral("Vierer"), 4, {7, 8, 9, 10});
    // Discarding may destroy the editor. A QPointer becomes null in that case, so the check at the
    // end never follows a dangling pointer.
    QPointer<TeamEdit> editor = openTeamEditor(&dbs.db, &dbs.rules, id, false);
    // Deletes the row without going through removeTeam(), which would make the open editor ask at
    // once instead of on saving.
    QVERIFY(ACTeamData::remove(&dbs.db, id));
    editor->nameInput()->setText(QStringLiteral("Vierer neu"));
    dialogs().enqueue(QMessageBox::StandardButton(answer));
    QCOMPARE(editor->save(), storedAnew);
    QVERIFY(dialogs().lastText().startsWith("Der Datensatz wurde in der Datenbank gelöscht!"));
    DalvoDBList<ACTeamData> teams;
    QVERIFY(StoredRecords::teams(dbs.db, teams));
    QCOMPARE(teams.size(), storedAnew ? 1 : 0);
    // After Save the window lives on with a valid id. After Discard it may disappear only once the
    // event loop runs, so the test waits for it to be hidden or destroyed.
    if (storedAnew)
        QVERIFY(editor->id() > 0);
    else
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull() || !editor->isVisible(), TestSupport::LongWaitMs);
}

// Here the deletion is announced. The question comes up inside removeTeam(), even though nothing
// was edited, and Save puts the team back as the only row, under the id the editor then has.
void TestTeamEdit::removalSignalAsksToo()
{
    Databases &dbs = *databases;
    addClubsAndAthletes(dbs.db);
    const int id = MeldeFixture::addTeam(dbs.db, QStringLiteral("Vierer"), 4, {7, 8, 9, 10});
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, id, false);
    dialogs().enqueue(QMessageBox::Save);
    QVERIFY(dbs.db.removeTeam(id));
    QVERIFY(dialogs().lastText().startsWith("Der Datensatz wurde in der Datenbank gelöscht!"));
    DalvoDBList<ACTeamData> teams;
    QVERIFY(StoredRecords::teams(dbs.db, teams));
    QCOMPARE(teams.size(), 1);
    QCOMPARE(editor->id(), teams.first().ID);
    QVERIFY(!editor->isModified());
}

// The substitute is in no stored team yet, so the person list may delete it.
void TestTeamEdit::memberDeletedElsewhereIsNotSaved()
{
    Databases &dbs = *databases;
    auto *editor = fourTeam(dbs, QStringLiteral("Vierer"));
    QCOMPARE(MeldeFixture::addPerson(dbs.db, 12, QStringLiteral("Fritzi"), QStringLiteral("Lang"), 1, 2000, 2), 12);
    editor->substituteTable()->setValues({12});
    QCOMPARE(editor->team().substitutes, QList<int>{12});

    // The list works on the same database object as the editor, which is how the editor learns of
    // the deletion.
    SportlerListing persons(nullptr, &dbs.db);
    // Answers the question the list asks before deleting.
    dialogs().enqueue(QMessageBox::Yes);
    persons.runMenuChoice(DalvoDBListing::MenuDelete, 12);
    Athlete gone;
    QVERIFY(dbs.db.getAthlete(gone, 12).missing());
    // 0 marks an empty row. The text next to it must go as well, or the window would still show
    // the deleted person.
    QCOMPARE(editor->substituteTable()->value(0), 0);
    QCOMPARE(editor->substituteTable()->item(0, 1)->text(), QString());

    QVERIFY2(editor->save(), qPrintable(dialogs().lastText()));
    ACTeamData stored;
    QVERIFY(dbs.db.getTeam(stored, editor->id()).found());
    QCOMPARE(stored.athletes, QList<int>({7, 8, 9, 10}));
    // The emptied row must be left out altogether; a stored list of {0} would point to nobody.
    QCOMPARE(stored.substitutes, QList<int>());
}

void TestTeamEdit::memberChangedUnannouncedIsShownBeforeSaving_data()
{
    const int adult = 2000;
    // Counted back from the current year, so this member stays a child whenever the test runs. The
    // fixed year 2000 needs no such care, since an adult only gets older.
    const int child = Clock::today().year() - 11;
    QTest::addColumn<int>("shownYear");
    QTest::addColumn<int>("storedYear");
    QTest::addColumn<int>("ageClass"); // what the box shows and the team is stored with; 0: none, refused
    // The first row starts with an adult and a child and is corrected to two adults, who share
    // class 7. The second goes the other way and ends without a common class.
    QTest::newRow("corrected to a common class") << child << adult << 7;
    QTest::newRow("no common class any more") << adult << child << 0;
}

// Another program changes the second member's birth date, so no signal
// reaches the editor: the first save only shows the new state.
void TestTeamEdit::memberChangedUnannouncedIsShownBeforeSaving()
{
    QFETCH(int, shownYear);
    QFETCH(int, storedYear);
    QFETCH(int, ageClass);
    Databases &dbs = *databases;
    addClubsAndAthletes(dbs.db);
    Athlete member;
    QVERIFY(dbs.db.getAthlete(member, 8).found());
    // This first change is stored before the editor opens, so the editor starts out with
    // shownYear.
    member.birthDate = QDate(shownYear, 6, 1);
    QVERIFY(dbs.db.updateAthlete(member));
    auto *editor = openTeamEditor(&dbs.db, &dbs.rules, 0, false);
    editor->disciplineSelector()->setDiszi(2);
    editor->DisziChanged(2);
    editor->athleteTable()->setValues({7, 8});
    editor->nameInput()->setText(QStringLiteral("Paar"));

    member.birthDate = QDate(storedYear, 6, 1);
    {
        // Silences the database object up to the closing brace. The row then holds the new year
        // while the editor still shows the old one; afterwards signals work again.
        const QSignalBlocker otherProgram(&dbs.db);
        QVERIFY(dbs.db.updateAthlete(member));
    }
    // The first save must store nothing, because the user has not yet seen the data it would be
    // based on. It warns and refreshes the member row and the age class.
    QVERIFY(!editor->save());
    QCOMPARE(dialogs().requests.last().icon, QMessageBox::Warning);
    QVERIFY2(dialogs().lastText().startsWith("Die Daten der Sportler wurden inzwischen geändert."),
             qPrintable(dialogs().lastText()));
    // Row 1 is the second member, column 2 the year of birth.
    QCOMPARE(editor->athleteTable()->item(1, 2)->text(), QString::number(storedYear));
    QCOMPARE(editor->ageClassSelector()->currentId(), ageClass);
    QCOMPARE(editor->team().ageClass, ageClass);
    DalvoDBList<ACTeamData> teams;
    QVERIFY(StoredRecords::teams(dbs.db, teams));
    QCOMPARE(teams.size(), 0);

    // The second save judges the refreshed data: class 7 is stored, while 0 is refused with a
    // reason.
    QCOMPARE(editor->save(), ageClass != 0);
    QVERIFY(StoredRecords::teams(dbs.db, teams));
    if (ageClass == 0) {
        QCOMPARE(dialogs().requests.last().icon, QMessageBox::Critical);
        QVERIFY2(dialogs().lastText().contains("<li>Keine gemeinsame Altersklasse</li>"),
                 qPrintable(dialogs().lastText()));
        QCOMPARE(teams.size(), 0);
        return;
    }
    QCOMPARE(teams.size(), 1);
    QCOMPARE(teams.first().ageClass, ageClass);
}

void TestTeamEdit::screenshot()
{
    Databases &dbs = *databases;
    auto *editor = fourTeam(dbs, QStringLiteral("Vierer"));
    // A substitute is added so that both tables have content in the picture.
    editor->substituteTable()->setValues({11});
    editor->resize(680, 700);
    QVERIFY(saveArtifact(editor, QStringLiteral("TeamEdit.png")));
}

QTEST_MAIN(TestTeamEdit)
#include "TestTeamEdit.moc"
