// The address merge: stored clubs and persons found by name key, gaps filled
// silently, differences confirmed by the user, new records stored with
// their flags, and a run that stops half way storing nothing.

#include "exchange/AddressImportEngine.h"
#include "ImportFixture.h"
#include "MeldeFixture.h"
#include "TableReader.h"

#include <QtTest>

using namespace ImportFixture;

class TestAddressImportEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storedClubFoundByNameKey();
    void emptyFederationFilledSilently();
    void numberDifferenceAsksOnce_data();
    void numberDifferenceAsksOnce();
    void clubsWithoutMembersLeftOut();
    void licenceOnlyDefectIsStored_data();
    void licenceOnlyDefectIsStored();
    void incompletePersonStopsAndStoresNothing();
    void interactiveWithoutEditorStops();
    void noReader();
    void namesInMessagesAreText_data();
    void namesInMessagesAreText();
    void reimportAsksNothing_data();
    void reimportAsksNothing();

private:
    static void oneClub(TableReader &reader, const ClubRow &club);

    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
};

void TestAddressImportEngine::init()
{
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(openFresh(*m_db, m_dir, QStringLiteral("TessroMelde.ldb")));
}

void TestAddressImportEngine::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dialogs;
}

void TestAddressImportEngine::oneClub(TableReader &reader, const ClubRow &club)
{
    reader.clubRows = {club};
    reader.personRows = {{"Anna", "Adler", 1}};
}

void TestAddressImportEngine::storedClubFoundByNameKey()
{
    const int club = MeldeFixture::addClub(*m_db, 5, QStringLiteral("RSV Alpha 1928 e.V."));
    const int person = MeldeFixture::addPerson(*m_db, 9, QStringLiteral("Anna"), QStringLiteral("Adler"), club);
    TableReader reader;
    oneClub(reader, {"R.S.V. Alpha e.V."});
    m_dialogs->enqueue(QMessageBox::No);
    AddressImportEngine engine;
    QVERIFY(engine.importAddresses(&reader, m_db));
    QVERIFY(engine.report.contains("<b>0 neue</b> Vereine übernommen<br><b>1 identische</b> Vereine"));
    QVERIFY(engine.report.contains("<b>0 neue</b> Sportler übernommen<br><b>1 identische</b> Sportler"));
    QCOMPARE(engine.clubs.first().ID, club);
    QCOMPARE(engine.athletes.first().ID, person);
    QCOMPARE(engine.athletes.first().clubID, club);
    QCOMPARE(rowCount(*m_db, "vereine"), 1);
    QCOMPARE(rowCount(*m_db, "sportler"), 1);
    // The different spelling of the name is a change the user may decline.
    QCOMPARE(m_dialogs->count(), 1);
    QVERIFY(m_dialogs->lastText().contains("<b>Name:</b>  RSV Alpha 1928 e.V. --> R.S.V. Alpha e.V."));
    // The reader's lists keep their temporary ids for the entries.
    QCOMPARE(reader.clubs.first().ID, -1);
}

void TestAddressImportEngine::emptyFederationFilledSilently()
{
    const int club = MeldeFixture::addClub(*m_db, 5, QStringLiteral("RSV Alpha"));
    MeldeFixture::addPerson(*m_db, 9, QStringLiteral("Anna"), QStringLiteral("Adler"), club);
    TableReader reader;
    oneClub(reader, {"RSV Alpha", " BDR "});
    AddressImportEngine engine;
    QVERIFY(engine.importAddresses(&reader, m_db));
    Club stored;
    QVERIFY(m_db->getVerein(stored, club).found());
    QCOMPARE(stored.Verband, QStringLiteral("BDR"));
    QCOMPARE(m_dialogs->count(), 0);
}

void TestAddressImportEngine::numberDifferenceAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("number");

    QTest::newRow("No keeps the stored number") << int(QMessageBox::No) << "12";
    QTest::newRow("Yes takes the new one") << int(QMessageBox::Yes) << "13";
}

