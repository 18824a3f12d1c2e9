/*
 * Runs a sheet list against a small registration database and checks its rows, categories, club
 * filter, check marks and favourites. For each test init() builds the clock and the databases and
 * cleanup() deletes them, so the ids and rows of one test don't reach the next. Tests change the
 * database directly while a list exists and then read its tree, which shows that the list follows
 * changes without a refill call. What must outlive a list is tested by building a second one on
 * the same databases.
 */
#include "StoredValues.h"
#include "widgets/ACSheetListing.h"

#include "files/Clock.h"
#include "registration/ACTeam.h"
#include "sheet/Skarol.h"
#include "ListFixture.h"

#include <QHeaderView>
#include <QtTest>

using namespace ListFixture;

namespace {
// Ages count from this date: a person born in 2014 is 10 and one born in 2012 is 12. The category
// test passes the same date to the team, so it has to match the clock set in init().
const QDate today(2024, 6, 1);
}

// Clubs 1 "RSV Alpha" and 2 "RV Beta"; persons 10 (club 1, born 2014),
// 11 (club 2, 2000) and 12 (club 1, 1990); the sheets:
//   Anna   discipline 1, club 1, athlete 10
//   Bert   discipline 1, club 2, athlete 11
//   Pair   discipline 2, several clubs (-1), athletes 10 and 11
//   Free   discipline 1, no club, athlete 12
//   Guest  discipline 1, club 1, athlete 11 (of club 2)
//   Loan   discipline 1, club 2, athlete 10 (of club 1)
class TestACSheetListing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fillsOneRowPerSheet();
    void categoryIsTheTeamsCategory();
    void clubFilter_data();
    void clubFilter();
    void newSheetArrivesChecked();
    void changedSheetKeepsItsCheck();
    void filterFollowsChanges();
    void removedSheetLeavesTheList();
    void refusedRemovalKeepsTheRow();
    void favoriteSurvivesNewInstance();
    void favoriteGoesWithTheSheet();
    void sortByFavoritesIsRemembered();
    void openersGetTheRulebook();

private:
    QStringList names(ACSheetListing &list);
    // Adds a sheet and files its id in ids under the name. Using a name twice in one test would
    // overwrite the first id.
    int sheet(const QString &name, int discipline, int club, const QList<int> &athletes, int team = 0);

    Databases *dbs = nullptr;
    TestSupport::FixedClock *clock = nullptr;
    QMap<QString, int> ids;
};

// Qt Test calls this before each test function and again before each data row, so every row of
// clubFilter() starts with the six sheets.
void TestACSheetListing::init()
{
    clock = new TestSupport::FixedClock(today);
    dbs = new Databases;
    QVERIFY(dbs->ok);
    MeldeListeDB &db = dbs->db;
    // The sheets below refer to clubs and persons by literal number, so each insert must return
    // exactly the id it asked for.
    QCOMPARE(MeldeFixture::addClub(db, 1, "RSV Alpha"), 1);
    QCOMPARE(MeldeFixture::addClub(db, 2, "RV Beta"), 2);
    QCOMPARE(MeldeFixture::addPerson(db, 10, "Anna", "Adler", 1, 2014, 2), 10);
    QCOMPARE(MeldeFixture::addPerson(db, 11, "Bert", "Berg", 2, 2000), 11);
    QCOMPARE(MeldeFixture::addPerson(db, 12, "Carl", "Claus", 1, 1990), 12);
    // The test object lives through all tests. Names left from an earlier test would send the loop
    // in categoryIsTheTeamsCategory() after sheets that this database lacks.
    ids.clear();
    sheet("Anna", 1, 1, {10});
    sheet("Bert", 1, 2, {11});
    sheet("Pair", 2, -1, {10, 11});
    sheet("Free", 1, 0, {12});
    sheet("Guest", 1, 1, {11});
    // Loan has to stay the last sheet: favoriteGoesWithTheSheet() needs the highest id, as that is
    // the one given again after a removal.
    sheet("Loan", 1, 2, {10});
}

// Deletes in reverse order of init(), so the clock is still there while the databases go.
void TestACSheetListing::cleanup()
{
    delete dbs;
    delete clock;
}

int TestACSheetListing::sheet(const QString &name, int discipline, int club, const QList<int> &athletes,
                              int team)
{
    const int id = MeldeFixture::addSheet(dbs->db, name, discipline, club, athletes, team);
    ids[name] = id;
    return id;
}

// Sorts the names of column 0, so the result doesn't depend on the tree's current sort order.
// Expected lists must therefore be in alphabetical order.
QStringList TestACSheetListing::names(ACSheetListing &list)
{
    QStringList out;
    QTreeWidget *tree = list.treeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    out.sort();
    return out;
}

