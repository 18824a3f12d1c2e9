/*
 * Runs the update command of the real main window against a local server, one data row after
 * another, and checks the message box, the windows left open and the package handed to the
 * updater. A fresh server, scripted dialogs, a fixed clock and a recording launcher handler are
 * set up before each row. The test sets its routes and the server base before it triggers the
 * command, since the command's requests depend on both. The install step runs after the window is
 * destroyed, and what it started is read from the list the handler fills.
 */
#include "TestSupport.h"
#include "app/TessroAppWindow.h"
#include "platform/UpdaterLauncher.h"

#include "HeldWindow.h"
#include "MenuDump.h"
#include "TestPaths.h"
#include "UpdateFixture.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QtTest>

using namespace UpdateFixture;

namespace {

// Given in UTC, so the stored check time compares equal in whatever time zone the test runs.
const qint64 kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();

class Window : public HeldWindow
{
public:
    using TessroAppWindow::toolsMenu;
};

// Qt also lists hidden top-level widgets, so a closed window that still exists has to be filtered
// out.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows << widget;
    }
    return windows;
}

} // namespace

// The update as the user walks it: the tools menu's update command, the
// release notes answered "Ja", the download, the closing of every window and
// the install step at the end of the program.
class TestTessroAppWindowUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void updateCommand_data();
    void updateCommand();

private:
    ServerEnvironment m_environment;
    // Comes from m_environment.startServer() and goes back through stopServer(), so cleanup() does
    // not delete it.
    LocalHttpServer *m_server = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    TestSupport::FixedClock *m_clock = nullptr;
    TestSupport::TempDir m_data;
    TestPaths m_paths;
    QString m_oldCurrent;
    QString m_ownScheme;
    QStringList m_started; // the packages handed to the updater
    UpdaterLauncher::Handler m_previousLauncher;
};

void TestTessroAppWindowUpdate::initTestCase()
{
    // Read before any row runs, because updateCommand() overwrites the server base.
    m_ownScheme = QUrl(NetConfig::serverBase()).scheme();
    QString error;
    QVERIFY2(m_environment.prepare(&error), qPrintable(error));
    m_paths.home = m_data.path();
    PlatformPaths::setInstance(&m_paths);
    m_oldCurrent = QDir::currentPath();
    // The window opens the program's rulebook next to the program.
    QVERIFY(QDir::setCurrent(TestSupport::binaryPath(QStringLiteral("src/app"))));
}

void TestTessroAppWindowUpdate::init()
{
    // Clearing comes first, or it would wipe the language set next; the expected messages are
    // German.
    clearSettings();
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    // Without this, a package from an earlier row could pass for one downloaded in this row.
    QDir(HttpUpdateChecker::updateDir()).removeRecursively();
    QVERIFY((m_server = m_environment.startServer()));
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_clock = new TestSupport::FixedClock(QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC));
    m_started.clear();
    // Records the package and reports success instead of starting an updater; the previous handler
    // is kept for cleanup() to restore.
    m_previousLauncher = UpdaterLauncher::setHandler([this](const QString &, const QString &package) {
        m_started << package;
        return true;
    });
}

void TestTessroAppWindowUpdate::cleanup()
{
    UpdaterLauncher::setHandler(m_previousLauncher);
    m_environment.stopServer();
    delete m_dialogs;
    delete m_clock;
}

void TestTessroAppWindowUpdate::cleanupTestCase()
{
    PlatformPaths::setInstance(nullptr);
    QDir::setCurrent(m_oldCurrent);
}

