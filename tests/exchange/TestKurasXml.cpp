// The federation entry file: written from real score sheets and read back
// (only the format's documented losses differ), the reader's refusals and
// limits, and the writer's required data, which refuse before any file is
// written.

#include "FederationFixture.h"
#include "ImportFixture.h"
#include "PointsCases.h"
#include "SheetFixture.h"
#include "CraftedFixture.h"
#include "exchange/KurasXmlExporter.h"
#include "exchange/KurasXmlImport.h"
#include "sheet/ACCompetitorSheet.h"

#include <QtTest>

using namespace FederationFixture;

// The rulebook and the folder serve the whole run, while the data database and the scripted
// dialogs are made anew for each test and each data row. A count of dialogs or a stored athlete
// therefore never carries over, but files in the folder and changes to the competition do.
class TestKurasXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportThenImportKeepsTheEntries();
    void fileOfOwnFormatGivesHint();
    void damagedFileIsRefusedOnce_data();
    void damagedFileIsRefusedOnce();
    void fileBeyondALimitIsRefusedOnce_data();
    void fileBeyondALimitIsRefusedOnce();
    void deeplyNestedFileIsRead();
    void seventhAthleteIsDropped();
    void readerRefusals_data();
    void readerRefusals();
    void pointsReadBack_data();
    void pointsReadBack();
    void ruleYearWithoutVersion();
    void writerRefusals_data();
    void writerRefusals();
    void licenceRefusalNamesAthlete();
    void sheetOfAnotherClubIsRefused_data();
    void sheetOfAnotherClubIsRefused();
    void failedWriteReachesUser();
    void reportAddressLimit_data();
    void reportAddressLimit();

private:
    // The two sample entries are built on demand, because they hold the IDs that init() has just
    // been given by the new database.
    ACCompetitorData single();
    ACCompetitorData pair();
    int export1(const QString &path, const QList<ACCompetitorData> &entries, int clubId, QString *error);
    // The common check for files that the reader must turn away as a whole.
    void expectRefusedOnce(const QString &path, const QString &reason);

    // Stands before the rulebook so that it is destroyed after it; the rulebook's file lies in
    // this folder.
    TestSupport::TempDir m_dir;
    // Holds the date at a month before the competition, so results that depend on today do not
    // change with the day the test is run.
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
    // Pointers, because both objects must be created and destroyed around each single test, not
    // along with the class.
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
    // Shared by all tests. A test that alters it has to put it back, as init() does not.
    Competition m_competition;
    int m_club = 0;
    int m_anna = 0;
    int m_bert = 0;
    int m_carl = 0;
};

// The organiser is left unset, so the writer has to cope with a missing one; the round trip below
// checks what it puts in its place.
void TestKurasXml::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    m_competition.Name = QStringLiteral("Pokal");
    m_competition.Ort = QStringLiteral("Alphastadt");
    m_competition.Datum = QDate(2022, 7, 2);
}

// QtTest calls this before each test function and before each data row, so every row works on its
// own database.
void TestKurasXml::init()
{
    // Created first, so that a box opened while the database is being set up would already be
    // caught.
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(ImportFixture::openFresh(*m_db, m_dir, QStringLiteral("TessroMelde.ldb")));
    m_club = addClubWithContact(*m_db, QStringLiteral("RSV Alpha"), QStringLiteral("vera@example.org"));
    // All three athletes have number-only licences of eleven digits, which the writer accepts;
    // licenceRefusalNamesAthlete() replaces one to provoke a refusal.
    m_anna = addAthlete(*m_db, QStringLiteral("Anna"), QStringLiteral("Adler"), m_club, QDate(2008, 3, 7), 2,
                        QStringLiteral("10012345678"));
    m_bert = addAthlete(*m_db, QStringLiteral("Berta"), QStringLiteral("Bauer"), m_club, QDate(2007, 5, 1), 2,
                        QStringLiteral("10012345679"));
    m_carl = addAthlete(*m_db, QStringLiteral("Carla"), QStringLiteral("Clausen"), m_club, QDate(2007, 9, 9), 2,
                        QStringLiteral("10012345670"));
    // A failed insert would otherwise only show later, as an entry with an unknown athlete.
    QVERIFY(m_club > 0 && m_anna > 0 && m_bert > 0 && m_carl > 0);
}

void TestKurasXml::cleanup()
{
    // The shared DalvoProps instance is unhooked before the database is deleted, or it would be
    // left with a dangling pointer. The dialogs go last, so that they outlive whatever might still
    // open a box.
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dialogs;
}

