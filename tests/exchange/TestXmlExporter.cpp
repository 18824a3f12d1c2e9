// The own-format writer over a real data database: the blocks of the first
// sheet, the count, multi-club teams, birth dates, texts that need the
// stored form, the compressed variant, and failed writes that keep the old
// file.

#include "exchange/XmlExporter.h"
#include "exchange/XqzFile.h"
#include "ExportFixture.h"
#include "FederationFixture.h"
#include "ImportFixture.h"
#include "XmlFixture.h"
#include "sheet/ACCompetitorSheet.h"

#include <QDir>
#include <QDomDocument>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace ImportFixture;
using FederationFixture::readFile;

// Exports start sheets from a filled data database and reads the files back, partly as raw bytes
// and partly as a DOM, to compare single blocks. The usual path is to load a competitor into a
// sheet, hand the sheet to the writer and let the writer produce the file, by writeFile() or on
// destruction. The databases, the ids and the event are set up once in initTestCase and shared by
// the slots, which run in the order of their declaration. One slot changes an athlete in the
// shared database, so slots after it see that change.
class TestXmlExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void threeSheetsOneHeader();
    void figuresWithGapsAndUnknownFigures();
    void clubIdZeroHasNoContact();
    void teamsAndAthletes();
    void compressedHoldsTheSameText();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void akLetters();

private:
    QByteArray exportText(const QList<int> &sheets, int clubId);
    QDomElement starter(const QDomDocument &document, int index);

    // Declared before the databases and therefore destroyed after them, so that the folder
    // outlasts the objects whose files lie in it.
    TestSupport::TempDir m_dir;
    // Holds today at a fixed day, which is why the exported Datum can be compared with 01.06.2022.
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
    MeldeListeDB m_db;
    ExportFixture::Ids m_ids;
    Competition m_event;
};

void TestXmlExporter::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    QVERIFY(openFresh(m_db, m_dir, QStringLiteral("A.ldb")));
    m_ids = ExportFixture::fill(m_db, m_rules);
    // The name and the organiser contain a quote, a semicolon and an ampersand on purpose, as
    // threeSheetsOneHeader checks how they are replaced.
    m_event.Name = QStringLiteral("Pokal \"Nord\"; Runde 1");
    m_event.Ort = QStringLiteral("Hof");
    m_event.Veranstalter = QStringLiteral("RSV & Co");
    m_event.Datum = QDate(2022, 6, 12);
}

void TestXmlExporter::cleanupTestCase()
{
    // The instance is not owned by this object, while m_db ends with it; the pointer is cleared
    // while the database still exists.
    DalvoProps::instance()->setDB(nullptr);
}

// Returns an empty array when a sheet does not load or the file is not written, which the callers
// notice when they look into the text or parse it.
QByteArray TestXmlExporter::exportText(const QList<int> &sheets, int clubId)
{
    const QString file = m_dir.path(QStringLiteral("export.xml"));
    // The number of sheets is given before any sheet is added.
    XmlExporter writer(file, sheets.size(), clubId, false);
    // One sheet object serves all ids. Each load replaces its content, so it has to go to the
    // writer before the next round.
    ACCompetitorSheet sheet(&m_db, &m_rules, m_event);
    for (int id : sheets) {
        if (sheet.loadCompetitor(id) != ACCompetitorSheet::Load::Loaded)
            return QByteArray();
        writer.addStarter(sheet);
    }
    return writer.writeFile() ? readFile(file) : QByteArray();
}

// An index past the end gives a null element. Looking for children in it is harmless and yields
// empty texts, so a missing Starter fails in the comparison that follows.
QDomElement TestXmlExporter::starter(const QDomDocument &document, int index)
{
    QDomNodeList list = document.elementsByTagName(QStringLiteral("Starter"));
    return list.item(index).toElement();
}

