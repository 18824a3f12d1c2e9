/*
 * Runs MeldeListeDB over real database files that are built anew for each test row. A test stores
 * its records with the MeldeFixture helpers, often breaks something with raw SQL (a dropped table,
 * a trigger that aborts), calls one operation and then compares the return value, lastError(), the
 * stored rows and the emitted signals. Separate DalvoDB connections prepare and inspect the files
 * from outside, and hashes of the bytes show whether a refused opening wrote anything. LongWork,
 * ProgramEnd and DalvoProps keep state beyond a single test, so cleanup() has to reset them.
 */
#include "StoredValues.h"
#include "MeldeFixture.h"
#include "registration/MeldeListeDB.h"
#include "db/DalvoProps.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "Announced.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"
#include "TurnBounds.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace MeldeFixture;

namespace {

// A registration database whose entry update refuses from the given call on.
class RefusingMeldeListeDB : public MeldeListeDB
{
public:
    // The call is counted before it is compared, so refuseFrom = 2 passes call 1 on to the real
    // update and refuses call 2 without touching the database. The text set here is what a caller
    // should find again in lastError().
    bool updateACCompetitor(ACCompetitorData &entry) override
    {
        ++calls;
        if (calls < refuseFrom)
            return MeldeListeDB::updateACCompetitor(entry);
        setLastError(QStringLiteral("refused by the test"));
        return false;
    }

    int calls = 0;
    // Refusing the second call and not the first means that one entry has already been updated
    // when the failure comes, which is the case where an incomplete undo would show.
    int refuseFrom = 2;
};

// Another program takes the file (BEGIN EXCLUSIVE) just as the type check
// begins, after the open's first look found it free.
class TakenAtTypeCheck : public MeldeListeDB
{
public:
    // The second connection holds its exclusive transaction for the whole of the inherited check
    // and releases it straight afterwards, so the check meets the lock and later access does not.
    // If the lock cannot be taken, false is returned as well, but held stays false; a test must
    // look at held to know that the refusal came from the lock.
    bool checkDBType() override
    {
        if (!other.open(fileName(), false) || !other.exec("BEGIN EXCLUSIVE;"))
            return false;
        const bool accepted = MeldeListeDB::checkDBType();
        held = other.exec("COMMIT;");
        return accepted;
    }

    DalvoDB other;
    bool held = false;
};

// A failed opening or listing gives the single entry "not read", so that it cannot be mistaken for
// a database without tables, which gives an empty list.
QStringList tablesOf(const QString &name)
{
    DalvoDB plain;
    QStringList tables;
    if (!plain.open(name, true) || !plain.tableList(tables))
        return {QStringLiteral("not read")};
    return tables;
}

// Hashes the whole content, so two equal results mean the same bytes. A file that cannot be opened
// gives an empty array, which differs from the hash of a file of length zero.
QByteArray fileHash(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

// The registration database over a real file: set-up and refusal, the
// removal guards, the person merge, the entry and team wrappers with their
// signals, and the legacy row reader.
class TestMeldeListeDB : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and for data-driven tests
    // around each row, so no row sees records another one stored.
    void init();
    void cleanup();

    void newFileIsSetUp();
    void addressOnlyFileRefused();
    void fileTakenAtTypeCheckIsLeftAlone_data();
    void fileTakenAtTypeCheckIsLeftAlone();
    void incompleteFileIsLeftUnchanged_data();
    void incompleteFileIsLeftUnchanged();
    void passwordLockedFileTakesNoWrites();
    void failedUpgradeLeavesFileUnchanged_data();
    void failedUpgradeLeavesFileUnchanged();
    void upgradeOverManySheetsTurns_data();
    void upgradeOverManySheetsTurns();

    void guards_data();
    void guards();
    void guardsFailClosed_data();
    void guardsFailClosed();

    void removalsCostWhatIsRemoved_data();
    void removalsCostWhatIsRemoved();

    void joinRewritesSheetsAndTeams();
    void joinFailureChangesNothing();
    void joinSamePersonRunsNoUpdate();

    void entryWrappersAndSignals();
    void updateEntryReportsRealReason_data();
    void updateEntryReportsRealReason();
    void readOneEntry();
    void removalTakesTheFavouriteMark_data();
    void removalTakesTheFavouriteMark();

    void removeTeam();
    void removeTeamReportsRealReason();
    void assignCompetitorsToTeam();
    void assignStoresThroughOwnUpdate();


private:
    QString fileName() const { return m_dir->path(QStringLiteral("melde.ldb")); }
    void fillGuardFixture();
    int addRemovalSubjects(int offset);
    bool addOtherRecords(int sheets, int firstAthlete);
    bool personExists(int id);
    QList<int> athletesOfSheet(int id);

    // Owns the directory, the dialogs and the database. The three raw pointers below point into it
    // and are valid only until it is reset.
    std::unique_ptr<TestSupport::DatabaseFixture<MeldeListeDB>> m_fixture;
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
};

void TestMeldeListeDB::init()
{
    // A new fixture means a new file with no persons, sheets or teams, which is why tests can
    // choose fixed ids such as 10 and can count on the first sheet getting id 1.
    m_fixture.reset(new TestSupport::DatabaseFixture<MeldeListeDB>(QStringLiteral("melde.ldb")));
    QVERIFY(m_fixture->opened);
    m_dir = &m_fixture->dir;
    m_dialogs = &m_fixture->dialogs;
    m_db = &m_fixture->db;
}

void TestMeldeListeDB::cleanup()
{
    // A failed QVERIFY or QCOMPARE leaves the test function at once, so resetting the shared state
    // cannot be left to the end of a test. It is done here, where it runs in either case.
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    // DalvoProps may still hold a pointer to the fixture's database, so it has to let go before
    // the next line destroys that database.
    DalvoProps::instance()->setDB(nullptr);
    m_fixture.reset();
}

bool TestMeldeListeDB::personExists(int id)
{
    Athlete person;
    return m_db->getAthlete(person, id).found();
}

// A missing sheet gives {-1}, which no expected athlete list in these tests contains, so a lost
// sheet fails the comparison instead of passing for one without athletes.
QList<int> TestMeldeListeDB::athletesOfSheet(int id)
{
    ACCompetitorData entry;
    if (m_db->getACCompetitor(entry, id).missing())
        return {-1};
    return entry.team.athletes;
}

// ------------------------------------------------------------ set-up

void TestMeldeListeDB::newFileIsSetUp()
{
    // The fixture's database is set up already; its object is reused here for a name that does not
    // exist yet. The log capture starts after that first set-up, so only the messages of the new
    // file are counted.
    m_db->close();
    const QString name = m_dir->path(QStringLiteral("new.ldb"));
    TestSupport::LogCapture log;
    QVERIFY(m_db->open(name, false));
    QCOMPARE(StoredValues::magic(*m_db), int(DalvoDB::MeldeListeMagic));
    QStringList tables;
    QVERIFY(m_db->tableList(tables));
    for (const char *table : {"vereine", "sportler", "namen", "wettkampf", "starter", "Teams"})
        QVERIFY2(tables.contains(QLatin1String(table)), table);
    // One opening of a new file is expected to log the message twice.
    QCOMPARE(log.count(QStringLiteral("this is a new Database, setting up for usage ...")), 2);

    // The second opening meets a file that now carries the registration magic, and has to accept
    // it as it is.
    m_db->close();
    QVERIFY(m_db->open(name, false));
    QCOMPARE(StoredValues::magic(*m_db), int(DalvoDB::MeldeListeMagic));
}

void TestMeldeListeDB::addressOnlyFileRefused()
{
    // The inner scope ends the life of the address database, so that its connection is gone before
    // the registration class tries the same file.
    const QString name = m_dir->path(QStringLiteral("address.ldb"));
    {
        AddressDB address;
        QVERIFY(address.open(name, false));
    }
    MeldeListeDB db;
    QVERIFY(!db.open(name, false));
    QVERIFY(!db.isOpen());
    QVERIFY(m_dialogs->lastText().contains(QStringLiteral("Dies ist keine Datenbank vom erforderlichen Typ!")));

    // The file is read again through the plain base class, since the registration class refuses
    // it. The address magic still there and the two absent tables show that the refusal did not
    // turn the file into a registration database half way.
    DalvoDB plain;
    QVERIFY(plain.open(name, false));
    QCOMPARE(StoredValues::magic(plain), int(DalvoDB::AddressMagic));
    QVERIFY(!StoredValues::hasTable(plain, QStringLiteral("starter")));
    QVERIFY(!StoredValues::hasTable(plain, QStringLiteral("Teams")));
}

void TestMeldeListeDB::incompleteFileIsLeftUnchanged_data()
{
    QTest::addColumn<QString>("drop");
    QTest::newRow("no sheets") << QStringLiteral("starter");
    QTest::newRow("no teams") << QStringLiteral("Teams");
    QTest::newRow("no persons") << QStringLiteral("sportler");
}

// A registration file without one of its main tables is refused before
// anything is written to it, with the reason in the message.
void TestMeldeListeDB::incompleteFileIsLeftUnchanged()
{
    QFETCH(QString, drop);
    const QString name = m_fixture->fileName;
    m_db->close();
    {
        // Besides the main table of the row, namen and wettkampf are dropped too. That gives the
        // opening something it could fill in, so a set-up that creates missing tables before it
        // checks the main ones would change the hash. The scope closes the connection before the
        // hash is taken.
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        QVERIFY(plain.exec(QStringLiteral("DROP TABLE namen; DROP TABLE wettkampf; DROP TABLE %1;").arg(drop)));
    }
    const QByteArray before = fileHash(name);
    MeldeListeDB db;
    QVERIFY(!db.open(name, false));
    // The message is the general text for error 8 followed by the reason, which has to name the
    // missing table. The dialog shows the same message after the file name.
    QVERIFY(db.lastError().startsWith(DalvoDB::errorText(8)));
    QVERIFY(db.lastError().contains(drop));
    QCOMPARE(m_dialogs->lastText(), name + QStringLiteral("<br>") + db.lastError());
    // Closed before hashing, so that anything the connection might still write at its end is
    // included in the comparison.
    db.close();
    QCOMPARE(fileHash(name), before);
}

void TestMeldeListeDB::fileTakenAtTypeCheckIsLeftAlone_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("database with its tables") << false;
    QTest::newRow("empty file") << true;
}