ACCompetitorData TestKurasXml::single()
{
    ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Anna Adler"), 1, m_club, {m_anna});
    // The dot leaves position 3 empty, which lets the round trip show that gaps are closed.
    SheetFixture::setProgram(entry, QStringLiteral("1020a 1021a . 1023a"));
    entry.team.gender = 2;
    // Together with gender 2 and one rider this gives the discipline text '1er Kunstradsport
    // Schülerinnen U15' in the written file.
    entry.team.ageClass = 4;
    // In hundredths, so 12.50 points.
    entry.team.pbBest = 1250;
    entry.team.pbDate = QDate(2021, 9, 4);
    entry.setPbPlace(QStringLiteral("Betastadt"));
    return entry;
}

ACCompetitorData TestKurasXml::pair()
{
    ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Adler/Bauer"), 2, m_club, {m_anna, m_bert});
    SheetFixture::setProgram(entry, QStringLiteral("2020a 2021a"));
    // Carla is only a substitute; the round trip expects her to be missing from the file.
    entry.team.substitutes = {m_carl};
    entry.team.gender = 2;
    entry.team.ageClass = 5;
    return entry;
}

// Exports the entries; returns the number of sheets accepted.
int TestKurasXml::export1(const QString &path, const QList<ACCompetitorData> &entries, int clubId, QString *error)
{
    // The writer is told beforehand how many sheets will come. There is no call to save() here,
    // yet callers read the file as soon as this function returns and the writer is gone.
    KurasXmlExporter writer(path, entries.size(), clubId);
    // One sheet object is refilled for each entry, so the writer has to take what it needs during
    // addStarter().
    ACCompetitorSheet sheet(m_db, &m_rules, m_competition);
    int accepted = 0;
    for (const ACCompetitorData &entry : entries) {
        sheet.setCompetitor(entry);
        // Stops at the first refusal, so the returned number is also the index of the refused
        // entry: 1 means that the first went through and the second did not.
        if (!writer.addStarter(sheet))
            break;
        ++accepted;
    }
    *error = writer.error;
    return accepted;
}

