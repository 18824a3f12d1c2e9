#include "app/SingleInstance.h"
#include "platform/PlatformPaths.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

// The folders a program of these tests sees: its own, so that a copy of the
// program running on the same machine never takes the tests' requests.
struct Folders
{
    QString cache;    // XDG_CACHE_HOME, where the socket's own folder is made
    QString runtime;  // empty: no XDG_RUNTIME_DIR
    QString temp;     // empty: the test's own TMPDIR
    QString database; // empty: no database, so no lock
};

// The helper program of these tests, run under a name of this test run.
class Peer : public QProcess
{
public:
    Peer(const QString &name, const Folders &folders)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PEER_NAME"), name);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folders.cache);
        if (!folders.temp.isEmpty())
            environment.insert(QStringLiteral("TMPDIR"), folders.temp);
        if (!folders.database.isEmpty())
            environment.insert(QStringLiteral("PEER_DB"), folders.database);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!folders.runtime.isEmpty())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders.runtime);
        setProcessEnvironment(environment);
        setProgram(TestSupport::binaryPath(QStringLiteral("tests/app/SingleInstancePeer")));
        setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~Peer() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(TestSupport::LongWaitMs);
        }
    }

    // Lines printed so far (waits for one that starts with `prefix`, while
    // the peer runs).
    bool waitForLine(const QString &prefix)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (canReadLine())
                printed << QString::fromUtf8(readLine()).chopped(1);
            for (const QString &line : printed) {
                if (line.startsWith(prefix))
                    return true;
            }
            if (waited.elapsed() > TestSupport::LongWaitMs || (state() == QProcess::NotRunning && !canReadLine()))
                return false;
            waitForReadyRead(100);
        }
    }

    // Whether a line that starts with `prefix` was printed by now: what
    // the peer printed before the moment asked about has arrived.
    bool printedSoFar(const QString &prefix)
    {
        waitForReadyRead(100);
        while (canReadLine())
            printed << QString::fromUtf8(readLine()).chopped(1);
        for (const QString &line : printed) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    }

    // Waits for the standard error output to hold the text, while the peer
    // runs.
    bool waitForError(const QByteArray &text)
    {
        QElapsedTimer waited;
        waited.start();
        while (!errors.contains(text) && waited.elapsed() <= TestSupport::LongWaitMs) {
            const bool ended = state() == QProcess::NotRunning;
            waitForReadyRead(100);
            errors += readAllStandardError();
            if (ended)
                break;
        }
        return errors.contains(text);
    }

    QStringList printed;
    QByteArray errors;
};

// Root's tool to run a program as another user; it lives in a folder that
// only root's search path names.
QString runuser()
{
    return QStandardPaths::findExecutable(QStringLiteral("runuser"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

// A listening socket of the user "nobody", as another user of the computer
// could plant it: it prints "ready", then "connected" for every peer.
class PlantedSocket : public QProcess
{
public:
    explicit PlantedSocket(const QString &path)
    {
        const QString script = QStringLiteral(
            "import ctypes, os, socket, sys\n"
            "ctypes.CDLL(None).prctl(1, 9)\n"  // PR_SET_PDEATHSIG: kill() reaches only runuser, the listener must end with it
            "os.makedirs(os.path.dirname(sys.argv[1]), mode=0o777, exist_ok=True)\n"
            "s = socket.socket(socket.AF_UNIX)\n"
            "s.bind(sys.argv[1])\n"
            "s.listen(5)\n"
            "print('ready', flush=True)\n"
            "while True:\n"
            "    s.accept()\n"
            "    print('connected', flush=True)\n");
        start(runuser(), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                          QStringLiteral("python3"), QStringLiteral("-c"), script, path});
    }
    ~PlantedSocket() override
    {
        kill();
        waitForFinished(TestSupport::LongWaitMs);
    }
};

int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

uint ownerOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? uint(info.st_uid) : uint(-1);
}

const char *const ownFolderName = "Tessro_Morvik-run";

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseRequest_data();
    void parseRequest();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void socketFolderIsPrivate_data();
    void socketFolderIsPrivate();
    void plantedSocketNotUsed();
    void secondCopyRefusedWithoutSocket_data();
    void secondCopyRefusedWithoutSocket();
    void hostileMessageRefused();
    void oversizedMessageRefused();
    void largeRequestLoggedInShort();
    void staleSocketRemoved();

private:
    QString uniqueName() const
    {
        return QStringLiteral("TessroTest%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_names);
    }
    // This test's own folders; the test itself sees the same, so that it
    // finds the peers' sockets.
    Folders own() const { return {m_short.filePath(QStringLiteral("cache")), QString(), QString(), QString()}; }
    bool connectToFirst(Peer &first, const QString &name, QLocalSocket &socket);
    void nextRequestIsTaken(Peer &first, const QString &name, const Folders &folders);
    mutable int m_names = 0;
    // Below /tmp whatever TMPDIR says: a socket's path is short by law, and
    // these folders nest.
    QTemporaryDir m_short{QStringLiteral("/tmp/tsi-XXXXXX")};
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_short.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(own().cache));
    qunsetenv("XDG_RUNTIME_DIR");
}

