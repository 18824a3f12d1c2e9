#include "StoredRecords.h"
#include "StoredValues.h"
#include "app/ApplicationWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "HeldDatabaseFixture.h"
#include "NamedPipe.h"
#include "SettingsFolder.h"
#include "PlantedJournal.h"
#include "SqliteHolder.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "files/RichText.h"
#include "app/DalvoMainWindow.h"
#include "db/Club.h"
#include "db/Competition.h"
#include "db/DatabaseLock.h"
#include "db/DalvoDBList.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "db/BusyWait.h"
#include "editors/VereinEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "platform/PlatformPaths.h"
#include "registration/MeldeListeDB.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorOpeners.h"

#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The per-user folders inside the test's temporary folder; the store of
// redirected copies is switched on by naming its file.
class TestPaths : public PlatformPaths
{
public:
    QString home;
    QString storeCopy;

    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
    QString virtualStoreCopy(const QString &, const QString &) const override { return storeCopy; }
};

class Window : public ApplicationWindow
{
public:
    explicit Window(DalvoDB *db)
        : ApplicationWindow(QStringLiteral("Tessro2008"), QStringLiteral("4.4.6"), "TessroHelp.html", false), db(db)
    {
    }
    using ApplicationWindow::dbName;

protected:
    DalvoDB *dataBase() override { return db; }

private:
    DalvoDB *db;
};

void writeBytes(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(int(size), 'x'));
}

int clubCount(MeldeListeDB &db)
{
    DalvoDBList<Club> clubs;
    if (!StoredRecords::clubs(db, clubs))
        return -1;
    return clubs.size();
}

bool addClub(MeldeListeDB &db, const QString &name)
{
    Club club;
    club.setName(name);
    return db.insertVerein(club) > 0;
}

// The settings of a user who started the program before: the update check
// is done and German is chosen; the data folder is made.
bool returningUser(const QString &dataFolder)
{
    QSettings().setValue(QStringLiteral("lastUpdateCheck"), QDateTime::currentSecsSinceEpoch());
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    return QDir().mkpath(dataFolder);
}

// A data database with one club whose one-time start-up questions were
// answered in an earlier run; the properties then go back to `current`.
bool writeAnsweredDatabase(const QString &path, const QString &clubName, DalvoDB *current)
{
    MeldeListeDB db;
    if (!db.open(path, false) || !addClub(db, clubName))
        return false;
    DalvoProps::instance()->setDB(&db);
    bool stored = true;
    for (const char *key : {"newLizense", "Einrad2012", "Startgemeinschaften"})
        stored = stored && DalvoProps::instance()->setInt(key, 1);
    DalvoProps::instance()->setDB(current);
    return stored;
}

enum Damage { Sound, PagesOverwritten, CutShort };

// Answers the backup's file dialog with the file name, as typed by the
// user, after checking that it offers only the database format.
std::function<int(QDialog *)> saveAsFile(const QString &path)
{
    return [path](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        const QList<QComboBox *> formats = files ? files->findChildren<QComboBox *>() : QList<QComboBox *>();
        if (formats.size() != 1 || formats.first()->count() != 1
            || formats.first()->itemText(0) != QLatin1String("Morvik-Qt Datenbank")
            || files->getFormat(false) != FormatDatabase)
            return int(QDialog::Rejected);
        files->setFilename(path);
        files->accept();
        return files->result();
    };
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The marker an older installation leaves behind: its first line names the
// installation's folder, as Windows writes it.
bool writeTakeOverMarker(const QString &file, const QString &oldFolder)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile marker(file);
    const QByteArray line = QString(oldFolder).replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8() + "\r\n";
    return marker.open(QIODevice::WriteOnly) && marker.write(line) == line.size();
}

// The file itself, as a program that holds it open sees it: replaced under
// its name, the file has another.
ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The command-line SQLite program holds the file with BEGIN EXCLUSIVE for
// the given time, as another program in the middle of a write would.
class LockHolder : public QProcess
{
public:
    LockHolder(const QString &database, const QString &marker, int seconds)
    {
        start(QStringLiteral("sqlite3"), {database});
        write(QStringLiteral("BEGIN EXCLUSIVE;\n.shell touch '%1'\n.shell sleep %2\nCOMMIT;\n.quit\n")
                  .arg(marker)
                  .arg(seconds)
                  .toUtf8());
        closeWriteChannel();
    }
    ~LockHolder() override
    {
        if (!waitForFinished(TestSupport::LongWaitMs))
            kill();
    }
};

// The command-line SQLite program in the middle of a write of its own
// (BEGIN IMMEDIATE: others may read, nobody else may write) until release().
class WriteHolder : public QProcess
{
public:
    WriteHolder(const QString &database, const QString &marker)
    {
        start(QStringLiteral("sqlite3"), {database});
        write(QStringLiteral("BEGIN IMMEDIATE;\n.shell touch '%1'\n").arg(marker).toUtf8());
        waitForBytesWritten(TestSupport::LongWaitMs);
    }
    void release()
    {
        write("COMMIT;\n.quit\n");
        closeWriteChannel();
        waitForFinished(TestSupport::LongWaitMs);
    }
    ~WriteHolder() override
    {
        if (state() != QProcess::NotRunning)
            release();
    }
};

// Another copy of the program (the tests' single-instance helper) working
// on the database: it holds the database's lock while it runs. One that is
// making the database holds only the lock of the empty file it made.
class OtherCopy : public QProcess
{
public:
    enum Work { Working, Making };

    OtherCopy(const QString &database, const QString &folder, Work work = Working)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (work == Making)
            environment.insert(QStringLiteral("PEER_LOCK_ONLY"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PEER_NAME"), QStringLiteral("TessroOtherCopy"));
        environment.insert(QStringLiteral("PEER_DB"), database);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        setProcessEnvironment(environment);
        start(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")), QStringList());
    }
    ~OtherCopy() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(TestSupport::LongWaitMs);
        }
    }
    // Whether the copy ended, refused.
    bool refused()
    {
        return waitForFinished(TestSupport::LongWaitMs) && exitStatus() == QProcess::NormalExit && exitCode() == 1;
    }
    // Waits for the copy to work on its database, or to end.
    bool working()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains("listening") && state() != QProcess::NotRunning
               && waited.elapsed() < TestSupport::LongWaitMs) {
            waitForReadyRead(100);
            m_output += readAllStandardOutput();
        }
        m_output += readAllStandardOutput();
        return m_output.contains("listening");
    }

private:
    QByteArray m_output;
};

// Whether a second process finds the database's lock held, asking on a
// description of its own as a second copy of the program does.
bool lockedForOthers(const QString &database)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PEER_PROBE"), database);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")), QStringList());
    return probe.waitForFinished(TestSupport::LongWaitMs) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

enum OtherName { SymbolicLink, HardLink, LinkedFolder };

// Another name of the database, made in folder: a link to the file, a
// second name of the file itself (as a snapshot tool makes), or the path
// through a link to its folder.
QString otherNameOf(const QString &database, int kind, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    const QByteArray target = QFile::encodeName(database);
    if (kind == LinkedFolder) {
        const QString linked = folder + QStringLiteral("/Laufwerk");
        const QByteArray real = QFile::encodeName(QFileInfo(database).absolutePath());
        return ::symlink(real.constData(), QFile::encodeName(linked).constData()) == 0
            ? linked + QLatin1Char('/') + QFileInfo(database).fileName()
            : QString();
    }
    const QString name = folder + QStringLiteral("/Vereinsdaten.ldb");
    const QByteArray other = QFile::encodeName(name);
    const int made = kind == SymbolicLink ? ::symlink(target.constData(), other.constData())
                                          : ::link(target.constData(), other.constData());
    return made == 0 ? name : QString();
}

// The program's folder, with its language folders, as the working directory
// while a test's program window lives. Afterwards, also when a check failed
// on the way, the test is back in its folder and keeps its settings in its
// own database again.
class InProgramFolder
{
    const QString m_previous = QDir::currentPath();
    DalvoDB *const m_testDb;

public:
    explicit InProgramFolder(DalvoDB *testDb)
        : m_testDb(testDb), entered(QDir::setCurrent(TestSupport::binaryPath(QStringLiteral("src/app"))))
    {
    }
    ~InProgramFolder()
    {
        DalvoProps::instance()->setDB(m_testDb);
        QDir::setCurrent(m_previous);
    }
    InProgramFolder(const InProgramFolder &) = delete;
    InProgramFolder &operator=(const InProgramFolder &) = delete;

    // Declared after the folder it leaves, which is read first.
    const bool entered;
};

// The texts of the warnings and errors shown from the box `from` on.
QStringList warningsFrom(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList told;
    for (int i = from; i < dialogs.count(); ++i) {
        const QMessageBox::Icon icon = dialogs.requests.at(i).icon;
        if (icon == QMessageBox::Critical || icon == QMessageBox::Warning)
            told << dialogs.requests.at(i).text;
    }
    return told;
}

// The window of the real program, with its start-up checks at hand.
class ProgramWindow : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    ReglementDB *rulebook() { return &reglement; }
};

} // namespace

class TestDataDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void alternativeDatabaseIsUsedAsIs();
    void existingStandardFileSkipsTakeOver();
    void takeOver_data();
    void takeOver();
    void plantedTakeOverNotUsed_data();
    void plantedTakeOverNotUsed();
    void newFileGetsSuffixOnce_data();
    void newFileGetsSuffixOnce();
    void openEditorBlocksSwitch();
    void alternativeCarriesLanguage();
    void failedSwitchReopensPrevious();
    void heldDatabaseGivesNoLanguage_data();
    void heldDatabaseGivesNoLanguage();
    void standardReplacedByCopy();
    void failedCopyKeepsOldDatabase();
    void backupHoldsSameRows();
    void backupCancelledOrOntoItself();
    void backupFailureNamesReason_data();
    void backupFailureNamesReason();
    void unusableFileIsSetAside();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unreachableFileStays_data();
    void unreachableFileStays();
    void lockedFileAtStart_data();
    void lockedFileAtStart();
    void setAsideFileLeavesNothingShown();
    void busyFileKeepsWhatWasEntered_data();
    void busyFileKeepsWhatWasEntered();
    void readOnlyFolderToldAtStart();
    void otherDatabaseKeptFromOthers_data();
    void otherDatabaseKeptFromOthers();
    void dataFolderOfAnotherUserNotUsed_data();
    void dataFolderOfAnotherUserNotUsed();
    void databaseOfAnotherCopyRefused_data();
    void databaseOfAnotherCopyRefused();
    void databaseOfAnotherUserRefused_data();
    void databaseOfAnotherUserRefused();
    void copyUnderAnotherProgram_data();
    void copyUnderAnotherProgram();
    void reopenAfterRefusedStart_data();
    void reopenAfterRefusedStart();
    void copyOntoOtherCopysDatabase_data();
    void copyOntoOtherCopysDatabase();
    void refusedSwitchKeepsItsLock_data();
    void refusedSwitchKeepsItsLock();
    void lockNameTakenInSharedFolder_data();
    void lockNameTakenInSharedFolder();
    void journalOfAnotherAccountBesideChosenDatabase();
    void oneDatabaseUnderOtherNames_data();
    void oneDatabaseUnderOtherNames();
    void killedBackupLeavesNoLock();
    void ownJournalWithSecondNameIsKept_data();
    void ownJournalWithSecondNameIsKept();
    void lookAtAnotherAccountsUnfinishedWrite();
    void lookAtAnotherAccountsLoggedDatabase_data();
    void lookKeepsTheDatabaseInUse();
    void refusalAtTheStartInTheUsersLanguage();
    void lookAtAnotherAccountsLoggedDatabase();

