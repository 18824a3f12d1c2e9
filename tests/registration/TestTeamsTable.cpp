/*
 * Writes teams to the Teams table of a real database file and checks what comes back, what is
 * refused and what an old table turns into. QtTest calls init before and cleanup after each test
 * and each data row, so every run starts with an empty, newly created table. The tests start from
 * the team built by quartet or from a blank one, change what matters and pass it to ACTeamData
 * through the shared m_db. Raw SQL sets up rows and layouts that ACTeamData itself would not
 * write.
 */
#include "registration/ACCompetitorData.h"
#include "registration/ACTeamData.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QtTest>

#include <memory>

// Teams stored in and read back from the table "Teams" of a real file.
class TestTeamsTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeAndReload();
    void oversizedTeamRefused_data();
    void oversizedTeamRefused();
    void refusalNamesTheTeamAsWritten_data();
    void refusalNamesTheTeamAsWritten();
    void storedSubstituteAmongAthletes();
    void filters();
    void getTeamNeedsOneRow();
    void updateAndRemove();
    void upgradeOldTable();

private:
    ACTeamData quartet() const;
    int rows() { return TestSupport::rowCount(*m_db, "Teams"); }

    // Owns the folder and the database; m_dir and m_db only point into it, so they may be used
    // between init and cleanup and not after.
    std::unique_ptr<TestSupport::DatabaseFixture<DalvoDB>> m_fixture;
    TestSupport::TempDir *m_dir = nullptr;
    DalvoDB *m_db = nullptr;
};

void TestTeamsTable::init()
{
    m_fixture.reset(new TestSupport::DatabaseFixture<DalvoDB>(QStringLiteral("melde.ldb")));
    // A failed check leaves init at once, and QtTest then skips the test, so no test runs with
    // m_db unset.
    QVERIFY(m_fixture->opened);
    m_dir = &m_fixture->dir;
    m_db = &m_fixture->db;
    QVERIFY(ACTeamData::createTable(m_db));
}

void TestTeamsTable::cleanup()
{
    m_fixture.reset();
}

ACTeamData TestTeamsTable::quartet() const
{
    ACTeamData team;
    team.discipline = 4;
    team.athletes = {12, 15, 17, 20};
    team.substitutes = {31};
    // Outer blanks, a run of blanks and double quotes are deliberate: storeAndReload expects them
    // back as Vierer 'Nord'.
    team.setName(QStringLiteral("  Vierer   \"Nord\" "));
    team.UCIName = QStringLiteral("GER");
    team.gender = 2;
    team.ageClass = 3;
    team.pbDate = QDate(2021, 6, 5);
    team.pbPlace = QStringLiteral("Kiel");
    team.pbBest = 15075;
    team.email = QStringLiteral("vierer@example.org");
    return team;
}

void TestTeamsTable::storeAndReload()
{
    ACTeamData team = quartet();
    QVERIFY(team.insert(m_db) > 0);
    QVERIFY(team.sqlText.startsWith(QStringLiteral("INSERT OR REPLACE INTO Teams VALUES ( ?, ?,")));
    // The values follow the column order: a null ID, which lets SQLite assign the key, then six
    // athlete positions padded with 0, then the discipline. The substitute 31 is not among the
    // padded positions; it belongs to the columns r1 and r2.
    QCOMPARE(team.sqlValues.mid(0, 8), (SqlValues{QVariant(), 12, 15, 17, 20, 0, 0, 4}));
    QueryResult types;
    // typeof shows how SQLite really keeps each value. Diszi is text although 4 was bound as a
    // number, while the date and the members stay integers.
    QVERIFY(m_db->query(QStringLiteral("SELECT typeof(ID), typeof(s0), typeof(s5), typeof(Diszi), typeof(BestDatum), "
                                       "typeof(Best), typeof(r1) FROM Teams;"),
                        types));
    QCOMPARE(types.rows.value(0).join(QLatin1Char('|')),
             QStringLiteral("integer|integer|integer|text|integer|integer|integer"));
    // Every value is bound: another team writes the same statement.
    ACTeamData other = quartet();
    other.athletes = {21, 22, 23, 24};
    other.name = QStringLiteral("Vierer Süd");
    QVERIFY(other.insert(m_db) > 0);
    QCOMPARE(other.sqlText, team.sqlText);
    // The query on m_w further down has no WHERE clause and looks at the first row, so only the
    // first team may remain.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Teams WHERE ID = ?;"), {other.ID}));
    ACTeamData read;
    QVERIFY(ACTeamData::getTeam(m_db, read, team.ID).found());
    QCOMPARE(read.name, QStringLiteral("Vierer 'Nord'"));
    // The name is tidied between setName and the reload, so the stored form is taken over before
    // the two teams are compared as a whole.
    team.name = read.name;
    QVERIFY(read == team);

    // Gender 3 has no letter of its own: the update succeeds, the column gets "?", and reading
    // that gives 0 rather than 3.
    team.gender = 3;
    QVERIFY(team.update(m_db));
    QueryResult result;
    QVERIFY(m_db->query(QStringLiteral("SELECT m_w FROM Teams;"), result));
    QCOMPARE(result.rows.first().first(), QStringLiteral("?"));
    QVERIFY(ACTeamData::getTeam(m_db, read, team.ID).found());
    QCOMPARE(read.gender, 0);
}

