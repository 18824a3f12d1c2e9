/*
 * Exercises DalvoDB against real SQLite files in temporary folders, from opening and locking
 * through statements, transactions and row counting to damaged, interrupted and foreign-owned
 * files. A typical test prepares a file in an inner scope, often through writeDescriptor, lets
 * that connection close, and then opens the file again with the object under test while scripted
 * dialogs, signal spies or a log capture record what happens. TypedDB supplies the type check that
 * a derived database class plugs into the open. One test needs a process without root's rights, so
 * the program starts itself again and main branches to openAsNobody when an environment variable
 * is set. The tests share no member state, but LongWork's counters and the dialog handler are
 * reached statically, so they are reset or restored around their use.
 */
#include "NamedPipe.h"
#include "PlantedJournal.h"
#include "StoredValues.h"
#include "db/DalvoDB.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "db/RecordSql.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A database class of its own type, as the address and rulebook files are.
class TypedDB : public DalvoDB
{
public:
    // The expected magic has to be in place before open runs, because checkDBType compares the
    // file's descriptor with it.
    explicit TypedDB(int magic) { setExpectedMagic(magic); }

protected:
    // Decides in three steps: a matching magic is accepted, a writable file without a descriptor
    // is stamped with the expected one, and the rest is refused. With AddressMagic expected, a new
    // file (magic -1) becomes an address file, while a file holding ReglementMagic ends in the
    // refusal below.
    bool checkDBType() override
    {
        if (descriptorMagic() == expectedMagic())
            return true;
        // -1 means that no descriptor was found. The lock test keeps a file opened only to read
        // from being stamped, so such a file falls through to the refusal.
        if (descriptorMagic() == -1 && !isWriteLocked())
            return setMagic(expectedMagic());
        // Code 8 is the text about the wrong database type, which the tests expect in the dialog.
        setLastErrorCode(8);
        // A null password does not open a lock but sets it, as unlockWithPassword shows for
        // writing. The refused object therefore gives access neither to reading nor to writing.
        unlockRead(nullptr);
        unlockWrite(nullptr);
        return false;
    }
};

// Builds a file with a chosen magic and optional password hashes. The passwords are stored as
// given, so callers pass the result of passwordHash, not the plain word. A failing QVERIFY in here
// returns only from this helper; the calling test is marked as failed but runs on.
void writeDescriptor(const QString &file, int magic, const QString &rd = QString(),
                     const QString &wr = QString())
{
    // A plain DalvoDB expects no particular type, so a descriptor with whatever magic can be
    // written. The connection ends with this function, before the test opens the file itself.
    DalvoDB db;
    QVERIFY(db.open(file, false));
    // The four columns have the names and declared types that setMagicOnNewFile finds in a
    // descriptor made by setMagic itself.
    QVERIFY(db.exec("CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  rdPasswd "
                    "VARCHAR(16), wrPasswd VARCHAR(16) ); "));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Descriptor VALUES ( ?, ?, ?, ? );"),
                    {magic, QStringLiteral("1.0"), rd, wr}));
}

// Used to compare a file byte for byte before and after an open that must leave it alone. A file
// that cannot be opened gives an empty array, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name in a folder that all may write; empty when it cannot be made.
QString inSharedFolder(const TestSupport::TempDir &dir, const QString &name)
{
    const QString shared = dir.path(QStringLiteral("shared"));
    // The separate chmod is needed because the mode of a newly made folder is cut down by the
    // process's umask. With 0777 set explicitly, other accounts can create files here whatever the
    // umask is.
    if (!QDir().mkpath(shared) || ::chmod(QFile::encodeName(shared).constData(), 0777) != 0)
        return QString();
    return shared + QLatin1Char('/') + name;
}

} // namespace

namespace {

// The test program, started again with this variable set, opens the file
// named by its first argument to read it as the account "nobody" (of the
// group "nogroup") would, and prints what the open told.
constexpr char OtherAccountMode[] = "TESSRO_TEST_OPEN_AS_NOBODY";
// Serves as user id and as group id alike: openAsNobody drops to both, and fileOfAnotherAccount
// gives its file to this group.
constexpr uid_t Nobody = 65534;

// Answers each request with Ok at once, so an open that did show a box would not wait for a user,
// and counts it for the parent process to see.
class CountedBoxes : public DialogHandler
{
public:
    int shown = 0;
    QMessageBox::StandardButton answer(const DialogRequest &) override
    {
        ++shown;
        return QMessageBox::Ok;
    }
};

// Body of the child process that fileOfAnotherAccount starts. It gives up root's rights, opens the
// file to read and reports through standard output. Exit code 2 means the set-up failed, while a
// refused open still exits with 0, since the refusal is the result being asked for.
int openAsNobody(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The order matters: the extra groups and the group id can be changed only while the process
    // is still root, so setuid comes last. After it the two other calls would be denied.
    if (argc != 2 || ::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        return 2;
    CountedBoxes boxes;
    Dialogs::setHandler(&boxes);
    DalvoDB db;
    const bool opened = db.open(QString::fromLocal8Bit(argv[1]), true);
    // The parent compares the first line literally, for example "opened 0 failure N boxes 0", so
    // its wording and spacing are a contract between the two processes. The stream is a temporary
    // and flushes when the statement ends.
    QTextStream(stdout) << "opened " << opened << " failure " << db.openFailure() << " boxes " << boxes.shown << "\n"
                        << db.openRefusal() << "\n";
    // The handler is a local object, so it is taken out again before it goes out of scope.
    Dialogs::setHandler(nullptr);
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test of its own: it fills the table from which the slot of the same name is run once
// per row.
class TestDalvoDB : public QObject
{
    Q_OBJECT

private slots:
    void newFileIsCreatedAndAccepted();
    void readOnlyWithoutDescriptorIsClosed_data();
    void readOnlyWithoutDescriptorIsClosed();
    void missingFileReadOnlyFails();
    void setMagicOnNewFile();
    void reopenKeepsMagic();
    void foreignMagicIsRefusedAndClosed();
    void ownMagicWithFailedHookStaysReadable();
    void readPasswordLocksQueries();
    void writeLockedExecFails();
    void writeLockedFileReportsDescriptorError();
    void unlockWithPassword_data();
    void unlockWithPassword();
    void execInsertRowIds();
    void failedStatementIsLogged();
    void hasTableIsCaseSensitive();
    void queryResultShape();
    void closedDatabaseErrors();
    void errorTexts_data();
    void errorTexts();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void boundValueCannotMatchColumn();
    void wrongNumberOfValuesFails();
    void transactionRollsBack();
    void nestedTransactionFailureRollsBackAll();
    void transactionEndedUnderneathTakesNoMoreWrites_data();
    void transactionEndedUnderneathTakesNoMoreWrites();
    void writesAreDurable();
    void everyRoadCountsTheRowsVisited_data();
    void everyRoadCountsTheRowsVisited();
    void visitsAreCountedAsTheStatementGoes();
    void repeatedQuerySeesChangedTable();
    void damagedFileFailsInsteadOfShortList();
    void fileThatCannotBeCheckedIsNotDamaged_data();
    void fileThatCannotBeCheckedIsNotDamaged();
    void repeatedWriteReusesNothingStale();
    void fileAtTheJournalsName_data();
    void fileAtTheJournalsName();
    void indexOfAWriteAheadLog_data();
    void indexOfAWriteAheadLog();
    void writeCutShortIsRolledBackForReading();
    void fileOfAnotherAccount_data();
    void fileOfAnotherAccount();
};

void TestDalvoDB::newFileIsCreatedAndAccepted()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    DalvoDB db;
    // The spy has to be connected before open, because the signal is sent during that call.
    QSignalSpy newDB(&db, &DalvoDB::newDB);
    QVERIFY(db.open(dir.path(QStringLiteral("new.ldb")), false));
    QVERIFY(QFile::exists(dir.path(QStringLiteral("new.ldb"))));
    // Opening creates the file but no descriptor: a plain DalvoDB has no type to write into it, so
    // the magic reads as -1.
    QCOMPARE(StoredValues::magic(db), -1);
    QCOMPARE(newDB.count(), 1);
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(db.lastError(), QStringLiteral("Ok"));
    QVERIFY(!db.isWriteLocked());
}

// A file that is only read must carry its descriptor; one without says
// why it cannot be used: no database of ours, or a damaged file.
void TestDalvoDB::readOnlyWithoutDescriptorIsClosed_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a SQLite file with one table
    QTest::addColumn<QString>("reason");
    QTest::newRow("database of another kind") << QByteArray() << DalvoDB::errorText(8);
    // 4096 bytes of x do not begin with SQLite's file header, so SQLite itself rejects them. Its
    // own message stands in brackets behind the German text.
    QTest::newRow("bytes that are no database")
        << QByteArray(4096, 'x') << QStringLiteral("Die Datei ist beschädigt oder keine Datenbank (file is not a database).");
}

void TestDalvoDB::readOnlyWithoutDescriptorIsClosed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("plain.ldb"));
    if (bytes.isEmpty()) {
        DalvoDB db;
        QVERIFY(db.open(file, false));
        // SQLite writes a new database's header only with the first change, so the table makes
        // this a real database that merely lacks a descriptor.
        QVERIFY(db.exec("CREATE TABLE t ( x INTEGER );"));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Created after the preparation, so that the count below covers only the open under test.
    TestSupport::ScriptedDialogs dialogs;
    DalvoDB db;
    QSignalSpy newDB(&db, &DalvoDB::newDB);
    QVERIFY(!db.open(file, true));
    QVERIFY(!db.isOpen());
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText(), file + QStringLiteral("<br>") + reason);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("Tessro - Qt"));
    // The signal is sent although the open ends in a refusal. The missing file in the next test is
    // different: nothing was opened there, and the count stays 0.
    QCOMPARE(newDB.count(), 1);
}

