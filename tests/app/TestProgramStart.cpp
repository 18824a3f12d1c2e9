#include "TestSupport.h"
#include "db/DatabaseLock.h"
#include "files/DraftFile.h"
#include "net/HttpEngine.h"
#include "registration/MeldeListeDB.h"

#include <QtTest>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's surroundings as a new user on a fresh machine has them, all
// inside the home folder: the per-user folders, the log and the socket.
QProcessEnvironment newUser(const TestSupport::TempDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY",
                             "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The same user on the screen the test runs on (a virtual one in CI), where
// the program shows its boxes.
QProcessEnvironment onScreen(const TestSupport::TempDir &home)
{
    QProcessEnvironment environment = newUser(home);
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Whether a window of exactly that title is shown on the screen.
bool windowShown(const QString &title)
{
    QProcess window;
    window.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    return window.waitForFinished(TestSupport::LongWaitMs)
        && window.readAllStandardOutput().contains("Map State: IsViewable");
}

QString program()
{
    return TestSupport::binaryPath(QStringLiteral("src/app/Tessro2008"));
}

// A run with nobody at the screen, walked through to its end: each box is
// closed, the main window photographed as `shot` and closed. What the run
// wrote on its output; empty when it did not end well within two minutes.
QString runToItsEnd(QProcessEnvironment environment, const QString &shot, const QString &binary = program())
{
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), shot);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(binary, QStringList());
    if (!run.waitForFinished(TestSupport::LongWaitMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
}

QString ownLogName()
{
    return QStringLiteral("Tessro2008-%1.log").arg(::geteuid());
}

// The log a run of the program named last on its output: the one it took.
QString logNamed(const QString &output)
{
    QString name;
    QRegularExpressionMatchIterator match =
        QRegularExpression(QStringLiteral("^open debugfile: (.*)$"), QRegularExpression::MultilineOption)
            .globalMatch(output);
    while (match.hasNext())
        name = match.next().captured(1);
    return name;
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The settings of a user who chose the language and checked for updates
// before: the program asks nothing before its window opens the database.
bool languageChosen(const TestSupport::TempDir &home, const QByteArray &more = QByteArray())
{
    const QString settings = home.path(QStringLiteral(".config/Tessro_Morvik"));
    QFile returning(settings + QStringLiteral("/Tessro2008.conf"));
    return QDir().mkpath(settings) && returning.open(QIODevice::WriteOnly)
        && returning.write("[General]\nLANGUAGE=DE\nlastUpdateCheck=-1\n" + more) > 0;
}

QString settingsFile(const TestSupport::TempDir &home)
{
    return home.path(QStringLiteral(".config/Tessro_Morvik/Tessro2008.conf"));
}

constexpr uid_t otherAccount = 65534;

// A verified installer of a version above the running one in the update
// folder, as a download leaves it: due at the end of the run. No updater
// stands beside the program here, so it does not start. Its path.
QString installerDue(const TestSupport::TempDir &home)
{
    const QString folder = home.path(QStringLiteral("Kunstrad/update"));
    const QString name = QSysInfo::buildCpuArchitecture().contains(QLatin1String("64"))
        ? QStringLiteral("TessroLinux2008_64-99.0.0.tgz")
        : QStringLiteral("TessroLinux2008-99.0.0.tgz");
    const QString installer = folder + QLatin1Char('/') + name;
    const QByteArray bytes("not a package");
    QFile file(installer);
    QFile record(installer + QStringLiteral(".crc32"));
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFileDevice::Permissions(0x7700))
        || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !record.open(QIODevice::WriteOnly))
        return QString();
    file.close();
    record.write(QStringLiteral("%1\n%2\n%3\n").arg(name).arg(bytes.size()).arg(fileCrc32(installer), 0, 16).toUtf8());
    record.close();
    return installer;
}

// The program with its language folders in a folder of its own, and an
// updater beside it (bin/updater) that notes in the home folder whether the
// data database's lock was still there when it started. Its path.
QString programWithNotingUpdater(const TestSupport::TempDir &folder)
{
    const QString built = QFileInfo(program()).absolutePath();
    QDirIterator files(built, {QStringLiteral("Tessro2008"), QStringLiteral("*")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = QDir(built).relativeFilePath(file);
        if (relative != QLatin1String("Tessro2008") && !relative.startsWith(QLatin1String("DE/"))
            && !relative.startsWith(QLatin1String("GB/")))
            continue;
        const QString copy = folder.path(relative);
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return QString();
    }
    const QString updater = folder.path(QStringLiteral("bin/updater"));
    QFile script(updater);
    if (!QDir().mkpath(QFileInfo(updater).path()) || !script.open(QIODevice::WriteOnly)
        || script.write("#!/bin/sh\n"
                        "database=\"$HOME/.local/share/Tessro_Morvik/databases/TessroMelde.ldb\"\n"
                        "if PEER_PROBE=\"$database\" QT_QPA_PLATFORM=offscreen '"
                           + QFile::encodeName(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")))
                           + "' >/dev/null; then saw=held; else saw=free; fi\n"
                        "echo $saw > \"$HOME/updater-saw.part\" && mv \"$HOME/updater-saw.part\" \"$HOME/updater-saw\"\n")
               < 0)
        return QString();
    script.close();
    if (!QFile::setPermissions(updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QString();
    const QString binary = folder.path(QStringLiteral("Tessro2008"));
    return QFile::setPermissions(binary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        ? binary
        : QString();
}

// Whether a start could take the database's lock now.
bool lockFree(const QString &database)
{
    return !DatabaseLock::heldElsewhere(database);
}

} // namespace

// The real program, started as a new user on a fresh machine would start it.
class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void freshUserStartsAndQuits_data();
    void freshUserStartsAndQuits();
    void secondCopyOnOneDatabaseRefused_data();
    void secondCopyOnOneDatabaseRefused();
    void secondStartSpeaksTheUsersLanguage_data();
    void secondStartSpeaksTheUsersLanguage();
    void readOnlyDataFolder();
    void dataKeptFromOtherUsers_data();
    void dataKeptFromOtherUsers();
    void endOfTheSession_data();
    void endOfTheSession();
    void firstStartKeepsItsFilesPrivate_data();
    void firstStartKeepsItsFilesPrivate();
    void draftsOfKilledRunsRemovedAtStart_data();
    void draftsOfKilledRunsRemovedAtStart();
    void settingsOthersCouldWriteAreNotUsed_data();
    void settingsOthersCouldWriteAreNotUsed();
    void logoutInAStartupBox_data();
    void logoutInAStartupBox();
    void logoutWithAnUpdateDue_data();
    void logoutWithAnUpdateDue();
    void updateNotStartedIsToldAtTheNextStart_data();
    void updateNotStartedIsToldAtTheNextStart();
    void sharedFoldersOpenToOthersAreClosed();
    void runWithoutTheHandOverIsTold_data();
    void runWithoutTheHandOverIsTold();
    void installerFindsTheDatabaseLetGo();
};

// Anyone may make a named pipe under the log's name in the shared temporary
// folder before the user's first start: the program never waits on it, logs
// beside it under the user's own name, or, where that is taken too, runs
// without a log and says so.
void TestProgramStart::freshUserStartsAndQuits_data()
{
    QTest::addColumn<QStringList>("pipes");
    QTest::addColumn<QString>("log"); // empty: none
    QTest::newRow("fresh user") << QStringList() << QStringLiteral("Tessro2008.log");
    QTest::newRow("pipe under the log's name") << QStringList{QStringLiteral("Tessro2008.log")} << ownLogName();
    QTest::newRow("pipes under both names") << QStringList{QStringLiteral("Tessro2008.log"), ownLogName()}
                                            << QString();
}

void TestProgramStart::freshUserStartsAndQuits()
{
    QFETCH(QStringList, pipes);
    QFETCH(QString, log);
    TestSupport::TempDir home;
    for (const QString &pipe : pipes)
        QCOMPARE(::mkfifo(QFile::encodeName(home.path(pipe)).constData(), 0666), 0);
    QProcessEnvironment environment = newUser(home);
    const QString shot = home.path(QStringLiteral("first-window.png"));
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), shot);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(::program(), QStringList());
    QVERIFY(program.waitForStarted(TestSupport::LongWaitMs));
    QVERIFY(program.waitForFinished(TestSupport::LongWaitMs));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(output.contains(shot), qPrintable(output));
    const QImage image(shot);
    QVERIFY(image.width() >= 640 && image.height() >= 400);
    QVERIFY(QFileInfo(home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"))).size() > 0);
    if (log.isEmpty()) {
        QVERIFY2(errors.contains(QLatin1String("no debug log")), qPrintable(errors));
    } else {
        QVERIFY(QFileInfo(home.path(log)).isFile());
        QVERIFY(QFileInfo(home.path(log)).size() > 0);
    }
}

void TestProgramStart::secondCopyOnOneDatabaseRefused_data()
{
    QTest::addColumn<bool>("alternative");
    QTest::newRow("standard database") << false;
    // Chosen in an earlier run ("Datei > Öffnen"), say on a shared drive:
    // the lock stands beside it, not beside the standard database.
    QTest::newRow("alternative database") << true;
}

// Where the program finds no place for its socket (here: a cache folder
// whose path is too long for one), a second start on the same data
// database is still refused: it says so, naming the database, with the
// files it was given, and ends, while the first copy works on.
void TestProgramStart::secondCopyOnOneDatabaseRefused()
{
    QFETCH(bool, alternative);
    TestSupport::TempDir home;
    QProcessEnvironment environment = newUser(home);
    const QString cache = home.path(QString(120, QLatin1Char('c')));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    const QString standard = home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"));
    QString database = standard;
    if (alternative) {
        database = home.path(QStringLiteral("Verein/Meldungen.ldb"));
        QVERIFY(QDir().mkpath(QFileInfo(database).path()));
        QVERIFY(languageChosen(home, "ALTERNATIVE_DB=" + database.toUtf8() + '\n'));
    }
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted(TestSupport::LongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!lockFree(database), TestSupport::LongWaitMs);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program(), {home.path(QStringLiteral("Meldung.xml"))});
    QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
    const QString told = QString::fromUtf8(second.readAllStandardError());
    QCOMPARE(second.exitCode(), 1);
    QVERIFY2(told.contains(QLatin1String("arbeitet mit der Datenbank '<b>") + database)
                 && told.contains(QLatin1String("nicht importiert")),
             qPrintable(told));
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(lockFree(standard), alternative);
    first.kill();
    QVERIFY(first.waitForFinished(TestSupport::LongWaitMs));
}

void TestProgramStart::secondStartSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("a copy answers, the database is free") << false;
    QTest::newRow("a copy answers and works on the database") << true;
}

// A user who chose English starts the program a second time, without
// files. The second start asks or tells in English, before any database is
// open; where the running copy works on the database the second one would
// open, it is not offered to start anyway (the lock would refuse it) but
// told that the program runs already.
void TestProgramStart::secondStartSpeaksTheUsersLanguage()
{
    QFETCH(bool, held);
    TestSupport::TempDir home;
    const QProcessEnvironment environment = newUser(home);
    QVERIFY(QDir().mkpath(home.path(QStringLiteral(".config/Tessro_Morvik"))));
    QFile settings(settingsFile(home));
    QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write("[General]\nLANGUAGE=GB\nlastUpdateCheck=-1\n") > 0);
    settings.close();
    const QString database = home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"));

    QProcess first;
    QProcessEnvironment firstEnvironment = environment;
    if (held) {
        first.setProcessEnvironment(firstEnvironment);
        first.start(program(), QStringList());
        QVERIFY(first.waitForStarted(TestSupport::LongWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!lockFree(database), TestSupport::LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path(QStringLiteral(".cache/Tessro_Morvik-run/Tessro2008"))),
                                 TestSupport::LongWaitMs);
    } else {
        firstEnvironment.insert(QStringLiteral("PEER_NAME"), QStringLiteral("Tessro2008"));
        first.setProcessEnvironment(firstEnvironment);
        first.start(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")), QStringList());
        QVERIFY(first.waitForStarted(TestSupport::LongWaitMs));
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += first.readAllStandardOutput()).contains("listening"), TestSupport::LongWaitMs);
    }

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program(), QStringList());
    QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
    const QString told = QString::fromUtf8(second.readAllStandardError());
    QCOMPARE(second.exitCode(), 1);
    if (held) {
        QVERIFY2(told.contains(QLatin1String("is already running and working with the database '<b>") + database),
                 qPrintable(told));
        QVERIFY2(!told.contains(QLatin1String("anyway")), qPrintable(told));
    } else {
        QVERIFY2(told.contains(QLatin1String("Do you want to <b>start the program (again) anyway</b>?")),
                 qPrintable(told));
    }
    QVERIFY2(!told.contains(QLatin1String("Programm")), qPrintable(told));
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(TestSupport::LongWaitMs));
}

