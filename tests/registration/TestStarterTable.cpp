/*
 * Writes competitor entries and teams into a new database file and checks what arrives there, both
 * through getACCompetitors and by plain SQL on the tables. The tests build an entry in memory,
 * insert or update it, and read it back; an entry that carries a team ID also writes its best
 * performance to that team's row. Further tests cover refused and failed writes, the filters and
 * order codes of the query, and the upgrade of tables with fewer columns. The fixture is made anew
 * for each test function and data row, so row counts and assigned IDs start from an empty table.
 */
#include "registration/ACCompetitorData.h"
#include "db/DalvoDB.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QtTest>

#include <memory>

// Entries stored in and read back from the table "starter" of a real file,
// joined with their stored team.
class TestStarterTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeAndReload();
    void storedColumns();
    void entryOfStoredTeam();
    void entryOfMissingTeamKeepsItsOwnBest();
    void failedTeamUpdateWritesNothing();
    void failedUpdateKeepsStoredRow();
    void tooManyAthletesRefused();
    void updateWithoutId();
    void filters_data();
    void filters();
    void orderCodes_data();
    void orderCodes();
    void upgradeOldTables();
    void upgradeCurrentTablesChangesNothing();

private:
    int store(ACCompetitorData entry);
    int storeTeam(int discipline, const QList<int> &athletes, const QList<int> &substitutes);
    QStringList namesOf(const ACCompetitorData *filter, int order = 0, bool sorted = true);
    QString value(const QString &sql);

    std::unique_ptr<TestSupport::DatabaseFixture<DalvoDB>> m_fixture;
    // Both pointers point into m_fixture, which owns the directory and the database; they are
    // valid only between init and cleanup and must not be deleted.
    TestSupport::TempDir *m_dir = nullptr;
    DalvoDB *m_db = nullptr;
};

namespace {

ACCompetitorData entry(const QString &name, int discipline, const QList<int> &athletes)
{
    ACCompetitorData e;
    e.setName(name);
    e.setDisci(discipline, true);
    // The index in the list becomes the position in the entry, so {12, 15} puts 12 at position 0
    // and 15 at position 1.
    for (int p = 0; p < athletes.size(); ++p)
        e.setAthlete(p, athletes.at(p));
    return e;
}

} // namespace

void TestStarterTable::init()
{
    m_fixture.reset(new TestSupport::DatabaseFixture<DalvoDB>(QStringLiteral("melde.ldb")));
    QVERIFY(m_fixture->opened);
    m_dir = &m_fixture->dir;
    m_db = &m_fixture->db;
    QVERIFY(ACCompetitorData::createTable(m_db));
}

void TestStarterTable::cleanup()
{
    m_fixture.reset();
}

// Takes the entry by value: insert writes the new ID and the statement text into the copy, and the
// caller's entry stays as it was. Tests that need the ID afterwards call insert on their own
// object instead.
int TestStarterTable::store(ACCompetitorData e)
{
    return e.insert(m_db);
}

int TestStarterTable::storeTeam(int discipline, const QList<int> &athletes,
                                const QList<int> &substitutes)
{
    ACTeamData team;
    team.discipline = discipline;
    team.athletes = athletes;
    team.substitutes = substitutes;
    team.name = QStringLiteral("Vierer Nord");
    team.email = QStringLiteral("team@example.org");
    // A best value that differs from those of the entries, so that a test can tell whether the
    // team's row was overwritten.
    team.pbBest = 1200;
    return team.insert(m_db);
}

// Names of the entries the query returns. They are sorted by default so that filter tests need not
// depend on row order; the order tests pass false to see the sequence of the query itself. A
// failed query gives a one-item list with a message, which shows up in the comparison instead of
// looking like an empty result.
QStringList TestStarterTable::namesOf(const ACCompetitorData *filter, int order, bool sorted)
{
    DalvoDBList<ACCompetitorData> list;
    if (!ACCompetitorData::getACCompetitors(m_db, list, filter, order))
        return {QStringLiteral("query failed")};
    QStringList names;
    for (const ACCompetitorData &e : list)
        names << e.name;
    if (sorted)
        names.sort();
    return names;
}