private:
    QString standardPath() const { return m_paths.dataFolder() + QStringLiteral("TessroMelde.ldb"); }

    TestSupport::SettingsFolder m_settings;
    TestSupport::TempDir *m_dir = nullptr;
    TestPaths m_paths;
    MeldeListeDB *m_db = nullptr;
};

void TestDataDatabase::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    PlatformPaths::setInstance(&m_paths);
}

void TestDataDatabase::init()
{
    m_dir = new TestSupport::TempDir;
    m_paths.home = m_dir->path(QStringLiteral("home"));
    m_paths.storeCopy.clear();
    QSettings().clear();
    m_db = new MeldeListeDB;
    DalvoProps::instance()->setDB(m_db);
}

void TestDataDatabase::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dir;
    QSettings().clear();
}

void TestDataDatabase::alternativeDatabaseIsUsedAsIs()
{
    TestSupport::ScriptedDialogs dialogs;
    const QString alternative = m_dir->path(QStringLiteral("elsewhere.ldb"));
    QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), alternative);
    QCOMPARE(ApplicationWindow::getFullDBName("TessroMelde.ldb"), alternative);
    QVERIFY(ApplicationWindow::usesAlternativeDB());
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().contains(alternative));
    QVERIFY(!QFileInfo::exists(m_paths.dataFolder()));
}

void TestDataDatabase::existingStandardFileSkipsTakeOver()
{
    TestSupport::ScriptedDialogs dialogs;
    writeBytes(standardPath(), 10);
    const QString marker = m_paths.takeOverMarker(QStringLiteral("Tessro2008.txt"));
    writeBytes(marker, 1);
    QCOMPARE(ApplicationWindow::getFullDBName("TessroMelde.ldb"), standardPath());
    QVERIFY(QFileInfo::exists(marker));
    QCOMPARE(dialogs.count(), 0);
}

// The store copy counts above 2,048 bytes, the old folder's file from
// 2,048 bytes on; the marker is used up whatever happens.
void TestDataDatabase::takeOver_data()
{
    QTest::addColumn<int>("storeSize"); // 0: no copy in the store
    QTest::addColumn<int>("oldSize");   // 0: no file in the old folder
    QTest::addColumn<QString>("taken"); // empty: nothing taken, a warning
    QTest::newRow("store copy above the limit") << 2049 << 5000 << "store";
    QTest::newRow("store copy at the limit, old file used") << 2048 << 2048 << "old";
    QTest::newRow("no store, old file") << 0 << 3000 << "old";
    QTest::newRow("old file too small") << 0 << 1000 << "";
    QTest::newRow("old file missing") << 0 << 0 << "";
}

void TestDataDatabase::takeOver()
{
    QFETCH(int, storeSize);
    QFETCH(int, oldSize);
    QFETCH(QString, taken);
    TestSupport::ScriptedDialogs dialogs;
    const QString oldFolder = m_dir->path(QStringLiteral("old install"));
    QDir().mkpath(oldFolder);
    // A database that says where it came from, grown to the size.
    const auto writeDatabase = [](const QString &path, int size, const char *origin) {
        QDir().mkpath(QFileInfo(path).path());
        if (size >= 1024) {
            QProcess sqlite;
            sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("PRAGMA page_size=512; CREATE TABLE origin (t "
                                                                          "TEXT); INSERT INTO origin VALUES ('%1');")
                                                               .arg(QLatin1String(origin))});
            QVERIFY(sqlite.waitForFinished(TestSupport::LongWaitMs) && sqlite.exitCode() == 0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(size));
    };
    if (oldSize)
        writeDatabase(oldFolder + QStringLiteral("/TessroMelde.ldb"), oldSize, "old");
    if (storeSize) {
        m_paths.storeCopy = m_dir->path(QStringLiteral("store/TessroMelde.ldb"));
        writeDatabase(m_paths.storeCopy, storeSize, "store");
    }
    const QString marker = m_paths.takeOverMarker(QStringLiteral("Tessro2008.txt"));
    QVERIFY(writeTakeOverMarker(marker, oldFolder));

    QCOMPARE(ApplicationWindow::getFullDBName("TessroMelde.ldb"), standardPath());
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(QFileInfo::exists(marker + QStringLiteral(".txt")));
    if (!taken.isEmpty()) {
        // The copy is read through SQLite: it holds the source's pages.
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), standardPath(), QStringLiteral("SELECT t FROM origin;")});
        QVERIFY(sqlite.waitForFinished(TestSupport::LongWaitMs));
        QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput().trimmed()), taken);
        QCOMPARE(dialogs.count(), 0);
    } else {
        QVERIFY(!QFileInfo::exists(standardPath()));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.lastTitle(), QStringLiteral("Windows Migration"));
        QVERIFY(dialogs.lastText().contains(oldFolder + QStringLiteral("/TessroMelde.ldb")));
    }
}

// Another account of the computer wrote a marker (the update folder was open
// to everyone under an older version) naming a database of its own, or the
// user's marker names a database others could have put there: nothing of it
// becomes the user's database; the user is told which file stood in the way.
void TestDataDatabase::plantedTakeOverNotUsed_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("markerKept");
    QTest::newRow("a marker of another account") << "marker foreign" << true;
    QTest::newRow("a marker others may write") << "marker open" << true;
    QTest::newRow("the marker a link of another account") << "marker link" << true;
    QTest::newRow("a database of another account") << "database foreign" << false;
    QTest::newRow("a database in a folder others may write") << "folder open" << false;
    QTest::newRow("a database behind a link of another account") << "folder link" << false;
}

void TestDataDatabase::plantedTakeOverNotUsed()
{
    QFETCH(QString, planted);
    QFETCH(bool, markerKept);
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const auto giveAway = [](const QString &path) {
        return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
    };
    TestSupport::ScriptedDialogs dialogs;
    const QString theirs = m_dir->path(QStringLiteral("theirs"));
    QVERIFY(QDir().mkpath(theirs));
    QString oldFolder = theirs;
    if (planted == QLatin1String("folder link")) {
        oldFolder = m_dir->path(QStringLiteral("old install"));
        QVERIFY(QFile::link(theirs, oldFolder));
        QVERIFY(giveAway(oldFolder));
    }
    writeBytes(theirs + QStringLiteral("/TessroMelde.ldb"), 5000);
    if (planted == QLatin1String("database foreign"))
        QVERIFY(giveAway(theirs + QStringLiteral("/TessroMelde.ldb")));
    if (planted == QLatin1String("folder open"))
        QCOMPARE(::chmod(QFile::encodeName(theirs).constData(), 0777), 0);

    const QString marker = m_paths.takeOverMarker(QStringLiteral("Tessro2008.txt"));
    const QString written = planted == QLatin1String("marker link") ? theirs + QStringLiteral("/marker") : marker;
    QVERIFY(writeTakeOverMarker(written, oldFolder));
    if (planted == QLatin1String("marker link")) {
        QVERIFY(QDir().mkpath(QFileInfo(marker).path()));
        QVERIFY(QFile::link(written, marker));
        QVERIFY(giveAway(marker));
    }
    if (planted == QLatin1String("marker foreign"))
        QVERIFY(giveAway(marker));
    if (planted == QLatin1String("marker open"))
        QCOMPARE(::chmod(QFile::encodeName(marker).constData(), 0666), 0);

    QCOMPARE(ApplicationWindow::getFullDBName("TessroMelde.ldb"), standardPath());
    QVERIFY(!QFileInfo::exists(standardPath()));
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("Windows Migration"));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>nicht übernommen</b>")), qPrintable(dialogs.lastText()));
    QCOMPARE(QFileInfo(marker).exists() || QFileInfo(marker).isSymLink(), markerKept);
    QCOMPARE(QFileInfo(theirs + QStringLiteral("/TessroMelde.ldb")).size(), qint64(5000));
}

void TestDataDatabase::newFileGetsSuffixOnce_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("opened");
    QTest::newRow("without suffix") << "club" << "club.ldb";
    QTest::newRow("suffix in capitals") << "club.LDB" << "club.LDB";
    QTest::newRow("other suffix") << "club.db" << "club.db.ldb";
}

void TestDataDatabase::newFileGetsSuffixOnce()
{
    QFETCH(QString, chosen);
    QFETCH(QString, opened);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("start.ldb")), false));
    Window window(m_db);
    dialogs.onDialog = chooseFile(m_dir->path(chosen));
    QVERIFY(window.chooseDatabase(m_db));
    QCOMPARE(m_db->fileName(), m_dir->path(opened));
    QVERIFY(m_db->isOpen());
    QCOMPARE(QSettings().value(QStringLiteral("ALTERNATIVE_DB")).toString(), m_dir->path(opened));
}

void TestDataDatabase::openEditorBlocksSwitch()
{
    TestSupport::ScriptedDialogs dialogs;
    const QString start = m_dir->path(QStringLiteral("start.ldb"));
    QVERIFY(m_db->open(start, false));
    Window window(m_db);
    DalvoDialog editor(nullptr, nullptr, nullptr);
    QVERIFY(!ApplicationWindow::switchDatabase(m_db, m_dir->path(QStringLiteral("other.ldb"))));
    QVERIFY(dialogs.lastText().contains(QLatin1String("Wechsel der Datenbank nicht m")));
    QVERIFY(!window.chooseDatabase(m_db));
    QCOMPARE(dialogs.dialogsRun, 0);
    QCOMPARE(m_db->fileName(), start);
    QVERIFY(!QFileInfo::exists(m_dir->path(QStringLiteral("other.ldb"))));
}

void TestDataDatabase::alternativeCarriesLanguage()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("start.ldb")), false));
    QVERIFY(DalvoProps::instance()->setString("LANGUAGE", QStringLiteral("GB")));
    QVERIFY(DalvoProps::instance()->setString("FBS_LANGUAGE", QStringLiteral("de")));
    const QString other = m_dir->path(QStringLiteral("other.ldb"));
    {
        MeldeListeDB create;
        QVERIFY(create.open(other, false));
    }
    Window window(m_db);
    dialogs.onDialog = chooseFile(other);
    dialogs.enqueueChoice(0); // "alternativ"
    QVERIFY(window.chooseDatabase(m_db));
    QCOMPARE(m_db->fileName(), other);
    QCOMPARE(StoredValues::setting("LANGUAGE", ""), QStringLiteral("GB"));
    QCOMPARE(StoredValues::setting("FBS_LANGUAGE", ""), QStringLiteral("de"));
}