// On a shared computer the data folder and the database in it may not be
// written: no copy can change the database, so none takes its lock (nor,
// here, a socket: the cache folder's path is too long for one), and both
// copies run. Each says at its start that the database is write-protected,
// and the second logs beside the first copy's log instead of emptying it.
void TestProgramStart::readOnlyDataFolder()
{
    TestSupport::TempDir home;
    QProcessEnvironment environment = newUser(home);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path(QString(120, QLatin1Char('c'))));
    QVERIFY(languageChosen(home));
    const QString folder = home.path(QStringLiteral(".local/share/Tessro_Morvik/databases"));
    QVERIFY(QDir().mkpath(folder));
    {
        MeldeListeDB db;
        QVERIFY(db.open(folder + QStringLiteral("/TessroMelde.ldb"), false));
    }
    TestSupport::ReadOnlyFolder readOnly(folder);
    if (!readOnly.holds())
        QSKIP("this file system lets the folder take files");
    // The same hold on the file: its contents may not be changed either.
    TestSupport::ReadOnlyFolder readOnlyFile(folder + QStringLiteral("/TessroMelde.ldb"));

    QProcess first;
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), home.path(QStringLiteral("first.png")));
    first.setProcessEnvironment(environment);
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted(TestSupport::LongWaitMs));
    QString firstOutput;
    for (TestSupport::LongWait wait; wait.running() && logNamed(firstOutput).isEmpty();) {
        first.waitForReadyRead(100);
        firstOutput += QString::fromUtf8(first.readAllStandardOutput());
    }
    QProcess second;
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), home.path(QStringLiteral("second.png")));
    second.setProcessEnvironment(environment);
    second.start(program(), QStringList());
    QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
    QVERIFY(first.waitForFinished(TestSupport::LongWaitMs));
    firstOutput += QString::fromUtf8(first.readAllStandardOutput());
    const QString secondOutput = QString::fromUtf8(second.readAllStandardOutput());
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QString firstLog = logNamed(firstOutput);
    const QString secondLog = logNamed(secondOutput);
    QCOMPARE(firstLog, home.path(QStringLiteral("Tessro2008.log")));
    QCOMPARE(secondLog, home.path(ownLogName()));
    for (const QString &log : {firstLog, secondLog}) {
        const QByteArray lines = contents(log);
        QVERIFY2(!lines.contains('\0') && lines.contains("<b>schreibgeschützt") && lines.contains("setLanguage"),
                 lines.constData());
    }
}

