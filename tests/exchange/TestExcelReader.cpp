// The spreadsheet readers over workbooks written by openpyxl and xlwt, and a
// raw .xlsx with what openpyxl cannot write: sheet order and selection, cell
// types, the date systems, and damaged or oversized containers.

#include "exchange/ExcelReader.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsxReader.h"
#include "files/LongWork.h"
#include "WorkbookFixture.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

// A data column's type has to be known to the meta-type system. The expected columns hold QVariant
// so that one table can mix numbers, texts, dates, booleans and the invalid value of an empty
// cell.
Q_DECLARE_METATYPE(QVariant)

class TestExcelReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createPicksTheReader_data();
    void createPicksTheReader();
    void sheetsInOrderAndSelection_data();
    void sheetsInOrderAndSelection();
    void cellTypes_data();
    void cellTypes();
    void xlsTextsWhole_data();
    void xlsTextsWhole();
    void xmlParts_data();
    void xmlParts();
    void longFormatOfManyStylesReadOnce();
    void excelSerialToDate_data();
    void excelSerialToDate();
    void damagedContainersAreRefused_data();
    void damagedContainersAreRefused();
    void inflatingBeyondTheLimitIsRefused_data();
    void inflatingBeyondTheLimitIsRefused();
    void millionsOfEmptySharedStrings();
    void unreadablePartRefusesTheWorkbook_data();
    void unreadablePartRefusesTheWorkbook();
    void everySheetReadOnce();
    void craftedXls_data();
    void craftedXls();
    void xlsRecords_data();
    void xlsRecords();
    void cancelStopsTheReading_data();
    void cancelStopsTheReading();

private:
    // The name is taken as Latin-1, so a file name with other characters would need m_dir.path
    // directly.
    QString file(const char *name) const { return m_dir.path(QLatin1String(name)); }
    TestSupport::TempDir m_dir;
};

void TestExcelReader::initTestCase()
{
    // The workbooks are made once for all tests, so a test must not change or remove them. The
    // names in the list ask for further groups besides the basic files.
    QVERIFY(WorkbookFixture::make(m_dir.path(),
                                  {QStringLiteral("bomb"), QStringLiteral("strings"), QStringLiteral("entries"),
                                   QStringLiteral("long")}));
    // These go to a subfolder of their own, which craftedXls and xlsRecords put before their file
    // names.
    QVERIFY(WorkbookFixture::makeDamaged(m_dir.path(QStringLiteral("damaged")), 2, true));
}

// An empty reader column means that create has to return null, for a missing file as well as for
// one that is no workbook.
void TestExcelReader::createPicksTheReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reader");
    QTest::newRow("xlsx") << "types.xlsx" << "xlsx";
    QTest::newRow("xls") << "types.xls" << "xls";
    QTest::newRow("xls named .xlsx") << "renamed.xlsx" << "xls";
    QTest::newRow("missing") << "missing.xlsx" << "";
    QTest::newRow("neither") << "text.xls" << "";
}