void TestDalvoDB::missingFileReadOnlyFails()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    DalvoDB db;
    QSignalSpy newDB(&db, &DalvoDB::newDB);
    const QString file = dir.path(QStringLiteral("missing.ldb"));
    QVERIFY(!db.open(file, true));
    QVERIFY(!db.isOpen());
    // The name is kept after a failed open, so a caller can still say which file was meant.
    QCOMPARE(db.fileName(), file);
    QCOMPARE(newDB.count(), 0);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().startsWith(file + QStringLiteral("<br>")));
    // Opening to read must not create the file, unlike the writable open in
    // newFileIsCreatedAndAccepted.
    QVERIFY(!QFile::exists(file));
}

void TestDalvoDB::setMagicOnNewFile()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("m.ldb")), false));
    TestSupport::LogCapture log;
    QVERIFY(db.setMagic(DalvoDB::AddressMagic));
    // Setting the magic on a file without a Descriptor table must not run into a failing statement
    // on the way, for instance by reading the table before it exists.
    QCOMPARE(log.count(QStringLiteral("SQL FAILED")), 0);
    QCOMPARE(StoredValues::magic(db), int(DalvoDB::AddressMagic));
    QCOMPARE(StoredValues::version(db), QString());
    QueryResult result;
    QVERIFY(db.query("SELECT * FROM Descriptor;", result));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.names, QStringList({"magic", "version", "rdPasswd", "wrPasswd"}));
    // These are the types as declared in CREATE TABLE, not the types of the stored values; the
    // version and password columns hold nothing here and still report theirs.
    QCOMPARE(result.types, QStringList({"INTEGER", "VARCHAR(128)", "VARCHAR(16)", "VARCHAR(16)"}));
    QVERIFY(!db.hasReadPassword());
}

void TestDalvoDB::reopenKeepsMagic()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    const QString file = dir.path(QStringLiteral("typed.ldb"));
    {
        // This first open finds magic -1 on a writable file, so checkDBType stamps it. The second
        // open, after the scope has closed the file, has to take the branch for a matching magic.
        TypedDB db(DalvoDB::AddressMagic);
        QVERIFY(db.open(file, false));
    }
    TypedDB db(DalvoDB::AddressMagic);
    QVERIFY(db.open(file, false));
    QCOMPARE(StoredValues::magic(db), int(DalvoDB::AddressMagic));
    QVERIFY(!db.isWriteLocked());
    QCOMPARE(dialogs.count(), 0);
}

void TestDalvoDB::foreignMagicIsRefusedAndClosed()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("foreign.ldb"));
    // The file has a descriptor, only with another magic. Neither accepting branch of checkDBType
    // applies, so the file must be refused and not restamped.
    writeDescriptor(file, DalvoDB::ReglementMagic);
    TestSupport::ScriptedDialogs dialogs;
    TypedDB db(DalvoDB::AddressMagic);
    QVERIFY(!db.open(file, false));
    QVERIFY(!db.isOpen());
    QCOMPARE(dialogs.lastText(),
             file + QStringLiteral("<br>Dies ist keine Datenbank vom erforderlichen Typ!"));
}

void TestDalvoDB::ownMagicWithFailedHookStaysReadable()
{
    // A file of the right type whose hook fails stays open, write-locked.
    class FailingDB : public DalvoDB
    {
    public:
        FailingDB() { setExpectedMagic(DalvoDB::AddressMagic); }
        // Refuses without setting an error code or a lock, so the write lock checked below has to
        // come from open itself.
        bool checkDBType() override { return false; }
    };
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("own.ldb"));
    writeDescriptor(file, DalvoDB::AddressMagic);
    TestSupport::ScriptedDialogs dialogs;
    FailingDB db;
    // False does not mean closed. The descriptor holds the expected magic, so the file stays open
    // for reading, whereas a foreign magic closes it. A caller has to ask isOpen as well.
    QVERIFY(!db.open(file, false));
    QVERIFY(db.isOpen());
    QVERIFY(db.isWriteLocked());
    QueryResult result;
    QVERIFY(db.query("SELECT * FROM Descriptor;", result));
    QVERIFY(!db.exec("DELETE FROM Descriptor;"));
}

void TestDalvoDB::readPasswordLocksQueries()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("secret.ldb"));
    // 4711 is an arbitrary magic; a plain DalvoDB expects none and accepts it. The write password
    // is left at its default, so only reading is protected.
    writeDescriptor(file, 4711, DalvoDB::passwordHash("geheim"));
    DalvoDB db;
    QVERIFY(db.open(file, false));
    QVERIFY(db.isReadLocked());
    QVERIFY(db.hasReadPassword());
    QueryResult result;
    QVERIFY(!db.query("SELECT * FROM Descriptor;", result));
    QCOMPARE(db.lastError(), QStringLiteral("Die Datenbank ist lesegeschützt."));
    QStringList tables;
    QVERIFY(!db.tableList(tables));
    QVERIFY(tables.isEmpty());
    // The descriptor's magic can still be read while queries are locked, so the type of a
    // protected file can be told without its password.
    QCOMPARE(StoredValues::magic(db), 4711);
}

