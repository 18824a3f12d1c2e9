// The Firebird row access of the ME5 reader over a database made with isql-fb:
// column decoding, the statement fallback, refused rows, statement types
// and the attach messages.

#include "exchange/KurasFbImport.h"
#include "FirebirdFixture.h"
#include "TestSupport.h"

#include <QtTest>

// The tests with rows to read share one database file, and each opens its own reader on it. A row
// callback that returns true lets the cycle go on to Done; one that returns false ends it as
// Refused.
class TestFirebirdRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columns_data();
    void columns();
    void failedPrepareThenFallback();
    void refusedRowRollsBack();
    void statementTypes_data();
    void statementTypes();
    void attachErrors_data();
    void attachErrors();
    void missingDatabase();

private:
    TestSupport::TempDir m_dir;
    QString m_database;
};

// QtTest calls this once before the other slots and runs none of them if it fails. COLS gets a
// single row, which is why the tests below expect a row count of 1.
void TestFirebirdRows::initTestCase()
{
    m_database = m_dir.path(QStringLiteral("columns.fdb"));
    const QString blob = QString(3000, QLatin1Char('x'));
    QVERIFY(FirebirdFixture::create(m_database, QStringLiteral(
        "CREATE TABLE COLS (V VARCHAR(10), C CHAR(6), B BIGINT, T VARCHAR(20), D DATE, BL BLOB SUB_TYPE 0, "
        "N VARCHAR(10), S SMALLINT, W VARCHAR(8000));\n"
        "INSERT INTO COLS VALUES ('', 'ab', 3000000005, 'kein Datum', '2001-02-03', '%1', NULL, -7, '');\n"
        "CREATE TABLE WIDE (A VARCHAR(8000), B VARCHAR(8000), C VARCHAR(8000), D VARCHAR(8000), E VARCHAR(8000), "
        "F VARCHAR(8000));\nINSERT INTO WIDE VALUES ('a', 'b', 'c', 'd', 'e', 'f');\n"
        "CREATE TABLE SCRATCH (A INTEGER);").arg(blob)));
}

void TestFirebirdRows::columns_data()
{
    // The index counts the columns in the SELECT of columns(), not the rows of this table: 0 is V,
    // 6 is N and 7 is S. A column added in the middle of that SELECT shifts the numbers.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("value");
    // An empty and a null QByteArray compare equal, so for this row and the NULL row the flag
    // carries the result: both must report false.
    QTest::newRow("empty VARCHAR is like NULL") << 0 << "text" << false << QVariant(QByteArray(""));
    // 'ab' in a CHAR(6) comes back with four spaces behind it; the decoder does not trim, so a
    // comparison with the bare text would fail.
    QTest::newRow("CHAR keeps its padding") << 1 << "text" << true << QVariant(QByteArray("ab    "));
    // 3000000005 minus 4294967296 is -1294967291. The flag stays true, so a caller gets no sign
    // that the value was cut.
    QTest::newRow("BIGINT above 2^31 gives its low 32 bits") << 2 << "int" << true << QVariant(int(3000000005u - 4294967296u));
    // The flag is true here as well, so a caller cannot tell this fallback from a stored
    // 1970-01-01.
    QTest::newRow("unreadable text date is 1970-01-01") << 3 << "date" << true << QVariant(QDate(1970, 1, 1));
    QTest::newRow("DATE") << 4 << "date" << true << QVariant(QDate(2001, 2, 3));
    // 3000 bytes are twice 1024 and 952 more, so a reader that stopped after the first 1024 would
    // fail the comparison.
    QTest::newRow("BLOB over 1024 bytes") << 5 << "blob" << true << QVariant(QByteArray(3000, 'x'));
    QTest::newRow("NULL") << 6 << "text" << false << QVariant(QByteArray());
    QTest::newRow("SMALLINT") << 7 << "int" << true << QVariant(-7);
    QTest::newRow("text is no number") << 0 << "int" << false << QVariant(0);
}