// The content decides, not the name: the bytes of types.xls must reach XlsReader even when the
// file is called renamed.xlsx.
void TestExcelReader::createPicksTheReader()
{
    QFETCH(QString, name);
    QFETCH(QString, reader);
    // QFile::copy does not overwrite, so from the second row on the call fails and the first copy
    // stays in use. Its result is therefore not checked.
    QFile::copy(file("types.xls"), file("renamed.xlsx"));
    QFile text(file("text.xls"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    // Closing writes out the buffered text before create opens the same file.
    text.close();

    std::unique_ptr<ExcelReader> opened(ExcelReader::create(m_dir.path(name)));
    if (reader.isEmpty()) {
        QVERIFY(!opened);
        return;
    }
    QVERIFY(opened);
    // Both casts are compared with the expected name, so a reader of the wrong kind fails in
    // either direction.
    QCOMPARE(dynamic_cast<XlsxReader *>(opened.get()) != nullptr, reader == QLatin1String("xlsx"));
    QCOMPARE(dynamic_cast<XlsReader *>(opened.get()) != nullptr, reader == QLatin1String("xls"));
}

void TestExcelReader::sheetsInOrderAndSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << "types.xlsx";
    QTest::newRow("xls") << "types.xls";
}

// One sequence of calls runs over both file types, which holds the two readers to the same
// behaviour through the ExcelReader interface.
void TestExcelReader::sheetsInOrderAndSelection()
{
    QFETCH(QString, name);
    std::unique_ptr<ExcelReader> reader(ExcelReader::create(m_dir.path(name)));
    QVERIFY(reader);
    QCOMPARE(reader->sheetCount(), 3);
    QCOMPARE(reader->sheetNames(), (QStringList{"Data", "Figure", "Zweites Blatt"}));

    QVERIFY(reader->selectSheet(QStringLiteral("Figure")));
    QCOMPARE(reader->currentSheetName(), QStringLiteral("Figure"));
    QCOMPARE(reader->cellValue(0, 0).toString(), QStringLiteral("in Figure"));
    // Sheet names are matched with regard to case, so "figure" does not find "Figure".
    QVERIFY(!reader->selectSheet(QStringLiteral("figure")));
    // Valid indexes run from 0 to 2 here; the count itself and -1 are the nearest values outside.
    QVERIFY(!reader->selectSheet(3));
    QVERIFY(!reader->selectSheet(-1));
    QCOMPARE(reader->currentSheetName(), QStringLiteral("Figure"));  // a failed selection keeps the last one

    QVERIFY(reader->selectSheet(2));
    QCOMPARE(reader->cellValue(0, 0).toString(), QStringLiteral("zwei"));
    QVERIFY(reader->selectSheet(0));
    QCOMPARE(reader->cellValue(2, 1).toString(), QStringLiteral("B3"));  // (0,0) is A1
    // An empty cell inside the used range and a cell far outside it both give an invalid QVariant,
    // so callers need no range check before cellValue.
    QVERIFY(!reader->cellValue(1, 1).isValid());
    QVERIFY(!reader->cellValue(500, 500).isValid());
    // The counts are the last used index plus one: B3 has row index 2, and the number that
    // cellTypes reads in column 5 makes six columns.
    QCOMPARE(reader->rowCount(), 3);
    QCOMPARE(reader->columnCount(), 6);

    // The second call checks that closing a closed reader does no harm. Afterwards the counts are
    // -1, which tells a closed reader from an empty sheet with 0.
    reader->close();
    reader->close();
    QCOMPARE(reader->sheetCount(), -1);
    QVERIFY(reader->sheetNames().isEmpty());
    QCOMPARE(reader->rowCount(), -1);
    QVERIFY(!reader->cellValue(0, 0).isValid());
}

void TestExcelReader::cellTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("expected");
    // Stored as a serial number, 18:00 is the fraction 0.75 of a day, so a reader that drops
    // fractions would fail this row.
    const QDateTime evening(QDate(2020, 1, 1), QTime(18, 0));
    for (const char *name : {"types.xlsx", "types.xls"}) {
        const QByteArray n(name);
        QTest::newRow(n + " number") << name << 0 << QVariant(42.5);
        QTest::newRow(n + " date") << name << 2 << QVariant(QDate(1995, 10, 28));
        QTest::newRow(n + " datetime") << name << 3 << QVariant(evening);
        // Without a date format 1995 remains a number. A reader that guessed dates from the value
        // alone would fail here.
        QTest::newRow(n + " year as number") << name << 5 << QVariant(1995.0);
    }
    QTest::newRow("xlsx text") << "types.xlsx" << 1 << QVariant(QStringLiteral("Hallo"));
    QTest::newRow("xls text") << "types.xls" << 1 << QVariant(QStringLiteral("Hallo äöü"));
    QTest::newRow("xlsx boolean") << "types.xlsx" << 4 << QVariant(true);
}

void TestExcelReader::cellTypes()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QVariant, expected);
    std::unique_ptr<ExcelReader> reader(ExcelReader::create(m_dir.path(name)));
    QVERIFY(reader);
    QVERIFY(reader->selectSheet(0));
    const QVariant value = reader->cellValue(0, column);
    // The types are compared first because comparing two QVariants may convert one to the other's
    // type, which could let a text pass for an equal number.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

// Texts come whole from the workbook's records, with a NUL inside and a long
// one over two records too, and what no entry file can carry is dropped.
void TestExcelReader::xlsTextsWhole_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // The NUL is dropped and the text after it kept; a reader that treated it as the end of the
    // string would return just the part before it.
    QTest::newRow("NUL inside") << 0 << "TsuenWan Wheels";
    // U+20AC does not fit into one byte, so the 6,000 characters take 12,000 bytes, more than the
    // 8,224 a single BIFF8 record can hold. "Ende" shows that the text was read to its last
    // character.
    QTest::newRow("over two records") << 1 << QString(6000, QChar(0x20AC)) + "Ende";
    QTest::newRow("control character, tab kept") << 2 << "Zeileeins\tzwei";
    // This text stands behind the one that runs over a record boundary, so it comes out right only
    // if the reader resumes at the exact byte after it.
    QTest::newRow("after the long text") << 3 << "nach dem langen Text";
}

