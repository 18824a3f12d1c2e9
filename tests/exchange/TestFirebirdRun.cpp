// Where Firebird keeps its lock and temporary files, and how a run that
// read an ME5 file ends (the run as a child process of the test).

#include "exchange/KurasFbImport.h"
#include "platform/PrivateTemporaryFolder.h"
#include "platform/QuitSignals.h"
#include "FirebirdFixture.h"
#include "ImportDialogFixture.h"
#include "ImportFixture.h"
#include "SheetFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const ChildReads = "TESSRO_TEST_FIREBIRD_CHILD";
const char *const ChildSignal = "TESSRO_TEST_FIREBIRD_SIGNAL";
const char *const ChildGoesOn = "TESSRO_TEST_FIREBIRD_GOES_ON";

// Where the parent names a next step, the child waits for a line on its
// input before it takes it: "import" reads the clubs, "end" ends the reading
// ("after": the reading has ended before), and the child ends.
int goOn(KurasFbImport *reader, const QString &step)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly) || input.readLine().isEmpty())
        return 3;
    if (step == QLatin1String("import")) {
        const bool read = reader->ImportVereine();
        std::printf("then: %s\n", read ? "read" : qPrintable(reader->error));
    }
    delete reader;
    std::printf("ended\n");
    std::fflush(stdout);
    return 0;
}

// The test program started again as a child: it takes the signals as the
// program does, reads the ME5 file it is given through the embedded engine,
// says so and waits in its event loop until a signal ends it. Where the
// parent names a signal, the child gets it once the engine is attached,
// before the rows are read.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QuitSignals::install();
    auto *reader = new KurasFbImport(qEnvironmentVariable(ChildReads));
    if (const int signal = qEnvironmentVariableIntValue(ChildSignal))
        std::raise(signal);
    Competition competition;
    if (!reader->isAttached() || !reader->ImportWettbewerb(competition)) {
        if (!QuitSignals::received()) {
            std::printf("not read: %s\n", qPrintable(reader->error));
            return 2;
        }
        // The session ended while the file was read: the reading stopped.
        std::printf("stopped: %s\n", qPrintable(reader->error));
        std::fflush(stdout);
        const int code = app.exec();
        delete reader;
        return code;
    }
    const QString step = qEnvironmentVariable(ChildGoesOn);
    if (step == QLatin1String("after")) {
        delete reader;
        reader = nullptr;
    }
    std::printf("read %s\n", qPrintable(competition.Name));
    std::fflush(stdout);
    if (!step.isEmpty())
        return goOn(reader, step);
    const int code = app.exec();
    delete reader;
    return code;
}

// A small ME5 file, "Meldung.me5" in the folder; empty when it cannot be made.
QString makeMe5(const TestSupport::TempDir &folder)
{
    const QString me5 = folder.path(QStringLiteral("Meldung.me5"));
    const bool made = FirebirdFixture::copyOfBackup(
        QStringLiteral("CREATE TABLE ALLGEMEIN (WETTBEWERB VARCHAR(80), TAGORT VARCHAR(80), VERANSTALTER "
                       "VARCHAR(80));\n"
                       "INSERT INTO ALLGEMEIN VALUES ('Pokal', '12.03.2022 Ulm', 'RSV');\n"),
        me5);
    return made ? me5 : QString();
}

// Starts the test program as a child that reads the ME5 file with
// XDG_RUNTIME_DIR naming the folder, and waits before the next step where
// one is named; true once it has read the file.
// The child's surroundings: the ME5 file to read, no Firebird folders named.
QProcessEnvironment childReading(const QString &me5)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    environment.remove(QStringLiteral("FIREBIRD_TMP"));
    environment.insert(QLatin1String(ChildReads), me5);
    return environment;
}

// Starts the child in the surroundings; true once it has read the file.
// What it told goes to *said.
bool readsIn(QProcess &child, const QProcessEnvironment &environment, QByteArray *said = nullptr)
{
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForStarted(TestSupport::LongWaitMs))
        return false;
    QByteArray told;
    for (TestSupport::LongWait wait; wait.running() && !told.contains('\n') && child.state() == QProcess::Running;) {
        child.waitForReadyRead(100);
        told += child.readAllStandardOutput();
    }
    if (said)
        *said = told;
    return told == "read Pokal\n";
}