// Starts the first instance and connects to it as a hand-written peer.
bool TestSingleInstance::connectToFirst(Peer &first, const QString &name, QLocalSocket &socket)
{
    first.start();
    if (!first.waitForLine(QStringLiteral("listening")))
        return false;
    socket.connectToServer(SingleInstance::serverNameFor(name));
    return socket.waitForConnected(TestSupport::LongWaitMs);
}

// A later start still hands its file over, and that is the only request
// the first instance took.
void TestSingleInstance::nextRequestIsTaken(Peer &first, const QString &name, const Folders &folders)
{
    Peer second(name, folders);
    second.setArguments({QStringLiteral("/tmp/next.xml")});
    second.start();
    QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(first.waitForLine(QStringLiteral("request 1")));
    QCOMPARE(first.printed.filter(QStringLiteral("request ")), QStringList{QStringLiteral("request 1")});
    QCOMPARE(first.state(), QProcess::Running);
}

void TestSingleInstance::parseRequest_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("request");
    const QStringList list{QStringLiteral("/tmp/a.xml"), QString(), QString::fromUtf8("/tmp/Ärger – 見.xml"), ""};
    QTest::newRow("written by QDataStream") << SingleInstance::encodeRequest(list) << true << list;
    QTest::newRow("empty list") << SingleInstance::encodeRequest({}) << true << QStringList();
    QTest::newRow("empty message") << QByteArray() << false << QStringList();
    QTest::newRow("cut in a string") << SingleInstance::encodeRequest(list).left(20) << false << QStringList();
    QTest::newRow("count 2^31") << bigEndian32(0x80000000u) + QByteArray(8, '\0') << false << QStringList();
    QTest::newRow("count beyond the bytes") << bigEndian32(1000) + QByteArray(8, '\0') << false << QStringList();
    QTest::newRow("length beyond the bytes") << bigEndian32(1) + bigEndian32(0x7FFFFFF0u) + QByteArray(4, 'a')
                                             << false << QStringList();
    QTest::newRow("odd length") << bigEndian32(1) + bigEndian32(3) + QByteArray(3, 'a') << false << QStringList();
}

void TestSingleInstance::parseRequest()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    QFETCH(QStringList, request);
    QStringList parsed{QStringLiteral("left over")};
    QCOMPARE(SingleInstance::parseRequest(message, parsed), accepted);
    if (accepted)
        QCOMPARE(parsed, request);
}

