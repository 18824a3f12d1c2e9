/*
 * Runs AddressDB against real database files in a temporary directory and checks what it stores,
 * reports and announces. Each test starts on a freshly created address file from init(); tests
 * about foreign, damaged or older files build those with a plain DalvoDB, let it go out of scope,
 * and then open the file as AddressDB. Results are read back through the class itself, through raw
 * rows, by file hash, and by spies on its signals, the captured log and the scripted dialogs. The
 * tests share only the fixture members, which are renewed for every run.
 */
#include "StoredValues.h"
#include "db/AddressDB.h"
#include "db/DalvoHelpers.h"
#include "files/RichText.h"
#include "Announced.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Records what the type check left behind, before open() closes the file.
class ProbedAddressDB : public AddressDB
{
public:
    // open() reaches this override in place of the base check, which does the work; the lock
    // states are copied while the check's result is still on its way back to open().
    bool checkDBType() override
    {
        const bool ok = AddressDB::checkDBType();
        readLockedAfterCheck = isReadLocked();
        writeLockedAfterCheck = isWriteLocked();
        return ok;
    }
    bool readLockedAfterCheck = false;
    bool writeLockedAfterCheck = false;
};

// A derived database that refuses to remove one person.
class GuardedAddressDB : public AddressDB
{
public:
    // Stands in for a subclass with rules of its own. A refusal sets the error text and returns
    // false without calling the base, so the row stays; any other id takes the normal path.
    bool removeSportler(int id) override
    {
        if (id == guarded) {
            setLastError(QStringLiteral("still on a score sheet"));
            return false;
        }
        return AddressDB::removeSportler(id);
    }
    int guarded = 0;
};

// The ID keeps its default, which updateAthlete() refuses. A test must therefore insert the person
// or set an ID before updating it.
Athlete person(const QString &first, const QString &last, int club = 0, int roles = 1)
{
    Athlete a;
    a.setVorname(first);
    a.setNachname(last);
    a.clubID = club;
    a.attributes = roles;
    return a;
}

// Stores a person under a chosen id.
void storeWithId(AddressDB &db, int id, const QString &last, int club = 0)
{
    // updateAthlete() with an ID not yet stored creates the row, which insertAthlete() cannot do
    // for a chosen ID. A QVERIFY failing in here marks the test as failed but returns from this
    // helper only, so the calling test runs on.
    Athlete a = person(QStringLiteral("Anna"), last, club);
    a.ID = id;
    QVERIFY(db.updateAthlete(a));
}

// The raw rows, every column as text, ordered by ID so that two readings can be compared. When the
// query fails the error becomes the single row, so a comparison of contents shows the reason in
// its output.
QList<QStringList> rows(AddressDB &db, const QString &table)
{
    QueryResult result;
    if (!db.query(QStringLiteral("SELECT * FROM %1 ORDER BY ID;").arg(table), result))
        return {{QStringLiteral("not read: ") + db.lastError()}};
    return result.rows;
}

// Compares whole files, so even a write that leaves the rows alike is noticed. Take it while no
// test object has the file open, since changes may otherwise not have reached the file yet.
QByteArray fileHash(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and again for each of its data
// rows, so no row sees what another one stored.
class TestAddressDB : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileGetsTablesInOrder();
    void foreignFilesAreRefused_data();
    void foreignFilesAreRefused();
    void incompleteFileIsLeftUnchanged_data();
    void incompleteFileIsLeftUnchanged();
    void fileSqliteOnlyReadsIsWriteLocked();
    void legacyTablesAreUpgradedOnce();
    void upgradeOfWriteLockedFileDoesNothing();
    void partialPersonTablesAreCompleted_data();
    void partialPersonTablesAreCompleted();

    void personWritesEmitSignals();
    void failedInsertEmitsNothing();
    void insertWritesNullId();
    void personWithoutRolesStoresEmptyText();
    void updateWithoutIdIsRefused();
    void failedUpdateStatementTellsWhy();
    void failureAfterRefusalTellsWhy_data();
    void failureAfterRefusalTellsWhy();
    void personQueries();
    void personsReadByIds_data();
    void personsReadByIds();
    void birthDateEncodings_data();
    void birthDateEncodings();
    void clubWritesEmitSignals();
    void competitionWrites();

    void joinSportler_data();
    void joinSportler();
    void refusedJoinIsReportedAsFailure();
    void clubRemovalGuard();
    void clubRemovalFailsClosed();
    void expandedAthlete();

    // QtTest pairs a test with the slot of the same name plus _data, and does not run a _data slot
    // as a test. This one has no partner of its own; the three slots below forward to it to share
    // one table of texts.
    void hostileTexts_data();
    void hostilePersonNames();
    void hostilePersonNames_data() { hostileTexts_data(); }
    void hostileClubNames();
    void hostileClubNames_data() { hostileTexts_data(); }
    void hostileCompetitionTexts();
    void hostileCompetitionTexts_data() { hostileTexts_data(); }

    void fieldLabels_data();
    void fieldLabels();

private:
    QString fileName() const { return m_dir->path(QStringLiteral("address.ldb")); }

    // Owns the directory, the dialogs and the database. The three raw pointers below point into it
    // and are valid only from init() to cleanup().
    std::unique_ptr<TestSupport::DatabaseFixture<AddressDB>> m_fixture;
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    AddressDB *m_db = nullptr;
};

void TestAddressDB::init()
{
    m_fixture.reset(new TestSupport::DatabaseFixture<AddressDB>(QStringLiteral("address.ldb")));
    // A failed check in init() makes QtTest skip the test function, so no test runs on a database
    // that did not open.
    QVERIFY(m_fixture->opened);
    m_dir = &m_fixture->dir;
    m_dialogs = &m_fixture->dialogs;
    m_db = &m_fixture->db;
}

void TestAddressDB::cleanup()
{
    // Destroying the fixture here leaves the raw pointers dangling until the next init() sets them
    // again, so nothing may use them in between.
    m_fixture.reset();
}