void TestKurasXml::exportThenImportKeepsTheEntries()
{
    const QString path = m_dir.path(QStringLiteral("roundtrip.xml"));
    QString error;
    // Covers both disciplines in one file, so that the numbering of athletes across two entries is
    // exercised too.
    QCOMPARE(export1(path, {single(), pair()}, m_club, &error), 2);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray bytes = readFile(path);
    // Compared as raw bytes, because a parser would accept other spellings of the same header that
    // this check is meant to notice.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kunstradmeldung"));
    QVERIFY(bytes.contains("<Veranstalter>  </Veranstalter>"));
    QVERIFY(bytes.contains("<Disziplin>1er Kunstradsport Schülerinnen U15</Disziplin>"));

    KurasXmlImport reader(path);
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    // The year survives the trip: it is that of the rulebook the sheets were made with.
    QCOMPARE(reader.ReglementVersion(), 2022);
    Competition competition;
    QVERIFY(reader.ImportWettbewerb(competition));
    QCOMPARE(competition.Name, m_competition.Name);
    QCOMPARE(competition.Ort, m_competition.Ort);
    QCOMPARE(competition.Datum, m_competition.Datum);
    // The two blanks standing for "no organiser" are white space only, which
    // the XML parser drops.
    QVERIFY(competition.Veranstalter.isEmpty());

    // Both entries name the same club, which must be read as one and not once per entry.
    QCOMPARE(reader.clubs.size(), 1);
    const Club &club = reader.clubs.first();
    QCOMPARE(club.Name, QStringLiteral("RSV Alpha"));
    QCOMPARE(club.Verband, QStringLiteral("BDR"));
    QCOMPARE(club.contact.Vorname, QStringLiteral("Vera"));
    QCOMPARE(club.contact.Email, QStringLiteral("vera@example.org"));
    QCOMPARE(club.contact.PLZ, QStringLiteral("12345"));

    // The substitute is not written; the athletes lose their contact data.
    QCOMPARE(reader.athletes.size(), 2);
    for (const Athlete &read : reader.athletes) {
        Athlete stored;
        // The athletes are matched by licence number, not by position, so the order in the file
        // does not matter. Whoever is not Anna has to be Berta, as Carla was not written.
        QVERIFY(m_db->getAthlete(stored, read.uciId == QLatin1String("10012345678") ? m_anna : m_bert).found());
        QCOMPARE(read.Vorname, stored.Vorname);
        QCOMPARE(read.Nachname, stored.Nachname);
        QCOMPARE(read.birthDate, stored.birthDate);
        QCOMPARE(read.Nation, stored.Nation);
        QCOMPARE(read.gender, stored.gender);
        // The reader gives out its own IDs, so the club is compared with the one just read and not
        // with m_club.
        QCOMPARE(read.clubID, club.ID);
        QVERIFY(read.Email.isEmpty());
    }

    QCOMPARE(reader.entries.size(), 2);
    const ACCompetitorData &first = reader.entries.at(0);
    QCOMPARE(first.name, QStringLiteral("Anna Adler"));
    QCOMPARE(first.getGender(), 2);
    QCOMPARE(first.getAgeClass(), 4);
    QCOMPARE(first.getDisci(), 1);
    // Written as text with two decimals and read back into hundredths without loss.
    QCOMPARE(int(first.team.pbBest), 1250);
    QCOMPARE(first.team.pbDate, QDate(2021, 9, 4));
    QCOMPARE(first.team.pbPlace, QStringLiteral("Betastadt"));
    // Position 3 was empty: the figures close up, renumbered from 1.
    QCOMPARE(first.figure(0).text(), QStringLiteral("1020a"));
    QCOMPARE(first.figure(1).text(), QStringLiteral("1021a"));
    QCOMPARE(first.figure(2).text(), QStringLiteral("1023a"));
    QVERIFY(!first.figure(3).isSet());
    // single() sets no declared points, so this sum must have been worked out from the figures
    // when the file was written.
    QCOMPARE(first.given, 300); // three test figures of 1.00
    QCOMPARE(first.team.athletes.size(), 1);

    const ACCompetitorData &second = reader.entries.at(1);
    QCOMPARE(second.name, QStringLiteral("Adler/Bauer"));
    QCOMPARE(second.getDisci(), 2);
    QCOMPARE(second.getAgeClass(), 5);
    QCOMPARE(second.team.athletes.size(), 2);
    // The loss of the substitute is expected here: the format has no place for her.
    QVERIFY(second.team.substitutes.isEmpty());
    QCOMPARE(second.given, 200);
}

void TestKurasXml::fileOfOwnFormatGivesHint()
{
    const QString path = m_dir.path(QStringLiteral("own.xml"));
    // Well-formed XML, but with the root of the program's own format, so the user picked the wrong
    // kind of import and the file is not damaged.
    QVERIFY(writeFile(path, "<?xml version=\"1.0\"?>\n<Meldung><Verein><Name>RSV Alpha</Name></Verein></Meldung>"));
    KurasXmlImport reader(path);
    // The hint is there as soon as the constructor returns.
    QVERIFY(reader.error.contains(QStringLiteral("<b>Tessro XML</b>")));
    QVERIFY(!reader.Import());
    QVERIFY(reader.clubs.isEmpty());
    QVERIFY(reader.athletes.isEmpty());
    QVERIFY(reader.entries.isEmpty());
    // Asked again because Import() must not replace the helpful hint with a general message.
    QVERIFY(reader.error.contains(QStringLiteral("<b>Tessro XML</b>")));
}

void TestKurasXml::damagedFileIsRefusedOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The length is given explicitly because the second byte is zero; without it the array would
    // end after the first byte.
    QTest::newRow("not XML") << QByteArray("\x03\x00garbage", 9) << "XML-Syntaxfehler";
    QTest::newRow("cut off before the root") << QByteArray("<?xml version=\"1.0\"?>\n<Kunstr") << "XML-Syntaxfehler";
    // The club is already complete when the unclosed Starter element is met. Even so, nothing read
    // up to that point may be kept.
    QTest::newRow("broken after the root")
        << QByteArray("<Kunstradmeldung><VereinMeldung>A</VereinMeldung><Starter></Kunstradmeldung>")
        << "XML-Syntaxfehler";
    QTest::newRow("own format") << QByteArray("<Meldung><Verein>A</Verein></Meldung>") << "<b>Tessro XML</b>";
    // 17 << 20 is 17,825,792 bytes, just over the 16,777,216 of the limit, in a single text.
    QTest::newRow("a value of 17 MB")
        << "<Kunstradmeldung><VereinMeldung>" + QByteArray(17 << 20, 'a') + "</VereinMeldung></Kunstradmeldung>"
        << "mehr als 16 MB";
    // Eight bytes repeated 17 << 17 times give the same 17,825,792. The limit must hold for
    // comments too, and the tags inside must not be taken for elements.
    QTest::newRow("a comment of 17 MB holding markup")
        << "<Kunstradmeldung><!--" + QByteArray("<x>a</x>").repeated(17 << 17) + "--></Kunstradmeldung>"
        << "mehr als 16 MB";
    // 15 kB standing for 20 M characters.
    QTest::newRow("references to an entity of the file's own")
        << "<!DOCTYPE Kunstradmeldung [<!ENTITY e '" + QByteArray(4000, 'e') + "'>]><Kunstradmeldung><x>"
               + QByteArray("&e;").repeated(5000) + "</x></Kunstradmeldung>"
        << "mehr als 16 MB";
}