// The type check could not read the file: it is no new file to set up, nor
// a foreign or incomplete one (which the start would set aside for an empty
// database). The open fails as for a file in use and leaves it unchanged.
void TestMeldeListeDB::fileTakenAtTypeCheckIsLeftAlone()
{
    QFETCH(bool, empty);
    QString name = m_fixture->fileName;
    m_db->close();
    // Opening for writing and leaving the block creates a file of zero bytes. Such a file is
    // normally treated as a new database to set up, which must not happen when the check merely
    // could not read it.
    if (empty) {
        name = m_dir->path(QStringLiteral("neu.ldb"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray before = fileHash(name);
    const QStringList tables = tablesOf(name);
    TestSupport::LogCapture log;
    TakenAtTypeCheck db;
    QVERIFY(!db.open(name, false));
    // Proves that the other connection really had its exclusive transaction open during the check
    // and could commit it. Without this the opening might have failed for some other reason and
    // the test would still pass.
    QVERIFY(db.held);
    QCOMPARE(db.openFailure(), DalvoDB::FileInUse);
    QCOMPARE(db.lastError(), DalvoDB::errorText(10));
    QCOMPARE(log.count(QStringLiteral("this is a new Database")), 0);
    // The table list is compared for both rows, the hash only for the database with tables. For
    // the empty file the unchanged, empty table list is therefore the proof that no set-up took
    // place.
    db.other.close();
    QCOMPARE(tablesOf(name), tables);
    // The other program's own commit may write an empty file's header.
    if (!empty)
        QCOMPARE(fileHash(name), before);
}

// A file with a write password opens for reading only: it is not upgraded,
// entries are refused, and the right password opens it for writing.
void TestMeldeListeDB::passwordLockedFileTakesNoWrites()
{
    const QString name = m_fixture->fileName;
    m_db->close();
    {
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        // The password is stored as its hash directly in the file, and namen is dropped in the
        // same step so that an upgrade is due. That the table is still missing after the opening
        // shows that the upgrade was held back by the lock.
        QVERIFY(plain.exec(QStringLiteral("UPDATE Descriptor SET wrPasswd = ?; DROP TABLE namen;"),
                           {DalvoDB::passwordHash("geheim")}));
    }
    MeldeListeDB db;
    QVERIFY(db.open(name, false));
    QVERIFY(db.isWriteLocked());
    QVERIFY(!StoredValues::hasTable(db, QStringLiteral("namen")));
    ACCompetitorData entry = sheet(QStringLiteral("Anna"), 1, 1, {10});
    // A refused insertion returns -1, not a record id, and error 2 gives the reason. Reading goes
    // on working under the same lock, and the empty list shows that the refused sheet was not
    // stored.
    QCOMPARE(db.insertACCompetitor(entry), -1);
    QCOMPARE(db.lastError(), DalvoDB::errorText(2));
    DalvoDBList<ACCompetitorData> all;
    QVERIFY(db.getACCompetitors(all, nullptr, 0));
    QVERIFY(all.isEmpty());

    // A wrong password must leave the lock in place, which the repeated insertion checks by its
    // effect and not only by the return value.
    QVERIFY(!db.unlockWrite("falsch"));
    QCOMPARE(db.insertACCompetitor(entry), -1);
    QVERIFY(db.unlockWrite("geheim"));
    QVERIFY(db.insertACCompetitor(entry) > 0);
}

void TestMeldeListeDB::failedUpgradeLeavesFileUnchanged_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    // The trigger aborts any change to a stored person, so the upgrade fails at the step that
    // rewrites persons. Its text "refused" is the reason expected in the dialog.
    QTest::newRow("role migration refused")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON sportler BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        << "refused";
    // Only u28 is missing, so the upgrade of the entry table meets the u29
    // that is there, after the person table was upgraded.
    QTest::newRow("entry table upgrade fails") << "ALTER TABLE starter DROP COLUMN u28;" << "duplicate column";
}

// An older file whose upgrade fails part of the way stays as it was, so
// that the next opening starts from the same state; it opens for reading.
void TestMeldeListeDB::failedUpgradeLeavesFileUnchanged()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    const QString name = m_fixture->fileName;
    // SQLite runs a trigger once per affected row. Without a stored person the refusing trigger
    // would never fire, and the upgrade in the first row of the data would succeed.
    QCOMPARE(addPerson(*m_db, 10, QStringLiteral("Anna"), QStringLiteral("Alt"), 0), 10);
    m_db->close();
    {
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        // Taking these five columns away makes the person table look like that of an older file,
        // so that the opening has an upgrade to do. The obstacle comes last, when the table
        // already has its old shape.
        for (const char *column : {"Attributes", "EmergencyPhone", "POC", "Language", "Nation"})
            QVERIFY(plain.exec(QStringLiteral("ALTER TABLE sportler DROP COLUMN %1;").arg(QLatin1String(column))));
        QVERIFY2(plain.exec(obstacle), qPrintable(plain.lastError()));
    }
    const QByteArray before = fileHash(name);
    MeldeListeDB db;
    // The return value alone does not tell the whole state here: open() reports failure, yet the
    // database is open and write-locked. Code that takes false to mean a closed database would be
    // wrong.
    QVERIFY(!db.open(name, false));
    QVERIFY(db.isOpen());
    QVERIFY(db.isWriteLocked());
    QVERIFY2(m_dialogs->lastText().contains(reason), qPrintable(m_dialogs->lastText()));
    db.close();
    // By the time of the failure parts of the upgrade have been carried out, so equal bytes mean
    // that these were undone as well.
    QCOMPARE(fileHash(name), before);
}

void TestMeldeListeDB::upgradeOverManySheetsTurns_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("runs to its end") << "";
    QTest::newRow("left by the user") << "cancel";
    QTest::newRow("program asked to end") << "end";
}

