/*
 * Runs the update check against a local server and judges it by request counts, stored settings
 * and dialogs. init() provides empty settings, a running server, scripted dialogs and a clock
 * standing at kNow; a checker test then routes replies, stores a state and starts check(),
 * checkVerbose() or requestVersionText(). Replies arrive through the event loop, so routes,
 * settings and answers must be in place before the start, and results are compared after waiting.
 * The settings "lastUpdateCheck", "updateFails" and "lastUpdateVersion" are the state that checker
 * and tests share.
 */
#include "TestSupport.h"
#include "net/HttpUpdateChecker.h"

#include "db/DalvoDB.h"
#include "db/DalvoProps.h"

#include "UpdateFixture.h"
#include "UrlRecorder.h"

#include <QNetworkReply>
#include <QtTest>

using namespace UpdateFixture;

namespace {

// Given in UTC so that the seconds do not depend on the time zone of the machine. Stored check
// times are distances from it, which lets the tests hit a limit to the second.
const qint64 kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
const QByteArray kVersionPath = "/packageVersion.php";
const QByteArray kNewsPath = "/releaseNews.php";

// A failure by HTTP status, not by a lost connection. The server still counts the request, which
// makes retries visible in the request counts.
LocalResponse serverError()
{
    return LocalResponse{500, "server error"};
}

} // namespace

class TestHttpUpdateChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void versionLine_data();
    void versionLine();
    void unparsableVersionIsRefused_data();
    void unparsableVersionIsRefused();
    void stateTable_data();
    void stateTable();
    void httpsAfterNewerVersionOverHttps();
    void notesLanguage_data();
    void notesLanguage();
    void skippedVersion_data();
    void skippedVersion();
    void tickAndYesDownloadsAndRemembers();
    void serverTextsAreShownAsText();
    void failedNotesStillOpenTheDialog();
    void informationOnlyWithoutDownloadOffer();

private:
    int plainCount(const QByteArray &path) const;
    int tlsCount(const QByteArray &path) const;
    void storeCheck(qint64 value, int fails = 0);
    void routeVersionAndNotes(const QByteArray &version);

    ServerEnvironment m_environment;
    LocalHttpServer *m_server = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    TestSupport::FixedClock *m_clock = nullptr;
};

void TestHttpUpdateChecker::initTestCase()
{
    QString error;
    QVERIFY2(m_environment.prepare(&error), qPrintable(error));
}

void TestHttpUpdateChecker::init()
{
    // QtTest calls init() before each data row. Settings would outlast the row, and a failure
    // count or skipped version left in them would change the next result.
    clearSettings();
    // The assignment is itself the tested value: a null server fails init(), and QtTest then
    // leaves out the test function that would use it.
    QVERIFY((m_server = m_environment.startServer()));
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_clock = new TestSupport::FixedClock(QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC));
}

void TestHttpUpdateChecker::cleanup()
{
    m_environment.stopServer();
    delete m_dialogs;
    delete m_clock;
}

// Walks the request log because count() does not tell http from https. path() leaves out the
// query, so a request with parameters still matches kNewsPath.
int TestHttpUpdateChecker::plainCount(const QByteArray &path) const
{
    int n = 0;
    for (const ReceivedRequest &request : m_server->requests)
        n += request.path() == path && !request.tls ? 1 : 0;
    return n;
}

int TestHttpUpdateChecker::tlsCount(const QByteArray &path) const
{
    return m_server->count(path) - plainCount(path);
}

// Puts the settings into a chosen state before a checker starts. Going by stateTable, 0 leads to
// the question whether to check, -1 means that checks are off, and other values are the time of
// the last check in seconds. The failure count is overwritten too, with 0 if it is left out.
void TestHttpUpdateChecker::storeCheck(qint64 value, int fails)
{
    QSettings settings;
    settings.setValue("lastUpdateCheck", value);
    settings.setValue("updateFails", fails);
}