void TestXmlExporter::threeSheetsOneHeader()
{
    const QByteArray text = exportText(m_ids.sheets, m_ids.alpha);
    // Checked on the bytes, since a DOM would not show the line breaks and the indentation.
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"http"));
    QVERIFY(text.contains("/xml/2005/TessroExport.xsl\" ?>\n<Meldung>\n <Version>20030602</Version>"));
    QDomDocument document;
    QVERIFY(document.setContent(text));
    const QDomElement root = document.documentElement();
    QStringList blocks;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        blocks << e.tagName();
    // Compares names and order in one go: a block that is missing, added or moved changes the
    // joined string.
    QCOMPARE(blocks.join(' '), QStringLiteral("Version Datum Software Wettkampf Verantwortlich Startpositionen"));
    QCOMPARE(root.firstChildElement("Datum").text(), QStringLiteral("01.06.2022"));
    QCOMPARE(root.firstChildElement("Software").firstChildElement("Reglement").text(), m_rules.ruleVersion());
    const QDomElement positions = root.firstChildElement("Startpositionen");
    QCOMPARE(positions.firstChildElement().tagName(), QStringLiteral("Anzahl"));
    QCOMPARE(positions.firstChildElement().text(), QStringLiteral("3"));
    QCOMPARE(document.elementsByTagName("Starter").size(), 3);
    QCOMPARE(starter(document, 1).firstChildElement("Kopfdaten").firstChildElement("SKName").text(),
             QStringLiteral("Paar Alpha"));
    const QDomElement event = root.firstChildElement("Wettkampf");
    // In the stored form double quotes become single ones and the semicolon becomes a comma; two
    // lines below, the ampersand becomes a plus sign.
    QCOMPARE(event.firstChildElement("Name").text(), QStringLiteral("Pokal 'Nord', Runde 1"));
    QCOMPARE(event.firstChildElement("Ausrichter").text(), QStringLiteral("RSV + Co"));
    QCOMPARE(event.firstChildElement("Datum").text(), QStringLiteral("12.06.2022"));
    const QDomElement contact = root.firstChildElement("Verantwortlich");
    QCOMPARE(contact.firstChildElement("Name").text(), QStringLiteral("Karl Kontakt"));
    // The postal code and the town share one element, joined by a slash.
    QCOMPARE(contact.firstChildElement("Ort").text(), QStringLiteral("95028/Hof"));
    QCOMPARE(contact.firstChildElement("Email").text(), QStringLiteral("karl@example.org"));

    const QDomElement program = starter(document, 0).firstChildElement("Skarol");
    // The checksum has to be the last element of the program. Its length is checked here, its
    // value is not.
    QCOMPARE(program.lastChildElement().tagName(), QStringLiteral("Pruefsumme"));
    QCOMPARE(program.lastChildElement().text().size(), 8);
}

void TestXmlExporter::figuresWithGapsAndUnknownFigures()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_event);
    QCOMPARE(sheet.loadCompetitor(m_ids.sheets.first()), ACCompetitorSheet::Load::Loaded);
    // Works on a copy of the loaded data and hands it back with setCompetitor, so the sheet gets a
    // program that no stored competitor needs to have.
    ACCompetitorData entry = sheet.data;
    entry.figures.clear();
    // Each dot is an empty position. The figures stand at 1, 2, 5 and 7.
    SheetFixture::setProgram(entry, QStringLiteral("1020a 1021a . . 1022a . 1099a"));
    sheet.setCompetitor(entry);
    const QString file = m_dir.path(QStringLiteral("gaps.xml"));
    XmlExporter writer(file, 1, 0, false);
    writer.addStarter(sheet);
    QVERIFY(writer.writeFile());
    QDomDocument document;
    QVERIFY(document.setContent(readFile(file)));
    QStringList positions;
    const QDomElement program = starter(document, 0).firstChildElement("Skarol");
    // Collects position and figure as pairs. 1022a must appear as 5 and not as 3, because the
    // number is the place in the program and not a count of the figures written.
    for (QDomElement u = program.firstChildElement("Uebung"); !u.isNull(); u = u.nextSiblingElement("Uebung"))
        positions << u.firstChildElement("LaufendeNummer").text() + QLatin1Char(':')
                         + u.firstChildElement("Uebungsnummer").text();
    // 1099a is not in the rulebook and is left out.
    QCOMPARE(positions.join(' '), QStringLiteral("1:1020a 2:1021a 5:1022a"));
}

