/*
 * Checks a TeamListing against a MeldeListeDB that is filled anew for each test. init() builds the
 * teams and sheets and keeps their database ids by name; rows are then looked up with rowOf(), by
 * the plain id for a team and by the negated id for a sheet. Tests that write to the database call
 * followDatabase() before looking at the tree again, because an open list has to follow such
 * changes without being rebuilt. The others work on the list directly: its check marks, status
 * text, removal and openers.
 */
#include "widgets/TeamListing.h"

#include "files/LongWork.h"
#include "registration/ACTeam.h"
#include "sheet/Skarol.h"
#include "ListFixture.h"

#include <QtTest>

using namespace ListFixture;

namespace {
// Given to both the fixed clock and ageClassName(), so the expected age class does not change with
// the day the tests are run.
const QDate today(2024, 6, 1);
}

// Persons 10-13 of club 1; teams "Duo" (discipline 2: 10, 11) with the
// sheets "Duo A" and "Duo B", "Trio" (discipline 4: 10, 11, 12, substitute
// 13) with the sheet "Trio A", "Empty" (discipline 2) without sheets; the
// sheet "Solo" belongs to no team.
class TestTeamListing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of a
    // data-driven one, so no test sees what another has changed.
    void init();
    void cleanup();
    void teamsWithTheirSheets();
    void countsTeamsAndSheets();
    void selectedIdsArePositive_data();
    void selectedIdsArePositive();
    void sheetMovesBetweenTeams();
    void changedSheetKeepsPlaceAndCheck();
    void teamChangesAndRemovals();
    void teamWithSheetsIsNotRemoved();
    void newAndOpenByRowKind_data();
    void newAndOpenByRowKind();

private:
    // Stores the new id in ids under name as well as returning it; team 0 makes a sheet without a
    // team.
    int addSheet(const QString &name, int discipline, const QList<int> &athletes, int team);

    // Made in init() and deleted in cleanup(), so both are valid only while a test runs.
    Databases *dbs = nullptr;
    TestSupport::FixedClock *clock = nullptr;
    // Teams and sheets share this map, so their names must differ. Reading an unknown name with []
    // yields 0, not an error.
    QMap<QString, int> ids;
};

void TestTeamListing::init()
{
    // The clock comes before the databases and goes after them, so it is there for as long as they
    // are.
    clock = new TestSupport::FixedClock(today);
    dbs = new Databases;
    QVERIFY(dbs->ok);
    MeldeListeDB &db = dbs->db;
    MeldeFixture::addClub(db, 1, "RSV Alpha");
    // The member lists below name persons 10 to 13 directly, so the ids that addPerson() returns
    // must be exactly those.
    for (int id = 10; id <= 13; ++id)
        QCOMPARE(MeldeFixture::addPerson(db, id, "P", QString::number(id), 1, 2011), id);
    // One test object serves all the tests, so the ids of the previous round have to go.
    ids.clear();
    ids["Duo"] = MeldeFixture::addTeam(db, "Duo", 2, {10, 11});
    ids["Trio"] = MeldeFixture::addTeam(db, "Trio", 4, {10, 11, 12}, {13});
    ids["Empty"] = MeldeFixture::addTeam(db, "Empty", 2, {12, 13});
    // Sheets follow the teams because they need the team ids recorded above.
    addSheet("Duo A", 2, {10, 11}, ids["Duo"]);
    addSheet("Duo B", 2, {10, 11}, ids["Duo"]);
    addSheet("Trio A", 4, {10, 11, 12}, ids["Trio"]);
    addSheet("Solo", 1, {10}, 0);
}

void TestTeamListing::cleanup()
{
    // The lists are local to the tests, so they are gone before the database they point to.
    delete dbs;
    delete clock;
}

int TestTeamListing::addSheet(const QString &name, int discipline, const QList<int> &athletes, int team)
{
    const int id = MeldeFixture::addSheet(dbs->db, name, discipline, 1, athletes, team);
    ids[name] = id;
    return id;
}

void TestTeamListing::teamsWithTheirSheets()
{
    ACTeamData trio;
    QVERIFY(dbs->db.getTeam(trio, ids["Trio"]).found());
    // Changed before the list is built, so this checks what the constructor reads. The value is in
    // hundredths: 4250 is shown as 42,50.
    trio.pbBest = 4250;
    QVERIFY(dbs->db.updateTeam(trio));
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    // Sorting by name gives the rows the fixed order in which they are compared below.
    list.treeWidget()->sortItems(0, Qt::AscendingOrder);
    QStringList shown = rows(list.treeWidget(), 3);
    // The category is worked out through ACTeam, so the test need not repeat names from the rules.
    // It is compared apart from the other columns, which rows() returns for the first three only.
    ACTeam duo(&dbs->db, &dbs->rules, ids["Duo"]);
    QString duoAgeClass;
    QVERIFY(duo.ageClassName(duoAgeClass, today, TeamMembers::AllMembers));
    const QString duoCategory = duo.disciplineName() + ' ' + duoAgeClass;
    // Makes sure there is real text to compare; two nearly empty strings would match as well.
    QVERIFY(duoCategory.size() > 8);
    QCOMPARE(rowOf(list.treeWidget(), ids["Duo"])->text(3), duoCategory);
    QCOMPARE(shown, (QStringList{"Duo||0,00", "  Duo A|00000000|       0,00", "  Duo B|00000000|       0,00",
                                 "Empty||0,00", "Trio||42,50", "  Trio A|00000000|       0,00"}));
    QCOMPARE(rowOf(list.treeWidget(), -ids["Duo A"])->parent(), rowOf(list.treeWidget(), ids["Duo"]));
    // The header mirrors the rows: a first line for the teams and an indented second one for their
    // sheets.
    QVERIFY(list.treeWidget()->headerItem()->text(0).contains(" /\n  "));
}

