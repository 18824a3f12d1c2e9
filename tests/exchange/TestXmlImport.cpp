// The own-format reader on small hand-written files: strict values that end
// the import, start numbers from file names, the rule year, damaged and
// hostile files, compressed files and club logos.

#include "exchange/MeldeImportEngine.h"
#include "exchange/XmlImport.h"
#include "exchange/XqzFile.h"
#include "CraftedFixture.h"
#include "ImportFixture.h"
#include "PictureFixture.h"
#include "PointsCases.h"
#include "SheetFixture.h"
#include "XmlFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace XmlFixture;

// Writes small entry files into a temporary folder, lets XmlImport read them and compares its
// lists, its error text and the number of boxes shown. Each *_data() function fills a table, and
// Qt Test runs the function of the same name once a row, with init() before and cleanup() after.
// The usual path is write(), then the XmlImport constructor, which already settles refused(), then
// Import(), which fills clubs, athletes and entries. pointsReadBack() goes on through
// MeldeImportEngine into a database. The folder m_dir is shared by the rows.
class TestXmlImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsEntries();
    void badEntries_data();
    void badEntries();
    void badHeads_data();
    void badHeads();
    void textNamedXqzIsNoCompressedFile();
    void pointsReadBack_data();
    void pointsReadBack();
    void ageClassLetter_data();
    void ageClassLetter();
    void startNumberFromName_data();
    void startNumberFromName();
    void ruleYear_data();
    void ruleYear();
    void syntaxErrorRefusesTheFile_data();
    void syntaxErrorRefusesTheFile();
    void syntaxErrorQuotingTheFile();
    void kurasFileGivesHint();
    void entitiesAreNotExpanded_data();
    void entitiesAreNotExpanded();
    void compressedFileIsReadInMemory();
    void craftedFiles_data();
    void craftedFiles();
    void logos_data();
    void logos();

private:
    QString write(const QString &name, const QByteArray &bytes);

    TestSupport::TempDir m_dir;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
};

// Qt Test calls this before every test function and every data row, so a box counted in one row
// cannot show up in the next.
void TestXmlImport::init()
{
    m_dialogs = new TestSupport::ScriptedDialogs;
}

// Runs after a failed check too, since QVERIFY and QCOMPARE only return from the test function.
void TestXmlImport::cleanup()
{
    delete m_dialogs;
}