// A file without a registration in it is refused with one message naming
// it and its cause, and no box of the reader's own.
void TestKurasXml::damagedFileIsRefusedOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir.path(QStringLiteral("damaged.xml"));
    QVERIFY(writeFile(path, bytes));
    expectRefusedOnce(path, reason);
}

// The reader does all its checking in the constructor and leaves the message in its error text.
// Showing it is up to the caller, which is why no dialog may have been opened.
void TestKurasXml::expectRefusedOnce(const QString &path, const QString &reason)
{
    KurasXmlImport reader(path);
    QVERIFY(reader.refused());
    QCOMPARE(m_dialogs->count(), 0);
    // The full path comes first in the message, so the user knows which file is meant.
    QVERIFY2(reader.error.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: ").arg(path)),
             qPrintable(reader.error));
    QVERIFY2(reader.error.contains(reason), qPrintable(reader.error));
    // Calling Import() on a refused file must be harmless: it fails again and leaves the lists
    // empty.
    QVERIFY(!reader.Import());
    QVERIFY(reader.clubs.isEmpty() && reader.entries.isEmpty());
}

// Each row goes over a different limit, and each message has to name the one that was hit, so a
// file refused for another reason does not pass.
void TestKurasXml::fileBeyondALimitIsRefusedOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("2,000 attribute defaults") << "defaults.xml" << "mehr als 64 Attribute";
    QTest::newRow("an entity standing for an element") << "entity-markup.xml" << "Entity, die mehr als Text";
    // The limit of 16777216 characters is 16 * 1024 * 1024 and counts the references together, so
    // many small expansions cannot slip under it.
    QTest::newRow("5,000 references to an entity") << "entity-total.xml" << "zusammen für mehr als 16777216 Zeichen";
    QTest::newRow("nested 40,000 deep") << "too-deep.xml" << "mehr als 256 Ebenen";
}

// Files of tools/make-crafted-entries.py that the stream reader would spend
// far more on than on a real registration: each is refused before it does,
// with one message naming the file and the limit.
void TestKurasXml::fileBeyondALimitIsRefusedOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString folder = m_dir.path(QStringLiteral("crafted"));
    // The folder lasts for the whole run, so the first row that needs the files generates them and
    // the later rows find them already there.
    if (!QFile::exists(folder + QStringLiteral("/defaults.xml")))
        QVERIFY(CraftedFixture::make(folder, 1));
    expectRefusedOnce(folder + QLatin1Char('/') + name, reason);
}

// A registration with 200 elements nested inside its root (a stack
// overflow for a reader that recurses per level, were it deeper) reads like
// the same file as written: the same clubs, persons and entry, to the last
// figure.
void TestKurasXml::deeplyNestedFileIsRead()
{
    const QString plain = m_dir.path(QStringLiteral("plain.xml"));
    QVERIFY(writeFile(plain, kurasFile(kopf(), {sportler(QStringLiteral("Anna"), QStringLiteral("Adler"))},
                                       uebung(1, QStringLiteral("1020a")) + uebung(2, QStringLiteral("1021a")))));
    // With the plain file as third argument the tool also makes nested.xml, the same registration
    // with the additional levels. Its 200 levels stay below the 256 at which the reader refuses.
    QVERIFY(CraftedFixture::make(m_dir.path(QStringLiteral("crafted")), 1, plain));
    KurasXmlImport written(plain);
    // The plain file has to be readable by itself, otherwise the comparison below would have
    // nothing to compare with.
    QVERIFY2(written.Import(), qPrintable(written.error));
    KurasXmlImport reader(m_dir.path(QStringLiteral("crafted/nested.xml")));
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    QCOMPARE(reader.clubs.size(), 1);
    QCOMPARE(reader.clubs.first().Name, written.clubs.first().Name);
    QCOMPARE(reader.athletes.size(), 1);
    QCOMPARE(reader.athletes.first().displayName(), written.athletes.first().displayName());
    QCOMPARE(reader.athletes.first().birthDate, written.athletes.first().birthDate);
    QCOMPARE(reader.entries.size(), 1);
    QCOMPARE(reader.entries.first().name, QStringLiteral("Anna"));
    QCOMPARE(reader.entries.first().figure(1).text(), QStringLiteral("1021a"));
    // Compares the whole entry, so a difference in a field that is not checked singly above is
    // noticed as well.
    QVERIFY(reader.entries.first() == written.entries.first());
    QCOMPARE(m_dialogs->count(), 0);
}