// The refusal shows the name as the user wrote it: markers stay text and
// markup is escaped for the rich-text message box.
void TestTeamsTable::refusalNamesTheTeamAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // Inserting the name first and the count with a second arg() would replace the %1 inside the
    // name, giving "Team 7 %2".
    QTest::newRow("markers") << QStringLiteral("Team %1 %2") << QStringLiteral("<b>Team %1 %2</b> hat 7 Sportler");
    QTest::newRow("markup") << QStringLiteral("<i>A&B</i>") << QStringLiteral("<b>&lt;i&gt;A&amp;B&lt;/i&gt;</b>");
}

void TestTeamsTable::refusalNamesTheTeamAsWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    ACTeamData team;
    team.discipline = 6;
    team.name = name;
    team.athletes = {1, 2, 3, 4, 5, 6, 7};
    QCOMPARE(team.insert(m_db), -1);
    QVERIFY2(team.lastError.contains(shown), qPrintable(team.lastError));

    ACCompetitorData entry;
    entry.name = name;
    // An entry checks the team it carries as well, but its message shows the name of the entry, as
    // the team here has none.
    entry.team.athletes = {1, 2, 3, 4, 5, 6, 7};
    QCOMPARE(entry.insert(m_db), -1);
    QVERIFY2(entry.lastError.contains(QStringLiteral("<b>%1</b> hat mehr als 6").arg(name.toHtmlEscaped())),
             qPrintable(entry.lastError));
}

void TestTeamsTable::oversizedTeamRefused_data()
{
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<QList<int>>("substitutes");
    QTest::addColumn<bool>("stored");
    QTest::newRow("six and two") << QList<int>({1, 2, 3, 4, 5, 6}) << QList<int>({7, 8}) << true;
    // Seven positions but six members: a 0 at the end is an empty place and does not count towards
    // the limit.
    QTest::newRow("trailing empty positions") << QList<int>({1, 2, 3, 4, 5, 6, 0}) << QList<int>() << true;
    QTest::newRow("seven athletes") << QList<int>({1, 2, 3, 4, 5, 6, 7}) << QList<int>() << false;
    QTest::newRow("three substitutes") << QList<int>({1, 2, 3, 4, 5, 6}) << QList<int>({7, 8, 9})
                                       << false;
}

// Members beyond the columns would be lost without a word; such a team is
// refused whole.
void TestTeamsTable::oversizedTeamRefused()
{
    QFETCH(QList<int>, athletes);
    QFETCH(QList<int>, substitutes);
    QFETCH(bool, stored);
    ACTeamData team;
    team.discipline = 6;
    team.name = QStringLiteral("Sechser");
    team.athletes = athletes;
    team.substitutes = substitutes;
    QCOMPARE(team.insert(m_db) > 0, stored);
    QCOMPARE(rows(), stored ? 1 : 0);
    QCOMPARE(team.lastError.contains(QStringLiteral("Sechser")), !stored);

    if (!stored) {
        // Since insert refused the team, a legal row is written by hand to test update against.
        // The refused update must leave that row alone; in the case with three substitutes, a
        // partial write would show up as 7 and 8 among the substitutes.
        QVERIFY(m_db->exec(QStringLiteral(
            "INSERT INTO Teams VALUES ( 5, 1, 2, 3, 4, 5, 6, 6, 'Sechser', '', 0, '', 0, 'm', '1', 0, 0, '' );")));
        team.ID = 5;
        QVERIFY(!team.update(m_db));
        ACTeamData read;
        QVERIFY(ACTeamData::getTeam(m_db, read, 5).found());
        QCOMPARE(read.athletes, QList<int>({1, 2, 3, 4, 5, 6}));
        QVERIFY(read.substitutes.isEmpty());
    }
}