// First row of the result with its columns joined by "|", so one text can check several columns. A
// failed query and an empty result both give "no row"; a COUNT(*) returns a row even for an empty
// table, so there "0" really means no entries.
QString TestStarterTable::value(const QString &sql)
{
    QueryResult result;
    if (!m_db->query(sql, result) || result.rows.isEmpty())
        return QStringLiteral("no row");
    return result.rows.first().join(QLatin1Char('|'));
}

void TestStarterTable::storeAndReload()
{
    ACCompetitorData e = entry(QStringLiteral("Anna"), 1, {12});
    e.clubID = 3;
    e.setGender(2);
    e.setAgeClass(4);
    e.setGiven(45.5);
    e.setFigure(0, QStringLiteral("1001a"));
    e.setFigure(5, QStringLiteral("1145ba"));
    e.team.pbDate = QDate(2014, 3, 7);
    e.setPbPlace(QStringLiteral("Halle \"Süd\""));
    e.team.pbBest = 4321;

    const int id = e.insert(m_db);
    QVERIFY(id > 0);
    QVERIFY(e.sqlText.startsWith(QStringLiteral("INSERT OR REPLACE INTO starter VALUES ( ?,")));
    // The first value is the ID. Bound as NULL, it makes SQLite assign a new one, so the OR
    // REPLACE does not hit an existing row.
    QVERIFY(e.sqlValues.first().isNull());
    QCOMPARE(e.ID, id);
    // Every value is bound: another entry writes the same statement, which
    // an import of thousands prepares once.
    ACCompetitorData other = entry(QStringLiteral("Bea"), 1, {13});
    other.clubID = 4;
    other.setGiven(12.0);
    QVERIFY(other.insert(m_db) > 0);
    QCOMPARE(other.sqlText, e.sqlText);
    // Removed again because the checks below expect a single row.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM starter WHERE ID = ?;"), {other.ID}));

    DalvoDBList<ACCompetitorData> list;
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, list, nullptr, 0));
    QCOMPARE(list.size(), 1);
    QVERIFY(list.first() == e);
    // Double quotes in a place come back as single quotes; the name filter test relies on the same
    // replacement in names.
    QCOMPARE(list.first().team.pbPlace, QStringLiteral("Halle 'Süd'"));

    e.setGiven(50.0);
    QVERIFY(e.update(m_db));
    // The list still holds the row of the first query. A size of 1 afterwards shows that the call
    // refills the list and does not append to it.
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, list, nullptr, 0));
    QCOMPARE(list.size(), 1);
    // A double is kept in hundredths, so 50.0 becomes 5000. An int is taken as it is:
    // setGiven(1000) in failedUpdateKeepsStoredRow is stored as 1000.
    QCOMPARE(list.first().given, 5000);
    QCOMPARE(list.first().ID, id);
}

void TestStarterTable::storedColumns()
{
    ACCompetitorData e = entry(QStringLiteral("Anna"), 1, {12});
    e.setFigure(0, QStringLiteral("1001a"));
    QVERIFY(e.insert(m_db) > 0);
    // Without a team ID there is no team row to write, so the statement for Teams is left out.
    QVERIFY(!e.sqlText.contains(QStringLiteral("UPDATE")));
    // The checksum is pinned as a literal number because rows already stored keep the value they
    // were written with; a changed calculation would no longer match them. Positions without an
    // athlete are stored as 0.
    QCOMPARE(value(QStringLiteral("SELECT Prufsumme, s0, s1, s2, s3, s4, s5, teamID FROM starter;")),
             QStringLiteral("-1694455528|12|0|0|0|0|0|0"));
    // The numbers are stored as numbers.
    QCOMPARE(value(QStringLiteral("SELECT typeof(ID), typeof(Verein), typeof(s0), typeof(s5), typeof(Prufsumme), "
                                  "typeof(PbDatum), typeof(Bestleistung), typeof(aufgestellt), typeof(teamID) "
                                  "FROM starter;")),
             QStringLiteral("integer|integer|integer|integer|integer|integer|integer|integer|integer"));
    // Empty positions are empty texts, not NULL.
    QCOMPARE(value(QStringLiteral("SELECT typeof(u1), u1 = '', Diszi, m_w, AK FROM starter;")),
             QStringLiteral("text|1|1|?|0"));
}

