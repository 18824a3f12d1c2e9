/*
 * Checks how settings are stored in and read from the DalvoProps table, including failed writes,
 * open transactions and overlong text. DalvoProps is one shared instance, so init() binds it to a
 * new database file before each test and cleanup() unbinds it again. Tests write through
 * DalvoProps and read back through StoredValues or plain SQL, so that a write is not confirmed by
 * the object that made it. Where lasting storage matters, the database is closed and opened again
 * before the check. Decimal separator and name format also act outside the table, as pointsText
 * shows.
 */
#include "StoredValues.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "TestSupport.h"

#include <QtTest>

class TestDalvoProps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsWithoutDatabase();
    void setDBCreatesTable();
    void oneRowPerKey();
    void startgemeinschaftAndGetBool_data();
    void startgemeinschaftAndGetBool();
    void emptyValueGivesDefault();
    void transactionNames();
    void failedWriteRollsBack();
    void failedCommitLeavesNoTransactionOpen();
    void writeInsideOuterTransaction_data();
    void writeInsideOuterTransaction();
    void failedLookUpWritesNothing();
    void hostileValuesRoundTrip_data();
    void hostileValuesRoundTrip();
    void longValueIsCutAtCharacter();
    void longKeyIsFoundAgain();
    void separatorAndNameFormat();
    void boundDatabaseGivesDisplayFormat();

private:
    // Both objects are made in init() and deleted in cleanup(), once per test and once per data
    // row. The members from here on stay outside the private slots, because Qt Test would run a
    // slot without arguments as a test.
    TestSupport::TempDir *m_dir = nullptr;
    DalvoDB *m_db = nullptr;
    QueryResult rows();
    void refuseWrites();
};

void TestDalvoProps::init()
{
    m_dir = new TestSupport::TempDir;
    m_db = new DalvoDB;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("props.ldb")), false));
    DalvoProps::instance()->setDB(m_db);
}

// The shared instance outlives the test, so it must let go of the database before that is deleted,
// or it would keep a dangling pointer. The database goes before the directory that holds its file.
void TestDalvoProps::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dir;
}

// A failed query comes back as one row with the error text, so the comparison in the calling test
// fails and shows the reason instead of an empty list.
QueryResult TestDalvoProps::rows()
{
    QueryResult result;
    if (!m_db->query("SELECT key, value FROM DalvoProps;", result))
        result.rows = {{QStringLiteral("not read: ") + m_db->lastError()}};
    return result;
}