void TestTeamsTable::storedSubstituteAmongAthletes()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO Teams VALUES ( 3, 12, 15, 17, 20, 0, 0, 4, 'T', '', 0, '', 0, 'w', '3', 15, 0, '' );")));
    ACTeamData read;
    QVERIFY(ACTeamData::getTeam(m_db, read, 3).found());
    // Member 15 stands in s1 and again in r1. Reading lists him as a substitute only, so 17 moves
    // up to second place, and the zeros in s4 and s5 are dropped.
    QCOMPARE(read.athletes, QList<int>({12, 17, 20}));
    QCOMPARE(read.substitutes, QList<int>({15}));
}

void TestTeamsTable::filters()
{
    ACTeamData a = quartet();
    QVERIFY(a.insert(m_db) > 0);
    ACTeamData b = quartet();
    b.athletes = {12, 16, 17, 20};
    QVERIFY(b.insert(m_db) > 0);
    ACTeamData c = quartet();
    c.discipline = 2;
    c.athletes = {17, 12};
    c.substitutes.clear();
    QVERIFY(c.insert(m_db) > 0);

    DalvoDBList<ACTeamData> list;
    QVERIFY(ACTeamData::getTeamsOfDisciAfter(m_db, list, 0, 0, 10));
    QCOMPARE(list.size(), 3);
    QVERIFY(ACTeamData::getTeamsOfDisciAfter(m_db, list, 2, 0, 10));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().ID, c.ID);

    // Athletes match by position: 12 as the second athlete is only c's.
    ACTeamData filter;
    filter.athletes = {0, 12};
    QVERIFY(ACTeamData::getTeams(m_db, list, &filter));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().ID, c.ID);
    filter.discipline = 4;
    // A 0 leaves its position open. 15 in second place fits a, while b has 16 there and c is ruled
    // out by the discipline.
    filter.athletes = {0, 15};
    QVERIFY(ACTeamData::getTeams(m_db, list, &filter));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().ID, a.ID);
}

void TestTeamsTable::getTeamNeedsOneRow()
{
    ACTeamData only = quartet();
    QVERIFY(only.insert(m_db) > 0);
    ACTeamData read = quartet();
    // One row exists, so an ID of 0 or -1 treated as "no condition" would find it. Both must count
    // as missing and also empty the team passed in.
    QVERIFY(ACTeamData::getTeam(m_db, read, 0).missing());
    QVERIFY(read.name.isEmpty());
    read = quartet();
    QVERIFY(ACTeamData::getTeam(m_db, read, -1).missing());
    QVERIFY(read.name.isEmpty());
    QVERIFY(ACTeamData::getTeam(m_db, read, only.ID + 1).missing());
}

void TestTeamsTable::updateAndRemove()
{
    ACTeamData team = quartet();
    // A team that was never inserted has no row to update.
    QVERIFY(!team.update(m_db));
    QCOMPARE(team.errorCode, 9);
    QVERIFY(team.insert(m_db) > 0);
    QVERIFY(!ACTeamData::remove(m_db, 0));
    QVERIFY(ACTeamData::remove(m_db, team.ID));
    QCOMPARE(rows(), 0);
}

void TestTeamsTable::upgradeOldTable()
{
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE Teams;")));
    // Upgrading needs an existing table; only createTable copes with both a missing and an old
    // one.
    QVERIFY(!ACTeamData::upgradeTable(m_db));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,"
        "s4 INTEGER,s5 INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,"
        "BestOrt VARCHAR(32),Best INTEGER );")));
    TestSupport::LogCapture log;
    QVERIFY(ACTeamData::createTable(m_db));
    QCOMPARE(log.count(QStringLiteral("ALTE MELDELISTE update TEAMS")), 2);
    QueryResult cols;
    QVERIFY(m_db->columns("Teams", cols));
    // The old layout has 13 columns, indexes 0 to 12, so the added ones start at 13. Their order
    // matters because insert lists values by position without column names.
    QCOMPARE(cols.names.mid(13), QStringList({"m_w", "ak", "r1", "r2", "Email"}));

    log.clear();
    QVERIFY(ACTeamData::upgradeTable(m_db));
    QVERIFY(!log.contains(QStringLiteral("ALTE MELDELISTE")));

    ACTeamData team = quartet();
    QVERIFY(team.insert(m_db) > 0);
    ACTeamData read;
    QVERIFY(ACTeamData::getTeam(m_db, read, team.ID).found());
    // Email is the last column, so getting it back shows that the value list still lines up with
    // the upgraded table.
    QCOMPARE(read.email, team.email);
}

QTEST_MAIN(TestTeamsTable)
#include "TestTeamsTable.moc"