void TestStarterTable::entryOfStoredTeam()
{
    const int teamID = storeTeam(4, {1, 2, 3, 4}, {5});
    QVERIFY(teamID > 0);
    ACCompetitorData e = entry(QStringLiteral("Kür"), 4, {1, 2, 3});
    e.team.ID = teamID;
    e.team.pbBest = 1550;
    e.team.pbDate = QDate(2020, 5, 1);
    e.setPbPlace(QStringLiteral("Ort"));
    QVERIFY(e.insert(m_db) > 0);
    // The UPDATE does not compare the old and the new best: the team was stored with 1200 and
    // takes over the 1550 of the entry.
    QVERIFY(e.sqlText.contains(QStringLiteral("UPDATE Teams SET BestDatum = ?, BestOrt = ?, Best = ? WHERE ID = ?;")));
    // The last four bound values belong to the UPDATE, in the order of its placeholders, with the
    // team ID for the WHERE at the end.
    QCOMPARE(e.sqlValues.mid(e.sqlValues.size() - 4),
             (SqlValues{dateToSeconds(QDate(2020, 5, 1)), QStringLiteral("Ort"), 1550u, teamID}));
    QCOMPARE(value(QStringLiteral("SELECT BestDatum FROM Teams;")), QString::number(dateToSeconds(QDate(2020, 5, 1))));
    QCOMPARE(value(QStringLiteral("SELECT Best, BestOrt FROM Teams;")), QStringLiteral("1550|Ort"));

    ACCompetitorData filter;
    filter.ID = e.ID;
    DalvoDBList<ACCompetitorData> list;
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, list, &filter, 0));
    QCOMPARE(list.size(), 1);
    const ACCompetitorData &read = list.first();
    QCOMPARE(read.team.ID, teamID);
    QCOMPARE(read.team.name, QStringLiteral("Vierer Nord"));
    QCOMPARE(read.team.email, QStringLiteral("team@example.org"));
    // The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(int(read.team.pbBest), 1550);
    QCOMPARE(read.team.pbPlace, QStringLiteral("Ort"));
    QCOMPARE(read.team.athletes, QList<int>({1, 2, 3}));
    // The entry starts with 1, 2 and 3 out of the stored team 1, 2, 3, 4 with substitute 5. Member
    // 4, who is not starting, is therefore read back as a substitute, ahead of 5.
    QCOMPARE(read.team.substitutes, QList<int>({4, 5}));
}

void TestStarterTable::entryOfMissingTeamKeepsItsOwnBest()
{
    ACCompetitorData e = entry(QStringLiteral("Einzel"), 1, {12});
    // No team has this ID. An UPDATE that matches no row is not an error in SQL, so the insert
    // still succeeds.
    e.team.ID = 99;
    e.team.pbBest = 700;
    e.team.pbDate = QDate(2019, 1, 2);
    e.setPbPlace(QStringLiteral("Bern"));
    QVERIFY(e.insert(m_db) > 0);

    DalvoDBList<ACCompetitorData> list;
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, list, nullptr, 0));
    QCOMPARE(list.size(), 1);
    const ACCompetitorData &read = list.first();
    // With no team row to join, the entry is read as one without a team: the ID is 0, the best
    // performance comes from its own columns and the team name is the entry's name.
    QCOMPARE(read.team.ID, 0);
    QCOMPARE(int(read.team.pbBest), 700);
    QCOMPARE(read.team.pbDate, QDate(2019, 1, 2));
    QCOMPARE(read.team.pbPlace, QStringLiteral("Bern"));
    QCOMPARE(read.team.name, QStringLiteral("Einzel"));
}

// The entry and its team's best performance are one change: when the
// team's row cannot be written, the entry is not written either, so that a
// retry does not store it twice.
void TestStarterTable::failedTeamUpdateWritesNothing()
{
    const int teamID = storeTeam(4, {1, 2, 3, 4}, {});
    // The trigger makes every UPDATE on Teams fail but leaves inserts into starter alone, so a
    // count of 0 can only come from the entry being taken back as well.
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TRIGGER guard BEFORE UPDATE ON Teams BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;")));
    ACCompetitorData e = entry(QStringLiteral("Kür"), 4, {1, 2, 3, 4});
    e.team.ID = teamID;
    QCOMPARE(e.insert(m_db), -1);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM starter;")), QStringLiteral("0"));

    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER guard;")));
    // The same object is used for the retry, so a failed insert must leave it in a state that can
    // be stored.
    QVERIFY(e.insert(m_db) > 0);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM starter;")), QStringLiteral("1"));
}