void TestDataDatabase::failedSwitchReopensPrevious()
{
    TestSupport::ScriptedDialogs dialogs;
    const QString start = m_dir->path(QStringLiteral("start.ldb"));
    QVERIFY(m_db->open(start, false));
    QVERIFY(addClub(*m_db, QStringLiteral("RV Start")));
    const QString broken = m_dir->path(QStringLiteral("broken.ldb"));
    writeBytes(broken, 4096);
    QVERIFY(!ApplicationWindow::switchDatabase(m_db, broken));
    QVERIFY(m_db->isOpen());
    QCOMPARE(m_db->fileName(), start);
    QCOMPARE(clubCount(*m_db), 1);
    QVERIFY(!ApplicationWindow::usesAlternativeDB());
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
}

void TestDataDatabase::heldDatabaseGivesNoLanguage_data()
{
    QTest::addColumn<bool>("throughFileChoice");
    // "Datei > Öffnen": the database in use is closed while the chosen file
    // is looked at, and cannot be opened again.
    QTest::newRow("file chosen, its use asked") << true;
    // The switch itself: the languages in use cannot be read.
    QTest::newRow("switch to the chosen file") << false;
}

// Another program holds the database in use while the user switches to
// another: its languages, which the switch carries over, cannot be read.
// Their defaults were written over the chosen database's language, and
// after a failed reopen the window went on without a database unsaid. Now
// the chosen database keeps its language and the user is told.
void TestDataDatabase::heldDatabaseGivesNoLanguage()
{
    QFETCH(bool, throughFileChoice);
    TestSupport::ScriptedDialogs dialogs;
    const QString start = m_dir->path(QStringLiteral("start.ldb"));
    QVERIFY(m_db->open(start, false));
    QVERIFY(DalvoProps::instance()->setString("LANGUAGE", QStringLiteral("NL")));
    const QString other = m_dir->path(QStringLiteral("other.ldb"));
    const auto chosenLanguage = [&other] {
        MeldeListeDB chosen;
        return chosen.open(other, false) ? ShownRecords::stored(chosen, QStringLiteral("SELECT value FROM DalvoProps "
                                                                                      "WHERE key = 'LANGUAGE';"))
                                         : QStringList(QStringLiteral("not opened"));
    };
    {
        MeldeListeDB create;
        QVERIFY(create.open(other, false));
        DalvoProps::instance()->setDB(&create);
        QVERIFY(DalvoProps::instance()->setString("LANGUAGE", QStringLiteral("GB")));
        DalvoProps::instance()->setDB(m_db);
    }
    QCOMPARE(chosenLanguage(), QStringList(QStringLiteral("GB")));
    Window window(m_db);
    HeldDatabaseFixture::OtherProgram holder(start);
    QVERIFY(holder.hold());
    const int firstBox = dialogs.count();
    if (throughFileChoice) {
        dialogs.onDialog = chooseFile(other);
        dialogs.enqueueChoice(0); // "alternativ"
        QVERIFY(!window.chooseDatabase(m_db));
    } else {
        QVERIFY(!ApplicationWindow::switchDatabase(m_db, other));
    }
    holder.release();

    QCOMPARE(chosenLanguage(), QStringList(QStringLiteral("GB")));
    QVERIFY(!ApplicationWindow::usesAlternativeDB());
    const QStringList told = HeldDatabaseFixture::criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(HeldDatabaseFixture::BusyAdvice)
                 || told.first().contains(QStringLiteral("ohne Datenbank")),
             qPrintable(told.first()));
    // The database in use stays open where it could be read.
    QCOMPARE(m_db->isOpen(), !throughFileChoice);
}

void TestDataDatabase::standardReplacedByCopy()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(m_db->open(ApplicationWindow::defaultDBName(), false));
    QVERIFY(addClub(*m_db, QStringLiteral("RV Alt")));
    const QString backup = m_dir->path(QStringLiteral("backup.ldb"));
    {
        MeldeListeDB source;
        QVERIFY(source.open(backup, false));
        QVERIFY(addClub(source, QStringLiteral("RV Eins")));
        QVERIFY(addClub(source, QStringLiteral("RV Zwei")));
    }
    const QByteArray before = [&] {
        QFile file(backup);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    Window window(m_db);
    dialogs.onDialog = chooseFile(backup);
    dialogs.enqueueChoice(1); // "Standard"
    QVERIFY(window.chooseDatabase(m_db));
    QCOMPARE(m_db->fileName(), standardPath());
    QCOMPARE(clubCount(*m_db), 2);
    QFile file(backup);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The standard file cannot be replaced (a folder stands in its way): the
// database in use stays open with its data.
void TestDataDatabase::failedCopyKeepsOldDatabase()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(QDir().mkpath(standardPath()));
    const QString alternative = m_dir->path(QStringLiteral("alternative.ldb"));
    QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), alternative);
    QVERIFY(m_db->open(alternative, false));
    QVERIFY(addClub(*m_db, QStringLiteral("RV Bleibt")));
    const QString chosen = m_dir->path(QStringLiteral("chosen.ldb"));
    {
        MeldeListeDB source;
        QVERIFY(source.open(chosen, false));
    }
    Window window(m_db);
    dialogs.onDialog = chooseFile(chosen);
    dialogs.enqueueChoice(1); // "Standard"
    QVERIFY(!window.chooseDatabase(m_db));
    QVERIFY(m_db->isOpen());
    QCOMPARE(m_db->fileName(), alternative);
    QCOMPARE(clubCount(*m_db), 1);
    QCOMPARE(QSettings().value(QStringLiteral("ALTERNATIVE_DB")).toString(), alternative);
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
}

// The copy is of the database open now, also after a switch away from the
// file the program started with, and it opens with the same rows.
void TestDataDatabase::backupHoldsSameRows()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("current.ldb")), false));
    QVERIFY(addClub(*m_db, QStringLiteral("RV Eins")));
    QVERIFY(addClub(*m_db, QStringLiteral("RV Zwei")));
    Window window(m_db);
    window.dbName = m_dir->path(QStringLiteral("startup.ldb"));
    const QString target = m_dir->path(QStringLiteral("copy.ldb"));
    writeBytes(target, 100); // an older file there is replaced, after a question
    dialogs.onDialog = saveAsFile(m_dir->path(QStringLiteral("copy")));
    QVERIFY(window.saveAs());
    QCOMPARE(dialogs.dialogsRun, 1);
    // "Replace the older file?", then the word that it is done.
    QCOMPARE(dialogs.count(), 2);
    QVERIFY(dialogs.requests.first().text.contains(target));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("gesichert")) && dialogs.lastText().contains(target),
             qPrintable(dialogs.lastText()));
    MeldeListeDB copy;
    QVERIFY(copy.open(target, true));
    QCOMPARE(clubCount(copy), 2);
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
    QCOMPARE(TestSupport::fileMode(target), 0600);
}

void TestDataDatabase::backupCancelledOrOntoItself()
{
    TestSupport::ScriptedDialogs dialogs;
    const QString current = m_dir->path(QStringLiteral("current.ldb"));
    QVERIFY(m_db->open(current, false));
    Window window(m_db);
    window.dbName = current;
    QVERIFY(window.saveAs()); // cancelled: the handler rejects
    // The open database, nothing else.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("current.ldb")});
    dialogs.onDialog = saveAsFile(current);
    dialogs.enqueue(QMessageBox::Yes); // the file exists: replace it
    QVERIFY(window.saveAs());
    QVERIFY(m_db->isOpen());
    QCOMPARE(dialogs.count(), 1);
}

void TestDataDatabase::backupFailureNamesReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "folder.ldb";
    // The box is rich text: a name with markup is shown as it is written,
    // neither bold nor cut at its "<".
    QTest::newRow("name with markup") << "<b>x</b> & <i>y.ldb";
}

void TestDataDatabase::backupFailureNamesReason()
{
    QFETCH(QString, name);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("current.ldb")), false));
    Window window(m_db);
    window.dbName = m_db->fileName();
    const QString target = m_dir->path(name);
    QVERIFY(QDir().mkpath(target + QStringLiteral("/inside"))); // a folder that cannot be replaced
    dialogs.onDialog = saveAsFile(target);
    QVERIFY(!window.saveAs());
    QCOMPARE(dialogs.count(), 2); // "replace the file?", then the failure
    QVERIFY(dialogs.lastText().startsWith(QLatin1String("Die Sicherung ist fehlgeschlagen!<br><br><b>")));
    QVERIFY(dialogs.lastText().length() > QStringLiteral("Die Sicherung ist fehlgeschlagen!<br><br><b>").length());
    QVERIFY2(dialogs.lastText().contains(richTextValue(target)), qPrintable(dialogs.lastText()));
    QVERIFY2(!dialogs.lastText().contains(name) || name == richTextValue(name), qPrintable(dialogs.lastText()));
    QVERIFY(m_db->isOpen());
}

void TestDataDatabase::unusableFileIsSetAside()
{
    TestSupport::ScriptedDialogs dialogs;
    const QString path = m_dir->path(QStringLiteral("TessroMelde.ldb"));
    writeBytes(path, 3000);
    QVERIFY(!m_db->open(path, false));
    Window window(m_db);
    QVERIFY(window.checkDatabaseUsable(m_db));
    QVERIFY(m_db->isOpen());
    QCOMPARE(m_db->fileName(), path);
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("TessroMelde.ldb.unusable-*")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(QFileInfo(m_dir->path(aside.first())).size(), qint64(3000));
    QVERIFY(dialogs.lastText().contains(aside.first()));
}

void TestDataDatabase::damagedFileIsSetAside_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("asideTaken"); // a file already holds the dated name
    QTest::newRow("sound file stays") << int(Sound) << false;
    QTest::newRow("pages overwritten") << int(PagesOverwritten) << false;
    QTest::newRow("file cut short") << int(CutShort) << false;
    QTest::newRow("damaged, cannot be set aside") << int(PagesOverwritten) << true;
}

