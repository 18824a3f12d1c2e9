/*
 * Checks the list of persons and the list of clubs against a small database that is built anew for
 * every test function and every data row. A test puts a listing on that database, changes records
 * through the database itself and then looks at the rows, which it finds by record id and not by
 * position. Where rows are to follow a change, followDatabase() generally comes between the change
 * and the look. Refused removals and opened editors are caught by scripted dialogs and recording
 * openers, which have to exist before the listing acts.
 */
#include "widgets/SportlerListing.h"
#include "widgets/VereinListing.h"

#include "sheet/Skarol.h"
#include "ListFixture.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPainter>
#include <QtTest>

using namespace ListFixture;

// Clubs 1 "RSV Alpha" and 2 "RV Beta"; persons 10 (club 1, athlete),
// 11 (club 2, commissaire and responsible), 12 (club 1, no role).
class TestPersonAndClubLists : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and again for each data
    // row, so no row sees the records another one changed.
    void init();
    void cleanup();
    void personRows();
    void personFilter_data();
    void personFilter();
    void personChangesFollowTheDatabase();
    void renamedClubRenamesItsPersons();
    void clubColumnFitsItsWidestName();
    void resizedColumnFollowsNextBatch_data();
    void resizedColumnFollowsNextBatch();
    void personRemovalRefused_data();
    void personRemovalRefused();
    void newPersonStartsInTheFilterClub();
    void clubRows();
    void clubChangesFollowTheDatabase();
    void clubRemovalRefused_data();
    void clubRemovalRefused();

private:
    QStringList column(QTreeWidget *tree, int col);
    // Returns the id that the database gave the new person; callers check it or look up the row
    // with it.
    int insertPerson(const QString &name, int club);

    // Owned by hand between init() and cleanup(). Listings get a pointer to its database, so they
    // live on the stack of a test and are gone before cleanup() runs.
    Databases *dbs = nullptr;
};

void TestPersonAndClubLists::init()
{
    dbs = new Databases;
    QVERIFY(dbs->ok);
    MeldeListeDB &db = dbs->db;
    MeldeFixture::addClub(db, 1, "RSV Alpha", "BDR");
    MeldeFixture::addClub(db, 2, "RV Beta", "SRB");
    MeldeFixture::addPerson(db, 10, "Anna", "Adler", 1, 2010);
    MeldeFixture::addPerson(db, 11, "Bert", "Berg", 2, 1980);
    MeldeFixture::addPerson(db, 12, "Carl", "Claus", 1, 0);
    Athlete bert;
    QVERIFY(db.getAthlete(bert, 11).found());
    // Assigned and not added to the roles from the fixture, so Bert is no longer an athlete and
    // his first role column stays empty.
    bert.attributes = Athlete::RoleCommissaire | Athlete::RoleResponsible;
    bert.uciId = QStringLiteral("10012345678");
    bert.setNation(QStringLiteral("GER"));
    QVERIFY(db.updateAthlete(bert));
    Athlete carl;
    QVERIFY(db.getAthlete(carl, 12).found());
    // No role at all, which must leave all three role columns empty.
    carl.attributes = 0;
    QVERIFY(db.updateAthlete(carl));
}

void TestPersonAndClubLists::cleanup()
{
    delete dbs;
}

int TestPersonAndClubLists::insertPerson(const QString &name, int club)
{
    Athlete person;
    person.setVorname(name);
    person.setNachname(QStringLiteral("Neu"));
    person.clubID = club;
    return dbs->db.insertAthlete(person);
}

// The texts come in the order shown, so comparing the result with a list also checks the sorting.
QStringList TestPersonAndClubLists::column(QTreeWidget *tree, int col)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(col);
    return out;
}

void TestPersonAndClubLists::personRows()
{
    SportlerListing list(nullptr, &dbs->db);
    QTreeWidget *tree = list.treeWidget();
    QCOMPARE(tree->columnCount(), 8);
    QCOMPARE(tree->headerItem()->text(3), Skarol::labelText(11));
    // The role columns are headed by an icon, so the icon is checked here and not a text.
    QVERIFY(!tree->headerItem()->icon(5).isNull());
    QTreeWidgetItem *bert = rowOf(tree, 11);
    Athlete person;
    QVERIFY(dbs->db.getAthlete(person, 11).found());
    QCOMPARE(bert->type(), int(QTreeWidgetItem::UserType));
    QCOMPARE(bert->text(0), QStringLiteral("10012345678"));
    // Compared with the record's own displayName(), so this check does not fix how a name is put
    // together.
    QCOMPARE(bert->text(1), person.displayName());
    QCOMPARE(bert->text(2), QStringLiteral("01.06.1980"));
    QCOMPARE(bert->text(3), QStringLiteral("RV Beta"));
    QCOMPARE(bert->text(4), QStringLiteral("GER"));
    // Columns 5 to 7 mark athlete, commissaire and responsible, with a star after a space. Bert
    // has the last two, Carl none, and Anna the first from the fixture.
    QCOMPARE(QStringList({bert->text(5), bert->text(6), bert->text(7)}), QStringList({"", " *", " *"}));
    QTreeWidgetItem *carl = rowOf(tree, 12);
    QCOMPARE(QStringList({carl->text(5), carl->text(6), carl->text(7)}), QStringList({"", "", ""}));
    QCOMPARE(rowOf(tree, 10)->text(5), QStringLiteral(" *"));
    QCOMPARE(list.title(), QStringLiteral("Personen"));
    list.resize(700, 250);
    QVERIFY(saveArtifact(&list, QStringLiteral("person-list.png")));
}