// An older file's upgrade makes indexes over every sheet: it runs as a work
// whose events turn within a bounded number of the database's steps, and a
// stop there leaves the file as it was, to be upgraded at its next opening.
void TestMeldeListeDB::upgradeOverManySheetsTurns()
{
    QFETCH(QString, stop);
    const QString name = m_fixture->fileName;
    m_db->close();
    // Four of the seven indexes dropped below stand for the whole: the first and last but one
    // athlete columns, the club, and one index of the team table.
    const QStringList indexes{QStringLiteral("starter_s1"), QStringLiteral("starter_s5"),
                              QStringLiteral("starter_Verein"), QStringLiteral("Teams_r2")};
    // Sorting by name makes two lists comparable whatever order the indexes were created in. As in
    // tablesOf(), a failure gives a marker entry instead of an empty list.
    auto indexesOf = [&name] {
        DalvoDB plain;
        QueryResult result;
        if (!plain.open(name, true)
            || !plain.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name;"), result))
            return QStringList{QStringLiteral("not read")};
        QStringList names;
        for (const QStringList &row : qAsConst(result.rows))
            names << row.value(0);
        return names;
    };
    {
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        // The recursive query counts i from 1 to 40000 and stores one sheet for each number; i =
        // 501 gives athletes 501 to 506 and club 1. The indexes are dropped after the rows are in,
        // so the opening has to build them over all 40000 sheets, long enough for events to turn
        // in between.
        QVERIFY2(plain.exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                     "INSERT INTO starter (s0, s1, s2, s3, s4, s5, Verein) "
                     "SELECT i, i + 1, i + 2, i + 3, i + 4, i + 5, i % 500 FROM n;"
                     "DROP INDEX starter_s1; DROP INDEX starter_s2; DROP INDEX starter_s3; DROP INDEX starter_s4;"
                     "DROP INDEX starter_s5; DROP INDEX starter_Verein; DROP INDEX Teams_r2;")),
                 qPrintable(plain.lastError()));
    }
    const QStringList before = indexesOf();
    // Had an index survived the preparation, finding it after the upgrade would prove nothing.
    for (const QString &index : indexes)
        QVERIFY2(!before.contains(index), qPrintable(index));
    const QByteArray hashBefore = fileHash(name);

    // Clears what earlier work has counted, so that the figures read below belong to the opening
    // alone.
    LongWork::resetCounters();
    // Called when the running work turns its events. It stops the work from inside, either as the
    // user would or by asking the program to end; with an empty stop it does nothing. It refers to
    // the local variable stop and so must not outlive this function.
    LongWork::setTurnObserver([&stop](LongWork &work) {
        if (stop == QLatin1String("cancel"))
            work.cancel();
        else if (stop == QLatin1String("end"))
            ProgramEnd::request();
    });
    MeldeListeDB db;
    const bool opened = db.open(name, false);
    // Removed before anything can leave the function early, and before the second opening below,
    // which would otherwise be stopped just like the first.
    LongWork::setTurnObserver(nullptr);
    const LongWork::Counters counted = LongWork::closedCounters();
    const QString what = QStringLiteral("%1 turns, %2 database steps, at most %3 between two turns")
                             .arg(counted.turns)
                             .arg(counted.visited)
                             .arg(counted.mostVisitedBetweenTurns);
    qInfo("%s", qPrintable(what));
    // At least one turn is required as well as the upper bound, because a work that never turned
    // would have no interval between two turns to judge.
    QVERIFY2(counted.turns > 0 && counted.mostVisitedBetweenTurns <= TestSupport::MostVisitedBetweenTurns,
             qPrintable(what));
    if (stop.isEmpty()) {
        QVERIFY2(opened && !db.isWriteLocked(), qPrintable(db.lastError()));
        const QStringList after = indexesOf();
        for (const QString &index : indexes)
            QVERIFY2(after.contains(index), qPrintable(index));
        return;
    }
    // After a stop the opening counts as failed and the database is write-locked, as it is after a
    // failed upgrade.
    QVERIFY(!opened);
    QVERIFY(db.isWriteLocked());
    // The user is told; a program about to end tells nobody.
    const QString told = stop == QLatin1String("cancel") ? m_dialogs->lastText() : db.lastError();
    QVERIFY2(told.contains(QStringLiteral("unverändert")), qPrintable(told));
    // The comparison needs the connection closed. Equal index lists and equal bytes together show
    // that indexes built before the stop are gone again.
    db.close();
    QCOMPARE(indexesOf(), before);
    QCOMPARE(fileHash(name), hashBefore);

    // Asked again at the next opening, and done there.
    ProgramEnd::forget();
    // The same object opens the file a second time, now without an observer, and has to come out
    // of the write lock of the first attempt.
    QVERIFY(db.open(name, false));
    QVERIFY(!db.isWriteLocked());
    const QStringList after = indexesOf();
    for (const QString &index : indexes)
        QVERIFY2(after.contains(index), qPrintable(index));
}