// The settings table takes no row and no change: its writes fail while it
// can still be read.
void TestDalvoProps::refuseWrites()
{
    // RAISE(ABORT) undoes only the failing statement and leaves a surrounding transaction open, so
    // ending it is up to the writer. Both triggers are needed because a new key is inserted and a
    // stored one is updated. A failing QVERIFY leaves only this helper; the calling test goes on.
    QVERIFY(m_db->exec("CREATE TRIGGER refuseInsert BEFORE INSERT ON DalvoProps BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                       "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON DalvoProps BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
}

// Without a database the permissions are their defaults; a setting is not
// read, and what only shows it gets its default.
void TestDalvoProps::defaultsWithoutDatabase()
{
    DalvoProps::instance()->setDB(nullptr);
    // Starting from -1 shows that defaultClub() sets the variable to 0 even though it returns
    // false.
    int club = -1;
    QVERIFY(!DalvoProps::defaultClub(club));
    QCOMPARE(club, 0);
    QVERIFY(!StoredValues::multiClubAllowed(1));
    for (int diszi = 2; diszi <= 7; ++diszi)
        QVERIFY(StoredValues::multiClubAllowed(diszi));
    QCOMPARE(DalvoProps::decimalSeparator(), ',');
    const StoredSetting language = DalvoProps::instance()->read("LANGUAGE");
    // Unread is a state of its own: text() is then a null string, and the caller must supply the
    // default through textOr().
    QCOMPARE(language.state(), StoredSetting::Unread);
    QCOMPARE(language.text(), QString());
    QCOMPARE(language.textOr(QStringLiteral("DE")), QStringLiteral("DE"));
    QVERIFY(!DalvoProps::instance()->setInt("DEFAULT_CLUB", 3));
    QVERIFY(!DalvoProps::instance()->setValue(nullptr, "x"));
}

void TestDalvoProps::setDBCreatesTable()
{
    QVERIFY(StoredValues::hasTable(*m_db, QStringLiteral("DalvoProps")));
    QueryResult result;
    QVERIFY(m_db->columns("DalvoProps", result));
    QCOMPARE(result.names, QStringList({"key", "value"}));
    // SQLite does not enforce these lengths. The cuts that longValueIsCutAtCharacter and
    // longKeyIsFoundAgain check, to 1023 and 63 bytes, have to be made by the writing code.
    QCOMPARE(result.types, QStringList({"VARCHAR(64)", "VARCHAR(1024)"}));
}

void TestDalvoProps::oneRowPerKey()
{
    DalvoProps *props = DalvoProps::instance();
    QVERIFY(props->setInt("DEFAULT_CLUB", 5));
    QVERIFY(props->setInt("DEFAULT_CLUB", 9));
    // Two writes leave one row with the later value, so the second one must have been an update.
    QCOMPARE(rows().rows, QList<QStringList>({{"DEFAULT_CLUB", "9"}}));
    QCOMPARE(StoredValues::defaultClub(), 9);
    bool found = false;
    QCOMPARE(StoredValues::settingInt("DEFAULT_CLUB", 0, &found), 9);
    QVERIFY(found);
}

void TestDalvoProps::startgemeinschaftAndGetBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("1") << "1" << true << true;
    // The two readings differ for 2: multiClubAllowed() takes it as allowed, while settingBool()
    // is true for 1 and not for 2. In the next row a stored text that is no number gives false,
    // although the default passed in is true.
    QTest::newRow("2") << "2" << true << false;
    QTest::newRow("not a number") << "ja" << false << false;
}

void TestDalvoProps::startgemeinschaftAndGetBool()
{
    QFETCH(QString, stored);
    QFETCH(bool, allowed);
    QFETCH(bool, asBool);
    QVERIFY(DalvoProps::instance()->setString("STARTGEMEINSCHAFT_4", stored));
    QCOMPARE(StoredValues::multiClubAllowed(4), allowed);
    QCOMPARE(StoredValues::settingBool("STARTGEMEINSCHAFT_4", true), asBool);
    QVERIFY(StoredValues::multiClubAllowed(5));
    QVERIFY(DalvoProps::setStartgemeinschaft(5, false));
    QVERIFY(!StoredValues::multiClubAllowed(5));
}

void TestDalvoProps::emptyValueGivesDefault()
{
    // An empty stored value still counts as found, but it holds no number, so the caller's 42 is
    // returned. A caller that needs to know whether a row exists must look at the flag, not at the
    // value.
    QVERIFY(DalvoProps::instance()->setString("DEFAULT_CLUB", QString()));
    bool found = false;
    QCOMPARE(StoredValues::settingInt("DEFAULT_CLUB", 42, &found), 42);
    QVERIFY(found);
}

void TestDalvoProps::transactionNames()
{
    TestSupport::LogCapture log;
    DalvoProps *props = DalvoProps::instance();
    QVERIFY(props->setInt("Einrad2012", 1));
    QVERIFY(props->setInt("Einrad2012", 0));
    const QStringList texts = log.texts().filter(QStringLiteral("TRANSACTION props_"));
    // Two writes give two texts each, because the BEGIN and the INSERT or UPDATE are sent and
    // logged as one text and the COMMIT follows separately.
    QCOMPARE(texts.size(), 4);
    const QRegularExpression begin(QStringLiteral("^BEGIN TRANSACTION props_(\\d+);"));
    // The starting number is read from the log rather than assumed. What the test fixes is that
    // BEGIN and COMMIT share a number and that the next write uses the following one.
    const int first = begin.match(texts.at(0)).captured(1).toInt();
    QCOMPARE(texts.at(0), QStringLiteral("BEGIN TRANSACTION props_%1;INSERT INTO DalvoProps "
                                         "VALUES ( 'Einrad2012', '1' );").arg(first));
    QCOMPARE(texts.at(1), QStringLiteral("COMMIT TRANSACTION props_%1;").arg(first));
    QCOMPARE(texts.at(2), QStringLiteral("BEGIN TRANSACTION props_%1;UPDATE DalvoProps SET "
                                         "value = '0' WHERE key = 'Einrad2012' ;").arg(first + 1));
    QCOMPARE(texts.at(3), QStringLiteral("COMMIT TRANSACTION props_%1;").arg(first + 1));
}

void TestDalvoProps::failedWriteRollsBack()
{
    QVERIFY(DalvoProps::instance()->setInt("TOOLTIP", 1));
    refuseWrites();
    // Capturing starts after the first successful write, so a rollback found in the log belongs to
    // the refused one.
    TestSupport::LogCapture log;
    QVERIFY(!DalvoProps::instance()->setInt("TOOLTIP", 0));
    QVERIFY(log.contains(QStringLiteral("ROLLBACK TRANSACTION props_")));
    QCOMPARE(StoredValues::settingInt("TOOLTIP", -1), 1);
    // The database is usable afterwards: no transaction was left open.
    QVERIFY(m_db->exec("CREATE TABLE t ( a INTEGER );"));
    // SQLite has no nested BEGIN, so this would fail if the refused write had left its transaction
    // open.
    QVERIFY(m_db->beginTransaction());
    QVERIFY(m_db->commitTransaction());
}

// Another program reads the file while a setting is written: the commit
// cannot take the file and fails. The write is taken back at once; what is
// written afterwards, a setting or a plain row, is stored for good.
void TestDalvoProps::failedCommitLeavesNoTransactionOpen()
{
    DalvoProps *props = DalvoProps::instance();
    QVERIFY(m_db->exec("CREATE TABLE t ( a INTEGER );"));
    QVERIFY(props->setInt("TOOLTIP", 1));
    {
        DalvoDB reader;
        QVERIFY(reader.open(m_db->fileName(), false));
        QVERIFY(reader.beginTransaction());
        QueryResult held;
        // The read matters: in SQLite a plain BEGIN takes no lock, and only the SELECT gives the
        // reader a shared lock that it keeps until its transaction ends. With a rollback journal,
        // another connection cannot finish its commit during that time.
        QVERIFY(reader.query("SELECT * FROM DalvoProps;", held));
        QVERIFY(!props->setInt("TOOLTIP", 0));
        reader.rollbackTransaction();
    }
    // If the failed setting's transaction were still open, this row and the next setting would
    // join it and vanish on close. Reopening the file below shows that both reached it.
    QVERIFY(m_db->exec("INSERT INTO t VALUES ( 7 );"));
    QVERIFY(props->setInt("NAMEFORMAT", 1));
    m_db->close();
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("props.ldb")), false));
    QCOMPARE(StoredValues::settingInt("TOOLTIP", -1), 1);
    QCOMPARE(StoredValues::settingInt("NAMEFORMAT", -1), 1);
    QueryResult result;
    QVERIFY(m_db->query("SELECT a FROM t;", result));
    QCOMPARE(result.rows, QList<QStringList>({{QStringLiteral("7")}}));
}