void TestHttpUpdateChecker::routeVersionAndNotes(const QByteArray &version)
{
    m_server->route(kVersionPath, LocalResponse{200, version});
    m_server->route(kNewsPath, LocalResponse{200, "notes"});
}

// An empty announced text stands for a body without a version line, which counts as two failed
// queries. Notes are expected for versions above the running 4.4.6; an equal or older one is still
// announced, but the check ends quietly.
void TestHttpUpdateChecker::versionLine_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("notesAsked");
    QTest::newRow("plain line") << QByteArray("4.4.7\n") << "4.4.7" << true;
    QTest::newRow("blank before") << QByteArray(" 4.4.7\r\n") << "4.4.7" << true;
    QTest::newRow("letter before") << QByteArray("V4.4.7") << "4.4.7" << true;
    QTest::newRow("text after") << QByteArray("4.4.7 beta\n") << "4.4.7 beta" << true;
    QTest::newRow("blank lines first") << QByteArray("\n\n  \nrelease\n4.5\n") << "4.5" << true;
    // As texts, "4.10.0" would sort before "4.4.6", since '1' is less than '4' at the third
    // character.
    QTest::newRow("4.10.0 is newer than 4.4.6") << QByteArray("4.10.0\n") << "4.10.0" << true;
    QTest::newRow("the running version") << QByteArray("4.4.6\n") << "4.4.6" << false;
    QTest::newRow("older") << QByteArray("4.4.5\n") << "4.4.5" << false;
    QTest::newRow("word before the number") << QByteArray("Version 4.4.7\n") << "" << false;
    QTest::newRow("empty reply") << QByteArray() << "" << false;
}

// The first line whose number starts at character 0 or 1 is the version;
// versions compare as numbers, not as texts.
void TestHttpUpdateChecker::versionLine()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, announced);
    QFETCH(bool, notesAsked);
    m_server->route(kVersionPath, LocalResponse{200, body});
    m_server->route(kNewsPath, LocalResponse{200, "notes"});
    NotesAnswerer answerer(QStringLiteral("OK"), false);
    // 604800 seconds are seven days, the age at which stateTable expects a check to be due, so
    // check() queries without asking the user first.
    storeCheck(kNow - 604800);
    HttpUpdateChecker checker;
    checker.check();
    const bool found = !announced.isEmpty();
    // A body without a version line is asked for again over https, which makes two requests. A
    // version that was found needs one, even if it is not newer.
    QTRY_COMPARE_WITH_TIMEOUT(plainCount(kVersionPath) + tlsCount(kVersionPath), found ? 1 : 2, TestSupport::LongWaitMs);
    if (notesAsked)
        QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    // The server has counted the request before its reply is read.
    QTRY_COMPARE_WITH_TIMEOUT(HttpEngine::instance()->pendingRequests(), 0, TestSupport::LongWaitMs);
    QTest::qWait(20);
    QCOMPARE(checker.announcedVersion(), announced);
    QCOMPARE(m_server->count(kNewsPath), notesAsked ? 1 : 0);
    // The second reply may still be on its way when the server has counted
    // its request.
    QTRY_COMPARE_WITH_TIMEOUT(setting("updateFails").toInt(), found ? 0 : 2, TestSupport::LongWaitMs);
    QCOMPARE(m_dialogs->count(), 0);
}

void TestHttpUpdateChecker::unparsableVersionIsRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("onDemand");
    QTest::addColumn<int>("failsAfter");
    QTest::addColumn<qint64>("checkedAfter");
    // Leaves 604800 - 518400 = 86400 seconds to go: after a failed automatic check the next one is
    // due in a day, not in a week.
    const qint64 dayAgain = kNow - 518400;
    QTest::newRow("path, automatic") << QByteArray("5.0/../../x\n") << false << 3 << dayAgain;
    // On demand, the failure is stored like a finished check: the count of 2 set by the test drops
    // to 0 and the time becomes kNow. The automatic rows go from 2 to 3 instead.
    QTest::newRow("path, on demand") << QByteArray("5.0/../../x\n") << true << 0 << kNow;
    QTest::newRow("markup, on demand") << QByteArray("4.5<img src=x>\n") << true << 0 << kNow;
    QTest::newRow("two dots, automatic") << QByteArray(" 4.4.7..\n") << false << 3 << dayAgain;
}