void TestExcelReader::xlsTextsWhole()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    XlsReader reader;
    QVERIFY(reader.open(file("texts.xls")));
    QVERIFY(reader.selectSheet(0));
    const QVariant value = reader.cellValue(row, 0);
    // A numeric cell would also give a text through toString, so the type is checked before the
    // content.
    QCOMPARE(value.userType(), int(QMetaType::QString));
    QCOMPARE(value.toString(), text);
}

void TestExcelReader::xmlParts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("shared string") << 0 << 0 << QVariant(QStringLiteral("plain"));
    // Phonetic text lies inside the same string item as the runs, so joining all text elements
    // found there would add it to the cell's value.
    QTest::newRow("rich text without phonetics") << 0 << 1 << QVariant(QStringLiteral("rich text"));
    QTest::newRow("inline string") << 0 << 2 << QVariant(QStringLiteral("inline"));
    QTest::newRow("boolean") << 0 << 3 << QVariant(true);
    QTest::newRow("error") << 0 << 4 << QVariant(QStringLiteral("#DIV/0!"));
    // The value stored with the formula is expected, so the reader need not calculate anything.
    QTest::newRow("formula's cached number") << 0 << 5 << QVariant(3.0);
    QTest::newRow("formula's cached text") << 0 << 6 << QVariant(QStringLiteral("ab"));
    // Day 0 exists in the 1904 system as 1 January 1904, so a value of zero must not be taken for
    // an empty cell.
    QTest::newRow("1904 day 0, escaped custom date format") << 1 << 0 << QVariant(QDate(1904, 1, 1));
    // Date letters inside quotes are literal text, so they must not turn the 7 into a date.
    QTest::newRow("quoted text in a format is no date") << 1 << 1 << QVariant(7.0);
    // The 1904 system counts 1,462 days fewer: this date is serial 43465 there and 44927 in the
    // 1900 system. Mixing up the two would shift the result by four years and a day.
    QTest::newRow("1904 built-in date") << 1 << 2 << QVariant(QDate(2023, 1, 1));
    // A time format gives a QTime without any date, unlike the date-and-time cells in cellTypes.
    QTest::newRow("built-in time") << 1 << 3 << QVariant(QTime(18, 0));
    QTest::newRow("styled empty cell holds nothing") << 1 << 4 << QVariant();
    // A cell that names no position takes its place from the cells before it in the row.
    QTest::newRow("cell without reference") << 2 << 1 << QVariant(6.0);
}

// A workbook with its parts in unusual places (relations decide, not names),
// the 1904 date system and the second sheet active.
void TestExcelReader::xmlParts()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, expected);
    XlsxReader reader;
    QVERIFY2(reader.open(file("special.xlsx")), qPrintable(reader.errorString()));
    QVERIFY(reader.isDate1904());
    QCOMPARE(reader.sheetNames(), (QStringList{"Erstes", "Zweites"}));
    // Right after opening, the sheet marked active in the workbook is selected, which is not the
    // first one here. The checks up to rowCount therefore read "Zweites", and the data rows follow
    // after the switch to "Erstes".
    QCOMPARE(reader.currentSheetName(), QStringLiteral("Zweites"));
    // Cells out of order, one given twice: the later one counts.
    QCOMPARE(reader.cellValue(2, 2), QVariant(33.0));
    QCOMPARE(reader.cellValue(4, 0), QVariant(1.0));
    QCOMPARE(reader.cellValue(4, 1), QVariant(3.0));
    // A gap between or after cells must stay invalid and must not take over a neighbour's value.
    QCOMPARE(reader.cellValue(4, 2), QVariant());
    QCOMPARE(reader.rowCount(), 5);
    QVERIFY(reader.selectSheet(QStringLiteral("Erstes")));
    const QVariant value = reader.cellValue(row, column);
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

// A date format of 30,000 characters that 5,000 styles name: its code is
// read once, where the workbook declares it, not once for each style
// (which would read 150 million characters), and every style still gives
// the date.
void TestExcelReader::longFormatOfManyStylesReadOnce()
{
    XlsxReader reader;
    QVERIFY2(reader.open(file("long-format.xlsx")), qPrintable(reader.errorString()));
    // The count depends on the formats declared, not on the 5,000 styles; a number that grew with
    // the styles would mean that the code is parsed at each use.
    QCOMPARE(reader.numberFormats().codesParsed(), 2);
    QVERIFY(reader.selectSheet(QStringLiteral("Erstes")));
    QCOMPARE(reader.cellValue(1, 0), QVariant(QDate(1904, 1, 1)));
    // Numbers below 164 are reserved for built-in formats, so a format a workbook declares itself
    // starts there.
    QCOMPARE(reader.numberFormats().kindOf(164), NumberKind::Date);
}