// ------------------------------------------------------------ guards

// Club 1 has persons 10-13 and the sheets of 10 and of 11, who has since
// moved to club 2; club 3 has no persons, only a sheet with a negative
// club; person 12 is only a team's substitute.
void TestMeldeListeDB::fillGuardFixture()
{
    // The ids are given by the test, and comparing the returned id with them makes sure that the
    // rows in guards_data() speak of the records they mean.
    QCOMPARE(addClub(*m_db, 1, QStringLiteral("RV Nord")), 1);
    QCOMPARE(addClub(*m_db, 2, QStringLiteral("RSC Sued")), 2);
    QCOMPARE(addClub(*m_db, 3, QStringLiteral("RC West")), 3);
    QCOMPARE(addPerson(*m_db, 10, QStringLiteral("Anna"), QStringLiteral("Adam"), 1), 10);
    QCOMPARE(addPerson(*m_db, 11, QStringLiteral("Ben"), QStringLiteral("Berg"), 2), 11);
    QCOMPARE(addPerson(*m_db, 12, QStringLiteral("Cora"), QStringLiteral("Cramer"), 1), 12);
    QCOMPARE(addPerson(*m_db, 13, QStringLiteral("Dora"), QStringLiteral("Dahl"), 1), 13);
    // Person 14 appears solely as fourth athlete of a sheet and person 15 solely as sixth of a
    // team. A guard that searched just the leading athlete columns would let both go.
    QCOMPARE(addPerson(*m_db, 14, QStringLiteral("Emil"), QStringLiteral("Ernst"), 1), 14);
    QCOMPARE(addPerson(*m_db, 15, QStringLiteral("Frida"), QStringLiteral("Fink"), 1), 15);
    QVERIFY(addSheet(*m_db, QStringLiteral("Anna"), 1, 1, {10}) > 0);
    QVERIFY(addSheet(*m_db, QStringLiteral("Ben"), 1, 1, {11}) > 0);
    // The athletes of these guest sheets, apart from 14, are ids without a stored person, so they
    // add no person to club 3.
    QVERIFY(addSheet(*m_db, QStringLiteral("Gast"), 1, -3, {99}) > 0);
    QVERIFY(addSheet(*m_db, QStringLiteral("Gastvierer"), 4, -3, {96, 97, 98, 14}) > 0);
    QVERIFY(addTeam(*m_db, QStringLiteral("Vierer"), 4, {20, 21, 22, 23}, {12}) > 0);
    QVERIFY(addTeam(*m_db, QStringLiteral("Sechser"), 4, {40, 41, 42, 43, 44, 15}) > 0);
}

void TestMeldeListeDB::guards_data()
{
    QTest::addColumn<bool>("club");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("error");

    // Club 1 has sheets and persons, and the expected text speaks of sheets: that check has to
    // come first. Club 2 has a person but no sheet, and so reaches the second message.
    QTest::newRow("club with a sheet") << true << 1 << false
                                       << QStringLiteral("Dem Verein sind noch Skarol zugeordnet!");
    // The sheets are stored with club -3, which must not be taken for a sheet of club 3, so this
    // removal goes through.
    QTest::newRow("club with only a negative-club sheet") << true << 3 << true << QString();
    QTest::newRow("club with a person, no sheet")
        << true << 2 << false << QStringLiteral("Dem Verein sind noch Sportler zugeordnet!");
    QTest::newRow("person in a sheet of the own club")
        << false << 10 << false << QStringLiteral("Der Sportler ist noch in Skarols enthalten!");
    QTest::newRow("person in a sheet of the former club")
        << false << 11 << false << QStringLiteral("Der Sportler ist noch in Skarols enthalten!");
    QTest::newRow("person fourth in a sheet")
        << false << 14 << false << QStringLiteral("Der Sportler ist noch in Skarols enthalten!");
    QTest::newRow("person sixth in a team")
        << false << 15 << false << QStringLiteral("Der Sportler ist noch in Teams enthalten!");
    QTest::newRow("person only a team substitute")
        << false << 12 << false << QStringLiteral("Der Sportler ist noch in Teams enthalten!");
    QTest::newRow("person named nowhere") << false << 13 << true << QString();
    // Removing an id that is not stored is a success, since afterwards the person is not there.
    QTest::newRow("no such person") << false << 77 << true << QString();
    // Single-athlete sheets hold 0 in their unused athlete columns.
    QTest::newRow("no person id") << false << 0 << true << QString();
}

void TestMeldeListeDB::guards()
{
    QFETCH(bool, club);
    QFETCH(int, id);
    QFETCH(bool, removed);
    QFETCH(QString, error);
    fillGuardFixture();
    // The spies start after the fixture is filled and therefore count the signals of the removal
    // alone.
    QSignalSpy clubRemoved(m_db, &AddressDB::signalVereinRemoved);
    QSignalSpy personRemoved(m_db, &AddressDB::signalSportlerRemoved);

    const bool result = club ? m_db->removeVerein(id) : m_db->removeSportler(id);

    QCOMPARE(result, removed);
    // The error text is compared for refusals only; a successful removal makes no promise about
    // lastError().
    if (!removed)
        QCOMPARE(m_db->lastError(), error);
    if (club) {
        Club stored;
        // The stored record and the signal must agree with the return value: a refused removal
        // keeps the club and emits nothing, a successful one takes it and emits once.
        QCOMPARE(m_db->getVerein(stored, id).found(), !removed);
        QCOMPARE(clubRemoved.count(), removed ? 1 : 0);
    } else if (id > 0 && id != 77) {
        // Reached for stored persons only. For the ids 0 and 77 there is no record to look for, so
        // their return value is the whole check.
        QCOMPARE(personExists(id), !removed);
        QCOMPARE(personRemoved.count(), removed ? 1 : 0);
    }
}