void TestDalvoProps::writeInsideOuterTransaction_data()
{
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("value");
    QTest::newRow("new key, committed") << false << false << true << "2";
    QTest::newRow("stored key, committed") << true << false << true << "2";
    // The value none is the default handed to the reader and means that no row exists. A rollback
    // over a stored key brings back the earlier 1 instead.
    QTest::newRow("new key, rolled back") << false << false << false << "none";
    QTest::newRow("stored key, rolled back") << true << false << false << "1";
    QTest::newRow("write refused, committed") << true << true << true << "1";
}

// A setting written while the caller's transaction is open (an import)
// belongs to it: stored with its commit, taken back with its rollback. A
// setting that fails fails alone; the caller's rows are stored all the same.
void TestDalvoProps::writeInsideOuterTransaction()
{
    QFETCH(bool, storedBefore);
    QFETCH(bool, refused);
    QFETCH(bool, committed);
    QFETCH(QString, value);
    DalvoProps *props = DalvoProps::instance();
    // The table and the earlier setting are written before the outer transaction begins, so its
    // rollback cannot remove them.
    QVERIFY(m_db->exec("CREATE TABLE t ( a INTEGER );"));
    if (storedBefore)
        QVERIFY(props->setValue("MELDE_IMPORT_PATH", "1"));
    if (refused)
        refuseWrites();

    QVERIFY(m_db->beginTransaction());
    QVERIFY(m_db->exec("INSERT INTO t VALUES ( 7 );"));
    QCOMPARE(props->setValue("MELDE_IMPORT_PATH", "2"), !refused);
    QVERIFY(m_db->inTransaction());
    // A refused setting must not mark the caller's transaction as failed. The row with 8 is added
    // afterwards to prove that work can go on, and both rows or neither must be there at the end.
    QVERIFY(!m_db->transactionFailed());
    QVERIFY(m_db->exec("INSERT INTO t VALUES ( 8 );"));
    if (committed)
        QVERIFY(m_db->commitTransaction());
    else
        m_db->rollbackTransaction();

    m_db->close();
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("props.ldb")), false));
    QueryResult result;
    QVERIFY(m_db->query("SELECT a FROM t;", result));
    QCOMPARE(result.rows.size(), committed ? 2 : 0);
    QCOMPARE(StoredValues::setting("MELDE_IMPORT_PATH", "none"), value);
    QCOMPARE(rows().rows.size(), value == QLatin1String("none") ? 0 : 1);
}