void TestDalvoDB::writeLockedExecFails()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("locked.ldb"));
    writeDescriptor(file, 4711, QString(), DalvoDB::passwordHash("geheim"));
    DalvoDB db;
    QVERIFY(db.open(file, false));
    QVERIFY(db.isWriteLocked());
    TestSupport::LogCapture log;
    QVERIFY(!db.exec("CREATE TABLE x ( y INTEGER );"));
    QCOMPARE(db.lastError(), QStringLiteral("Die Datenbank ist Zugriffgeschützt."));
    // A locked exec is turned away before the statement reaches SQLite. Failures reported by
    // SQLite are logged with this prefix, as failedStatementIsLogged shows, and a lock is not one
    // of them.
    QVERIFY(!log.contains(QStringLiteral("SQL FAILED")));
    QueryResult result;
    QVERIFY(db.query("SELECT * FROM Descriptor;", result));
}

void TestDalvoDB::writeLockedFileReportsDescriptorError()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("ro.ldb"));
    writeDescriptor(file, 4711);
    DalvoDB db;
    QVERIFY(db.open(file, true));
    QVERIFY(db.isWriteLocked());
    QVERIFY(!db.setMagic(1));
    // A file opened only to read is write-locked too, but setMagic reports it with text 4, whereas
    // exec on a locked file reports text 2.
    QCOMPARE(db.lastError(), QStringLiteral("Die Datenbank ist schreibgeschützt."));
}

void TestDalvoDB::unlockWithPassword_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("ordinary") << QByteArray("geheim");
    QTest::newRow("one character") << QByteArray("x");
    // The two bytes are one letter in UTF-8, both above 127, so the hash must cope with bytes that
    // are negative where char is signed.
    QTest::newRow("umlaut first") << QByteArray("\xc3\xa4pfel");
    QTest::newRow("blank and punctuation") << QByteArray(" !pass");
}

void TestDalvoDB::unlockWithPassword()
{
    QFETCH(QByteArray, password);
    const QString hash = DalvoDB::passwordHash(password.constData());
    // 13 characters fit the VARCHAR(16) password columns of the descriptor.
    QCOMPARE(hash.size(), 13);
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("pw.ldb"));
    // The same hash guards reading and writing, yet each lock has to be opened by its own call
    // below.
    writeDescriptor(file, 4711, hash, hash);
    DalvoDB db;
    QVERIFY(db.open(file, false));
    QVERIFY(db.isReadLocked());
    QVERIFY(!db.unlockRead("wrong"));
    QVERIFY(db.isReadLocked());
    QVERIFY(db.unlockRead(password.constData()));
    QVERIFY(!db.isReadLocked());
    QVERIFY(db.unlockWrite(password.constData()));
    QVERIFY(db.exec("CREATE TABLE x ( y INTEGER );"));
    // Passing null is how a lock is set again. The call returns false because the database is not
    // unlocked afterwards, not because something failed.
    QVERIFY(!db.unlockWrite(nullptr));
    QVERIFY(db.isWriteLocked());
}

void TestDalvoDB::execInsertRowIds()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("ids.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( id INTEGER PRIMARY KEY, x VARCHAR(8) );"));
    // No column is called a, so SQLite takes the double-quoted word as a string. NULL for the
    // primary key lets SQLite choose the id, which is 1 in an empty table.
    QCOMPARE(db.execInsert(QStringLiteral("INSERT INTO t VALUES ( NULL, \"a\" );")), 1);
    QCOMPARE(db.execInsert(QStringLiteral("INSERT INTO t VALUES ( 7, \"b\" );")), 7);
    // An UPDATE inserts nothing, so SQLite's last inserted row id is still 7 although row 1 was
    // changed. The return value is meaningful as an id only after an INSERT.
    QCOMPARE(db.execInsert(QStringLiteral("UPDATE t SET x = \"c\" WHERE id = 1;")), 7);
    // -1 marks a failed statement; the row id left over from the earlier insert must not be
    // returned.
    QCOMPARE(db.execInsert(QStringLiteral("INSERT INTO nowhere VALUES ( 1 );")), -1);
    QVERIFY(db.lastError().contains(QStringLiteral("no such table")));
}

void TestDalvoDB::failedStatementIsLogged()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("log.ldb")), false));
    TestSupport::LogCapture log;
    QVERIFY(!db.exec("SELEKT 1;"));
    // Exactly one entry, so a failure is not logged a second time on its way up.
    QCOMPARE(log.texts().size(), 1);
    QVERIFY(log.texts().first().startsWith(QStringLiteral("SQL FAILED: ' SELEKT 1; ':  \"near ")));
    QVERIFY(log.texts().first().endsWith(QStringLiteral("syntax error\"")));
    QVERIFY(db.exec("CREATE TABLE t ( x INTEGER );"));
    QCOMPARE(log.texts().size(), 1);
}

void TestDalvoDB::hasTableIsCaseSensitive()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("t.ldb")), false));
    QVERIFY(db.setMagic(1));
    QVERIFY(StoredValues::hasTable(db, QStringLiteral("Descriptor")));
    // SQLite treats table names without regard to case, so a SELECT would find either spelling.
    // The look-up here is stricter and needs the exact name.
    QVERIFY(!StoredValues::hasTable(db, QStringLiteral("descriptor")));
    QStringList tables;
    QVERIFY(db.tableList(tables));
    QCOMPARE(tables, QStringList{QStringLiteral("Descriptor")});
}

void TestDalvoDB::queryResultShape()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("q.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER, b VARCHAR(32) );"
                    "INSERT INTO t VALUES ( 1, NULL );INSERT INTO t VALUES ( 2, \"M\xc3\xbcller\" );"));
    // The single byte fc is the u umlaut in Latin-1 and is not valid UTF-8. Both this row and the
    // UTF-8 row above have to come back as the same text.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( 3, ? );"),
                    {QByteArray("M\xfcller")}));
    QueryResult result;
    QVERIFY(db.query("SELECT a, b, a + 1 FROM t;", result));
    QCOMPARE(result.names, QStringList({"a", "b", "a + 1"}));
    // A column that is computed, such as a + 1, has no declared type, so its entry is empty. The
    // list still has one entry per column.
    QCOMPARE(result.types, QStringList({"INTEGER", "VARCHAR(32)", ""}));
    QCOMPARE(result.rows.size(), 3);
    // NULL is handed out as an empty string, so a row cannot tell the two apart.
    QCOMPARE(result.rows.at(0), QStringList({"1", "", "2"}));
    QCOMPARE(result.rows.at(1).at(1), QStringLiteral("Müller"));
    QCOMPARE(result.rows.at(2).at(1), QStringLiteral("Müller"));
    QVERIFY(db.columns("t", result));
    QCOMPARE(result.names, QStringList({"a", "b"}));
    // columns delivers names without rows, and it must also clear the three rows that the previous
    // query left in the same result.
    QVERIFY(result.rows.isEmpty());
    QVERIFY(!db.query("SELECT * FROM nowhere;", result));
    QVERIFY(db.lastError().contains(QStringLiteral("no such table")));
}