void TestAddressImportEngine::numberDifferenceAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(QString, number);
    Club stored;
    stored.setName(QStringLiteral("RSV Alpha"));
    stored.Nummer = QStringLiteral("12");
    const int club = m_db->insertVerein(stored);
    MeldeFixture::addPerson(*m_db, 9, QStringLiteral("Anna"), QStringLiteral("Adler"), club);
    TableReader reader;
    oneClub(reader, {"RSV Alpha", "", "13"});
    m_dialogs->enqueue(QMessageBox::StandardButton(answer));
    AddressImportEngine engine;
    QVERIFY(engine.importAddresses(&reader, m_db));
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Import"));
    QVERIFY(m_dialogs->lastText().contains("<b>Nummer:</b>  12 --> 13"));
    QVERIFY(m_dialogs->lastText().contains(QStringLiteral("für den Verein <b>RSV Alpha</b>")));
    Club after;
    QVERIFY(m_db->getVerein(after, club).found());
    QCOMPARE(after.Nummer, number);
}

void TestAddressImportEngine::clubsWithoutMembersLeftOut()
{
    TableReader reader;
    reader.clubRows = {{"RSV Alpha"}, {"RV Beta"}, {"SV Gamma"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 1}};
    AddressImportEngine engine;
    QVERIFY(engine.importAddresses(&reader, m_db));
    QVERIFY(engine.report.contains("<b>1 neue</b> Vereine übernommen<br><b>0 identische</b>"));
    QVERIFY(engine.report.contains("<b>2 neue</b> Sportler übernommen"));
    QCOMPARE(rowCount(*m_db, "vereine"), 1);
    Club stored;
    QVERIFY(m_db->getVerein(stored, engine.clubs.first().ID).found());
    // The nation of the club's first person with one.
    QCOMPARE(stored.Nation, QStringLiteral("GER"));
    QCOMPARE(engine.athletes.at(1).clubID, stored.ID);
}

void TestAddressImportEngine::licenceOnlyDefectIsStored_data()
{
    QTest::addColumn<int>("persons");
    QTest::addColumn<QString>("named");
    QTest::newRow("one person") << 1 << "Für den Sportler <b>Anna 0 Adler</b> ist";
    QTest::newRow("two persons") << 2 << "Für die Sportler <b>Anna 0 Adler</b>, <b>Anna 1 Adler</b> ist";
    // A box each made a file of sixty such persons sixty clicks.
    QTest::newRow("seven persons") << 7 << "<b>Anna 4 Adler</b> und 2 weitere ist";
}

// Persons whose only defect is a licence that is not the UCI ID are stored;
// one box for the file names them.
void TestAddressImportEngine::licenceOnlyDefectIsStored()
{
    QFETCH(int, persons);
    QFETCH(QString, named);
    TableReader reader;
    oneClub(reader, {"RSV Alpha"});
    reader.personRows.clear();
    for (int i = 0; i < persons; ++i) {
        PersonRow row{QStringLiteral("Anna %1").arg(i), QStringLiteral("Adler")};
        row.uci = QStringLiteral("GER19991231");
        reader.personRows << row;
    }
    AddressImportEngine engine;
    QVERIFY(engine.importAddresses(&reader, m_db));
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("UCI-Licence"));
    QVERIFY2(m_dialogs->lastText().contains(named), qPrintable(m_dialogs->lastText()));
    QVERIFY(engine.report.contains(QStringLiteral("<b>%1 neue</b> Sportler übernommen").arg(persons)));
    Athlete stored;
    QVERIFY(m_db->getAthlete(stored, engine.athletes.first().ID).found());
    stored.validate();
    QCOMPARE(int(stored.flags), int(Person::UciIdInvalid));
}

void TestAddressImportEngine::incompletePersonStopsAndStoresNothing()
{
    const QString file = m_db->fileName();
    const QByteArray before = fileHash(file);
    TableReader reader;
    reader.clubRows = {{"RSV Alpha"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 1, 0}, {"Carla", "Clausen", 1}};
    AddressImportEngine engine;
    QVERIFY(!engine.importAddresses(&reader, m_db));
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->requests.first().icon, QMessageBox::Critical);
    QVERIFY(m_dialogs->lastText().contains(QStringLiteral("sind nicht vollständig")));
    // The report counts nothing that was taken back.
    QVERIFY(!engine.report.contains(QStringLiteral("übernommen")));
    QVERIFY(engine.report.contains(QStringLiteral("Es wurde nichts gespeichert")));
    QCOMPARE(rowCount(*m_db, "vereine"), 0);
    QCOMPARE(rowCount(*m_db, "sportler"), 0);
    QCOMPARE(fileHash(file), before);
}

