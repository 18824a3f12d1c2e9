// The program's temporary folders, in a folder only the user can write:
// whatever stands under a folder's name at the end of the run (the user, a
// script or, in these tests, another user as root may have been at work),
// and whatever a start finds there, nothing of the user's elsewhere is
// removed and nothing of another user's.

#include "files/Dialogs.h"
#include "platform/PlatformPaths.h"
#include "platform/PrivateTemporaryFolder.h"
#include "TestSupport.h"

#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray ownText("the user's own file\n");

bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ownText) == ownText.size() && file.flush();
}

// A folder of the user's with a file and a subfolder with a file.
bool makeUserFolder(const QString &path)
{
    return QDir().mkpath(path + QStringLiteral("/Vereine")) && writeFile(path + QStringLiteral("/Brief.txt"))
        && writeFile(path + QStringLiteral("/Vereine/Liste.txt"));
}

bool userFolderUntouched(const QString &path)
{
    for (const QString &name : {QStringLiteral("/Brief.txt"), QStringLiteral("/Vereine/Liste.txt")}) {
        QFile file(path + name);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != ownText)
            return false;
    }
    return true;
}

// What a run puts in its folder: files, a subfolder, and links to the
// user's folder and file, which are removed as links.
bool fillAsARun(const QString &folder, const QString &userFolder)
{
    return writeFile(folder + QStringLiteral("/fb_init")) && QDir().mkpath(folder + QStringLiteral("/inner"))
        && writeFile(folder + QStringLiteral("/inner/restored.mel"))
        && QFile::link(userFolder, folder + QStringLiteral("/inner/to-folder"))
        && QFile::link(userFolder + QStringLiteral("/Brief.txt"), folder + QStringLiteral("/to-file"));
}

