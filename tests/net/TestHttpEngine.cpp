/*
 * Drives the HTTP engine against a local server and checks what goes out, what comes back and what
 * is left on disk. A typical test routes a response, calls get() with a slot of a Receiver, waits
 * in a QTRY macro, whose event loop lets the engine work, and compares the recorded delivery with
 * the requests the server counted. The engine is a singleton, so init() and cleanup() give every
 * data row a new engine, server, folder and set of scripted dialogs; delays, time-outs and limits
 * set in one row do not reach the next. The certificates alone are made once for the run.
 */
#include "net/HttpEngine.h"

#include "files/HeldFolder.h"

#include "LocalHttpServer.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

// Records what the engine hands over.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // A copy of what a reply said while the slot ran. The reply itself is not kept, since the
    // engine deletes it later, as requestWithoutReceiverEmitsFinished() shows.
    struct Delivery
    {
        int error = 0;
        QByteArray body;
        QString path;
        bool tooLarge = false;
        QString failure;
    };
    QList<Delivery> deliveries;
    // Counts calls of the slot without an argument, which has no reply to record.
    int plainCalls = 0;

public slots:
    void dataFromHttp(QNetworkReply *reply)
    {
        // A reply may arrive closed, and reading from it would then only give a warning from Qt;
        // such a delivery is recorded with an empty body.
        deliveries.append({reply->error(), reply->isOpen() ? reply->readAll() : QByteArray(),
                           reply->url().path(), HttpEngine::isTooLarge(reply), HttpEngine::failureText(reply)});
    }
    void noArgument() { ++plainCalls; }
};

class TestHttpEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestsGoOutInOrderWithUserAgent();
    void serverErrorIsSentThreeTimes();
    void failureInProgramLanguage_data();
    void failureInProgramLanguage();
    void silenceTimesOutAfterThreeSends();
    void slowSteadyStreamIsNotCut();
    void trickleIsCutAtItsDeadline_data();
    void trickleIsCutAtItsDeadline();
    void downloadReportsProgressAndRenames();
    void smallDownloadIsWrittenAtTheEnd();
    void failedDownloadKeepsItsPartFile();
    void answerBeyondItsLimit_data();
    void answerBeyondItsLimit();
    void targetInTheWay_data();
    void targetInTheWay();
    void partialNameRacedIn_data();
    void partialNameRacedIn();
    void fullDiskSaysWhy();
    void receiverMembers_data();
    void receiverMembers();
    void requestWithoutReceiverEmitsFinished();
    void destroyedReceiverLosesItsRequests();
    void urlWithoutSchemeReadsLocalFile();
    void httpsVerifiesThePeer_data();
    void httpsVerifiesThePeer();
    void crc32_data();
    void crc32();
    void engineEndsWithTheEventLoop();

private:
    // The address is plain http; httpsVerifiesThePeer() changes the scheme and keeps the rest, so
    // one port serves both.
    QString url(const char *path) const { return m_server->base() + QLatin1String(path); }
    // Holds the certificate files for the whole run, unlike m_dir, which is new for every row.
    TestSupport::TempDir m_certDir;
    TestCertificates m_certificates;
    LocalHttpServer *m_server = nullptr;
    HttpEngine *m_engine = nullptr;
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
};

void TestHttpEngine::initTestCase()
{
    // The CA has to be trusted before the first TLS connection. m_certificates.error is passed on
    // so that a failure here tells its reason.
    QVERIFY2(m_certificates.make(m_certDir.path()), qPrintable(m_certificates.error));
    m_certificates.trustCa();
}

void TestHttpEngine::init()
{
    // The certificate is set for every row, although most tests speak plain http to this server.
    m_server = new LocalHttpServer;
    QVERIFY(m_server->start());
    m_server->setTls(m_certificates.server, m_certificates.serverKey);
    m_engine = HttpEngine::instance();
    m_engine->setDelays(5, 20);
    // Only the rows of a silent line meet the silence watch, and they
    // shorten it themselves: elsewhere a busy machine never reaches it.
    m_engine->setTimeoutMs(TestSupport::LongWaitMs);
    m_dir = new TestSupport::TempDir;
    m_dialogs = new TestSupport::ScriptedDialogs;
}