// A version line that is no version is a failed check that the user is told
// about once: no notes, no download, no second query over https, and no
// failure notice on top.
void TestHttpUpdateChecker::unparsableVersionIsRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, onDemand);
    QFETCH(int, failsAfter);
    QFETCH(qint64, checkedAfter);
    routeVersionAndNotes(body);
    storeCheck(kNow - 604800, 2);
    // The answer is yes and a download is offered, so a notes dialog opened by mistake would show
    // in the counts below.
    NotesAnswerer answerer(QStringLiteral("Ja"), false);
    HttpUpdateChecker checker;
    checker.offerDownload = true;
    onDemand ? checker.checkVerbose() : checker.check();
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), 1, TestSupport::LongWaitMs);
    // QTRY_COMPARE stops at the first match, so the count is compared again after leaving time for
    // a second notice.
    QTest::qWait(50);
    QCOMPARE(m_dialogs->count(), 1);
    QVERIFY2(m_dialogs->lastText().contains("keine gültige Versionsangabe"), qPrintable(m_dialogs->lastText()));
    QCOMPARE(m_server->targets().size(), 1);
    QCOMPARE(answerer.shown, 0);
    QCOMPARE(setting("updateFails").toInt(), failsAfter);
    QCOMPARE(setting("lastUpdateCheck").toLongLong(), checkedAfter);
}

// A row gives the stored state and the surroundings, then the expected outcome. versionRequests
// covers http and https together, notices leaves out the question whether to check, and NoButton
// as answer means that no question is expected.
void TestHttpUpdateChecker::stateTable_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("fails");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<bool>("onDemand");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("versionRequests");
    QTest::addColumn<qint64>("storedAfter");
    QTest::addColumn<int>("failsAfter");
    QTest::addColumn<int>("notices");

    const int none = QMessageBox::NoButton;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const qint64 dayAgain = kNow - 518400;
    QTest::newRow("never asked, no") << qint64(0) << 0 << true << false << no << 0 << qint64(-1) << 0 << 0;
    QTest::newRow("never asked, yes") << qint64(0) << 0 << true << false << yes << 1 << kNow << 0 << 0;
    QTest::newRow("off") << qint64(-1) << 0 << true << false << none << 0 << qint64(-1) << 0 << 0;
    // One second short of the limit: nothing is requested and the failure count stays at 3. The
    // next row is one second older, is due, and its success clears the count.
    QTest::newRow("not due yet") << kNow - 604799 << 3 << true << false << none << 0 << kNow - 604799 << 3 << 0;
    QTest::newRow("due") << kNow - 604800 << 3 << true << false << none << 1 << kNow << 0 << 0;
    // Three tries over http and three over https make six requests, but the failure count rises
    // once per scheme, not once per try: 0 becomes 2.
    QTest::newRow("due, server down") << kNow - 604800 << 0 << false << false << none << 6 << dayAgain << 2 << 0;
    // The limit applies to the count before it is raised. The two failures find 9 and 10, neither
    // above ten, so the row ends at 11 in silence. In the next row the first failure finds 11,
    // gives the notice and starts over at 0, and the second makes it 1.
    QTest::newRow("ten failures: counted on")
        << kNow - 604800 << 9 << false << false << none << 6 << dayAgain << 11 << 0;
    QTest::newRow("more than ten failures: notice")
        << kNow - 604800 << 11 << false << false << none << 6 << dayAgain << 1 << 1;
    QTest::newRow("on demand, up to date") << kNow - 5 << 4 << true << true << none << 1 << kNow << 0 << 1;
    // On demand, a failure is reported whatever the count, and the 4 is cleared instead of raised.
    // The time moves to kNow, so the earlier retry of the automatic rows does not apply.
    QTest::newRow("on demand, server down: one notice per reply")
        << kNow - 5 << 4 << false << true << none << 6 << kNow << 0 << 2;
    // The -1 has to survive a check on demand; kNow in its place would turn the automatic checks
    // on again.
    QTest::newRow("on demand keeps checks off") << qint64(-1) << 0 << true << true << none << 1 << qint64(-1) << 0 << 1;
    QTest::newRow("on demand while off, server down")
        << qint64(-1) << 0 << false << true << none << 6 << qint64(-1) << 0 << 2;
}