void TestExcelReader::excelSerialToDate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QVariant>("expected");
    // The function yields midnight UTC expressed in local time, so the expectation is built the
    // same way. The rows then hold in any time zone, even where the local clock shows the evening
    // before.
    const auto day = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC).toLocalTime()); };
    // Read as a serial number, 2020 would be a day in 1905. Small values like this are taken as a
    // year and give its 1 January as a plain QDate.
    QTest::newRow("a bare year") << 2020.0 << QVariant(QDate(2020, 1, 1));
    // The fraction must not push the value beyond the range of years: 2100.9 counts as 2100.
    QTest::newRow("2100.9 is still a year") << 2100.9 << QVariant(QDate(2100, 1, 1));
    // The distance to the next row checks out: from 1960 to 1970 there are 3,653 days with three
    // leap days, and 25569 - 3653 = 21916.
    QTest::newRow("1960-01-01") << 21916.0 << day(1960, 1, 1);
    QTest::newRow("1970-01-01") << 25569.0 << day(1970, 1, 1);
    // The .75 would be 18:00, but this function keeps the day alone: 43831 is 1 January 2020.
    QTest::newRow("fraction dropped") << 43831.75 << day(2020, 1, 1);
    // NaN compares false with any bound, so range checks alone may let it through, and converting
    // it to an integer is undefined.
    QTest::newRow("not a number") << qQNaN() << QVariant();
}

void TestExcelReader::excelSerialToDate()
{
    QFETCH(double, value);
    QFETCH(QVariant, expected);
    // The test slot has the same name and hides the function inside the class, hence the leading
    // colons.
    QCOMPARE(::excelSerialToDate(value), expected);
}

void TestExcelReader::damagedContainersAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("zip header only") << QByteArray("PK\x03\x04", 4);
    // Data functions run after initTestCase, so special.xlsx already exists and can be damaged
    // here.
    QFile special(file("special.xlsx"));
    special.open(QIODevice::ReadOnly);
    const QByteArray whole = special.readAll();
    // A zip file keeps its directory at the end, so the first half alone has lost it.
    QTest::newRow("truncated") << whole.left(whole.size() / 2);
    QByteArray corrupted = whole;
    // Every seventh byte between the first and the last 200 is changed; XOR with a value other
    // than zero alters each byte it touches. The untouched ends keep the signature and the end of
    // the zip directory, so the damage has to be noticed further in.
    for (int i = 200; i < corrupted.size() - 200; i += 7)
        corrupted[i] = char(corrupted[i] ^ 0x5a);
    QTest::newRow("corrupted") << corrupted;
}

void TestExcelReader::damagedContainersAreRefused()
{
    QFETCH(QByteArray, bytes);
    // The buffer works on the fetched array without copying it, so bytes must live as long as the
    // buffer.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    XlsxReader reader;
    QVERIFY(!reader.open(&buffer));
    // A failed open has to leave a cause, since callers show it to the user.
    QVERIFY(!reader.errorString().isEmpty());
}

// The error column is looked for in the reader's own message, the refusal column in what create
// reports for the same file.
void TestExcelReader::inflatingBeyondTheLimitIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("over 100 MB of markup") << "bomb.xlsx" << "größer als 100 MB" << "größer als 100 MB";
    // The text limit of 16 MB strikes before the 100 MB for the whole workbook, so the cause names
    // the token and not the total.
    QTest::newRow("101 MB of blanks between elements") << "blanks.xlsx" << "Text von mehr als 16 MB"
                                                       << "Text von mehr als 16 MB";
    QTest::newRow("90 MB comment of markup in a sheet") << "comment.xlsx" << "Text von mehr als 16 MB"
                                                        << "Text von mehr als 16 MB";
    QTest::newRow("90 MB comment in the workbook part") << "comment-workbook.xlsx" << "Text von mehr als 16 MB"
                                                        << "Text von mehr als 16 MB";
    QTest::newRow("90 MB CDATA in the shared strings") << "cdata-strings.xlsx" << "Text von mehr als 16 MB"
                                                       << "Text von mehr als 16 MB";
    // Small workbooks beyond what a real one holds, refused before the
    // stream reader spends more than a real one costs.
    const QString attributes = QStringLiteral("mehr als 64 Attribute");
    const QString deep = QStringLiteral("mehr als 256 Ebenen");
    const QString runs = QStringLiteral("mehr als 32767 Zeichen");
    const QString entity = QStringLiteral("eine Entity, die mehr als Text enthält");
    QTest::newRow("a cell of 2,000 attributes") << "attributes.xlsx" << attributes << attributes;
    QTest::newRow("a sheet nested 300 deep") << "deep.xlsx" << deep << deep;
    // Each run of 20,000 characters is below the limit of 32,767; only their sum of 40,000 exceeds
    // it, so the count must run across the whole string item.
    QTest::newRow("a shared string of two runs of 20,000 characters") << "runs.xlsx" << runs << runs;
    QTest::newRow("an entity standing for an element") << "entity.xlsx" << entity << entity;
    const QString sheets = QStringLiteral("mehr als 10000 Blätter oder Verweise");
    // One more than permitted, which pins the limit to its exact value. The same holds for the
    // relationships in the next row.
    QTest::newRow("10,001 sheets") << "sheets.xlsx" << sheets << sheets;
    QTest::newRow("10,001 relationships of the workbook part") << "relations.xlsx" << sheets << sheets;
}