void TestStarterTable::failedUpdateKeepsStoredRow()
{
    const int teamID = storeTeam(4, {1, 2, 3, 4}, {});
    ACCompetitorData e = entry(QStringLiteral("Kür"), 4, {1, 2, 3, 4});
    e.team.ID = teamID;
    e.setGiven(1000);
    QVERIFY(e.insert(m_db) > 0);
    // Created only after the insert, because inserting an entry with a team ID updates Teams too
    // and would already fail.
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TRIGGER guard BEFORE UPDATE ON Teams BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;")));
    e.setGiven(2000);
    QVERIFY(!e.update(m_db));
    QCOMPARE(value(QStringLiteral("SELECT aufgestellt FROM starter;")), QStringLiteral("1000"));
}

void TestStarterTable::tooManyAthletesRefused()
{
    ACCompetitorData e = entry(QStringLiteral("Zu viele"), 6, {});
    // The table has six athlete columns, s0 to s5, so a seventh athlete has no place. The insert
    // must refuse the entry as a whole and not cut the list short.
    e.team.addAthletes({1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(e.insert(m_db), -1);
    QVERIFY(e.lastError.contains(QStringLiteral("Zu viele")));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM starter;")), QStringLiteral("0"));
}

void TestStarterTable::updateWithoutId()
{
    ACCompetitorData e = entry(QStringLiteral("Neu"), 1, {12});
    // The entry was never inserted and has no ID. The update has to report that, and must not turn
    // into an insert.
    QVERIFY(!e.update(m_db));
    QCOMPARE(e.errorCode, 9);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM starter;")), QStringLiteral("0"));
}

void TestStarterTable::filters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << "none"
                          << QStringList({"A", "B", "C", "D", "E", "F", "I", "O'Neil", "T", "Verein"});
    QTest::newRow("id ignores the rest") << "id" << QStringList({"B"});
    QTest::newRow("team") << "team" << QStringList({"T"});
    QTest::newRow("club gender age class") << "club" << QStringList({"A", "C", "D"});
    QTest::newRow("given drops age class") << "club given" << QStringList({"A", "C", "D", "I"});
    // Only position 0 counts: E also contains athlete 12, but in the last place.
    QTest::newRow("first athlete") << "athlete" << QStringList({"A", "D", "F"});
    QTest::newRow("first athlete and discipline") << "athlete disc" << QStringList({"A"});
    // D and E hold 12, 15, 17 and 20 in opposite order and both match; F has 21 in place of 20 and
    // does not.
    QTest::newRow("athlete set in any order") << "athlete set" << QStringList({"D", "E"});
    QTest::newRow("checksum") << "checksum" << QStringList({"A"});
    // Verein is also a column of the table. SQLite reads a double-quoted word as a column name if
    // one exists, so a name put into the statement that way would be compared with the column.
    QTest::newRow("name like a column") << "name Verein" << QStringList({"Verein"});
    QTest::newRow("name with quote") << "name quote" << QStringList({"O'Neil"});
}

void TestStarterTable::filters()
{
    QFETCH(QString, kind);
    ACCompetitorData a = entry("A", 1, {12});
    a.clubID = 3, a.setGender(1), a.setAgeClass(2), a.setFigure(0, "1001a");
    ACCompetitorData b = entry("B", 1, {13});
    b.clubID = 3, b.setGender(2), b.setAgeClass(2), b.setFigure(0, "1002a");
    ACCompetitorData c = entry("C", 1, {14});
    c.clubID = -1, c.setGender(1), c.setAgeClass(2);
    ACCompetitorData i = entry("I", 1, {16});
    i.clubID = 3, i.setGender(1), i.setAgeClass(3);
    ACCompetitorData d = entry("D", 4, {12, 15, 17, 20});
    d.clubID = 3, d.setGender(1), d.setAgeClass(2);
    ACCompetitorData e = entry("E", 4, {20, 17, 15, 12});
    ACCompetitorData f = entry("F", 4, {12, 15, 17, 21});
    ACCompetitorData t = entry("T", 4, {30, 31, 32, 33});
    t.team.ID = storeTeam(4, {30, 31, 32, 33}, {});
    ACCompetitorData verein = entry("Verein", 1, {40});
    ACCompetitorData quote = entry("O\"Neil", 1, {41});
    // The order matters: IDs are assigned from 1 upwards in the empty table, so the second entry,
    // B, gets the ID 2 that the "id" filter asks for.
    for (const ACCompetitorData &x : {a, b, c, i, d, e, f, t, verein, quote})
        QVERIFY(store(x) > 0);

    ACCompetitorData filter;
    if (kind == "id") {
        filter.ID = 2;
        // B has discipline 1, so it is found only if the ID switches off the other conditions.
        filter.setDisci(4, true);
        filter.clubID = 3;
    } else if (kind == "team") {
        filter.team.ID = t.team.ID;
    } else if (kind.startsWith("club")) {
        filter.clubID = 3, filter.setGender(1), filter.setAgeClass(2);
        filter.given = kind.endsWith("given") ? 1 : 0;
    } else if (kind.startsWith("athlete")) {
        filter.setAthlete(0, 12);
        if (kind == "athlete disc")
            filter.setDisci(1, true);
        if (kind == "athlete set") {
            filter.setDisci(4, true);
            filter.team.athletes = {12, 15, 17, 20};
            // None of these three values fits D, so the row is found only if a search by athlete
            // set leaves them out.
            filter.clubID = 99, filter.setGender(2), filter.setAgeClass(7);
        }
    } else if (kind == "checksum") {
        filter.setFigure(0, "1001a");
    } else if (kind == "name Verein") {
        filter.setName("Verein");
    } else if (kind == "name quote") {
        filter.setName("O\"Neil");
    }
    QFETCH(QStringList, names);
    QCOMPARE(namesOf(kind == "none" ? nullptr : &filter), names);
}

void TestStarterTable::orderCodes_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    // Codes 1 to 5 sort ascending. Here the disciplines are 1 for E2, 2 for E1 and 4 for E3.
    QTest::newRow("discipline") << 1 << QStringList({"E2", "E1", "E3"});
    QTest::newRow("age class") << 2 << QStringList({"E3", "E2", "E1"});
    QTest::newRow("given") << 3 << QStringList({"E3", "E1", "E2"});
    QTest::newRow("best") << 4 << QStringList({"E2", "E3", "E1"});
    QTest::newRow("id ascending") << 5 << QStringList({"E1", "E2", "E3"});
    QTest::newRow("id descending") << 6 << QStringList({"E3", "E2", "E1"});
}