bool giveAway(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

// The user's runtime folder is the test's folder while the object lives.
class TemporaryFolderIs
{
public:
    explicit TemporaryFolderIs(const QString &path) : m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~TemporaryFolderIs() { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestPrivateTemporaryFolder : public QObject
{
    Q_OBJECT

private slots:
    void madeWhereOnlyTheUserWrites_data();
    void madeWhereOnlyTheUserWrites();
    void folderInTheWayIsNamed_data();
    void folderInTheWayIsNamed();
    void endOfRunRemovesOnlyItsOwn_data();
    void endOfRunRemovesOnlyItsOwn();
    void madeAgainAfterACleaner();
    void startRemovesFoldersOfKilledRuns_data();
    void startRemovesFoldersOfKilledRuns();
    void temporaryFilesWhereOthersCannotSwapThem_data();
    void temporaryFilesWhereOthersCannotSwapThem();
};

// Not in the shared temporary folder, where a cleaner removes what is old
// and other users make names: in the session's runtime folder when it is
// the user's alone, else in the program's folder in the user's cache.
void TestPrivateTemporaryFolder::madeWhereOnlyTheUserWrites_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("the user's runtime folder") << "private" << true;
    QTest::newRow("a runtime folder open to others") << "open" << false;
    QTest::newRow("a link as the runtime folder") << "link" << false;
    QTest::newRow("no runtime folder") << "" << false;
}

void TestPrivateTemporaryFolder::madeWhereOnlyTheUserWrites()
{
    QFETCH(QString, runtime);
    QFETCH(bool, inRuntime);
    TestSupport::TempDir temp;
    const QString shared = temp.path(QStringLiteral("tmp"));
    const QString own = temp.path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(own));
    QCOMPARE(::chmod(QFile::encodeName(own).constData(), runtime == QLatin1String("open") ? 0777 : 0700), 0);
    QString named = runtime.isEmpty() ? QString() : own;
    if (runtime == QLatin1String("link")) {
        named = temp.path(QStringLiteral("link"));
        QVERIFY(QFile::link(own, named));
    }
    const QByteArray previousTemporary = qgetenv("TMPDIR");
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", QFile::encodeName(shared));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(temp.path(QStringLiteral("cache"))));
    TemporaryFolderIs session(named);
    PrivateTemporaryFolder folder(PrivateTemporaryFolder::Me5);
    qputenv("TMPDIR", previousTemporary);
    qputenv("XDG_CACHE_HOME", previousCache);
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QString expected = inRuntime ? own : temp.path(QStringLiteral("cache/Tessro_Morvik-run"));
    QCOMPARE(QFileInfo(folder.path()).path(), expected);
    QCOMPARE(TestSupport::fileMode(expected), 0700);
    QCOMPARE(TestSupport::fileMode(folder.path()), 0700);
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Without a runtime folder the private folders are made in the user's cache
// folder. Where that cache folder is in the way (another account's, or
// open to others' writing with rights that cannot be changed), the reason
// names it and what it lacks, never the folder that could not be made as
// "not there", and a name with markup shows as typed.
void TestPrivateTemporaryFolder::folderInTheWayIsNamed_data()
{
    QTest::addColumn<QString>("cacheName");
    QTest::addColumn<QString>("cause");
    QTest::newRow("the cache folder belongs to another account")
        << "cache" << "gehört dem Benutzer";
    QTest::newRow("the cache folder's name holds markup")
        << "<b>Fett</b> <img src=x>" << "gehört dem Benutzer";
}

void TestPrivateTemporaryFolder::folderInTheWayIsNamed()
{
    QFETCH(QString, cacheName);
    QFETCH(QString, cause);
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another account");
    TestSupport::TempDir temp;
    const QString cache = temp.path(cacheName);
    QVERIFY(QDir().mkpath(cache));
    QCOMPARE(::chown(QFile::encodeName(cache).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(cache).constData(), 0755), 0);
    // As the user, who may not write there, the program can make nothing in
    // it; root can, unless the folder takes no new entries at all.
    TestSupport::ReadOnlyFolder noNewEntries(cache);
    if (!noNewEntries.holds())
        QSKIP("this file system lets the folder take entries");
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const TemporaryFolderIs session{QString()};
    QString why;
    const QString runtime = PlatformPaths::instance()->privateRuntimeFolder(QStringLiteral("Tessro2008"), &why);
    PrivateTemporaryFolder folder(PrivateTemporaryFolder::Me5);
    qputenv("XDG_CACHE_HOME", previousCache);
    QVERIFY(runtime.isEmpty());
    QVERIFY(!folder.isValid());
    for (const QString &told : {why, folder.errorString()}) {
        const QString shown = Dialogs::shownText({QString(), told});
        QVERIFY2(shown.contains(QStringLiteral("„%1“").arg(cache)), qPrintable(shown));
        QVERIFY2(shown.contains(cause), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("nicht vorhanden")), qPrintable(shown));
    }
}

// At the end of the run the folder's name may stand for the folder itself,
// or, after another user or a cleaner was at work, for a link to a folder of
// the user's or for another user's folder.
void TestPrivateTemporaryFolder::endOfRunRemovesOnlyItsOwn_data()
{
    QTest::addColumn<QString>("replaced");
    QTest::newRow("in place") << "";
    QTest::newRow("moved away, a link to the user's folder in its place") << "moved";
    QTest::newRow("removed by a cleaner, a link to the user's folder in its place") << "removed";
    QTest::newRow("moved away, another user's folder in its place") << "foreign";
}

void TestPrivateTemporaryFolder::endOfRunRemovesOnlyItsOwn()
{
    QFETCH(QString, replaced);
    if (replaced == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    TestSupport::TempDir temp;
    const QString user = temp.path(QStringLiteral("Dokumente"));
    QVERIFY(makeUserFolder(user));
    TemporaryFolderIs shared(temp.path());
    PrivateTemporaryFolder folder(PrivateTemporaryFolder::Me5);
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QString name = folder.path();
    QCOMPARE(QFileInfo(name).path(), temp.path());
    QVERIFY(QFileInfo(name).fileName().startsWith(QLatin1String("tessro-me5-")));
    QCOMPARE(TestSupport::fileMode(name), 0700);
    QVERIFY(fillAsARun(name, user));
    QVERIFY(folder.isInPlace());

    const QString movedTo = temp.path(QStringLiteral("moved"));
    if (replaced == QLatin1String("removed"))
        QVERIFY(QDir(name).removeRecursively() && QFile::link(user, name));
    else if (!replaced.isEmpty())
        QVERIFY(QDir().rename(name, movedTo));
    if (replaced == QLatin1String("moved"))
        QVERIFY(QFile::link(user, name));
    if (replaced == QLatin1String("foreign")) {
        QVERIFY(QDir().mkdir(name) && writeFile(name + QStringLiteral("/theirs")) && giveAway(name));
        QVERIFY(giveAway(name + QStringLiteral("/theirs")));
    }
    QCOMPARE(folder.isInPlace(), replaced.isEmpty());
    folder.remove();

    QVERIFY(userFolderUntouched(user));
    const QFileInfo left(name);
    if (replaced.isEmpty())
        QVERIFY(!left.exists() && !left.isSymLink());
    else if (replaced == QLatin1String("foreign"))
        QVERIFY(QFileInfo::exists(name + QStringLiteral("/theirs")));
    else
        QCOMPARE(left.symLinkTarget(), user);
    // The folder itself, wherever it went, held only the run's entries.
    if (replaced == QLatin1String("moved") || replaced == QLatin1String("foreign"))
        QCOMPARE(QDir(movedTo).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

// A cleaner of the temporary folder removed the folder during the run: it is
// made again under its name, but not where something else stands there now.
void TestPrivateTemporaryFolder::madeAgainAfterACleaner()
{
    TestSupport::TempDir temp;
    const QString user = temp.path(QStringLiteral("Dokumente"));
    QVERIFY(makeUserFolder(user));
    TemporaryFolderIs shared(temp.path());
    PrivateTemporaryFolder folder(PrivateTemporaryFolder::Firebird);
    QVERIFY(folder.isValid());
    const QString name = folder.path();
    QVERIFY(QDir(name).removeRecursively());
    QVERIFY(!folder.isInPlace());
    QVERIFY(folder.makeAgain());
    QVERIFY(folder.isInPlace());
    QCOMPARE(folder.path(), name);
    QCOMPARE(TestSupport::fileMode(name), 0700);

    QVERIFY(QDir(name).removeRecursively() && QFile::link(user, name));
    QVERIFY(!folder.makeAgain());
    QVERIFY(!folder.isInPlace());
    folder.remove();
    QVERIFY(userFolderUntouched(user));
    QCOMPARE(QFileInfo(name).symLinkTarget(), user);
}

// What a start finds in the temporary folder under the names of the
// program's folders: only the user's own folders, closed to others, that no
// running copy holds are removed.
void TestPrivateTemporaryFolder::startRemovesFoldersOfKilledRuns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::addColumn<bool>("removed");
    QTest::newRow("Firebird's, of a killed run") << "tessro-firebird-a1B2c3" << "killed" << true;
    QTest::newRow("an ME5 import's, of a killed run") << "tessro-me5-Zz9yX8" << "killed" << true;
    QTest::newRow("a backup's, of a killed run") << "tessro-backup-000000" << "killed" << true;
    QTest::newRow("of a running copy") << "" << "running" << false;
    // Copies handed to other programs outlive their run, read after it.
    QTest::newRow("the hand-over copies of an ended run") << "" << "ended" << true;
    QTest::newRow("a link to the user's folder") << "tessro-me5-link00" << "link" << false;
    QTest::newRow("open to others") << "tessro-me5-open00" << "open" << false;
    QTest::newRow("another user's") << "tessro-me5-other0" << "foreign" << false;
    QTest::newRow("another name") << "tessro-me5-toolong" << "killed" << false;
}

void TestPrivateTemporaryFolder::startRemovesFoldersOfKilledRuns()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QFETCH(bool, removed);
    if (found == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    TestSupport::TempDir temp;
    const QString user = temp.path(QStringLiteral("Dokumente"));
    QVERIFY(makeUserFolder(user));
    TemporaryFolderIs shared(temp.path());
    std::unique_ptr<PrivateTemporaryFolder> running;
    QString path = temp.path(name);
    if (found == QLatin1String("running") || found == QLatin1String("ended")) {
        running = std::make_unique<PrivateTemporaryFolder>(found == QLatin1String("running")
                                                               ? PrivateTemporaryFolder::Me5
                                                               : PrivateTemporaryFolder::HandOver);
        path = running->path();
    } else if (found == QLatin1String("link")) {
        QVERIFY(QFile::link(user, path));
    } else {
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), found == QLatin1String("open") ? 0777 : 0700), 0);
    }
    if (found != QLatin1String("link"))
        QVERIFY(fillAsARun(path, user));
    if (found == QLatin1String("ended")) {
        running.reset();
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inner/restored.mel")));
    }
    if (found == QLatin1String("foreign"))
        QVERIFY(giveAway(path));

    QCOMPARE(PrivateTemporaryFolder::removeStale(), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !removed);
    QVERIFY(userFolderUntouched(user));
    if (!removed && found != QLatin1String("link"))
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inner/restored.mel")));
    if (running)
        QVERIFY(running->isInPlace());
}