void TestAddressDB::newFileGetsTablesInOrder()
{
    QStringList tables;
    QVERIFY(m_db->tableList(tables));
    // The order counts here as well as the names: QCOMPARE on the lists fails if the same tables
    // come in another sequence.
    QCOMPARE(tables, (QStringList{QStringLiteral("Descriptor"), QStringLiteral("vereine"),
                                             QStringLiteral("sportler"), QStringLiteral("namen"),
                                             QStringLiteral("wettkampf")}));
    QCOMPARE(StoredValues::magic(*m_db), 940829);
    QCOMPARE(m_dialogs->count(), 0);
    QueryResult columns;
    QVERIFY(m_db->columns("sportler", columns));
    // 17 is the twelve columns of the oldest person table plus the five newer ones, the same
    // twelve and five that the upgrade tests below work with.
    QCOMPARE(columns.names.size(), 17);
}

void TestAddressDB::foreignFilesAreRefused_data()
{
    QTest::addColumn<int>("magic");
    // -1 is no magic number but the sign to write none, which leaves a file with a table and no
    // descriptor.
    QTest::newRow("tables without descriptor") << -1;
    QTest::newRow("registration database") << 640111;
    QTest::newRow("rulebook") << 640925;
}

void TestAddressDB::foreignFilesAreRefused()
{
    QFETCH(int, magic);
    const QString name = m_dir->path(QStringLiteral("foreign.ldb"));
    {
        // The block ends the plain connection before the file is opened as an address database, so
        // the two never hold it at once.
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        QVERIFY(plain.exec("CREATE TABLE other ( x INTEGER );"));
        if (magic != -1)
            QVERIFY(plain.setMagic(magic));
    }
    ProbedAddressDB db;
    TestSupport::LogCapture log;
    QVERIFY(!db.open(name, false));
    QCOMPARE(db.lastError(), DalvoDB::errorText(8));
    QVERIFY(log.texts().contains(DalvoDB::errorText(8)));
    // Both locks are already set when the check returns, so nothing that runs between the check
    // and the closing of the file can read or write foreign data.
    QVERIFY(db.readLockedAfterCheck);
    QVERIFY(db.writeLockedAfterCheck);

    DalvoDB plain;
    QVERIFY(plain.open(name, false));
    // Looks at the refused file once more through the plain class: had the open gone on to create
    // its tables, sportler would be among them.
    QStringList tables;
    QVERIFY(plain.tableList(tables));
    QCOMPARE(tables.contains(QStringLiteral("sportler")), false);
}

void TestAddressDB::incompleteFileIsLeftUnchanged_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("missing");
    QTest::newRow("no clubs") << QStringLiteral("vereine") << QStringLiteral("vereine");
    QTest::newRow("no persons") << QStringLiteral("sportler") << QStringLiteral("sportler");
}

// Without its main tables a file of our type is refused before anything is
// written to it, and the message names what is missing.
void TestAddressDB::incompleteFileIsLeftUnchanged()
{
    QFETCH(QString, drop);
    QFETCH(QString, missing);
    m_db->close();
    {
        DalvoDB plain;
        QVERIFY(plain.open(fileName(), false));
        // namen and wettkampf go as well, so that an open which adds missing tables before it
        // checks the main ones would have something to write, and the hash would change.
        QVERIFY(plain.exec(QStringLiteral("DROP TABLE namen; DROP TABLE wettkampf; DROP TABLE %1;").arg(drop)));
    }
    const QByteArray before = fileHash(fileName());
    AddressDB db;
    QVERIFY(!db.open(fileName(), false));
    // The message begins with the general text for error 8 and goes on with details, so it is
    // checked in two parts.
    QVERIFY(db.lastError().startsWith(DalvoDB::errorText(8)));
    QVERIFY(db.lastError().contains(missing));
    // The dialog shows rich text: the error goes through richTextValue() so that its characters
    // are not taken for markup, and a <br> parts it from the file name.
    QCOMPARE(m_dialogs->lastText(), fileName() + QStringLiteral("<br>") + richTextValue(db.lastError()));
    db.close();
    QCOMPARE(fileHash(fileName()), before);
}

// A file SQLite can only read (here: written by a newer SQLite that marks
// it read-only for older ones) opens write-locked, whatever the file's
// permissions say.
void TestAddressDB::fileSqliteOnlyReadsIsWriteLocked()
{
    m_db->close();
    {
        QFile file(fileName());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Byte 18 of a SQLite header is the file format write version. SQLite knows 1 and 2; a
        // larger value, here 3, makes it treat the file as read-only. Byte 19, the read version,
        // is left alone, so the file can still be read.
        QVERIFY(file.seek(18));
        QCOMPARE(file.write("\x03", 1), qint64(1));
    }
    const QByteArray before = fileHash(fileName());
    AddressDB db;
    // false asks for a writable open, so the lock found on the next line can only come from the
    // file itself.
    QVERIFY(db.open(fileName(), false));
    QVERIFY(db.isWriteLocked());
    QCOMPARE(StoredValues::magic(db), 940829);
    db.close();
    QCOMPARE(fileHash(fileName()), before);
}

