#include "db/DalvoDB.h"
#include "db/DatabaseCopy.h"
#include "files/DraftFile.h"
#include "PlantedJournal.h"
#include "SmallDisk.h"
#include "SqliteHolder.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A database with `rows` rows in the table "kept", committed.
bool makeDatabase(const QString &path, int rows)
{
    DalvoDB db;
    if (!db.open(path, false) || !db.exec("CREATE TABLE kept (t TEXT);"))
        return false;
    for (int i = 0; i < rows; ++i) {
        if (!db.exec(QStringLiteral("INSERT INTO kept VALUES (?);"), {QStringLiteral("row %1").arg(i)}))
            return false;
    }
    return true;
}

// The number of rows of the table as the command-line SQLite program reads
// it, -1 when the file cannot be read so.
int rowsOf(const QString &path, const char *table)
{
    QProcess reader;
    reader.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-readonly"), path, QStringLiteral("SELECT count(*) FROM %1;").arg(QLatin1String(table))});
    if (!reader.waitForFinished(TestSupport::LongWaitMs) || reader.exitCode() != 0)
        return -1;
    bool ok = false;
    const int rows = reader.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? rows : -1;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestDatabaseCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ontoItself();
    void replacesWhole();
    void fullDiskSaysWhy();
    void unreadableSourceKeepsTarget_data();
    void unreadableSourceKeepsTarget();
    void heldSource_data();
    void heldSource();
    void heldTargetNotReplaced();
    void largerThanMemoryLimit_data();
    void largerThanMemoryLimit();
    void journalOfAnotherAccountBesideTarget();
    void linkRacedIn_data();
    void linkRacedIn();
};

// What SQLite may keep of a database in memory is held small here, so that
// a modest database stands for one larger than any memory: the copy goes
// page by page onto the disk and never holds it there.
constexpr sqlite3_int64 kMemoryLimit = 256 * 1024;

void TestDatabaseCopy::initTestCase()
{
    sqlite3_shutdown();
    QCOMPARE(sqlite3_config(SQLITE_CONFIG_MEMDB_MAXSIZE, kMemoryLimit), SQLITE_OK);
    QCOMPARE(sqlite3_initialize(), SQLITE_OK);
}

void TestDatabaseCopy::cleanup()
{
    DraftFile::beforeReplacing = nullptr;
}

void TestDatabaseCopy::ontoItself()
{
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("a.ldb"));
    QVERIFY(makeDatabase(file, 2));
    const QByteArray before = contents(file);
    QString reason;
    QVERIFY(DatabaseCopy::copyFile(file, dir.path() + QStringLiteral("/./a.ldb"), &reason));
    QCOMPARE(contents(file), before);
}

void TestDatabaseCopy::replacesWhole()
{
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("new.ldb"));
    QVERIFY(makeDatabase(source, 5));
    const QString target = dir.path(QStringLiteral("old.ldb"));
    QVERIFY(writeFile(target, QByteArray(9000, 'o')));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QString reason;
    {
        // What is copied are databases: the copy is the user's alone.
        TestSupport::Umask open(0);
        QVERIFY2(DatabaseCopy::copyFile(source, target, &reason), qPrintable(reason));
    }
    QCOMPARE(rowsOf(target, "kept"), 5);
    QCOMPARE(TestSupport::fileMode(target), 0600);
    QCOMPARE(entriesOf(dir.path()), (QStringList{QStringLiteral("new.ldb"), QStringLiteral("old.ldb")}));
}

// A copy onto a full disk is refused in the program's language, saying what
// to do, and the file that stood there stays; Qt's "No space left on
// device" told the user nothing.
void TestDatabaseCopy::fullDiskSaysWhy()
{
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("new.ldb"));
    QVERIFY(makeDatabase(source, 400));
    const QString folder = dir.path(QStringLiteral("small"));
    TestSupport::SmallDisk disk(folder, 64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString target = folder + QStringLiteral("/<b>kopie & <i>.ldb");
    QVERIFY(writeFile(target, QByteArray(100, 'k')));
    QVERIFY(disk.fill());
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(source, target, &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")), qPrintable(reason));
    // The reason is rich text, as every reason of a copy: the name is shown
    // as it is written.
    QVERIFY2(reason.contains(QStringLiteral("&lt;b&gt;kopie &amp; &lt;i&gt;.ldb")), qPrintable(reason));
    QCOMPARE(contents(target), QByteArray(100, 'k'));
}

void TestDatabaseCopy::unreadableSourceKeepsTarget_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("missing") << "missing.ldb";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("no database") << "text.ldb";
}