void TestDalvoDB::closedDatabaseErrors()
{
    DalvoDB db;
    QueryResult result;
    QVERIFY(!db.exec("SELECT 1;"));
    QCOMPARE(db.lastError(), QStringLiteral("Keine Datenbank geöffnet."));
    QVERIFY(!db.query("SELECT 1;", result));
    QStringList tables;
    QVERIFY(!db.tableList(tables));
    QCOMPARE(db.lastError(), QStringLiteral("Keine Datenbank geöffnet."));
    QVERIFY(!db.setMagic(1));
    // setMagic reports a closed database as write-protected (text 4), while exec, tableList and
    // magic report that no database is open (text 1).
    QCOMPARE(db.lastError(), QStringLiteral("Die Datenbank ist schreibgeschützt."));
    int magic = 0;
    QVERIFY(!db.magic(magic));
    QCOMPARE(db.lastError(), QStringLiteral("Keine Datenbank geöffnet."));
}

void TestDalvoDB::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Ok";
    QTest::newRow("1") << 1 << "Keine Datenbank geöffnet.";
    QTest::newRow("2") << 2 << "Die Datenbank ist Zugriffgeschützt.";
    QTest::newRow("3") << 3 << "Die Datenbank ist lesegeschützt.";
    QTest::newRow("4") << 4 << "Die Datenbank ist schreibgeschützt.";
    QTest::newRow("5") << 5 << "Das Layout konnte nicht gelesen werden.";
    // 6 has no text of its own and gets the same placeholder as -1, which lies outside the range.
    QTest::newRow("6") << 6 << "????";
    QTest::newRow("7") << 7 << "Die Ergebnisse konnten nicht gelesen werden.";
    QTest::newRow("8") << 8 << "Dies ist keine Datenbank vom erforderlichen Typ!";
    QTest::newRow("9") << 9 << "Der angegebene Index ist ungültig (<=0).";
    QTest::newRow("-1") << -1 << "????";
}

void TestDalvoDB::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(DalvoDB::errorText(code), text);
}

void TestDalvoDB::boundValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("double quotes") << "Der \"Verein\"";
    QTest::newRow("apostrophe") << "D'Angelo";
    QTest::newRow("backslash") << "C:\\Daten\\";
    // Pasted into a double-quoted string, this value would end the string and drop the table.
    // Bound, it has to come back unchanged.
    QTest::newRow("semicolon statement") << "x\"; DROP TABLE t; --";
    QTest::newRow("apostrophe statement") << "x'); DELETE FROM t; --";
    QTest::newRow("column name") << "Name";
    QTest::newRow("question mark") << "wer? wo?";
    QTest::newRow("percent") << "50%";
    // The bicycle lies outside the basic plane: two UTF-16 units in a QString and four bytes in
    // UTF-8, so a conversion by single units would break it.
    QTest::newRow("emoji") << "Rad 🚲";
    QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    QTest::newRow("umlaut") << "Müller";
    QTest::newRow("128 characters") << QString(128, QLatin1Char('y'));
    QTest::newRow("129 characters") << QString(129, QLatin1Char('z'));
    // 127 letters and one umlaut are 128 characters but 129 bytes in UTF-8, so a limit or buffer
    // of 128 behaves differently depending on what it counts.
    QTest::newRow("umlaut at 128") << QString(127, QLatin1Char('y')) + QStringLiteral("ä");
}

void TestDalvoDB::boundValuesRoundTrip()
{
    QFETCH(QString, value);
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("b.ldb")), false));
    // The second row takes id 1, which is why the value under test gets id 2. It is read again at
    // the end to show that no value changed or removed other data. VARCHAR(64) is no limit, as
    // SQLite does not enforce it.
    QVERIFY(db.exec("CREATE TABLE t ( id INTEGER PRIMARY KEY, Name VARCHAR(64) );"
                    "INSERT INTO t VALUES ( NULL, \"other\" );"));
    const int id = db.execInsert(QStringLiteral("INSERT INTO t VALUES ( NULL, ? );"), {value});
    QCOMPARE(id, 2);
    QueryResult result;
    QVERIFY(db.query(QStringLiteral("SELECT id, Name FROM t WHERE Name = ?;"), {value}, result));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows.first(), QStringList({"2", value}));
    QVERIFY(db.query("SELECT Name FROM t WHERE id = 1;", result));
    QCOMPARE(result.rows.first().first(), QStringLiteral("other"));
}

void TestDalvoDB::boundValueCannotMatchColumn()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("c.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( Name VARCHAR(64) );"
                    "INSERT INTO t VALUES ( \"a\" );INSERT INTO t VALUES ( \"b\" );"));
    QueryResult result;
    // Pasted into double quotes, "Name" names the column and matches every row.
    QVERIFY(db.query("SELECT * FROM t WHERE Name = \"Name\";", result));
    QCOMPARE(result.rows.size(), 2);
    // Bound, the word is only text. No row holds the text Name, so nothing matches.
    QVERIFY(db.query(QStringLiteral("SELECT * FROM t WHERE Name = ?;"), {QStringLiteral("Name")},
                     result));
    QCOMPARE(result.rows.size(), 0);
}

void TestDalvoDB::wrongNumberOfValuesFails()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("n.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER, b INTEGER );"));
    // One value for two placeholders and, below, three for two: both are refused, so a missing
    // value does not silently become NULL and a surplus one is not ignored.
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO t VALUES ( ?, ? );"), {1}));
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO t VALUES ( ?, ? );"), {1, 2, 3}));
    QueryResult result;
    QVERIFY(!db.query(QStringLiteral("SELECT * FROM t WHERE a = ?;"), {1, 2}, result));
    // Values spread over several statements of one text.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( ?, 0 );INSERT INTO t VALUES ( ?, ? );"),
                    {1, 2, 3}));
    QVERIFY(db.query("SELECT * FROM t ORDER BY a;", result));
    // The refused statements wrote nothing.
    QCOMPARE(result.rows, QList<QStringList>({{"1", "0"}, {"2", "3"}}));
}

void TestDalvoDB::transactionRollsBack()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("tx.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER );"));
    QVERIFY(db.beginTransaction());
    QVERIFY(db.exec("INSERT INTO t VALUES ( 1 );"));
    // A failing statement does not end the transaction. The row with 1 is still pending, and it is
    // the owner's rollback that removes it.
    QVERIFY(!db.exec("INSERT INTO nowhere VALUES ( 2 );"));
    db.rollbackTransaction();
    QVERIFY(!db.inTransaction());
    QueryResult result;
    QVERIFY(db.query("SELECT * FROM t;", result));
    QVERIFY(result.rows.isEmpty());
    // After a rollback the same object must be able to start and commit a new transaction.
    QVERIFY(db.beginTransaction());
    QVERIFY(db.exec("INSERT INTO t VALUES ( 3 );"));
    QVERIFY(db.commitTransaction());
    QVERIFY(db.query("SELECT * FROM t;", result));
    QCOMPARE(result.rows.size(), 1);
}

