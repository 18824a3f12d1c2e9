// What the entry readers take in of a file: the characters that XML cannot
// carry are dropped, also where a chunk of the file ends inside one, and a
// name holding one reaches the database without it, in both XML formats.

#include "FederationFixture.h"
#include "ImportFixture.h"
#include "SheetFixture.h"
#include "XmlFixture.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/XmlCarriedInput.h"
#include "exchange/XmlImport.h"

#include <QtTest>

#include <memory>

// Checks the filter in front of the XML readers at two levels. First it stands alone over a
// buffer, and the bytes it gives are compared with those expected. Then it is part of a whole
// import: a name with a forbidden character is saved to a file, read by one of the two XML
// readers, stored by the import engine and queried from the database. The rules opened in
// initTestCase() serve the second part only.
class TestXmlCarriedInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dropsWhatXmlCannotCarry_data();
    void dropsWhatXmlCannotCarry();
    void namesReachTheDatabaseWithoutThem_data();
    void namesReachTheDatabaseWithoutThem();

private:
    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
};

void TestXmlCarriedInput::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
}

void TestXmlCarriedInput::dropsWhatXmlCannotCarry_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("carried");
    // The source is read in chunks of 64 KiB: a reference or a sequence
    // may be cut by the end of one.
    const QByteArray fill(64 * 1024 - 3, 'a');
    // The length is given because a text taken from a plain literal would end at the NUL.
    QTest::newRow("raw NUL") << QByteArray("<a>X\0Y</a>", 10) << QByteArray("<a>XY</a>");
    // Of the control characters only tab, line feed and carriage return may stand in XML, so these
    // three pass.
    QTest::newRow("raw controls, tab kept") << QByteArray("<a>X\x01\x0B\x1F\tY\r\n</a>")
                                            << QByteArray("<a>X\tY\r\n</a>");
    // References are recognised in decimal and hexadecimal, with leading zeros and inside an
    // attribute.
    QTest::newRow("NUL as references") << QByteArray("<a x=\"&#0;1\">X&#0;Y&#x0;Z&#x00000;</a>")
                                       << QByteArray("<a x=\"1\">XYZ</a>");
    // 55296 is 0xD800, the first surrogate; the three raw bytes are U+FFFF in UTF-8.
    QTest::newRow("non-characters and surrogates") << QByteArray("<a>X&#xFFFE;\xEF\xBF\xBF&#55296;Y</a>")
                                                   << QByteArray("<a>XY</a>");
    // Allowed references come out as written and are not resolved. The last three bytes are
    // U+FEFF, which starts with the same byte as U+FFFF but is allowed.
    QTest::newRow("references XML carries") << QByteArray("<a>&#65;&#x9;&#13;&amp;&#x10000;\xEF\xBB\xBF</a>")
                                            << QByteArray("<a>&#65;&#x9;&#13;&amp;&#x10000;\xEF\xBB\xBF</a>");
    // The filling is three bytes short of a chunk, so the first chunk ends with &#0 and the
    // semicolon comes with the next.
    QTest::newRow("reference cut by a chunk") << fill + QByteArray("&#0;Y") << fill + QByteArray("Y");
    // One more letter moves the cut into the character: two of its three bytes are in the first
    // chunk.
    QTest::newRow("sequence cut by a chunk") << fill + QByteArray("a\xEF\xBF\xBFY") << fill + QByteArray("aY");
    // An ampersand may begin a reference and has to wait for what follows; at the end of the input
    // it must still be handed on.
    QTest::newRow("ampersand at the very end") << QByteArray("<a>X&") << QByteArray("<a>X&");
    // In UTF-16 every second byte here is zero and belongs to a letter, so dropping zeros would
    // ruin the text. Such input passes unchanged.
    QTest::newRow("UTF-16 passed on") << QByteArray("<\0a\0>\0\0\0", 8) << QByteArray("<\0a\0>\0\0\0", 8);
}

void TestXmlCarriedInput::dropsWhatXmlCannotCarry()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, carried);
    QBuffer source(&input);
    QVERIFY(source.open(QIODevice::ReadOnly));
    XmlCarriedInput filtered(&source);
    QVERIFY(filtered.open(QIODevice::ReadOnly));
    QCOMPARE(filtered.readAll(), carried);
    QVERIFY(filtered.atEnd());
}

void TestXmlCarriedInput::namesReachTheDatabaseWithoutThem_data()
{
    QTest::addColumn<bool>("ownFormat");
    QTest::addColumn<QByteArray>("character");
    // Made by count and value, since a literal holding just a NUL would give an empty array.
    QTest::newRow("own format, raw NUL") << true << QByteArray(1, '\0');
    QTest::newRow("own format, NUL as reference") << true << QByteArray("&#0;");
    QTest::newRow("own format, raw U+FFFF") << true << QByteArray("\xEF\xBF\xBF");
    QTest::newRow("BDR, raw NUL") << false << QByteArray(1, '\0');
    QTest::newRow("BDR, NUL as reference") << false << QByteArray("&#0;");
}

// The file's person is named "Ann" + the character + "a": read, stored and
// read back as "Anna", with the sheet that names her.
void TestXmlCarriedInput::namesReachTheDatabaseWithoutThem()
{
    QFETCH(bool, ownFormat);
    QFETCH(QByteArray, character);
    TestSupport::ScriptedDialogs dialogs;
    MeldeListeDB db;
    QVERIFY(ImportFixture::openFresh(db, m_dir, QStringLiteral("Names.ldb")));
    QByteArray bytes;
    if (ownFormat) {
        bytes = XmlFixture::document({XmlFixture::starter(QStringLiteral("Anna Adler"))},
                                     QStringLiteral("<Reglement>01.01.2022</Reglement>"));
        // The character is put into the finished bytes, so the fixture has no chance to escape it.
        // The searched text must match the fixture's, as replace() does nothing otherwise.
        bytes.replace("<Vorname>Anna</Vorname>", "<Vorname>Ann" + character + "a</Vorname>");
    } else {
        using namespace FederationFixture;
        bytes = kurasFile(kopf(), {sportler(QStringLiteral("Anna"), QStringLiteral("Adler"))
                                   + QStringLiteral("<UCIId>10012345678</UCIId><Nation>GER</Nation>")},
                          uebung(1, QStringLiteral("1020a")));
        bytes.replace("<Vorname>Anna</Vorname>", "<Vorname>Ann" + character + "a</Vorname>");
    }
    const QString path = m_dir.path(QStringLiteral("names.xml"));
    QVERIFY(XmlFixture::save(path, bytes));
    // Both readers share a base class, so the import and the checks below are the same for either
    // format.
    std::unique_ptr<MeldeImporter> reader;
    if (ownFormat)
        reader.reset(new XmlImport(path));
    else
        reader.reset(new KurasXmlImport(path));
    MeldeImportEngine engine;
    QVERIFY2(engine.importSheets(reader.get(), &db, &m_rules), qPrintable(engine.error));
    QueryResult stored;
    // The length is queried as well, since a leftover character is easily overlooked in printed
    // text: Anna has 4.
    QVERIFY(db.query("SELECT Vorname, Nachname, length(Vorname) FROM sportler;", stored));
    QCOMPARE(stored.rows.size(), 1);
    QCOMPARE(stored.rows.first(), (QStringList{"Anna", "Adler", "4"}));
    QCOMPARE(ImportFixture::rowCount(db, "starter"), 1);
    // The database is a local object, so the singleton has to let go of it before the function
    // ends.
    DalvoProps::instance()->setDB(nullptr);
}

QTEST_MAIN(TestXmlCarriedInput)
#include "TestXmlCarriedInput.moc"