void TestKurasXml::seventhAthleteIsDropped()
{
    QStringList athletes;
    for (int i = 1; i <= 7; ++i)
        athletes << sportler(QStringLiteral("Vorname%1").arg(i), QStringLiteral("Sechser"));
    const QString path = m_dir.path(QStringLiteral("seven.xml"));
    QVERIFY(writeFile(path, kurasFile(kopf(), athletes, uebung(1, QStringLiteral("6020a")))));
    // Must exist before the reader does, as the warning it waits for is written during reading.
    TestSupport::LogCapture log;
    KurasXmlImport reader(path);
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    // The seventh person is still read as an athlete and only left out of the team, so the two
    // numbers differ: 7 athletes, 6 in the team.
    QCOMPARE(reader.athletes.size(), 7);
    QCOMPARE(reader.entries.size(), 1);
    const QList<int> team = reader.entries.first().team.athletes;
    QCOMPARE(team.size(), 6);
    // The references are negative numbers in the order of the file, so the first six stay and the
    // last one is dropped.
    QCOMPARE(team, QList<int>({-1, -2, -3, -4, -5, -6}));
    QVERIFY(log.contains(QStringLiteral("Warning: to many Sportler for Anna")));
    QCOMPARE(reader.athletes.at(0).birthDate, QDate(2005, 3, 7));
}

void TestKurasXml::readerRefusals_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    // The default athlete and figure are sound, so that each row differs from a readable file in
    // one thing.
    const QString anna = sportler(QStringLiteral("Anna"), QStringLiteral("Adler"));
    const QString one = uebung(1, QStringLiteral("1020a"));
    // 0 and 31 are the two values right next to the allowed range of 1 to 30.
    QTest::newRow("order 0") << kurasFile(kopf(), {anna}, uebung(0, QStringLiteral("1020a"))) << "steht an einer Stelle außerhalb von 1 bis 30";
    QTest::newRow("order 31") << kurasFile(kopf(), {anna}, uebung(31, QStringLiteral("1020a"))) << "steht an einer Stelle außerhalb von 1 bis 30";
    // Keeping either figure would lose the other without a word, so the file is refused.
    QTest::newRow("doubled position") << kurasFile(kopf(), {anna}, uebung(3, "1020a") + uebung(3, "1021a"))
                                      << "hat zwei Übungen an derselben Stelle";
    QTest::newRow("no order") << kurasFile(kopf(), {anna}, "<Uebung><Nr>1020a</Nr></Uebung>") << "hat keine laufende Nummer";
    QTest::newRow("no number") << kurasFile(kopf(), {anna}, "<Uebung><Reihenfolge>1</Reihenfolge></Uebung>")
                               << "hat keine Übungsnummer";
    // 2020a belongs to the pairs, while the first figure is one for singles; a file that mixes
    // them cannot be placed.
    QTest::newRow("figure of another discipline") << kurasFile(kopf(), {anna}, one + uebung(2, QStringLiteral("2020a")))
                                                  << "die das Reglement für seine Disziplin nicht kennt";
    // A first name alone is not enough to identify a person.
    QTest::newRow("athlete without names") << kurasFile(kopf(), {"<Vorname>Anna</Vorname>"}, one)
                                           << "weder einen Namen noch eine Lizenznummer";
    // 655.35 is the most the stored best performance holds; more is refused,
    // never wrapped round.
    QTest::newRow("best points above the field") << kurasFile(kopf(QStringLiteral("655.36")), {anna}, one)
                                                 << "ist zu hoch";
    // Far beyond the field the wrapped value would look plausible: 99999 hundredths would turn
    // into 34463, or 344.63 points. The comma is used here as the decimal sign, the point in the
    // rows around it.
    QTest::newRow("best points far above the field") << kurasFile(kopf(QStringLiteral("999,99")), {anna}, one)
                                                     << "ist zu hoch";
    // An empty error marks the only row that has to be accepted.
    QTest::newRow("largest best points") << kurasFile(kopf(QStringLiteral("655.35")), {anna}, one) << "";
    // The fourth argument replaces the default head elements, and this one contains a version but
    // no club.
    QTest::newRow("no club anywhere") << kurasFile(kopf(), {anna}, one, QStringLiteral("<Hauptversion>9</Hauptversion>"))
                                      << "Sie nennt keinen Verein.";
}