// A failed save only warns and the path is returned all the same, so look for the warning first
// when a reader finds no file.
QString TestXmlImport::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.path(name);
    if (!save(path, bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void TestXmlImport::readsEntries()
{
    // A second person and the team's fields, set in before the end of Bea's head. Cora's club RV
    // Beta differs from Bea's, which gives the entry two clubs.
    const QString multi = QStringLiteral("<Sportler><Vorname>Cora</Vorname><Nachname>Cramer</Nachname>"
                                         "<Jahrgang>2005</Jahrgang><Verein>RV Beta</Verein><Verband>BDR</Verband>"
                                         "</Sportler><TeamName>Duo</TeamName><TeamMail>duo@example.org</TeamMail>");
    XmlImport reader(write(QStringLiteral("m.xml"),
                           document({starter(QStringLiteral("Anna Adler")),
                                     starter(QStringLiteral("Bea Berg"), QStringLiteral("1:1030a 4:1031a"))
                                         .replace(QStringLiteral("</Kopfdaten>"), multi + QStringLiteral("</Kopfdaten>"))})));
    QVERIFY(reader.Import());
    QCOMPARE(reader.clubs.size(), 2);
    QCOMPARE(reader.athletes.size(), 3);
    QCOMPARE(reader.entries.size(), 2);
    const ACCompetitorData &anna = reader.entries.at(0);
    QCOMPARE(anna.ID, 1);
    QCOMPARE(anna.name, QStringLiteral("Anna Adler"));
    QCOMPARE(anna.getAgeClass(), 5);
    QCOMPARE(anna.getGender(), 2);
    // Points are held as whole hundredths: 2.00 in the file becomes 200, and 12,50 becomes 1250,
    // with a point or a comma alike.
    QCOMPARE(anna.given, 200);
    QCOMPARE(anna.team.pbBest, quint16(1250));
    QCOMPARE(anna.team.pbDate, QDate(2015, 5, 1));
    QCOMPARE(anna.figure(1).text(), QStringLiteral("1021a"));
    QCOMPARE(anna.clubID, reader.clubs.first().ID);
    QCOMPARE(reader.athletes.first().birthDate, QDate(2004, 3, 5));
    const ACCompetitorData &bea = reader.entries.at(1);
    QCOMPARE(bea.ID, 2);
    QCOMPARE(bea.clubID, 0); // athletes of two clubs
    QCOMPARE(bea.team.athletes.size(), 2);
    QCOMPARE(bea.team.name, QStringLiteral("Duo"));
    QCOMPARE(bea.team.email, QStringLiteral("duo@example.org"));
    // figure() counts from 0 while the file counts from 1: position 4 is figure(3), and position
    // 2, which Bea's entry leaves out, is the unset figure(1).
    QVERIFY(!bea.figure(1).isSet());
    QCOMPARE(bea.figure(3).text(), QStringLiteral("1031a"));
    Competition event;
    QVERIFY(reader.ImportWettbewerb(event));
    QCOMPARE(event.Datum, QDate(2022, 6, 12));

    // A second run offers the same entries with the same ids.
    QVERIFY(reader.Import());
    // Import() must start its lists afresh: adding to those of the first run would give four
    // entries.
    QCOMPARE(reader.entries.size(), 2);
}

void TestXmlImport::badEntries_data()
{
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("error");

    const QString outside = QStringLiteral("Eine Übung des Skarols <b>Anna Adler</b> steht an einer Stelle außerhalb "
                                           "von 1 bis 30.");
    QTest::newRow("position 0") << "0:1020a" << outside;
    QTest::newRow("position 31") << "31:1020a" << outside;
    QTest::newRow("position twice") << "3:1020a 3:1021a"
                                    << "Das Skarol <b>Anna Adler</b> hat zwei Übungen an derselben Stelle.";
    QTest::newRow("no figure number") << "3" << "Eine Übung des Skarols <b>Anna Adler</b> hat keine Übungsnummer.";
    // Figure 1020a at position 1 passes in other tests of this fixture, so 2020a is what the
    // message is about.
    QTest::newRow("figure of another discipline")
        << "1:1020a 3:2020a"
        << "Das Skarol <b>Anna Adler</b> enthält eine Übungsnummer, die das Reglement für seine Disziplin nicht kennt.";
}

void TestXmlImport::badEntries()
{
    QFETCH(QString, figures);
    QFETCH(QString, error);
    QString bad = starter(QStringLiteral("Anna Adler"), figures);
    // Without a colon there is a position but no number. Taking out the empty element makes the
    // number missing altogether rather than blank.
    if (!figures.contains(':'))
        bad.replace(QStringLiteral("<Uebungsnummer></Uebungsnummer>"), QString());
    // The good entry comes first, so the count at the end can show that reading stopped at the
    // second.
    XmlImport reader(write(QStringLiteral("bad.xml"), document({starter(QStringLiteral("Bea Berg")), bad})));
    QVERIFY(!reader.Import());
    QCOMPARE(reader.error, error);
    // failureMessage() wraps the bare error with the file name and advice. arg() with both texts
    // fills the places in one pass, so a percent sign in the file name is not taken for a place.
    QCOMPARE(reader.failureMessage(), QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: %2<br><br>Es wurde "
                                                     "nichts gespeichert. Bitten Sie den Absender, die Meldung zu "
                                                     "berichtigen, und importieren Sie sie danach erneut.")
                                          .arg(reader.fileName, error));
    QCOMPARE(reader.entries.size(), 1); // the entry before the bad one stays
}

// The clubs and persons of the file are read; the head of one entry is
// wrong. The message names that entry and what in its head is wrong,
// never a file without clubs or persons.
void TestXmlImport::badHeads_data()
{
    // A correct entry has from replaced by to, so a row breaks one place and leaves the rest as
    // starter() wrote it.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("an age class that does not exist")
        << "<AK>S</AK>" << "<AK>Q</AK>"
        << "Das Skarol <b>Anna Adler</b> nennt die Altersklasse <b>Q</b>, die es nicht gibt.";
    QTest::newRow("no discipline, no age class")
        << "<Disziplin>1er Kunstradfahren Frauen</Disziplin><AK>S</AK>" << ""
        << "Das Skarol <b>Anna Adler</b> nennt keine Disziplin (weder eine Bezeichnung wie „Schülerinnen B“ noch "
           "Geschlecht und Altersklasse).";
    // Replacing a text by itself changes nothing: equal columns are the sign for badHeads() to
    // build this case by hand.
    QTest::newRow("two rows of one entry that differ")
        << "<Startpositionen>" << "<Startpositionen>"
        << "Das Skarol <b>Anna Adler</b> steht mehrmals in der Datei, mit verschiedenen Angaben";
}

void TestXmlImport::badHeads()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QString bad = starter(QStringLiteral("Anna Adler"));
    // The text in from has to match starter() letter for letter; otherwise nothing is replaced,
    // the file imports and the check on Import() fails.
    bad.replace(from, to);
    XmlImport reader(write(QStringLiteral("head.xml"), document({starter(QStringLiteral("Bea Berg")), bad})));
    if (from == to) {
        // A reader that meets one entry twice with other data cannot tell
        // which holds.
        ACCompetitorData first;
        // Same id and name both times; only the age class differs, 5 against 6, so the first call
        // is accepted and the second reports a conflict.
        first.ID = 7;
        first.setName(QStringLiteral("Anna Adler"));
        first.setAgeClass(5);
        QVERIFY(reader.mergeCompetitor(first));
        ACCompetitorData second = first;
        second.setAgeClass(6);
        QVERIFY(!reader.mergeCompetitor(second));
        QVERIFY2(reader.error.startsWith(error), qPrintable(reader.error));
        return;
    }
    QVERIFY(!reader.Import());
    QVERIFY(!reader.clubs.isEmpty());
    QVERIFY(!reader.athletes.isEmpty());
    QCOMPARE(reader.error, error);
    QVERIFY2(reader.failureMessage().contains(error), qPrintable(reader.failureMessage()));
    QVERIFY(!reader.failureMessage().contains(QStringLiteral("keinen Verein")));
}