bool startReading(QProcess &child, const QString &me5, const QString &temporary, const QString &step = QString())
{
    QProcessEnvironment environment = childReading(me5);
    if (!step.isEmpty())
        environment.insert(QLatin1String(ChildGoesOn), step);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temporary);
    return readsIn(child, environment);
}

QStringList firebirdFolders(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("tessro-firebird-*")}, QDir::AllEntries | QDir::System);
}

} // namespace

class TestFirebirdRun : public QObject
{
    Q_OBJECT

private slots:
    void soundMe5UnderAnyLocale_data();
    void soundMe5UnderAnyLocale();
    void plantedFolderAndEndOfTheSession_data();
    void plantedFolderAndEndOfTheSession();
    void firebirdFolderNotTheUsersAlone_data();
    void firebirdFolderNotTheUsersAlone();
    void temporaryFoldersReplacedOrLeft_data();
    void temporaryFoldersReplacedOrLeft();
    void folderDeletedDuringTheImport_data();
    void folderDeletedDuringTheImport();
    void cacheFolderOpenToOthers();
};

// A sound ME5 file is read whatever the user's locale and whatever letters
// the folders on the way have: gbak and the engine in the program read
// their setup files and take file names under a locale of the program's,
// not under a Turkish one (whose "i" has no plain capital) or plain "C"
// (which has no "ä"). Each run is a new process, as the engine reads its
// setup once per process.
void TestFirebirdRun::soundMe5UnderAnyLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");
    QTest::newRow("German") << "de_DE.UTF-8" << "runtime";
    QTest::newRow("Turkish") << "tr_TR.UTF-8" << "runtime";
    QTest::newRow("C, a folder named with ä") << "C" << "C home ä";
}

void TestFirebirdRun::soundMe5UnderAnyLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    const locale_t present = ::newlocale(LC_ALL_MASK, qPrintable(locale), locale_t(nullptr));
    if (!present)
        QSKIP("the locale is not generated here; tools/install-deps.sh makes it");
    ::freelocale(present);
    TestSupport::TempDir temp;
    const QString me5 = makeMe5(temp);
    QVERIFY(!me5.isEmpty());
    const QString runtime = temp.path(folder);
    QVERIFY(QDir().mkpath(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QProcessEnvironment environment = childReading(me5);
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess child;
    QByteArray told;
    QVERIFY2(readsIn(child, environment, &told), told.constData());
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the signal did not end the run");
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

// Another user of the computer may make a folder under the name the program
// once gave Firebird's lock and temporary files, open to everyone (here, as
// root, that user's own), with links to this user's files under the names
// of Firebird's lock files. Reading an ME5 file leaves it and those files
// alone: Firebird works in a folder made for this run and closed to others.
// Then the session ends; the Firebird client has put its own handlers in
// place of the program's, yet the run ends the ordinary way and removes its
// folder. Where the session ends while the file is read, the reading stops
// at its next row, as at a cancel, and the run ends the ordinary way: the
// client's handler, which would shut its engine down under the reader, is
// not the one that takes the signal.
void TestFirebirdRun::plantedFolderAndEndOfTheSession_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("logout") << int(SIGTERM) << false;
    QTest::newRow("Ctrl+C") << int(SIGINT) << false;
    QTest::newRow("terminal closed") << int(SIGHUP) << false;
    QTest::newRow("logout while reading") << int(SIGTERM) << true;
    QTest::newRow("Ctrl+C while reading") << int(SIGINT) << true;
}

void TestFirebirdRun::plantedFolderAndEndOfTheSession()
{
    QFETCH(int, signal);
    QFETCH(bool, whileReading);
    TestSupport::TempDir temp;
    const QString me5 = makeMe5(temp);
    QVERIFY(!me5.isEmpty());
    const QString planted = temp.path(QStringLiteral("tessro-firebird-%1").arg(::geteuid()));
    QVERIFY(FirebirdFixture::plantLinks(planted));
    QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
    if (::geteuid() == 0)
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    environment.remove(QStringLiteral("FIREBIRD_TMP"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp.path());
    environment.insert(QLatin1String(ChildReads), me5);
    if (whileReading)
        environment.insert(QLatin1String(ChildSignal), QString::number(signal));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(TestSupport::LongWaitMs));
    QByteArray told;
    for (TestSupport::LongWait wait; wait.running() && !told.contains('\n') && child.state() == QProcess::Running;) {
        child.waitForReadyRead(100);
        told += child.readAllStandardOutput();
    }
    if (whileReading)
        QVERIFY2(told.startsWith("stopped: ") && told.contains("das Programm wird beendet"), told.constData());
    else
        QCOMPARE(told, QByteArray("read Pokal\n"));
    if (!whileReading) {
        const QStringList folders = firebirdFolders(temp.path());
        QCOMPARE(folders.size(), 2);
        const QString own = temp.path(folders.at(folders.at(0) == QFileInfo(planted).fileName() ? 1 : 0));
        struct stat runFolder;
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &runFolder), 0);
        QVERIFY(S_ISDIR(runFolder.st_mode));
        QCOMPARE(runFolder.st_uid, ::geteuid());
        QCOMPARE(runFolder.st_mode & 0777, mode_t(0700));
        QVERIFY(QFileInfo::exists(own + QStringLiteral("/fb_init")));
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    }
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the signal did not end the run");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(firebirdFolders(temp.path()), QStringList{QFileInfo(planted).fileName()});
    QVERIFY(FirebirdFixture::plantedLinksUntouched(planted));
}