void TestKurasXml::readerRefusals()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const QString path = m_dir.path(QStringLiteral("refused.xml"));
    QVERIFY(writeFile(path, file));
    KurasXmlImport reader(path);
    const bool read = reader.Import();
    if (error.isEmpty()) {
        QVERIFY2(read, qPrintable(reader.error));
        // 65535 is the largest value of the field and has to arrive unchanged.
        QCOMPARE(int(reader.entries.first().team.pbBest), 65535);
        return;
    }
    QVERIFY(!read);
    // One message that names the file and the cause.
    const QString shown = reader.failureMessage();
    QVERIFY2(shown.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: ").arg(path)), qPrintable(shown));
    QVERIFY2(shown.contains(error), qPrintable(shown));
    QVERIFY(reader.entries.isEmpty());
    // Reading the starters again alone refuses the same way, without a club.
    QVERIFY(!reader.ImportStarter());
}

// The same points cases as every reader: read whole or refused with the
// file's text, for the best and the declared points.
void TestKurasXml::pointsReadBack_data()
{
    // While one of the two values varies, the other is fixed at a sound one, so each refusal can
    // be put down to the value under test.
    QTest::addColumn<QString>("best");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("storedBest");
    QTest::addColumn<int>("storedGiven");
    const QString owner = QStringLiteral("Anna");
    // The declared 3.00 does not fit the single figure in the file. The reader takes the number as
    // written and does not recalculate it.
    for (const PointsCases::Case &c : PointsCases::best())
        QTest::newRow(qPrintable(QStringLiteral("best: ") + QLatin1String(c.tag)))
            << c.text << "3.00" << c.errorFor(owner) << c.stored << 300;
    for (const PointsCases::Case &c : PointsCases::declared())
        QTest::newRow(qPrintable(QStringLiteral("declared: ") + QLatin1String(c.tag)))
            << "12.50" << c.text << c.errorFor(owner) << 1250 << c.stored;
}

void TestKurasXml::pointsReadBack()
{
    QFETCH(QString, best);
    QFETCH(QString, given);
    QFETCH(QString, error);
    QFETCH(int, storedBest);
    QFETCH(int, storedGiven);
    const QString path = m_dir.path(QStringLiteral("points.xml"));
    QVERIFY(writeFile(path, kurasFile(kopf(best, given), {sportler(QStringLiteral("Anna"), QStringLiteral("Adler"))},
                                      uebung(1, QStringLiteral("1020a")))));
    KurasXmlImport reader(path);
    // An import succeeds exactly where the case names no error.
    QCOMPARE(reader.Import(), error.isEmpty());
    // Demands nothing for accepted rows, as an empty text is contained in any other.
    QVERIFY2(reader.error.contains(error), qPrintable(reader.error));
    if (!error.isEmpty()) {
        QVERIFY(reader.entries.isEmpty());
        return;
    }
    QCOMPARE(reader.entries.size(), 1);
    QCOMPARE(int(reader.entries.first().team.pbBest), storedBest);
    QCOMPARE(reader.entries.first().given, storedGiven);
}

void TestKurasXml::ruleYearWithoutVersion()
{
    const QString path = m_dir.path(QStringLiteral("old.xml"));
    // The head names the club only and has no version element, so the year has to come from the
    // reader's default.
    QVERIFY(writeFile(path, kurasFile(kopf(), {}, QString(), QStringLiteral("<VereinMeldung>A</VereinMeldung>"))));
    KurasXmlImport reader(path);
    QCOMPARE(reader.ReglementVersion(), 2017);
}

