#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"

#include "files/LongWork.h"
#include "ListFixture.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ListFixture;

// The four lists over one database take one committed transaction as a
// batch: a few records are read one by one, a burst (as an import commits)
// in bulk. Both roads must leave the same rows, marks and current rows.
//
// Clubs 1 "RSV Alpha", 2 "RV Beta"; persons 10 (club 1), 11 (club 2),
// 12 (club 1); teams "Duo" (10, 11) with the sheet "Duo A" and "Spare"
// (10, 12) without sheets; the sheets "Anna", "Bert" and "Free" of no team.
class TestListBatches : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void batchKeepsRowsMarksAndCurrentRows_data();
    void batchKeepsRowsMarksAndCurrentRows();

private:
    void openLists();
    void markAndChoose();
    void changeInOneTransaction(int added);
    int addRecords(int n);

    Databases *dbs = nullptr;
    QMap<QString, int> ids;
    std::unique_ptr<ACSheetListing> sheets;
    std::unique_ptr<TeamListing> teams;
    std::unique_ptr<SportlerListing> persons;
    std::unique_ptr<VereinListing> clubs;
    QList<int> addedPersons;
    QList<int> addedTeams;
    QList<int> addedSheets;
};

namespace {

// Every row as "parent text > row texts", sorted: the rows a list shows,
// whatever order equal sort keys leave them in.
QStringList rowSet(DalvoDBListing &list)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(list.treeWidget()); *it; ++it) {
        QStringList texts;
        for (int col = 0; col < (*it)->columnCount(); ++col)
            texts << (*it)->text(col);
        const QTreeWidgetItem *parent = (*it)->parent();
        out << (parent ? parent->text(0) + QStringLiteral(" > ") : QString()) + texts.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// A list built afresh over the database, to compare with.
QStringList rowSet(DalvoDBListing &&list)
{
    return rowSet(list);
}

QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

void TestListBatches::init()
{
    dbs = new Databases;
    QVERIFY(dbs->ok);
    MeldeListeDB &db = dbs->db;
    QCOMPARE(MeldeFixture::addClub(db, 1, "RSV Alpha"), 1);
    QCOMPARE(MeldeFixture::addClub(db, 2, "RV Beta"), 2);
    QCOMPARE(MeldeFixture::addPerson(db, 10, "Anna", "Adler", 1, 2010), 10);
    QCOMPARE(MeldeFixture::addPerson(db, 11, "Bert", "Berg", 2, 2009), 11);
    QCOMPARE(MeldeFixture::addPerson(db, 12, "Carl", "Claus", 1, 2011), 12);
    ids.clear();
    ids["Duo"] = MeldeFixture::addTeam(db, "Duo", 2, {10, 11});
    ids["Spare"] = MeldeFixture::addTeam(db, "Spare", 2, {10, 12});
    ids["Duo A"] = MeldeFixture::addSheet(db, "Duo A", 2, 1, {10, 11}, ids["Duo"]);
    ids["Anna"] = MeldeFixture::addSheet(db, "Anna", 1, 1, {10});
    ids["Bert"] = MeldeFixture::addSheet(db, "Bert", 1, 2, {11});
    ids["Free"] = MeldeFixture::addSheet(db, "Free", 1, 0, {12});
    for (int id : qAsConst(ids))
        QVERIFY(id > 0);
    addedPersons.clear();
    addedTeams.clear();
    addedSheets.clear();
}

void TestListBatches::cleanup()
{
    sheets.reset();
    teams.reset();
    persons.reset();
    clubs.reset();
    delete dbs;
}

void TestListBatches::openLists()
{
    sheets.reset(new ACSheetListing(nullptr, &dbs->db, &dbs->rules));
    teams.reset(new TeamListing(nullptr, &dbs->db, &dbs->rules));
    persons.reset(new SportlerListing(nullptr, &dbs->db));
    clubs.reset(new VereinListing(nullptr, &dbs->db));
}

// Of each pair of records the batch changes, the first is checked; the
// second is the current row.
void TestListBatches::markAndChoose()
{
    const auto mark = [](DalvoDBListing &list, const QList<int> &checked, int current) {
        for (int id : checked)
            rowOf(list.treeWidget(), id)->setCheckState(0, Qt::Checked);
        list.treeWidget()->setCurrentItem(rowOf(list.treeWidget(), current));
    };
    mark(*sheets, {ids["Anna"]}, ids["Bert"]);
    mark(*teams, {ids["Duo"], -ids["Duo A"]}, ids["Spare"]);
    mark(*persons, {10}, 11);
    mark(*clubs, {1}, 2);
}

// Numbered so that every new row has a name of its own; stored through
// the database, which announces them.
int TestListBatches::addRecords(int n)
{
    MeldeListeDB &db = dbs->db;
    for (int i = 0; i < n; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        Club club;
        club.setName("Club " + number);
        const int clubId = db.insertVerein(club);
        Athlete person;
        person.setVorname(QStringLiteral("New"));
        person.setNachname(number);
        person.clubID = clubId;
        person.attributes = Athlete::RoleAthlete;
        person.birthDate = QDate(2010, 6, 1);
        addedPersons << db.insertAthlete(person);
        addedTeams << MeldeFixture::addTeam(db, "Team " + number, 2, {10, addedPersons.last()});
        addedSheets << MeldeFixture::addSheet(db, "Sheet " + number, 2, clubId, {10, addedPersons.last()},
                                              addedTeams.last());
        if (clubId <= 0 || addedPersons.last() <= 0 || addedTeams.last() <= 0 || addedSheets.last() <= 0)
            return i;
    }
    return n;
}

// Renames one of each record kind that is checked and one that is current,
// adds records and removes a sheet (after the additions, which would take
// its freed id otherwise).
void TestListBatches::changeInOneTransaction(int added)
{
    MeldeListeDB &db = dbs->db;
    QVERIFY(db.beginTransaction());
    for (const char *name : {"Anna", "Bert", "Duo A"}) {
        ACCompetitorData entry;
        QVERIFY(db.getACCompetitor(entry, ids[name]).found());
        entry.setName(entry.name + " II");
        QVERIFY(db.updateACCompetitor(entry));
    }
    for (const char *name : {"Duo", "Spare"}) {
        ACTeamData team;
        QVERIFY(db.getTeam(team, ids[name]).found());
        team.setName(team.name + " II");
        QVERIFY(db.updateTeam(team));
    }
    for (int id : {10, 11}) {
        Athlete person;
        QVERIFY(db.getAthlete(person, id).found());
        person.setNachname(person.Nachname + " II");
        QVERIFY(db.updateAthlete(person));
    }
    for (int id : {1, 2}) {
        Club club;
        QVERIFY(db.getVerein(club, id).found());
        club.setName(club.Name + " II");
        QVERIFY(db.updateVerein(club));
    }
    QCOMPARE(addRecords(added), added);
    QVERIFY(db.removeStarter(ids["Free"]));
    QVERIFY(db.commitTransaction());
}

void TestListBatches::batchKeepsRowsMarksAndCurrentRows_data()
{
    QTest::addColumn<int>("added");
    QTest::newRow("a few records, read one by one") << 3;
    QTest::newRow("a burst of several groups") << 4 * LongWork::MaxStepsPerTurn + 10;
}

void TestListBatches::batchKeepsRowsMarksAndCurrentRows()
{
    QFETCH(int, added);
    openLists();
    markAndChoose();
    changeInOneTransaction(added);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(sorted(sheets->selectedIds(true).value()), sorted(QList<int>{ids["Anna"]} + addedSheets));
    QCOMPARE(sheets->statusText(), QStringLiteral("%1 Skarol ausgewählt").arg(added + 1));
    QCOMPARE(sorted(teams->selectedIds(true).value()), sorted(QList<int>{ids["Duo"], -ids["Duo A"]}));
    QCOMPARE(persons->selectedIds(true).value(), QList<int>{10});
    QCOMPARE(clubs->selectedIds(true).value(), QList<int>{1});

    QCOMPARE(sheets->currentId(), ids["Bert"]);
    QCOMPARE(teams->currentId(), ids["Spare"]);
    QCOMPARE(persons->currentId(), 11);
    QCOMPARE(clubs->currentId(), 2);
    QVERIFY(!rowOf(sheets->treeWidget(), ids["Free"]));
    const QTreeWidgetItem *lastSheet = rowOf(teams->treeWidget(), -addedSheets.last());
    QVERIFY(lastSheet);
    QCOMPARE(lastSheet->parent(), rowOf(teams->treeWidget(), addedTeams.last()));
    const QTreeWidgetItem *lastPerson = rowOf(persons->treeWidget(), addedPersons.last());
    QVERIFY(lastPerson);
    QCOMPARE(lastPerson->text(3), QStringLiteral("Club %1").arg(added - 1, 4, 10, QLatin1Char('0')));

    QCOMPARE(rowSet(*sheets), rowSet(ACSheetListing(nullptr, &dbs->db, &dbs->rules)));
    QCOMPARE(rowSet(*teams), rowSet(TeamListing(nullptr, &dbs->db, &dbs->rules)));
    QCOMPARE(rowSet(*persons), rowSet(SportlerListing(nullptr, &dbs->db)));
    QCOMPARE(rowSet(*clubs), rowSet(VereinListing(nullptr, &dbs->db)));
}

QTEST_MAIN(TestListBatches)
#include "TestListBatches.moc"