// A file that opens but whose pages are damaged reads back short or failing
// lists: at start-up it is set aside like a file that does not open, and a
// damaged file that cannot be moved is not worked on.
void TestDataDatabase::damagedFileIsSetAside()
{
    QFETCH(int, damage);
    QFETCH(bool, asideTaken);
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QString path = m_dir->path(QStringLiteral("TessroMelde.ldb"));
    QVERIFY(m_db->open(path, false));
    QVERIFY(m_db->beginTransaction());
    for (int i = 0; i < 400; ++i)
        QVERIFY(addClub(*m_db, QStringLiteral("Radsportverein Musterstadt von 1900 Nummer %1").arg(i)));
    QVERIFY(m_db->commitTransaction());
    m_db->close();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == PagesOverwritten) {
            QVERIFY(file.seek(size - size / 4));
            file.write(QByteArray(int(size / 4), '\x5a'));
        } else if (damage == CutShort) {
            QVERIFY(file.resize(size / 2));
        }
    }
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const QString aside = path + QStringLiteral(".unusable-20260304-050607");
    if (asideTaken)
        writeBytes(aside, 10);
    // A file cut short may fail to open already; it takes the same way out.
    QVERIFY(m_db->open(path, false) || damage == CutShort);
    const int opened = dialogs.count();
    Window window(m_db);

    const bool usable = window.checkDatabaseUsable(m_db);
    QCOMPARE(usable, !asideTaken);
    if (damage == Sound) {
        QCOMPARE(dialogs.count(), opened);
        QCOMPARE(clubCount(*m_db), 400);
        QVERIFY(!QFileInfo::exists(aside));
        return;
    }
    QFile kept(asideTaken ? path : aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    if (asideTaken) {
        QVERIFY(!m_db->isOpen());
        QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
        return;
    }
    QVERIFY(m_db->isOpen());
    QCOMPARE(m_db->fileName(), path);
    QCOMPARE(clubCount(*m_db), 0);
    QVERIFY(m_db->quickCheck());
    QCOMPARE(dialogs.count(), opened + 1);
    QVERIFY(dialogs.lastText().contains(aside));
    // SQLite's report runs to many lines; the message fits on a screen.
    const QString report = dialogs.lastText().section(QStringLiteral("<br><br>"), 1);
    QVERIFY2(report.count(QStringLiteral("<br>")) <= 5 && report.count(QLatin1Char('\n')) == 0, qPrintable(report));
}

void TestDataDatabase::unreachableFileStays_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("folder in its place") << true;
    QTest::newRow("file without read rights") << false;
}

// Nothing at the name can be opened: the user is told to look at the rights,
// and whatever is there stays where it is.
void TestDataDatabase::unreachableFileStays()
{
    QFETCH(bool, folder);
    if (!folder && ::geteuid() == 0)
        QSKIP("read rights do not hold for root");
    TestSupport::ScriptedDialogs dialogs;
    const QString path = m_dir->path(QStringLiteral("TessroMelde.ldb"));
    if (folder) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        {
            MeldeListeDB db;
            QVERIFY(db.open(path, false));
        }
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    QVERIFY(!m_db->open(path, false));
    Window window(m_db);
    QVERIFY(!window.checkDatabaseUsable(m_db));
    QVERIFY(!m_db->isOpen());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("TessroMelde.ldb")});
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    QVERIFY(dialogs.lastText().contains(QLatin1String("kann nicht angelegt werden")));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDataDatabase::lockedFileAtStart_data()
{
    QTest::addColumn<int>("heldSeconds");
    QTest::addColumn<bool>("opens");
    QTest::newRow("held beyond the wait") << 10 << false;
    QTest::newRow("released within the wait") << 1 << true;
}

// Another program holds the data database while the program starts: the
// program waits for it, and a file still held after the wait is reported
// and left where and as it is, never set aside for an empty one.
void TestDataDatabase::lockedFileAtStart()
{
    QFETCH(int, heldSeconds);
    QFETCH(bool, opens);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Gesperrt"), m_db));
    const QByteArray before = contents(standardPath());
    const QString marker = m_dir->path(QStringLiteral("locked"));
    LockHolder holder(standardPath(), marker, heldSeconds);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestSupport::LongWaitMs);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        window.startupChecks();
        QCOMPARE(window.db.isOpen(), opens);
        QCOMPARE(window.db.fileName(), standardPath());
        if (opens)
            QCOMPARE(clubCount(window.db), 1);
        const auto told = std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(), [](const DialogRequest &r) {
            return r.text.contains(QLatin1String("von einem <b>anderen Programm verwendet</b>"))
                && r.text.contains(QStringLiteral("bleibt unverändert"));
        });
        QCOMPARE(told, opens ? 0 : 1);
    }
    // The lists' reading turns the events: the holder's end may be seen.
    QVERIFY(holder.state() == QProcess::NotRunning || holder.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(QDir(m_paths.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("TessroMelde.ldb")});
    if (!opens)
        QCOMPARE(contents(standardPath()), before);
}

// The window's lists and boxes were filled from a file that the start-up
// checks then find damaged and set aside: none of its rows may stay shown
// over the new, empty database.
void TestDataDatabase::setAsideFileLeavesNothingShown()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    {
        // The clubs and the competition fill the first pages; the persons
        // after them take the damage at the file's end.
        MeldeListeDB db;
        QVERIFY(db.open(standardPath(), false));
        QVERIFY(db.beginTransaction());
        for (int i = 0; i < 200; ++i)
            QVERIFY(addClub(db, QStringLiteral("RV Musterstadt %1").arg(i)));
        Competition competition;
        competition.Name = QStringLiteral("Landesmeisterschaft");
        QVERIFY(db.insertCompetition(competition) > 0);
        for (int i = 0; i < 2000; ++i) {
            Athlete person;
            person.setVorname(QStringLiteral("Anna"));
            person.setNachname(QStringLiteral("Adler von Musterstadt %1").arg(i));
            person.clubID = 1 + i % 200;
            QVERIFY(db.insertAthlete(person) > 0);
        }
        QVERIFY(db.commitTransaction());
    }
    {
        QFile file(standardPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(file.seek(size - size / 4));
        file.write(QByteArray(int(size / 4), '\x5a'));
    }
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        auto *panel = window.findChild<DalvoMainWindow *>();
        QVERIFY(panel);
        // The club box reads the clubs a page per turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(ShownRecords::shown(panel->clubBox()->selector()).size(), 200,
                                  TestSupport::LongWaitMs);
        window.startupChecks();
        QVERIFY(window.db.isOpen());
        QCOMPARE(clubCount(window.db), 0);
        QCOMPARE(ShownRecords::mismatches(panel, window.db), QString());
    }
    QCOMPARE(QDir(m_paths.dataFolder()).entryList({QStringLiteral("TessroMelde.ldb.unusable-*")}).size(), 1);
}

void TestDataDatabase::busyFileKeepsWhatWasEntered_data()
{
    QTest::addColumn<bool>("storedClub");
    QTest::newRow("new club") << false;
    QTest::newRow("stored club changed") << true;
}

// Another program is in the middle of a write while the program starts and
// while the user saves a club: the start tells who holds the file, the
// save says so as well, in the user's words alone, and keeps the editor
// with what was typed, and once the other program is done the same editor
// stores the club.
void TestDataDatabase::busyFileKeepsWhatWasEntered()
{
    QFETCH(bool, storedClub);
    TestSupport::ScriptedDialogs dialogs;
    installProgramHooks();
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Vorher"), m_db));
    const QString marker = m_dir->path(QStringLiteral("writing"));
    WriteHolder holder(standardPath(), marker);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestSupport::LongWaitMs);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        window.startupChecks();
        QVERIFY(window.db.isOpen());
        QCOMPARE(clubCount(window.db), 1);
        const auto told = std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(), [](const DialogRequest &r) {
            return r.text.contains(QStringLiteral("<b>Änderungen</b> können aber erst <b>gespeichert</b>"));
        });
        QCOMPARE(told, 1);

        int id = 0;
        if (storedClub) {
            DalvoDBList<Club> clubs;
            QVERIFY(StoredRecords::clubs(window.db, clubs));
            QCOMPARE(clubs.size(), 1);
            id = clubs.first().ID;
            EditorOpeners::instance()->openClubEditor(&window.db, window.rulebook(), id, false);
        } else {
            window.newVerein();
        }
        auto *editor = qobject_cast<VereinEdit *>(DalvoDialog::findOpenEditor("VereinEdit", id));
        QVERIFY(editor);
        editor->editedClub().setName(QStringLiteral("RV Neu"));
        editor->editedClub().Nation = QStringLiteral("GER");
        QVERIFY(!editor->save());
        QCOMPARE(dialogs.lastText(), DalvoDB::errorText(10));
        QCOMPARE(DalvoDialog::findOpenEditor("VereinEdit", id), editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->club().Name, QStringLiteral("RV Neu"));
        QCOMPARE(clubCount(window.db), 1);

        holder.release();
        QVERIFY(editor->save());
        QCOMPARE(clubCount(window.db), storedClub ? 1 : 2);
        editor->close();
    }
}

// The data folder takes no new files (the rights of a shared computer): the
// program opens the database and shows its data, and the start says at once
// that changes are not stored and which folder needs the rights, where it
// said nothing and later saves failed one by one.
void TestDataDatabase::readOnlyFolderToldAtStart()
{
    TestSupport::ScriptedDialogs dialogs;
    installProgramHooks();
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Vorher"), m_db));
    TestSupport::ReadOnlyFolder readOnly(QFileInfo(standardPath()).absolutePath());
    if (!readOnly.holds())
        QSKIP("this file system lets the folder take files");
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        window.startupChecks();
        QVERIFY(window.db.isOpen());
        QCOMPARE(clubCount(window.db), 1);
        QStringList told;
        for (const DialogRequest &request : dialogs.requests) {
            if (request.text.contains(QStringLiteral("<b>nicht gespeichert</b>")))
                told << request.text;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QFileInfo(standardPath()).absolutePath()), qPrintable(told.first()));
    }
}

void TestDataDatabase::otherDatabaseKeptFromOthers_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("exists"); // made earlier, readable by everyone
    QTest::newRow("new file, umask 022") << 022 << false;
    QTest::newRow("new file, umask 000") << 0 << false;
    QTest::newRow("file open to others") << 0 << true;
}

// A database the user switches to elsewhere holds persons' data as well:
// it is for its user alone whatever the umask, and so is its journal while
// a change is stored.
void TestDataDatabase::otherDatabaseKeptFromOthers()
{
    QFETCH(int, umask);
    QFETCH(bool, exists);
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::Umask mask(umask);
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("start.ldb")), false));
    const QString chosen = m_dir->path(QStringLiteral("club.ldb"));
    if (exists) {
        {
            MeldeListeDB create;
            QVERIFY(create.open(chosen, false));
        }
        QVERIFY(QFile::setPermissions(chosen, QFileDevice::Permissions(0x6666)));
        QCOMPARE(TestSupport::fileMode(chosen), 0666);
        dialogs.enqueueChoice(0); // "alternativ"
    }
    Window window(m_db);
    dialogs.onDialog = chooseFile(chosen);
    QVERIFY(window.chooseDatabase(m_db));
    QCOMPARE(m_db->fileName(), chosen);
    QCOMPARE(TestSupport::fileMode(chosen), 0600);
    QVERIFY(m_db->beginTransaction());
    QVERIFY(addClub(*m_db, QStringLiteral("RV Journal")));
    QCOMPARE(TestSupport::fileMode(chosen + QStringLiteral("-journal")), 0600);
    QVERIFY(m_db->commitTransaction());
    QCOMPARE(clubCount(*m_db), 1);
}

void TestDataDatabase::dataFolderOfAnotherUserNotUsed_data()
{
    QTest::addColumn<bool>("link"); // a link to the other user's folder stands in its place
    QTest::addColumn<bool>("above"); // the folder holding the user's own data folder is open to all
    QTest::newRow("folder of another user") << false << false;
    QTest::newRow("link to a folder of another user") << true << false;
    // The user's own folder on the way is closed to others instead.
    QTest::newRow("own folder in one open to all") << false << true;
}