void TestAddressDB::legacyTablesAreUpgradedOnce()
{
    const QString name = m_dir->path(QStringLiteral("legacy.ldb"));
    {
        DalvoDB plain;
        QVERIFY(plain.open(name, false));
        QVERIFY(plain.setMagic(940829));
        // The twelve columns of the oldest person table. Jahrgang holds a plain year here: 1998
        // must be read as 1 January 1998 after the upgrade, and 0 as no birth date.
        QVERIFY(plain.exec(
            "CREATE TABLE sportler ( Verein INTEGER,ID INTEGER PRIMARY KEY,Jahrgang INTEGER,"
            "Lizense VARCHAR(12),Vorname VARCHAR(32),Nachname  VARCHAR(32),m_w CHAR,PLZ VARCHAR(10),"
            "Ort VARCHAR(32),Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64) ) ;"));
        QVERIFY(plain.exec("INSERT INTO sportler VALUES (3, 1, 1998, '', 'Anna', 'Alt', 'w', '', 'Ulm', '', '', '');"
                           "INSERT INTO sportler VALUES (3, 2, 0, '', 'Ben', 'Alt', 'm', '', 'Ulm', '', '', '');"));
        // Fachwart holds the contact in one text, last name first. After the upgrade "Meier, Hans"
        // must give Meier as the last name of the contact.
        QVERIFY(plain.exec("CREATE TABLE vereine ( ID INTEGER PRIMARY KEY,Name VARCHAR(32),Verband VARCHAR(32),"
                           "Nummer VARCHAR(16),Fachwart VARCHAR(32),PLZ VARCHAR(10),Ort VARCHAR(32),"
                           "Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64),Fax VARCHAR(32) ) ;"
                           "INSERT INTO vereine VALUES (3, 'RSV Alt', 'Hessen', '7', 'Meier, Hans', '', '', '', '', '', '');"));
    }
    TestSupport::LogCapture log;
    AddressDB db;
    QVERIFY(db.open(name, false));
    // One logged ALTER for each of the five newer person columns; the club table's changes are
    // logged under another text and counted apart.
    QCOMPARE(log.count(QStringLiteral("ALTER TABLE sportler ADD COLUMN")), 5);
    QVERIFY(log.texts().contains(QStringLiteral("ALTER TABLE sportler ADD COLUMN Attributes VARCHAR (32);")));
    QCOMPARE(log.count(QStringLiteral("ALTER Club")), 2);
    // A single notice covers the person and the club table together, however many columns were
    // added.
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Sportler Daten"));
    QCOMPARE(m_dialogs->requests.first().icon, QMessageBox::Information);

    DalvoDBList<Athlete> athletes;
    QVERIFY(db.getAthletes(athletes, nullptr, 0));
    QCOMPARE(athletes.size(), 2);
    QCOMPARE(athletes.at(0).birthDate, QDate(1998, 1, 1));
    QVERIFY(!athletes.at(1).birthDate.isValid());
    Club club;
    QVERIFY(db.getVerein(club, 3).found());
    QCOMPARE(club.contact.Nachname, QStringLiteral("Meier"));

    QStringList tables;
    QVERIFY(db.tableList(tables));
    db.close();
    // The captured log is emptied so that only the second open counts, while the dialog count is
    // not: it still being 1 shows that no second notice came.
    log.clear();
    QVERIFY(db.open(name, false));
    QCOMPARE(log.count(QStringLiteral("ALTER")), 0);
    QCOMPARE(m_dialogs->count(), 1);
    QStringList reopened;
    QVERIFY(db.tableList(reopened));
    QCOMPARE(reopened, tables);
}

void TestAddressDB::upgradeOfWriteLockedFileDoesNothing()
{
    m_db->close();
    {
        DalvoDB plain;
        QVERIFY(plain.open(fileName(), false));
        // Gives the upgrade something to do, so that its doing nothing can be seen.
        QVERIFY(plain.exec("DROP TABLE namen;"));
    }
    AddressDB readOnly;
    QVERIFY(readOnly.open(fileName(), true));
    // Skipping the work counts as success: a write-locked file must not fail to open because it
    // lacks a newer table.
    QVERIFY(readOnly.upgradeDB());
    QVERIFY(!StoredValues::hasTable(readOnly, QStringLiteral("namen")));
}

void TestAddressDB::partialPersonTablesAreCompleted_data()
{
    QTest::addColumn<QStringList>("dropped"); // the newer columns the file lacks
    QTest::addColumn<int>("alters");

    // Listed from the last column to the first, so mid(0, n) always cuts n columns off the end, as
    // an older file would lack them. mid(0, 3), for example, drops Attributes, EmergencyPhone and
    // POC and leaves Nation and Language.
    const QStringList all{"Attributes", "EmergencyPhone", "POC", "Language", "Nation"};
    QTest::newRow("first twelve columns") << all << 5;
    QTest::newRow("with Nation") << QStringList(all.mid(0, 4)) << 4;
    // An older program stopped after the first of the three columns that
    // belong together.
    QTest::newRow("with Language alone") << QStringList(all.mid(0, 3)) << 3;
    QTest::newRow("all but the roles") << QStringList(all.mid(0, 1)) << 1;
}

// Whatever newer columns a file lacks, it ends with all of them in their
// order, so that rows read and write by position as in a new file.
void TestAddressDB::partialPersonTablesAreCompleted()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, alters);
    Athlete old = person(QStringLiteral("Anna"), QStringLiteral("Alt"));
    old.Ort = QStringLiteral("Ulm");
    const int oldId = m_db->insertAthlete(old);
    QVERIFY(oldId > 0);
    QueryResult current;
    // The column names of a complete table, taken before any are dropped, are the pattern the
    // upgraded table must match in order too.
    QVERIFY(m_db->columns("sportler", current));
    m_db->close();
    {
        DalvoDB plain;
        QVERIFY(plain.open(fileName(), false));
        for (const QString &column : dropped)
            QVERIFY(plain.exec(QStringLiteral("ALTER TABLE sportler DROP COLUMN %1;").arg(column)));
    }
    TestSupport::LogCapture log;
    QVERIFY(m_db->open(fileName(), false));
    QCOMPARE(log.count(QStringLiteral("ALTER TABLE sportler ADD COLUMN")), alters);
    QCOMPARE(m_dialogs->count(), 1);
    QueryResult upgraded;
    QVERIFY(m_db->columns("sportler", upgraded));
    QCOMPARE(upgraded.names, current.names);

    // Every newer column gets a different value, so two columns swapped in a write or a read by
    // position would show up below.
    Athlete fresh = person(QStringLiteral("Ben"), QStringLiteral("Neu"), 0, Athlete::RoleCommissaire);
    fresh.Nation = QStringLiteral("GER");
    fresh.Language = QStringLiteral("de");
    fresh.POC = QStringLiteral("Carla Neu");
    fresh.EmergencyPhone = QStringLiteral("0731 1");
    const int freshId = m_db->insertAthlete(fresh);
    QVERIFY2(freshId > 0, qPrintable(m_db->lastError()));
    Athlete read;
    QVERIFY(m_db->getAthlete(read, freshId).found());
    QCOMPARE(read.Nation, fresh.Nation);
    QCOMPARE(read.Language, fresh.Language);
    QCOMPARE(read.POC, fresh.POC);
    QCOMPARE(read.EmergencyPhone, fresh.EmergencyPhone);
    QCOMPARE(read.attributes, fresh.attributes);
    QVERIFY(m_db->getAthlete(read, oldId).found());
    QCOMPARE(read.Ort, QStringLiteral("Ulm"));
    // Each data row drops Attributes, so the role stored with this person is gone from the file. A
    // person from before the roles must still come back as an athlete, or the lists of athletes
    // would lose them.
    QCOMPARE(read.attributes, int(Athlete::RoleAthlete));
}

