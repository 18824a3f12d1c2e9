/*
 * Checks how clubs are compared, merged and stored, using a database fixture that is rebuilt
 * around each test. The comparison and merge tests work on clubs in memory, while the contact and
 * logo tests write rows to the vereine table and read them back. Slots ending in _data supply rows
 * to the slot of the same name, which fetches them by column name.
 */
#include "StoredRecords.h"
#include "db/AddressDB.h"
#include "db/Club.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Uses setName instead of assigning Name, so these clubs get the blank clean-up that newClub
// checks.
Club club(const QString &name)
{
    Club c;
    c.setName(name);
    return c;
}

// For PNG, Qt reads quality as compression: -1 is the default and 100 means uncompressed. The same
// picture can therefore have different bytes, which storedLogoIsNotReencoded relies on.
QByteArray png(int width, int height, Qt::GlobalColor color, int quality = -1)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so without the fill the bytes would not be
    // predictable.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

} // namespace

class TestClub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newClub();
    void duplicates_data();
    void duplicates();
    void mergeFillsGapsAndReports();
    void mergeLogo();
    void mergeContactSection();
    void contactReadsBackExactly_data();
    void contactReadsBackExactly();
    void readerAcceptsBothContactForms_data();
    void readerAcceptsBothContactForms();
    void storedLogoIsNotReencoded();

private:
    // Owns the database and its directory. The two raw pointers below only borrow from it and are
    // usable from init to cleanup.
    std::unique_ptr<TestSupport::DatabaseFixture<AddressDB>> m_fixture;
    TestSupport::TempDir *m_dir = nullptr;
    AddressDB *m_db = nullptr;
};

// Qt Test calls this before each test function and again for each data row, so fixed IDs such as 3
// and 4 can be inserted without meeting an earlier row.
void TestClub::init()
{
    m_fixture.reset(new TestSupport::DatabaseFixture<AddressDB>(QStringLiteral("clubs.ldb")));
    QVERIFY(m_fixture->opened);
    m_dir = &m_fixture->dir;
    m_db = &m_fixture->db;
    // The name format rows store their format in this database.
    DalvoProps::instance()->setDB(m_db);
}

void TestClub::cleanup()
{
    // The order matters: the format is put back while its database is still attached, then the
    // shared DalvoProps object lets go of the database, and only then is the fixture destroyed.
    QVERIFY(DalvoProps::setNameFormat(0));
    DalvoProps::instance()->setDB(nullptr);
    m_fixture.reset();
}

void TestClub::newClub()
{
    Club c;
    QCOMPARE(c.ID, 0);
    QCOMPARE(c.errorCode, 0);
    QVERIFY(c.Name.isEmpty());
    // QCOMPARE needs both sides to have the same type, hence the cast of the enum value.
    QCOMPARE(c.contact.attributes, int(Athlete::RoleClubContact));
    c.setName(QStringLiteral("  RSV   Alpha "));
    QCOMPARE(c.Name, QStringLiteral("RSV Alpha"));
}

void TestClub::duplicates_data()
{
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("similar");
    QTest::newRow("digits and punctuation do not count") << "TSV 1860 München e.V." << "tsv münchen ev" << true << true;
    QTest::newRow("case and blanks") << "RSV  Alpha" << "rsv alpha" << true << true;
    // The 1860 inside a name is ignored above, but a number at the end tells teams apart, so this
    // pair is similar without being the same.
    QTest::newRow("team number") << "RSV Alpha" << "RSV Alpha 2" << false << true;
    QTest::newRow("two team numbers") << "RSV Alpha 1" << "RSV Alpha 2" << false << true;
    QTest::newRow("same team number") << "RSV Alpha 2" << "rsv alpha 2" << true << true;
    QTest::newRow("one key contains the other") << "Sportfreunde Nord" << "Sportfreunde" << false << true;
    // Without its digits, nothing of this name is left to compare; the pair must still count as
    // similar, not as the same.
    QTest::newRow("digits only") << "1860" << "RSV Alpha" << false << true;
    QTest::newRow("close spelling") << "Radsportverein Alpha" << "Radsportverein Alfa" << false << true;
    QTest::newRow("different clubs") << "RSV Alpha" << "Kunstradverein Beta" << false << false;
}