// A text file named like a compressed entry file: its first bytes are no
// length of anything. It is told as what it is, not as a limit of the
// program that a smaller file would pass.
void TestXmlImport::textNamedXqzIsNoCompressedFile()
{
    // Read as a big-endian length, the way qCompress() puts one in front, the letters Adre would
    // be 1,097,101,925 bytes. A reader that believed them would complain about size, which the
    // last check rules out.
    const QString file = write(QStringLiteral("notes.xqz"), "Adressen der Vereine\nRSV Alpha, Hof\n");
    XmlImport reader(file);
    QVERIFY(reader.refused());
    QVERIFY2(reader.error.contains(QStringLiteral("Sie ist keine komprimierte Meldedatei (.xqz)")),
             qPrintable(reader.error));
    QVERIFY2(reader.error.contains(QStringLiteral("Dateityp")), qPrintable(reader.error));
    // The file's name is a temporary folder's, whose random letters may
    // hold "MB": only the words around it tell a limit.
    const QString words = QString(reader.error).remove(file);
    QVERIFY2(!words.contains(QStringLiteral("Grenze")) && !words.contains(QStringLiteral("MB")), qPrintable(reader.error));
}

// Points are read whole: a text that is no points number is refused with
// its own text, never read in part; best points are held in 16 bits and
// declared points are never negative. A value outside is refused, never
// wrapped round. The stored values are read back from the data database; a
// compressed file is read the same way.
void TestXmlImport::pointsReadBack_data()
{
    QTest::addColumn<QString>("best");
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("storedBest");
    QTest::addColumn<int>("storedGiven");
    const QString owner = QStringLiteral("Anna Adler");
    // Every case runs twice, plain and compressed; the file prefix keeps the row names apart. A
    // row varies one value only: the other stays at 2.00 or 12,50, stored as 200 or 1250.
    for (const bool compressed : {false, true}) {
        const QString file = compressed ? QStringLiteral(".xqz, ") : QStringLiteral(".xml, ");
        for (const PointsCases::Case &c : PointsCases::best())
            QTest::newRow(qPrintable(file + QStringLiteral("best: ") + QLatin1String(c.tag)))
                << c.text << "2.00" << compressed << c.errorFor(owner) << c.stored << 200;
        for (const PointsCases::Case &c : PointsCases::declared())
            QTest::newRow(qPrintable(file + QStringLiteral("declared: ") + QLatin1String(c.tag)))
                << "12,50" << c.text << compressed << c.errorFor(owner) << 1250 << c.stored;
    }
    // 70000 hundredths do not fit into 16 bits, whose largest value 65535 is 655,35 points.
    // Wrapped round they would be 4464, or 44,64 points. The zeros at the end are not looked at,
    // as nothing is stored.
    QTest::newRow("best points beyond the field") << "700,00" << "2.00" << false
                                                  << "<b>700,00</b> von <b>Anna Adler</b> ist zu hoch (höchstens 655,35 Punkte)"
                                                  << 0 << 0;
    // Minus 50 hundredths, kept in an unsigned 16-bit field, would turn into 65486, or 654,86
    // points.
    QTest::newRow("negative best points") << "-0,50" << "2.00" << false << "<b>-0,50</b> von <b>Anna Adler</b> ist negativ"
                                          << 0 << 0;
    // The file has a point and the message a comma: the refused number is shown in German
    // notation, not copied from the file.
    QTest::newRow("negative declared points") << "12,50" << "-1.00" << false
                                              << "<b>-1,00</b> von <b>Anna Adler</b> sind negativ" << 0 << 0;
}