// Parts of about 100 kB packed, read as they inflate: refused once the
// workbook inflates beyond its limit, or a token (blanks, a comment, a
// CDATA section) grows beyond any cell's text, before the stream reader
// holds it.
void TestExcelReader::inflatingBeyondTheLimitIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(QString, refusal);
    XlsxReader reader;
    QVERIFY(!reader.open(m_dir.path(name)));
    QVERIFY2(reader.errorString().contains(error), qPrintable(reader.errorString()));
    // A zip container goes to the .xlsx reader only, and its cause is told.
    QString created;
    // On failure create returns null, so there is nothing to delete, and the cause arrives through
    // the second argument.
    QVERIFY(!ExcelReader::create(m_dir.path(name), &created));
    QVERIFY2(created.contains(refusal), qPrintable(created));
}

// 18 million empty shared strings (90 MB unpacked) are all read, the last
// named by the one cell of the active sheet.
void TestExcelReader::millionsOfEmptySharedStrings()
{
    XlsxReader reader;
    // An empty string element takes five bytes, and 18 million of them make 90 MB, just below the
    // limit of 100 MB. The workbook must therefore open.
    QVERIFY2(reader.open(file("many-strings.xlsx")), qPrintable(reader.errorString()));
    // Cells name shared strings by index, so the empty ones have to be counted too; skipping them
    // would move "last" to another index.
    QCOMPARE(reader.cellValue(2, 2), QVariant(QStringLiteral("last")));
}

void TestExcelReader::unreadablePartRefusesTheWorkbook_data()
{
    // The sheet column is empty where the damage concerns the workbook as a whole, such as its
    // shared strings or its container.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("refusal");
    // Each of these was read in part: the cells before the break, a sheet
    // or texts taken as not there, a value not checked, A1 overwritten.
    QTest::newRow("sheet breaks off after its first row") << "broken-sheet.xlsx" << "Zweites" << "second.xml";
    QTest::newRow("sheet's part missing") << "missing-sheet.xlsx" << "Zweites" << "fehlt";
    QTest::newRow("shared strings missing") << "missing-strings.xlsx" << "" << "strings.xml der Arbeitsmappe fehlt";
    // The message names the index, 99, so the faulty cell can be found in the sheet's markup.
    QTest::newRow("cell naming a shared string not there") << "unknown-string.xlsx" << "Zweites" << "gemeinsamen Text 99";
    QTest::newRow("checksum of a sheet fails") << "bad-checksum.xlsx" << "Zweites" << "lässt sich nicht entpacken";
    // A sheet has 16,384 columns. Cells without a reference are placed by counting, so one cell
    // more runs past the last column without any reference that could be checked.
    QTest::newRow("row of 16,385 cells without reference") << "wide-row.xlsx" << "Zweites"
                                                             << "mehr als 16384 Zellen";
    QTest::newRow("container cut off") << "cut-off.xlsx" << "" << "Zip-Container lässt sich nicht öffnen";
}