void TestClub::duplicates()
{
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(bool, same);
    QFETCH(bool, similar);
    const Club a = club(name1);
    const Club b = club(name2);
    QCOMPARE(a.isSame(b), same);
    QCOMPARE(b.isSame(a), same);
    QCOMPARE(a.isSimilar(b), similar);

    // An import asks before it merges anything that is not the same club.
    DalvoDBList<Club> stored;
    stored << a;
    // A new club has ID 0, which is also the result for no match, so the stored one needs another
    // ID to make a hit visible. "RSV Alpha 2" is similar to "RSV Alpha" but must still give 0.
    stored.last().ID = 1;
    QCOMPARE(stored.findExistingID(b, false), same ? 1 : 0);
}

void TestClub::mergeFillsGapsAndReports()
{
    Club stored = club(QStringLiteral("RSV Alpha"));
    stored.Nation = QStringLiteral("GER");
    Club imported = club(QStringLiteral("RSV Alpha"));
    imported.Verband = QStringLiteral("Hessen");
    imported.Nation = QStringLiteral("AUT");

    // Merging into a copy leaves stored unchanged for the second merge, which overwrites.
    Club keep = stored;
    QString report;
    QVERIFY(keep.merge(imported, false, &report));
    QCOMPARE(keep.Verband, QStringLiteral("Hessen"));
    QCOMPARE(keep.Nation, QStringLiteral("GER"));
    // Only the conflict is reported; the empty Verband was filled without a message.
    QCOMPARE(report, QStringLiteral("<b>Nation:</b>  GER --> AUT<br>\n"));

    QString applied;
    QVERIFY(stored.merge(imported, true, &applied));
    QCOMPARE(stored.Nation, QStringLiteral("AUT"));
    QCOMPARE(applied, QString());

    Club stranger = club(QStringLiteral("Kunstradverein Beta"));
    stranger.Verband = QStringLiteral("Bayern");
    QString none;
    Club untouched = club(QStringLiteral("RSV Alpha"));
    // Names that don't match block the merge even when overwriting is on: the empty Verband stays
    // empty and nothing is reported.
    QVERIFY(!untouched.merge(stranger, true, &none));
    QVERIFY(untouched.Verband.isEmpty());
    QCOMPARE(none, QString());
}

void TestClub::mergeLogo()
{
    Club mine = club(QStringLiteral("RSV Alpha"));
    mine.logo.setData(png(20, 20, Qt::red));
    Club theirs = club(QStringLiteral("RSV Alpha"));
    theirs.logo.setData(png(20, 20, Qt::blue));
    const QByteArray own = mine.logo.data();
    QString report;
    // The result tells whether the club was changed, not whether the two differ: the logo conflict
    // is reported, yet merge returns false because nothing was taken over.
    QVERIFY(!mine.merge(theirs, false, &report));
    QCOMPARE(report, QStringLiteral("<b>Logo</b> ist geändert<br>\n"));
    QCOMPARE(mine.logo.data(), own);

    Club empty = club(QStringLiteral("RSV Alpha"));
    QString silent;
    QVERIFY(empty.merge(theirs, false, &silent));
    QCOMPARE(silent, QString());
    QCOMPARE(empty.logo.data(), theirs.logo.data());
}