// Takes one file through the whole import and checks both the engine's answer and what the tables
// hold. An empty error column means that the file must be accepted, and that decides the row
// counts too.
void TestXmlImport::pointsReadBack()
{
    QFETCH(QString, best);
    QFETCH(QString, given);
    QFETCH(bool, compressed);
    QFETCH(QString, error);
    QFETCH(int, storedBest);
    QFETCH(int, storedGiven);
    // Pins today to a day before the fixture's event of 12 June 2022, so the result does not
    // depend on when the test runs.
    TestSupport::FixedClock clock(QDate(2022, 6, 1));
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    MeldeListeDB db;
    QVERIFY(ImportFixture::openFresh(db, m_dir, QStringLiteral("Punkte.ldb")));
    const QString xml = QString::fromUtf8(document({starter(QStringLiteral("Anna Adler"))},
                                                   QStringLiteral("<Reglement>01.01.2022</Reglement>")))
                            .replace(QStringLiteral("<Punkte>12,50</Punkte>"), QStringLiteral("<Punkte>%1</Punkte>").arg(best))
                            .replace(QStringLiteral("<Aufgestellt>2.00</Aufgestellt>"),
                                     QStringLiteral("<Aufgestellt>%1</Aufgestellt>").arg(given));
    QString path;
    if (compressed) {
        path = m_dir.path(QStringLiteral("punkte.xqz"));
        // Same bytes as in the other branch, only packed, so a difference between the two comes
        // from the container alone.
        QVERIFY(saveCompressed(path, xml.toUtf8()));
    } else {
        path = write(QStringLiteral("punkte.xml"), xml.toUtf8());
    }
    XmlImport reader(path);
    MeldeImportEngine engine;
    QCOMPARE(engine.importSheets(&reader, &db, &rules), error.isEmpty());
    QVERIFY2(engine.error.contains(error), qPrintable(engine.error));
    const DalvoDBList<ACCompetitorData> sheets = ImportFixture::storedSheets(db);
    QCOMPARE(sheets.size(), error.isEmpty() ? 1 : 0);
    QCOMPARE(ImportFixture::rowCount(db, "sportler"), error.isEmpty() ? 1 : 0);
    if (!sheets.isEmpty()) {
        QCOMPARE(int(sheets.first().team.pbBest), storedBest);
        // The run stores the difficulty the figures give; the declared
        // points are those a reader takes.
        XmlImport again(path);
        QVERIFY(again.Import());
        QCOMPARE(again.entries.first().given, storedGiven);
    }
    // The DalvoProps instance outlives db, which ends with this function, so it must not keep
    // pointing at it.
    DalvoProps::instance()->setDB(nullptr);
}

void TestXmlImport::ageClassLetter_data()
{
    // An ageClass of 0 marks a letter for which the file must be refused.
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("ageClass");

    QTest::newRow("S") << "S" << 5;
    // Blanks around are trimmed, but case counts and the text has to be one known letter: s and SJ
    // are refused although S is a class.
    QTest::newRow("blanks around") << " S " << 5;
    QTest::newRow("E") << "E" << 7;
    QTest::newRow("small letter") << "s" << 0;
    QTest::newRow("two letters") << "SJ" << 0;
    QTest::newRow("unknown letter") << "X" << 0;
}

void TestXmlImport::ageClassLetter()
{
    QFETCH(QString, letter);
    QFETCH(int, ageClass);
    XmlImport reader(write(QStringLiteral("ak.xml"), document({starter(QStringLiteral("Anna Adler"),
                                                                       QStringLiteral("1:1020a"), letter)})));
    // The file has a single entry, so a letter that is not known fails the import, and the 0 taken
    // for an empty list then matches the row's 0.
    QCOMPARE(reader.Import(), ageClass != 0);
    QCOMPARE(reader.entries.isEmpty() ? 0 : reader.entries.first().getAgeClass(), ageClass);
}