void TestACSheetListing::fillsOneRowPerSheet()
{
    // Anna is changed before the list is built, so the values below come from the first fill and
    // not from a change notice.
    ACCompetitorData anna;
    QVERIFY(dbs->db.getACCompetitor(anna, ids["Anna"]).found());
    anna.setGiven(12.5);
    SheetFixture::setProgram(anna, "1020a 1021a");
    QVERIFY(dbs->db.updateACCompetitor(anna));

    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    QTreeWidget *tree = list.treeWidget();
    QCOMPARE(tree->headerItem()->text(0), Skarol::labelText(44));
    QCOMPARE(tree->headerItem()->text(4), QStringLiteral("sort"));
    QCOMPARE(names(list), (QStringList{"Anna", "Bert", "Free", "Guest", "Loan", "Pair"}));
    QTreeWidgetItem *row = rowOf(tree, ids["Anna"]);
    // The comparison is exact: 12.5 appears with a leading blank, a decimal comma and two
    // decimals.
    QCOMPARE(row->text(2), QStringLiteral(" 12,50"));
    QCOMPARE(row->text(3), QString::asprintf("%08X", anna.figures.checksum()));
    // Without this, the checksum comparison would also pass if the program had set no figures and
    // both sides were zero.
    QVERIFY(row->text(3) != QStringLiteral("00000000"));
    QCOMPARE(row->text(4), QString());
    QCOMPARE(row->checkState(0), Qt::Unchecked);
    QCOMPARE(list.statusText(), QStringLiteral("0 Skarol ausgewählt"));
    list.selectAll();
    QCOMPARE(list.statusText(), QStringLiteral("6 Skarol ausgewählt"));
    list.resize(700, 300);
    QVERIFY(saveArtifact(&list, QStringLiteral("sheet-list.png")));
}

// The list computes categories in bulk; each must read as the team itself
// gives it.
void TestACSheetListing::categoryIsTheTeamsCategory()
{
    // Born in 2014 like Anna, thus also 10. A bulk calculation that mixed up persons of equal age
    // would be noticed through the Twin sheet.
    MeldeFixture::addPerson(dbs->db, 13, "Dora", "Dach", 2, 2014, 2);
    sheet("Twin", 1, 2, {13}); // same birth year as Anna, other person
    sheet("Ghost", 1, 0, {99}); // no such person
    // Teams of four: ages 12 (20-22), 14 (23, 24) and 10 (25-27) in 2024; a
    // U13 team may take one member of U15 age, a U11 team one of U13 age.
    for (int id = 20; id <= 27; ++id)
        MeldeFixture::addPerson(dbs->db, id, "T", QString::number(id), 1, id <= 22 ? 2012 : id <= 24 ? 2010 : 2014);
    // Ages 12, 12, 12 and 14: a single member is above U13, which the exception allows.
    sheet("Quota", 4, 1, {20, 21, 22, 23});
    // The same four with the oldest first, to catch a bulk count that depends on the order of the
    // members.
    sheet("Quota reversed", 4, 1, {23, 22, 21, 20});
    // Ages 14, 14, 12 and 12: two members are above U13, one more than the exception allows.
    sheet("Two over", 4, 1, {23, 24, 20, 21});
    // Ages 10, 10, 10 and 12, the corresponding case for U11. The next sheet has the same members
    // in another order and discipline.
    sheet("Young", 4, 1, {25, 26, 27, 20});
    sheet("Young unicycles", 5, 1, {20, 25, 26, 27});
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    QSet<QString> categories;
    // Covers the six sheets from init() and the seven added here. The expected text is worked out
    // from each stored team singly, independently of the list.
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
        ACCompetitorData entry;
        QVERIFY(dbs->db.getACCompetitor(entry, it.value()).found());
        ACTeam team(&dbs->db, &dbs->rules, entry.team);
        QString ageClassName;
        QVERIFY(team.ageClassName(ageClassName, today, TeamMembers::Athletes));
        const QString expected = team.disciplineName() + ' ' + ageClassName;
        QCOMPARE(rowOf(list.treeWidget(), it.value())->text(1), expected);
        categories << expected;
    }
    QVERIFY(categories.size() >= 6); // the fixture tells classes apart
}

// The rows pin down how sheet club and athletes combine. Pair (-1) appears under both clubs, since
// athlete 10 belongs to club 1 and athlete 11 to club 2. Free has no club and appears under club 1
// through athlete 12. Club 0 means no filter, and no club 7 exists.
void TestACSheetListing::clubFilter_data()
{
    QTest::addColumn<int>("club");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all") << 0 << QStringList{"Anna", "Bert", "Free", "Guest", "Loan", "Pair"};
    // Guest and Loan: the sheet's club is the filter club, but no athlete is.
    QTest::newRow("club 1") << 1 << QStringList{"Anna", "Free", "Pair"};
    QTest::newRow("club 2") << 2 << QStringList{"Bert", "Pair"};
    QTest::newRow("unknown club") << 7 << QStringList();
}