// Each order code sorts the three entries differently.
void TestStarterTable::orderCodes()
{
    const struct { const char *name; int disc; int ak; int given; int best; } rows[] = {
        {"E1", 2, 3, 200, 300}, {"E2", 1, 2, 300, 100}, {"E3", 4, 1, 100, 200}};
    for (const auto &row : rows) {
        ACCompetitorData e = entry(row.name, row.disc, {});
        e.setAgeClass(row.ak);
        e.setGiven(row.given);
        e.team.pbBest = quint16(row.best);
        QVERIFY(store(e) > 0);
    }
    QFETCH(int, order);
    QTEST(namesOf(nullptr, order, false), "names");
    // For code 0 and for an unknown code only the number of rows is checked, not their order.
    QCOMPARE(namesOf(nullptr, 0).size(), 3);
    QCOMPARE(namesOf(nullptr, 99).size(), 3);
}

void TestStarterTable::upgradeOldTables()
{
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE starter; DROP TABLE Teams;")));
    QString oldStarter = QStringLiteral(
        "CREATE TABLE starter ( ID INTEGER PRIMARY KEY,Verein INTEGER,SkName VARCHAR(32),"
        "s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Prufsumme INTEGER,"
        "PbDatum INTEGER,PbOrt VARCHAR(32),m_w CHAR,Diszi CHAR,AK CHAR,Bestleistung INTEGER,"
        "aufgestellt INTEGER");
    // This older table ends at u27, after 17 other columns, which makes 45 columns in all.
    for (int u = 0; u < 28; ++u)
        oldStarter += QStringLiteral(",u%1 CHAR(8)").arg(u);
    oldStarter += QStringLiteral(" );");
    QVERIFY(m_db->exec(oldStarter));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,"
        "s4 INTEGER,s5 INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,"
        "BestOrt VARCHAR(32),Best INTEGER );")));
    QString oldRow = QStringLiteral(
        "INSERT INTO starter VALUES ( 4, 3, 'Alt', 12, 0, 0, 0, 0, 0, 0, 0, 'Ort', 'w', '1', '2',"
        " 900, 800");
    for (int u = 0; u < 28; ++u)
        oldRow += u == 0 ? QStringLiteral(", '1001a'") : QStringLiteral(", ''");
    oldRow += QStringLiteral(" );");
    QVERIFY(m_db->exec(oldRow));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO Teams VALUES ( 2, 1, 2, 3, 4, 0, 0, 4, 'Alt', '', 0, '', 0 );")));

    TestSupport::LogCapture log;
    QVERIFY(ACCompetitorData::createTable(m_db));
    QCOMPARE(log.count(QStringLiteral("ALTE MELDELISTE update TEAMS")), 2);
    QCOMPARE(log.count(QStringLiteral("ALTE MELDELISTE")), 3);
    QStringList alters;
    for (const QString &line : log.texts()) {
        if (line.contains(QStringLiteral("ALTER TABLE")))
            alters << line;
    }
    // All three logged ALTER TABLE lines concern starter; the new columns of Teams are checked
    // through the column list below.
    QCOMPARE(alters.size(), 3);
    QVERIFY(alters.at(0).contains(QStringLiteral("u28")));
    QVERIFY(alters.at(1).contains(QStringLiteral("u29")));
    QVERIFY(alters.at(2).contains(QStringLiteral("teamID")));

    QueryResult cols;
    QVERIFY(m_db->columns("starter", cols));
    // Skips the 45 old columns, so the added ones must stand at the end in this order. For Teams
    // the old columns number 13.
    QCOMPARE(cols.names.mid(45), QStringList({"u28", "u29", "teamID"}));
    QVERIFY(m_db->columns("Teams", cols));
    QCOMPARE(cols.names.mid(13), QStringList({"m_w", "ak", "r1", "r2", "Email"}));

    DalvoDBList<ACCompetitorData> entries;
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, entries, nullptr, 0));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, QStringLiteral("Alt"));
    // The old row had no team column, and the added one must read as no team.
    QCOMPARE(entries.first().team.ID, 0);
    QCOMPARE(entries.first().given, 800);
    QVERIFY(entries.first().figure(0) == QStringLiteral("1001a"));

    ACTeamData team;
    QVERIFY(ACTeamData::getTeam(m_db, team, 2).found());
    QCOMPARE(team.gender, 0);
    QVERIFY(team.substitutes.isEmpty());
    QVERIFY(team.email.isEmpty());

    // A new entry lands in the right columns of the upgraded table.
    ACCompetitorData fresh = entry(QStringLiteral("Neu"), 4, {1, 2, 3, 4});
    fresh.team.ID = 2;
    QVERIFY(fresh.insert(m_db) > 0);
    ACCompetitorData filter;
    filter.ID = fresh.ID;
    QVERIFY(ACCompetitorData::getACCompetitors(m_db, entries, &filter, 0));
    QCOMPARE(entries.first().team.ID, 2);
    // The entry itself is called "Neu", so "Alt" shows that the name was taken from the joined
    // team 2.
    QCOMPARE(entries.first().team.name, QStringLiteral("Alt"));
}

void TestStarterTable::upgradeCurrentTablesChangesNothing()
{
    TestSupport::LogCapture log;
    QVERIFY(ACCompetitorData::upgradeTable(m_db));
    QVERIFY(!log.contains(QStringLiteral("ALTE MELDELISTE")));
    QVERIFY(!log.contains(QStringLiteral("ALTER")));

    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE starter;")));
    // A missing table is a failure for upgradeTable, which does not create it.
    QVERIFY(!ACCompetitorData::upgradeTable(m_db));
}

QTEST_MAIN(TestStarterTable)
#include "TestStarterTable.moc"