// Firebird writes its lock files through links it finds in its folder, so a
// folder named by FIREBIRD_LOCK or FIREBIRD_TMP that is not the user's alone
// stops the import before gbak or the engine runs: the user is told which
// folder it is, and the files the planted links point at stay as they were.
void TestFirebirdRun::firebirdFolderNotTheUsersAlone_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("planted");
    QTest::newRow("open to everyone") << QByteArray("FIREBIRD_LOCK") << QStringLiteral("open");
    QTest::newRow("a link") << QByteArray("FIREBIRD_LOCK") << QStringLiteral("link");
    QTest::newRow("a link, named with a slash") << QByteArray("FIREBIRD_TMP") << QStringLiteral("link/");
    QTest::newRow("another user's") << QByteArray("FIREBIRD_LOCK") << QStringLiteral("foreign");
}

void TestFirebirdRun::firebirdFolderNotTheUsersAlone()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, planted);
    if (planted == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    TestSupport::TempDir place;
    const QString me5 = makeMe5(place);
    QVERIFY(!me5.isEmpty());
    const QString folder = place.path(QStringLiteral("firebird"));
    QVERIFY(FirebirdFixture::plantLinks(folder));
    QString named = folder;
    if (planted == QLatin1String("open")) {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    } else if (planted == QLatin1String("foreign")) {
        QVERIFY(::lchown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    } else {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        named = place.path(QStringLiteral("link"));
        QVERIFY(QFile::link(folder, named));
        named += planted.mid(4);
    }
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, place, SheetFixture::variant(QStringLiteral("01.01.2020")),
                               QStringLiteral("Reglement2020.ldb")));
    MeldeListeDB db;
    QVERIFY(ImportFixture::openFresh(db, place, QStringLiteral("Planted.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    const QByteArray previous = qgetenv(variable.constData());
    qputenv(variable.constData(), QFile::encodeName(named));
    QElapsedTimer took;
    took.start();
    ImportDialogFixture::importAsUser(me5, db, rules);
    qputenv(variable.constData(), previous);

    QVERIFY(took.elapsed() < TestSupport::LongWaitMs);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>%1</b>").arg(named))
                 && dialogs.lastText().contains(QLatin1String(variable)),
             qPrintable(dialogs.lastText()));
    QCOMPARE(ImportDialogFixture::counts(db), (ImportDialogFixture::Counts{0, 0, 0, 0}));
    QVERIFY(FirebirdFixture::plantedLinksUntouched(folder));
    DalvoProps::instance()->setDB(nullptr);
}

// A run that read an ME5 file holds two temporary folders, Firebird's and
// the one with the restored person data. Where a cleaner or another user put
// links to folders of the user's in their places during the run, the run's
// end removes the run's own files and nothing in the user's folders. Where
// the run is killed, the folders stay; the next start removes them.
void TestFirebirdRun::temporaryFoldersReplacedOrLeft_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("replaced by links, the run ends") << false;
    QTest::newRow("the run is killed, a start follows") << true;
}

