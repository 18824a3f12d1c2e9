/*
 * Checks that MemberRecords::find gives the same person as a direct read through MeldeListeDB, and
 * that it does not go on serving an old record once the database was changed through m_db. QtTest
 * runs init and cleanup around each test function and each data row, so a run starts from a new
 * file holding club 1 and its person 7. Each test then makes its own records object on top of that
 * open database.
 */
#include "registration/MemberRecords.h"
#include "registration/MeldeListeDB.h"
#include "MeldeFixture.h"
#include "TestSupport.h"

#include <QtTest>

using namespace MeldeFixture;

// The person records a run over many sheets keeps: the same as a read from
// the database, also after a person or club was changed meanwhile.
class TestMemberRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameAsDatabase();
    void changesAreReadAgain_data();
    void changesAreReadAgain();

private:
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
};

void TestMemberRecords::init()
{
    m_dir = new TestSupport::TempDir;
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("melde.ldb")), false));
    QCOMPARE(addClub(*m_db, 1, QStringLiteral("RSV Alpha"), QStringLiteral("BRV")), 1);
    QCOMPARE(addPerson(*m_db, 7, QStringLiteral("Anna"), QStringLiteral("Berg"), 1, 2010, 2), 7);
}

void TestMemberRecords::cleanup()
{
    // The database goes first because its file lies in the directory that m_dir stands for.
    delete m_db;
    delete m_dialogs;
    delete m_dir;
}

void TestMemberRecords::sameAsDatabase()
{
    MemberRecords records(m_db);
    ExpandedAthlete kept;
    ExpandedAthlete read;
    // The second round asks the same records object again, so a record it may already hold is
    // compared with a new read too.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(records.find(7, kept).found());
        QVERIFY(m_db->getExpandedAthlete(read, 7).found());
        QCOMPARE(kept.Nachname, read.Nachname);
        QCOMPARE(kept.birthDate, read.birthDate);
        QCOMPARE(kept.clubName, QStringLiteral("RSV Alpha"));
        QCOMPARE(kept.clubVerband, QStringLiteral("BRV"));
    }
    QVERIFY(records.find(8, kept).missing());
}

void TestMemberRecords::changesAreReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("nachname");
    QTest::addColumn<QString>("clubName");

    QTest::newRow("person changed") << "person" << true << "Bergmann" << "RSV Alpha";
    QTest::newRow("club renamed") << "club" << true << "Berg" << "RSV Omega";
    // The two names stay empty because they are compared only where a person is expected.
    QTest::newRow("person removed") << "removed" << false << "" << "";
}

void TestMemberRecords::changesAreReadAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, found);
    QFETCH(QString, nachname);
    QFETCH(QString, clubName);

    MemberRecords records(m_db);
    ExpandedAthlete member;
    // This find has to come before the change, or the later one would have no older record to
    // confuse it with.
    QVERIFY(records.find(7, member).found());
    if (change == QLatin1String("person")) {
        Athlete person = member;
        person.setNachname(QStringLiteral("Bergmann"));
        QVERIFY(m_db->updateAthlete(person));
    } else if (change == QLatin1String("club")) {
        Club club;
        QVERIFY(m_db->getVerein(club, 1).found());
        club.setName(QStringLiteral("RSV Omega"));
        QVERIFY(m_db->updateVerein(club));
    } else {
        QVERIFY(m_db->removeSportler(7));
    }
    // Emptied so that names left over from the first find cannot pass for the result of the
    // second.
    member = ExpandedAthlete();
    QCOMPARE(records.find(7, member).found(), found);
    if (found) {
        QCOMPARE(member.Nachname, nachname);
        QCOMPARE(member.clubName, clubName);
    }
}

QTEST_MAIN(TestMemberRecords)
#include "TestMemberRecords.moc"