// The data folder belongs to another user, or another user has put a link
// to a folder of theirs in its place: whoever owns the folder can read,
// swap or remove what is in it. The program neither makes nor opens its
// database there; it says so once, without advising to remove a folder
// that is not its own, and runs without one. A folder of the user's own on
// the way that others may write is closed to their writing, and the
// database is made there.
void TestDataDatabase::dataFolderOfAnotherUserNotUsed()
{
    QFETCH(bool, link);
    QFETCH(bool, above);
    if (::geteuid() != 0 && !above)
        QSKIP("only root can give a folder to another user");
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempDir other;
    const QString folder = QDir::cleanPath(m_paths.dataFolder());
    QVERIFY(returningUser(folder));
    if (link) {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(other.path(), folder));
    }
    // There another account could rename the data folder away and put a
    // folder of its own in its place while the program runs.
    const QString outer = QFileInfo(folder).path();
    const QString given = above ? outer : link ? other.path() : folder;
    if (!above)
        QCOMPARE(::chown(QFile::encodeName(given).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(given).constData(), 0777), 0);
    const auto restore = qScopeGuard([&] {
        if (above)
            ::chmod(QFile::encodeName(outer).constData(), 0700);
    });
    {
        InProgramFolder entered(m_db);
        QVERIFY(entered.entered);
        ProgramWindow window;
        window.startupChecks();
        QCOMPARE(window.db.isOpen(), above);
        const auto told = std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(), [&](const DialogRequest &r) {
            return r.text.contains(QStringLiteral("<b>andere Benutzer</b>")) && r.text.contains(folder);
        });
        QCOMPARE(told, above ? 0 : 1);
        for (const DialogRequest &request : dialogs.requests)
            QVERIFY2(!request.text.contains(QStringLiteral("Entfernen Sie")), qPrintable(request.text));
    }
    if (above) {
        QCOMPARE(TestSupport::fileMode(outer), 0755);
        QVERIFY(QFileInfo(folder + QStringLiteral("/TessroMelde.ldb")).size() > 0);
        return;
    }
    QCOMPARE(QDir(given).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(TestSupport::fileMode(given), 0777);
}

void TestDataDatabase::databaseOfAnotherCopyRefused_data()
{
    QTest::addColumn<int>("use"); // the answer to "alternativ" or "Standard"
    QTest::newRow("as alternative database") << 0;
    QTest::newRow("as standard database") << 1;
}

// "Datei > Öffnen" chooses a database that another copy of the program works
// on (as the alternative database, or to be copied over the standard one
// that the other copy has open): the two would overwrite each other's
// entries. The switch is refused with a message naming that database, and
// the one in use stays open.
void TestDataDatabase::databaseOfAnotherCopyRefused()
{
    QFETCH(int, use);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
    QString inUse = standardPath();
    if (use == 1) {
        inUse = m_dir->path(QStringLiteral("alternativ.ldb"));
        QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), inUse);
    }
    QVERIFY(writeAnsweredDatabase(inUse, QStringLiteral("RV In Arbeit"), m_db));
    const QString held = use == 1 ? standardPath() : chosen;
    const QByteArray before = contents(held);
    OtherCopy other(held, m_dir->path(QStringLiteral("cache")));
    QVERIFY(other.working());
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        QCOMPARE(window.db.fileName(), inUse);
        const int firstBox = dialogs.count();
        dialogs.onDialog = chooseFile(chosen);
        dialogs.enqueueChoice(use);
        window.open();
        QCOMPARE(window.db.fileName(), inUse);
        QVERIFY(window.db.isOpen());
        QCOMPARE(clubCount(window.db), 1);
        // The database still in use keeps its lock: a third copy would be
        // stopped by a box, the lock is tried here.
        QVERIFY(DatabaseLock::heldHere(inUse));
        QVERIFY(lockedForOthers(inUse));
        QStringList told;
        for (int i = firstBox; i < dialogs.count(); ++i) {
            if (dialogs.requests.at(i).icon == QMessageBox::Critical)
                told << dialogs.requests.at(i).text;
        }
        QCOMPARE(told.size(), 1);
        // The copy over the standard database names the database in the way.
        QVERIFY2(told.first().contains(held) && (use == 1 || told.first().contains(inUse)), qPrintable(told.first()));
        // Nothing said before it that the chosen database is in use.
        for (int i = firstBox; i < dialogs.count(); ++i)
            QVERIFY2(!dialogs.requests.at(i).text.contains(QStringLiteral("Sie verwenden die")),
                     qPrintable(dialogs.requests.at(i).text));
    }
    QCOMPARE(QSettings().value(QStringLiteral("ALTERNATIVE_DB")).toString(), use == 1 ? inUse : QString());
    QCOMPARE(contents(held), before);
}

void TestDataDatabase::databaseOfAnotherUserRefused_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("alternative database at the start") << true;
    QTest::newRow("switch to it") << false;
}

// A database file that another user of the computer owns (here one given
// to "nobody") is that user's: the program neither works on it nor closes
// it to its owner, and says so, naming it.
void TestDataDatabase::databaseOfAnotherUserRefused()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QFETCH(bool, atStart);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString foreign = m_dir->path(QStringLiteral("fremd/verein.ldb"));
    QVERIFY(QDir().mkpath(QFileInfo(foreign).path()));
    QVERIFY(writeAnsweredDatabase(foreign, QStringLiteral("RV Fremd"), m_db));
    QVERIFY(QFile::setPermissions(foreign, QFileDevice::Permissions(0x6644)));
    QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    const QByteArray before = contents(foreign);
    if (atStart)
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), foreign);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        if (atStart) {
            window.startupChecks();
            QVERIFY(!window.db.isOpen());
        } else {
            dialogs.onDialog = chooseFile(foreign);
            dialogs.enqueueChoice(0); // "alternativ"
            window.open();
            QCOMPARE(window.db.fileName(), standardPath());
            QVERIFY(window.db.isOpen());
        }
        const auto told = std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(), [&foreign](const DialogRequest &r) {
            return r.text.contains(QStringLiteral("anderen Benutzer")) && r.text.contains(foreign);
        });
        QCOMPARE(told, 1);
    }
    // No lock is kept for the refused file.
    QVERIFY(!DatabaseLock::heldHere(foreign));
    QCOMPARE(contents(foreign), before);
    QCOMPARE(TestSupport::fileMode(foreign), 0644);
    QCOMPARE(QDir(QFileInfo(foreign).path()).entryList(QDir::Files), QStringList{QStringLiteral("verein.ldb")});
}

enum CopyRoad { ChosenAsStandard, OverHeldStandard, BackupOfOpen, BackupOfUnopened };
enum CopyHold { Writing, Spilled, SpilledThenReleased, OtherCopyWorks };

void TestDataDatabase::copyUnderAnotherProgram_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("copied");
    QTest::newRow("Standard: chosen file mid-write") << int(ChosenAsStandard) << int(Writing) << true;
    QTest::newRow("Standard: chosen file's write in the file") << int(ChosenAsStandard) << int(Spilled) << false;
    QTest::newRow("Standard: chosen file of another running copy") << int(ChosenAsStandard) << int(OtherCopyWorks) << false;
    QTest::newRow("Standard: standard database mid-write") << int(OverHeldStandard) << int(Writing) << false;
    QTest::newRow("Speichern: open database mid-write") << int(BackupOfOpen) << int(Writing) << true;
    QTest::newRow("Speichern: open database's write in the file") << int(BackupOfOpen) << int(Spilled) << false;
    QTest::newRow("Speichern: database unopened at start, still held") << int(BackupOfUnopened) << int(Spilled) << false;
    QTest::newRow("Speichern: database unopened at start, let go") << int(BackupOfUnopened) << int(SpilledThenReleased) << true;
}

// Another program (the command-line SQLite program, or another copy of this
// one) holds a database file that the program copies: the copy holds only
// what that program committed, or it is refused with one message and
// nothing is replaced.
void TestDataDatabase::copyUnderAnotherProgram()
{
    QFETCH(int, road);
    QFETCH(int, hold);
    QFETCH(bool, copied);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const bool switching = road == ChosenAsStandard || road == OverHeldStandard;
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    const QString inUse = switching ? m_dir->path(QStringLiteral("alternativ.ldb")) : standardPath();
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    if (switching) {
        QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
        QVERIFY(writeAnsweredDatabase(inUse, QStringLiteral("RV In Arbeit"), m_db));
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), inUse);
    }
    const QString held = road == ChosenAsStandard ? chosen : standardPath();
    const QString target = switching ? standardPath() : m_dir->path(QStringLiteral("Sicherung.ldb"));
    using Holder = TestSupport::SqliteHolder;
    std::unique_ptr<Holder> other;
    std::unique_ptr<OtherCopy> otherCopy;
    const auto holdIt = [&] {
        if (hold == OtherCopyWorks) {
            otherCopy = std::make_unique<OtherCopy>(held, m_dir->path(QStringLiteral("cache")));
            return otherCopy->working();
        }
        other = std::make_unique<Holder>(held, m_dir->path(QStringLiteral("holding")),
                                         hold == Writing ? Holder::Writing : Holder::WritingSpilled);
        return other->holding();
    };
    if (road == BackupOfUnopened)
        QVERIFY(holdIt());
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        if (road == BackupOfUnopened) {
            window.startupChecks();
            QVERIFY(!window.db.isOpen());
            if (hold == SpilledThenReleased)
                other->release();
        } else {
            QVERIFY(window.db.isOpen());
            QVERIFY(holdIt());
        }
        const QByteArray before = contents(target);
        const int firstBox = dialogs.count();
        if (switching) {
            dialogs.onDialog = chooseFile(chosen);
            dialogs.enqueueChoice(1); // "Standard"
            window.open();
        } else {
            dialogs.onDialog = saveAsFile(target);
            (void)window.saveAs();
        }
        if (other)
            other->release();
        QStringList told;
        for (int i = firstBox; i < dialogs.count(); ++i) {
            if (dialogs.requests.at(i).icon == QMessageBox::Critical)
                told << dialogs.requests.at(i).text;
        }
        if (copied) {
            QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
            MeldeListeDB copy;
            QVERIFY(copy.open(target, true));
            QCOMPARE(clubCount(copy), 1);
            QueryResult rows;
            QVERIFY(copy.query("SELECT count(*) FROM held;", rows));
            QCOMPARE(rows.rows.value(0).value(0), QStringLiteral("0"));
            if (switching)
                QCOMPARE(window.db.fileName(), standardPath());
            return;
        }
        QCOMPARE(told.size(), 1);
        // The chosen file is tried before it is copied: that refusal is
        // the database's own, without the name.
        const bool triedFirst = road == ChosenAsStandard && hold == Spilled;
        QVERIFY2(told.first().contains(triedFirst ? QStringLiteral("anderen Programm") : held), qPrintable(told.first()));
        if (switching) {
            QCOMPARE(window.db.fileName(), inUse);
            QVERIFY(window.db.isOpen());
            QCOMPARE(clubCount(window.db), 1);
        }
        QCOMPARE(contents(target), before);
    }
    QCOMPARE(QDir(QFileInfo(target).path()).entryList({QStringLiteral(".*.ldb")}, QDir::Files | QDir::Hidden),
             QStringList());
}