// The texts are listed in the order in which the message must name them. Where no club is given,
// its missing contact data are not listed in addition, since there is nobody whose data could be
// completed.
void TestKurasXml::writerRefusals_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("withClub");
    QTest::addColumn<QString>("contactEmail");
    QTest::addColumn<QString>("contactName");
    QTest::addColumn<QStringList>("texts");
    const QString data = QStringLiteral("<b>Wettbewerbdaten</b>");
    const QString club = QStringLiteral("<b>Ansprechpartners</b> des meldenden Vereins");
    const QString names = QStringLiteral("<b>Vor- und Nachname</b>");
    const QString email = QStringLiteral("<b>email Adresse</b>");
    QTest::newRow("no place, no e-mail") << "" << true << "" << "Vera" << QStringList{data, email};
    // The contact is complete here, but the writer gets 0 as the club and so never sees it.
    QTest::newRow("no club") << "Alphastadt" << false << "v@x.org" << "Vera" << QStringList{club};
    QTest::newRow("no place, no club") << "" << false << "" << "" << QStringList{data, club};
    QTest::newRow("no contact name, no e-mail") << "Alphastadt" << true << "" << "" << QStringList{names, email};
    QTest::newRow("everything missing") << "" << true << "" << "" << QStringList{data, names, email};
}

void TestKurasXml::writerRefusals()
{
    QFETCH(QString, place);
    QFETCH(bool, withClub);
    QFETCH(QString, contactEmail);
    QFETCH(QString, contactName);
    QFETCH(QStringList, texts);
    // A club of its own is added because the contact of the one from init() is complete.
    const int club = addClubWithContact(*m_db, QStringLiteral("RV Beta"), contactEmail, contactName);
    // Must be set before the sheet is built from the competition below, and is put back after the
    // writer is gone.
    m_competition.Ort = place;
    const QString path = m_dir.path(QStringLiteral("refused.xml"));
    // readerRefusals() writes a file of this same name into the shared folder, which would make
    // the last check fail.
    QFile::remove(path);
    {
        KurasXmlExporter writer(path, 2, withClub ? club : 0);
        ACCompetitorSheet sheet(m_db, &m_rules, m_competition);
        sheet.setCompetitor(single());
        QVERIFY(!writer.addStarter(sheet));
        QVERIFY(writer.isRefused());
        int from = 0;
        for (const QString &text : texts) {
            // Each search starts behind the previous hit, so the texts have to appear in the
            // listed order. A text not found gives -1, which is below any start.
            const int at = writer.error.indexOf(text, from);
            QVERIFY2(at >= from, qPrintable(text + " in " + writer.error));
            from = at + text.size();
        }
        // One line break per complaint, so an additional complaint that no row expects is noticed
        // too.
        QCOMPARE(writer.error.count(QStringLiteral("<br>")), texts.size());
        sheet.setCompetitor(pair());
        // A second, different sheet is turned away as well: once refused, the writer stays refused
        // although more sheets were announced.
        QVERIFY(!writer.addStarter(sheet));
    }
    m_competition.Ort = QStringLiteral("Alphastadt");
    // Checked after the block has destroyed the writer, so a file written at its end would be
    // found.
    QVERIFY(!QFile::exists(path));
}

void TestKurasXml::licenceRefusalNamesAthlete()
{
    Athlete berta;
    QVERIFY(m_db->getAthlete(berta, m_bert).found());
    // The older licence form of a country code and a birth date, which this export does not
    // accept.
    berta.uciId = QStringLiteral("GER19990101");
    QVERIFY(m_db->updateAthlete(berta));
    QString error;
    // The single with Anna is accepted; the pair is refused because Berta rides in it.
    QCOMPARE(export1(m_dir.path(QStringLiteral("uci.xml")), {single(), pair()}, m_club, &error), 1);
    QVERIFY2(error.contains(QStringLiteral("<b>") + berta.displayName() + QStringLiteral("</b>")), qPrintable(error));
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("UCI-Licence"));
}

// The reader takes every club name of the file for the one registering
// club, so the writer refuses what the reader could not place, before any
// file is written.
void TestKurasXml::sheetOfAnotherClubIsRefused_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::newRow("single of another club") << false;
    QTest::newRow("pair of two clubs") << true;
}