void TestDatabaseCopy::unreadableSourceKeepsTarget()
{
    QFETCH(QString, source);
    TestSupport::TempDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.path(QStringLiteral("text.ldb")), QByteArray(4096, 't')));
    const QString target = dir.path(QStringLiteral("keep.ldb"));
    QVERIFY(makeDatabase(target, 1));
    const QByteArray before = contents(target);
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(dir.path(source), target, &reason));
    QVERIFY2(reason.contains(dir.path(source)), qPrintable(reason));
    QCOMPARE(contents(target), before);
}

void TestDatabaseCopy::heldSource_data()
{
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("throughOpenDatabase");
    QTest::addColumn<bool>("copied");
    using Holder = TestSupport::SqliteHolder;
    QTest::newRow("write under way, file") << int(Holder::Writing) << false << true;
    QTest::newRow("write under way, open database") << int(Holder::Writing) << true << true;
    QTest::newRow("write spilled into the file, file") << int(Holder::WritingSpilled) << false << false;
    QTest::newRow("write spilled into the file, open database") << int(Holder::WritingSpilled) << true << false;
}

// Another program writes rows it later rolls back: the copy holds the last
// committed state, or, where those rows stand in the file itself, it is
// refused and the target stays as it was.
void TestDatabaseCopy::heldSource()
{
    QFETCH(int, hold);
    QFETCH(bool, throughOpenDatabase);
    QFETCH(bool, copied);
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("source.ldb"));
    QVERIFY(makeDatabase(source, 3));
    const QString target = dir.path(QStringLiteral("target.ldb"));
    QVERIFY(makeDatabase(target, 1));
    const QByteArray before = contents(target);
    DalvoDB open;
    QVERIFY(open.open(source, false));
    TestSupport::SqliteHolder other(source, dir.path(QStringLiteral("holding")), TestSupport::SqliteHolder::Hold(hold));
    QVERIFY(other.holding());
    QString reason;
    const bool done = throughOpenDatabase ? open.copyTo(target, &reason) : DatabaseCopy::copyFile(source, target, &reason);
    other.release();
    QCOMPARE(done, copied);
    if (copied) {
        QCOMPARE(rowsOf(target, "kept"), 3);
        QCOMPARE(rowsOf(target, "held"), 0);
    } else {
        QVERIFY2(reason.contains(QStringLiteral("anderen Programm")) && reason.contains(source), qPrintable(reason));
        QCOMPARE(contents(target), before);
    }
    QCOMPARE(entriesOf(dir.path()).filter(QStringLiteral("target")), QStringList{QStringLiteral("target.ldb")});
}

// The target is in the middle of another program's write: replaced beneath
// it, that program's journal would be rolled back into the copy.
void TestDatabaseCopy::heldTargetNotReplaced()
{
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("source.ldb"));
    QVERIFY(makeDatabase(source, 3));
    const QString target = dir.path(QStringLiteral("target.ldb"));
    QVERIFY(makeDatabase(target, 1));
    TestSupport::SqliteHolder other(target, dir.path(QStringLiteral("holding")), TestSupport::SqliteHolder::Writing, 10);
    QVERIFY(other.holding());
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(source, target, &reason));
    QVERIFY2(reason.contains(QStringLiteral("anderen Programm")) && reason.contains(target), qPrintable(reason));
    other.release();
    QCOMPARE(rowsOf(target, "kept"), 1);
    QCOMPARE(entriesOf(dir.path()).filter(QStringLiteral("target")), QStringList{QStringLiteral("target.ldb")});
}

void TestDatabaseCopy::largerThanMemoryLimit_data()
{
    QTest::addColumn<bool>("throughOpenDatabase");
    QTest::newRow("file (Standard, take-over)") << false;
    QTest::newRow("open database (Speichern)") << true;
}