void TestXmlImport::startNumberFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("startNumber");
    QTest::addColumn<int>("expected");

    // Three digits, followed by the suffix or an underscore, count as a start number: 245 and 123
    // are taken, 45 and 1000 are not and leave 0.
    QTest::newRow("245.xml") << "245.xml" << 1 << "" << 245;
    QTest::newRow("123_club.xml") << "123_club.xml" << 1 << "" << 123;
    QTest::newRow("45.xml") << "45.xml" << 1 << "" << 0;
    QTest::newRow("1000.xml") << "1000.xml" << 1 << "" << 0;
    // One number cannot stand for two entries, so the name is ignored here.
    QTest::newRow("two entries") << "245.xml" << 2 << "" << 0;
    QTest::newRow("number in the file wins") << "245.xml" << 1 << "17" << 17;
}

void TestXmlImport::startNumberFromName()
{
    QFETCH(QString, name);
    QFETCH(int, entries);
    QFETCH(QString, startNumber);
    QFETCH(int, expected);
    // Without a number the element is left out entirely, which is what lets the file name count.
    const QString head = startNumber.isEmpty() ? QString() : QStringLiteral("<Startnummer>%1</Startnummer>").arg(startNumber);
    QStringList starters{starter(QStringLiteral("Anna Adler"), QStringLiteral("1:1020a"), QStringLiteral("S"), head)};
    if (entries == 2)
        starters << starter(QStringLiteral("Bea Berg"));
    XmlImport reader(write(name, document(starters)));
    QVERIFY(reader.Import());
    QCOMPARE(reader.entries.first().startNumber, expected);
}

void TestXmlImport::ruleYear_data()
{
    QTest::addColumn<QString>("software");
    QTest::addColumn<int>("year");

    // No Reglement element at all gives 2006; an element without a date in it, as in the row with
    // neu, gives 0 instead.
    QTest::newRow("no Reglement") << "<Programm>Tessro2008-Qt</Programm>" << 2006;
    QTest::newRow("a date") << "<Reglement>01.01.2022</Reglement>" << 2022;
    QTest::newRow("year first") << "<Reglement>2016-03-01</Reglement>" << 2016;
    QTest::newRow("no date") << "<Reglement>neu</Reglement>" << 0;
    // This release is answered with 2012 although its file says 2022; the next row shows that
    // another release of the same program is taken at its word.
    QTest::newRow("Morvik 2.0.9.27")
        << "<Programm>Morvik</Programm><Release>2.0.9.27</Release><Reglement>01.01.2022</Reglement>" << 2012;
    QTest::newRow("Morvik other release")
        << "<Programm>Morvik</Programm><Release>2.1</Release><Reglement>01.01.2020</Reglement>" << 2020;
}

void TestXmlImport::ruleYear()
{
    QFETCH(QString, software);
    QFETCH(int, year);
    XmlImport reader(write(QStringLiteral("r.xml"), document({starter(QStringLiteral("Anna Adler"))}, software)));
    // Asked without Import(): the constructor has read enough to know the year.
    QCOMPARE(reader.ReglementVersion(), year);
}

void TestXmlImport::syntaxErrorRefusesTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    // Two entries, with the root's end tag misspelt on a line of its own: the error comes only
    // after both, so a reader that kept what came before it would be noticed.
    QByteArray lastLine = document({starter(QStringLiteral("Anna Adler")), starter(QStringLiteral("Bea Berg"))});
    lastLine.replace("</Startpositionen></Meldung>\n", "</Startpositionen>\n</Meldungx>\n");
    QTest::newRow("last line broken") << lastLine << "XML-Syntaxfehler Opening and ending tag mismatch.";
    // Each entity ten times the one before: the name of the second entry
    // expands beyond the parser's limit.
    QByteArray expanding = document({starter(QStringLiteral("Anna Adler")), starter(QStringLiteral("Bea Berg"))});
    // a0 has ten characters and a5 is five steps further, so the one short reference in Bea's name
    // stands for 10 x 100,000, or 1,000,000 characters.
    QByteArray entities = "<!DOCTYPE Meldung [<!ENTITY a0 \"aaaaaaaaaa\">";
    for (int i = 1; i < 6; ++i)
        entities += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(i).arg(QStringLiteral("&a%1;").arg(i - 1).repeated(10)).toLatin1();
    expanding.replace("<Meldung>", entities + "]>\n<Meldung>");
    expanding.replace("<SKName>Bea Berg</SKName>", "<SKName>&a5;</SKName>");
    QTest::newRow("entity expanding beyond the limit") << expanding << "Entity";
}