void TestMeldeListeDB::guardsFailClosed_data()
{
    QTest::addColumn<QString>("droppedTable");
    QTest::addColumn<QString>("operation");

    // Club 3, person 13 and the new team could be removed if the tables were readable, as nothing
    // refers to them. So a refusal here comes from the failed query and not from a hit.
    QTest::newRow("club, sheets unreadable") << QStringLiteral("starter") << QStringLiteral("club");
    QTest::newRow("person, sheets unreadable") << QStringLiteral("starter") << QStringLiteral("person");
    QTest::newRow("person, teams unreadable") << QStringLiteral("Teams") << QStringLiteral("person");
    QTest::newRow("team, sheets unreadable") << QStringLiteral("starter") << QStringLiteral("team");
}

void TestMeldeListeDB::guardsFailClosed()
{
    QFETCH(QString, droppedTable);
    QFETCH(QString, operation);
    fillGuardFixture();
    const int teamID = addTeam(*m_db, QStringLiteral("Leer"), 4, {30, 31, 32, 33});
    QVERIFY(teamID > 0);
    // The guard's query now fails. Reading that failure as "nothing found" would remove a record
    // that might still be in use, so an unreadable table has to count as a refusal.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE %1;").arg(droppedTable)));

    bool result = true;
    if (operation == QLatin1String("club"))
        result = m_db->removeVerein(3);
    else if (operation == QLatin1String("person"))
        result = m_db->removeSportler(13);
    else
        result = m_db->removeTeam(teamID);

    QVERIFY(!result);
    // The caller must get the database's own reason, not the text of a guard claiming that sheets
    // or teams are still assigned.
    QVERIFY2(m_db->lastError().contains(QStringLiteral("no such table")), qPrintable(m_db->lastError()));
    Club club;
    QVERIFY(m_db->getVerein(club, 3).found());
    QVERIFY(personExists(13));
    // With Teams dropped there is no team left to look up, so this part is limited to the other
    // rows.
    if (droppedTable != QLatin1String("Teams")) {
        ACTeamData team;
        QVERIFY(m_db->getTeam(team, teamID).found());
    }
}

// The records each removal below takes, under ids shifted by offset; returns
// the id of the team without sheets.
int TestMeldeListeDB::addRemovalSubjects(int offset)
{
    const int k = offset;
    // The calls are chained with &&, so the first failure skips the rest and ends in -1. Club 300
    // stays without sheets and persons, while club 301 gets one sheet.
    bool added = addClub(*m_db, 300 + k, QStringLiteral("Leer")) > 0 && addClub(*m_db, 301 + k, QStringLiteral("Skarol")) > 0
        && addSheet(*m_db, QStringLiteral("Vereinsskarol"), 1, 301 + k, {9000}) > 0;
    // Of these five persons 310 is named nowhere, 311 is fourth in a sheet, 312 is a team's second
    // substitute, and 313 and 314 are merged. Only 314 is named in a sheet and a team, so the
    // merge has both to rewrite. The ids from 9000 on have no stored person and merely fill the
    // other places.
    for (int person = 310; person <= 314; ++person)
        added = added && addPerson(*m_db, person + k, QStringLiteral("Vorname"), QStringLiteral("Nachname"), 1) > 0;
    added = added && addSheet(*m_db, QStringLiteral("Vierer"), 4, 1, {9001, 9002, 9003, 311 + k}) > 0
        && addTeam(*m_db, QStringLiteral("Paar"), 2, {9004, 9005}, {9006, 312 + k}) > 0
        && addSheet(*m_db, QStringLiteral("Paar"), 2, 1, {9007, 314 + k}) > 0
        && addTeam(*m_db, QStringLiteral("Paar"), 2, {314 + k, 9008}) > 0;
    const int team = addTeam(*m_db, QStringLiteral("Ohne Skarol"), 2, {9010, 9011});
    return added ? team : -1;
}

// Sheets of pairs of other athletes, and a team for every tenth of them.
bool TestMeldeListeDB::addOtherRecords(int sheets, int firstAthlete)
{
    // One transaction around the loop, so that a failure part way leaves none of these records
    // behind.
    if (!m_db->beginTransaction())
        return false;
    bool added = true;
    for (int i = 0; added && i < sheets; ++i) {
        // Each sheet gets two ids of its own: with firstAthlete = 20000, i = 3 gives 20006 and
        // 20007. A team follows when i is divisible by 10, so 300 sheets bring 30 teams.
        const int athlete = firstAthlete + 2 * i;
        added = addSheet(*m_db, QStringLiteral("Paar"), 2, 1, {athlete, athlete + 1}) > 0
            && (i % 10 != 0 || addTeam(*m_db, QStringLiteral("Paar"), 2, {athlete, athlete + 1}) > 0);
    }
    if (!added) {
        m_db->rollbackTransaction();
        return false;
    }
    return m_db->commitTransaction();
}

// A removal and its checks cost what is removed: the rows the database
// visits for it do not grow with the sheets and teams stored beside it.
void TestMeldeListeDB::removalsCostWhatIsRemoved_data()
{
    // The text holds the operation and the ids it works on, without the offset. The team has no
    // number because its id is known only once it is stored.
    QTest::addColumn<QString>("removal");
    QTest::addColumn<bool>("done");

    QTest::newRow("person named nowhere") << "person 310" << true;
    QTest::newRow("person fourth in a sheet") << "person 311" << false;
    QTest::newRow("person a team's second substitute") << "person 312" << false;
    QTest::newRow("club without persons or sheets") << "club 300" << true;
    QTest::newRow("club with a sheet") << "club 301" << false;
    QTest::newRow("team without sheets") << "team" << true;
    QTest::newRow("persons merged") << "join 313 314" << true;
}