// A second start hands its arguments over (duplicates dropped, first
// occurrence kept) and ends with 1; without arguments it asks, and the
// default answer ends it with 1 as well.
void TestSingleInstance::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("received");
    const QString umlaut = QString::fromUtf8("/tmp/Übung ß.xml");
    QTest::newRow("files, one twice") << QStringList{"/tmp/b.xml", umlaut, "/tmp/b.xml", "Teil", "2.xml"}
                                      << QStringList{"/tmp/b.xml", umlaut, "Teil", "2.xml"};
    QTest::newRow("no files") << QStringList() << QStringList();
}

void TestSingleInstance::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, received);
    const QString name = uniqueName();
    Peer first(name, own());
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));

    Peer second(name, own());
    second.setArguments(arguments);
    second.start();
    QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(first.waitForLine(QStringLiteral("request ")));
    const int at = first.printed.indexOf(QStringLiteral("request %1").arg(received.size()));
    QVERIFY2(at >= 0, qPrintable(first.printed.join(QLatin1Char('|'))));
    QCOMPARE(first.printed.mid(at + 1, received.size()), received);
}

// The socket lives where only this user can make files: the session's
// runtime folder when nobody else may enter it and the socket's path fits
// in it, else a folder of the user's own in the user's cache folder,
// wherever the temporary folder is and however long its name. A second
// start finds it there.
void TestSingleInstance::socketFolderIsPrivate_data()
{
    QTest::addColumn<int>("runtimeMode"); // 0: no runtime folder
    QTest::addColumn<int>("runtimeLength"); // 0: a short one
    QTest::addColumn<bool>("usesRuntime");
    QTest::addColumn<int>("tempLength"); // 0: the test's own TMPDIR
    QTest::addColumn<bool>("openAbove"); // the runtime folder lies in a folder every account may write
    QTest::newRow("no runtime folder") << 0 << 0 << false << 0 << false;
    QTest::newRow("no runtime folder, TMPDIR of 100 characters") << 0 << 0 << false << 100 << false;
    QTest::newRow("private runtime folder") << 0700 << 0 << true << 0 << false;
    QTest::newRow("private runtime folder too deep for the socket") << 0700 << 100 << false << 0 << false;
    QTest::newRow("runtime folder open to others") << 0755 << 0 << false << 0 << false;
    QTest::newRow("private runtime folder in one open to others") << 0700 << 0 << false << 0 << true;
}

void TestSingleInstance::socketFolderIsPrivate()
{
    QFETCH(int, runtimeMode);
    QFETCH(int, runtimeLength);
    QFETCH(bool, usesRuntime);
    QFETCH(int, tempLength);
    QFETCH(bool, openAbove);
    QTemporaryDir dir(m_short.filePath(QStringLiteral("f-XXXXXX")));
    Folders folders{dir.filePath(QStringLiteral("c")), QString(), QString(), QString()};
    if (tempLength) {
        folders.temp = dir.path() + QLatin1Char('/');
        folders.temp += QString(tempLength - folders.temp.size(), QLatin1Char('t'));
        QVERIFY(QDir().mkpath(folders.temp));
    }
    if (runtimeMode) {
        // Another account could rename the runtime folder away there and
        // put a folder of its own in its place.
        if (openAbove) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("o"))));
            QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("o"))).constData(), 0777), 0);
        }
        folders.runtime = dir.filePath(QLatin1String(openAbove ? "o/run" : "run"));
        if (runtimeLength)
            folders.runtime += QString(runtimeLength - folders.runtime.size(), QLatin1Char('r'));
        QVERIFY(QDir().mkpath(folders.runtime));
        QCOMPARE(::chmod(QFile::encodeName(folders.runtime).constData(), mode_t(runtimeMode)), 0);
    }
    const QString folder =
        usesRuntime ? folders.runtime : folders.cache + QLatin1Char('/') + QLatin1String(ownFolderName);
    const QString name = uniqueName();
    Peer first(name, folders);
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));
    QVERIFY(PlatformPaths::isOwnSocket(folder + QLatin1Char('/') + name));
    QCOMPARE(modeOf(folder) & 0777, 0700);
    QCOMPARE(ownerOf(folder), uint(::geteuid()));
    if (runtimeMode && !usesRuntime)
        QVERIFY(QDir(folders.runtime).isEmpty());
    nextRequestIsTaken(first, name, folders);
}