void TestAddressImportEngine::interactiveWithoutEditorStops()
{
    const int club = MeldeFixture::addClub(*m_db, 5, QStringLiteral("RSV Alpha"));
    Q_UNUSED(club)
    TableReader reader;
    reader.clubRows = {{"RSV Alpha"}, {"RV Beta"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 2}};
    AddressImportEngine engine;
    engine.interactive = true;
    QVERIFY(!engine.importAddresses(&reader, m_db));
    QVERIFY(!engine.report.contains("übernommen"));
    QVERIFY(engine.report.contains(QStringLiteral("Es wurde nichts gespeichert")));
    QCOMPARE(rowCount(*m_db, "vereine"), 1);
}

void TestAddressImportEngine::noReader()
{
    AddressImportEngine engine;
    QVERIFY(!engine.importAddresses(nullptr, m_db));
    QCOMPARE(engine.error, QStringLiteral("Das Format wird nicht unterstützt!"));
}

// Names from a file or from the database reach the message boxes as text:
// markup in them is shown, never rendered.
void TestAddressImportEngine::namesInMessagesAreText_data()
{
    QTest::addColumn<QString>("uci");
    QTest::addColumn<int>("birthYear");
    QTest::addColumn<bool>("storedClub");
    QTest::addColumn<QString>("title");
    QTest::newRow("licence warning") << "GER19991231" << 2000 << false << "UCI-Licence";
    QTest::newRow("incomplete person") << "10012345678" << 0 << false << "Tessro - Qt";
    QTest::newRow("club change question") << "10012345678" << 2000 << true << "Import";
}

void TestAddressImportEngine::namesInMessagesAreText()
{
    QFETCH(QString, uci);
    QFETCH(int, birthYear);
    QFETCH(bool, storedClub);
    QFETCH(QString, title);
    const QString club = QStringLiteral("RSV <i>Alpha</i>");
    if (storedClub) {
        Club stored;
        stored.setName(club);
        stored.Nummer = QStringLiteral("12");
        QVERIFY(m_db->insertVerein(stored) > 0);
    }
    TableReader reader;
    reader.clubRows = {{club, "", "<b>13</b>"}};
    reader.personRows = {{"<i>Anna</i>", "Adler & %1", 1, birthYear, 2, uci}};
    m_dialogs->enqueue(QMessageBox::No);
    AddressImportEngine engine;
    engine.importAddresses(&reader, m_db);
    QVERIFY(m_dialogs->count() >= 1);
    QCOMPARE(m_dialogs->requests.first().title, title);
    const QString text = m_dialogs->requests.first().text;
    QVERIFY2(text.contains(QStringLiteral("&lt;i&gt;")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("<i>")), qPrintable(text));
    if (storedClub)
        QVERIFY2(text.contains(QStringLiteral("12 --> &lt;b&gt;13&lt;/b&gt;")), qPrintable(text));
}

void TestAddressImportEngine::reimportAsksNothing_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("federation");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("person with double quotes") << "RSV Alpha" << "BDR" << "Anna \"Anni\"" << "Adler";
    QTest::newRow("person with the other stored characters") << "RSV Alpha" << "BDR" << "Anna" << "Adler; Back\\slash & Co";
    QTest::newRow("club with double quotes") << "RSV \"Alpha\"" << "B&R" << "Anna" << "Adler";
}

// The same file imported twice: the second run finds everything stored and
// asks nothing, though the database keeps " as ', \\ as /, & as + and ; as ,.
void TestAddressImportEngine::reimportAsksNothing()
{
    QFETCH(QString, club);
    QFETCH(QString, federation);
    QFETCH(QString, first);
    QFETCH(QString, last);
    for (int run = 1; run <= 2; ++run) {
        TableReader reader;
        reader.clubRows = {{club, federation, "12"}};
        reader.personRows = {{first, last, 1}};
        AddressImportEngine engine;
        QVERIFY(engine.importAddresses(&reader, m_db));
        if (run == 2)
            QVERIFY2(engine.report.contains("<b>0 neue</b> Sportler übernommen<br><b>1 identische</b>"),
                     qPrintable(engine.report));
    }
    QCOMPARE(m_dialogs->count(), 0);
    QCOMPARE(rowCount(*m_db, "vereine"), 1);
    QCOMPARE(rowCount(*m_db, "sportler"), 1);
}

QTEST_MAIN(TestAddressImportEngine)
#include "TestAddressImportEngine.moc"