void TestDalvoDB::nestedTransactionFailureRollsBackAll()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("nested.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER );"));
    QVERIFY(db.beginTransaction());
    QVERIFY(db.exec("INSERT INTO t VALUES ( 1 );"));
    QVERIFY(db.beginTransaction());
    // The inner rollback cannot undo only its own part. The outer transaction stays open but can
    // now only fail.
    db.rollbackTransaction();
    QVERIFY(db.inTransaction());
    // The commit must refuse and undo everything, including the row that was written before the
    // inner transaction began; otherwise half of a failed operation would be stored.
    QVERIFY(!db.commitTransaction());
    QueryResult result;
    QVERIFY(db.query("SELECT * FROM t;", result));
    QVERIFY(result.rows.isEmpty());
}

// How a transaction can end without its owner: SQLite rolls it back by
// itself when the file cannot grow (a full disk; here the file's page limit,
// which SQLite treats the same), and a caller's own ROLLBACK ends it too.
void TestDalvoDB::transactionEndedUnderneathTakesNoMoreWrites_data()
{
    QTest::addColumn<bool>("fillUp");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file full") << true << DalvoDB::errorText(11);
    // The empty reason means that no particular error text is expected, because a caller's own
    // ROLLBACK is a successful statement.
    QTest::newRow("caller's own rollback") << false << QString();
}

// What follows the end inside the run is refused instead of being committed
// statement by statement, and the run reports the failure: nothing of it is
// stored, nothing of it announced.
void TestDalvoDB::transactionEndedUnderneathTakesNoMoreWrites()
{
    QFETCH(bool, fillUp);
    QFETCH(QString, reason);
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("full.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER, b VARCHAR(200) );"));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( 0, 'stored before' );")));
    QueryResult pages;
    QVERIFY(db.query("PRAGMA page_count;", pages));
    // Leaves room for eight more pages than the file has now; a file of 2 pages may grow to 10.
    QVERIFY(db.exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(pages.rows.first().first().toInt() + 8)));
    const QString insert = QStringLiteral("INSERT INTO t VALUES ( ?, ? );");
    // Long rows fill the file quickly. A thousand of them take at least 190000 bytes, while eight
    // pages of 4096 bytes hold 32768, so the loop ends well before its bound.
    const QString row(190, QLatin1Char('x'));

    QVERIFY(db.beginTransaction());
    int written = 0;
    if (fillUp) {
        while (written < 1000 && db.exec(insert, {written + 1, row}))
            ++written;
        QVERIFY2(written < 1000, "the file never filled up");
    } else {
        QVERIFY(db.exec(insert, {1, row}));
        // This ends SQLite's transaction without a call to rollbackTransaction, so the database
        // object still has a run open that SQLite no longer knows.
        QVERIFY(db.exec("ROLLBACK;"));
    }
    // The run counts as open until its owner ends it, even though SQLite's transaction is gone.
    // Were it reported as ended, the following writes would be committed one by one.
    QVERIFY(db.inTransaction());
    // Kept for the comparison further down: when the file filled up, the later refusals must go on
    // naming that first cause instead of covering it with a new text.
    const QString ended = db.lastError();
    QVERIFY2(reason.isEmpty() || ended == reason, qPrintable(ended));

    // The statements after the end: a plain one, a record's own transaction.
    QVERIFY(!db.exec(insert, {2000, QStringLiteral("alone")}));
    // A nested transaction inside the dead run must not start a fresh one in SQLite, which would
    // store its row.
    QVERIFY(!RecordSql::inTransaction(&db, [&] { return db.exec(insert, {2001, QStringLiteral("alone")}); }));
    QVERIFY2(!fillUp || db.lastError() == ended, qPrintable(db.lastError()));
    TestSupport::LogCapture log;
    QVERIFY(!db.commitTransaction());
    QVERIFY(!db.inTransaction());
    // The message would come from sending a COMMIT or ROLLBACK to SQLite after its transaction had
    // ended. The failure has to be recognised without trying that.
    QVERIFY2(!log.contains(QStringLiteral("no transaction is active")), qPrintable(log.lines().join('\n')));

    QueryResult result;
    QVERIFY(db.query("SELECT b FROM t;", result));
    // Only the row from before the run is left: neither the rows written before the end nor 2000
    // and 2001 may appear.
    QCOMPARE(result.rows, QList<QStringList>({{QStringLiteral("stored before")}}));
    // The next run starts afresh.
    QVERIFY(db.exec("PRAGMA max_page_count = 100000;"));
    QVERIFY(db.beginTransaction());
    QVERIFY(db.exec(insert, {3000, QStringLiteral("next run")}));
    QVERIFY(db.commitTransaction());
    QVERIFY(db.query("SELECT count(*) FROM t;", result));
    // The two rows are the one stored before and the one from the new run.
    QCOMPARE(result.rows.first().first(), QStringLiteral("2"));
}

void TestDalvoDB::writesAreDurable()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("sync.ldb")), false));
    QueryResult result;
    QVERIFY(db.query("PRAGMA synchronous;", result));
    QCOMPARE(result.rows.first().first(), QStringLiteral("2")); // FULL
    QVERIFY(db.query("PRAGMA journal_mode;", result));
    // In this mode SQLite deletes the rollback journal when a transaction is finished. A journal
    // still lying beside the file therefore points to a write that was cut short, which the
    // journal tests below build on.
    QCOMPARE(result.rows.first().first(), QStringLiteral("delete"));
}

namespace {

// Large enough to tell a scan from a look-up: a scan visits at least 2000 rows, while an indexed
// search must stay below a twentieth of that, 100.
constexpr int VisitedRows = 2000;

// A table of VisitedRows rows, v unindexed and w indexed, both 1, 2, 3 ...
bool fillVisitedTable(DalvoDB &db)
{
    // The recursive part starts at 1 and adds 1 while x is below the limit, so the last value is
    // 2000 itself. The insert names only v and w and leaves ID to SQLite.
    return db.exec(QStringLiteral("CREATE TABLE t ( ID INTEGER PRIMARY KEY, v INTEGER, w INTEGER );"
                                  "CREATE INDEX t_w ON t (w);"
                                  "INSERT INTO t (v, w) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                  "WHERE x < %1) SELECT x, x FROM n;")
                       .arg(VisitedRows));
}

} // namespace

// A statement that returns a row or none may still go through every row of a
// table: each road a statement takes tells the runner what the database did
// for it, not what it returned.
void TestDalvoDB::everyRoadCountsTheRowsVisited_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<SqlValues>("values");
    QTest::addColumn<bool>("scans");

    // The stored values start at 1, so -1 matches nothing and the LIMIT cannot end the search
    // early: all 2000 rows are read for an empty result.
    QTest::newRow("query, nothing found behind a LIMIT")
        << "query" << "SELECT ID FROM t WHERE v = ? LIMIT 1;" << SqlValues{-1} << true;
    // The opposite case: each row matches, yet only one row comes back.
    QTest::newRow("query of a count") << "query" << "SELECT count(*) FROM t WHERE v > ?;" << SqlValues{0} << true;
    QTest::newRow("rows handed on as read") << "queryRows" << "SELECT ID FROM t WHERE v = ? LIMIT 1;" << SqlValues{-1}
                                            << true;
    QTest::newRow("a kept statement") << "exec" << "UPDATE t SET w = w WHERE v = ?;" << SqlValues{-1} << true;
    // Each statement takes one of the two values, and neither value occurs in the table.
    QTest::newRow("two statements with values")
        << "exec" << "UPDATE t SET w = w WHERE v = ?; UPDATE t SET w = w WHERE v = ?;" << SqlValues{-1, -2} << true;
    QTest::newRow("a statement without values") << "exec" << "UPDATE t SET w = w WHERE v = -1;" << SqlValues() << true;
    // The same search over w can use the index t_w, so it finds out after a few steps that there
    // is no match.
    QTest::newRow("an indexed look-up") << "query" << "SELECT ID FROM t WHERE w = ? LIMIT 1;" << SqlValues{-1}
                                        << false;
}