// A workbook whose part cannot be read whole is refused whole, its cause
// and the sheet it concerns named, never read without that part.
void TestExcelReader::unreadablePartRefusesTheWorkbook()
{
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    QFETCH(QString, refusal);
    XlsxReader reader;
    // No sheet is selected here: open alone must find the damage, in whichever sheet it lies.
    QVERIFY(!reader.open(m_dir.path(name)));
    QCOMPARE(reader.failure(), XlsxReader::Damaged);
    QVERIFY2(reader.errorString().contains(refusal), qPrintable(reader.errorString()));
    QCOMPARE(reader.failedSheet(), sheet);
    QString created;
    QVERIFY(!ExcelReader::create(m_dir.path(name), &created));
    QVERIFY2(created.contains(QStringLiteral("beschädigt")), qPrintable(created));
    // With an empty name the pattern would become an empty pair of tags, so the check applies to
    // the rows that name a sheet.
    if (!sheet.isEmpty())
        QVERIFY2(created.contains(QStringLiteral("<b>%1</b>").arg(sheet)), qPrintable(created));
}

// 60 sheets of 1,200 template rows (37 MB unpacked in all) selected again
// and again, as the entry reader does in each of its passes: each sheet is
// unpacked once, so the workbook stays within its limit however often.
void TestExcelReader::everySheetReadOnce()
{
    XlsxReader reader;
    QVERIFY2(reader.open(file("styled-entries.xlsx")), qPrintable(reader.errorString()));
    // The loop below covers sheets 0 to 59; the remaining one is counted but not selected.
    QCOMPARE(reader.sheetCount(), 61);
    // Five passes of 37 MB would come to 185 MB if selecting unpacked a sheet again, well over the
    // limit of 100 MB, so a reader that does not keep its sheets would fail during the passes.
    for (int pass = 0; pass < 5; ++pass) {
        for (int sheet = 0; sheet < 60; ++sheet) {
            QVERIFY2(reader.selectSheet(sheet), qPrintable(QStringLiteral("pass %1, sheet %2: %3")
                                                              .arg(pass).arg(sheet).arg(reader.errorString())));
            // The number has two digits, filled with zeros: sheet 0 holds "Club 01" and sheet 59
            // "Club 60". A sheet mixed up with another is thus noticed.
            QCOMPARE(reader.cellValue(3, 5), QVariant(QStringLiteral("Club %1").arg(sheet + 1, 2, 10, QLatin1Char('0'))));
            QCOMPARE(reader.rowCount(), 1200);
        }
    }
}

void TestExcelReader::craftedXls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");  // empty: read; "-": no workbook at all
    // The messages are grouped by the structure that is damaged: the sector chains of the
    // container, its directory, or the records of the workbook stream. Many rows share one text,
    // so the tests pin the kind of damage and not its exact place.
    const QString loops = QStringLiteral("verweisen im Kreis oder über das Ende");
    const QString directory = QStringLiteral("Inhaltsverzeichnis");
    const QString records = QStringLiteral("Datensätze");
    QTest::newRow("sound container") << "sound.xls" << "";
    QTest::newRow("workbook in the mini stream") << "mini.xls" << "";
    // Each sheet declares 65536 x 256, almost 16.8 million cells, and eight of them 134 million.
    // Space reserved by declared extent would be enormous for files that hold one cell in the
    // sheet checked.
    QTest::newRow("8 sheets declaring 65536 x 256 cells") << "dimensions-8.xls" << "";
    QTest::newRow("30 sheets declaring 65536 x 256 cells") << "dimensions-30.xls" << "";
    // Repeating a sheet is legal enough to be read, unlike the chains below that return to their
    // own start.
    QTest::newRow("one sheet listed 2000 times") << "listed-twice.xls" << "";
    QTest::newRow("directory chain loops") << "directory-loop.xls" << loops;
    QTest::newRow("one FAT sector listed repeatedly") << "fat-repeated.xls" << loops;
    QTest::newRow("self-linked DIFAT sector") << "difat-loop.xls" << loops;
    QTest::newRow("stream claims 2 GB") << "stream-too-long.xls" << loops;
    QTest::newRow("all at once, 2 MB") << "everything.xls" << loops;
    QTest::newRow("chain leaves the FAT") << "chain-leaves.xls" << loops;
    QTest::newRow("mini FAT chain loops") << "mini-chain-loop.xls" << loops;
    QTest::newRow("mini FAT chain leaves the mini FAT") << "mini-chain-leaves.xls" << loops;
    QTest::newRow("mini FAT's own chain loops") << "mini-fat-loop.xls" << loops;
    QTest::newRow("mini stream shorter than the workbook") << "mini-stream-short.xls" << loops;
    QTest::newRow("over 64 MB") << "too-large.xls" << "größer als 64 MB";
    QTest::newRow("root name length 0xFFFF") << "root-name-ffff.xls" << directory;
    QTest::newRow("name longer than its entry") << "long-name.xls" << directory;
    QTest::newRow("second root entry") << "second-root.xls" << directory;
    QTest::newRow("two workbook streams") << "two-workbooks.xls" << directory;
    QTest::newRow("LABEL text past its record") << "label-overrun.xls" << records;
    QTest::newRow("shared string index out of range") << "sst-index.xls" << records;
    QTest::newRow("continuations of half a character") << "sst-stop.xls" << records;
    QTest::newRow("record cut short") << "cut-short.xls" << records;
    QTest::newRow("MULRK's last column off") << "mulrk-count.xls" << records;
    QTest::newRow("sheet listed past its BOF") << "sheet-not-bof.xls" << records;
    QTest::newRow("sheets nested 100 deep") << "nested.xls" << records;
    QTest::newRow("password protected") << "encrypted.xls" << "Kennwort";
    // A sound file of a format the reader does not know is no damage: it is not opened, yet no
    // cause is given.
    QTest::newRow("older format") << "biff5.xls" << "-";
}