// A file that is not well-formed is refused whole with one message that
// names it, where its entries up to the error were read after a box about
// a warning and the rest taken as not there.
void TestXmlImport::syntaxErrorRefusesTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    const QString name = write(QStringLiteral("broken.xml"), bytes);
    // The constructor meets the error itself, so the refusal is known before Import() is called.
    XmlImport reader(name);
    QCOMPARE(m_dialogs->count(), 0);
    QVERIFY(reader.refused());
    QVERIFY2(reader.error.contains(QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(name))), qPrintable(reader.error));
    QVERIFY2(reader.error.contains(where), qPrintable(reader.error));
    QVERIFY(!reader.Import());
    QVERIFY(reader.entries.isEmpty() && reader.clubs.isEmpty() && reader.athletes.isEmpty());
    QCOMPARE(m_dialogs->count(), 0);
}

// The parser's message may quote the file; what it quotes is shown as
// written, and the line and column stay where they belong.
void TestXmlImport::syntaxErrorQuotingTheFile()
{
    QByteArray bytes = document({starter(QStringLiteral("Anna Adler"))});
    // %1 is a place mark as QString::arg() uses it. If the quoted text were filled along with the
    // message's own places, a value such as the line number would land inside the quote.
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"RSV%1\"");
    XmlImport reader(write(QStringLiteral("quoting.xml"), bytes));
    // Nothing was read before the error: the file is refused with it.
    QCOMPARE(m_dialogs->count(), 0);
    QVERIFY(reader.refused());
    const QString shown = reader.error;
    QVERIFY2(shown.contains(QStringLiteral("XML-Syntaxfehler RSV%1 is an invalid encoding name. (Zeile 1, Spalte ")),
             qPrintable(shown));
    // A leftover %2 would show that a value went into the quote and the later ones moved up.
    QVERIFY2(!shown.contains(QStringLiteral("%2")), qPrintable(shown));
}

void TestXmlImport::kurasFileGivesHint()
{
    // Well-formed XML with another root element: no damaged file, but one for a different import,
    // and the error names that one.
    XmlImport reader(write(QStringLiteral("k.xml"), "<Kunstradmeldung><Verein>A</Verein></Kunstradmeldung>"));
    QVERIFY(!reader.Import());
    QVERIFY(reader.error.contains(QStringLiteral("<b>BDR/Kuras XML</b>")));
    QVERIFY(reader.clubs.isEmpty() && reader.athletes.isEmpty() && reader.entries.isEmpty());
    // Nothing was written to this path. The reader can be built all the same; Import() returns
    // false and error says why.
    XmlImport missing(m_dir.path(QStringLiteral("none.xml")));
    QVERIFY(!missing.Import());
    // One message that names the file and says what to do.
    QVERIFY2(missing.error.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: Sie ist nicht "
                                                     "vorhanden").arg(m_dir.path(QStringLiteral("none.xml")))),
             qPrintable(missing.error));
    QVERIFY2(missing.error.endsWith(QStringLiteral("Bitte prüfen Sie, ob es die Datei gibt und Sie sie lesen dürfen.")),
             qPrintable(missing.error));
}

void TestXmlImport::entitiesAreNotExpanded_data()
{
    QTest::addColumn<QByteArray>("doctype");
    QTest::addColumn<QString>("name");

    // a has 20 characters and each of the nine entities b to j refers ten times to the one before,
    // so j stands for 20 times 10 to the ninth, or 20 billion characters. c - 1 is an int and is
    // cast back to a letter.
    QByteArray laughs = "<!DOCTYPE Meldung [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + char(c - 1) + ";" + QByteArray("&") + char(c - 1)
                  + ";&" + char(c - 1) + ";&" + char(c - 1) + ";&" + char(c - 1) + ";&" + char(c - 1) + ";&" + char(c - 1)
                  + ";&" + char(c - 1) + ";&" + char(c - 1) + ";&" + char(c - 1) + ";\">";
    QTest::newRow("nested entities") << laughs + "]>" << "&j;";
    // A reader that loads external entities would put that file's text into the name, and its
    // usual first word is what entitiesAreNotExpanded() looks for.
    QTest::newRow("external entity") << QByteArray("<!DOCTYPE Meldung [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>")
                                     << "&x;";
}