void TestDalvoDB::everyRoadCountsTheRowsVisited()
{
    QFETCH(QString, road);
    QFETCH(QString, sql);
    QFETCH(SqlValues, values);
    QFETCH(bool, scans);
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("visits.ldb")), false));
    QVERIFY(fillVisitedTable(db));

    // The counters belong to LongWork and not to the database object, so they are reset after the
    // table is filled; the 2000 inserts would otherwise be counted too.
    LongWork::resetCounters();
    QueryResult result;
    if (road == QLatin1String("query"))
        QVERIFY(db.query(sql, values, result));
    else if (road == QLatin1String("queryRows"))
        QVERIFY(db.queryRows(sql, values, [](const QStringList &) {}));
    else
        QVERIFY(values.isEmpty() ? db.exec(sql) : db.exec(sql, values));

    const LongWork::Counters counted = LongWork::counters();
    // The units stay at two or fewer although thousands of rows may be visited, so the visits must
    // be counted apart from them.
    QVERIFY2(counted.units <= 2, qPrintable(QString::number(counted.units)));
    // The look-up must count something as well: a count of 0 would mean that this road reports
    // nothing, not that it was cheap.
    if (scans)
        QVERIFY2(counted.visited >= VisitedRows, qPrintable(QString::number(counted.visited)));
    else
        QVERIFY2(counted.visited > 0 && counted.visited < VisitedRows / 20, qPrintable(QString::number(counted.visited)));
}

// A long read whose rows are the steps of a work: what the database did for
// them falls into the stretches between the work's turns, not all into the
// last one.
void TestDalvoDB::visitsAreCountedAsTheStatementGoes()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("visits.ldb")), false));
    QVERIFY(fillVisitedTable(db));

    LongWork::resetCounters();
    {
        // The block ends the work before the counters are read, so its last stretch is complete by
        // then.
        LongWork work(QStringLiteral("rows"), VisitedRows);
        // The condition holds for each row, so the callback makes one step per row while the
        // statement is still running.
        QVERIFY(db.queryRows(QStringLiteral("SELECT ID FROM t WHERE v > ?;"), {0},
                             [&work](const QStringList &) { (void)work.step(); }));
    }
    const LongWork::Counters counted = LongWork::closedCounters();
    QVERIFY(counted.turns >= VisitedRows / LongWork::MaxStepsPerTurn);
    // No stretch may hold more than a tenth of the visits: for 2000 visited rows at most 200
    // between two turns. Counting only at the end of the statement would put them all into one
    // stretch.
    QVERIFY2(counted.visited >= VisitedRows && counted.mostVisitedBetweenTurns * 10 <= counted.visited,
             qPrintable(QStringLiteral("%1 visited, at most %2 between two turns")
                            .arg(counted.visited)
                            .arg(counted.mostVisitedBetweenTurns)));
}

void TestDalvoDB::repeatedQuerySeesChangedTable()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("alter.ldb"));
    DalvoDB db;
    QVERIFY(db.open(file, false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER );INSERT INTO t VALUES ( 1 );"));
    QueryResult result;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM t WHERE a = ?;"), {1}, result));
    QCOMPARE(result.names, QStringList{"a"});
    QVERIFY(db.exec("ALTER TABLE t ADD COLUMN b VARCHAR(8);"));
    QVERIFY(db.query(QStringLiteral("SELECT * FROM t WHERE a = ?;"), {1}, result));
    QCOMPARE(result.names, QStringList({"a", "b"}));
    // The row was written before column b existed; SQLite gives it NULL there, which is read as an
    // empty string.
    QCOMPARE(result.rows, QList<QStringList>({{"1", ""}}));
    QVERIFY(db.columns("t", result));
    QVERIFY(db.exec("ALTER TABLE t ADD COLUMN c INTEGER;"));
    QVERIFY(db.columns("t", result));
    QCOMPARE(result.names, QStringList({"a", "b", "c"}));
    // As many columns as before, with other names and types.
    QVERIFY(db.query(QStringLiteral("SELECT * FROM t;"), result));
    QCOMPARE(result.types, QStringList({"INTEGER", "VARCHAR(8)", "INTEGER"}));
    // The new table has three columns like the old one. A check of the column count alone would
    // keep the old names and types for the unchanged statement text.
    QVERIFY(db.exec("DROP TABLE t;CREATE TABLE t ( x TEXT, y TEXT, z );"));
    QVERIFY(db.query(QStringLiteral("SELECT * FROM t;"), result));
    // z was declared without a type, so its entry in the types below is empty.
    QCOMPARE(result.names, QStringList({"x", "y", "z"}));
    QCOMPARE(result.types, QStringList({"TEXT", "TEXT", QString()}));
    // Closing releases the kept statements, so the file is really closed.
    db.close();
    QVERIFY(QFile::remove(file));
    // The open creates a new file under the old name. The empty table list shows that nothing of
    // the earlier connection is carried over.
    QVERIFY(db.open(file, false));
    QStringList tables;
    QVERIFY(db.tableList(tables));
    QVERIFY(tables.isEmpty());
}

// Pages at the end of the file are overwritten: the rows at the start still
// read, the rest fail. The query must fail, not hand out the first rows.
void TestDalvoDB::damagedFileFailsInsteadOfShortList()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    const QString name = dir.path(QStringLiteral("damaged.ldb"));
    {
        DalvoDB db;
        QVERIFY(db.open(name, false));
        QVERIFY(db.exec("CREATE TABLE t ( id INTEGER PRIMARY KEY, text VARCHAR(200) );"));
        // One transaction around the 2000 inserts avoids a synchronised commit for each row, which
        // the FULL setting would make slow.
        QVERIFY(db.beginTransaction());
        for (int i = 0; i < 2000; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( NULL, ? );"),
                            {QString(150, QLatin1Char('a' + i % 26))}));
        QVERIFY(db.commitTransaction());
        // Shows that the file was sound, so the later failures come from the overwritten bytes
        // alone.
        QVERIFY(db.quickCheck());
    }
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // The last quarter is overwritten and the length stays the same: of 320000 bytes, the 80000
    // from offset 240000 on become ff.
    QVERIFY(file.seek(size - size / 4));
    file.write(QByteArray(int(size / 4), '\xff'));
    file.close();

    DalvoDB db;
    // Opening still succeeds, because the header and the schema lie in the untouched pages at the
    // start. The damage shows only when the rows are read.
    QVERIFY(db.open(name, false));
    QueryResult result;
    QVERIFY(!db.query("SELECT * FROM t;", result));
    QVERIFY(result.rows.isEmpty());
    QVERIFY2(db.lastError().contains(QStringLiteral("malformed")), qPrintable(db.lastError()));
    // Row by row, the rows before the damage arrive, but the query fails.
    int rows = 0;
    QVERIFY(!db.queryRows(QStringLiteral("SELECT * FROM t;"), {}, [&rows](const QStringList &) { ++rows; }));
    // A caller of queryRows has already been given rows when the failure comes, so it must look at
    // the return value before relying on them.
    QVERIFY(rows > 0);
    QVERIFY2(db.lastError().contains(QStringLiteral("malformed")), qPrintable(db.lastError()));
    // Records read before the damage are not handed out either.
    struct Text
    {
        QString text;
        void readRow(const QStringList &row) { text = row.value(1); }
    };
    QList<Text> list{{QStringLiteral("before")}};
    QVERIFY(!RecordSql::readRows<Text>(&db, QStringLiteral("SELECT * FROM t;"), {}, list));
    // On failure the target list is left as it was: neither emptied nor extended by the rows that
    // could still be read.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().text, QStringLiteral("before"));
    QVERIFY(!db.quickCheck());
    // SQLite's quick check answers ok for a sound file, so that word must not be left as the error
    // text of a failed check.
    QVERIFY(db.lastError() != QLatin1String("ok"));
    QCOMPARE(db.checkFile(), DalvoDB::FileDamaged);
}