void TestPersonAndClubLists::personFilter_data()
{
    QTest::addColumn<int>("club");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("all") << 0 << QList<int>{10, 11, 12};
    QTest::newRow("club 1") << 1 << QList<int>{10, 12};
    QTest::newRow("club 2") << 2 << QList<int>{11};
}

void TestPersonAndClubLists::personFilter()
{
    QFETCH(int, club);
    QFETCH(QList<int>, shown);
    SportlerListing list(nullptr, &dbs->db);
    // Everything is selected before the filter is set, so that the last check can show what the
    // filter does to a selection.
    list.selectAll();
    list.setSingleVerein(club);
    QList<int> ids;
    for (int i = 0; i < list.treeWidget()->topLevelItemCount(); ++i)
        ids << DalvoDBListing::rowId(list.treeWidget()->topLevelItem(i));
    // Only the set of persons matters here, not the order in which the list shows them.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, shown);
    // Setting the filter drops the whole selection, even for rows that stay visible and even for
    // club 0, which shows everyone.
    QCOMPARE(list.selectedIds(true).value(), QList<int>());
}

void TestPersonAndClubLists::personChangesFollowTheDatabase()
{
    SportlerListing list(nullptr, &dbs->db);
    QTreeWidget *tree = list.treeWidget();
    list.setSingleVerein(1);
    rowOf(tree, 10)->setCheckState(0, Qt::Checked);
    // Setting a check state in code is no click, so the slot is called by hand before the status
    // text is read.
    list.itemClicked();
    QCOMPARE(list.statusText(), QStringLiteral("1 Personen ausgewählt"));
    Athlete anna;
    QVERIFY(dbs->db.getAthlete(anna, 10).found());
    anna.setNation(QStringLiteral("AUT"));
    QVERIFY(dbs->db.updateAthlete(anna));
    followDatabase();
    QCOMPARE(rowOf(tree, 10)->text(4), QStringLiteral("AUT"));
    // A row brought up to date must keep its check mark, or a change made elsewhere would undo the
    // user's selection.
    QCOMPARE(rowOf(tree, 10)->checkState(0), Qt::Checked);

    anna.clubID = 2; // moves out of the filter
    QVERIFY(dbs->db.updateAthlete(anna));
    followDatabase();
    QVERIFY(!rowOf(tree, 10));
    // The person was checked when she left the filter. A row that is gone must no longer count as
    // selected.
    QCOMPARE(list.statusText(), QStringLiteral("0 Personen ausgewählt"));
    const int other = insertPerson("Dora", 2);
    followDatabase();
    // Without this, a failed insert would also leave no row, and the next check would prove
    // nothing.
    QVERIFY(other > 0);
    QVERIFY(!rowOf(tree, other));
    const int member = insertPerson("Emil", 1);
    followDatabase();
    QVERIFY(rowOf(tree, member));
    QVERIFY(dbs->db.removeSportler(member));
    followDatabase();
    QVERIFY(!rowOf(tree, member));
}

void TestPersonAndClubLists::renamedClubRenamesItsPersons()
{
    SportlerListing list(nullptr, &dbs->db);
    rowOf(list.treeWidget(), 12)->setCheckState(0, Qt::Checked);
    Club club;
    QVERIFY(dbs->db.getVerein(club, 1).found());
    club.setName(QStringLiteral("RSV Alpha 1900"));
    QVERIFY(dbs->db.updateVerein(club));
    // Read directly after updateVerein(), with no followDatabase() in between. Both persons of
    // club 1 must show the new name, the checked one with its mark, while Bert's club stays as it
    // was.
    QCOMPARE(rowOf(list.treeWidget(), 10)->text(3), QStringLiteral("RSV Alpha 1900"));
    QCOMPARE(rowOf(list.treeWidget(), 12)->text(3), QStringLiteral("RSV Alpha 1900"));
    QCOMPARE(rowOf(list.treeWidget(), 12)->checkState(0), Qt::Checked);
    QCOMPARE(rowOf(list.treeWidget(), 11)->text(3), QStringLiteral("RV Beta"));
}