void TestTessroAppWindowUpdate::updateCommand_data()
{
    QTest::addColumn<QString>("scheme"); // empty: the program's own
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("status"); // of the version reply
    QTest::addColumn<QString>("sideFile"); // %1 name, %2 size, %3 CRC-32
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("installs");

    const QString good = QStringLiteral("%1\n%2\n%3\n");
    const QString failed = QStringLiteral("Beim Herunterladen der benötigten Updatedatei ist ein Fehler aufgetreten.");
    QTest::newRow("the program's own server") << "" << QByteArray("4.4.7\n") << 200 << good << "Update"
                                    << "Die nötige Datei wurde erfolgreich heruntergeladen.<br><br><b>Tessro2008 "
                                       "wird jetzt geschlossen, und die Aktualisierung gestartet.</b>"
                                    << true;
    QTest::newRow("plain http") << "http" << QByteArray("4.4.7\n") << 200 << good << "Update"
                                << "ohne gesicherte Verbindung (https)" << false;
    QTest::newRow("wrong CRC") << "https" << QByteArray("4.4.7\n") << 200 << "%1\n%2\n1%3\n" << "Download" << failed
                               << false;
    // The digit 1 in front makes the announced size wrong: a body of 500 bytes would be announced
    // as 1500.
    QTest::newRow("wrong size") << "https" << QByteArray("4.4.7\n") << 200 << "%1\n1%2\n%3\n" << "Download" << failed
                                << false;
    // The notice speaks German in a German window: it used to send the user
    // to "aktuellen updates".
    QTest::newRow("the server fails") << "https" << QByteArray() << 500 << good << "updates"
                                      << "Informationen zu neuen Versionen finden Sie unter:" << false;
    // One byte more than maxReplyBytes, the smallest reply over the limit. The expected text
    // spells out 16 MB, so it must change together with that constant.
    QTest::newRow("answer beyond the limit")
        << "https" << QByteArray(int(HttpEngine::maxReplyBytes) + 1, '4') << 200 << good << "updates"
        << "Die Antwort des Servers ist größer als erwartet (mehr als 16 MB); sie wurde abgebrochen." << false;
    // Begins like a valid version, so the row fails if only the start is examined. The version
    // also becomes part of the package's file name.
    QTest::newRow("unparsable version") << "https" << QByteArray("4.4.7/../../x\n") << 200 << good << "Update"
                                        << "keine gültige Versionsangabe" << false;
}

void TestTessroAppWindowUpdate::updateCommand()
{
    QFETCH(QString, scheme);
    QFETCH(QByteArray, version);
    QFETCH(int, status);
    QFETCH(QString, sideFile);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, installs);
    if (scheme.isEmpty())
        scheme = m_ownScheme;
    const QByteArray body = installerBody();
    routeInstaller(m_server, body, sideFile);
    m_server->route("/packageVersion.php", LocalResponse{status, version});
    m_server->route("/releaseNews.php", LocalResponse{200, "Neu in 4.4.7"});
    // For "https" the base's "http:" turns into "https:"; for "http" it stays as it is.
    NetConfig::setServerBase(m_server->base().replace("http:", scheme + ":"));
    NotesAnswerer answerer(QStringLiteral("Ja"), false);
    {
        Window window;
        window.show();
        QAction *command = entry(window.toolsMenu, 206);
        QVERIFY(command);
        command->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), 1, TestSupport::LongWaitMs);
        // Starts once the polling wait has noticed the message, so the measured time can be a
        // little shorter than the real delay.
        QElapsedTimer sinceMessage;
        sinceMessage.start();
        QCOMPARE(m_dialogs->lastTitle(), title);
        QVERIFY2(m_dialogs->lastText().contains(message), qPrintable(m_dialogs->lastText()));
        // Holds in every row: a failed check is stored with its time too.
        QCOMPARE(setting("lastUpdateCheck").toLongLong(), kNow);
        QVERIFY(window.isVisible());
        if (installs) {
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), TestSupport::LongWaitMs);
            // Timers of this length may fire up to 5 % early.
            QVERIFY2(sinceMessage.elapsed() >= 4700, qPrintable(QString::number(sinceMessage.elapsed())));
        } else {
            // Lets pending events run; afterwards the test's window must be the sole visible one,
            // so a leftover progress or notes window also fails the row.
            QTest::qWait(100);
            QCOMPARE(visibleWindows(), QList<QWidget *>{&window});
        }
    }
    // Called in the failing rows too, where it must start nothing.
    HttpUpdateChecker::checkInstallUpdate();

    // completeBaseName() drops just the last suffix: "setup.tgz" would give "setup-4.4.7.tgz".
    const QString installer = HttpUpdateChecker::updateDir()
        + QFileInfo(HttpUpdateChecker::installerFileName()).completeBaseName() + QStringLiteral("-4.4.7.tgz");
    // Comparing whole lists also catches a package that is started twice.
    QCOMPARE(m_started, installs ? QStringList{installer} : QStringList());
    if (installs) {
        QFile file(installer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
    }
    // An empty scheme was replaced by the program's own above, so the first row is judged by that
    // one.
    for (const ReceivedRequest &request : m_server->requests)
        QCOMPARE(request.tls, scheme == "https");
}

QTEST_MAIN(TestTessroAppWindowUpdate)
#include "TestTessroAppWindowUpdate.moc"
