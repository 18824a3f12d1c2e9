#include "app/SingleInstance.h"
#include "platform/PlatformPaths.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>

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

// The temporary and runtime folders a program of these tests sees: its own,
// so that a copy of the program running on the same machine never takes
// the tests' requests.
struct Folders
{
    QString temp;
    QString runtime; // empty: no XDG_RUNTIME_DIR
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
        environment.insert(QStringLiteral("TMPDIR"), folders.temp);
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
            waitForFinished(5000);
        }
    }

    // Lines printed so far (waits up to 5 s for one that starts with `prefix`).
    bool waitForLine(const QString &prefix)
    {
        for (int round = 0; round < 50; ++round) {
            while (canReadLine())
                printed << QString::fromUtf8(readLine()).chopped(1);
            for (const QString &line : printed) {
                if (line.startsWith(prefix))
                    return true;
            }
            waitForReadyRead(100);
        }
        return false;
    }

    QStringList printed;
};

// A listening socket of the user "nobody", as another user of the computer
// could plant it: it prints "ready", then "connected" for every peer.
class PlantedSocket : public QProcess
{
public:
    explicit PlantedSocket(const QString &path)
    {
        const QString script = QStringLiteral(
            "import os, socket, sys\n"
            "os.makedirs(os.path.dirname(sys.argv[1]), mode=0o777, exist_ok=True)\n"
            "s = socket.socket(socket.AF_UNIX)\n"
            "s.bind(sys.argv[1])\n"
            "s.listen(5)\n"
            "print('ready', flush=True)\n"
            "while True:\n"
            "    s.accept()\n"
            "    print('connected', flush=True)\n");
        start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                          QStringLiteral("python3"), QStringLiteral("-c"), script, path});
    }
    ~PlantedSocket() override
    {
        kill();
        waitForFinished(5000);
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

QString ownFolderName()
{
    return QStringLiteral("Tessro_Morvik-%1").arg(::geteuid());
}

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
    void plantedSocketNotUsed_data();
    void plantedSocketNotUsed();
    void hostileMessageRefused();
    void oversizedMessageRefused();
    void staleSocketRemoved();

private:
    QString uniqueName() const
    {
        return QStringLiteral("TessroTest%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_names);
    }
    // This test's own folders; the test itself sees the same, so that it
    // finds the peers' sockets.
    Folders own() const { return {m_temp.path(), QString()}; }
    bool connectToFirst(Peer &first, const QString &name, QLocalSocket &socket);
    void nextRequestIsTaken(Peer &first, const QString &name);
    mutable int m_names = 0;
    TestSupport::TempDir m_temp;
};

void TestSingleInstance::initTestCase()
{
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
}

// Starts the first instance and connects to it as a hand-written peer.
bool TestSingleInstance::connectToFirst(Peer &first, const QString &name, QLocalSocket &socket)
{
    first.start();
    if (!first.waitForLine(QStringLiteral("listening")))
        return false;
    socket.connectToServer(SingleInstance::serverNameFor(name));
    return socket.waitForConnected(5000);
}

// A later start still hands its file over, and that is the only request
// the first instance took.
void TestSingleInstance::nextRequestIsTaken(Peer &first, const QString &name)
{
    Peer second(name, own());
    second.setArguments({QStringLiteral("/tmp/next.xml")});
    second.start();
    QVERIFY(second.waitForFinished(10000));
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
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(first.waitForLine(QStringLiteral("request ")));
    const int at = first.printed.indexOf(QStringLiteral("request %1").arg(received.size()));
    QVERIFY2(at >= 0, qPrintable(first.printed.join(QLatin1Char('|'))));
    QCOMPARE(first.printed.mid(at + 1, received.size()), received);
}

// The socket lives where only this user can make files: the session's
// runtime folder when nobody else may enter it, else a folder of the user's
// own in the temporary folder. A second start finds it there.
void TestSingleInstance::socketFolderIsPrivate_data()
{
    QTest::addColumn<int>("runtimeMode"); // 0: no runtime folder
    QTest::addColumn<bool>("usesRuntime");
    QTest::newRow("no runtime folder") << 0 << false;
    QTest::newRow("private runtime folder") << 0700 << true;
    QTest::newRow("runtime folder open to others") << 0755 << false;
}

void TestSingleInstance::socketFolderIsPrivate()
{
    QFETCH(int, runtimeMode);
    QFETCH(bool, usesRuntime);
    TestSupport::TempDir dir;
    Folders folders{dir.path(QStringLiteral("tmp")), QString()};
    QVERIFY(QDir().mkpath(folders.temp));
    if (runtimeMode) {
        folders.runtime = dir.path(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(folders.runtime));
        QCOMPARE(::chmod(QFile::encodeName(folders.runtime).constData(), mode_t(runtimeMode)), 0);
    }
    const QString folder = usesRuntime ? folders.runtime : folders.temp + QLatin1Char('/') + ownFolderName();
    const QString name = uniqueName();
    Peer first(name, folders);
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));
    QVERIFY(PlatformPaths::isOwnSocket(folder + QLatin1Char('/') + name));
    QCOMPARE(modeOf(folder) & 0777, 0700);
    QCOMPARE(ownerOf(folder), uint(::geteuid()));
    if (runtimeMode && !usesRuntime)
        QVERIFY(QDir(folders.runtime).isEmpty());

    Peer second(name, folders);
    second.setArguments({QStringLiteral("/tmp/c.xml")});
    second.start();
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(first.waitForLine(QStringLiteral("request 1")));
}