// Another user of the computer planted a socket under the program's name in
// the own folder: the file names are never sent to it, the program takes
// the name over, and the next start hands its files to the program.
void TestSingleInstance::plantedSocketNotUsed()
{
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || runuser().isEmpty())
        QSKIP("a socket of another user can only be planted as root, with runuser and the user nobody");
    QTemporaryDir dir(m_short.filePath(QStringLiteral("p-XXXXXX")));
    for (const QString &path : {m_short.path(), dir.path()})
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0711), 0);
    const Folders folders{dir.filePath(QStringLiteral("c")), QString(), QString(), QString()};
    const QString name = uniqueName();
    const QString ownFolder = folders.cache + QLatin1Char('/') + QLatin1String(ownFolderName);
    const QString socket = ownFolder + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(ownFolder));
    QCOMPARE(::chmod(QFile::encodeName(ownFolder).constData(), 0700), 0);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
    PlantedSocket listener(elsewhere + QLatin1Char('/') + name);
    QVERIFY(listener.waitForReadyRead(TestSupport::LongWaitMs));
    QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(QFile::rename(elsewhere + QLatin1Char('/') + name, socket));
    QCOMPARE(ownerOf(socket), uint(nobody->pw_uid));

    Peer second(name, folders);
    second.setArguments({QStringLiteral("/home/anna/Meldung.xml")});
    second.start();
    QVERIFY(second.waitForLine(QStringLiteral("listening")));
    listener.waitForReadyRead(500);
    QVERIFY(!listener.readAll().contains("connected"));
    QVERIFY(PlatformPaths::isOwnSocket(socket));
    nextRequestIsTaken(second, name, folders);
}

// Where no socket can be had (the own folder was made by another user, or
// its path is too long for a socket), the lock of the data database keeps
// a second copy off it, with files or without; once the running copy is
// gone (here: killed), the next start may work.
void TestSingleInstance::secondCopyRefusedWithoutSocket_data()
{
    QTest::addColumn<bool>("folderOfAnotherUser");
    QTest::addColumn<int>("cacheLength");
    QTest::newRow("own folder made by another user") << true << 0;
    QTest::newRow("socket path too long") << false << 100;
}

void TestSingleInstance::secondCopyRefusedWithoutSocket()
{
    QFETCH(bool, folderOfAnotherUser);
    QFETCH(int, cacheLength);
    const passwd *nobody = ::getpwnam("nobody");
    if (folderOfAnotherUser && (::geteuid() != 0 || !nobody))
        QSKIP("a folder of another user can only be made as root, with the user nobody");
    QTemporaryDir dir(m_short.filePath(QStringLiteral("g-XXXXXX")));
    Folders folders{dir.filePath(QStringLiteral("c")), QString(), QString(), dir.filePath(QStringLiteral("Melde.ldb"))};
    if (cacheLength)
        folders.cache += QString(cacheLength - folders.cache.size(), QLatin1Char('c'));
    if (folderOfAnotherUser) {
        const QString planted = folders.cache + QLatin1Char('/') + QLatin1String(ownFolderName);
        QVERIFY(QDir().mkpath(planted));
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
    }
    const QString name = uniqueName();
    Peer first(name, folders);
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));
    QVERIFY(first.waitForError("no place for the socket"));

    for (const QStringList &arguments : {QStringList{QStringLiteral("/tmp/d.xml")}, QStringList()}) {
        Peer second(name, folders);
        second.setArguments(arguments);
        second.start();
        QVERIFY(second.waitForFinished(TestSupport::LongWaitMs));
        QCOMPARE(second.exitCode(), 1);
        const QByteArray told = second.readAllStandardError();
        QVERIFY2(told.contains("arbeitet mit der Datenbank"), told.constData());
        QCOMPARE(told.contains("nicht importiert"), !arguments.isEmpty());
        QVERIFY(!told.contains("trotzdem"));
    }
    QVERIFY(!first.printedSoFar(QStringLiteral("request")));
    QCOMPARE(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(TestSupport::LongWaitMs));
    Peer next(name, folders);
    next.start();
    QVERIFY(next.waitForLine(QStringLiteral("listening")));
}

