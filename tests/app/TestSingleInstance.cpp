#include "app/SingleInstance.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

// The helper program of these tests, run under a name of this test run.
class Peer : public QProcess
{
public:
    explicit Peer(const QString &name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PEER_NAME"), name);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void parseRequest_data();
    void parseRequest();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void hostileMessageRefused();
    void staleSocketRemoved();

private:
    QString uniqueName() const
    {
        return QStringLiteral("TessroTest%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_names);
    }
    mutable int m_names = 0;
};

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
    Peer first(name);
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));
    const QFile::Permissions access = QFileInfo(QDir::tempPath() + QLatin1Char('/') + SingleInstance::serverNameFor(name))
                                          .permissions();
    QVERIFY(!(access & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));

    Peer second(name);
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

// A message announcing 2^31 strings is dropped; the first instance keeps
// running and takes the next request.
void TestSingleInstance::hostileMessageRefused()
{
    const QString name = uniqueName();
    Peer first(name);
    first.start();
    QVERIFY(first.waitForLine(QStringLiteral("listening")));
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverNameFor(name));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(bigEndian32(0x80000000u) + bigEndian32(2) + QByteArray(2, 'a'));
    QVERIFY(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();

    Peer second(name);
    second.setArguments({QStringLiteral("/tmp/next.xml")});
    second.start();
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(first.waitForLine(QStringLiteral("request 1")));
    QCOMPARE(first.printed.filter(QStringLiteral("request ")), QStringList{QStringLiteral("request 1")});
    QCOMPARE(first.state(), QProcess::Running);
}

// A first instance that dies without cleaning up leaves its socket file;
// the next start still becomes the first instance.
void TestSingleInstance::staleSocketRemoved()
{
    const QString name = uniqueName();
    {
        Peer crashed(name);
        crashed.start();
        QVERIFY(crashed.waitForLine(QStringLiteral("listening")));
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(5000));
    }
    QVERIFY(QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + SingleInstance::serverNameFor(name)));
    Peer next(name);
    next.start();
    QVERIFY(next.waitForLine(QStringLiteral("listening")));
}

QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