// Thirty persons of a club with a long name of narrow letters, one of a
// club whose name has fewer letters but is wider.
void TestPersonAndClubLists::clubColumnFitsItsWidestName()
{
    MeldeListeDB &db = dbs->db;
    // 14 letters and 50 times "i" make 64, against 30 for the club of "W"s below. A width guessed
    // from the number of letters would pick the wrong name.
    QCOMPARE(MeldeFixture::addClub(db, 3, QStringLiteral("Radfahrverein ") + QString(50, QLatin1Char('i'))), 3);
    QCOMPARE(MeldeFixture::addClub(db, 4, QString(30, QLatin1Char('W'))), 4);
    for (int id = 20; id < 50; ++id)
        QCOMPARE(MeldeFixture::addPerson(db, id, "Narrow", QString::number(id), 3), id);
    QCOMPARE(MeldeFixture::addPerson(db, 50, "Wide", "Wolf", 4), 50);
    SportlerListing list(nullptr, &db);
    QTreeWidget *tree = list.treeWidget();
    // Asks the view for the width this one club cell needs, the measure the column is compared
    // with.
    const auto cellWidth = [tree](int id) {
        return tree->sizeHintForIndex(tree->model()->index(tree->indexOfTopLevelItem(rowOf(tree, id)), 3)).width();
    };
    // Makes sure that the font in use really draws the shorter name wider; otherwise the next
    // check would not tell the two apart.
    QVERIFY(cellWidth(50) > cellWidth(20));
    QCOMPARE(tree->columnWidth(3), cellWidth(50));
}

// The rows of later batches are measured against what the batches found
// before only while the columns stay as they were fitted: a column the user
// narrowed meanwhile widens again for a row that needs it, one the user
// widened keeps its width.
void TestPersonAndClubLists::resizedColumnFollowsNextBatch_data()
{
    QTest::addColumn<double>("resized");
    QTest::addColumn<double>("after");
    // Both factors refer to the fitted width. If that is 200, a column narrowed to 100 must return
    // to 200, and one widened to 400 must stay at 400.
    QTest::newRow("narrowed") << 0.5 << 1.0;
    QTest::newRow("widened") << 2.0 << 2.0;
}

void TestPersonAndClubLists::resizedColumnFollowsNextBatch()
{
    QFETCH(double, resized);
    QFETCH(double, after);
    QCOMPARE(MeldeFixture::addClub(dbs->db, 4, QString(30, QLatin1Char('W'))), 4);
    SportlerListing list(nullptr, &dbs->db);
    QTreeWidget *tree = list.treeWidget();
    const auto cellWidth = [tree](int id) {
        return tree->sizeHintForIndex(tree->model()->index(tree->indexOfTopLevelItem(rowOf(tree, id)), 3)).width();
    };
    const int first = insertPerson("Wolf", 4);
    followDatabase();
    const int fitted = tree->columnWidth(3);
    QCOMPARE(fitted, cellWidth(first));
    // Stands in for the user dragging the edge of the column.
    tree->header()->resizeSection(3, qRound(fitted * resized));
    const int second = insertPerson("Wanda", 4);
    followDatabase();
    // The second person's club cell needs exactly the width already found for the first. A list
    // that compared it with that earlier measure alone would see no reason to widen the narrowed
    // column.
    QCOMPARE(cellWidth(second), fitted);
    QCOMPARE(tree->columnWidth(3), qRound(fitted * after));
}

void TestPersonAndClubLists::personRemovalRefused_data()
{
    QTest::addColumn<bool>("inTeam");
    QTest::addColumn<QString>("reason");
    QTest::newRow("on a sheet") << false << "Der Sportler ist noch in Skarols enthalten!";
    QTest::newRow("in a team") << true << "Der Sportler ist noch in Teams enthalten!";
}

void TestPersonAndClubLists::personRemovalRefused()
{
    QFETCH(bool, inTeam);
    QFETCH(QString, reason);
    // Each row gives person 10 just one tie, a team or a sheet, so the reason shown can only come
    // from that tie.
    if (inTeam)
        QVERIFY(MeldeFixture::addTeam(dbs->db, "Duo", 2, {10, 12}) > 0);
    else
        QVERIFY(MeldeFixture::addSheet(dbs->db, "Anna", 1, 1, {10}) > 0);
    // Has to exist before remove() is called, so that the message is recorded and does not wait
    // for a user.
    TestSupport::ScriptedDialogs dialogs;
    SportlerListing list(nullptr, &dbs->db);
    list.remove(10);
    // Only the start is compared, as more text follows "Nicht gelöscht: ". On failure the whole
    // message is printed.
    QVERIFY2(dialogs.lastText().startsWith("Löschen nicht möglich:\n" + reason + "\n\nNicht gelöscht: "),
             qPrintable(dialogs.lastText()));
    QVERIFY(rowOf(list.treeWidget(), 10));
}