// Another user of the computer got there first, with the folder or with a
// socket under the program's name: the file names are never sent to it, and
// the program runs as a first copy.
void TestSingleInstance::plantedSocketNotUsed_data()
{
    QTest::addColumn<bool>("folderPlanted");
    QTest::newRow("folder made by another user") << true;
    QTest::newRow("socket of another user in the own folder") << false;
}

void TestSingleInstance::plantedSocketNotUsed()
{
    QFETCH(bool, folderPlanted);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        QSKIP("a socket of another user can only be planted as root, with runuser and the user nobody");
    TestSupport::TempDir dir;
    for (const QString &path : {m_temp.path(), dir.path()})
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0711), 0);
    const Folders folders{dir.path(QStringLiteral("tmp")), QString()};
    QVERIFY(QDir().mkpath(folders.temp));
    QCOMPARE(::chmod(QFile::encodeName(folders.temp).constData(), 01777), 0);
    const QString name = uniqueName();
    const QString ownFolder = folders.temp + QLatin1Char('/') + ownFolderName();
    const QString socket = ownFolder + QLatin1Char('/') + name;
    if (!folderPlanted) {
        QVERIFY(QDir().mkdir(ownFolder));
        QCOMPARE(::chmod(QFile::encodeName(ownFolder).constData(), 0700), 0);
    }
    const QString planted = folderPlanted ? socket : folders.temp + QStringLiteral("/elsewhere/") + name;
    PlantedSocket listener(planted);
    QVERIFY(listener.waitForReadyRead(10000));
    QCOMPARE(listener.readLine().trimmed(), QByteArray("ready"));
    if (!folderPlanted)
        QVERIFY(QFile::rename(planted, socket));
    QCOMPARE(ownerOf(socket), uint(nobody->pw_uid));

    Peer second(name, folders);
    second.setArguments({QStringLiteral("/home/anna/Meldung.xml")});
    second.start();
    QVERIFY(second.waitForLine(QStringLiteral("listening")));
    listener.waitForReadyRead(500);
    QVERIFY(!listener.readAll().contains("connected"));
    QCOMPARE(PlatformPaths::isOwnSocket(socket), !folderPlanted);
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
    QVERIFY(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
    nextRequestIsTaken(first, name);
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
        if (!socket.waitForBytesWritten(5000))
            break;
        sent += chunk.size();
    }
    QVERIFY2(sent < 16 * SingleInstance::maxRequestBytes, qPrintable(QString::number(sent)));
    socket.abort();
    nextRequestIsTaken(first, name);
    QVERIFY(first.readAllStandardError().contains("request refused: more than"));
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
        QVERIFY(crashed.waitForFinished(5000));
    }
    QVERIFY(QFileInfo::exists(SingleInstance::serverNameFor(name)));
    Peer next(name, own());
    next.start();
    QVERIFY(next.waitForLine(QStringLiteral("listening")));
}

QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
