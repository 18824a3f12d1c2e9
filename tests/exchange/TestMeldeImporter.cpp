// The readers' base: temporary ids, repeated clubs, persons and entries,
// the contact person kept with the club that names it, and category labels.

#include "exchange/MeldeImporter.h"
#include "TableReader.h"

#include <QtTest>

// Feeds the import base small tables or hand-built records and checks the lists of clubs, athletes
// and entries it leaves behind. Every test that needs a reader makes its own, so nothing carries
// over from one test to the next. Some go through Import(), which runs all reading steps; others
// call addAthlete() or mergeCompetitor() directly to see one step alone. The label tests need no
// reader and run the free function categoryFromText() on a single entry.
class TestMeldeImporter : public QObject
{
    Q_OBJECT

private slots:
    void temporaryIds();
    void personReadTwiceStaysOnce();
    void clubReadTwiceFillsGaps();
    void personCompletion_data();
    void personCompletion();
    void laterClubsKeepTheirOwnContact();
    void mergeCompetitor_data();
    void mergeCompetitor();
    void readerWithoutClubsStillReadsEntries();
    void categoryFromText_data();
    void categoryFromText();
};

void TestMeldeImporter::temporaryIds()
{
    TableReader reader;
    reader.clubRows = {{"RSV Alpha"}, {"RV Beta"}, {"SV Gamma"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 2}};
    // Numbers in the rows count from 1 and point at other rows: Bauer's entry names person 2 and,
    // as its last value, club 2. The import has to turn both into temporary ids.
    reader.entryRows = {{"Adler", 1, {1}}, {"Bauer", 1, {2}, {}, 2}};
    QVERIFY(reader.Import());
    QCOMPARE(reader.clubs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Temporary ids are the negated position counted from 1, so index 0 gives -1 and index 2
        // gives -3.
        QCOMPARE(reader.clubs.at(i).ID, -(i + 1));
        QVERIFY(reader.clubs.at(i).contact.attributes & Athlete::RoleClubContact);
    }
    QCOMPARE(reader.athletes.at(0).ID, -1);
    QCOMPARE(reader.athletes.at(1).ID, -2);
    QCOMPARE(reader.athletes.at(1).clubID, -2);
    QCOMPARE(reader.entries.at(1).ID, -2);
    QCOMPARE(reader.entries.at(1).clubID, -2);
    // The member list has to follow the renumbering too: the row's 2 has become -2, the id of Bert
    // Bauer.
    QCOMPARE(reader.entries.at(1).team.athletes, QList<int>{-2});

    // A second run numbers the same way again.
    QVERIFY(reader.Import());
    // Numbers that went on from the first run would end at -6, and entries added to the old ones
    // would make four.
    QCOMPARE(reader.clubs.last().ID, -3);
    QCOMPARE(reader.entries.size(), 2);
}

void TestMeldeImporter::personReadTwiceStaysOnce()
{
    TableReader reader;
    reader.clubRows = {{"RSV Alpha"}};
    PersonRow first{"Anna-Lena", "van der Berg", 1};
    // Upper and lower case, hyphen, blanks and dots must not count when persons are compared.
    PersonRow again{"anna lena", "Van.Der.Berg", 1};
    // The different licence shows which reading wins: the first one keeps both its spelling and
    // its UCI ID.
    again.uci = QStringLiteral("99999999999");
    reader.personRows = {first, again};
    reader.Import();
    QCOMPARE(reader.athletes.size(), 1);
    QCOMPARE(reader.athletes.first().Vorname, QStringLiteral("Anna-Lena"));
    QCOMPARE(QString(reader.athletes.first().uciId), first.uci);

    // Another birth year is another person.
    PersonRow other = first;
    other.birthYear = 2001;
    reader.personRows << other;
    // Three rows now give two persons, as the first two still fall together.
    reader.Import();
    QCOMPARE(reader.athletes.size(), 2);
}