enum Cancelled { InChoiceBox, ChosenFileUnusable, InFileDialog };

void TestDataDatabase::reopenAfterRefusedStart_data()
{
    QTest::addColumn<int>("cancelled");
    QTest::newRow("Abbrechen in the choice box") << int(InChoiceBox);
    QTest::newRow("chosen file unusable") << int(ChosenFileUnusable);
    QTest::newRow("Abbrechen in the file dialog") << int(InFileDialog);
}

// The start was refused because another program held the database, and it
// let go of the database's lock. "Datei > Öffnen" then leaves the program
// without that database, or with it and its lock: a second copy of the
// program started afterwards never works on the database beside it.
void TestDataDatabase::reopenAfterRefusedStart()
{
    QFETCH(int, cancelled);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Gesperrt"), m_db));
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    if (cancelled == ChosenFileUnusable)
        writeBytes(chosen, 4096);
    else
        QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
    InProgramFolder folder(m_db);
    QVERIFY(folder.entered);
    std::unique_ptr<ProgramWindow> window;
    {
        const QString marker = m_dir->path(QStringLiteral("locked"));
        LockHolder holder(standardPath(), marker, 7);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestSupport::LongWaitMs);
        window = std::make_unique<ProgramWindow>();
        window->startupChecks();
        QVERIFY(!window->db.isOpen());
        QVERIFY(holder.waitForFinished(TestSupport::LongWaitMs));
    }
    QVERIFY(!DatabaseLock::heldHere(standardPath()));
    dialogs.onDialog = cancelled == InFileDialog ? std::function<int(QDialog *)>() : chooseFile(chosen);
    window->open();
    OtherCopy other(standardPath(), m_dir->path(QStringLiteral("cache")));
    if (window->db.isOpen() && window->db.fileName() == standardPath()) {
        QVERIFY(other.refused());
        QCOMPARE(clubCount(window->db), 1);
    } else {
        QVERIFY(other.working());
    }
}

enum CopyOnto { SaveOntoIt, StandardOverIt, TakeOverFromIt, TakeOverOntoIt, ExportOntoIt };
constexpr int ItsOwnName = -1;

void TestDataDatabase::copyOntoOtherCopysDatabase_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("named"); // how the copy names the other copy's database
    QTest::newRow("Speichern onto it") << int(SaveOntoIt) << ItsOwnName;
    QTest::newRow("Speichern onto a link to it") << int(SaveOntoIt) << int(SymbolicLink);
    QTest::newRow("Speichern onto a second name of it") << int(SaveOntoIt) << int(HardLink);
    QTest::newRow("Speichern onto it through a linked folder") << int(SaveOntoIt) << int(LinkedFolder);
    QTest::newRow("Standard over it") << int(StandardOverIt) << ItsOwnName;
    QTest::newRow("take-over from it") << int(TakeOverFromIt) << ItsOwnName;
    QTest::newRow("take-over onto the database it makes") << int(TakeOverOntoIt) << ItsOwnName;
    QTest::newRow("a file written onto it") << int(ExportOntoIt) << ItsOwnName;
    QTest::newRow("a file written onto a second name of it") << int(ExportOntoIt) << int(HardLink);
}

// Another running copy of the program works on a database (another account
// or computer on a shared file): no copy replaces it beneath that copy, nor
// takes its entries of the moment. The copy is refused with one message
// naming the database, and that copy's file stays the same file, unchanged.
void TestDataDatabase::copyOntoOtherCopysDatabase()
{
    QFETCH(int, road);
    QFETCH(int, named);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const bool making = road == TakeOverOntoIt;
    const QString oldInstall = m_dir->path(QStringLiteral("old install/TessroMelde.ldb"));
    const QString theirs = road == StandardOverIt || making ? standardPath() : oldInstall;
    // The copy that makes the standard database has no file there yet.
    const QString written = making ? oldInstall : theirs;
    QVERIFY(QDir().mkpath(QFileInfo(written).path()));
    QVERIFY(writeAnsweredDatabase(written, QStringLiteral("RV Andere Kopie"), m_db));
    const QString inUse = m_dir->path(QStringLiteral("alternativ.ldb"));
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    if (road == StandardOverIt) {
        QVERIFY(writeAnsweredDatabase(inUse, QStringLiteral("RV In Arbeit"), m_db));
        QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), inUse);
    } else if (road == SaveOntoIt || road == ExportOntoIt) {
        QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    } else {
        QVERIFY(writeTakeOverMarker(m_paths.takeOverMarker(QStringLiteral("Tessro2008.txt")), QFileInfo(oldInstall).path()));
    }
    OtherCopy other(theirs, m_dir->path(QStringLiteral("cache")), making ? OtherCopy::Making : OtherCopy::Working);
    QVERIFY(other.working());
    // The copy that makes the database has made its file by now.
    const QByteArray before = contents(theirs);
    const ino_t inode = inodeOf(theirs);
    const QString target = named == ItsOwnName ? theirs : otherNameOf(theirs, named, m_dir->path(QStringLiteral("anders")));
    QVERIFY(!target.isEmpty());
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        const int firstBox = dialogs.count();
        QString writeRefused;
        if (road == SaveOntoIt) {
            dialogs.onDialog = saveAsFile(target);
            dialogs.enqueue(QMessageBox::Yes); // the file exists: replace it
            QVERIFY(!window.saveAs());
        } else if (road == StandardOverIt) {
            dialogs.onDialog = chooseFile(chosen);
            dialogs.enqueueChoice(1); // "Standard"
            window.open();
            QCOMPARE(window.db.fileName(), inUse);
        } else if (making) {
            window.startupChecks();
        } else if (road == ExportOntoIt) {
            // Every file the program writes (an export, a PDF) goes this road.
            QVERIFY(!writeWholeFile("exported", target, &writeRefused));
        }
        // The database the other copy makes is not opened beside it either.
        QCOMPARE(window.db.isOpen(), !making);
        QStringList told;
        for (int i = road == TakeOverFromIt || making ? 0 : firstBox; i < dialogs.count(); ++i) {
            const QMessageBox::Icon icon = dialogs.requests.at(i).icon;
            if (icon == QMessageBox::Critical || icon == QMessageBox::Warning)
                told << dialogs.requests.at(i).text;
        }
        if (!writeRefused.isEmpty())
            told << writeRefused;
        QCOMPARE(told.size(), 1);
        const QString says = road == ExportOntoIt ? QStringLiteral("laufendes Programm") : QStringLiteral("anderen laufenden");
        QVERIFY2(told.first().contains(target) && told.first().contains(says), qPrintable(told.first()));
    }
    QCOMPARE(inodeOf(theirs), inode);
    QCOMPARE(contents(theirs), before);
    QCOMPARE(other.state(), QProcess::Running);
}

void TestDataDatabase::refusedSwitchKeepsItsLock_data()
{
    QTest::addColumn<bool>("overHeldStandard");
    QTest::newRow("switch to a file that is no database") << false;
    QTest::newRow("Standard over a standard database mid-write") << true;
}

// A refused switch lets go of the lock it took for the database it tried,
// and keeps the one of the database still in use: another copy of the
// program may then work on the first, not on the second.
void TestDataDatabase::refusedSwitchKeepsItsLock()
{
    QFETCH(bool, overHeldStandard);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString inUse = m_dir->path(QStringLiteral("alternativ.ldb"));
    QVERIFY(writeAnsweredDatabase(inUse, QStringLiteral("RV In Arbeit"), m_db));
    QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), inUse);
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    const QString refused = overHeldStandard ? standardPath() : m_dir->path(QStringLiteral("kaputt.ldb"));
    if (!overHeldStandard)
        writeBytes(refused, 4096);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        if (overHeldStandard) {
            TestSupport::SqliteHolder other(refused, m_dir->path(QStringLiteral("holding")),
                                            TestSupport::SqliteHolder::Writing, 10);
            QVERIFY(other.holding());
            dialogs.onDialog = chooseFile(chosen);
            dialogs.enqueueChoice(1); // "Standard"
            window.open();
        } else {
            QVERIFY(!ApplicationWindow::switchDatabase(&window.db, refused));
        }
        QCOMPARE(window.db.fileName(), inUse);
        QVERIFY(window.db.isOpen());
        // Another copy would be stopped by a box: the lock is asked here.
        QVERIFY(lockedForOthers(inUse));
        OtherCopy onRefused(refused, m_dir->path(QStringLiteral("cache")));
        QVERIFY(onRefused.working());
    }
}

enum Planted { LinkToOwnFile, Pipe, Folder, OtherAccountsFile };

// A database in a folder every account may write, where another account put
// something under the name earlier versions gave the lock ("<database>.lock"):
// a link to a file of the user's, a pipe, a folder, a file of its own. The
// lock is the database file's, so none of it counts: with one copy of the
// program working on the database a second is refused, this program finds
// the database held, and a backup onto it is refused with the file left as
// it was. Nothing planted is waited on, read or changed.
void TestDataDatabase::lockNameTakenInSharedFolder_data()
{
    QTest::addColumn<int>("planted");
    QTest::newRow("link to a file of the user's") << int(LinkToOwnFile);
    QTest::newRow("pipe") << int(Pipe);
    QTest::newRow("folder") << int(Folder);
    QTest::newRow("another account's file") << int(OtherAccountsFile);
}