void TestMeldeListeDB::removalsCostWhatIsRemoved()
{
    QFETCH(QString, removal);
    QFETCH(bool, done);
    const QStringList words = removal.split(QLatin1Char(' '));
    // Splits into the operation and its ids: "join 313 314" with offset 100 calls
    // joinSportler(413, 414) and expects 413, the id that is kept. For a team the id comes in as
    // an argument.
    auto remove = [&](int offset, int team) {
        const int id = words.value(1).toInt() + offset;
        if (words.first() == QLatin1String("person"))
            return m_db->removeSportler(id);
        if (words.first() == QLatin1String("club"))
            return m_db->removeVerein(id);
        if (words.first() == QLatin1String("team"))
            return m_db->removeTeam(team);
        return m_db->joinSportler(id, words.value(2).toInt() + offset) == id;
    };
    QList<qint64> visited;
    int stored = 0;
    // The second round needs subjects of its own, because the first may have removed its own. The
    // offset of 100 keeps their ids apart: person 310 in the first round, 410 in the second.
    for (const int offset : {0, 100}) {
        const int team = addRemovalSubjects(offset);
        QVERIFY(team > 0);
        const int others = offset == 0 ? 300 : 1500;
        // Counting on from the number already stored keeps the athletes distinct: the first round
        // uses 20000 to 20599, the second 20600 to 23599. None of them is a subject of the
        // removals.
        QVERIFY(addOtherRecords(others, 20000 + 2 * stored));
        stored += others;
        // Reset directly before the removal, so that the many insertions above are not counted.
        // Refused removals are measured too, since their checks must be just as cheap.
        LongWork::resetCounters();
        QCOMPARE(remove(offset, team), done);
        visited << LongWork::counters().visited;
    }
    qInfo("%lld database steps beside 300 sheets, %lld beside 1800", visited.first(), visited.last());
    // The sheets grow sixfold, from 300 to 1800, while the steps may grow by a quarter: 200 steps
    // allow 250. A check that read through a whole table would grow with the sheets and exceed
    // this by far.
    QVERIFY2(visited.last() <= visited.first() + visited.first() / 4,
             qPrintable(QStringLiteral("%1 database steps beside 300 sheets, %2 beside 1800")
                            .arg(visited.first())
                            .arg(visited.last())));
}

// ------------------------------------------------------------ merging persons

void TestMeldeListeDB::joinRewritesSheetsAndTeams()
{
    // Person 7 is the duplicate of person 3 and belongs to another club. It is third in one sheet,
    // second in another and a substitute in a team, so the merge has to find it in different
    // places and under both clubs.
    addClub(*m_db, 1, QStringLiteral("RV Nord"));
    addClub(*m_db, 2, QStringLiteral("RSC Sued"));
    addPerson(*m_db, 3, QStringLiteral("Anna"), QStringLiteral("Adam"), 1);
    addPerson(*m_db, 7, QStringLiteral("Anna"), QStringLiteral("Adam"), 2);
    addPerson(*m_db, 8, QStringLiteral("Paul"), QStringLiteral("Pohl"), 1);
    const int own = addSheet(*m_db, QStringLiteral("Vierer"), 4, 2, {20, 21, 7, 22});
    const int other = addSheet(*m_db, QStringLiteral("Paar"), 2, 1, {8, 7});
    const int untouched = addSheet(*m_db, QStringLiteral("Paul"), 1, 1, {8});
    const int team = addTeam(*m_db, QStringLiteral("Paar"), 2, {8, 9}, {7});
    QSignalSpy sheetChanged(m_db, &MeldeListeDB::signalStarterChanged);
    QSignalSpy teamChanged(m_db, &MeldeListeDB::signalTeamChanged);
    // A receiver reads the database: it must find the merge committed.
    QList<bool> removedInTransaction;
    connect(m_db, &MeldeListeDB::signalSportlerRemoved, this,
            [&] { removedInTransaction << m_db->inTransaction(); });

    // Person 3 stays and 7 goes, although 7 is named first. In removalsCostWhatIsRemoved() the
    // first id is the one kept; in both cases it is the smaller.
    QCOMPARE(m_db->joinSportler(7, 3), 3);

    // One entry means the signal came once, and false means that no transaction was open when the
    // receiver ran.
    QCOMPARE(removedInTransaction, QList<bool>({false}));

    QVERIFY(m_db->joinFlag);
    QVERIFY(!personExists(7));
    QVERIFY(personExists(3));
    // The id is replaced in its place, so the order of the athletes in the sheet stays the same.
    QCOMPARE(athletesOfSheet(own), QList<int>({20, 21, 3, 22}));
    QCOMPARE(athletesOfSheet(other), QList<int>({8, 3}));
    QCOMPARE(athletesOfSheet(untouched), QList<int>({8}));
    ACTeamData stored;
    QVERIFY(m_db->getTeam(stored, team).found());
    QCOMPARE(stored.substitutes, QList<int>({3}));
    // Both changed sheets are announced together in a single signal, and the untouched one is not
    // among them.
    QCOMPARE(sheetChanged.count(), 1);
    QCOMPARE(TestSupport::announcedIds(sheetChanged).size(), 2);
    QCOMPARE(TestSupport::announcedIds(teamChanged), RecordIds{team});
}

// When one rewrite fails, nothing is rewritten and both persons stay.
void TestMeldeListeDB::joinFailureChangesNothing()
{
    addPerson(*m_db, 3, QStringLiteral("Anna"), QStringLiteral("Adam"), 1);
    addPerson(*m_db, 7, QStringLiteral("Anna"), QStringLiteral("Adam"), 1);
    const int id = addSheet(*m_db, QStringLiteral("Paar"), 2, 1, {8, 7});
    // The trigger aborts updates but not insertions, so the team below can still be stored. The
    // merge then fails when it tries to rewrite that team.
    QVERIFY(m_db->exec("CREATE TRIGGER keepTeams BEFORE UPDATE ON Teams "
                       "BEGIN SELECT RAISE(ABORT, 'teams are frozen'); END;"));
    addTeam(*m_db, QStringLiteral("Paar"), 2, {8, 7});

    QCOMPARE(m_db->joinSportler(3, 7), -1);

    QVERIFY(!m_db->joinFlag);
    QVERIFY(m_db->lastError().contains(QStringLiteral("teams are frozen")));
    QVERIFY(personExists(7));
    QVERIFY(personExists(3));
    // The sheet could have been rewritten without trouble. That it still names 7 shows that the
    // merge is done as a whole or not at all.
    QCOMPARE(athletesOfSheet(id), QList<int>({8, 7}));
}

void TestMeldeListeDB::joinSamePersonRunsNoUpdate()
{
    addPerson(*m_db, 5, QStringLiteral("Anna"), QStringLiteral("Adam"), 1);
    TestSupport::LogCapture log;
    // Merging a person with itself succeeds and returns the id. Treating it as an ordinary merge
    // would remove the very person that is to be kept.
    QCOMPARE(m_db->joinSportler(5, 5), 5);
    QVERIFY(!log.contains(QStringLiteral("UPDATE")));
    QVERIFY(personExists(5));
}

// ------------------------------------------------------------ entries

