// The change and removal signals of a database tell only what it committed:
// a write inside a transaction is announced at its commit, each signal once
// with every record once, and not at all when the transaction is rolled
// back.

#include "db/AddressDB.h"
#include "DatabaseFixture.h"

#include <QtTest>

namespace {

// Writes the announcements of clubs as "changed 1 2", "removed 2"; one
// heard while the transaction is still open ends in " inside", one with a
// club that cannot be read in " gone".
class Hearing : public QObject
{
public:
    explicit Hearing(AddressDB &db) : db(db)
    {
        connect(&db, &AddressDB::signalVereinChanged, this, [this](const RecordIds &ids) { note("changed", ids); });
        connect(&db, &AddressDB::signalVereinRemoved, this, [this](const RecordIds &ids) { note("removed", ids); });
    }

    QStringList heard;

private:
    void note(const char *what, const RecordIds &ids)
    {
        QString line = QLatin1String(what);
        bool gone = false;
        for (int id : ids) {
            Club stored;
            line += QStringLiteral(" %1").arg(id);
            gone = gone || db.getVerein(stored, id).missing();
        }
        if (gone)
            line += QStringLiteral(" gone");
        if (db.inTransaction())
            line += QStringLiteral(" inside");
        heard << line;
    }

    AddressDB &db;
};

// One step of a script: "begin", "commit", "rollback", "close", "club" (a
// new club), "rename <id>", "remove <id>".
void run(AddressDB &db, const QString &step, int &clubs)
{
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    const int id = step.section(QLatin1Char(' '), 1).toInt();
    if (verb == QLatin1String("begin")) {
        QVERIFY(db.beginTransaction());
    } else if (verb == QLatin1String("commit")) {
        // A commit after an inner rollback fails: what is heard shows it.
        (void)db.commitTransaction();
    } else if (verb == QLatin1String("rollback")) {
        db.rollbackTransaction();
    } else if (verb == QLatin1String("close")) {
        db.close();
    } else if (verb == QLatin1String("club")) {
        Club club;
        club.setName(QStringLiteral("RV %1").arg(++clubs));
        QVERIFY(db.insertVerein(club) > 0);
    } else if (verb == QLatin1String("rename")) {
        Club club;
        QVERIFY(db.getVerein(club, id).found());
        club.setName(club.Name + QStringLiteral(" neu"));
        QVERIFY(db.updateVerein(club));
    } else {
        QCOMPARE(verb, QStringLiteral("remove"));
        QVERIFY(db.removeVerein(id));
    }
}

} // namespace

class TestHeldAnnouncements : public QObject
{
    Q_OBJECT

private slots:
    void onlyCommittedWritesAreHeard_data();
    void onlyCommittedWritesAreHeard();
    void receiverMayWriteAgain();
};

void TestHeldAnnouncements::onlyCommittedWritesAreHeard_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("outside a transaction, at once")
        << QStringList{"club", "rename 1", "club"} << QStringList{"changed 1", "changed 1", "changed 2"};
    QTest::newRow("at the commit, each signal once, each record once, in the order first told")
        << QStringList{"begin", "club", "club", "rename 2", "rename 1", "remove 2", "commit"}
        << QStringList{"changed 1 2 gone", "removed 2 gone"};
    QTest::newRow("the signal first told goes first")
        << QStringList{"club", "club", "club", "begin", "remove 2", "rename 3", "rename 1", "commit"}
        << QStringList{"changed 1", "changed 2", "changed 3", "removed 2 gone", "changed 3 1"};
    QTest::newRow("nothing at the rollback, nor at a later commit")
        << QStringList{"begin", "club", "club", "rollback", "begin", "club", "commit"}
        << QStringList{"changed 1"};
    QTest::newRow("a removal rolled back is not heard")
        << QStringList{"club", "begin", "remove 1", "rollback"} << QStringList{"changed 1"};
    QTest::newRow("an inner commit waits for the outer one")
        << QStringList{"begin", "begin", "club", "commit", "club", "commit"} << QStringList{"changed 1 2"};
    QTest::newRow("an inner rollback takes the outer commit with it")
        << QStringList{"begin", "club", "begin", "club", "rollback", "commit"} << QStringList{};
    QTest::newRow("closing rolls back")
        << QStringList{"begin", "club", "close"} << QStringList{};
}

void TestHeldAnnouncements::onlyCommittedWritesAreHeard()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, heard);
    TestSupport::DatabaseFixture<AddressDB> fixture(QStringLiteral("held.ldb"));
    QVERIFY(fixture.opened);
    Hearing hearing(fixture.db);
    int clubs = 0;
    for (const QString &step : qAsConst(steps)) {
        run(fixture.db, step, clubs);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(hearing.heard, heard);
}

// A receiver that stores a record in a transaction of its own while the
// held announcements go out is heard too, and nothing is sent twice.
void TestHeldAnnouncements::receiverMayWriteAgain()
{
    TestSupport::DatabaseFixture<AddressDB> fixture(QStringLiteral("held.ldb"));
    QVERIFY(fixture.opened);
    AddressDB &db = fixture.db;
    Hearing hearing(db);
    bool answered = false;
    connect(&db, &AddressDB::signalVereinChanged, this, [&] {
        if (answered)
            return;
        answered = true;
        Club club;
        club.setName(QStringLiteral("RV Antwort"));
        QVERIFY(db.beginTransaction());
        QVERIFY(db.insertVerein(club) > 0);
        QVERIFY(db.commitTransaction());
    });
    int clubs = 0;
    for (const char *step : {"begin", "club", "club", "commit"})
        run(db, QLatin1String(step), clubs);
    QCOMPARE(hearing.heard, (QStringList{"changed 1 2", "changed 3"}));
}

QTEST_MAIN(TestHeldAnnouncements)
#include "TestHeldAnnouncements.moc"