void TestDalvoDB::fileThatCannotBeCheckedIsNotDamaged_data()
{
    QTest::addColumn<QString>("readPassword");
    QTest::addColumn<QString>("writePassword");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("check");
    QTest::newRow("sound") << "" << "" << true << int(DalvoDB::FileSound);
    // A write password does not hinder the check, which only reads. A read password does, and then
    // the answer has to be "not checked" and not "damaged".
    QTest::newRow("write password") << "" << "geheim" << true << int(DalvoDB::FileSound);
    QTest::newRow("read password") << "geheim" << "" << true << int(DalvoDB::FileNotChecked);
    QTest::newRow("closed") << "" << "" << false << int(DalvoDB::FileNotChecked);
}

// Only a file SQLite finds damaged may be given up: a file it may not read
// (a read password, no file open) is not.
void TestDalvoDB::fileThatCannotBeCheckedIsNotDamaged()
{
    QFETCH(QString, readPassword);
    QFETCH(QString, writePassword);
    QFETCH(bool, open);
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("check.ldb"));
    // An empty password stays an empty string and is not hashed, because a stored hash would lock
    // the file.
    const auto hash = [](const QString &password) {
        return password.isEmpty() ? QString() : DalvoDB::passwordHash(password.toUtf8().constData());
    };
    writeDescriptor(file, 4711, hash(readPassword), hash(writePassword));
    DalvoDB db;
    if (open)
        QVERIFY(db.open(file, false));
    // Compares with the check column of the current row. Both sides are int, as the enum value was
    // cast when the row was filled.
    QTEST(int(db.checkFile()), "check");
}

// Single statements keep their prepared form between writes; a kept
// statement must start from fresh values each time and still see changes.
void TestDalvoDB::repeatedWriteReusesNothingStale()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("kept.ldb")), false));
    QVERIFY(db.exec("CREATE TABLE t ( a INTEGER, b VARCHAR(8) );"));
    const QString insert = QStringLiteral("INSERT INTO t VALUES ( ?, ? );");
    QVERIFY(db.exec(insert, {1, QStringLiteral("x")}));
    // A reset SQLite statement keeps its earlier bindings. Without the check on the number of
    // values, this row could be stored with the x of the row before.
    QVERIFY(!db.exec(insert, {2}));
    QVERIFY(db.exec(insert, {3, QVariant()}));
    QVERIFY(db.exec("ALTER TABLE t ADD COLUMN c INTEGER;"));
    // The table now has three columns, so an INSERT with two values no longer fits. The kept
    // statement must notice the changed table and fail instead of running in its old form.
    QVERIFY(!db.exec(insert, {4, QStringLiteral("y")}));
    QueryResult result;
    QVERIFY(db.query("SELECT a, b FROM t ORDER BY a;", result));
    QCOMPARE(result.rows, QList<QStringList>({{QStringLiteral("1"), QStringLiteral("x")},
                                              {QStringLiteral("3"), QString()}}));
}

// Says what is put under the journal's name. The values travel through the test table as int and
// are cast back for the switch.
enum Planted { OwnJournal, ForeignJournal, Pipe, LinkToMissingFile };

void TestDalvoDB::fileAtTheJournalsName_data()
{
    QTest::addColumn<int>("planted");
    QTest::addColumn<QString>("refusal"); // empty: opened and written
    QTest::newRow("the user's own journal, left by a crash") << int(OwnJournal) << QString();
    QTest::newRow("another account's journal that all may write")
        << int(ForeignJournal) << QStringLiteral("eine Datei eines anderen Benutzers");
    QTest::newRow("named pipe") << int(Pipe) << QStringLiteral("eine benannte Pipe");
    QTest::newRow("link to a file that is not there yet")
        << int(LinkToMissingFile) << QStringLiteral("eine Verknüpfung auf eine andere Datei");
}

// In a folder that others may write, another account puts something under
// the name SQLite gives the database's journal. Only a journal of the
// user's own is ever rolled back or written; anything else keeps the
// database as it is, and the refusal names the file.
void TestDalvoDB::fileAtTheJournalsName()
{
    QFETCH(int, planted);
    QFETCH(QString, refusal);
    if (planted == ForeignJournal && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::TempDir dir;
    const QString file = inSharedFolder(dir, QStringLiteral("verein.ldb"));
    QVERIFY(!file.isEmpty());
    // SQLite derives the journal's name by appending this suffix to the name of the database.
    const QString journal = file + QStringLiteral("-journal");
    writeDescriptor(file, DalvoDB::AddressMagic);
    const QByteArray before = contents(file);
    // The link will point here. The file does not exist, so it would come into being only if
    // something were written through the link.
    const QString mine = dir.path(QStringLiteral("Brief.txt"));
    // Declared outside the switch so that the pipe lives through the open. In the other cases it
    // stays null.
    std::unique_ptr<NamedPipe> pipe;
    switch (Planted(planted)) {
    case OwnJournal:
    case ForeignJournal:
        QVERIFY(TestSupport::plantJournal(file));
        if (planted == ForeignJournal)
            QVERIFY(TestSupport::giveToAnotherAccount(journal));
        break;
    case Pipe:
        pipe = std::make_unique<NamedPipe>(journal);
        break;
    case LinkToMissingFile:
        QCOMPARE(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(journal).constData()), 0);
        break;
    }

    TestSupport::ScriptedDialogs dialogs;
    {
        TypedDB db(DalvoDB::AddressMagic);
        // The refusal may come from the open or only from the first write; the && covers both and
        // leaves out the write when the open has failed.
        const bool written = db.open(file, false) && db.exec("CREATE TABLE later ( x INTEGER );");
        QCOMPARE(written, refusal.isEmpty());
        if (refusal.isEmpty()) {
            // The file itself was given only a Descriptor table. Finding planted shows that the
            // journal was really played back and not just removed.
            bool present = false;
            QVERIFY(db.hasTable(QStringLiteral("planted"), present));
            QVERIFY(present);
        } else {
            // If the open was refused, the reason is in the dialog; if only the write was, it is
            // in the error text of the database that is still open.
            const QString told = db.isOpen() ? db.lastError() : dialogs.lastText();
            QVERIFY2(told.contains(refusal) && told.contains(journal), qPrintable(told));
        }
    }
    // Rolling back the user's own journal and adding a table change the file rightly, so the
    // comparison with the earlier bytes is only for the refused cases.
    if (refusal.isEmpty())
        return;
    QCOMPARE(contents(file), before);
    QVERIFY(!QFileInfo::exists(mine));
    if (pipe)
        QCOMPARE(pipe->stop(), 0);
}

