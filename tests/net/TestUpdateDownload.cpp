#include "TestSupport.h"
#include "net/HttpUpdateChecker.h"
#include "net/ProgressWindow.h"

#include "UpdateFixture.h"

#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace UpdateFixture;

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void download_data();
    void download();
    void progressFollowsTheDownload();
    void progressWindowEndsWithTheChecker();
    void noInstallerForTheSystem();
    void unparsableVersionIsRefused_data();
    void unparsableVersionIsRefused();
    void install_data();
    void install();
    void refusedInstallerIsToldAtTheNextStart_data();
    void refusedInstallerIsToldAtTheNextStart();
    void installerOthersCouldChangeIsNotStarted_data();
    void installerOthersCouldChangeIsNotStarted();
    void noDownloadIntoAFolderOfAnotherAccount();

private:
    QString base() const { return QFileInfo(HttpUpdateChecker::installerFileName()).completeBaseName(); }
    QString inUpdateDir(const QString &name) const { return HttpUpdateChecker::updateDir() + name; }
    void writeFile(const QString &path, const QByteArray &bytes) const;
    // A downloaded installer, with the record of its verification when asked.
    void writeInstaller(const QString &path, bool record) const;
    // A program folder whose bin/updater notes what it was to install.
    void writeUpdater(const TestSupport::TempDir &program) const;
    // The program's end in that program folder: what was started, or empty
    // (waited for a while when a start is expected).
    QString installAtTheEnd(const TestSupport::TempDir &program, bool expected) const;

    ServerEnvironment m_environment;
    LocalHttpServer *m_server = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
};

void TestUpdateDownload::initTestCase()
{
    QString error;
    QVERIFY2(m_environment.prepare(&error), qPrintable(error));
}

void TestUpdateDownload::init()
{
    clearSettings();
    QDir(HttpUpdateChecker::updateDir()).removeRecursively();
    QVERIFY((m_server = m_environment.startServer()));
    m_dialogs = new TestSupport::ScriptedDialogs;
}

void TestUpdateDownload::cleanup()
{
    m_environment.stopServer();
    delete m_dialogs;
}

void TestUpdateDownload::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestUpdateDownload::writeInstaller(const QString &path, bool record) const
{
    writeFile(path, "installer " + QFileInfo(path).fileName().toUtf8());
    if (record) {
        writeFile(path + ".crc32", QStringLiteral("%1\n%2\n%3\n")
                                       .arg(QFileInfo(path).fileName())
                                       .arg(QFileInfo(path).size())
                                       .arg(fileCrc32(path), 0, 16)
                                       .toUtf8());
    }
}