void TestPersonAndClubLists::newPersonStartsInTheFilterClub()
{
    RecordingOpeners openers;
    SportlerListing list(nullptr, &dbs->db);
    list.neu();
    list.setSingleVerein(2);
    list.neu();
    list.itemDoubleClicked(rowOf(list.treeWidget(), 11), 3);
    // New persons have id 0 and take the club of the filter, 0 without one; the double click opens
    // person 11. The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(openers.calls, (QStringList{"person 0 0 club 0", "person 0 0 club 2", "person 11 0 club 2"}));
}

void TestPersonAndClubLists::clubRows()
{
    Club alpha;
    QVERIFY(dbs->db.getVerein(alpha, 1).found());
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    QVERIFY(alpha.logo.setPixmap(picture));
    alpha.Nation = QStringLiteral("GER");
    QVERIFY(dbs->db.updateVerein(alpha));
    // Created after the logo and the nation were stored, so the rows are right from the first
    // reading.
    VereinListing list(nullptr, &dbs->db);
    QTreeWidget *tree = list.treeWidget();
    QCOMPARE(column(tree, 0), (QStringList{"RSV Alpha", "RV Beta"}));
    QCOMPARE(rowOf(tree, 1)->text(1), QStringLiteral("GER"));
    QCOMPARE(rowOf(tree, 2)->text(2), QStringLiteral("SRB"));
    QVERIFY(!rowOf(tree, 1)->icon(3).isNull());
    // A club without a logo has a single space in that column, not an empty text.
    QCOMPARE(rowOf(tree, 2)->text(3), QStringLiteral(" "));
    QVERIFY(!tree->headerItem()->text(2).contains(':'));
    QCOMPARE(list.title(), QStringLiteral("Vereine"));
}

void TestPersonAndClubLists::clubChangesFollowTheDatabase()
{
    VereinListing list(nullptr, &dbs->db);
    QTreeWidget *tree = list.treeWidget();
    rowOf(tree, 1)->setCheckState(0, Qt::Checked);
    Club alpha;
    QVERIFY(dbs->db.getVerein(alpha, 1).found());
    alpha.setName(QStringLiteral("Zweirad Alpha"));
    QVERIFY(dbs->db.updateVerein(alpha));
    followDatabase();
    // The new name sorts after "RV Beta", so the row has to move and not just change its text, and
    // it keeps its check mark on the way.
    QCOMPARE(column(tree, 0), (QStringList{"RV Beta", "Zweirad Alpha"}));
    QCOMPARE(rowOf(tree, 1)->checkState(0), Qt::Checked);
    Club fresh;
    fresh.setName(QStringLiteral("Neu"));
    const int added = dbs->db.insertVerein(fresh);
    followDatabase();
    QVERIFY(rowOf(tree, added));
    QVERIFY(dbs->db.removeVerein(added));
    followDatabase();
    QVERIFY(!rowOf(tree, added));
}

void TestPersonAndClubLists::clubRemovalRefused_data()
{
    QTest::addColumn<bool>("withSheet");
    QTest::addColumn<QString>("reason");
    // Club 1 has persons from init() in both rows. With a sheet added both reasons apply, and the
    // sheets are the one reported.
    QTest::newRow("sheets first") << true << "Dem Verein sind noch Skarol zugeordnet!";
    QTest::newRow("persons") << false << "Dem Verein sind noch Sportler zugeordnet!";
}

void TestPersonAndClubLists::clubRemovalRefused()
{
    QFETCH(bool, withSheet);
    QFETCH(QString, reason);
    if (withSheet)
        QVERIFY(MeldeFixture::addSheet(dbs->db, "Anna", 1, 1, {10}) > 0);
    TestSupport::ScriptedDialogs dialogs;
    VereinListing list(nullptr, &dbs->db);
    list.remove(1);
    QVERIFY2(dialogs.lastText().startsWith("Löschen nicht möglich:\n" + reason + "\n\nNicht gelöscht: "),
             qPrintable(dialogs.lastText()));
    // A refused removal must leave the row in the list as well as the club in the database.
    QVERIFY(rowOf(list.treeWidget(), 1));
}

// The listings are widgets, so the tests need the QApplication that this macro sets up.
QTEST_MAIN(TestPersonAndClubLists)
#include "TestPersonAndClubLists.moc"