void TestDalvoDB::indexOfAWriteAheadLog_data()
{
    QTest::addColumn<bool>("planted"); // another account's index stands there
    QTest::newRow("no index yet") << false;
    QTest::newRow("another account's index that all may write") << true;
}

// Another tool switched the database to a write-ahead log, whose index
// SQLite keeps beside it under its own name: one of another account's is
// not used, and the database is not opened; a missing one is made as the
// user's.
void TestDalvoDB::indexOfAWriteAheadLog()
{
    QFETCH(bool, planted);
    if (planted && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::TempDir dir;
    const QString file = inSharedFolder(dir, QStringLiteral("verein.ldb"));
    QVERIFY(!file.isEmpty());
    const QString index = file + QStringLiteral("-shm");
    writeDescriptor(file, DalvoDB::AddressMagic);
    {
        DalvoDB db;
        QVERIFY(db.open(file, false));
        // The mode is stored in the file itself, so the next connection uses the write-ahead log
        // without asking for it.
        QVERIFY(db.exec("PRAGMA journal_mode=WAL;"));
    }
    // When the last connection closes, SQLite removes the log and its index. This makes sure that
    // an index found later was either planted here or made by the next open.
    QVERIFY(!QFileInfo::exists(index));
    if (planted) {
        // Opening and closing leaves an empty file. Its size is checked again at the end, where
        // still 0 bytes shows that nothing was written into it.
        QFile out(index);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.close();
        QVERIFY(TestSupport::giveToAnotherAccount(index));
    }
    TestSupport::ScriptedDialogs dialogs;
    TypedDB db(DalvoDB::AddressMagic);
    QCOMPARE(db.open(file, false) && db.exec("CREATE TABLE later ( x INTEGER );"), !planted);
    if (planted) {
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("eines anderen Benutzers")) && dialogs.lastText().contains(index),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(QFileInfo(index).size(), qint64(0));
    } else {
        // The write above needed an index, so SQLite had to create one, and it must belong to the
        // account running the test.
        QCOMPARE(QFileInfo(index).ownerId(), ::geteuid());
    }
}

// A crash cut a write short and left the user's journal beside the file:
// opened only to read (as a chosen file is looked at first), the file is
// rolled back to what was last stored and read, not taken for a damaged or
// foreign file.
void TestDalvoDB::writeCutShortIsRolledBackForReading()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("verein.ldb"));
    writeDescriptor(file, DalvoDB::AddressMagic);
    QVERIFY(TestSupport::plantJournal(file));
    TestSupport::ScriptedDialogs dialogs;
    TypedDB db(DalvoDB::AddressMagic);
    // Although the file is opened only to read, the open has to let the journal be played back
    // first, which writes to the file.
    QVERIFY(db.open(file, true));
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(StoredValues::magic(db), int(DalvoDB::AddressMagic));
    bool present = false;
    QVERIFY(db.hasTable(QStringLiteral("planted"), present));
    QVERIFY(present);
    // The journal has to be gone after the rollback; left in place, it would be played back again
    // on a later open.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
}

void TestDalvoDB::fileOfAnotherAccount_data()
{
    QTest::addColumn<bool>("unfinishedWrite");
    QTest::addColumn<QString>("told");
    QTest::newRow("file only its owner may read") << false << "gehört einem <b>anderen Benutzer</b>";
    QTest::newRow("owner's unfinished write beside it") << true << "nicht abgeschlossener Schreibvorgang";
}

// A folder shared by a group: one account's database, which another opens.
// The file is left as it is, and the open says in the program's language
// whose file it is, or whose unfinished write stands beside it, and what
// to do; SQLite's "unable to open database file" or "not a database" would
// send the user to delete a sound file. The open shows no box itself: the
// window that opened it shows this one.
void TestDalvoDB::fileOfAnotherAccount()
{
    if (::geteuid() != 0)
        QSKIP("only root can act as another account");
    QFETCH(bool, unfinishedWrite);
    QFETCH(QString, told);
    TestSupport::TempDir dir;
    // The other account needs access to the folder to reach the file at all; otherwise the open
    // would fail for a different reason than the one tested.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = dir.path(QStringLiteral("verein.ldb"));
    {
        DalvoDB db;
        QVERIFY(db.open(file, false));
        QVERIFY(db.exec("CREATE TABLE kept (t TEXT); INSERT INTO kept VALUES ('stored');"));
    }
    const QByteArray name = QFile::encodeName(file);
    // The file remains root's and only its group changes, so the mode set next decides what the
    // child may do with it.
    QCOMPARE(::chown(name.constData(), 0, Nobody), 0);
    // With 0660 the child may use the database through its group, so that only the owner's
    // journal, set to 0600 below, stands in the way. With 0600 the database itself is closed to
    // it.
    QCOMPARE(::chmod(name.constData(), unfinishedWrite ? 0660 : 0600), 0);
    if (unfinishedWrite) {
        QVERIFY(TestSupport::plantJournal(file));
        QCOMPARE(::chmod(QFile::encodeName(file + QStringLiteral("-journal")).constData(), 0600), 0);
    }
    const QByteArray before = contents(file);
    // Giving up root's rights cannot be undone and holds for the whole process, so the open runs
    // in a second one while the tests keep their rights.
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(OtherAccountMode), QStringLiteral("1"));
    other.setProcessEnvironment(environment);
    // Starts this same program. The file is its only argument, which openAsNobody checks by
    // expecting argc to be 2.
    other.start(QCoreApplication::applicationFilePath(), {file});
    QVERIFY(other.waitForFinished(TestSupport::LongWaitMs));
    // Keeps a child that could not drop its rights (exit code 2) from being taken for one whose
    // open was refused.
    QCOMPARE(other.exitCode(), 0);
    const QString output = QString::fromUtf8(other.readAllStandardOutput());
    QVERIFY2(output.startsWith(QStringLiteral("opened 0 failure %1 boxes 0\n").arg(int(DalvoDB::FileOfOtherUser))),
             qPrintable(output));
    // The owner's name must be root, because the file still belongs to user 0 and only its group
    // was changed.
    QVERIFY2(output.contains(told) && output.contains(QStringLiteral("<b>root</b>")), qPrintable(output));
    QVERIFY2(output.contains(unfinishedWrite ? QStringLiteral("einmal mit Tessro zu öffnen") : QStringLiteral("als Benutzer")),
             qPrintable(output));
    QCOMPARE(contents(file), before);
}

int main(int argc, char **argv)
{
    // Has to be decided before the application object is made: the child creates a
    // QCoreApplication of its own, a process may have only one, and it needs no display. Only the
    // presence of the variable counts, not its value.
    if (qEnvironmentVariableIsSet(OtherAccountMode))
        return openAsNobody(argc, argv);
    QApplication app(argc, argv);
    TestDalvoDB test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "TestDalvoDB.moc"