void TestTeamListing::countsTeamsAndSheets()
{
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    // The database holds four sheets, but "Solo" has no team and so no row; that is why three are
    // counted.
    list.selectAll();
    QCOMPARE(list.statusText(), QStringLiteral("3 Teams, 3 Skarol ausgewählt"));
    rowOf(list.treeWidget(), -ids["Trio A"])->setCheckState(0, Qt::Unchecked);
    // Setting a check mark from code is no click, so the slot is called by hand to bring the
    // status text up to date.
    list.itemClicked();
    QCOMPARE(list.statusText(), QStringLiteral("3 Teams, 2 Skarol ausgewählt"));
}

void TestTeamListing::selectedIdsArePositive_data()
{
    // Qt Test runs this function before init() has filled ids, so the rows carry names, which the
    // test turns into ids.
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QStringList>("sheets");
    // A checked sheet does not bring its team into the selection.
    QTest::newRow("sheet without its team") << QStringList{"Duo B"} << "" << QStringList()
                                            << QStringList{"Duo B"};
    QTest::newRow("teams and sheets") << QStringList{"Trio", "Duo A", "Trio A"} << ""
                                      << QStringList{"Trio"} << QStringList{"Duo A", "Trio A"};
    // Only check marks select; being the current row is not enough.
    QTest::newRow("current row alone counts not") << QStringList() << "Duo A" << QStringList()
                                                  << QStringList();
}

void TestTeamListing::selectedIdsArePositive()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, current);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, sheets);
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    list.treeWidget()->sortItems(0, Qt::AscendingOrder);
    for (const QString &name : checked) {
        // In this fixture only sheet names contain a space, so the space decides the sign: "Duo B"
        // is looked up by its negated id, "Trio" by its plain one.
        const bool sheet = name.contains(' ');
        rowOf(list.treeWidget(), sheet ? -ids[name] : ids[name])->setCheckState(0, Qt::Checked);
    }
    // The data name only a sheet as the current row, hence the fixed minus sign.
    if (!current.isEmpty())
        list.treeWidget()->setCurrentItem(rowOf(list.treeWidget(), -ids[current]));
    QList<int> teamIds, sheetIds, expectedTeams, expectedSheets;
    for (const QString &name : teams)
        expectedTeams << ids[name];
    for (const QString &name : sheets)
        expectedSheets << ids[name];
    QVERIFY(list.selectedTeamIds(&teamIds));
    LongWork work(QString(), 0);
    QVERIFY(list.selectedSheetIds(work, &sheetIds));
    // Sheet ids must come back positive although their rows are found by negated ones.
    QCOMPARE(teamIds, expectedTeams);
    QCOMPARE(sheetIds, expectedSheets);
}

void TestTeamListing::sheetMovesBetweenTeams()
{
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    QTreeWidget *tree = list.treeWidget();
    rowOf(tree, -ids["Duo B"])->setCheckState(0, Qt::Checked);
    list.itemClicked();
    QCOMPARE(list.statusText(), QStringLiteral("0 Teams, 1 Skarol ausgewählt"));
    ACCompetitorData entry;
    QVERIFY(dbs->db.getACCompetitor(entry, ids["Duo B"]).found());
    entry.team.ID = ids["Empty"];
    QVERIFY(dbs->db.updateACCompetitor(entry));
    followDatabase();
    // Looked up again, since a move to another parent need not keep the same item.
    QTreeWidgetItem *moved = rowOf(tree, -ids["Duo B"]);
    QCOMPARE(moved->parent(), rowOf(tree, ids["Empty"]));
    // A move clears the check mark, unlike a change in place, and the status text then drops its
    // sheet part.
    QCOMPARE(moved->checkState(0), Qt::Unchecked);
    QCOMPARE(rowOf(tree, ids["Duo"])->childCount(), 1);
    QCOMPARE(list.statusText(), QStringLiteral("0 Teams ausgewählt"));

    // Leaving every team leaves the list; a team-less sheet never shows.
    entry.team.ID = 0;
    QVERIFY(dbs->db.updateACCompetitor(entry));
    followDatabase();
    QVERIFY(!rowOf(tree, -ids["Duo B"]));
    QVERIFY(dbs->db.updateACCompetitor(entry));
    followDatabase();
    QVERIFY(!rowOf(tree, -ids["Solo"]));
}