void TestHttpEngine::cleanup()
{
    // The hook is static and its lambda holds references to locals of partialNameRacedIn(). A
    // failed check leaves that test early, so the hook is cleared here in any case.
    HeldFolder::beforeRenaming = nullptr;
    // The engine goes before the server, so it does not see the server's end as a failed request.
    delete m_engine;
    delete m_server;
    delete m_dir;
    delete m_dialogs;
}

void TestHttpEngine::requestsGoOutInOrderWithUserAgent()
{
    // The first answer comes in pieces of 3 bytes, "fir" and "st", with a pause between them. It
    // is the slowest of the three and still has to be delivered first.
    m_server->route("/a", LocalResponse{200, "first", "text/plain", false, 3, 10});
    m_server->route("/b", LocalResponse{200, "second"});
    m_server->route("/c", LocalResponse{200, "third"});
    Receiver receiver;
    for (const char *path : {"/a?x=1", "/b", "/c"})
        m_engine->get(QUrl(url(path)), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    // Nothing has run since the calls to get(), so the request already under way is counted along
    // with the two waiting ones.
    QCOMPARE(m_engine->pendingRequests(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 3, TestSupport::LongWaitMs);
    // The target keeps its query, while the route is found by the path alone.
    QCOMPARE(m_server->targets(), (QList<QByteArray>{"/a?x=1", "/b", "/c"}));
    QCOMPARE(receiver.deliveries.at(0).body, QByteArray("first"));
    QCOMPARE(receiver.deliveries.at(2).body, QByteArray("third"));
    for (const ReceivedRequest &request : m_server->requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Tessro-HttpEngine"));
    }
}

void TestHttpEngine::serverErrorIsSentThreeTimes()
{
    m_server->route("/broken", LocalResponse{500, "oops"});
    Receiver receiver;
    m_engine->get(QUrl(url("/broken")), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    // Three sends, but one delivery: the receiver hears of the last failure and not of the tries
    // before it.
    QCOMPARE(m_server->count("/broken"), 3);
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::InternalServerError));
    // Keeps the event loop running for a while, so that a fourth send or a second delivery would
    // show.
    QTest::qWait(60);
    QCOMPARE(m_server->count("/broken"), 3);
    QCOMPARE(receiver.deliveries.size(), 1);
}

void TestHttpEngine::failureInProgramLanguage_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens at the port
    QTest::addColumn<QString>("said");
    QTest::newRow("server error") << 500 << "antwortete mit dem Fehler 500";
    QTest::newRow("not there") << 404 << "antwortete mit dem Fehler 404";
    QTest::newRow("refused") << 0 << "Die Verbindung zum Server '127.0.0.1' ist gescheitert";
}

// Why a request failed is told in the program's language, with what to do,
// never in Qt's English words ("Connection refused").
void TestHttpEngine::failureInProgramLanguage()
{
    QFETCH(int, status);
    QFETCH(QString, said);
    QUrl target(url("/failing"));
    if (status != 0) {
        m_server->route("/failing", LocalResponse{status, "no"});
    } else {
        // Listening for a moment gives a port that is free on this machine. The socket closes at
        // the end of this block, before the request goes out, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        target.setPort(closed.serverPort());
    }
    Receiver receiver;
    m_engine->get(target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    const QString failure = receiver.deliveries.first().failure;
    QVERIFY2(failure.contains(said), qPrintable(failure));
    // The advice may start a sentence or stand inside one, hence the two spellings.
    QVERIFY2(failure.contains(QStringLiteral("versuchen Sie es")) || failure.contains(QStringLiteral("Versuchen Sie es")),
             qPrintable(failure));
}

void TestHttpEngine::silenceTimesOutAfterThreeSends()
{
    // Long enough that a loaded machine still delivers each try to the
    // server before its time is up.
    m_engine->setTimeoutMs(1000);
    LocalResponse silent;
    // The server takes the request and sends nothing back, so only the engine's own watch can end
    // the try.
    silent.silent = true;
    m_server->route("/quiet", silent);
    Receiver receiver;
    m_engine->get(QUrl(url("/quiet")), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    // Silence is retried like a server error: three tries of 1000 ms, so the delivery comes after
    // about three seconds at the earliest.
    QCOMPARE(m_server->count("/quiet"), 3);
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::OperationCanceledError));
}