void TestFirebirdRun::temporaryFoldersReplacedOrLeft()
{
    QFETCH(bool, killed);
    TestSupport::TempDir temp;
    const QString me5 = makeMe5(temp);
    QVERIFY(!me5.isEmpty());
    const QString shared = temp.path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    QProcess child;
    QVERIFY(startReading(child, me5, shared));
    QStringList folders = QDir(shared).entryList({QStringLiteral("tessro-*")}, QDir::Dirs);
    QCOMPARE(folders.size(), 2);
    QVERIFY(folders.at(0).startsWith(QLatin1String("tessro-firebird-")));
    QVERIFY(folders.at(1).startsWith(QLatin1String("tessro-me5-")));
    QCOMPARE(QDir(shared + QLatin1Char('/') + folders.at(1)).entryList(QDir::Files), QStringList{"Meldung.mel"});

    if (killed) {
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(TestSupport::LongWaitMs));
        QCOMPARE(QDir(shared).entryList({QStringLiteral("tessro-*")}, QDir::Dirs), folders);
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared));
        const int removed = PrivateTemporaryFolder::removeStale();
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(removed, 2);
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    QStringList userFolders;
    for (const QString &name : qAsConst(folders)) {
        const QString user = temp.path(QStringLiteral("user-") + name);
        userFolders << user;
        QVERIFY(FirebirdFixture::plantLinks(user));
        QVERIFY(QDir().rename(shared + QLatin1Char('/') + name, temp.path(QStringLiteral("moved-") + name)));
        QVERIFY(QFile::link(user, shared + QLatin1Char('/') + name));
    }
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the signal did not end the run");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    for (const QString &user : qAsConst(userFolders))
        QVERIFY(FirebirdFixture::plantedLinksUntouched(user));
    for (const QString &name : qAsConst(folders)) {
        QCOMPARE(QFileInfo(shared + QLatin1Char('/') + name).symLinkTarget(), temp.path(QStringLiteral("user-") + name));
        // The run's own files went, with the restored person data.
        QCOMPARE(QDir(temp.path(QStringLiteral("moved-") + name))
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

// The run's folders live in the user's runtime folder, out of reach of a
// cleaner of the shared temporary folder; the user may still delete them
// (or the end of the session), and so may a script. Where Firebird's folder
// or the one with the restored file is deleted while an ME5 file is read,
// the import ends with a message and the program ends normally: Firebird
// would abort it when it closes the database without its lock folder.
void TestFirebirdRun::folderDeletedDuringTheImport_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("step");
    QTest::newRow("Firebird's folder, reading on") << "tessro-firebird-" << "import";
    QTest::newRow("the restored file's folder, reading on") << "tessro-me5-" << "import";
    QTest::newRow("Firebird's folder, the reading ends") << "tessro-firebird-" << "end";
    QTest::newRow("Firebird's folder, after the reading") << "tessro-firebird-" << "after";
}

void TestFirebirdRun::folderDeletedDuringTheImport()
{
    QFETCH(QString, deleted);
    QFETCH(QString, step);
    TestSupport::TempDir temp;
    const QString me5 = makeMe5(temp);
    QVERIFY(!me5.isEmpty());
    const QString runtime = temp.path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QProcess child;
    QVERIFY(startReading(child, me5, runtime, step));
    const QStringList folders = QDir(runtime).entryList({deleted + QLatin1Char('*')}, QDir::Dirs);
    QCOMPARE(folders.size(), 1);
    // Deleted, as a cleaner does, not moved away.
    QVERIFY(QDir(runtime + QLatin1Char('/') + folders.at(0)).removeRecursively());
    child.write("go on\n");
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the run did not end");
    const QByteArray told = child.readAll();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(told.endsWith("ended\n"), told.constData());
    if (step == QLatin1String("import"))
        QVERIFY2(told.contains("der Import wurde <b>abgebrochen</b>")
                     && told.contains(QFile::encodeName(runtime + QLatin1Char('/') + folders.at(0))),
                 told.constData());
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

// Without a runtime folder of the session, Firebird's folders are made in
// the user's cache folder, which an older program left writable by
// everyone: the cache folder is the user's, so it is closed to others'
// writing, and the file is read.
void TestFirebirdRun::cacheFolderOpenToOthers()
{
    TestSupport::TempDir temp;
    const QString me5 = makeMe5(temp);
    QVERIFY(!me5.isEmpty());
    const QString cache = temp.path(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(cache));
    QCOMPARE(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
    QProcessEnvironment environment = childReading(me5);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    QProcess child;
    const bool read = readsIn(child, environment);
    child.kill();
    child.waitForFinished(TestSupport::LongWaitMs);
    QVERIFY2(read, child.readAllStandardOutput().constData());
    QCOMPARE(TestSupport::fileMode(cache), 0755);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildReads))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestFirebirdRun test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestFirebirdRun.moc"