void TestClub::mergeContactSection()
{
    Club mine = club(QStringLiteral("RSV Alpha"));
    mine.contact.setFullName(QStringLiteral("Meier, Hans"));
    mine.contact.setOrt(QStringLiteral("Ulm"));
    // Copied before the town changes, so Ort is the only difference and the expected report can be
    // exact.
    Club theirs = mine;
    theirs.contact.setOrt(QStringLiteral("Bonn"));
    QString report;
    mine.merge(theirs, false, &report);
    QCOMPARE(report, QStringLiteral("<p>Kontakt:<br><b>Ort:</b>  Ulm --> Bonn<br>\n"));

    QString quiet;
    Club same = mine;
    same.merge(mine, false, &quiet);
    // The contact heading may appear only when a contact field differs.
    QVERIFY(!quiet.contains(QStringLiteral("Kontakt")));
}

// The reader gets both names from the single Fachwart text, so blanks and commas inside a name are
// the cases where the split could go wrong.
void TestClub::contactReadsBackExactly_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("double first name, format 0") << 0 << "Hans Peter" << "Meier";
    QTest::newRow("double last name, format 0") << 0 << "Hans" << "von Meier";
    QTest::newRow("double first name, format 1") << 1 << "Hans Peter" << "Meier";
    QTest::newRow("only the last name") << 0 << "" << "Meier";
    QTest::newRow("only the first name") << 0 << "Hans" << "";
    QTest::newRow("no name") << 0 << "" << "";
    QTest::newRow("comma in the last name") << 0 << "Hans" << "Meier, Jr.";
    QTest::newRow("comma at the end of the last name") << 1 << "Hans" << "Meier,";
    QTest::newRow("commas in both names") << 0 << "Hans, Peter" << "Meier,,Schulz";
    QTest::newRow("comma in the last name only") << 0 << "" << "Meier, Jr.";
    QTest::newRow("semicolon in the last name, stored as a comma") << 1 << "Hans" << "Meier; Jr.";
}

void TestClub::contactReadsBackExactly()
{
    QFETCH(int, format);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QVERIFY(DalvoProps::setNameFormat(format));
    Club c = club(QStringLiteral("RSV Alpha"));
    c.contact.setVorname(first);
    c.contact.setNachname(last);
    // The club starts with ID 0 and is read back by c.ID, so insertVerein has to write the new ID
    // into c.
    QVERIFY(m_db->insertVerein(c) > 0);
    Club read;
    QVERIFY(m_db->getVerein(read, c.ID).found());
    // Compared with the sqlSafe form because storing may change characters: "Meier; Jr." comes
    // back with a comma.
    QCOMPARE(read.contact.Vorname, sqlSafe(first));
    QCOMPARE(read.contact.Nachname, sqlSafe(last));
}

void TestClub::readerAcceptsBothContactForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("last name first") << "Meier, Hans" << "Hans" << "Meier";
    // Without a comma the first blank splits the text, so "Peter" ends up in the last name.
    QTest::newRow("first name first") << "Hans Peter Meier" << "Hans" << "Peter Meier";
    // The first comma splits the text; later ones stay in the first name.
    QTest::newRow("comma in the first name") << "Meier, Hans, Peter" << "Hans, Peter" << "Meier";
}

void TestClub::readerAcceptsBothContactForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Written with plain SQL to put the exact text in the column, without passing through
    // insertVerein.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO vereine (ID, Name, Fachwart) VALUES (4, 'X', ?);"),
                       {stored}));
    Club read;
    QVERIFY(m_db->getVerein(read, 4).found());
    QCOMPARE(read.contact.Vorname, first);
    QCOMPARE(read.contact.Nachname, last);
}

void TestClub::storedLogoIsNotReencoded()
{
    // Saved uncompressed so that encoding it again with default settings would give different
    // bytes and fail the comparison below.
    const QByteArray uncompressed = png(64, 32, Qt::green, 100);
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO vereine (ID, Name, Logo) VALUES (3, 'X', ?);"),
                       {encodeBlob(uncompressed)}));
    DalvoDBList<Club> clubs;
    QVERIFY(StoredRecords::clubs(*m_db, clubs));
    QCOMPARE(clubs.size(), 1);
    QCOMPARE(clubs.first().logo.data(), uncompressed);
}

QTEST_MAIN(TestClub)
#include "TestClub.moc"