void TestAddressDB::personWritesEmitSignals()
{
    QSignalSpy changed(m_db, &AddressDB::signalSportlerChanged);
    QSignalSpy removed(m_db, &AddressDB::signalSportlerRemoved);
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"));
    const int id = m_db->insertAthlete(a);
    QVERIFY(id > 0);
    // The insert writes the new ID back into the record, which is what lets the same object be
    // updated a few lines on.
    QCOMPARE(a.ID, id);
    a.setOrt(QStringLiteral("Ulm"));
    QVERIFY(m_db->updateAthlete(a));
    // One announcement from the insert and one from the update, both with the same id; a removal
    // is announced by its own signal.
    QCOMPARE(TestSupport::announcedIds(changed), (RecordIds{id, id}));
    QVERIFY(m_db->removeSportler(id));
    QCOMPARE(TestSupport::announcedIds(removed), RecordIds{id});
    QVERIFY(!m_db->removeSportler(0));
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
    QCOMPARE(removed.size(), 1);
}

void TestAddressDB::failedInsertEmitsNothing()
{
    QSignalSpy persons(m_db, &AddressDB::signalSportlerChanged);
    QSignalSpy clubs(m_db, &AddressDB::signalVereinChanged);
    QSignalSpy competitions(m_db, &AddressDB::signalWettkampfChanged);
    // With the tables gone the statements themselves fail, unlike records refused for a missing
    // ID, which do not get as far as the database.
    QVERIFY(m_db->exec("DROP TABLE sportler; DROP TABLE vereine; DROP TABLE wettkampf;"));
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"));
    QCOMPARE(m_db->insertAthlete(a), -1);
    QCOMPARE(a.ID, -1);
    Club c;
    QCOMPARE(m_db->insertVerein(c), -1);
    Competition w;
    QCOMPARE(m_db->insertCompetition(w), -1);
    QCOMPARE(persons.size() + clubs.size() + competitions.size(), 0);
}

void TestAddressDB::insertWritesNullId()
{
    storeWithId(*m_db, 57, QStringLiteral("Siebenundfünfzig"));
    Athlete a = person(QStringLiteral("Ben"), QStringLiteral("Neu"));
    a.ID = 57;
    const int id = m_db->insertAthlete(a);
    // An ID already in the record is not used: kept, 57 would clash with the stored person. SQLite
    // picks a free one instead, such as 58, the largest plus one.
    QVERIFY(id > 0 && id != 57);
    Athlete kept;
    QVERIFY(m_db->getAthlete(kept, 57).found());
    QCOMPARE(kept.Nachname, QStringLiteral("Siebenundfünfzig"));

    Club c;
    c.ID = 5;
    c.setName(QStringLiteral("RSV Alpha"));
    QVERIFY(m_db->insertVerein(c) > 0);
    // The record carries the ID of the first insert by now, and inserting it again still makes a
    // second club.
    QVERIFY(m_db->insertVerein(c) != 5);
    Club missing;
    missing.ID = 99;
    // An update with an ID that is not stored creates the record and does not fail, which other
    // tests here use to place records under fixed IDs.
    QVERIFY(m_db->updateVerein(missing));
    QVERIFY(m_db->getVerein(c, 99).found());
}

void TestAddressDB::failedUpdateStatementTellsWhy()
{
    Competition w;
    w.ID = 1;
    w.Name = QStringLiteral("Pokal");
    QVERIFY(m_db->exec("DROP TABLE wettkampf;"));
    QSignalSpy changed(m_db, &AddressDB::signalWettkampfChanged);
    QVERIFY(!m_db->updateCompetition(w));
    // The text names the operation first and then gives SQLite's own message, so a report tells
    // both what was tried and why it failed.
    QCOMPARE(m_db->lastError(), QStringLiteral("updateCompetition(): no such table: wettkampf"));
    QCOMPARE(changed.size(), 0);
}

// A record refused once (no id) must not carry that refusal into the
// report of a later failure of the database.
void TestAddressDB::failureAfterRefusalTellsWhy_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("operation");
    QTest::newRow("person") << QStringLiteral("sportler") << QStringLiteral("updateAthlete");
    QTest::newRow("club") << QStringLiteral("vereine") << QStringLiteral("updateVerein");
    QTest::newRow("competition") << QStringLiteral("wettkampf") << QStringLiteral("updateCompetition");
}