void TestHttpUpdateChecker::stateTable()
{
    QFETCH(qint64, stored);
    QFETCH(int, fails);
    QFETCH(bool, serverUp);
    QFETCH(bool, onDemand);
    QFETCH(int, answer);
    QFETCH(int, versionRequests);
    QFETCH(qint64, storedAfter);
    QFETCH(int, failsAfter);
    QFETCH(int, notices);
    m_server->route(kVersionPath, serverUp ? LocalResponse{200, "4.4.6\n"} : serverError());
    storeCheck(stored, fails);
    if (answer != QMessageBox::NoButton)
        m_dialogs->enqueue(QMessageBox::StandardButton(answer));
    HttpUpdateChecker checker;
    onDemand ? checker.checkVerbose() : checker.check();
    const int questions = answer != QMessageBox::NoButton ? 1 : 0;
    // Rows without a request have nothing to wait for and rely on the short wait and the
    // comparisons after it.
    if (versionRequests > 0) {
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count(kVersionPath), versionRequests, TestSupport::LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), questions + notices, TestSupport::LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(HttpEngine::instance()->pendingRequests(), 0, TestSupport::LongWaitMs);
    }
    QTest::qWait(20);
    QCOMPARE(m_server->count(kVersionPath), versionRequests);
    QCOMPARE(setting("lastUpdateCheck").toLongLong(), storedAfter);
    QCOMPARE(setting("updateFails").toInt(), failsAfter);
    QCOMPARE(m_dialogs->count(), questions + notices);
    if (questions)
        QCOMPARE(m_dialogs->requests.first().title, QStringLiteral("updates"));
    if (answer == QMessageBox::Yes)
        QCOMPARE(setting("lastUpdateVersion").toString(), QStringLiteral("none"));
    if (notices) {
        const QString text = m_dialogs->lastText();
        QVERIFY2(text.contains(serverUp ? "Die Software ist auf dem aktuellen Stand." : "mehrfach fehlgeschlagen"),
                 qPrintable(text));
    }
    // Three of the six tries went over TLS, which shows the change of scheme and not just a longer
    // series of http retries.
    if (!serverUp && versionRequests)
        QCOMPARE(tlsCount(kVersionPath), 3);
}

// One failed http query is asked once more over https; a newer version that
// came over https moves the later queries to https, but not the notes.
void TestHttpUpdateChecker::httpsAfterNewerVersionOverHttps()
{
    // The replies are handed out in order: three errors use up the tries over http, and the fourth
    // reply answers the first try over https. The second check below gets the last reply again.
    m_server->route(kVersionPath, {serverError(), serverError(), serverError(), LocalResponse{200, "4.4.7\n"}});
    m_server->route(kNewsPath, LocalResponse{200, "notes"});
    NotesAnswerer answerer(QStringLiteral("OK"), false);
    HttpUpdateChecker checker;
    checker.checkVerbose();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    QCOMPARE(plainCount(kVersionPath), 3);
    QCOMPARE(tlsCount(kVersionPath), 1);
    QVERIFY(checker.usesHttps());
    QCOMPARE(plainCount(kNewsPath), 1);
    // The notes are requested after the version reply has been read, so they stand last in the log
    // and the version query first.
    QCOMPARE(m_server->requests.last().target, QByteArray("/releaseNews.php?package=Tessro&release=4.4.6&LANG=DE"));
    const QByteArray versionQuery = m_server->requests.first().target;
    QVERIFY2(versionQuery.startsWith("/packageVersion.php?package=Tessro&os=Linux"), versionQuery.constData());
    // The same checker has to run again, because usesHttps() is asked of this object. The https
    // count goes from 1 to 2 while http stays at 3.
    checker.checkVerbose();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 2, TestSupport::LongWaitMs);
    QCOMPARE(tlsCount(kVersionPath), 2);
    QCOMPARE(plainCount(kVersionPath), 3);
    QCOMPARE(plainCount(kNewsPath), 2);
}