// A database of some megabytes, many times the memory limit, while another
// program writes rows it never commits: the copy is whole (SQLite finds it
// sound, with every committed row) and holds none of the other program's.
void TestDatabaseCopy::largerThanMemoryLimit()
{
    QFETCH(bool, throughOpenDatabase);
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("source.ldb"));
    constexpr int rows = 4000;
    {
        DalvoDB db;
        QVERIFY(db.open(source, false));
        QVERIFY(db.exec("CREATE TABLE kept (t TEXT);"));
        QVERIFY(db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO kept SELECT 'row ' || i || printf('%.1000c', 'k') FROM n;")
                            .arg(rows)));
    }
    QVERIFY(QFileInfo(source).size() > 10 * kMemoryLimit);
    const QString target = dir.path(QStringLiteral("target.ldb"));
    DalvoDB open;
    QVERIFY(open.open(source, false));
    TestSupport::SqliteHolder other(source, dir.path(QStringLiteral("holding")), TestSupport::SqliteHolder::Writing);
    QVERIFY(other.holding());
    QString reason;
    const bool copied = throughOpenDatabase ? open.copyTo(target, &reason) : DatabaseCopy::copyFile(source, target, &reason);
    other.release();
    QVERIFY2(copied, qPrintable(reason));
    QProcess check;
    check.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), target, QStringLiteral("PRAGMA integrity_check;")});
    QVERIFY(check.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("ok"));
    QCOMPARE(rowsOf(target, "kept"), rows);
    QCOMPARE(rowsOf(target, "held"), 0);
    QCOMPARE(TestSupport::fileMode(target), 0600);
    QCOMPARE(entriesOf(dir.path()).filter(QStringLiteral("target")), QStringList{QStringLiteral("target.ldb")});
}

// Another account has put a journal beside the target, in a folder all may
// write: the copy that replaced the target would carry it, and be refused
// at its next open. The copy is refused now, naming the file in the way.
void TestDatabaseCopy::journalOfAnotherAccountBesideTarget()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("source.ldb"));
    QVERIFY(makeDatabase(source, 3));
    const QString target = dir.path(QStringLiteral("target.ldb"));
    QVERIFY(makeDatabase(target, 1));
    const QString journal = target + QStringLiteral("-journal");
    QVERIFY(TestSupport::plantJournal(target));
    QVERIFY(TestSupport::giveToAnotherAccount(journal));
    const QByteArray before = contents(target);
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(source, target, &reason));
    QVERIFY2(reason.contains(QStringLiteral("anderen Benutzers")) && reason.contains(journal), qPrintable(reason));
    QCOMPARE(contents(target), before);
    QCOMPARE(entriesOf(dir.path()).filter(QStringLiteral("target")),
             (QStringList{QStringLiteral("target.ldb"), QStringLiteral("target.ldb-journal")}));
}

void TestDatabaseCopy::linkRacedIn_data()
{
    QTest::addColumn<bool>("atDraft");
    QTest::newRow("at the target's name") << false;
    QTest::newRow("in place of the draft") << true;
}

// Another account swaps a link in just before the copy takes the target's
// name: the file the link points at is never written, and the copy is
// refused.
void TestDatabaseCopy::linkRacedIn()
{
    QFETCH(bool, atDraft);
    TestSupport::TempDir dir;
    const QString source = dir.path(QStringLiteral("source.ldb"));
    QVERIFY(makeDatabase(source, 3));
    const QString shared = dir.path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    const QString target = shared + QStringLiteral("/Sicherung.ldb");
    const QString theirs = dir.path(QStringLiteral("theirs"));
    QVERIFY(writeFile(theirs, "theirs"));
    bool planted = false;
    DraftFile::beforeReplacing = [&](const QString &name) {
        QString at = name;
        if (atDraft) {
            const QStringList drafts = QDir(shared).entryList({QStringLiteral(".Sicherung.*.ldb")}, QDir::Files | QDir::Hidden);
            if (drafts.size() != 1)
                return;
            at = shared + QLatin1Char('/') + drafts.first();
            QFile::remove(at);
        }
        planted = QFile::link(theirs, at);
    };
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(source, target, &reason));
    QVERIFY(planted);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(contents(theirs), QByteArray("theirs"));
}

QTEST_MAIN(TestDatabaseCopy)
#include "TestDatabaseCopy.moc"