void TestAddressDB::failureAfterRefusalTellsWhy()
{
    QFETCH(QString, table);
    QFETCH(QString, operation);
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"));
    Club c;
    c.setName(QStringLiteral("RV Nord"));
    Competition w;
    w.Name = QStringLiteral("Pokal");
    // The same record objects serve both calls on purpose: a refusal leaves its error code in the
    // record, and the second call has to get past that.
    const auto update = [&] {
        if (table == QLatin1String("sportler"))
            return m_db->updateAthlete(a);
        if (table == QLatin1String("vereine"))
            return m_db->updateVerein(c);
        return m_db->updateCompetition(w);
    };
    QVERIFY(!update());
    // With an ID set the records are no longer refused, so the next failure comes from the missing
    // table, and its text must not mention the missing ID.
    a.ID = c.ID = w.ID = 1;
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE %1;").arg(table)));
    QVERIFY(!update());
    QCOMPARE(m_db->lastError(), operation + QStringLiteral("(): no such table: ") + table);
}

void TestAddressDB::personWithoutRolesStoresEmptyText()
{
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"), 0, 0);
    QVERIFY(m_db->insertAthlete(a) > 0);
    QueryResult result;
    // An empty QString compares equal to a null one, so the value alone might not tell empty text
    // from NULL. typeof() can: it gives "text" for the first and "null" for the second.
    QVERIFY(m_db->query("SELECT typeof(Attributes), Attributes FROM sportler;", result));
    QCOMPARE(result.rows, QList<QStringList>({{QStringLiteral("text"), QString()}}));
}

void TestAddressDB::updateWithoutIdIsRefused()
{
    QSignalSpy changed(m_db, &AddressDB::signalSportlerChanged);
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"));
    QVERIFY(!m_db->updateAthlete(a));
    // The refusal is noted in two places, as a code in the record and as a text in the database,
    // where the operation's name comes first. The refused removals in this class give the bare
    // text.
    QCOMPARE(a.errorCode, 9);
    QCOMPARE(m_db->lastError(), QStringLiteral("updateAthlete(): ") + DalvoDB::errorText(9));
    Club c;
    QVERIFY(!m_db->updateVerein(c));
    QCOMPARE(m_db->lastError(), QStringLiteral("updateVerein(): ") + DalvoDB::errorText(9));
    Competition w;
    QVERIFY(!m_db->updateCompetition(w));
    QCOMPARE(m_db->lastError(), QStringLiteral("updateCompetition(): ") + DalvoDB::errorText(9));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(rows(*m_db, QStringLiteral("sportler")).size(), 0);
}

// The persons of a list of ids are read a group of ids at a time: every
// stored one comes once, whatever group it falls in, and ids of no person
// (0, gone, unknown) and repeated ids add nothing.
void TestAddressDB::personsReadByIds_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<int>("found");

    QTest::newRow("none asked") << 3 << QList<int>{} << 0;
    QTest::newRow("some of few") << 3 << QList<int>{3, 1} << 2;
    QTest::newRow("no person among them") << 3 << QList<int>{0, -4, 999} << 0;
    QList<int> twoGroups;
    for (int id = 1; id <= 130; ++id)
        twoGroups << id;
    // Asks for 1 to 130 with only 100 stored, so the 30 ids at the end must add nothing.
    QTest::newRow("more than a group, the last ones unknown") << 100 << twoGroups << 100;
    // Ids 1 to 70 twice over, 140 asked in all. The second 70 must not bring their persons again,
    // so 70 are found.
    QList<int> repeated = twoGroups.mid(0, 70) + twoGroups.mid(0, 70);
    QTest::newRow("ids repeated across groups") << 100 << repeated << 70;
}

void TestAddressDB::personsReadByIds()
{
    QFETCH(int, stored);
    QFETCH(QList<int>, asked);
    QFETCH(int, found);
    QVERIFY(m_db->beginTransaction());
    for (int i = 0; i < stored; ++i) {
        Athlete a = person(QStringLiteral("Vorname%1").arg(i), QStringLiteral("Nachname%1").arg(i));
        // In a fresh file the IDs run from 1 without gaps. The checks below build on that: the
        // person with ID 5 must be "Vorname4".
        QCOMPARE(m_db->insertAthlete(a), i + 1);
    }
    QVERIFY(m_db->commitTransaction());

    DalvoDBList<Athlete> list;
    // Someone already in the list shows that it is emptied first, even when no ids are asked for;
    // otherwise this person would fail both the ID check and the count.
    list << person(QStringLiteral("Vorher"), QStringLiteral("Da"));
    QVERIFY(m_db->getPersonsOf(list, asked));
    QSet<int> ids;
    for (const Athlete &a : qAsConst(list)) {
        QVERIFY(asked.contains(a.ID));
        QCOMPARE(a.Vorname, QStringLiteral("Vorname%1").arg(a.ID - 1));
        ids.insert(a.ID);
    }
    // The set drops repeats and the list does not, so equal sizes mean that no person came twice.
    QCOMPARE(ids.size(), list.size());
    QCOMPARE(list.size(), found);
}

void TestAddressDB::personQueries()
{
    Athlete anna = person(QStringLiteral("Anna"), QStringLiteral("Zett"), 2, 1);
    anna.gender = 2;
    Athlete ben = person(QStringLiteral("Ben"), QStringLiteral("Alpha"), 1, 2);
    Athlete carl = person(QStringLiteral("Carl"), QStringLiteral("Mitte"), 1, 1);
    QVERIFY(m_db->insertAthlete(anna) > 0 && m_db->insertAthlete(ben) > 0 && m_db->insertAthlete(carl) > 0);

    DalvoDBList<Athlete> list;
    QVERIFY(Athlete::query(m_db, list, nullptr, 0, 1));
    QCOMPARE(list.size(), 3);
    // Alpha was stored second but comes first, so the list is not in the order of insertion.
    QCOMPARE(list.at(0).Nachname, QStringLiteral("Alpha"));
    QVERIFY(m_db->getAthletes(list, nullptr, 0));
    // Athlete::query() gives all three, while getAthletes() leaves out Ben, whose role is 2 and
    // not 1.
    QCOMPARE(list.size(), 2);

    Athlete pattern;
    pattern.clubID = 1;
    QVERIFY(m_db->getAthletes(list, &pattern, 0));
    // Ben and Carl are both in club 1, but Ben is no athlete, so the pattern and the role together
    // leave Carl.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).Vorname, QStringLiteral("Carl"));
    // A clubID of 0 in a pattern does not narrow the search: Anna is found by her gender although
    // she is in club 2.
    pattern.clubID = 0;
    pattern.gender = 2;
    QVERIFY(Athlete::query(m_db, list, &pattern, 0, 0));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).attributes, 1);

    Athlete out = anna;
    QVERIFY(m_db->getAthlete(out, 0).missing());
    QVERIFY(m_db->getAthlete(out, 999).missing());
    // A lookup that finds nothing must leave the caller's record as it was, whether the ID is 0 or
    // merely unknown.
    QCOMPARE(out, anna);
}