// Files built to get past one guard of the .xls reader each: a sound file is
// read (at the cost of the cells it holds, whatever extent its sheets
// declare), a damaged one refused with its cause, the same through create.
void TestExcelReader::craftedXls()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    const QString path = m_dir.path(QStringLiteral("damaged/") + name);
    XlsReader reader;
    QCOMPARE(reader.open(path), refusal.isEmpty());
    QString created;
    std::unique_ptr<ExcelReader> opened(ExcelReader::create(path, &created));
    QCOMPARE(opened == nullptr, !refusal.isEmpty());
    // The texts must be identical, so create passes the reader's cause on unchanged, including the
    // empty one for a file that was read or is no workbook.
    QCOMPARE(created, reader.damage());
    if (refusal == QLatin1String("-")) {
        QVERIFY2(reader.damage().isEmpty(), qPrintable(reader.damage()));
        return;
    }
    if (!refusal.isEmpty()) {
        QVERIFY2(reader.damage().contains(refusal), qPrintable(reader.damage()));
        // A refused file leaves the reader as if closed, without any sheets read before the damage
        // was met.
        QCOMPARE(reader.sheetCount(), -1);
        return;
    }
    QVERIFY2(reader.damage().isEmpty(), qPrintable(reader.damage()));
    QVERIFY(reader.selectSheet(0));
    if (name.startsWith(QLatin1String("dimensions"))) {
        QCOMPARE(reader.sheetCount(), name.endsWith(QLatin1String("-8.xls")) ? 8 : 30);
        QVERIFY(reader.selectSheet(reader.sheetCount() - 1));
        // Each file's last sheet holds its own index, 7 for the file with eight sheets and 29 for
        // the one with thirty.
        QCOMPARE(reader.cellValue(0, 0), QVariant(double(reader.sheetCount() - 1)));
        // The extent follows from the cells present, one row and one column here, and not from the
        // 65536 x 256 declared.
        QCOMPARE(reader.rowCount(), 1);
        QCOMPARE(reader.columnCount(), 1);
    } else if (name == QLatin1String("listed-twice.xls")) {
        QCOMPARE(reader.sheetCount(), 2000);
        QVERIFY(reader.selectSheet(1999));
        // The last of the 2,000 entries still has to lead to the sheet's full content, so the cell
        // is taken from far inside it.
        QCOMPARE(reader.cellValue(63, 199), QVariant(199.0));
    } else if (name == QLatin1String("mini.xls")) {
        QCOMPARE(reader.cellValue(0, 0), QVariant(1.0));
    } else {
        // Of the files that are read, sound.xls alone arrives here. It is the counterpart to the
        // damaged ones: its refusal would mean that the guards are too strict.
        QCOMPARE(reader.sheetNames(), (QStringList{"Entry", "figure"}));
        QCOMPARE(reader.cellValue(10, 7), QVariant(QStringLiteral("Tsuen Wan Wheels")));
    }
}