void TestDataDatabase::lockNameTakenInSharedFolder()
{
    QFETCH(int, planted);
    if (planted == OtherAccountsFile && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    const QString shared = m_dir->path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString database = shared + QStringLiteral("/verein.ldb");
    QVERIFY(writeAnsweredDatabase(database, QStringLiteral("RV Geteilt"), m_db));
    const QString mine = m_dir->path(QStringLiteral("Brief.txt"));
    writeBytes(mine, 100);
    QCOMPARE(::chmod(QFile::encodeName(mine).constData(), 0644), 0);
    const QString lockName = database + QStringLiteral(".lock");
    std::unique_ptr<NamedPipe> pipe;
    if (planted == LinkToOwnFile) {
        QCOMPARE(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(lockName).constData()), 0);
    } else if (planted == Pipe) {
        pipe = std::make_unique<NamedPipe>(lockName);
        QVERIFY(pipe->made());
    } else if (planted == Folder) {
        QVERIFY(QDir().mkpath(lockName));
    } else {
        writeBytes(lockName, 10);
        QVERIFY(TestSupport::giveToAnotherAccount(lockName));
    }
    // Reading the pipe would wait for a writer.
    const QByteArray plantedBytes = pipe ? QByteArray() : contents(lockName);

    OtherCopy first(database, m_dir->path(QStringLiteral("cache1")));
    QVERIFY(first.working());
    OtherCopy second(database, m_dir->path(QStringLiteral("cache2")));
    QVERIFY(second.refused());
    QVERIFY(DatabaseLock::heldElsewhere(database));
    DatabaseLock lock;
    QCOMPARE(int(lock.take(database)), int(DatabaseLock::HeldElsewhere));
    QVERIFY(!lock.isHeld());

    const QByteArray before = contents(database);
    const ino_t inode = inodeOf(database);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        QCOMPARE(window.db.fileName(), standardPath());
        const int firstBox = dialogs.count();
        dialogs.onDialog = saveAsFile(database);
        dialogs.enqueue(QMessageBox::Yes); // the file exists: replace it
        QVERIFY(!window.saveAs());
        const QStringList told = HeldDatabaseFixture::criticalTexts(dialogs, firstBox);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(database) && told.first().contains(QStringLiteral("anderen laufenden")),
                 qPrintable(told.first()));
    }
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(inodeOf(database), inode);
    QCOMPARE(contents(database), before);
    if (pipe)
        QCOMPARE(pipe->stop(), 0);
    else
        QCOMPARE(contents(lockName), plantedBytes);
    QCOMPARE(TestSupport::fileMode(mine), 0644);
    QCOMPARE(QFileInfo(mine).size(), qint64(100));
}

// The user chooses a database kept in a folder that all may write, where
// another account has put a journal beside it: SQLite would roll it back
// into the database. The database is not taken and stays as it was, and the
// box says which file stands in the way.
void TestDataDatabase::journalOfAnotherAccountBesideChosenDatabase()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString shared = m_dir->path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString chosen = shared + QStringLiteral("/verein.ldb");
    QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Geteilt"), m_db));
    const QString journal = chosen + QStringLiteral("-journal");
    QVERIFY(TestSupport::plantJournal(chosen));
    QVERIFY(TestSupport::giveToAnotherAccount(journal));
    const QByteArray before = contents(chosen);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        dialogs.onDialog = chooseFile(chosen);
        dialogs.enqueueChoice(0); // "alternativ"
        window.open();
        QCOMPARE(window.db.fileName(), standardPath());
        QVERIFY(window.db.isOpen());
        const auto told = std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(), [&journal](const DialogRequest &r) {
            return r.text.contains(QStringLiteral("anderen Benutzers")) && r.text.contains(journal);
        });
        QCOMPARE(told, 1);
    }
    QCOMPARE(contents(chosen), before);
    QVERIFY(!DatabaseLock::heldHere(chosen));
}

enum SecondRoad { SecondProgram, WindowFirst, AtStart, ThroughOpen };

void TestDataDatabase::oneDatabaseUnderOtherNames_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<int>("road");
    const std::pair<const char *, int> names[] = {
        {"symbolic link", SymbolicLink}, {"hard link", HardLink}, {"linked folder", LinkedFolder}};
    for (const auto &name : names) {
        QTest::addRow("%s: second program", name.first) << name.second << int(SecondProgram);
        QTest::addRow("%s: second program while the window works", name.first) << name.second << int(WindowFirst);
        QTest::addRow("%s: alternative database at the start", name.first) << name.second << int(AtStart);
        QTest::addRow("%s: Datei > Öffnen", name.first) << name.second << int(ThroughOpen);
    }
}

// One copy of the program works on a database; another reaches the same
// file under another name (a link to it, a second name of the file, its
// folder through a link), with no socket between the two (another account,
// another computer). The lock is the file's: the second copy is refused at
// its start, and the window refuses the database at its start and through
// "Datei > Öffnen", keeping the one in use. The file stays the same file,
// unchanged.
void TestDataDatabase::oneDatabaseUnderOtherNames()
{
    QFETCH(int, name);
    QFETCH(int, road);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    const QString database = m_dir->path(QStringLiteral("verein/Meldungen.ldb"));
    QVERIFY(QDir().mkpath(QFileInfo(database).path()));
    QVERIFY(writeAnsweredDatabase(database, QStringLiteral("RV Eins"), m_db));
    const QString other = otherNameOf(database, name, m_dir->path(QStringLiteral("anders")));
    QVERIFY(!other.isEmpty());
    const QByteArray before = contents(database);
    const ino_t inode = inodeOf(database);
    if (road == WindowFirst) {
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), database);
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        QVERIFY(window.db.isOpen());
        OtherCopy second(other, m_dir->path(QStringLiteral("cache2")));
        QVERIFY(second.refused());
        QCOMPARE(clubCount(window.db), 1);
        QCOMPARE(window.db.fileName(), database);
        return;
    }
    OtherCopy first(database, m_dir->path(QStringLiteral("cache1")));
    QVERIFY(first.working());
    if (road == SecondProgram) {
        OtherCopy second(other, m_dir->path(QStringLiteral("cache2")));
        QVERIFY(second.refused());
    } else {
        if (road == AtStart)
            QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), other);
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        const int firstBox = dialogs.count();
        if (road == AtStart) {
            window.startupChecks();
            QVERIFY(!window.db.isOpen());
        } else {
            dialogs.onDialog = chooseFile(other);
            dialogs.enqueueChoice(0); // "alternativ"
            window.open();
            QCOMPARE(window.db.fileName(), standardPath());
            QVERIFY(window.db.isOpen());
            QCOMPARE(clubCount(window.db), 1);
        }
        QStringList told;
        for (int i = firstBox; i < dialogs.count(); ++i) {
            if (dialogs.requests.at(i).text.contains(QStringLiteral("anderen laufenden")))
                told << dialogs.requests.at(i).text;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QFileInfo(other).fileName()), qPrintable(told.first()));
        QVERIFY(!DatabaseLock::heldHere(database));
    }
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(inodeOf(database), inode);
    QCOMPARE(contents(database), before);
}

// A backup killed (kill -9) while it copies onto an earlier backup holds the
// lock of that file only as long as it runs: afterwards the file is free at
// once, nothing is left beside it under the lock's old name, and the next
// backup onto it goes through.
void TestDataDatabase::killedBackupLeavesNoLock()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    const QString target = m_dir->path(QStringLiteral("Sicherung.ldb"));
    QVERIFY(writeAnsweredDatabase(target, QStringLiteral("RV Alt"), m_db));
    QProcess backup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PEER_DB"), standardPath());
    environment.insert(QStringLiteral("PEER_BACKUP_TO"), target);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    backup.setProcessEnvironment(environment);
    backup.start(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")), QStringList());
    QByteArray told;
    while (!told.contains("copying") && backup.state() != QProcess::NotRunning && backup.waitForReadyRead(TestSupport::LongWaitMs))
        told += backup.readAllStandardOutput();
    QVERIFY2(told.contains("copying"), told.constData());
    QVERIFY(DatabaseLock::heldElsewhere(target));
    backup.kill();
    QVERIFY(backup.waitForFinished(TestSupport::LongWaitMs));

    QVERIFY(!DatabaseLock::heldElsewhere(target));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".lock")));
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        dialogs.onDialog = saveAsFile(target);
        dialogs.enqueue(QMessageBox::Yes); // the file exists: replace it
        QVERIFY(window.saveAs());
    }
    MeldeListeDB copy;
    QVERIFY(copy.open(target, true));
    DalvoDBList<Club> clubs;
    QVERIFY(StoredRecords::clubs(copy, clubs));
    QCOMPARE(clubs.size(), 1);
    QCOMPARE(clubs.first().Name, QStringLiteral("RV Standard"));
}

enum UnfinishedWrite { Journal, WriteAheadLog };

void TestDataDatabase::ownJournalWithSecondNameIsKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("journal of a write a crash cut short") << int(Journal);
    QTest::newRow("write-ahead log with committed rows") << int(WriteAheadLog);
}

// The user's own database with what SQLite keeps beside it (the journal of
// a write a crash cut short, or a write-ahead log holding committed rows)
// under a second name as well, as a snapshot tool makes with hard links.
// The database is not opened, and the box does not advise removing the
// journal or log, whose loss would lose data: it names the second name as
// what to remove. Once that is gone, the database opens with what the
// journal restores or the log holds.
void TestDataDatabase::ownJournalWithSecondNameIsKept()
{
    QFETCH(int, kind);
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString database = m_dir->path(QStringLiteral("verein/Meldungen.ldb"));
    QVERIFY(QDir().mkpath(QFileInfo(database).path()));
    QVERIFY(writeAnsweredDatabase(database, QStringLiteral("RV Eins"), m_db));
    const QString marker = m_dir->path(QStringLiteral("written"));
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {database});
    if (kind == Journal) {
        // Rows spilled into the file itself, never committed: the journal
        // holds the pages as they were.
        writer.write(QStringLiteral("PRAGMA cache_size=1;\nBEGIN IMMEDIATE;\n"
                                    "CREATE TABLE halb (t TEXT);\n"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                    "INSERT INTO halb SELECT printf('%%.200c', 'x') FROM n;\n"
                                    "UPDATE vereine SET name = 'halb geschrieben';\n"
                                    ".shell touch '%1'\n")
                         .arg(marker)
                         .toUtf8());
    } else {
        writer.write(QStringLiteral("PRAGMA journal_mode=WAL;\n"
                                    "CREATE TABLE protokoll (t TEXT);\n"
                                    "INSERT INTO protokoll VALUES ('festgeschrieben');\n"
                                    "UPDATE vereine SET name = 'RV Zwei';\n"
                                    ".shell touch '%1'\n")
                         .arg(marker)
                         .toUtf8());
    }
    QVERIFY(writer.waitForBytesWritten(TestSupport::LongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestSupport::LongWaitMs);
    // A crash: nothing is rolled back or written back by the writer.
    writer.kill();
    QVERIFY(writer.waitForFinished(TestSupport::LongWaitMs));
    const QString beside = database + (kind == Journal ? QStringLiteral("-journal") : QStringLiteral("-wal"));
    QVERIFY(QFileInfo(beside).size() > 0);
    const QString snapshot = m_dir->path(QStringLiteral("schnappschuss"));
    QVERIFY(QDir().mkpath(snapshot));
    const QString secondName = snapshot + QLatin1Char('/') + QFileInfo(beside).fileName();
    QCOMPARE(::link(QFile::encodeName(beside).constData(), QFile::encodeName(secondName).constData()), 0);
    const QByteArray kept = contents(beside);

    QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), database);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        window.startupChecks();
        QVERIFY(!window.db.isOpen());
        QStringList told;
        for (const DialogRequest &request : dialogs.requests) {
            if (request.text.contains(beside))
                told << request.text;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(!told.first().contains(QStringLiteral("Entfernen Sie „")) && told.first().contains(QStringLiteral("löschen Sie"))
                     && told.first().contains(QStringLiteral("anderen Namen")),
                 qPrintable(told.first()));
    }
    QCOMPARE(contents(beside), kept);
    // The safe step: only the second name goes.
    QVERIFY(QFile::remove(secondName));
    MeldeListeDB reopened;
    QVERIFY(reopened.open(database, false));
    DalvoDBList<Club> clubs;
    QVERIFY(StoredRecords::clubs(reopened, clubs));
    QCOMPARE(clubs.size(), 1);
    QueryResult rows;
    if (kind == Journal) {
        QCOMPARE(clubs.first().Name, QStringLiteral("RV Eins"));
        bool half = true;
        QVERIFY(reopened.hasTable(QStringLiteral("halb"), half));
        QVERIFY(!half);
    } else {
        QCOMPARE(clubs.first().Name, QStringLiteral("RV Zwei"));
        QVERIFY(reopened.query("SELECT t FROM protokoll;", rows));
        QCOMPARE(rows.rows.value(0).value(0), QStringLiteral("festgeschrieben"));
    }
    QCOMPARE(reopened.checkFile(), DalvoDB::FileSound);
}