void TestMeldeListeDB::entryWrappersAndSignals()
{
    QSignalSpy changed(m_db, &MeldeListeDB::signalStarterChanged);
    QSignalSpy removed(m_db, &MeldeListeDB::signalStarterRemoved);
    ACCompetitorData entry = sheet(QStringLiteral("Anna"), 1, 1, {10});
    // The insertion returns the new id and also writes it into the entry, so that the same object
    // can be handed to the update below.
    const int id = m_db->insertACCompetitor(entry);
    QVERIFY(id > 0);
    QCOMPARE(entry.ID, id);
    entry.given = 12345;
    QVERIFY(m_db->updateACCompetitor(entry));
    // Insertion and update use the same signal, each naming the sheet's id, hence the same id
    // twice.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(TestSupport::announcedIds(changed), (RecordIds{id, id}));

    DalvoDBList<ACCompetitorData> all;
    QVERIFY(m_db->getACCompetitors(all, nullptr, 0));
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().given, 12345);
    QCOMPARE(all.first().startNumber, 0);

    QVERIFY(!m_db->removeStarter(0));
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
    QVERIFY(m_db->removeStarter(id));
    // No sheet 4711 exists, yet the removal succeeds and is announced, so the count below is 2. Id
    // 0 is different: it is refused as invalid with error 9 and announces nothing.
    QVERIFY(m_db->removeStarter(4711));
    QCOMPARE(removed.count(), 2);
    QVERIFY(m_db->getACCompetitors(all, nullptr, 0));
    QVERIFY(all.isEmpty());
}

// The mark is removed with the sheet, with no list open, so that the next
// sheet, which is given the freed id, starts without it. A removal that
// fails keeps both; the marks of the program's data database are not those
// of another file's sheets.
void TestMeldeListeDB::removalTakesTheFavouriteMark_data()
{
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<bool>("settingsInOtherFile");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("markKept");

    // Both triggers strike in the same file, one at the sheet and one at its mark. In either case
    // sheet and mark must both survive, so the two deletions have to stand or fall together.
    QTest::newRow("removed") << QString() << false << true << false;
    QTest::newRow("sheet refused")
        << QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON starter BEGIN SELECT RAISE(ABORT, 'kept'); END;")
        << false << false << true;
    QTest::newRow("mark refused")
        << QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON DalvoProps BEGIN SELECT RAISE(ABORT, 'kept'); END;")
        << false << false << true;
    QTest::newRow("settings of another file") << QString() << true << true << true;
}

void TestMeldeListeDB::removalTakesTheFavouriteMark()
{
    QFETCH(QString, sabotage);
    QFETCH(bool, settingsInOtherFile);
    QFETCH(bool, removed);
    QFETCH(bool, markKept);

    MeldeListeDB other;
    QVERIFY(other.open(m_dir->path(QStringLiteral("other.ldb")), false));
    MeldeListeDB &settingsFile = settingsInOtherFile ? other : *m_db;
    // The settings object is shared by the whole program. Pointing it at the other database makes
    // the last row a case where the mark under this key belongs to a different file and has to
    // stay.
    DalvoProps::instance()->setDB(&settingsFile);
    addSheet(*m_db, QStringLiteral("Anna"), 1, 1, {10});
    // Anna's sheet gets id 1 and Bert's id 2, the highest. Once 2 is removed, the next insertion
    // is given 2 again, and a mark left behind would stick to the wrong sheet.
    const int id = addSheet(*m_db, QStringLiteral("Bert"), 1, 1, {10});
    const QByteArray key = MeldeListeDB::favoriteKey(id);
    QCOMPARE(key, QByteArray("Sk_Favorite_") + QByteArray::number(id));
    QVERIFY(DalvoProps::instance()->setInt(key.constData(), 1));
    if (!sabotage.isEmpty())
        QVERIFY(settingsFile.exec(sabotage));

    QCOMPARE(m_db->removeStarter(id), removed);
    ACCompetitorData entry;
    QCOMPARE(m_db->getACCompetitor(entry, id).found(), !removed);
    // The default of 0 stands for "no mark", so a removed setting and an unmarked sheet read
    // alike.
    QCOMPARE(StoredValues::settingInt(key.constData(), 0), markKept ? 1 : 0);
    if (removed && !markKept) {
        QCOMPARE(addSheet(*m_db, QStringLiteral("Successor"), 1, 1, {10}), id);
        QCOMPARE(StoredValues::settingInt(key.constData(), 0), 0);
    }
}

void TestMeldeListeDB::updateEntryReportsRealReason_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no id") << 0 << QString()
                           << QStringLiteral("updateACCompetitor(): Der angegebene Index ist ungültig (<=0).");
    // The trigger watches INSERT although an update is tested, because updating a sheet reaches
    // the table as an insertion. A trigger on UPDATE would not be the one this expected reason
    // relies on.
    QTest::newRow("failed statement")
        << 1
        << QStringLiteral("CREATE TRIGGER frozen BEFORE INSERT ON starter "
                          "BEGIN SELECT RAISE(ABORT, 'sheets are frozen'); END;")
        << QStringLiteral("updateACCompetitor(): sheets are frozen");
}

void TestMeldeListeDB::updateEntryReportsRealReason()
{
    QFETCH(int, id);
    QFETCH(QString, sabotage);
    QFETCH(QString, reason);
    ACCompetitorData entry = sheet(QStringLiteral("Anna"), 1, 1, {10});
    // Stored before the trigger exists and before the spy starts, so this insertion neither fails
    // nor counts as a signal. In a new file it gets id 1, the id used by the second row.
    QVERIFY(m_db->insertACCompetitor(entry) > 0);
    if (!sabotage.isEmpty())
        QVERIFY(m_db->exec(sabotage));
    entry.ID = id;
    QSignalSpy changed(m_db, &MeldeListeDB::signalStarterChanged);

    QVERIFY(!m_db->updateACCompetitor(entry));
    // The text is compared in full: the name of the operation followed by the real cause. A failed
    // update must also stay silent, as receivers would otherwise reload a sheet that has not
    // changed.
    QCOMPARE(m_db->lastError(), reason);
    QCOMPARE(changed.count(), 0);
}

void TestMeldeListeDB::readOneEntry()
{
    const int id = addSheet(*m_db, QStringLiteral("Anna"), 1, 1, {10});
    ACCompetitorData entry;
    QVERIFY(m_db->getACCompetitor(entry, id).found());
    QCOMPARE(entry.ID, id);
    QCOMPARE(entry.name, QStringLiteral("Anna"));

    // The entry still holds Anna's sheet from the reading above. A failed reading has to clear it,
    // so that the caller does not go on with the values of a different sheet; the same is checked
    // below by the ID for an id that is not stored.
    QVERIFY(m_db->getACCompetitor(entry, 0).missing());
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
    QVERIFY(entry.name.isEmpty());

    QVERIFY(m_db->getACCompetitor(entry, id + 100).missing());
    QCOMPARE(entry.ID, 0);
}

// ------------------------------------------------------------ teams