void TestFirebirdRows::columns()
{
    QFETCH(int, index);
    QFETCH(QString, decoder);
    QFETCH(bool, ok);
    QFETCH(QVariant, value);
    KurasFbImport reader(m_database);
    QVERIFY2(reader.isAttached(), qPrintable(reader.error));
    int rows = 0;
    const auto cycle = reader.runCycle("SELECT V, C, B, T, D, BL, N, S, W FROM COLS;", nullptr, [&] {
        ++rows;
        // The flag starts as the opposite of what is expected, so a decoder that forgets to set it
        // fails the row.
        bool flag = !ok;
        XSQLVAR *var = reader.column(index);
        QVariant got;
        if (decoder == QLatin1String("text"))
            got = reader.columnText(var, &flag);
        else if (decoder == QLatin1String("int"))
            got = reader.columnInt(var, &flag);
        else if (decoder == QLatin1String("date"))
            got = reader.columnDate(var, &flag);
        else
            got = reader.readBlob(var), flag = !got.toByteArray().isEmpty();
        // QCOMPARE leaves the enclosing function with a plain return when it fails, which does not
        // compile in a callback that returns bool. The inner lambda returns nothing and takes that
        // return; the row callback then still accepts the row.
        [&] {
            QCOMPARE(flag, ok);
            QCOMPARE(got, value);
        }();
        return true;
    });
    QCOMPARE(int(cycle), int(KurasFbImport::Cycle::Done));
    // The comparisons sit in the callback, so without this count a query that returned no rows
    // would pass unchecked.
    QCOMPARE(rows, 1);
}

// NO_SUCH is not a column, so the first statement cannot be prepared. With a second statement the
// cycle runs that one and ends as Done; with nullptr in its place it ends as Failed.
void TestFirebirdRows::failedPrepareThenFallback()
{
    KurasFbImport reader(m_database);
    TestSupport::LogCapture log;
    int rows = 0;
    QCOMPARE(int(reader.runCycle("SELECT NO_SUCH FROM COLS;", "SELECT V FROM COLS;", [&] { return ++rows > 0; })),
             int(KurasFbImport::Cycle::Done));
    QCOMPARE(rows, 1);
    // The one column is that of the fallback statement, which was the one that ran.
    QCOMPARE(reader.columnCount(), 1);
    QCOMPARE(int(reader.runCycle("SELECT NO_SUCH FROM COLS;", nullptr, [] { return true; })),
             int(KurasFbImport::Cycle::Failed));
    // The database stays usable after both.
    QCOMPARE(int(reader.runCycle("SELECT S FROM COLS;", nullptr, [] { return true; })),
             int(KurasFbImport::Cycle::Done));
}

// The same reader is used again after the refusal, so a refused cycle must leave it able to start
// the next one.
void TestFirebirdRows::refusedRowRollsBack()
{
    KurasFbImport reader(m_database);
    QCOMPARE(int(reader.runCycle("SELECT V FROM COLS;", nullptr, [] { return false; })),
             int(KurasFbImport::Cycle::Refused));
    // A row of six VARCHAR(8000) columns (UTF-8: 32,000 bytes each) is far
    // beyond 16-bit offsets; it fits the per-statement buffer.
    QString joined;
    // Six times 32,000 is 192,000 bytes. The fourth column would start near 96,000, past the
    // 65,535 that 16 bits can hold, and wrapped offsets would mix up the letters in the joined
    // text.
    QCOMPARE(int(reader.runCycle("SELECT A, B, C, D, E, F FROM WIDE;", nullptr, [&] {
                 bool ok = false;
                 for (int i = 0; i < 6; ++i)
                     joined += QString::fromUtf8(reader.columnText(reader.column(i), &ok));
                 return true;
             })),
             int(KurasFbImport::Cycle::Done));
    QCOMPARE(joined, QStringLiteral("abcdef"));
}