void TestAddressDB::birthDateEncodings_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("readBack");
    QTest::newRow("a day") << QDate(2001, 3, 14) << QDate(2001, 3, 14);
    QTest::newRow("before 1970") << QDate(1965, 7, 1) << QDate(1965, 7, 1);
    // This one day reads back like a missing date, so the test pins the limit down; days before
    // it, such as in 1965, are kept.
    QTest::newRow("1 January 1970 cannot be stored") << QDate(1970, 1, 1) << QDate();
    QTest::newRow("none") << QDate() << QDate();
}

void TestAddressDB::birthDateEncodings()
{
    QFETCH(QDate, date);
    QFETCH(QDate, readBack);
    Athlete a = person(QStringLiteral("Anna"), QStringLiteral("Muster"));
    a.birthDate = date;
    QVERIFY(m_db->insertAthlete(a) > 0);
    Athlete read;
    QVERIFY(m_db->getAthlete(read, a.ID).found());
    QCOMPARE(read.birthDate, readBack);
    // Column 0 is Verein, the club, which stays 0 for a person without one, whatever the birth
    // date.
    QCOMPARE(rows(*m_db, QStringLiteral("sportler")).first().at(0), QStringLiteral("0"));
}

void TestAddressDB::clubWritesEmitSignals()
{
    QSignalSpy changed(m_db, &AddressDB::signalVereinChanged);
    QSignalSpy removed(m_db, &AddressDB::signalVereinRemoved);
    Club c;
    c.setName(QStringLiteral("RSV Alpha"));
    c.Verband = QStringLiteral("Hessen");
    const int id = m_db->insertVerein(c);
    QVERIFY(id > 0);
    QVERIFY(m_db->updateVerein(c));
    QCOMPARE(changed.size(), 2);
    Club read;
    QVERIFY(m_db->getVerein(read, id).found());
    // The whole record is compared, so a field lost on the way to the file or back fails here.
    QCOMPARE(read, c);
    QVERIFY(m_db->removeVerein(id));
    QCOMPARE(TestSupport::announcedIds(removed), RecordIds{id});
    QVERIFY(m_db->getVerein(read, id).missing());
}

void TestAddressDB::competitionWrites()
{
    QSignalSpy changed(m_db, &AddressDB::signalWettkampfChanged);
    QSignalSpy removed(m_db, &AddressDB::signalWettkampfRemoved);
    Competition w;
    QVERIFY(!w.isValid());
    w.Datum = QDate(2024, 6, 22);
    w.Ort = QStringLiteral("Ulm");
    w.Name = QStringLiteral("Pokal");
    QVERIFY(w.isValid());
    const int id = m_db->insertCompetition(w);
    QVERIFY(id > 0);
    // Noon UTC of 22 June 2024 in seconds since 1970: midnight is 1719014400, and twelve hours add
    // 43200. Noon lies half a day from either change of date, so a moderate time zone offset does
    // not move it to another day.
    QCOMPARE(rows(*m_db, QStringLiteral("wettkampf")).first().at(1), QStringLiteral("1719057600"));
    Competition undated;
    undated.Name = QStringLiteral("Ohne Datum");
    QVERIFY(m_db->insertCompetition(undated) > 0);
    QCOMPARE(changed.size(), 2);

    QList<Competition> list;
    QVERIFY(m_db->getCompetitions(list, nullptr));
    QCOMPARE(list.size(), 2);
    // A competition without a date is stored and must come back without one, not as some day near
    // 1970.
    QVERIFY(!list.at(1).Datum.isValid());
    Competition read;
    QVERIFY(m_db->getCompetition(read, id).found());
    QCOMPARE(read.Datum, w.Datum);
    QVERIFY(m_db->getCompetition(read, 999).missing());

    QVERIFY(m_db->removeWettkampf(id));
    QCOMPARE(removed.size(), 1);
    QVERIFY(!m_db->removeWettkampf(0));
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
}

void TestAddressDB::joinSportler_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("joined");
    // The lower ID survives in whichever order the two are given. With equal IDs, or with 0 for
    // one of them, nobody is removed and the ID of the real person is returned.
    QTest::newRow("higher id removed") << 5 << 3 << 3 << true;
    QTest::newRow("order of arguments") << 3 << 5 << 3 << true;
    QTest::newRow("same id") << 4 << 4 << 4 << false;
    QTest::newRow("first missing") << 0 << 7 << 7 << false;
    QTest::newRow("second missing") << 7 << 0 << 7 << false;
}

void TestAddressDB::joinSportler()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, kept);
    QFETCH(bool, joined);
    for (int id : {3, 4, 5, 7})
        storeWithId(*m_db, id, QStringLiteral("Nr%1").arg(id));
    QSignalSpy removed(m_db, &AddressDB::signalSportlerRemoved);
    TestSupport::LogCapture log;
    // Set to the opposite of what is expected, so a call that leaves the flag untouched fails the
    // check after it.
    m_db->joinFlag = !joined;
    QCOMPARE(m_db->joinSportler(a, b), kept);
    QCOMPARE(m_db->joinFlag, joined);
    // For 5 and 3 the line names 5, the higher ID. It must be absent when nothing was joined,
    // while the summary checked next is logged in both cases.
    QCOMPARE(log.texts().contains(QStringLiteral("doing joinSportler removing ID=%1").arg(qMax(a, b))),
             joined);
    QVERIFY(log.texts().contains(QStringLiteral("Sportler %1 + %2 joined to ID=%3").arg(a).arg(b).arg(kept)));
    QCOMPARE(removed.size(), joined ? 1 : 0);
    QCOMPARE(rows(*m_db, QStringLiteral("sportler")).size(), joined ? 3 : 4);
    Athlete keptPerson;
    QVERIFY(m_db->getAthlete(keptPerson, kept).found());
}