// A message announcing 2^31 strings is dropped; the first instance keeps
// running and takes the next request.
void TestSingleInstance::hostileMessageRefused()
{
    const QString name = uniqueName();
    Peer first(name, own());
    QLocalSocket socket;
    QVERIFY(connectToFirst(first, name, socket));
    socket.write(bigEndian32(0x80000000u) + bigEndian32(2) + QByteArray(2, 'a'));
    QVERIFY(socket.waitForBytesWritten(TestSupport::LongWaitMs));
    socket.disconnectFromServer();
    nextRequestIsTaken(first, name, own());
}

// A message above the limit is cut off while it comes in, long before its
// announced gigabyte; the first instance goes on taking requests.
void TestSingleInstance::oversizedMessageRefused()
{
    const QString name = uniqueName();
    Peer first(name, own());
    QLocalSocket socket;
    QVERIFY(connectToFirst(first, name, socket));
    socket.write(bigEndian32(1) + bigEndian32(0x40000000u));
    const QByteArray chunk(64 * 1024, 'a');
    const qint64 announced = 0x40000000;
    qint64 sent = 0;
    while (sent < announced && socket.state() == QLocalSocket::ConnectedState) {
        socket.write(chunk);
        if (!socket.waitForBytesWritten(TestSupport::LongWaitMs))
            break;
        sent += chunk.size();
    }
    QVERIFY2(sent < 16 * SingleInstance::maxRequestBytes, qPrintable(QString::number(sent)));
    socket.abort();
    nextRequestIsTaken(first, name, own());
    QVERIFY(first.readAllStandardError().contains("request refused: more than"));
}

// A request of almost a megabyte, as any program of the user may send: the
// log keeps its size and its start, not the whole request.
void TestSingleInstance::largeRequestLoggedInShort()
{
    SingleInstance running(uniqueName());
    QVERIFY(running.isFirst());
    QSignalSpy requests(&running, &SingleInstance::gotRequest);
    TestSupport::LogCapture log;
    QLocalSocket socket;
    socket.connectToServer(running.serverName());
    QVERIFY(socket.waitForConnected(TestSupport::LongWaitMs));
    const QStringList request{QString(400000, QLatin1Char('x')), QStringLiteral("/tmp/e.xml")};
    socket.write(SingleInstance::encodeRequest(request));
    QVERIFY(socket.waitForBytesWritten(TestSupport::LongWaitMs));
    socket.disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, TestSupport::LongWaitMs);
    QCOMPARE(requests.first().first().toStringList(), request);
    QVERIFY(log.contains(QString::number(SingleInstance::encodeRequest(request).size())));
    QVERIFY(log.contains(QStringLiteral("xxxxxxxxxx")));
    QVERIFY2(log.texts().join(QString()).size() < 2000, qPrintable(QString::number(log.texts().join(QString()).size())));
}

// A first instance that dies without cleaning up leaves its socket file;
// the next start still becomes the first instance.
void TestSingleInstance::staleSocketRemoved()
{
    const QString name = uniqueName();
    {
        Peer crashed(name, own());
        crashed.start();
        QVERIFY(crashed.waitForLine(QStringLiteral("listening")));
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(TestSupport::LongWaitMs));
    }
    QVERIFY(QFileInfo::exists(SingleInstance::serverNameFor(name)));
    Peer next(name, own());
    next.start();
    QVERIFY(next.waitForLine(QStringLiteral("listening")));
}

QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