void TestUpdateDownload::writeUpdater(const TestSupport::TempDir &program) const
{
    QVERIFY(QDir(program.path()).mkdir("bin"));
    const QString updater = program.path("bin/updater");
    writeFile(updater, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/../started.txt\"\n");
    QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TestUpdateDownload::installAtTheEnd(const TestSupport::TempDir &program, bool expected) const
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(program.path());
    HttpUpdateChecker::checkInstallUpdate();
    QDir::setCurrent(previous);
    const QString marker = program.path("started.txt");
    // The updater starts detached and notes its start once it runs.
    if (expected) {
        for (TestSupport::LongWait wait; wait.running() && QFileInfo(marker).size() == 0;)
            QTest::qWait(50);
    } else {
        QTest::qWait(100);
    }
    QFile file(marker);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestUpdateDownload::download_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("sideFile"); // %1 name, %2 size, %3 crc; empty: none on the server
    QTest::addColumn<int>("installerStatus");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("kept");      // the installer's name afterwards, %1 = base name
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString good = QStringLiteral("%1\n%2\n%3\n");
    const QString versioned = QStringLiteral("%1-4.4.7.tgz");
    const QString plain = QStringLiteral("%1.tgz");
    const QString failed = QStringLiteral("Beim Herunterladen der benötigten Updatedatei ist ein Fehler aufgetreten.");
    QTest::newRow("verified over https") << "https" << good << 200 << "4.4.7" << versioned << "Update"
                                         << "wird jetzt geschlossen";
    QTest::newRow("name line with blanks") << "https" << "%1   \r\n %2 \r\n%3\r\n" << 200 << "4.4.7" << versioned
                                           << "Update" << "wird jetzt geschlossen";
    // A download that fails its check is removed: beside the installers
    // kept for the user it would look like one of them.
    QTest::newRow("wrong CRC") << "https" << "%1\n%2\n1%3\n" << 200 << "4.4.7" << QString() << "Download" << failed;
    QTest::newRow("wrong size") << "https" << "%1\n1%2\n%3\n" << 200 << "4.4.7" << QString() << "Download" << failed;
    QTest::newRow("side file for another name")
        << "https" << "TessroInstall2008.exe\n%2\n%3\n" << 200 << "4.4.7" << QString() << "Download" << failed;
    QTest::newRow("no side file") << "https" << QString() << 200 << "4.4.7" << QString() << "Download" << failed;
    // The side file announces 4096 bytes: the installer's 10 KiB are cut off.
    QTest::newRow("installer larger than announced")
        << "https" << "%1\n4096\n%3\n" << 200 << "4.4.7" << QString() << "Download"
        << "fehlgeschlagen.</b><br><br>Die Antwort des Servers ist größer als erwartet (mehr als 4 kB)";
    QTest::newRow("over plain http") << "http" << good << 200 << "4.4.7" << plain << "Update"
                                     << "ohne gesicherte Verbindung (https)";
    QTest::newRow("version with a word after it") << "https" << good << 200 << "4.4.7 beta"
                                                  << "%1-4.4.7_beta.tgz" << "Update" << "wird jetzt geschlossen";
    QTest::newRow("download fails") << "https" << good << 404 << "4.4.7" << QString() << "Download"
                                    << "Das Herunterladen der benötigten Updatedatei ist fehlgeschlagen.";
}

void TestUpdateDownload::download()
{
    QFETCH(QString, scheme);
    QFETCH(QString, sideFile);
    QFETCH(int, installerStatus);
    QFETCH(QString, version);
    QFETCH(QString, kept);
    QFETCH(QString, title);
    QFETCH(QString, message);
    const QByteArray body = installerBody();
    routeInstaller(m_server, body, sideFile, installerStatus);
    NetConfig::setServerBase(m_server->base().replace("http:", scheme + ":"));
    // A stale file of the versioned name is replaced.
    writeFile(inUpdateDir(base() + "-4.4.7.tgz"), "stale");
    QWidget mainWindow;
    mainWindow.show();

    HttpUpdateChecker checker;
    checker.setCloseDelayMs(10);
    checker.downloadUpdate(version);
    // A failing request is sent three times, over TLS in the https rows;
    // in a sanitizer build that takes several seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), 1, TestSupport::LongWaitMs);
    QCOMPARE(m_dialogs->lastTitle(), title);
    QVERIFY2(m_dialogs->lastText().contains(message), qPrintable(m_dialogs->lastText()));
    const bool good = message.contains("geschlossen");
    QTRY_COMPARE_WITH_TIMEOUT(mainWindow.isVisible(), !good, TestSupport::LongWaitMs);
    QCOMPARE(m_server->targets().first(), "/download.php?file=" + HttpUpdateChecker::installerFileName().toUtf8());
    for (const ReceivedRequest &request : m_server->requests)
        QCOMPARE(request.tls, scheme == "https");

    QStringList expected{base() + "-4.4.7.tgz"};
    if (!kept.isEmpty() && kept.arg(base()) != expected.first())
        expected.append(kept.arg(base()));
    if (good)
        expected.append(kept.arg(base()) + ".crc32");
    expected.sort(Qt::CaseInsensitive);
    // A download that fails for good may leave the chunks it wrote in the
    // engine's partial file, which the next download deletes.
    QStringList files = QDir(HttpUpdateChecker::updateDir()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (installerStatus != 200)
        files.removeOne(HttpUpdateChecker::installerFileName() + QLatin1String(".part"));
    QCOMPARE(files, expected);
    if (!kept.isEmpty()) {
        QFile installer(inUpdateDir(kept.arg(base())));
        QVERIFY(installer.open(QIODevice::ReadOnly));
        QCOMPARE(installer.readAll(), body);
    }
}

void TestUpdateDownload::progressFollowsTheDownload()
{
    const QByteArray body = installerBody();
    routeInstaller(m_server, body, QStringLiteral("%1\n%2\n%3\n"));
    m_server->route(archivePath(), LocalResponse{200, body, "application/octet-stream", false, 4500, 10});
    HttpUpdateChecker checker;
    checker.setCloseDelayMs(100000);
    checker.downloadUpdate("4.4.7");
    QVERIFY(checker.progress()->isVisible());
    QCOMPARE(checker.progress()->bar->maximum(), 0);
    QList<int> values;
    connect(HttpEngine::instance(), &HttpEngine::downloadProgress, this,
            [&] { values.append(checker.progress()->bar->value()); });
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), 1, TestSupport::LongWaitMs);
    QCOMPARE(checker.progress()->bar->maximum(), body.size());
    QVERIFY(!values.isEmpty());
    QVERIFY(values.first() >= 4096);
    QVERIFY(checker.progress()->isHidden());
}