void TestPrivateTemporaryFolder::temporaryFilesWhereOthersCannotSwapThem_data()
{
    QTest::addColumn<int>("rights"); // of the folder $TMPDIR names
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the user's own folder") << 0700 << false << true;
    QTest::newRow("a shared folder with the sticky bit") << 01777 << false << true;
    QTest::newRow("a folder others may write") << 0777 << false << false;
    QTest::newRow("a folder the group may write") << 0770 << false << false;
    QTest::newRow("a link to a folder others may write") << 0777 << true << false;
}

// The printing system spools a print job in $TMPDIR and reads it back by
// its name: where another account could swap it meanwhile for a link to a
// private file of the user's, that file would go to the printer. $TMPDIR
// then names the user's private folder.
void TestPrivateTemporaryFolder::temporaryFilesWhereOthersCannotSwapThem()
{
    QFETCH(int, rights);
    QFETCH(bool, throughLink);
    QFETCH(bool, kept);
    TestSupport::TempDir temp;
    const QString runtime = temp.path(QStringLiteral("runtime"));
    QString shared = temp.path(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(rights)), 0);
    if (throughLink) {
        QVERIFY(QFile::link(shared, temp.path(QStringLiteral("link"))));
        shared = temp.path(QStringLiteral("link"));
    }
    const QByteArray previousTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared));
    TemporaryFolderIs session(runtime);
    PrivateTemporaryFolder::keepTemporaryFilesPrivate();
    const QString used = QDir::tempPath();
    qputenv("TMPDIR", previousTemporary);
    QCOMPARE(used, kept ? QFileInfo(shared).canonicalFilePath() : runtime);
}

QTEST_GUILESS_MAIN(TestPrivateTemporaryFolder)
#include "TestPrivateTemporaryFolder.moc"