void TestMeldeImporter::clubReadTwiceFillsGaps()
{
    TableReader reader;
    // The second row differs in case and in a doubled blank only, so it is the same club. It
    // brings the federation the first row lacks and a number that contradicts the first.
    reader.clubRows = {{"RSV Alpha", "", "7"}, {"rsv  alpha", "BDR", "8"}};
    reader.Import();
    QCOMPARE(reader.clubs.size(), 1);
    QCOMPARE(reader.clubs.first().Name, QStringLiteral("RSV Alpha"));
    QCOMPARE(reader.clubs.first().Verband, QStringLiteral("BDR"));
    // Only gaps are filled: the 7 was there first and the later 8 does not replace it.
    QCOMPARE(reader.clubs.first().Nummer, QStringLiteral("7"));
}

void TestMeldeImporter::personCompletion_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<int>("attributes");
    QTest::addColumn<QString>("nation");
    QTest::addColumn<int>("finalAttributes");

    // Three leading capitals give the nation, so GER19991231 yields GER. Attributes of 0 become 1.
    QTest::newRow("old UCI code gives the nation") << "GER19991231" << 0 << "GER" << 1;
    QTest::newRow("UCI ID leaves it empty") << "10012345678" << 0 << "" << 1;
    QTest::newRow("lower-case code is no code") << "ger19991231" << 0 << "" << 1;
    // Attributes already set are left alone: joined with 1, the 2 would have come out as 3.
    QTest::newRow("commissaire stays commissaire") << "" << int(Athlete::RoleCommissaire) << "" << 2;
}

void TestMeldeImporter::personCompletion()
{
    QFETCH(QString, licence);
    QFETCH(int, attributes);
    QFETCH(QString, nation);
    QFETCH(int, finalAttributes);
    TableReader reader;
    Athlete person;
    person.setVorname(QStringLiteral("Anna"));
    person.setNachname(QStringLiteral("Adler"));
    person.uciId = licence;
    person.attributes = attributes;
    QVERIFY(reader.addAthlete(person));
    QCOMPARE(reader.athletes.first().Nation, nation);
    QCOMPARE(reader.athletes.first().attributes, finalAttributes);
    QCOMPARE(reader.athletes.first().ID, -1);
}

// The registering club's contact person is not handed to the other clubs of
// the file: stored, a partner club would take it as its own.
void TestMeldeImporter::laterClubsKeepTheirOwnContact()
{
    Club first = TableReader::clubOf({"RSV Alpha"});
    first.contact.setVorname(QStringLiteral("Karl"));
    first.contact.setNachname(QStringLiteral("Kontakt"));
    first.contact.setEmail(QStringLiteral("karl@example.org"));
    Club second = TableReader::clubOf({"RV Beta"});
    Club third = TableReader::clubOf({"SV Gamma"});
    // The third club has a surname but no e-mail, so a contact filled up field by field from the
    // first club would show in its Email.
    third.contact.setNachname(QStringLiteral("Eigener"));
    // Only the club step is replaced, so that contacts set by hand reach mergeClub() in a fixed
    // order.
    struct Reader : TableReader
    {
        QList<Club> given;
        bool ImportVereine() override
        {
            for (const Club &club : qAsConst(given))
                mergeClub(club);
            return true;
        }
    } fixed;
    fixed.given = {first, second, third};
    fixed.Import();
    QCOMPARE(fixed.clubs.at(0).contact.Email, QStringLiteral("karl@example.org"));
    QVERIFY(fixed.clubs.at(1).contact.displayName().isEmpty());
    QVERIFY(fixed.clubs.at(1).contact.Email.isEmpty());
    QCOMPARE(fixed.clubs.at(2).contact.Nachname, QStringLiteral("Eigener"));
    QVERIFY(fixed.clubs.at(2).contact.Email.isEmpty());
}

void TestMeldeImporter::mergeCompetitor_data()
{
    QTest::addColumn<int>("givenAgain");
    QTest::addColumn<QString>("placeAgain");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("place");

    // The second entry has the same id as the first and is judged against it: equal points are
    // accepted, 1300 against 1200 is a contradiction and refused.
    QTest::newRow("identical") << 1200 << "" << true << "";
    QTest::newRow("other declared points") << 1300 << "" << false << "";
    QTest::newRow("a place the first lacked") << 1200 << "Ulm" << true << "Ulm";
}