void TestXmlExporter::clubIdZeroHasNoContact()
{
    QDomDocument document;
    // The club id 0 stands for no club, so the contact block is left out while the count is still
    // written.
    QVERIFY(document.setContent(exportText({m_ids.sheets.first()}, 0)));
    QVERIFY(document.elementsByTagName("Verantwortlich").isEmpty());
    QCOMPARE(document.elementsByTagName("Anzahl").item(0).toElement().text(), QStringLiteral("1"));

    // A writer without sheets holds only the version and the date.
    const QString file = m_dir.path(QStringLiteral("empty.xml"));
    // With no sheet added there is nothing to take the software, the event or the positions from,
    // and the root closes right after the date.
    XmlExporter empty(file, 0, 0, false);
    QVERIFY(empty.writeFile());
    QVERIFY(readFile(file).endsWith("<Meldung>\n <Version>20030602</Version>\n <Datum>01.06.2022</Datum>\n</Meldung>\n"));
}

void TestXmlExporter::teamsAndAthletes()
{
    DalvoDBList<Athlete> persons;
    QVERIFY(m_db.getAthletes(persons, nullptr, 0));
    for (Athlete &person : persons) {
        // Bert loses his birth date in the database itself, before the export, because the sheets
        // are loaded from there.
        if (person.Vorname == QLatin1String("Bert")) {
            person.birthDate = QDate();
            QVERIFY(m_db.updateAthlete(person));
        }
    }
    QDomDocument document;
    QVERIFY(document.setContent(exportText(m_ids.sheets, m_ids.alpha)));
    const QDomElement single = starter(document, 0).firstChildElement("Kopfdaten");
    QCOMPARE(single.firstChildElement("AK").text(), QStringLiteral("J"));
    QCOMPARE(single.firstChildElement("Geschlecht").text(), QStringLiteral("w"));
    QCOMPARE(single.firstChildElement("SKName").text(), QStringLiteral("Anna O'Neil, Adler"));
    QCOMPARE(single.firstChildElement("Verein").text(), QStringLiteral("RSV Alpha"));
    QVERIFY(single.firstChildElement("TeamName").isNull());
    const QDomElement best = single.firstChildElement("Bestleistung");
    QCOMPARE(best.firstChildElement("Datum").text(), QStringLiteral("04.09.2021"));
    // Accepts a decimal comma as well as a point.
    QCOMPARE(best.firstChildElement("Punkte").text().replace(',', '.'), QStringLiteral("45.67"));
    const QDomElement anna = single.firstChildElement("Sportler");
    // The year has its own element, while day and month are attributes of Geb.
    QCOMPARE(anna.firstChildElement("Jahrgang").text(), QStringLiteral("2004"));
    QCOMPARE(anna.firstChildElement("Geb").attribute("Tag"), QStringLiteral("5"));
    QCOMPARE(anna.firstChildElement("Geb").attribute("Monat"), QStringLiteral("3"));
    QCOMPARE(anna.firstChildElement("Nachname").text(), QStringLiteral("O'Neil, Adler"));
    // The club already stands in the header of a single starter and is not repeated for the
    // athlete.
    QVERIFY(anna.firstChildElement("Verein").isNull());

    const QDomElement pair = starter(document, 1).firstChildElement("Kopfdaten");
    QCOMPARE(pair.firstChildElement("TeamName").text(), QStringLiteral("Paar Alpha"));
    QCOMPARE(pair.firstChildElement("TeamMail").text(), QStringLiteral("paar@example.org"));
    const QDomElement bert = pair.firstChildElement("Sportler");
    // A missing birth date is written as zeros; the elements stay in place.
    QCOMPARE(bert.firstChildElement("Jahrgang").text(), QStringLiteral("0"));
    QCOMPARE(bert.firstChildElement("Geb").attribute("Tag"), QStringLiteral("0"));

    const QDomElement mixed = starter(document, 2).firstChildElement("Kopfdaten");
    // With athletes from two clubs no single club fits the header, so each Sportler names its own,
    // as the loop below collects.
    QVERIFY(mixed.firstChildElement("Verein").isNull());
    QVERIFY(mixed.firstChildElement("TeamMail").isNull());
    QStringList clubs;
    for (QDomElement s = mixed.firstChildElement("Sportler"); !s.isNull(); s = s.nextSiblingElement("Sportler")) {
        QCOMPARE(s.lastChildElement().tagName(), QStringLiteral("Verband"));
        clubs << s.firstChildElement("Verein").text();
    }
    QCOMPARE(clubs.join('|'), QStringLiteral("RSV Alpha|RV Beta"));
}