// A settings table that cannot be read says nothing about the key: the
// write fails instead of adding a second row for a key that is there.
void TestDalvoProps::failedLookUpWritesNothing()
{
    // The column is renamed to val, so looking up value fails. An INSERT without column names
    // would still fit the two columns, so a writer that took the failed look-up for a missing key
    // would add a second TOOLTIP row.
    QVERIFY(m_db->exec("DROP TABLE DalvoProps;"
                       "CREATE TABLE DalvoProps ( key VARCHAR(64), val VARCHAR(1024));"
                       "INSERT INTO DalvoProps VALUES ( 'TOOLTIP', '1' );"));
    QVERIFY(!DalvoProps::instance()->setInt("TOOLTIP", 0));
    QVERIFY(!DalvoProps::instance()->lastError().isEmpty());
    QueryResult result;
    QVERIFY(m_db->query("SELECT key, val FROM DalvoProps;", result));
    QCOMPARE(result.rows, QList<QStringList>({{"TOOLTIP", "1"}}));
}

void TestDalvoProps::hostileValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophes") << "' OR '1'='1";
    QTest::newRow("quotes") << "\"Name\"";
    QTest::newRow("backslash") << "C:\\Tessro\\Import\\";
    QTest::newRow("statement") << "x'); DROP TABLE DalvoProps; --";
    QTest::newRow("semicolons") << ";;;";
    QTest::newRow("umlauts and emoji") << "Müller 🚲";
    QTest::newRow("empty") << "";
}

void TestDalvoProps::hostileValuesRoundTrip()
{
    QFETCH(QString, value);
    DalvoProps *props = DalvoProps::instance();
    QVERIFY(props->setInt("TOOLTIP", 1));
    QVERIFY(props->setString("MELDE_IMPORT_PATH", value));
    QCOMPARE(StoredValues::setting("MELDE_IMPORT_PATH", "default"), value);
    // The first write of the key is an insert and this one is an update, so the text passes
    // through both statements.
    QVERIFY(props->setString("MELDE_IMPORT_PATH", value + value));
    QCOMPARE(StoredValues::setting("MELDE_IMPORT_PATH", "default"), value + value);
    // The hostile text used as a key is only a key.
    QVERIFY(props->setString(value.toUtf8().constData(), QStringLiteral("v")));
    QCOMPARE(StoredValues::setting(value.toUtf8().constData(), "default"), QStringLiteral("v"));
    QCOMPARE(StoredValues::settingInt("TOOLTIP", 0), 1);
    // Three rows remain: TOOLTIP, MELDE_IMPORT_PATH and the row whose key is the hostile text. A
    // dropped table or a changed neighbour would show here or in the line above.
    QCOMPARE(rows().rows.size(), 3);
}