// The engine tells the type of each prepared statement; a schema change is
// committed at once, everything else waits for the end of its cycle (here:
// the reader is destroyed first, which rolls it back).
void TestFirebirdRows::statementTypes_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("stillInTransaction");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<int>("checkRows");
    QTest::newRow("select") << QByteArray("SELECT V FROM COLS;") << int(isc_info_sql_stmt_select) << true
                            << QByteArray("SELECT V FROM COLS;") << 1;
    QTest::newRow("insert is not committed by itself")
        << QByteArray("INSERT INTO SCRATCH VALUES (1);") << int(isc_info_sql_stmt_insert) << true
        << QByteArray("SELECT A FROM SCRATCH;") << 0;
    // COUNT(*) gives one row even for an empty table, so the 1 shows that MADE exists, not that it
    // holds anything.
    QTest::newRow("schema change is committed at once")
        << QByteArray("CREATE TABLE MADE (A INTEGER);") << int(isc_info_sql_stmt_ddl) << false
        << QByteArray("SELECT COUNT(*) FROM MADE;") << 1;
    // Type 0 marks a statement that could not be prepared: ibExec must return false for it and
    // leave no transaction open.
    QTest::newRow("failed prepare") << QByteArray("SELECT NO_SUCH FROM COLS;") << 0 << false
                                    << QByteArray("SELECT V FROM COLS;") << 1;
}

void TestFirebirdRows::statementTypes()
{
    QFETCH(QByteArray, sql);
    QFETCH(int, type);
    QFETCH(bool, stillInTransaction);
    QFETCH(QByteArray, check);
    QFETCH(int, checkRows);
    KurasFbImport reader(m_database);
    // Firebird wants a statement handle to be zero before it is allocated.
    isc_stmt_handle stmt = 0;
    QVERIFY(reader.allocateStatement(&stmt));
    QCOMPARE(reader.ibExec(sql.constData(), &stmt), type != 0);
    // Type and transaction state are read before the check query, which runs a statement of its
    // own on the same reader.
    QCOMPARE(reader.lastStatementType(), type);
    QCOMPARE(reader.inTransaction(), stillInTransaction);
    if (stillInTransaction)
        return;
    // Each reader works on its own copy of the file: what a statement
    // committed is seen by the reader's next transaction.
    int rows = 0;
    // Reached by the rows that left no transaction open, so the query starts a new one.
    QCOMPARE(int(reader.runCycle(check.constData(), nullptr, [&] { return ++rows > 0; })),
             int(KurasFbImport::Cycle::Done));
    QCOMPARE(rows, checkRows);
}

void TestFirebirdRows::attachErrors_data()
{
    QTest::addColumn<long>("code");
    QTest::addColumn<QString>("begins");
    // The three codes share one message. The cast is needed because QByteArray::number has no
    // overload for long and the call would be ambiguous.
    for (long code : {335544394L, 335544379L, 336920579L})
        QTest::newRow(QByteArray::number(qlonglong(code))) << code << "Sie ist eine Datenbank der <b>Version 7</b>";
    QTest::newRow("other") << 335544344L << "Die Datenbank <b>x.mel</b> kann nicht geöffnet werden";
}

void TestFirebirdRows::attachErrors()
{
    QFETCH(long, code);
    QFETCH(QString, begins);
    // Only the beginning is compared, so the rest of the message can change without breaking the
    // test. No reader or database is needed for the call.
    QVERIFY(KurasFbImport::attachErrorText(code, QStringLiteral("x.mel")).startsWith(begins));
}

void TestFirebirdRows::missingDatabase()
{
    KurasFbImport reader(m_dir.path(QStringLiteral("missing.mel")));
    QVERIFY(!reader.isAttached());
    QVERIFY2(reader.error.contains(QStringLiteral("Sie ist nicht vorhanden")), qPrintable(reader.error));
    // After a failed attach the import calls must return false, so a caller that did not ask
    // isAttached() first still gets a plain failure.
    QVERIFY(!reader.Import());
    Competition competition;
    QVERIFY(!reader.ImportWettbewerb(competition));
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFirebirdRows)
#include "TestFirebirdRows.moc"