void TestProgramStart::dataKeptFromOtherUsers_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("earlier"); // folder and database made open to others by an earlier version
    QTest::newRow("first start, umask 022") << 022 << false;
    QTest::newRow("first start, umask 000") << 0 << false;
    QTest::newRow("earlier start, umask 022") << 022 << true;
}

// The data database holds persons' names, birth dates and addresses: its
// folder and the database are for the user alone
// while the program runs, whatever the umask, and a folder and database
// that others could open before are closed to them.
void TestProgramStart::dataKeptFromOtherUsers()
{
    QFETCH(int, umask);
    QFETCH(bool, earlier);
    TestSupport::TempDir home;
    TestSupport::Umask mask(umask);
    QProcessEnvironment environment = newUser(home);
    QVERIFY(languageChosen(home));
    const QString folder = home.path(QStringLiteral(".local/share/Tessro_Morvik/databases"));
    const QString database = folder + QStringLiteral("/TessroMelde.ldb");
    if (earlier) {
        QVERIFY(QDir().mkpath(folder));
        {
            MeldeListeDB db;
            QVERIFY(db.open(database, false));
        }
        QVERIFY(QFile::setPermissions(database, QFileDevice::Permissions(0x6644)));
        QCOMPARE(TestSupport::fileMode(folder), 0755);
        QCOMPARE(TestSupport::fileMode(database), 0644);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(::program(), QStringList());
    QVERIFY(program.waitForStarted(TestSupport::LongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!lockFree(database) && QFileInfo(database).size() > 0, TestSupport::LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::fileMode(database), 0600, TestSupport::LongWaitMs);
    QCOMPARE(TestSupport::fileMode(folder), 0700);
    program.kill();
    QVERIFY(program.waitForFinished(TestSupport::LongWaitMs));
}

// The session ends (logout: SIGTERM; a closed terminal: SIGHUP; Ctrl+C:
// SIGINT): the program ends the ordinary way, its database closed, and not
// killed where it stands.
void TestProgramStart::endOfTheSession_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("logout") << int(SIGTERM);
    QTest::newRow("terminal closed") << int(SIGHUP);
    QTest::newRow("Ctrl+C") << int(SIGINT);
}

void TestProgramStart::endOfTheSession()
{
    QFETCH(int, signal);
    TestSupport::TempDir home;
    QProcess program;
    program.setProcessEnvironment(newUser(home));
    program.start(::program(), QStringList());
    QVERIFY(program.waitForStarted(TestSupport::LongWaitMs));
    QString output;
    for (TestSupport::LongWait wait; wait.running() && logNamed(output).isEmpty();) {
        program.waitForReadyRead(100);
        output += QString::fromUtf8(program.readAllStandardOutput());
    }
    QVERIFY2(!logNamed(output).isEmpty(), qPrintable(output));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The program ends without taking its windows apart, and without the
    // exit handlers that would write the log's last lines.
    const QByteArray log = contents(logNamed(output));
    QVERIFY(log.contains("quitting on a signal"));
    QVERIFY2(log.trimmed().endsWith("the session ends: the database is closed, the windows are left as they are"),
             log.right(400).constData());
}

void TestProgramStart::firstStartKeepsItsFilesPrivate_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("olderFolders"); // an older version left them open to everyone
    QTest::newRow("umask 000") << 0 << false;
    QTest::newRow("umask 002") << 02 << false;
    QTest::newRow("folders an older version left open to all") << 022 << true;
}