void TestMeldeImporter::mergeCompetitor()
{
    QFETCH(int, givenAgain);
    QFETCH(QString, placeAgain);
    QFETCH(bool, accepted);
    QFETCH(QString, place);
    TableReader reader;
    ACCompetitorData entry;
    entry.ID = 7;
    entry.setName(QStringLiteral("Anna Adler"));
    entry.given = 1200;
    QVERIFY(reader.mergeCompetitor(entry));
    entry.given = givenAgain;
    entry.setPbPlace(placeAgain);
    QCOMPARE(reader.mergeCompetitor(entry), accepted);
    QCOMPARE(reader.entries.size(), 1);
    QCOMPARE(reader.entries.first().ID, 7);
    // A refused entry must leave the stored one as it was, so 1200 stays in every row.
    QCOMPARE(reader.entries.first().given, 1200);
    QCOMPARE(reader.entries.first().team.pbPlace, place);

    // Entries without an id of their own are numbered by position.
    entry.ID = 0;
    QVERIFY(reader.mergeCompetitor(entry));
    // The new entry is second in the list and gets -2; the 7 before it does not affect the count.
    QCOMPARE(reader.entries.last().ID, -2);
}

void TestMeldeImporter::readerWithoutClubsStillReadsEntries()
{
    TableReader reader;
    reader.entryRows = {{"Anna Adler"}};
    QVERIFY(reader.Import());
    // A file without clubs leaves a message in error, yet Import() still returns true and the
    // entries are kept.
    QCOMPARE(reader.error, QStringLiteral("Sie nennt keinen Verein."));
    QCOMPARE(reader.entries.size(), 1);
}

void TestMeldeImporter::categoryFromText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("ageClass");

    // Gender is 1 or 2, with 2 for the female labels. These often contain the male word, as
    // Schülerinnen does Schüler and Women does men, so the order of tests matters.
    QTest::newRow("Schülerinnen B") << QStringLiteral("Schülerinnen B") << 2 << 3;
    QTest::newRow("Schüler D") << QStringLiteral("Schüler D") << 1 << 1;
    // Without a letter the label is a class of its own, 5, and not one of the lettered ones.
    QTest::newRow("Schüler") << QStringLiteral("Schüler") << 1 << 5;
    QTest::newRow("U15 Girls") << "U15 Girls" << 2 << 4;
    QTest::newRow("Männer") << QStringLiteral("Männer") << 1 << 7;
    QTest::newRow("Frauen") << "Frauen" << 2 << 7;
    QTest::newRow("Juniorinnen") << "Juniorinnen" << 2 << 6;
    QTest::newRow("Junioren") << "Junioren" << 1 << 6;
    QTest::newRow("Elite Damen") << "Elite Damen" << 2 << 7;
    QTest::newRow("Women") << "Women" << 2 << 7;
    QTest::newRow("weiblich U19") << "weiblich U19" << 2 << 6;
    QTest::newRow("U9 before U11 is not a mistake") << "U9" << 1 << 1;
    QTest::newRow("U11") << "U11" << 1 << 2;
    QTest::newRow("U13 female") << "U13 FEMALE" << 2 << 3;
    QTest::newRow("pupils A") << "Pupils A" << 1 << 4;
    // The U must be a capital, while words for the gender match in any case, as FEMALE in the row
    // above does. A label without a known class gives 0.
    QTest::newRow("u15 is no class") << "u15" << 1 << 0;
    QTest::newRow("nothing known") << "Offene Klasse" << 1 << 0;
}

void TestMeldeImporter::categoryFromText()
{
    QFETCH(QString, label);
    QFETCH(int, gender);
    QFETCH(int, ageClass);
    ACCompetitorData entry;
    // The entry starts with values that most rows do not expect, so a result of 1 or 0 must have
    // been written by the call.
    entry.setGender(2);
    entry.setAgeClass(5);
    ::categoryFromText(entry, label);
    QCOMPARE(entry.getGender(), gender);
    QCOMPARE(entry.getAgeClass(), ageClass);

    ::categoryFromText(entry, QString());
    // An empty label changes nothing, unlike an unknown one, which sets the class to 0.
    QCOMPARE(entry.getGender(), gender);
    QCOMPARE(entry.getAgeClass(), ageClass);
}

QTEST_GUILESS_MAIN(TestMeldeImporter)
#include "TestMeldeImporter.moc"