void TestKurasXml::sheetOfAnotherClubIsRefused()
{
    QFETCH(bool, mixed);
    // The markup in the club's name is there to test the message, which is shown as rich text.
    const int beta = addClubWithContact(*m_db, QStringLiteral("RV <b>Beta</b>"), QStringLiteral("b@example.org"));
    const int dora = addAthlete(*m_db, QStringLiteral("Dora"), QStringLiteral("Dorn"), beta, QDate(2007, 2, 2), 2,
                                QStringLiteral("10012345671"));
    // The pair is given no club of its own, so that its athletes alone show that two clubs are
    // involved. It still bears the name 'Dora Dorn', which lets both rows expect the same message.
    ACCompetitorData other = MeldeFixture::sheet(QStringLiteral("Dora Dorn"), mixed ? 2 : 1, mixed ? 0 : beta,
                                                 mixed ? QList<int>{m_anna, dora} : QList<int>{dora});
    SheetFixture::setProgram(other, mixed ? QStringLiteral("2020a 2021a") : QStringLiteral("1020a 1021a"));
    const QString path = m_dir.path(QStringLiteral("two-clubs.xml"));
    QFile::remove(path);
    QString error;
    // Only the first entry is accepted, and the file must not appear with that one alone either.
    QCOMPARE(export1(path, {single(), other}, m_club, &error), 1);
    QVERIFY2(error.contains(QStringLiteral("nur Starter des meldenden Vereins <b>RSV Alpha</b>; <b>Dora Dorn</b>")),
             qPrintable(error));
    // The name has to be escaped, or its tags would format the message instead of being read.
    QVERIFY2(error.contains(QStringLiteral("RV &lt;b&gt;Beta&lt;/b&gt;")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestKurasXml::failedWriteReachesUser()
{
    const QString path = m_dir.path(QStringLiteral("missing/folder/out.xml"));
    KurasXmlExporter writer(path, 1, m_club);
    ACCompetitorSheet sheet(m_db, &m_rules, m_competition);
    sheet.setCompetitor(single());
    // Succeeds although the folder does not exist: taking in a sheet does not touch the disk, so
    // the failure can only show in save().
    QVERIFY(writer.addStarter(sheet));
    QVERIFY(!writer.save());
    QVERIFY(writer.error.contains(QStringLiteral("Die Datei kann nicht angelegt werden: ")));
    // Unlike the reader, the writer shows this failure itself, in a box of its own.
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("KurasXmlExporter"));
    QVERIFY(!QFile::exists(path));
}

// The two lengths lie on either side of the limit of 60 characters.
void TestKurasXml::reportAddressLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("written");
    QTest::newRow("60 characters") << 60 << true;
    QTest::newRow("61 characters") << 61 << false;
}

void TestKurasXml::reportAddressLimit()
{
    QFETCH(int, length);
    QFETCH(bool, written);
    // The report goes to the club's contact address.
    Club club;
    QVERIFY(m_db->getVerein(club, m_club).found());
    // '@b.de' has five characters, so 55 or 56 letters in front of it give 60 or 61 in all.
    club.contact.setEmail(QString(length - 5, QLatin1Char('v')) + QStringLiteral("@b.de"));
    QVERIFY(m_db->updateVerein(club));
    const ACCompetitorData entry = single();
    // Asks the sheet for the addresses it would report to, so that the expectation is built from
    // the same list the writer gets.
    ACCompetitorSheet probe(m_db, &m_rules, m_competition);
    probe.setCompetitor(entry);
    QStringList addresses;
    QVERIFY(probe.emailAddresses(addresses));
    const QString joined = addresses.join(QLatin1Char(';'));
    // Makes sure that the contact's address is the only one in the list; a second one would shift
    // the length away from the limit being tested.
    QCOMPARE(joined.size(), length);
    const QString path = m_dir.path(QStringLiteral("mail.xml"));
    QString error;
    // The entry is accepted in both rows: an address that is too long costs the report, not the
    // registration.
    QCOMPARE(export1(path, {entry}, m_club, &error), 1);
    const QString xml = QString::fromUtf8(readFile(path));
    QCOMPARE(xml.contains(QStringLiteral("<Emailwertungsbericht>") + joined + QStringLiteral("</Emailwertungsbericht>")),
             written);
    // The element stays in the file but empty, so the address is left out as a whole and never cut
    // off to fit.
    QCOMPARE(xml.contains(QStringLiteral("<Emailwertungsbericht/>")), !written);
    // The user has to be told about the omission in one box, and that box must not appear when the
    // address was written.
    QCOMPARE(m_dialogs->count() == 1 && m_dialogs->lastTitle() == QLatin1String("BDR export"), !written);
}

QTEST_MAIN(TestKurasXml)
#include "TestKurasXml.moc"