void TestDalvoProps::longValueIsCutAtCharacter()
{
    DalvoProps *props = DalvoProps::instance();
    // 2000 characters shrink to 1023, one less than the declared column length, and the write
    // still reports success.
    QVERIFY(props->setString("MELDE_IMPORT_PATH", QString(2000, QLatin1Char('a'))));
    QCOMPARE(StoredValues::setting("MELDE_IMPORT_PATH", "").size(), 1023);
    // 1022 ASCII bytes and a two-byte character: the character is not split.
    const QString text = QString(1022, QLatin1Char('a')) + QStringLiteral("ü");
    // The text has 1022 + 2 = 1024 bytes, one over the limit. Cutting at exactly 1023 would leave
    // half a character, so both of its bytes go and 1022 remain.
    QVERIFY(props->setString("MELDE_IMPORT_PATH", text));
    QCOMPARE(StoredValues::setting("MELDE_IMPORT_PATH", ""), QString(1022, QLatin1Char('a')));
}

// Keys are cut to 63 bytes when stored; reading and rewriting them must
// find the stored row instead of adding one per write.
void TestDalvoProps::longKeyIsFoundAgain()
{
    DalvoProps *props = DalvoProps::instance();
    // The key has 62 + 2 + 4 = 68 bytes, and byte 63 falls inside the two-byte character, so 62
    // are stored. The look-up has to shorten the key in the same way; searching for all 68 bytes
    // would find nothing and insert again.
    const QByteArray key = QByteArray(62, 'K') + "ü" + "TAIL";
    QVERIFY(props->setValue(key.constData(), "1"));
    QVERIFY(props->setValue(key.constData(), "2"));
    bool found = false;
    QCOMPARE(StoredValues::setting(key.constData(), "default", &found), QStringLiteral("2"));
    QVERIFY(found);
    QCOMPARE(rows().rows.size(), 1);
    QCOMPARE(rows().rows.first().first(), QString(62, QLatin1Char('K')));
}

void TestDalvoProps::separatorAndNameFormat()
{
    QCOMPARE(QString::fromLatin1(pointsText(1234)), QStringLiteral("12,34"));
    QVERIFY(DalvoProps::setDecimalSeparator('.'));
    QCOMPARE(DalvoProps::decimalSeparator(), '.');
    QCOMPARE(QString::fromLatin1(pointsText(1234)), QStringLiteral("12.34"));
    // Storing an empty separator brings back the comma.
    QVERIFY(DalvoProps::instance()->setString("DEZIMALSEPARATION", QString()));
    QCOMPARE(DalvoProps::decimalSeparator(), ',');
    QVERIFY(DalvoProps::setNameFormat(1));
    QVERIFY(DalvoProps::nameFormatFlag());
    QVERIFY(DalvoProps::nameFormat());
    // This goes around setNameFormat(). nameFormat() is called before the flag is checked, so the
    // test does not promise that the flag follows a plain setInt() by itself.
    QVERIFY(DalvoProps::instance()->setInt("NAMEFORMAT", 0));
    QVERIFY(!DalvoProps::nameFormat());
    QVERIFY(!DalvoProps::nameFormatFlag());
}

// Names and points are shown in the stored formats as soon as a database is
// bound, before anyone asks for the setting; the lists hear of the change.
void TestDalvoProps::boundDatabaseGivesDisplayFormat()
{
    QVERIFY(DalvoProps::setNameFormat(1));
    QVERIFY(DalvoProps::setDecimalSeparator('.'));
    // Unbinding puts the name format and the separator back to their defaults while the stored
    // values stay in the file, so the next binding has something to change.
    DalvoProps::instance()->setDB(nullptr);
    QVERIFY(!DalvoProps::nameFormatFlag());
    QCOMPARE(pointsSeparator(), ',');
    // The spy is made after unbinding, so it counts only what binding causes: one signal for both
    // formats together, and none when the same database is bound again with nothing changed.
    QSignalSpy announced(DalvoProps::instance(), &DalvoProps::displayFormatChanged);
    DalvoProps::instance()->setDB(m_db);
    QVERIFY(DalvoProps::nameFormatFlag());
    QCOMPARE(pointsSeparator(), '.');
    QCOMPARE(announced.count(), 1);
    DalvoProps::instance()->setDB(m_db);
    QCOMPARE(announced.count(), 1);
    QVERIFY(DalvoProps::setNameFormat(0));
    QVERIFY(DalvoProps::setDecimalSeparator(','));
}

QTEST_MAIN(TestDalvoProps)
#include "TestDalvoProps.moc"