void TestExcelReader::xlsRecords_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("NUMBER") << 0 << 0 << QVariant(42.5);
    // RK packs a number into four bytes, so it has to be unpacked, whereas NUMBER holds a plain
    // double.
    QTest::newRow("RK") << 0 << 1 << QVariant(7.0);
    // LABELSST holds an index into the shared string table, while LABEL in the next row carries
    // its text itself.
    QTest::newRow("LABELSST") << 0 << 2 << QVariant(QStringLiteral("geteilt"));
    QTest::newRow("LABEL with a NUL") << 0 << 3 << QVariant(QStringLiteral("TsuenWan"));
    // 22 June 1905 is serial 2000: 1 January 1905 is 1828, and 172 days follow. In a cell with a
    // date format the value counts as a day, whereas excelSerialToDate would take 2000 for a year.
    QTest::newRow("MULRK, date format, a bare year") << 1 << 0 << QVariant(QDate(1905, 6, 22));
    QTest::newRow("MULRK, date format") << 1 << 1 << QVariant(QDate(2020, 1, 1));
    // Serial 43831.75 is 1 January 2020 at 18:00. The format shows both date and time, so the
    // result is a QDateTime; the plain date format in the next row gives a QDate.
    QTest::newRow("custom date-and-time format") << 2 << 0 << QVariant(QDateTime(QDate(2020, 1, 1), QTime(18, 0)));
    QTest::newRow("NUMBER, date format") << 2 << 1 << QVariant(QDate(2020, 1, 1));
    QTest::newRow("formula's number") << 3 << 0 << QVariant(3.0);
    QTest::newRow("formula's text") << 3 << 1 << QVariant(QStringLiteral("ab"));
    QTest::newRow("formula's boolean") << 3 << 2 << QVariant(true);
    QTest::newRow("BOOLERR") << 3 << 3 << QVariant(true);
    QTest::newRow("a cell written twice: the later") << 4 << 0 << QVariant(QStringLiteral("zuletzt"));
    // Row 5 is the first one beyond the five that hold cells, so this row checks the edge of the
    // range.
    QTest::newRow("missing") << 5 << 0 << QVariant();
}

// A workbook written record by record: each cell record the reader knows.
void TestExcelReader::xlsRecords()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, expected);
    XlsReader reader;
    QVERIFY2(reader.open(m_dir.path(QStringLiteral("damaged/records.xls"))), qPrintable(reader.damage()));
    QCOMPARE(reader.sheetNames(), (QStringList{"Zellen", "figure"}));
    QVERIFY(reader.selectSheet(0));
    const QVariant value = reader.cellValue(row, column);
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
    // Repeated for each data row, the counts cover rows 0 to 4 and columns 0 to 3 of the table
    // above.
    QCOMPARE(reader.rowCount(), 5);
    QCOMPARE(reader.columnCount(), 4);
    // Reading the second sheet after the first shows that each sheet's records are kept apart.
    QVERIFY(reader.selectSheet(QStringLiteral("figure")));
    QCOMPARE(reader.cellValue(0, 0), QVariant(QStringLiteral("figure list")));
}

void TestExcelReader::cancelStopsTheReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancel");
    // The same file is read with and without cancelling, so a refusal in the second case can come
    // from the cancel alone.
    QTest::newRow("workbook read whole") << "long-import.xlsx" << false;
    QTest::newRow("workbook, cancelled") << "long-import.xlsx" << true;
    QTest::newRow("legacy workbook read whole") << "long-import.xls" << false;
    QTest::newRow("legacy workbook, cancelled") << "long-import.xls" << true;
}

// The reading of a workbook larger than one turn may read turns the event
// loop as it goes; the user's "Abbrechen" at a turn stops it there, and the
// workbook is refused as not read to its end.
void TestExcelReader::cancelStopsTheReading()
{
    QFETCH(QString, name);
    QFETCH(bool, cancel);
    int turns = 0;
    // The observer is set for the class, not for one object, and keeps a reference to the local
    // turns, so it must be removed before this function returns.
    LongWork::setTurnObserver([&turns, cancel](LongWork &work) {
        ++turns;
        if (cancel)
            work.cancel();
    });
    // Declared outside the block so that the reader and its refusal outlive the LongWork.
    std::unique_ptr<ExcelReader> opened;
    QString refusal;
    {
        // The LongWork has to exist while create runs, for its turns are what the observer sees,
        // and it ends with this block, before the results are checked.
        LongWork work(QStringLiteral("Die Datei wird gelesen ..."), 0);
        opened.reset(ExcelReader::create(m_dir.path(name), &refusal));
    }
    // Removed before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the observer pointing to a local that is gone.
    LongWork::setTurnObserver(nullptr);
    if (!cancel) {
        // More than one turn proves that the loop is served during the reading and not just once.
        QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
        QVERIFY2(opened, qPrintable(refusal));
        return;
    }
    // The observer cancels at the first turn, so a second one would mean that the reading went on
    // after the cancel.
    QCOMPARE(turns, 1);
    QVERIFY(!opened);
    QVERIFY2(refusal.contains(QStringLiteral("abgebrochen")), qPrintable(refusal));
}

// The readers need no widgets, so the test runs with a QCoreApplication and no display, unlike the
// dialog's test.
QTEST_GUILESS_MAIN(TestExcelReader)
#include "TestExcelReader.moc"