// The progress window is a window of its own, without parent: the checker
// that made it takes it along, shown or hidden.
void TestUpdateDownload::progressWindowEndsWithTheChecker()
{
    routeInstaller(m_server, installerBody(), QStringLiteral("%1\n%2\n%3\n"));
    auto *checker = new HttpUpdateChecker;
    checker->setCloseDelayMs(100000);
    checker->downloadUpdate("4.4.7");
    const QPointer<ProgressWindow> window = checker->progress();
    QVERIFY(window && window->isVisible());
    delete checker;
    QVERIFY(window.isNull());
}

void TestUpdateDownload::noInstallerForTheSystem()
{
    QCoreApplication::setApplicationName(QStringLiteral("OtherProgram"));
    HttpUpdateChecker checker;
    checker.downloadUpdate("4.4.7");
    HttpUpdateChecker::checkInstallUpdate();
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Für dieses Betriebssystem ist keine Update bekannt."));
    QTest::qWait(20);
    QCOMPARE(m_server->requests.size(), 0);
}

void TestUpdateDownload::unparsableVersionIsRefused_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("path before the number") << "../../4.4.7 x";
    QTest::newRow("path after the number") << "4.4.7/../x";
    QTest::newRow("markup") << "4.5<img src=x>";
    QTest::newRow("two dots") << "4.4.7..";
    QTest::newRow("no number") << "neu";
}

// A version text that cannot name an installer is refused before anything
// is asked of the server.
void TestUpdateDownload::unparsableVersionIsRefused()
{
    QFETCH(QString, version);
    routeInstaller(m_server, installerBody(), QStringLiteral("%1\n%2\n%3\n"));
    HttpUpdateChecker checker;
    checker.downloadUpdate(version);
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Update"));
    QVERIFY2(m_dialogs->lastText().contains("keine gültige Versionsangabe"), qPrintable(m_dialogs->lastText()));
    QVERIFY(m_dialogs->lastText().contains(version.toHtmlEscaped()));
    QVERIFY(!checker.progress());
    QTest::qWait(50);
    QCOMPARE(m_server->requests.size(), 0);
    QCOMPARE(QDir(HttpUpdateChecker::updateDir()).entryList(QDir::Files), QStringList());
}