void TestACSheetListing::clubFilter()
{
    QFETCH(int, club);
    QFETCH(QStringList, shown);
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    // Checks every row first, so that the empty selection at the end proves something. Even the
    // row with club 0, which hides nothing, expects the checks to be gone.
    list.selectAll();
    list.setSingleVerein(club);
    QCOMPARE(names(list), shown);
    QCOMPARE(list.selectedIds(true).value(), QList<int>()); // a refill drops the checks
}

void TestACSheetListing::newSheetArrivesChecked()
{
    // The list must exist before the sheet is added: rows from the first fill start unchecked, and
    // only a later arrival is expected to be checked.
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    const int id = sheet("Newcomer", 1, 1, {12});
    QTreeWidgetItem *row = rowOf(list.treeWidget(), id);
    QVERIFY(row);
    QCOMPARE(row->checkState(0), Qt::Checked);
    QCOMPARE(list.statusText(), QStringLiteral("1 Skarol ausgewählt"));
}

void TestACSheetListing::changedSheetKeepsItsCheck()
{
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    // Only Anna is checked. Bert gets the same change as a counterpart, so an update that checked
    // each changed row would fail.
    rowOf(list.treeWidget(), ids["Anna"])->setCheckState(0, Qt::Checked);
    for (const QString &name : {QStringLiteral("Anna"), QStringLiteral("Bert")}) {
        ACCompetitorData entry;
        QVERIFY(dbs->db.getACCompetitor(entry, ids[name]).found());
        entry.setName(name + " II");
        QVERIFY(dbs->db.updateACCompetitor(entry));
    }
    // Rows are looked up again after the update, so the test holds whether the list reuses the
    // item or replaces it.
    QCOMPARE(rowOf(list.treeWidget(), ids["Anna"])->text(0), QStringLiteral("Anna II"));
    QCOMPARE(rowOf(list.treeWidget(), ids["Anna"])->checkState(0), Qt::Checked);
    QCOMPARE(rowOf(list.treeWidget(), ids["Bert"])->checkState(0), Qt::Unchecked);
    QCOMPARE(list.treeWidget()->topLevelItemCount(), 6);
}

void TestACSheetListing::filterFollowsChanges()
{
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    // The filter comes before selectAll(), because setting it refills the list and drops the
    // checks.
    list.setSingleVerein(1);
    list.selectAll();
    const int shown = list.treeWidget()->topLevelItemCount();
    // Would arrive checked if it were shown. Both its club and its athlete are of club 2, so it
    // may neither get a row nor raise the count.
    sheet("Hidden", 1, 2, {11});
    QVERIFY(!rowOf(list.treeWidget(), ids["Hidden"]));
    ACCompetitorData anna;
    QVERIFY(dbs->db.getACCompetitor(anna, ids["Anna"]).found());
    // Athlete 10 stays in club 1, but the sheet's own club no longer fits, as with Loan. Of the
    // three checked rows Anna, Free and Pair two remain, so the status must drop from 3 to 2.
    anna.clubID = 2;
    QVERIFY(dbs->db.updateACCompetitor(anna));
    QVERIFY(!rowOf(list.treeWidget(), ids["Anna"]));
    QCOMPARE(list.statusText(), QStringLiteral("%1 Skarol ausgewählt").arg(shown - 1));
}

void TestACSheetListing::removedSheetLeavesTheList()
{
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    list.selectAll();
    QVERIFY(dbs->db.removeStarter(ids["Bert"]));
    QVERIFY(!rowOf(list.treeWidget(), ids["Bert"]));
    QCOMPARE(list.statusText(), QStringLiteral("5 Skarol ausgewählt"));
}

void TestACSheetListing::refusedRemovalKeepsTheRow()
{
    // Must be in place before remove(), so that the warning is recorded instead of waiting for a
    // user.
    TestSupport::ScriptedDialogs dialogs;
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    list.setWindowTitle(QStringLiteral("Skarol"));
    // Makes SQLite refuse each deletion of a sheet with a known message, which must then turn up
    // in the warning. The trigger goes away with this test's databases.
    QVERIFY(dbs->db.exec("CREATE TRIGGER keep BEFORE DELETE ON starter "
                         "BEGIN SELECT RAISE(ABORT, 'Schreibschutz'); END;"));
    list.remove(ids["Bert"]);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Warning);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("Skarol"));
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Löschen nicht möglich:\n")));
    QVERIFY(dialogs.lastText().contains(QStringLiteral("Schreibschutz")));
    QVERIFY(rowOf(list.treeWidget(), ids["Bert"]));
    QCOMPARE(list.treeWidget()->topLevelItemCount(), 6);
}