// In these rows DE and GB are sent as they are, and FR goes through the fallback. A missing
// fallback acts like DE, whereas a stored one that is no use either, such as IT, leaves LANG out
// of the query.
void TestHttpUpdateChecker::notesLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QByteArray>("query");
    const QByteArray base = "/releaseNews.php?package=Tessro&release=4.4.6";
    QTest::newRow("nothing stored") << QString() << QString() << base + "&LANG=DE";
    QTest::newRow("gb in small letters") << "gb" << QString() << base + "&LANG=GB";
    QTest::newRow("FR, no fallback stored") << "FR" << QString() << base + "&LANG=DE";
    QTest::newRow("FR, fallback GB") << "FR" << "GB" << base + "&LANG=GB";
    QTest::newRow("FR, fallback IT") << "FR" << "IT" << base;
}

void TestHttpUpdateChecker::notesLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, fallback);
    QFETCH(QByteArray, query);
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("props.ldb")), false));
    DalvoProps::instance()->setDB(&db);
    if (!language.isEmpty())
        QVERIFY(DalvoProps::instance()->setString("LANGUAGE", language));
    if (!fallback.isEmpty())
        QVERIFY(DalvoProps::instance()->setString("FBS_LANGUAGE", fallback));
    m_server->route(kNewsPath, LocalResponse{200, "notes"});
    NotesAnswerer answerer(QStringLiteral("OK"), false);
    HttpUpdateChecker checker;
    checker.requestVersionText();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    // The shared instance would otherwise keep a pointer to db, which is destroyed at the end of
    // this function.
    DalvoProps::instance()->setDB(nullptr);
    QCOMPARE(m_server->targets(), QList<QByteArray>{query});
}

void TestHttpUpdateChecker::skippedVersion_data()
{
    QTest::addColumn<bool>("onDemand");
    QTest::addColumn<int>("shown");
    QTest::newRow("automatic check stays silent") << false << 0;
    QTest::newRow("check on demand shows the notes") << true << 1;
}

// The stored version equals the offered 4.4.7, which silences the automatic check but not the one
// on demand. Skipping is no failure: in both rows the count goes from 2 to 0 and the time moves to
// kNow.
void TestHttpUpdateChecker::skippedVersion()
{
    QFETCH(bool, onDemand);
    QFETCH(int, shown);
    routeVersionAndNotes("4.4.7\n");
    storeCheck(kNow - 604800, 2);
    QSettings().setValue("lastUpdateVersion", "4.4.7");
    NotesAnswerer answerer(QStringLiteral("OK"), false);
    HttpUpdateChecker checker;
    onDemand ? checker.checkVerbose() : checker.check();
    QTRY_COMPARE_WITH_TIMEOUT(HttpEngine::instance()->pendingRequests(), 0, TestSupport::LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, shown, TestSupport::LongWaitMs);
    // With 0 dialogs expected, the wait above succeeds at once; a late dialog would show up during
    // this extra time.
    QTest::qWait(20);
    QCOMPARE(answerer.shown, shown);
    QCOMPARE(setting("updateFails").toInt(), 0);
    QCOMPARE(setting("lastUpdateCheck").toLongLong(), kNow);
}