void TestTeamListing::changedSheetKeepsPlaceAndCheck()
{
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    QTreeWidget *tree = list.treeWidget();
    QTreeWidgetItem *row = rowOf(tree, -ids["Duo A"]);
    row->setCheckState(0, Qt::Checked);
    const int index = row->parent()->indexOfChild(row);
    ACCompetitorData entry;
    QVERIFY(dbs->db.getACCompetitor(entry, ids["Duo A"]).found());
    entry.setGiven(7.5);
    QVERIFY(dbs->db.updateACCompetitor(entry));
    followDatabase();
    // The same item must still be there: the row is updated, not replaced, which is how its place
    // and check mark survive.
    QCOMPARE(rowOf(tree, -ids["Duo A"]), row);
    QCOMPARE(row->parent()->indexOfChild(row), index);
    // Sheet points are padded on the left to eleven characters; team rows show theirs without
    // padding.
    QCOMPARE(row->text(2), QStringLiteral("       7,50"));
    QCOMPARE(row->checkState(0), Qt::Checked);
    QVERIFY(dbs->db.removeStarter(ids["Duo A"]));
    followDatabase();
    QVERIFY(!rowOf(tree, -ids["Duo A"]));
}

void TestTeamListing::teamChangesAndRemovals()
{
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    QTreeWidget *tree = list.treeWidget();
    QTreeWidgetItem *duo = rowOf(tree, ids["Duo"]);
    duo->setCheckState(0, Qt::Checked);
    ACTeamData team;
    QVERIFY(dbs->db.getTeam(team, ids["Duo"]).found());
    team.setName("Duo neu");
    QVERIFY(dbs->db.updateTeam(team));
    followDatabase();
    QCOMPARE(rowOf(tree, ids["Duo"]), duo);
    QCOMPARE(duo->text(0), QStringLiteral("Duo neu"));
    QCOMPARE(duo->checkState(0), Qt::Checked);
    // Renaming a team must not cost it its sheet rows.
    QCOMPARE(duo->childCount(), 2);

    const int fresh = MeldeFixture::addTeam(dbs->db, "Fresh", 2, {10});
    followDatabase();
    QVERIFY(rowOf(tree, fresh));
    QCOMPARE(rowOf(tree, fresh)->childCount(), 0);
    rowOf(tree, ids["Empty"])->setCheckState(0, Qt::Checked);
    list.itemClicked();
    // "Duo", checked at the start, and "Empty" make two.
    QCOMPARE(list.statusText(), QStringLiteral("2 Teams ausgewählt"));
    QVERIFY(dbs->db.removeTeam(ids["Empty"]));
    followDatabase();
    QVERIFY(!rowOf(tree, ids["Empty"]));
    // Removing a checked team must lower the count without any click.
    QCOMPARE(list.statusText(), QStringLiteral("1 Teams ausgewählt"));
}

void TestTeamListing::teamWithSheetsIsNotRemoved()
{
    // Catches the message that remove() brings up, so that the test can count it and read its
    // text.
    TestSupport::ScriptedDialogs dialogs;
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    list.remove(ids["Duo"]);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText(), QStringLiteral("Löschen nicht möglich:\n"
                                                "Das Team kann nicht gelöscht werden, weil ihm noch Skarol zugeordnet sind!"
                                                "\n\nNicht gelöscht: Duo"));
    QCOMPARE(rowOf(list.treeWidget(), ids["Duo"])->childCount(), 2);
    list.remove(-ids["Duo A"]); // a sheet row deletes the sheet
    // The count is still 1, so deleting the sheet brought up no further dialog. The row is gone
    // without followDatabase().
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(!rowOf(list.treeWidget(), -ids["Duo A"]));
}

void TestTeamListing::newAndOpenByRowKind_data()
{
    QTest::addColumn<QString>("current");
    // The call that neu() has to record: a current sheet row asks for a new sheet, anything else
    // for a new team.
    QTest::addColumn<QString>("neu");
    QTest::newRow("no row") << "" << "team 0 0";
    QTest::newRow("team row") << "Duo" << "team 0 0";
    QTest::newRow("sheet row") << "Duo A" << "sheet 0 0 0";
}

void TestTeamListing::newAndOpenByRowKind()
{
    QFETCH(QString, current);
    QFETCH(QString, neu);
    // Notes the requests to open something as text, in the order they are made.
    RecordingOpeners openers;
    TeamListing list(nullptr, &dbs->db, &dbs->rules);
    if (!current.isEmpty()) {
        const int id = current.contains(' ') ? -ids[current] : ids[current];
        list.treeWidget()->setCurrentItem(rowOf(list.treeWidget(), id));
    }
    list.neu();
    list.itemDoubleClicked(rowOf(list.treeWidget(), -ids["Trio A"]), 2);
    // The second argument comes back as the closing 1 of the recorded call.
    list.open(ids["Trio"], true);
    QCOMPARE(openers.calls, (QStringList{neu, QStringLiteral("sheet %1 0 0").arg(ids["Trio A"]),
                                         QStringLiteral("team %1 1").arg(ids["Trio"])}));
}

// Supplies main() and the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTeamListing)
#include "TestTeamListing.moc"