void TestAddressDB::refusedJoinIsReportedAsFailure()
{
    GuardedAddressDB db;
    QVERIFY(db.open(m_dir->path(QStringLiteral("guarded.ldb")), false));
    storeWithId(db, 3, QStringLiteral("Drei"));
    storeWithId(db, 5, QStringLiteral("Fünf"));
    // Joining 3 and 5 keeps the lower ID, so 5 is the one to be removed, and that removal has to
    // go through the override.
    db.guarded = 5;
    // Starts as true so that the false found afterwards must come from the refused call.
    db.joinFlag = true;
    QCOMPARE(db.joinSportler(3, 5), -1);
    QVERIFY(!db.joinFlag);
    // The reason given by the override has to reach the caller unchanged and not be replaced by a
    // general text.
    QCOMPARE(db.lastError(), QStringLiteral("still on a score sheet"));
    QCOMPARE(rows(db, QStringLiteral("sportler")).size(), 2);
}

void TestAddressDB::clubRemovalGuard()
{
    storeWithId(*m_db, 1, QStringLiteral("Kommissär"), 12);
    Athlete commissaire;
    QVERIFY(m_db->getAthlete(commissaire, 1).found());
    // The only member is made a commissaire, whom getAthletes() would not list. The guard must
    // count every person of the club, whatever the role.
    commissaire.attributes = Athlete::RoleCommissaire;
    QVERIFY(m_db->updateAthlete(commissaire));
    Club c;
    c.ID = 12;
    c.setName(QStringLiteral("RSV Alpha"));
    QVERIFY(m_db->updateVerein(c));

    QSignalSpy removed(m_db, &AddressDB::signalVereinRemoved);
    QVERIFY(!m_db->removeVerein(12));
    QCOMPARE(m_db->lastError(), QStringLiteral("Dem Verein sind noch Sportler zugeordnet!"));
    // Two different refusals: a club with members gives its own message, while ID 0 gives the
    // general text for error 9. Neither is announced.
    QVERIFY(!m_db->removeVerein(0));
    QCOMPARE(m_db->lastError(), DalvoDB::errorText(9));
    QCOMPARE(removed.size(), 0);
    QVERIFY(m_db->getVerein(c, 12).found());
}

void TestAddressDB::clubRemovalFailsClosed()
{
    Club c;
    c.setName(QStringLiteral("RSV Alpha"));
    const int id = m_db->insertVerein(c);
    // Without the person table the members cannot be counted. That failure must block the removal
    // and not pass for a club without members, or persons could be left pointing at a club that is
    // gone.
    QVERIFY(m_db->exec("DROP TABLE sportler;"));
    QSignalSpy removed(m_db, &AddressDB::signalVereinRemoved);
    QVERIFY(!m_db->removeVerein(id));
    QCOMPARE(removed.size(), 0);
    QVERIFY(m_db->getVerein(c, id).found());
}

void TestAddressDB::expandedAthlete()
{
    Club c;
    c.setName(QStringLiteral("RSV Alpha"));
    c.Verband = QStringLiteral("Hessen");
    const int club = m_db->insertVerein(c);
    Athlete member = person(QStringLiteral("Anna"), QStringLiteral("Mitglied"), club);
    Athlete loner = person(QStringLiteral("Ben"), QStringLiteral("Allein"), 0);
    // 777 is the ID of no stored club. Such a person must still be found, so a missing club may
    // not take the person out of the result.
    Athlete orphan = person(QStringLiteral("Carl"), QStringLiteral("Verwaist"), 777);
    QVERIFY(m_db->insertAthlete(member) > 0);
    QVERIFY(m_db->insertAthlete(loner) > 0);
    QVERIFY(m_db->insertAthlete(orphan) > 0);

    ExpandedAthlete read;
    QVERIFY(m_db->getExpandedAthlete(read, member.ID).found());
    QCOMPARE(read.clubName, QStringLiteral("RSV Alpha"));
    QCOMPARE(read.clubVerband, QStringLiteral("Hessen"));
    // The record still holds Anna's club from the read above, so these checks also show that old
    // club texts are cleared for a person without a club.
    for (int id : {loner.ID, orphan.ID}) {
        QVERIFY(m_db->getExpandedAthlete(read, id).found());
        QCOMPARE(read.ID, id);
        QVERIFY(read.clubName.isEmpty());
        QVERIFY(read.clubVerband.isEmpty());
    }
    QVERIFY(m_db->getExpandedAthlete(read, 999).missing());
}

void TestAddressDB::hostileTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("double quotes") << "Max \"Maxi\" Muster";
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("backslash") << "Back\\slash";
    // Put unescaped between double quotes in a statement, this would end the text, drop the table
    // and comment out the rest.
    QTest::newRow("semicolon statement") << "x\"; DROP TABLE sportler; --";
    // SQLite reads a double-quoted word as a column name where one fits, so an unguarded "Ort"
    // would compare or copy the column and not the text. The next two rows do the same for other
    // columns.
    QTest::newRow("column name Ort") << "Ort";
    QTest::newRow("column name Name") << "Name";
    QTest::newRow("column name Vorname") << "Vorname";
    // %1 and %3 would be filled in by a later QString::arg() if the text were already part of the
    // statement; % and _ are also wildcards of LIKE.
    QTest::newRow("ampersand and percent") << "A & B %1 %3 _";
    QTest::newRow("blanks") << "  viel   Platz  ";
    QTest::newRow("5 kB") << QString(5000, QLatin1Char('x'));
    // The bicycle lies outside the 16-bit range: four bytes in UTF-8 and two QChars in a QString,
    // so code that cuts or converts by single characters would break it.
    QTest::newRow("emoji") << QString::fromUtf8("Räder \xF0\x9F\x9A\xB2 Ünicycle");
}