void TestHttpUpdateChecker::tickAndYesDownloadsAndRemembers()
{
    m_server->route(kVersionPath, LocalResponse{200, "4.4.7\n"});
    m_server->route(kNewsPath, LocalResponse{200, "<p>Neu: <a href=\"http://example.org\">mehr</a></p>"});
    const QByteArray archive = "/ARCHIVE/" + HttpUpdateChecker::installerFileName().toUtf8();
    m_server->route("/download.php", LocalResponse{200, ""});
    m_server->route(archive + ".crc32", LocalResponse{200, "other\n1\n0\n"});
    m_server->route(archive, LocalResponse{200, "x"});
    NotesAnswerer answerer(QStringLiteral("Ja"), true);
    HttpUpdateChecker checker;
    checker.offerDownload = true;
    checker.checkVerbose();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    QCOMPARE(answerer.buttons, (QStringList{"Ja", "Nein"}));
    QVERIFY(answerer.notesHtml.contains("Neu: mehr"));
    // The archive is requested last. Once its request has arrived, the download page and the
    // checksum must have been asked for already, so their counts are compared without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->count(archive), 1, TestSupport::LongWaitMs);
    QCOMPARE(m_server->count("/download.php"), 1);
    QCOMPARE(m_server->count(archive + ".crc32"), 1);
    QCOMPARE(setting("lastUpdateVersion").toString(), QStringLiteral("4.4.7"));
}

// The announced version and the links of the notes come from the server:
// the version is shown as text, and only web links open.
void TestHttpUpdateChecker::serverTextsAreShownAsText()
{
    ReleaseNotesDialog marked("4.5<img src=x>", "notes", false);
    // Relies on the header being the first label among the dialog's children; a label created
    // before it would be examined instead.
    const QString header = marked.findChildren<QLabel *>().first()->text();
    QVERIFY2(header.contains("<b>4.5&lt;img src=x&gt;</b>"), qPrintable(header));

    UrlRecorder urls;
    ReleaseNotesDialog dialog("4.5", "<a href=\"file:///etc/passwd\">x</a>", false);
    // Raising the signal by hand spares a visible window and a mouse click. A file, a script and
    // an https link go in, and one address may come out.
    emit dialog.notesView()->anchorClicked(QUrl("file:///etc/passwd"));
    emit dialog.notesView()->anchorClicked(QUrl("javascript:alert(1)"));
    emit dialog.notesView()->anchorClicked(QUrl("https://example.org/news"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl("https://example.org/news")});
}

void TestHttpUpdateChecker::failedNotesStillOpenTheDialog()
{
    m_server->route(kNewsPath, serverError());
    NotesAnswerer answerer(QStringLiteral("OK"), false);
    HttpUpdateChecker checker;
    checker.requestVersionText();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    QVERIFY(answerer.notesHtml.startsWith("faile to get version info"));
    // Three tries and no more: unlike the version query, failed notes are not asked for again over
    // https.
    QCOMPARE(m_server->count(kNewsPath), 3);
}

void TestHttpUpdateChecker::informationOnlyWithoutDownloadOffer()
{
    routeVersionAndNotes("4.4.7\n");
    NotesAnswerer answerer(QStringLiteral("OK"), true);
    HttpUpdateChecker checker;
    checker.checkVerbose();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, 1, TestSupport::LongWaitMs);
    QCOMPARE(answerer.buttons, QStringList{"OK"});
    QTest::qWait(20);
    QCOMPARE(m_server->count("/download.php"), 0);
    // The tick alone stores the version: the button is OK and nothing is downloaded, yet the value
    // is the same as after yes with a download.
    QCOMPARE(setting("lastUpdateVersion").toString(), QStringLiteral("4.4.7"));
}

QTEST_MAIN(TestHttpUpdateChecker)
#include "TestHttpUpdateChecker.moc"