void TestACSheetListing::favoriteSurvivesNewInstance()
{
    const int id = ids["Bert"];
    {
        ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
        QTreeWidgetItem *row = rowOf(list.treeWidget(), id);
        // In column 4 a double click toggles the favourite; in column 0 it opens the sheet, as
        // openersGetTheRulebook() shows.
        list.itemDoubleClicked(row, 4);
        QCOMPARE(row->text(4), QStringLiteral("*"));
        bool favorite = false;
        QVERIFY(list.isFavorite(id, favorite));
        QVERIFY(favorite);
    }
    ACSheetListing again(nullptr, &dbs->db, &dbs->rules);
    QTreeWidgetItem *row = rowOf(again.treeWidget(), id);
    QCOMPARE(row->text(4), QStringLiteral("*"));
    QCOMPARE(rowOf(again.treeWidget(), ids["Anna"])->text(4), QString());
    again.itemDoubleClicked(row, 4);
    QCOMPARE(row->text(4), QString());
    bool found = false;
    // Taking the mark away stores 0 and keeps the key. The default -1 and the found flag tell that
    // apart from a missing entry, which is what removing the sheet leaves.
    QCOMPARE(StoredValues::settingInt("Sk_Favorite_" + QByteArray::number(id), -1, &found), 0);
    QVERIFY(found);
}

// A new sheet that gets the id of a deleted favourite must not inherit
// its mark.
void TestACSheetListing::favoriteGoesWithTheSheet()
{
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    const int last = ids["Loan"];
    list.setFavorite(last, true);
    QVERIFY(dbs->db.removeStarter(last));
    // Starts as true, so the check passes only if the lookup itself reports the key as missing.
    bool found = true;
    StoredValues::setting(ACSheetListing::favoriteKey(last).toLatin1(), nullptr, &found);
    QVERIFY(!found);
    const int reused = sheet("Successor", 1, 1, {10});
    QCOMPARE(reused, last); // the highest id is given again
    QCOMPARE(rowOf(list.treeWidget(), reused)->text(4), QString());
    // A second list reads the stored marks afresh and would show one that the first list had
    // merely stopped displaying.
    ACSheetListing again(nullptr, &dbs->db, &dbs->rules);
    QCOMPARE(rowOf(again.treeWidget(), reused)->text(4), QString());
}

void TestACSheetListing::sortByFavoritesIsRemembered()
{
    {
        ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
        list.setFavorite(ids["Pair"], true);
        list.setFavorite(ids["Bert"], true);
        list.columSelected(4);
        // The key is used literally, with its %d unreplaced. It holds 1 while the list is sorted
        // by favourites and 0 after another column was chosen.
        QCOMPARE(StoredValues::settingInt("Sk_Favorite_%d", 0), 1);
    }
    {
        ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
        QCOMPARE(list.treeWidget()->header()->sortIndicatorSection(), 4);
        QCOMPARE(list.treeWidget()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // Descending order puts "*" before the empty text, so Pair and Bert take the first two
        // places.
        QCOMPARE(list.treeWidget()->topLevelItem(0)->text(4), QStringLiteral("*"));
        QCOMPARE(list.treeWidget()->topLevelItem(1)->text(4), QStringLiteral("*"));
        QCOMPARE(list.treeWidget()->topLevelItem(2)->text(4), QString());
        list.columSelected(1);
    }
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    QCOMPARE(StoredValues::settingInt("Sk_Favorite_%d", 0), 0);
    // Column 1 was chosen last, yet the new list starts with column 0: only sorting by favourites
    // is remembered.
    QCOMPARE(list.treeWidget()->header()->sortIndicatorSection(), 0);
}

void TestACSheetListing::openersGetTheRulebook()
{
    RecordingOpeners openers;
    ACSheetListing list(nullptr, &dbs->db, &dbs->rules);
    list.itemDoubleClicked(rowOf(list.treeWidget(), ids["Anna"]), 0);
    list.neu();
    list.runMenuChoice(DalvoDBListing::MenuDuplicate, ids["Bert"]);
    // The first number is the sheet's id, 0 for a new one; the second is 1 only for the duplicate.
    QCOMPARE(openers.calls, (QStringList{QStringLiteral("sheet %1 0 0").arg(ids["Anna"]), "sheet 0 0 0",
                                         QStringLiteral("sheet %1 1 0").arg(ids["Bert"])}));
}

QTEST_MAIN(TestACSheetListing)
#include "TestACSheetListing.moc"