void TestHttpEngine::slowSteadyStreamIsNotCut()
{
    // The watch measures the pause since the last data, not the length of the transfer. The 10000
    // bytes need about 100 x 30 ms = 3 s, more than these 2 s, while a single gap is 30 ms.
    const int silenceMs = 2000;
    m_engine->setTimeoutMs(silenceMs);
    const QByteArray body(100 * 100, 'x');
    // 100 chunks 30 ms apart: the whole transfer takes longer than the
    // time-out, and the gaps stay far below it on a loaded machine.
    m_server->route("/slow", LocalResponse{200, body, "text/plain", false, 100, 30});
    Receiver receiver;
    QElapsedTimer clock;
    clock.start();
    m_engine->get(QUrl(url("/slow")), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    // Makes sure the transfer really outlasted the time-out; a faster one would prove nothing.
    QVERIFY(clock.elapsed() > silenceMs);
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::NoError));
    QCOMPARE(receiver.deliveries.first().body, body);
    // One send only: the stream was never given up and started again.
    QCOMPARE(m_server->count("/slow"), 1);
}

void TestHttpEngine::trickleIsCutAtItsDeadline_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("answer kept in memory") << false;
    QTest::newRow("download") << true;
}

// One byte every 50 ms, never silent, would take 20 s: the answer is cut
// off at its deadline, not asked for again, nothing of it is kept, and the
// request queued behind it goes out.
void TestHttpEngine::trickleIsCutAtItsDeadline()
{
    QFETCH(bool, download);
    // The deadline covers the whole answer, however steadily it comes. At 1200 ms about 24 of the
    // 400 bytes have arrived.
    m_engine->setDeadlineMs(1200);
    m_server->route("/trickle", LocalResponse{200, QByteArray(400, 't'), "text/plain", false, 1, 50});
    m_server->route("/next", LocalResponse{200, "next"});
    const QString target = download ? m_dir->path(QStringLiteral("trickle.bin")) : QString();
    Receiver receiver;
    m_engine->get(QUrl(url("/trickle")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    // The limit belongs to the target path and is set after get(), before the event loop can bring
    // any data. 400 is the full size of the answer, so the size cannot be what ends it.
    if (download)
        m_engine->limitDownload(target, 400);
    m_engine->get(QUrl(url("/next")), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 2, TestSupport::LongWaitMs);
    // Cut by its deadline, whatever the time the machine took: the answer
    // that ended by itself would have come whole.
    const Receiver::Delivery &cut = receiver.deliveries.first();
    QCOMPARE(cut.path, QStringLiteral("/trickle"));
    QCOMPARE(cut.error, int(QNetworkReply::OperationCanceledError));
    // A silence, a deadline and a passed limit all end in OperationCanceledError. This flag and
    // the failure text tell them apart.
    QVERIFY(!cut.tooLarge);
    QVERIFY(cut.body.isEmpty());
    QVERIFY2(cut.failure.startsWith(QStringLiteral("Die Antwort des Servers war nach ")), qPrintable(cut.failure));
    // Unlike a silent line, an answer past its deadline is not sent for again.
    QCOMPARE(m_server->count("/trickle"), 1);
    QCOMPARE(receiver.deliveries.at(1).body, QByteArray("next"));
    // Neither the target nor a partial file remains. For the row kept in memory the folder was
    // empty from the start.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestHttpEngine::downloadReportsProgressAndRenames()
{
    QByteArray body;
    // Bytes of all 256 values, zeros and line ends among them, so any treatment as text would
    // change the file.
    for (int i = 0; i < 10 * 1024; ++i)
        body.append(char(i * 7));
    // 10240 bytes in pieces of 4500, 4500 and 1240. The first piece is already large enough to be
    // written and reported before the answer ends.
    m_server->route("/file.tgz", LocalResponse{200, body, "application/octet-stream", false, 4500, 20});
    const QString target = m_dir->path(QStringLiteral("file.tgz"));
    QSignalSpy progress(m_engine, &HttpEngine::downloadProgress);
    Receiver receiver;
    m_engine->get(QUrl(url("/file.tgz")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::NoError));
    // The content went to the file, so nothing is left in the reply for the receiver to read.
    QVERIFY(receiver.deliveries.first().body.isEmpty());
    // How many signals come depends on how the pieces arrive together; sure are at least one, a
    // first value of 4096 or more, and rising values.
    QVERIFY(progress.size() >= 1);
    qint64 last = 0;
    for (const QList<QVariant> &signal : progress) {
        QCOMPARE(signal.at(0).toString(), target);
        QVERIFY(signal.at(1).toLongLong() >= 4096);
        QVERIFY(signal.at(1).toLongLong() > last);
        last = signal.at(1).toLongLong();
    }
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), body);
    // The data was collected under the .part name and took the target's name at the end.
    QVERIFY(!QFile::exists(target + ".part"));
}

void TestHttpEngine::smallDownloadIsWrittenAtTheEnd()
{
    // One byte less than the 4096 from which progress is reported: the data is written once, at
    // the end, and no signal comes.
    m_server->route("/small", LocalResponse{200, QByteArray(4095, 's')});
    const QString target = m_dir->path(QStringLiteral("small.bin"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is much shorter than 4095 bytes, so the size below shows that it was replaced.
    old.write("an older download that must go");
    old.close();
    QSignalSpy progress(m_engine, &HttpEngine::downloadProgress);
    Receiver receiver;
    m_engine->get(QUrl(url("/small")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(progress.size(), 0);
    QCOMPARE(QFileInfo(target).size(), qint64(4095));
}

void TestHttpEngine::failedDownloadKeepsItsPartFile()
{
    m_server->route("/gone", LocalResponse{404, "missing"});
    const QString target = m_dir->path(QStringLiteral("gone.bin"));
    Receiver receiver;
    m_engine->get(QUrl(url("/gone")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::ContentNotFoundError));
    // The server's error page must not end up under the target's name, where it would pass for the
    // download.
    QVERIFY(!QFile::exists(target));
}

void TestHttpEngine::answerBeyondItsLimit_data()
{
    QTest::addColumn<LocalResponse>("response");
    QTest::addColumn<qint64>("downloadLimit"); // -1: kept in memory
    QTest::addColumn<bool>("cutOff");

    // The limit for answers kept in memory; a download gets its own through limitDownload().
    const qint64 limit = HttpEngine::maxReplyBytes;
    // Far more than the limit: an engine that reads it all is seen by what
    // the server got to send.
    const qint64 flood = 16 * limit;
    // One response is changed step by step. Every newRow() stores a copy, so later changes do not
    // touch earlier rows, but each setting stays until it is changed again: the error page is
    // still sent chunked.
    LocalResponse response{200, QByteArray(1000, '['), "application/json"};
    response.fillBytes = flood;
    QTest::newRow("length announced beyond the limit") << response << qint64(-1) << true;
    response.framing = LocalResponse::Close;
    QTest::newRow("no length, ends with the connection") << response << qint64(-1) << true;
    response.framing = LocalResponse::Chunked;
    QTest::newRow("chunked") << response << qint64(-1) << true;
    response.status = 500;
    response.contentType = "text/html";
    // A plain 500 is sent for three times, as serverErrorIsSentThreeTimes() shows. One that passes
    // the limit must be asked for once, so the cut has to win over the retry.
    QTest::newRow("error page of a proxy") << response << qint64(-1) << true;
    // A few kilobytes on the wire that inflate past the limit.
    const LocalResponse deflated{200, qCompress(QByteArray(int(limit) + 1, '\0'), 9).mid(4), "text/html", false,
                                 0, 0, 0, LocalResponse::Length, "deflate"};
    // qCompress() puts a four-byte length before the zlib stream, and mid(4) drops it to leave
    // what HTTP calls deflate. The limit counts the inflated bytes, one too many here.
    QTest::newRow("compressed, inflating past the limit") << deflated << qint64(-1) << true;
    // The limit is the largest size allowed: exactly this many bytes pass.
    QTest::newRow("exactly at the limit") << LocalResponse{200, QByteArray(int(limit), 'x')} << qint64(-1) << false;

    QByteArray installer(20000, 'i');
    // Also for downloads the bound itself is allowed: 20000 bytes fail against 19999 and pass
    // against 20000 two rows below.
    QTest::newRow("download larger than announced") << LocalResponse{200, installer} << qint64(19999) << true;
    LocalResponse endless{200, installer};
    // The first 20000 bytes just fit; whatever follows them passes the limit.
    endless.fillBytes = flood;
    endless.framing = LocalResponse::Close;
    QTest::newRow("download without end") << endless << qint64(20000) << true;
    QTest::newRow("download of the announced size") << LocalResponse{200, installer} << qint64(20000) << false;
}

// An answer larger than its request may take is cut off as it arrives and
// not asked for again: the receiver gets one failure saying so, and
// nothing of it stays in memory or on disk.
void TestHttpEngine::answerBeyondItsLimit()
{
    QFETCH(LocalResponse, response);
    QFETCH(qint64, downloadLimit);
    QFETCH(bool, cutOff);
    m_server->route("/big", response);
    // An empty target means the answer is kept in memory, under the engine's general limit.
    const QString target = downloadLimit < 0 ? QString() : m_dir->path(QStringLiteral("big.bin"));
    Receiver receiver;
    m_engine->get(QUrl(url("/big")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    // The limit is found by the target path and has to be there before the first data, so it is
    // set before the event loop runs.
    if (!target.isEmpty())
        m_engine->limitDownload(target, downloadLimit);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    const Receiver::Delivery &delivery = receiver.deliveries.first();
    QCOMPARE(delivery.tooLarge, cutOff);
    // Once in both cases: a second try would only bring the same oversized answer.
    QCOMPARE(m_server->count("/big"), 1);
    // The server gets rid of the limit, of what the engine takes beyond it
    // before it sees the limit passed, and of what the sockets of this
    // machine hold (up to 36 MB here), no more.
    if (response.fillBytes > 0)
        QVERIFY2(m_server->streamedBytes < 6 * HttpEngine::maxReplyBytes,
                 qPrintable(QString::number(m_server->streamedBytes)));
    if (!cutOff) {
        QCOMPARE(delivery.error, int(QNetworkReply::NoError));
        if (target.isEmpty()) {
            QCOMPARE(delivery.body, response.body);
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), response.body);
        }
        return;
    }
    QCOMPARE(delivery.error, int(QNetworkReply::OperationCanceledError));
    QVERIFY(delivery.body.isEmpty());
    // The text gives rounded sizes, so the limits 19999 and 20000 both read as 20 kB.
    const QString bound = target.isEmpty() ? QStringLiteral("16 MB") : QStringLiteral("20 kB");
    QCOMPARE(delivery.failure, "Die Antwort des Servers ist größer als erwartet (mehr als " + bound
                                   + "); sie wurde abgebrochen.");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestHttpEngine::targetInTheWay_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("target") << QStringLiteral("setup.tgz");
    QTest::newRow("partial file") << QStringLiteral("setup.tgz.part");
}

void TestHttpEngine::targetInTheWay()
{
    QFETCH(QString, folderName);
    // A folder takes the name that the download needs, once the target's and once that of its
    // partial file.
    QVERIFY(QDir(m_dir->path()).mkdir(folderName));
    m_server->route("/setup.tgz", LocalResponse{200, "data"});
    Receiver receiver;
    m_engine->get(QUrl(url("/setup.tgz")), m_dir->path(QStringLiteral("setup.tgz")), &receiver,
                  SLOT(dataFromHttp(QNetworkReply *)));
    // get() refuses at once: the request never enters the queue, and the user is told in a dialog
    // before the call returns.
    QCOMPARE(m_engine->pendingRequests(), 0);
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Download"));
    const QString text = m_dialogs->lastText();
    QVERIFY(text.contains(m_dir->path(folderName) + " existiert, ist aber keine Datei!"));
    QVERIFY(text.endsWith("<br><br>Die Datei kann nicht heruntergeladen werden!"));
    // Leaves time for a request or a delivery that must not come. The receiver hears nothing, so a
    // caller cannot count on its slot after such a refusal.
    QTest::qWait(50);
    QCOMPARE(m_server->requests.size(), 0);
    QCOMPARE(receiver.deliveries.size(), 0);
}

// In a folder every account may write, another account puts a link to a
// file of the user's under the partial file's name, or a pipe: before the
// first chunk is written, or in place of the written partial file just
// before it takes the target's name. No byte reaches the user's file and
// the target is never a link: the try that met the planted link fails, and
// the next removes the link and brings the download whole. Nothing waits on
// the pipe; the next try finds it in the way and says so.
void TestHttpEngine::partialNameRacedIn_data()
{
    QTest::addColumn<bool>("beforeRename");
    QTest::addColumn<bool>("pipe");
    QTest::newRow("link before the first chunk") << false << false;
    QTest::newRow("pipe before the first chunk") << false << true;
    QTest::newRow("link in the written file's place") << true << false;
}

void TestHttpEngine::partialNameRacedIn()
{
    QFETCH(bool, beforeRename);
    QFETCH(bool, pipe);
    const QString shared = m_dir->path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    // Open to every account, like a shared temporary folder; the user's own file lies outside of
    // it.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
    const QString mine = m_dir->path(QStringLiteral("Brief.txt"));
    QFile own(mine);
    QVERIFY(own.open(QIODevice::WriteOnly) && own.write("the user's own file\n") > 0);
    own.close();
    QByteArray body;
    for (int i = 0; i < 12 * 1024; ++i)
        body.append(char('a' + i % 26));
    // 12288 bytes in pieces of 4500, 4500 and 3288 with 60 ms between them, so the partial file is
    // opened well before the download is complete.
    m_server->route("/setup.tgz", LocalResponse{200, body, "application/octet-stream", false, 4500, 60});
    const QString target = shared + QStringLiteral("/setup.tgz");
    const QString part = target + QStringLiteral(".part");
    // Puts the link or the pipe under the partial file's name. What is there has to be removed
    // first, since neither can be created over an existing file.
    const auto plant = [&] {
        QFile::remove(part);
        if (pipe)
            QVERIFY(::mkfifo(QFile::encodeName(part).constData(), 0666) == 0);
        else
            QVERIFY(QFile::link(mine, part));
    };
    int renames = 0;
    if (beforeRename) {
        // Only the first rename of the partial file is met; the counter lets the second try pass
        // undisturbed. Renames of other files are not counted.
        HeldFolder::beforeRenaming = [&](const QString &from, const QString &) {
            if (from == part && renames++ == 0)
                plant();
        };
    }
    Receiver receiver;
    m_engine->get(QUrl(url("/setup.tgz")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    // get() has already looked at the names, and no event has run since, so this falls between the
    // check and the first write.
    if (!beforeRename)
        plant();
    if (pipe) {
        // The first try fails on the pipe without a word. The second finds it during its check,
        // tells the user and gives the request up, so the receiver gets no delivery.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->count(), 1, TestSupport::LongWaitMs);
        QVERIFY(m_dialogs->lastText().contains(part + " existiert, ist aber keine Datei!"));
        QCOMPARE(m_engine->pendingRequests(), 0);
        QCOMPARE(receiver.deliveries.size(), 0);
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    // Cleared before the checks, as the lambda refers to variables of this function.
    HeldFolder::beforeRenaming = nullptr;
    QVERIFY(own.open(QIODevice::ReadOnly));
    // Had the engine written through the link, this file would now hold parts of the download.
    QCOMPARE(own.readAll(), QByteArray("the user's own file\n"));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(receiver.deliveries.first().error, int(QNetworkReply::NoError));
    // The first try met the link, the second brought the file.
    QCOMPARE(m_server->count("/setup.tgz"), 2);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), body);
    // Other accounts may neither read nor change the finished file, although the folder is open to
    // them.
    QCOMPARE(written.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), QFileDevice::Permissions());
}

// The answer arrives whole, but the disk fills up under the download: the
// receiver learns that it failed, and why, in words that say what to do.
void TestHttpEngine::fullDiskSaysWhy()
{
    TestSupport::SmallDisk disk(m_dir->path(QStringLiteral("small")), 64);
    // Not every machine lets a test set up a small disk; the reason is then shown and the test
    // skipped.
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    m_server->route("/setup.tgz", LocalResponse{200, QByteArray(256 * 1024, 'x'), "application/octet-stream"});
    // The target lies on the small disk, and the 262144 bytes of the answer are meant to overfill
    // it.
    const QString target = m_dir->path(QStringLiteral("small/setup.tgz"));
    Receiver receiver;
    m_engine->get(QUrl(url("/setup.tgz")), target, &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    const Receiver::Delivery &delivery = receiver.deliveries.first();
    QVERIFY2(delivery.failure.contains(QStringLiteral("kein Platz mehr frei")), qPrintable(delivery.failure));
    // What was written before the disk was full must not appear under the target's name.
    QVERIFY(!QFileInfo::exists(target));
}

void TestHttpEngine::receiverMembers_data()
{
    // The rows write out the text that SLOT() produces, a "1" followed by the signature, to show
    // which spellings the engine accepts.
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("deliveries");
    QTest::addColumn<int>("plainCalls");
    QTest::addColumn<int>("sent");
    QTest::newRow("slot text") << QByteArray("1dataFromHttp(QNetworkReply *)") << 1 << 0 << 1;
    QTest::newRow("blank before parenthesis") << QByteArray("1dataFromHttp (QNetworkReply *)") << 1 << 0 << 1;
    // The signature is compared almost literally: a blank before the parenthesis is forgiven, a
    // missing one before the star is not. Qt's own connect() would accept both.
    QTest::newRow("no blank before star") << QByteArray("1dataFromHttp(QNetworkReply*)") << 0 << 0 << 0;
    // A slot without an argument is called too, and simply does not get the reply.
    QTest::newRow("no argument") << QByteArray("1noArgument()") << 0 << 1 << 1;
    // A member that does not fit keeps the request from being sent at all, instead of losing the
    // answer later.
    QTest::newRow("other argument") << QByteArray("1dataFromHttp(QString)") << 0 << 0 << 0;
}

void TestHttpEngine::receiverMembers()
{
    QFETCH(QByteArray, member);
    QFETCH(int, deliveries);
    QFETCH(int, plainCalls);
    QFETCH(int, sent);
    m_server->route("/m", LocalResponse{200, "m"});
    Receiver receiver;
    m_engine->get(QUrl(url("/m")), &receiver, member.constData());
    // An unsuitable member is turned away inside get(), so the count is right without waiting.
    QCOMPARE(m_engine->pendingRequests(), sent);
    if (sent)
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->pendingRequests(), 0, TestSupport::LongWaitMs);
    QTest::qWait(30);
    QCOMPARE(m_server->requests.size(), sent);
    QCOMPARE(receiver.deliveries.size(), deliveries);
    QCOMPARE(receiver.plainCalls, plainCalls);
}

void TestHttpEngine::requestWithoutReceiverEmitsFinished()
{
    m_server->route("/count", LocalResponse{200, "counted"});
    QList<QPointer<QNetworkReply>> replies;
    QByteArray body;
    connect(m_engine, &HttpEngine::finished, this, [&](QNetworkReply *reply) {
        // The reply has to be read inside the handler. The QPointer notices when the engine
        // deletes it afterwards, which the last line waits for.
        replies.append(reply);
        body = reply->readAll();
    });
    // With no receiver the member text has no meaning; the answer goes to whoever listens to
    // finished().
    m_engine->get(QUrl(url("/count")), nullptr, "1dataFromHttp(QNetworkReply *)");
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(body, QByteArray("counted"));
    QTRY_VERIFY_WITH_TIMEOUT(!replies.first(), TestSupport::LongWaitMs);
}

void TestHttpEngine::destroyedReceiverLosesItsRequests()
{
    // Four bytes sent one at a time keep this request under way while the others wait behind it.
    LocalResponse slow{200, "head", "text/plain", false, 1, 20};
    m_server->route("/head", slow);
    m_server->route("/other", LocalResponse{200, "other"});
    auto *doomed = new Receiver;
    Receiver survivor;
    m_engine->get(QUrl(url("/head")), doomed, SLOT(dataFromHttp(QNetworkReply *)));
    m_engine->get(QUrl(url("/other")), doomed, SLOT(dataFromHttp(QNetworkReply *)));
    m_engine->get(QUrl(url("/other")), &survivor, SLOT(dataFromHttp(QNetworkReply *)));
    m_engine->get(QUrl(url("/other")), doomed, SLOT(dataFromHttp(QNetworkReply *)));
    delete doomed;
    // Of four requests two remain: /head, which is already under way and runs to its end without a
    // receiver, and the survivor's. The two waiting ones of the deleted receiver are dropped.
    QCOMPARE(m_engine->pendingRequests(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(survivor.deliveries.size(), 1, TestSupport::LongWaitMs);
    // /other was asked for three times but reaches the server once, for the survivor.
    QCOMPARE(m_server->targets(), (QList<QByteArray>{"/head", "/other"}));
}

void TestHttpEngine::urlWithoutSchemeReadsLocalFile()
{
    const QString path = m_dir->path(QStringLiteral("local.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("from disk");
    file.close();
    Receiver receiver;
    // A QUrl made from a bare path has no scheme; the engine takes it as a local file and delivers
    // it like any answer.
    m_engine->get(QUrl(path), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(receiver.deliveries.first().body, QByteArray("from disk"));
}

void TestHttpEngine::httpsVerifiesThePeer_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("certificate of the trusted CA") << true << int(QNetworkReply::NoError) << QByteArray("secret");
    // The failure is delivered with Qt's handshake error and without any content.
    QTest::newRow("self-signed certificate") << false << int(QNetworkReply::SslHandshakeFailedError) << QByteArray();
}

void TestHttpEngine::httpsVerifiesThePeer()
{
    QFETCH(bool, trusted);
    QFETCH(int, error);
    QFETCH(QByteArray, body);
    if (!trusted)
        m_server->setTls(m_certificates.rogue, m_certificates.rogueKey);
    m_server->route("/tls", LocalResponse{200, "secret"});
    Receiver receiver;
    QString address = url("/tls");
    address.replace("http:", "https:");
    m_engine->get(QUrl(address), &receiver, SLOT(dataFromHttp(QNetworkReply *)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.deliveries.size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(receiver.deliveries.first().error, error);
    QCOMPARE(receiver.deliveries.first().body, body);
    // With the wrong certificate not even the request may reach the server, as its address and
    // headers would already be given away.
    QCOMPARE(m_server->requests.size(), trusted ? 1 : 0);
    if (trusted)
        QVERIFY(m_server->requests.first().tls);
}

void TestHttpEngine::crc32_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<quint32>("crc");
    // Not the common CRC-32, which gives 0x352441C2 for "abc". A library function therefore cannot
    // simply take the place of fileCrc32().
    QTest::newRow("abc") << QByteArray("abc") << true << quint32(0xCA6598D0);
    QTest::newRow("empty") << QByteArray() << true << quint32(0);
    // A missing file gives 0 just like an empty one, so the result alone does not tell them apart.
    QTest::newRow("missing") << QByteArray() << false << quint32(0);
    // Longer than one read block of 1024 bytes.
    QByteArray pattern;
    // 1500 bytes take one full block and a rest of 476. A period of 251 does not divide 1024, so
    // the second block differs from the first and mixing them up would change the result.
    for (int i = 0; i < 1500; ++i)
        pattern.append(char(i % 251));
    QTest::newRow("1500 bytes") << pattern << true << quint32(0x451F71F6);
}

void TestHttpEngine::crc32()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(quint32, crc);
    const QString path = m_dir->path(QStringLiteral("crc.bin"));
    if (exists) {
        // The file object ends with this block, which closes the file and writes it out before it
        // is read again.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(fileCrc32(path), crc);
}

// At the end of the run the engine stops its queue and is deleted; a later
// call makes a new one.
void TestHttpEngine::engineEndsWithTheEventLoop()
{
    // Two pieces a second apart: the answer is still incomplete when the event loop ends.
    m_server->route("/a", LocalResponse{200, "first", "text/plain", false, 3, 1000});
    m_engine->get(QUrl(url("/a")), nullptr, nullptr);
    const QPointer<HttpEngine> engine = m_engine;
    // Quits as soon as the loop starts. The waits in the other tests only process events and do
    // not end the application's loop, so the engine lives on there.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    // The engine is already deleted when exec() returns, and m_engine still points to it until the
    // next line.
    QVERIFY(engine.isNull());
    // Has to be fetched anew, because cleanup() deletes whatever m_engine points to.
    m_engine = HttpEngine::instance();
    QVERIFY(m_engine);
    QCOMPARE(m_engine->pendingRequests(), 0);
}

// The classes with Q_OBJECT in this .cpp file, Receiver among them, need the moc output included
// below.
QTEST_MAIN(TestHttpEngine)
#include "TestHttpEngine.moc"