void TestXmlExporter::compressedHoldsTheSameText()
{
    const QString plain = m_dir.path(QStringLiteral("same.xml"));
    const QString packed = m_dir.path(QStringLiteral("same.xqz"));
    for (const QString &name : {plain, packed}) {
        // The same sheets go into both files; only the last argument, the compression, differs.
        // writeFile() is not called, so each file is written as its writer goes out of scope at
        // the end of the round, and may be read only after the loop.
        XmlExporter writer(name, 3, m_ids.alpha, name == packed);
        ACCompetitorSheet sheet(&m_db, &m_rules, m_event);
        for (int id : qAsConst(m_ids.sheets)) {
            QCOMPARE(sheet.loadCompetitor(id), ACCompetitorSheet::Load::Loaded);
            writer.addStarter(sheet);
        }
    }
    QFile a(plain), b(packed);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray text = a.readAll();
    const QByteArray container = b.readAll();
    // Keeps the comparison below from passing on two files that are nearly empty.
    QVERIFY(text.size() > 1000);
    // Four bytes come before the zlib stream, whose header 78 DA marks the highest compression
    // level.
    QVERIFY(container.mid(4, 2) == QByteArray("\x78\xDA"));
    QCOMPARE(uncompressText(container), text);
}

void TestXmlExporter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("folderInPlace");
    QTest::newRow("file size limit (a full disk)") << false;
    // The folder gets a subfolder and so is not empty, which rules out replacing it by a simple
    // removal.
    QTest::newRow("a folder in the target's place") << true;
}

void TestXmlExporter::failedWriteKeepsOldFile()
{
    QFETCH(bool, folderInPlace);
    const QString target = m_dir.path(folderInPlace ? QStringLiteral("isfolder.xml") : QStringLiteral("old.xml"));
    if (folderInPlace)
        QVERIFY(QDir().mkpath(target + QStringLiteral("/keep")));
    else
        QVERIFY(XmlFixture::save(target, "old file"));
    const QByteArray before = fileHash(folderInPlace ? target + QStringLiteral("/keep") : target);
    TestSupport::ScriptedDialogs dialogs;
    // Created on the heap so that delete decides when the destructor runs, namely between setting
    // the limit and restoring it.
    auto *writer = new XmlExporter(target, 3, m_ids.alpha, false);
    ACCompetitorSheet sheet(&m_db, &m_rules, m_event);
    for (int id : qAsConst(m_ids.sheets)) {
        QCOMPARE(sheet.loadCompetitor(id), ACCompetitorSheet::Load::Loaded);
        writer->addStarter(sheet);
    }
    // The writer's destructor writes the file, here under a file size
    // limit far below the text.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Lowers only the soft limit. The hard one stays as it was, so the old value can be restored
    // without special rights.
    small.rlim_cur = 64;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write call fail with an error that the writer can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process, test log included, so it is in force for the delete
    // alone.
    setrlimit(RLIMIT_FSIZE, &small);
    delete writer;
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(fileHash(folderInPlace ? target + QStringLiteral("/keep") : target), before);
    // Looks for files whose names continue after the target's, such as a temporary file left
    // behind by the failed write.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.xml.*"), QStringLiteral("old.xml?*")}).size(), 0);
    // A destructor cannot return a failure, so the dialog is how it is reported, and it must
    // appear once.
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("XmlExporter"));
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Die Datei kann nicht angelegt werden: ")));
    // The fixed opening has 38 characters; a length above 40 means that a reason follows it.
    QVERIFY(dialogs.lastText().size() > 40);
}

void TestXmlExporter::akLetters()
{
    // Starting from a QByteArray makes each plus append a letter instead of adding character
    // codes. 1, 4, 5 and 7 give D, A, S and E, while 0 and 8 have no letter and give a question
    // mark.
    QCOMPARE(QString(QLatin1String(QByteArray(1, akLetter(1)) + akLetter(4) + akLetter(5) + akLetter(7)
                                   + akLetter(0) + akLetter(8))),
             QStringLiteral("DASE??"));
}

QTEST_MAIN(TestXmlExporter)
#include "TestXmlExporter.moc"