void TestUpdateDownload::install_data()
{
    // Names: %1 = the installer's base name; "+" after a name writes the
    // record of a verified download beside it, "!" then changes the file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("started");
    QTest::newRow("older deleted") << QStringList{"%1-4.4.5.tgz+"} << QStringList{} << QString();
    QTest::newRow("same kept") << QStringList{"%1-4.4.6.tgz+"}
                               << QStringList{"%1-4.4.6.tgz", "%1-4.4.6.tgz.crc32"} << QString();
    QTest::newRow("newer started") << QStringList{"%1-4.4.7.tgz+"}
                                   << QStringList{"%1-4.4.7.tgz", "%1-4.4.7.tgz.crc32"} << "%1-4.4.7.tgz";
    QTest::newRow("partial download deleted") << QStringList{"%1-4.4.7.tgz.part"} << QStringList{} << QString();
    QTest::newRow("plain download left alone") << QStringList{"%1.tgz", "%1.tgz.part"}
                                               << QStringList{"%1.tgz", "%1.tgz.part"} << QString();
    QTest::newRow("greatest of two by version")
        << QStringList{"%1-4.4.10.tgz+", "%1-4.4.9.tgz+"}
        << QStringList{"%1-4.4.10.tgz", "%1-4.4.10.tgz.crc32", "%1-4.4.9.tgz", "%1-4.4.9.tgz.crc32"}
        << "%1-4.4.10.tgz";
    QTest::newRow("tampered installer not started")
        << QStringList{"%1-4.4.7.tgz+!"} << QStringList{"%1-4.4.7.tgz", "%1-4.4.7.tgz.crc32"} << QString();
    QTest::newRow("installer without record not started")
        << QStringList{"%1-4.4.7.tgz"} << QStringList{"%1-4.4.7.tgz"} << QString();
    QTest::newRow("other suffix left alone") << QStringList{"%1-4.4.7.exe"} << QStringList{"%1-4.4.7.exe"}
                                             << QString();
}

void TestUpdateDownload::install()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, remaining);
    QFETCH(QString, started);
    TestSupport::TempDir program;
    writeUpdater(program);
    for (const QString &entry : files) {
        QString name = entry;
        const bool tamper = name.endsWith('!');
        name.remove('!');
        const bool record = name.endsWith('+');
        name.remove('+');
        const QString path = inUpdateDir(name.arg(base()));
        writeInstaller(path, record);
        if (tamper)
            writeFile(path, "installer " + name.toUtf8() + " with a changed byte");
    }
    QCOMPARE(installAtTheEnd(program, !started.isEmpty()), started.isEmpty() ? QString() : inUpdateDir(started.arg(base())));
    QStringList expected;
    for (const QString &name : remaining)
        expected.append(name.arg(base()));
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(QDir(HttpUpdateChecker::updateDir()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), expected);
}

void TestUpdateDownload::refusedInstallerIsToldAtTheNextStart_data()
{
    // As in install(): "+" writes the record, "!" then changes the file.
    QTest::addColumn<QString>("file");
    QTest::newRow("changed since its verification") << "%1-4.4.7.tgz+!";
    QTest::newRow("without its record") << "%1-4.4.7.tgz";
    QTest::newRow("record of another file") << "%1-4.4.7.tgz+";
}

// An installer due at the end of the run that is not the one verified after
// its download is not started; the end of the run shows nothing, and the
// next start tells it once, with what to do. The file stays.
void TestUpdateDownload::refusedInstallerIsToldAtTheNextStart()
{
    QFETCH(QString, file);
    TestSupport::TempDir program;
    writeUpdater(program);
    const bool record = file.contains('+');
    const QString installer = inUpdateDir(QString(file).remove('+').remove('!').arg(base()));
    writeInstaller(installer, record);
    if (file.endsWith('!'))
        writeFile(installer, "installer with a changed byte");
    if (QTest::currentDataTag() == QByteArray("record of another file"))
        writeFile(installer + ".crc32", "TessroOther.tgz\n5\n0\n");

    QCOMPARE(installAtTheEnd(program, false), QString());
    QCOMPARE(m_dialogs->count(), 0);
    HttpUpdateChecker::tellHeldInstallRefusal(nullptr);
    HttpUpdateChecker::tellHeldInstallRefusal(nullptr);
    QCOMPARE(m_dialogs->count(), 1);
    const QString told = m_dialogs->lastText();
    QVERIFY2(told.contains(installer) && told.contains(QStringLiteral("nicht gestartet"))
                 && told.contains(QStringLiteral("erneut herunter")),
             qPrintable(told));
    QVERIFY(QFile::exists(installer));
}