void TestXmlImport::entitiesAreNotExpanded()
{
    QFETCH(QByteArray, doctype);
    QFETCH(QString, name);
    QByteArray bytes = document({starter(QStringLiteral("Anna Adler"))});
    bytes.replace("<SKName>Anna Adler</SKName>", "<SKName>" + name.toUtf8() + "</SKName>");
    // A DOCTYPE belongs between the XML declaration and the root element, so it goes in after the
    // first line break.
    bytes.insert(bytes.indexOf('\n') + 1, doctype + "\n");
    XmlImport reader(write(QStringLiteral("e.xml"), bytes));
    // The result is left open: refusing the file and reading it without expanding both pass. With
    // no entries the loop has nothing to check.
    reader.Import();
    // Judged by what was read, not by the clock: no entity grew a text.
    for (const ACCompetitorData &entry : qAsConst(reader.entries)) {
        QVERIFY(entry.name.size() < 1000);
        QVERIFY(!entry.name.contains(QStringLiteral("root:")));
    }
}

void TestXmlImport::compressedFileIsReadInMemory()
{
    const QByteArray text = document({starter(QStringLiteral("Anna Adler"))});
    const QString sub = m_dir.path(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(saveCompressed(sub + QStringLiteral("/club.XQZ"), text));
    // A same-named plain file beside it is neither read, changed nor removed.
    QVERIFY(save(sub + QStringLiteral("/club.xml"), "keep me"));
    // With no right to write in the folder, a reader that unpacked next to the file would fail
    // where the platform enforces it.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    {
        // The block ends the reader before the folder is looked at again, so anything it did on
        // closing would show as well.
        XmlImport reader(sub + QStringLiteral("/club.XQZ"));
        QVERIFY(reader.error.isEmpty());
        QVERIFY(reader.Import());
        QCOMPARE(reader.entries.first().name, QStringLiteral("Anna Adler"));
    }
    // Writing is allowed again, as bad.xqz is saved here below.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile kept(sub + QStringLiteral("/club.xml"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    QCOMPARE(QDir(sub).entryList(QDir::Files).size(), 2);

    // A damaged container (a packed stream that breaks off into rubbish) is
    // no entry file: the error is the container's.
    QVERIFY(save(sub + QStringLiteral("/bad.xqz"), QByteArray("\0\0\0\x20\x78\xdaxyzxyz", 12)));
    XmlImport bad(sub + QStringLiteral("/bad.xqz"));
    QVERIFY(!bad.Import());
    QVERIFY2(bad.error.contains(QStringLiteral("ist beschädigt")), qPrintable(bad.error));
}

void TestXmlImport::craftedFiles_data()
{
    QTest::addColumn<QString>("name");
    // An empty reason means that the file must be read without an error.
    QTest::addColumn<QString>("reason");
    QTest::newRow("container of four bytes") << "short.xqz" << "Die komprimierte Datei ist abgeschnitten.";
    // From here to the DOCTYPE row one limit of 16 MB is reported, whatever carries the bulk:
    // text, comment, CDATA, instruction or DOCTYPE.
    QTest::newRow("200 MB of blanks in a value") << "long-version.xqz" << "mehr als 16 MB";
    QTest::newRow("unpacking past the longest text") << "past-limit.xqz" << "mehr als 16 MB";
    QTest::newRow("200 MB comment of markup") << "comment.xqz" << "mehr als 16 MB";
    QTest::newRow("200 MB comment of markup in UTF-16") << "comment-utf16.xqz" << "mehr als 16 MB";
    QTest::newRow("100 MB CDATA of markup in a value") << "cdata.xqz" << "mehr als 16 MB";
    QTest::newRow("100 MB processing instruction") << "instruction.xqz" << "mehr als 16 MB";
    QTest::newRow("100 MB internal DOCTYPE subset") << "doctype.xqz" << "mehr als 16 MB";
    QTest::newRow("small elements no reader knows") << "many-elements.xqz" << "";
    // 200 levels stay under the limit of 256, and the 40,000 of the next row break it.
    QTest::newRow("nested 200 deep") << "nested.xml" << "";
    QTest::newRow("nested 40,000 deep") << "too-deep.xml" << "mehr als 256 Ebenen";
    QTest::newRow("2,000 attributes on one tag") << "attributes.xqz" << "mehr als 64 Attribute";
    // One sheet may keep no more than the largest the writer writes.
    QTest::newRow("2.1 million figures of one sheet") << "many-uebung.xqz"
                                                      << "mehr Elemente, als 1 Skarols haben können";
    // Texts are kept up to the writer's longest text: these are read.
    QTest::newRow("three texts of 12 million characters") << "long-texts.xqz" << "";
}

