// The compressed entry file: its bytes, the round trip, and containers that
// are cut, damaged, empty or too large, which give no text.

#include "files/DraftFile.h"
#include "exchange/XqzFile.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray sampleText()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Meldung>\n";
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("  <Starter Name=\"Jürgen %1\"/>\n").arg(i).toUtf8();
    return text + "</Meldung>\n";
}

// A file size limit far below the text stands in for a full disk: writes
// beyond it fail (the signal it raises is ignored) while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    struct rlimit m_old;
    void (*m_signal)(int);
};

} // namespace

class TestXqzFile : public QObject
{
    Q_OBJECT

private slots:
    void headerAndRoundTrip();
    void streamedIsQCompressed();
    void refusedContainers_data();
    void refusedContainers();
    void writeWithoutDeviceFails();
    void shortWriteKeepsOldFile();

private:
    TestSupport::TempDir m_dir;
};

void TestXqzFile::headerAndRoundTrip()
{
    const QByteArray text = sampleText();
    QBuffer container;
    QVERIFY(container.open(QIODevice::WriteOnly));
    QVERIFY(writeCompressed(text, &container));
    const QByteArray bytes = container.data();
    QCOMPARE(qFromBigEndian<quint32>(bytes.constData()), quint32(text.size()));
    QCOMPARE(bytes.mid(4, 2), QByteArray("\x78\xDA"));
    QVERIFY(bytes.size() < text.size());
    QCOMPARE(uncompressText(bytes), text);
}

// Packed piece by piece with the length written last, a container is the
// one qCompress makes of the whole text, which other installations read.
void TestXqzFile::streamedIsQCompressed()
{
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += sampleText();
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    XqzWriter writer(&target);
    for (int at = 0; at < text.size(); at += 1000)
        QCOMPARE(writer.write(text.mid(at, 1000)), qint64(text.mid(at, 1000).size()));
    QVERIFY(writer.finish());
    QCOMPARE(target.data(), qCompress(text, 9));

    QBuffer source(&target.buffer());
    source.open(QIODevice::ReadOnly);
    XqzReader reader(&source);
    QCOMPARE(reader.size(), qint64(text.size()));
    QByteArray unpacked;
    while (!reader.atEnd())
        unpacked += reader.read(777);
    QVERIFY(!reader.failed());
    QCOMPARE(unpacked, text);
}

void TestXqzFile::refusedContainers_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = qCompress(sampleText(), 9);
    QByteArray damaged = good;
    damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x55);
    QByteArray huge = good;
    huge[0] = char(0x80);
    QByteArray overCap = good;
    qToBigEndian<quint32>(XqzFile::MaxTextSize + 1, overCap.data());
    // A small claim in front of a long text: the claim bounds what is unpacked.
    QByteArray moreThanClaimed = qCompress(QByteArray(8 << 20, ' '), 9);
    qToBigEndian<quint32>(1000, moreThanClaimed.data());
    QByteArray lessThanClaimed = good;
    qToBigEndian<quint32>(quint32(sampleText().size() + 1), lessThanClaimed.data());
    QTest::newRow("cut off") << good.left(good.size() - 10);
    QTest::newRow("damaged") << damaged;
    QTest::newRow("zero length") << QByteArray();
    QTest::newRow("empty text") << QByteArray(4, '\0');
    QTest::newRow("claims 2 GB") << huge;
    QTest::newRow("one byte over the cap") << overCap;
    QTest::newRow("unpacks to more than it claims") << moreThanClaimed;
    QTest::newRow("unpacks to less than it claims") << lessThanClaimed;
}

void TestXqzFile::refusedContainers()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(uncompressText(bytes), QByteArray());
}

void TestXqzFile::writeWithoutDeviceFails()
{
    QVERIFY(!writeCompressed(sampleText(), static_cast<QIODevice *>(nullptr)));
}

// A short write is a failure: written through a draft, the container
// keeps the old file and leaves no draft behind.
void TestXqzFile::shortWriteKeepsOldFile()
{
    const QString target = m_dir.path(QStringLiteral("old.xqz"));
    QVERIFY(writeAll(target, "old file"));
    bool written = true;
    {
        FileSizeLimit limit(64);
        DraftFile draft(target);
        QString reason;
        QVERIFY2(draft.open(&reason), qPrintable(reason));
        written = writeCompressed(sampleText(), &draft.draft()) && draft.commit(DraftFile::AsUsual, &reason);
    }
    QVERIFY(!written);
    QCOMPARE(readAll(target), QByteArray("old file"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xqz")});
}

QTEST_GUILESS_MAIN(TestXqzFile)
#include "TestXqzFile.moc"