void TestUpdateDownload::installerOthersCouldChangeIsNotStarted_data()
{
    QTest::addColumn<QString>("changed"); // "installer", "record" or "folder"
    QTest::addColumn<bool>("otherAccount"); // it belongs to another account; else others may write it
    QTest::newRow("installer others may change") << "installer" << false;
    QTest::newRow("record others may change") << "record" << false;
    QTest::newRow("installer of another account") << "installer" << true;
    QTest::newRow("update folder of another account") << "folder" << true;
    QTest::newRow("a link of another account in place of the update folder") << "link" << true;
    QTest::newRow("a link in place of the update folder") << "link" << false;
    QTest::newRow("the folder above of another account") << "above" << true;
}

// Another account that could put an installer with a matching record into
// the update folder would have the program start it: an installer is
// started only from a folder that is the user's alone, and only when
// nobody else could have changed it or its record. The files stay as they
// are. The end of the run shows nothing: the user is told once, at the
// next start.
void TestUpdateDownload::installerOthersCouldChangeIsNotStarted()
{
    QFETCH(QString, changed);
    QFETCH(bool, otherAccount);
    if (otherAccount && ::geteuid() != 0)
        QSKIP("only root can give a file to another account");
    TestSupport::TempDir program;
    writeUpdater(program);
    const QString installer = inUpdateDir(base() + "-4.4.7.tgz");
    const QString older = inUpdateDir(base() + "-4.4.5.tgz");
    writeInstaller(installer, true);
    writeInstaller(older, true);
    const QString folder = QFileInfo(installer).absolutePath();
    // The link leads to a folder of the user's that others may read.
    const QString documents = QDir::homePath() + QStringLiteral("/Dokumente");
    if (changed == "link") {
        QVERIFY(QDir().rename(folder, documents));
        QCOMPARE(::chmod(QFile::encodeName(documents).constData(), 0755), 0);
        QVERIFY(QFile::link(documents, folder));
    }
    const bool folderRefused = changed == "folder" || changed == "link" || changed == "above";
    const QString given = changed == "above"                      ? QFileInfo(folder).path()
        : changed == "folder" || changed == "link"                ? folder
        : changed == "record"                                      ? installer + ".crc32"
                                                                   : installer;
    const QByteArray name = QFile::encodeName(given);
    if (otherAccount)
        QCOMPARE(::lchown(name.constData(), 65534, 65534), 0);
    else if (changed != "link")
        QCOMPARE(::chmod(name.constData(), 0666), 0);

    QCOMPARE(installAtTheEnd(program, false), QString());
    QCOMPARE(m_dialogs->count(), 0);
    HttpUpdateChecker::tellHeldInstallRefusal(nullptr);
    HttpUpdateChecker::tellHeldInstallRefusal(nullptr);
    QCOMPARE(m_dialogs->count(), 1);
    QVERIFY2(m_dialogs->lastText().contains(folderRefused ? folder : installer), qPrintable(m_dialogs->lastText()));
    QVERIFY(QFile::exists(installer));
    // In a folder of another account nothing is cleared away either, nor
    // anything in the folder a link leads to, whose rights stay.
    QCOMPARE(QFile::exists(older), folderRefused);
    if (changed == "link") {
        QCOMPARE(TestSupport::fileMode(documents), 0755);
        QVERIFY(QFile::remove(folder) && QDir(documents).removeRecursively());
    }
}

// Nor is an installer downloaded into an update folder of another account.
void TestUpdateDownload::noDownloadIntoAFolderOfAnotherAccount()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another account");
    routeInstaller(m_server, installerBody(), QStringLiteral("%1\n%2\n%3\n"));
    const QString folder = QDir::cleanPath(HttpUpdateChecker::updateDir());
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    HttpUpdateChecker checker;
    checker.downloadUpdate("4.4.7");
    QCOMPARE(m_dialogs->count(), 1);
    QVERIFY2(m_dialogs->lastText().contains(folder), qPrintable(m_dialogs->lastText()));
    QVERIFY(!checker.progress());
    QTest::qWait(50);
    QCOMPARE(m_server->requests.size(), 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestUpdateDownload)
#include "TestUpdateDownload.moc"