// Files built to break the reader: each is read, or refused as a whole with
// one message that names it and its cause; none shows a box of its own.
void TestXmlImport::craftedFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString folder = m_dir.path(QStringLiteral("crafted"));
    // The files are made once, by the first row that finds none, and later rows use them from the
    // shared folder. nested.xml stands for the whole set.
    if (!QFile::exists(folder + QStringLiteral("/nested.xml")))
        QVERIFY(CraftedFixture::make(folder, 2, write(QStringLiteral("entry.xml"), document({starter(QStringLiteral("Anna Adler"))}))));
    const QString file = folder + QLatin1Char('/') + name;
    XmlImport reader(file);
    QCOMPARE(m_dialogs->count(), 0);
    QCOMPARE(reader.refused(), !reason.isEmpty());
    if (reader.refused()) {
        QVERIFY2(reader.error.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: ").arg(file)),
                 qPrintable(reader.error));
        QVERIFY2(reader.error.contains(reason), qPrintable(reader.error));
        QVERIFY2(reader.error.contains(QStringLiteral("Es wurde nichts gespeichert.")), qPrintable(reader.error));
        QVERIFY(!reader.Import());
        QCOMPARE(reader.getNode(QStringLiteral("Meldung")), int(XmlElementTree::Null));
    } else {
        QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
        // Being read is not the same as holding an entry: of the accepted files only nested.xml
        // gives one, and for the others Import() returns false although error was empty before the
        // call.
        QCOMPARE(reader.Import(), name == QLatin1String("nested.xml"));
        QCOMPARE(reader.entries.size(), name == QLatin1String("nested.xml") ? 1 : 0);
    }
}

void TestXmlImport::logos_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("set");

    using namespace PictureFixture;
    QTest::newRow("small picture") << encoded(20, 10, "PNG") << "RSV Alpha" << true;
    QTest::newRow("small jpeg") << encoded(20, 10, "JPEG") << "RSV Alpha" << true;
    QTest::newRow("small gif") << gif(20, 10) << "RSV Alpha" << true;
    // The claimed size alone must be enough to refuse: 50000 x 50000 are 2.5 billion pixels, or 10
    // GB at four bytes each.
    QTest::newRow("claims 50000x50000") << claiming("PNG", 50000, 50000) << "RSV Alpha" << false;
    QTest::newRow("jpeg claims 50000x50000") << claiming("JPEG", 50000, 50000) << "RSV Alpha" << false;
    // Here the pixels are really there, 2100 x 2100 or 4,410,000 of them, so it is the count that
    // is refused and not a false header.
    QTest::newRow("too many pixels") << encoded(2100, 2100, "PNG") << "RSV Alpha" << false;
    // Read by plugins whose size tells less than they decode.
    QTest::newRow("gif on a 2100x2100 screen") << gif(2100, 2100) << "RSV Alpha" << false;
    QTest::newRow("icon holding 2100x2100") << iconHolding(encoded(2100, 2100, "PNG")) << "RSV Alpha" << false;
    QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>")
                         << "RSV Alpha" << false;
    QTest::newRow("not a picture") << QByteArray("hello") << "RSV Alpha" << false;
    // The picture is the one accepted in the first row; its owner is no club of the file, so the
    // first club must stay without a logo.
    QTest::newRow("club not in the file") << encoded(20, 10, "PNG") << "RV Gamma" << false;
}

void TestXmlImport::logos()
{
    QFETCH(QByteArray, picture);
    QFETCH(QString, owner);
    QFETCH(bool, set);
    // A logo for an unknown club comes first, with an x for a picture; it must not keep the reader
    // from the second one.
    const QString logos = QStringLiteral("<Logo Verein=\"RV Zeta\">x</Logo><Logo Verein=\"%1\">%2</Logo>")
                              .arg(owner, QString::fromLatin1(picture.toBase64()));
    XmlImport reader(write(QStringLiteral("logo.xml"), document({starter(QStringLiteral("Anna Adler"))}, QString(), logos)));
    // A logo that cannot be used costs only the logo: the import succeeds in every row.
    QVERIFY(reader.Import());
    QCOMPARE(!reader.clubs.first().logo.isEmpty(), set);
}

QTEST_MAIN(TestXmlImport)
#include "TestXmlImport.moc"