void TestMeldeListeDB::removeTeam()
{
    const int team = addTeam(*m_db, QStringLiteral("Vierer"), 4, {1, 2, 3, 4});
    // The last argument assigns the sheet to the team, and this assignment is what blocks the
    // removal, not the equal athletes.
    const int entry = addSheet(*m_db, QStringLiteral("Vierer"), 4, 1, {1, 2, 3, 4}, team);
    QSignalSpy removed(m_db, &MeldeListeDB::signalTeamRemoved);

    QVERIFY(!m_db->removeTeam(team));
    QCOMPARE(m_db->lastError(),
             QStringLiteral("Das Team kann nicht gelöscht werden, weil ihm noch Skarol zugeordnet sind!"));
    ACTeamData stored;
    QVERIFY(m_db->getTeam(stored, team).found());

    // With the sheet gone nothing refers to the team, and the same call that was refused above
    // succeeds. The single signal shows that the refused attempt announced nothing.
    QVERIFY(m_db->removeStarter(entry));
    QVERIFY(m_db->removeTeam(team));
    QCOMPARE(removed.count(), 1);
    QVERIFY(m_db->getTeam(stored, team).missing());

    QVERIFY(!m_db->removeTeam(0));
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
}

void TestMeldeListeDB::removeTeamReportsRealReason()
{
    const int team = addTeam(*m_db, QStringLiteral("Vierer"), 4, {1, 2, 3, 4});
    // No sheet belongs to this team, so the guard lets it pass and the deletion itself fails. The
    // reason must then be the one from the trigger, and no removal may be announced.
    QVERIFY(m_db->exec("CREATE TRIGGER keep BEFORE DELETE ON Teams "
                       "BEGIN SELECT RAISE(ABORT, 'teams are frozen'); END;"));
    QSignalSpy removed(m_db, &MeldeListeDB::signalTeamRemoved);
    QVERIFY(!m_db->removeTeam(team));
    QVERIFY2(m_db->lastError().contains(QStringLiteral("teams are frozen")), qPrintable(m_db->lastError()));
    QCOMPARE(removed.count(), 0);
}

void TestMeldeListeDB::assignCompetitorsToTeam()
{
    // The sheets differ from the team in one point each: A has the same athletes in another order,
    // B already belongs to a team, C has one other athlete, D has 5 in place of 4, and E agrees
    // fully. A and E are to be assigned.
    const int team = addTeam(*m_db, QStringLiteral("Vierer"), 4, {1, 2, 3, 4});
    const int other = addTeam(*m_db, QStringLiteral("Alt"), 4, {1, 2, 3, 4});
    const int reordered = addSheet(*m_db, QStringLiteral("A"), 4, 1, {4, 3, 2, 1});
    const int withTeam = addSheet(*m_db, QStringLiteral("B"), 4, 1, {1, 2, 3, 4}, other);
    const int otherAthletes = addSheet(*m_db, QStringLiteral("C"), 4, 1, {1, 2, 3, 5});
    const int otherDiscipline = addSheet(*m_db, QStringLiteral("D"), 5, 1, {1, 2, 3, 4});
    const int same = addSheet(*m_db, QStringLiteral("E"), 4, 1, {1, 2, 3, 4});
    QSignalSpy changed(m_db, &MeldeListeDB::signalStarterChanged);

    ACTeamData stored;
    QVERIFY(m_db->getTeam(stored, team).found());
    QCOMPARE(m_db->assignCompetitorsToTeam(stored), 2);

    RecordIds signalled = TestSupport::announcedIds(changed);
    // The order in which the sheets are announced is not part of what is tested, so the ids are
    // sorted before the comparison.
    std::sort(signalled.begin(), signalled.end());
    QCOMPARE(signalled, QList<int>({reordered, same}));
    // Pairs of sheet and the team it must have afterwards. B keeps its earlier team, and 0 means
    // that C and D still have none.
    const QList<QPair<int, int>> expected{{reordered, team}, {withTeam, other}, {otherAthletes, 0},
                                          {otherDiscipline, 0}, {same, team}};
    for (const auto &pair : expected) {
        ACCompetitorData entry;
        QVERIFY(m_db->getACCompetitor(entry, pair.first).found());
        QCOMPARE(entry.team.ID, pair.second);
    }

    // This team was built in memory and never stored, so it has no id that sheets could refer to.
    // The result is -1, distinct from 0 for a team without matching sheets.
    ACTeamData unsaved = MeldeFixture::team(QStringLiteral("Neu"), 4, {1, 2, 3, 4});
    QCOMPARE(m_db->assignCompetitorsToTeam(unsaved), -1);
}

// Every entry goes through the (overridable) update of the database; when
// one is refused, none is assigned, nothing is announced and the reason is
// the refusal's.
void TestMeldeListeDB::assignStoresThroughOwnUpdate()
{
    // Ends the ordinary fixture before the one with the refusing database is made. From here on
    // m_db, m_dir and m_dialogs point to nothing, so the test works with the local fixture alone.
    m_fixture.reset();
    TestSupport::DatabaseFixture<RefusingMeldeListeDB> fixture(QStringLiteral("refusing.ldb"));
    QVERIFY(fixture.opened);
    RefusingMeldeListeDB &db = fixture.db;
    const int team = addTeam(db, QStringLiteral("Vierer"), 4, {1, 2, 3, 4});
    const int first = addSheet(db, QStringLiteral("A"), 4, 1, {1, 2, 3, 4});
    const int second = addSheet(db, QStringLiteral("B"), 4, 1, {4, 3, 2, 1});
    QSignalSpy changed(&db, &MeldeListeDB::signalStarterChanged);
    ACTeamData stored;
    QVERIFY(db.getTeam(stored, team).found());

    QCOMPARE(db.assignCompetitorsToTeam(stored), -1);
    // Two calls for two matching sheets: the first was passed on, the second refused. It also
    // shows that storing the sheets above did not go through the overridden update, or the count
    // would be higher.
    QCOMPARE(db.calls, 2);
    QVERIFY2(db.lastError().contains(QStringLiteral("refused by the test")), qPrintable(db.lastError()));
    QCOMPARE(changed.count(), 0);
    for (int id : {first, second}) {
        ACCompetitorData entry;
        QVERIFY(db.getACCompetitor(entry, id).found());
        // The first sheet had been updated before the refusal, so the 0 here means that its
        // assignment was taken back.
        QCOMPARE(entry.team.ID, 0);
    }

    // The counter stands at 2 and goes on from there; calls 3 and 4 are below 100 and reach the
    // real update. The same assignment now succeeds, so the failure before left nothing that
    // stands in its way.
    db.refuseFrom = 100;
    QCOMPARE(db.assignCompetitorsToTeam(stored), 2);
    QCOMPARE(TestSupport::announcedIds(changed), (RecordIds{first, second}));
}

QTEST_MAIN(TestMeldeListeDB)
#include "TestMeldeListeDB.moc"