// Another account's database that the user may write (its group's), with
// that account's journal of a write a crash cut short beside it, is only
// looked at through "Datei > Öffnen": the look never rolls the journal
// back into the other account's file. One box names the journal, and the
// database in use stays open.
void TestDataDatabase::lookAtAnotherAccountsUnfinishedWrite()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    const QString foreign = m_dir->path(QStringLiteral("gruppe/verein.ldb"));
    QVERIFY(QDir().mkpath(QFileInfo(foreign).path()));
    QVERIFY(writeAnsweredDatabase(foreign, QStringLiteral("RV Gruppe"), m_db));
    const QString journal = foreign + QStringLiteral("-journal");
    QVERIFY(TestSupport::plantJournal(foreign));
    QVERIFY(TestSupport::giveToAnotherAccount(foreign));
    QVERIFY(TestSupport::giveToAnotherAccount(journal));
    const QByteArray before = contents(foreign);
    const QByteArray journalBefore = contents(journal);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        const int firstBox = dialogs.count();
        dialogs.onDialog = chooseFile(foreign);
        dialogs.enqueueChoice(0); // "alternativ"
        window.open();
        QCOMPARE(window.db.fileName(), standardPath());
        QVERIFY(window.db.isOpen());
        const QStringList told = warningsFrom(dialogs, firstBox);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(journal), qPrintable(told.first()));
    }
    QCOMPARE(contents(foreign), before);
    QCOMPARE(contents(journal), journalBefore);
}

namespace {

constexpr uid_t otherAccount = 65534;

// The command-line SQLite program run as the other account, as that
// account runs it on its own database.
class OwnersSqlite : public QProcess
{
public:
    explicit OwnersSqlite(const QString &database)
    {
        start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(otherAccount),
                                          QStringLiteral("--regid=%1").arg(otherAccount), QStringLiteral("--clear-groups"),
                                          QStringLiteral("sqlite3"), database});
    }
    ~OwnersSqlite() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(TestSupport::LongWaitMs);
        }
    }
    // The output of the statements, run to the end; empty when they failed.
    QString run(const QString &statements)
    {
        write(statements.toUtf8());
        closeWriteChannel();
        if (!waitForFinished(TestSupport::LongWaitMs) || exitStatus() != QProcess::NormalExit || exitCode() != 0)
            return QString();
        return QString::fromUtf8(readAllStandardOutput()).trimmed();
    }
};

// What a folder holds, as its owner sees it listed: names, owners, modes
// and sizes.
QStringList listing(const QString &folder)
{
    QStringList entries;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QString &name : names) {
        struct stat info;
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info) != 0)
            continue;
        entries << QStringLiteral("%1 %2:%3 %4 %5")
                       .arg(name)
                       .arg(info.st_uid)
                       .arg(info.st_gid)
                       .arg(info.st_mode & 07777, 0, 8)
                       .arg(qint64(info.st_size));
    }
    return entries;
}

enum Log { LogClosed, LogLeftByACrash, LogWithoutIndex };

} // namespace

void TestDataDatabase::lookAtAnotherAccountsLoggedDatabase_data()
{
    QTest::addColumn<int>("log");
    QTest::addColumn<int>("use"); // the answer to "alternativ", "Standard" or cancel (-1)
    const std::pair<const char *, int> logs[] = {{"log closed", LogClosed},
                                                 {"log a crash left, with its index", LogLeftByACrash},
                                                 {"log without its index", LogWithoutIndex}};
    for (const auto &log : logs) {
        QTest::addRow("%s, cancelled", log.first) << log.second << -1;
        QTest::addRow("%s, copied over the standard database", log.first) << log.second << 1;
    }
}

// Another account's database in a folder of its group, which its own tool
// switched to a write-ahead log, is looked at through "Datei > Öffnen"
// (then cancelled, or copied over the standard database). The look makes
// nothing beside it: the folder lists the same names, owners, modes and
// sizes afterwards, and the owner's own sqlite3 still opens the database.
// What the owner committed into the log is what the copy holds; a log
// whose index is missing is not read, and one box says why.
void TestDataDatabase::lookAtAnotherAccountsLoggedDatabase()
{
    QFETCH(int, log);
    QFETCH(int, use);
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    // The other account reaches its folder through the test's own.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711), 0);
    const QString group = m_dir->path(QStringLiteral("gruppe"));
    QVERIFY(QDir().mkpath(group));
    const QString foreign = group + QStringLiteral("/verein.ldb");
    QVERIFY(writeAnsweredDatabase(foreign, QStringLiteral("RV Gruppe"), m_db));
    for (const QString &path : {group, foreign}) {
        QCOMPARE(::chown(QFile::encodeName(path).constData(), otherAccount, otherAccount), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), path == group ? 0775 : 0660), 0);
    }
    QCOMPARE(OwnersSqlite(foreign).run(QStringLiteral("PRAGMA journal_mode=WAL;\n")), QStringLiteral("wal"));
    QString committed = QStringLiteral("RV Gruppe");
    std::unique_ptr<OwnersSqlite> crashed;
    if (log != LogClosed) {
        const QString markers = m_dir->path(QStringLiteral("marken"));
        QVERIFY(QDir().mkpath(markers));
        QCOMPARE(::chmod(QFile::encodeName(markers).constData(), 0777), 0);
        const QString marker = markers + QStringLiteral("/geschrieben");
        crashed = std::make_unique<OwnersSqlite>(foreign);
        crashed->write(QStringLiteral("UPDATE vereine SET name = 'RV Zwei';\n.shell touch '%1'\n").arg(marker).toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestSupport::LongWaitMs);
        crashed.reset();
        committed = QStringLiteral("RV Zwei");
        QVERIFY(QFileInfo(foreign + QStringLiteral("-wal")).size() > 0);
        if (log == LogWithoutIndex)
            QVERIFY(QFile::remove(foreign + QStringLiteral("-shm")));
    }
    const QStringList before = listing(group);
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        ProgramWindow window;
        const int firstBox = dialogs.count();
        dialogs.onDialog = chooseFile(foreign);
        dialogs.enqueueChoice(use);
        window.open();
        QCOMPARE(window.db.fileName(), standardPath());
        QVERIFY(window.db.isOpen());
        const QStringList told = warningsFrom(dialogs, firstBox);
        if (log == LogWithoutIndex) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(foreign + QStringLiteral("-shm")), qPrintable(told.first()));
        } else {
            QVERIFY2(told.isEmpty(), qPrintable(told.join(QStringLiteral("\n---\n"))));
        }
        DalvoDBList<Club> clubs;
        QVERIFY(StoredRecords::clubs(window.db, clubs));
        QCOMPARE(clubs.size(), 1);
        QCOMPARE(clubs.first().Name,
                 use == 1 && log != LogWithoutIndex ? committed : QStringLiteral("RV Standard"));
    }
    QCOMPARE(listing(group), before);
    QCOMPARE(OwnersSqlite(foreign).run(QStringLiteral("SELECT name FROM vereine;\n")), committed);
}

// The chosen file is held by another program while "Datei > Öffnen" looks
// at it. The look waits for nothing: the user is told at once, in one box
// that names the chosen file, and the database in use stays open and this
// program's throughout.
void TestDataDatabase::lookKeepsTheDatabaseInUse()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    const QString chosen = m_dir->path(QStringLiteral("verein.ldb"));
    QVERIFY(writeAnsweredDatabase(chosen, QStringLiteral("RV Gewählt"), m_db));
    InProgramFolder folder(m_db);
    QVERIFY(folder.entered);
    ProgramWindow window;
    QVERIFY(window.db.isOpen());
    HeldDatabaseFixture::OtherProgram other(chosen);
    QVERIFY(other.hold());
    // A turn after the first is a wait.
    int turns = 0;
    BusyWait::setTurnObserver([&turns](sqlite3 *, int turn) {
        if (turn > 0)
            ++turns;
    });
    // The look tells what it found as it closes the chosen file.
    int looks = 0;
    int letGo = 0;
    const QMetaObject::Connection looked = connect(&window.db, &DalvoDB::newDB, [&] {
        ++looks;
        if (!DatabaseLock::heldHere(standardPath()))
            ++letGo;
    });
    const int firstBox = dialogs.count();
    dialogs.onDialog = chooseFile(chosen);
    window.open();
    disconnect(looked);
    BusyWait::setTurnObserver(nullptr);
    other.release();
    QCOMPARE(turns, 0);
    QVERIFY(looks > 0);
    QCOMPARE(letGo, 0);
    QCOMPARE(window.db.fileName(), standardPath());
    QVERIFY(window.db.isOpen());
    QVERIFY(DatabaseLock::heldHere(standardPath()));
    const QStringList told = HeldDatabaseFixture::criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("anderen Programm")) && told.first().contains(chosen),
             qPrintable(told.first()));
}

// A user who chose English starts the program; another copy takes the
// database before the window opens it (while a box of the start was still
// open). The refusal, made as the window opens its database and before it
// loads its own language, is told in English.
void TestDataDatabase::refusalAtTheStartInTheUsersLanguage()
{
    TestSupport::ScriptedDialogs dialogs;
    QVERIFY(returningUser(m_paths.dataFolder()));
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("GB"));
    QVERIFY(writeAnsweredDatabase(standardPath(), QStringLiteral("RV Standard"), m_db));
    OtherCopy other(standardPath(), m_dir->path(QStringLiteral("cache")));
    QVERIFY(other.working());
    {
        InProgramFolder folder(m_db);
        QVERIFY(folder.entered);
        // As the program's start does.
        ApplicationWindow::loadUsersLanguage();
        ProgramWindow window;
        window.startupChecks();
        QVERIFY(!window.db.isOpen());
        QStringList refusals;
        for (const DialogRequest &request : qAsConst(dialogs.requests)) {
            if (request.text.contains(standardPath()))
                refusals << request.text;
        }
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().contains(QStringLiteral("another running")), qPrintable(refusals.first()));
        QVERIFY2(!refusals.first().contains(QStringLiteral("Datenbank")), qPrintable(refusals.first()));
    }
    QCOMPARE(other.state(), QProcess::Running);
}

QTEST_MAIN(TestDataDatabase)
#include "TestDataDatabase.moc"