// What the program makes for its user holds names and birth dates, or
// steers what it opens and starts: whatever the umask, its folders are the
// user's alone (as the XDG base directory rules ask), its settings and
// database are read and written by the user only, and nothing it made (its
// debug log included) can be read or changed by others. A first start,
// walked through to its end, makes them all (the update folder at the end).
void TestProgramStart::firstStartKeepsItsFilesPrivate()
{
    QFETCH(int, umask);
    QFETCH(bool, olderFolders);
    TestSupport::TempDir home;
    TestSupport::TempDir shots;
    const QStringList ownFolders{".local/share/Tessro_Morvik", ".local/share/Tessro_Morvik/databases",
                                 ".cache/Tessro_Morvik-run", ".config/Tessro_Morvik", "Kunstrad", "Kunstrad/update"};
    for (const QString &folder : ownFolders) {
        if (!olderFolders)
            break;
        QVERIFY(QDir().mkpath(home.path(folder)));
        QCOMPARE(::chmod(QFile::encodeName(home.path(folder)).constData(), 0777), 0);
    }
    const auto entries = [&home] {
        QStringList found;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    const QStringList before = entries();
    TestSupport::Umask mask(umask);
    QVERIFY(!runToItsEnd(newUser(home), shots.path(QStringLiteral("first-window.png"))).isEmpty());

    // The folders around the program's own are made by the program only on
    // a fresh machine.
    for (const char *folder : {".local", ".local/share", ".cache", ".config"}) {
        if (!olderFolders)
            QVERIFY2(TestSupport::fileMode(home.path(QString::fromLatin1(folder))) == 0700, folder);
    }
    for (const QString &folder : ownFolders)
        QVERIFY2(TestSupport::fileMode(home.path(folder)) == 0700, qPrintable(folder));
    QCOMPARE(TestSupport::fileMode(settingsFile(home)), 0600);
    QCOMPARE(TestSupport::fileMode(home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"))),
             0600);
    for (const QString &entry : entries()) {
        struct stat info;
        QVERIFY(::lstat(QFile::encodeName(entry).constData(), &info) == 0);
        // What stood before keeps its read rights: the test made it.
        const mode_t closed = before.contains(entry) ? (S_IWGRP | S_IWOTH) : (S_IRWXG | S_IRWXO);
        QVERIFY2(S_ISLNK(info.st_mode) || (info.st_mode & closed) == 0, qPrintable(entry));
    }
}

void TestProgramStart::draftsOfKilledRunsRemovedAtStart_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("stays");
    const QString draft = DraftFile::newDraftName(QStringLiteral("Meldung.xml"));
    QTest::newRow("a draft of an export") << "Kunstrad" << draft << "old" << false;
    QTest::newRow("a draft of a backup in the data folder")
        << ".local/share/Tessro_Morvik/databases" << DraftFile::newDraftName(QStringLiteral("Sicherung.ldb")) << "old"
        << false;
    QTest::newRow("a draft in a folder the program does not know") << "Briefe" << draft << "old" << true;
    QTest::newRow("a draft a running writer holds") << "Kunstrad" << draft << "held" << true;
    QTest::newRow("a file of the user's named alike") << "Kunstrad" << ".Meldung.backup.xml" << "old" << true;
    QTest::newRow("a file of the user's named like a draft without its mark")
        << "Kunstrad" << ".notes.tessro-abcdef.txt" << "old" << true;
    QTest::newRow("a link named like a draft") << "Kunstrad" << draft << "link" << true;
    QTest::newRow("another account's file named like a draft") << "Kunstrad" << draft << "foreign" << true;
}

// A run killed while it wrote an export or a backup left the file's draft
// beside it. The next start removes such drafts of the user's from the
// program's own folders, and nothing else.
void TestProgramStart::draftsOfKilledRunsRemovedAtStart()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, stays);
    if (kind == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a file to another account");
    TestSupport::TempDir home;
    TestSupport::TempDir shots;
    QVERIFY(QDir().mkpath(home.path(folder)));
    const QString planted = home.path(folder + QLatin1Char('/') + name);
    const QString mine = home.path(QStringLiteral("Brief.txt"));
    QFile own(mine);
    QVERIFY(own.open(QIODevice::WriteOnly) && own.write("the user's own file\n") > 0);
    own.close();
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(mine, planted));
    } else {
        QFile cut(planted);
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write("<Meldung>") > 0);
    }
    if (kind == QLatin1String("foreign"))
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), otherAccount, otherAccount), 0);
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(planted).constData(), anHourAgo, AT_SYMLINK_NOFOLLOW), 0);
    QFile held(planted);
    if (kind == QLatin1String("held"))
        QVERIFY(held.open(QIODevice::ReadOnly) && ::flock(held.handle(), LOCK_EX | LOCK_NB) == 0);
    QVERIFY(!runToItsEnd(newUser(home), shots.path(QStringLiteral("window.png"))).isEmpty());

    QCOMPARE(QFileInfo(planted).isSymLink() || QFileInfo::exists(planted), stays);
    QCOMPARE(contents(mine), QByteArray("the user's own file\n"));
}