void TestAddressDB::hostilePersonNames()
{
    QFETCH(QString, text);
    // Texts given through the setters lose outer and repeated blanks, so "  viel   Platz  " is
    // expected as "viel Platz", with sqlSafe() applied to that.
    const QString stored = sqlSafe(text.simplified());
    // The bystander's values are column names themselves. If a statement took text for a column,
    // or lost its condition, this row would be found or changed too.
    Athlete bystander = person(QStringLiteral("Ort"), QStringLiteral("Nachname"), 1);
    bystander.setOrt(QStringLiteral("Vorname"));
    QVERIFY(m_db->insertAthlete(bystander) > 0);
    const QList<QStringList> before = rows(*m_db, QStringLiteral("sportler"));

    Athlete victim = person(QStringLiteral("Anna"), QStringLiteral("Muster"), 1);
    QVERIFY(m_db->insertAthlete(victim) > 0);
    victim.setNachname(text);
    victim.setOrt(text);
    QVERIFY(m_db->updateAthlete(victim));

    Athlete pattern;
    pattern.setNachname(text);
    DalvoDBList<Athlete> found;
    QVERIFY(Athlete::query(m_db, found, &pattern, 0, 0));
    // Exactly one hit proves both directions: the text finds the person it was stored with, and it
    // does not match the bystander.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().ID, victim.ID);
    QCOMPARE(found.first().Nachname, stored);
    QCOMPARE(found.first().Ort, stored);
    QCOMPARE(found.first().Vorname, QStringLiteral("Anna"));

    const QList<QStringList> after = rows(*m_db, QStringLiteral("sportler"));
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.first(), before.first());
}

void TestAddressDB::hostileClubNames()
{
    QFETCH(QString, text);
    Club bystander;
    bystander.setName(QStringLiteral("Name"));
    bystander.Nummer = QStringLiteral("Nummer");
    QVERIFY(m_db->insertVerein(bystander) > 0);
    const QList<QStringList> before = rows(*m_db, QStringLiteral("vereine"));

    Club victim;
    victim.setName(QStringLiteral("RSV Alpha"));
    QVERIFY(m_db->insertVerein(victim) > 0);
    victim.setName(text);
    victim.Nummer = text;
    victim.contact.setVorname(text);
    victim.contact.setNachname(QStringLiteral("Meier"));
    victim.contact.setOrt(text);
    QVERIFY(m_db->updateVerein(victim));

    Club pattern;
    pattern.setName(text);
    pattern.Nummer = text;
    DalvoDBList<Club> found;
    QVERIFY(Club::query(m_db, found, &pattern, 0));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().ID, victim.ID);
    QCOMPARE(found.first().Name, sqlSafe(text.simplified()));
    // Nummer is assigned directly and not through a setter, so its blanks are not simplified
    // first, unlike the name and the contact's texts.
    QCOMPARE(found.first().Nummer, sqlSafe(text));
    QCOMPARE(found.first().contact.Vorname, sqlSafe(text.simplified()));
    QCOMPARE(found.first().contact.Nachname, QStringLiteral("Meier"));
    QCOMPARE(found.first().contact.Ort, sqlSafe(text.simplified()));

    const QList<QStringList> after = rows(*m_db, QStringLiteral("vereine"));
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.first(), before.first());
}

void TestAddressDB::hostileCompetitionTexts()
{
    QFETCH(QString, text);
    Competition bystander;
    bystander.Ort = QStringLiteral("Ort");
    bystander.Name = QStringLiteral("Name");
    QVERIFY(m_db->insertCompetition(bystander) > 0);
    const QList<QStringList> before = rows(*m_db, QStringLiteral("wettkampf"));

    Competition victim;
    victim.Name = QStringLiteral("Pokal");
    QVERIFY(m_db->insertCompetition(victim) > 0);
    victim.Ort = text;
    victim.Name = text;
    victim.Veranstalter = text;
    QVERIFY(m_db->updateCompetition(victim));

    Competition pattern;
    pattern.Name = text;
    pattern.Ort = text;
    QList<Competition> found;
    QVERIFY(m_db->getCompetitions(found, &pattern));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().ID, victim.ID);
    QCOMPARE(found.first().Name, sqlSafe(text));
    // The organiser is not part of the pattern, so this checks only that the text survives being
    // written and read; all three texts are plain fields here and keep their blanks.
    QCOMPARE(found.first().Veranstalter, sqlSafe(text));

    const QList<QStringList> after = rows(*m_db, QStringLiteral("wettkampf"));
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.first(), before.first());
}

void TestAddressDB::fieldLabels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "Anprechpartner:";
    QTest::newRow("7") << 7 << "Email:";
    QTest::newRow("8") << 8 << "Starter";
    QTest::newRow("11") << 11 << "geboren:";
    QTest::newRow("12") << 12 << "m";
    QTest::newRow("13") << 13 << "w";
    QTest::newRow("17") << 17 << "Nation";
    // 17 is the last field with a label; 18, just past it, and the negative and the far too large
    // number all get the placeholder.
    QTest::newRow("18") << 18 << "???";
    QTest::newRow("-1") << -1 << "???";
    QTest::newRow("1000") << 1000 << "???";
}

void TestAddressDB::fieldLabels()
{
    QFETCH(int, id);
    QFETCH(QString, label);
    QCOMPARE(AddressDB::fieldLabel(id), label);
}

// Supplies main() with an application object and runs the private slots. The .moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAddressDB)
#include "TestAddressDB.moc"