void TestProgramStart::settingsOthersCouldWriteAreNotUsed_data()
{
    QTest::addColumn<bool>("otherAccountsFile"); // else the user's own, open to all
    QTest::newRow("settings others may change") << false;
    QTest::newRow("settings of another account") << true;
}

// Another account that could write the settings has named a database of
// its own there: the program neither reads nor keeps those settings. It
// says so, sets them aside and works on the user's own database, and
// leaves the other account's folder alone.
void TestProgramStart::settingsOthersCouldWriteAreNotUsed()
{
    QFETCH(bool, otherAccountsFile);
    if (otherAccountsFile && ::geteuid() != 0)
        QSKIP("only root can give a file to another account");
    TestSupport::TempDir home;
    TestSupport::TempDir other;
    QVERIFY(QFile::setPermissions(other.path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(languageChosen(home, "ALTERNATIVE_DB=" + QFile::encodeName(other.path(QStringLiteral("their.ldb"))) + '\n'));
    const QByteArray settings = QFile::encodeName(settingsFile(home));
    QCOMPARE(::chmod(settings.constData(), 0666), 0);
    if (otherAccountsFile)
        QCOMPARE(::chown(settings.constData(), otherAccount, otherAccount), 0);
    const QString output = runToItsEnd(newUser(home), other.path(QStringLiteral("window.png")));
    QVERIFY(!output.isEmpty());

    QCOMPARE(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"window.png"});
    QVERIFY(QFileInfo(home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"))).size() > 0);
    const QStringList aside = QDir(home.path(QStringLiteral(".config/Tessro_Morvik")))
                                  .entryList({QStringLiteral("Tessro2008.conf.untrusted-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    const QByteArray log = contents(logNamed(output));
    QVERIFY2(log.contains("werden deshalb nicht verwendet") && log.contains(aside.first().toUtf8()), log.constData());
    QCOMPARE(TestSupport::fileMode(settingsFile(home)), 0600);
    QVERIFY(!contents(settingsFile(home)).contains("ALTERNATIVE_DB"));
}

void TestProgramStart::logoutInAStartupBox_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: a new user
    QTest::addColumn<QString>("box");         // the title of the box that is open
    QTest::newRow("language question of the first start") << QByteArray() << "Sprache / Language";
    QTest::newRow("alternative database notice") << QByteArray("ALTERNATIVE_DB=%1\n") << "Tessro2008";
}

// A logout while a box of the start is open ends the program within
// seconds, the ordinary way: it does not go on into its main window, and
// stores no answer it was not given.
void TestProgramStart::logoutInAStartupBox()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, box);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("the program shows its boxes on a screen only: app/TestProgramStart-screen runs this on one");
    TestSupport::TempDir home;
    if (!settings.isEmpty())
        QVERIFY(languageChosen(home, QString::fromUtf8(settings).arg(home.path(QStringLiteral("alternative.ldb"))).toUtf8()));
    QProcess program;
    program.setProcessEnvironment(onScreen(home));
    program.start(::program(), QStringList());
    QVERIFY(program.waitForStarted(TestSupport::LongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(box), TestSupport::LongWaitMs);
    QVERIFY(!windowShown(QStringLiteral("Tessro2008 - Qt")));

    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QElapsedTimer ending;
    ending.start();
    QVERIFY2(program.waitForFinished(TestSupport::LongWaitMs), "the program runs on after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY(contents(logNamed(output)).contains("quitting on a signal"));
    if (settings.isEmpty())
        QVERIFY(!contents(settingsFile(home)).contains("LANGUAGE"));
}

void TestProgramStart::logoutWithAnUpdateDue_data()
{
    QTest::addColumn<bool>("otherAccounts"); // the installer was planted by another account
    QTest::newRow("installer that does not start") << false;
    QTest::newRow("installer of another account") << true;
}

// The session ends with an installer due at the end of the run: the
// program ends within seconds, on a screen where its boxes would wait for
// a click, and lets go of its database before anything else, so that the
// user's next login starts it. The installer is kept for a later end.
void TestProgramStart::logoutWithAnUpdateDue()
{
    QFETCH(bool, otherAccounts);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("the program shows its boxes on a screen only: app/TestProgramStart-screen runs this on one");
    if (otherAccounts && ::geteuid() != 0)
        QSKIP("only root can give a file to another account");
    TestSupport::TempDir home;
    QVERIFY(languageChosen(home));
    const QString installer = installerDue(home);
    QVERIFY(!installer.isEmpty());
    if (otherAccounts)
        QCOMPARE(::chown(QFile::encodeName(installer).constData(), otherAccount, otherAccount), 0);
    const QString database = home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"));
    QProcess program;
    program.setProcessEnvironment(onScreen(home));
    program.start(::program(), QStringList());
    QVERIFY(program.waitForStarted(TestSupport::LongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(QStringLiteral("Tessro2008 - Qt")), TestSupport::LongWaitMs);
    QVERIFY(!lockFree(database));

    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY2(program.waitForFinished(TestSupport::LongWaitMs), "the program runs on after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(lockFree(database));
    QVERIFY(QFileInfo::exists(installer));
    const QByteArray log = contents(logNamed(QString::fromUtf8(program.readAllStandardOutput())));
    QVERIFY2(log.contains("quitting on a signal") && log.contains("the update is not installed now"), log.constData());
}

void TestProgramStart::updateNotStartedIsToldAtTheNextStart_data()
{
    QTest::addColumn<bool>("changed"); // the installer changed since its verification
    QTest::addColumn<QByteArray>("told");
    QTest::newRow("installer that does not start") << false << QByteArray("konnte nicht gestartet werden");
    QTest::newRow("installer not as verified") << true << QByteArray("nach dem Herunterladen gepr");
}

// An installer that does not start, or is not started, at a normal end:
// the end shows nothing and waits for nothing; the next start tells why,
// once.
void TestProgramStart::updateNotStartedIsToldAtTheNextStart()
{
    QFETCH(bool, changed);
    QFETCH(QByteArray, told);
    TestSupport::TempDir home;
    TestSupport::TempDir shots;
    QVERIFY(languageChosen(home));
    const QString installer = installerDue(home);
    QVERIFY(!installer.isEmpty());
    QFile package(installer);
    if (changed)
        QVERIFY(package.open(QIODevice::Append) && package.write("!") == 1 && package.flush());
    package.close();
    const QString first = runToItsEnd(newUser(home), shots.path(QStringLiteral("first.png")));
    QVERIFY(!first.isEmpty());
    QVERIFY(contents(logNamed(first)).contains("told at the next start"));
    // The user has since removed it: only the held word can tell of it.
    QVERIFY(QFile::remove(installer));
    const QString second = runToItsEnd(newUser(home), shots.path(QStringLiteral("second.png")));
    QVERIFY(!second.isEmpty());
    const QByteArray secondLog = contents(logNamed(second));
    QVERIFY2(secondLog.contains(told), secondLog.constData());
    const QString third = runToItsEnd(newUser(home), shots.path(QStringLiteral("third.png")));
    QVERIFY(!contents(logNamed(third)).contains(told));
}

// An older program, or the user, left the folders the program's files lie
// in (~/.local, ~/.config, ~/.cache, below the XDG variables) writable by
// everyone. They are the user's, and hold every other program's data as
// well: the start takes others' write right from them (and only that), says
// so once, and makes and uses the data database there. It never advises to
// remove one of them.
void TestProgramStart::sharedFoldersOpenToOthersAreClosed()
{
    TestSupport::TempDir home;
    QProcessEnvironment environment = newUser(home);
    const QStringList shared{QStringLiteral(".local"), QStringLiteral(".local/share"), QStringLiteral(".config"),
                             QStringLiteral(".cache")};
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path(QStringLiteral(".cache")));
    QVERIFY(languageChosen(home));
    for (const QString &folder : shared) {
        QVERIFY(QDir().mkpath(home.path(folder)));
        QCOMPARE(::chmod(QFile::encodeName(home.path(folder)).constData(), 0777), 0);
    }
    TestSupport::TempDir shots;
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), shots.path(QStringLiteral("window.png")));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program(), QStringList());
    QVERIFY(run.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    const QString errors = QString::fromUtf8(run.readAllStandardError());

    QVERIFY(QFileInfo(home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"))).size() > 0);
    for (const QString &folder : shared)
        QVERIFY2(TestSupport::fileMode(home.path(folder)) == 0755, qPrintable(folder));
    QCOMPARE(TestSupport::fileMode(home.path(QStringLiteral(".cache/Tessro_Morvik-run"))), 0700);
    const QByteArray log = contents(logNamed(output));
    QCOMPARE(log.count("<b>Schreibrecht</b>"), 1);
    for (const QString &folder : shared)
        QVERIFY2(log.contains("<li>" + QFile::encodeName(home.path(folder)) + "</li>"), log.constData());
    QVERIFY2(!log.contains("Entfernen Sie"), log.constData());
    // The single-instance socket had its folder.
    QVERIFY2(errors.contains(home.path(QStringLiteral(".cache/Tessro_Morvik-run/Tessro2008"))), qPrintable(errors));
}

void TestProgramStart::runWithoutTheHandOverIsTold_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("way");
    QTest::newRow("German") << QByteArray("DE") << QStringLiteral("für die Verbindung zu einem zweiten Start")
                            << QStringLiteral("gehört dem Benutzer") << QStringLiteral("„%1“")
                            << QStringLiteral("über das Menü");
    QTest::newRow("English") << QByteArray("GB") << QStringLiteral("for the connection to a second start")
                             << QStringLiteral("belongs to the user") << QStringLiteral("“%1”")
                             << QStringLiteral("through the menu");
}

// Where the user's cache folder belongs to another account, the program has
// no folder of the user's alone for its single-instance socket. It still
// runs, but says so, names the folder and what stands in the way, and how
// files reach it meanwhile: a file given to a second start would else be
// lost without a word. The whole box speaks the user's language.
void TestProgramStart::runWithoutTheHandOverIsTold()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, frame);
    QFETCH(QString, cause);
    QFETCH(QString, named);
    QFETCH(QString, way);
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    TestSupport::TempDir home;
    const QString cache = home.path(QStringLiteral(".cache"));
    QVERIFY(QDir().mkpath(home.path(QStringLiteral(".config/Tessro_Morvik"))) && QDir().mkpath(cache));
    QFile settings(settingsFile(home));
    QVERIFY(settings.open(QIODevice::WriteOnly)
            && settings.write("[General]\nLANGUAGE=" + language + "\nlastUpdateCheck=-1\n") > 0);
    settings.close();
    QCOMPARE(::chown(QFile::encodeName(cache).constData(), otherAccount, otherAccount), 0);
    TestSupport::TempDir shots;
    const QString output = runToItsEnd(newUser(home), shots.path(QStringLiteral("window.png")));
    QVERIFY(!output.isEmpty());

    const QString log = QString::fromUtf8(contents(logNamed(output)));
    const int told = log.indexOf(frame);
    QVERIFY2(told > 0, qPrintable(log));
    const QString box = log.mid(told, 1200);
    QVERIFY2(box.contains(named.arg(cache)) && box.contains(cause) && box.contains(way), qPrintable(box));
}

// The installer due at the end of a run starts once the program has let go
// of its database: the new version it installs, or the user starting the
// program again meanwhile, finds the database free.
void TestProgramStart::installerFindsTheDatabaseLetGo()
{
    TestSupport::TempDir home;
    TestSupport::TempDir folder;
    TestSupport::TempDir shots;
    const QString binary = programWithNotingUpdater(folder);
    QVERIFY(!binary.isEmpty());
    QVERIFY(languageChosen(home));
    QVERIFY(!installerDue(home).isEmpty());
    const QString output = runToItsEnd(newUser(home), shots.path(QStringLiteral("window.png")), binary);
    QVERIFY(!output.isEmpty());

    const QString saw = home.path(QStringLiteral("updater-saw"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saw), TestSupport::LongWaitMs);
    QCOMPARE(contents(saw), QByteArray("free\n"));
    // In the run's own order: the lock went before the installer started.
    const QByteArray log = contents(logNamed(output));
    const int letGo = log.indexOf("database lock let go");
    const int started = log.indexOf("UpdaterLauncher::start");
    QVERIFY2(started > 0 && log.mid(started, 400).contains(" true"), log.constData());
    QVERIFY2(letGo > 0 && letGo < started, log.constData());
}

QTEST_MAIN(TestProgramStart)
#include "TestProgramStart.moc"
