// The lock of a file is the file's: every name that reaches it meets the
// one lock this program holds, a file put under the name meanwhile has a
// lock of its own, and a lock taken on a draft outlives the draft's own
// descriptor.

#include "files/FileLock.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void everyNameMeetsOneLock_data();
    void everyNameMeetsOneLock();
    void fileReplacedUnderItsName_data();
    void fileReplacedUnderItsName();
    void draftLockOutlivesItsDescriptor();
    void nothingToLock_data();
    void nothingToLock();
};

enum Name { SymbolicLink, HardLink, LinkedFolder, DotDot };

void TestFileLock::everyNameMeetsOneLock_data()
{
    QTest::addColumn<int>("name");
    QTest::newRow("symbolic link") << int(SymbolicLink);
    QTest::newRow("hard link") << int(HardLink);
    QTest::newRow("linked folder") << int(LinkedFolder);
    QTest::newRow("path through ..") << int(DotDot);
}

void TestFileLock::everyNameMeetsOneLock()
{
    QFETCH(int, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
    const QString file = dir.filePath(QStringLiteral("a/data.ldb"));
    QVERIFY(write(file, "data"));
    QString other;
    const QByteArray target = QFile::encodeName(file);
    switch (name) {
    case SymbolicLink:
        other = dir.filePath(QStringLiteral("link.ldb"));
        QCOMPARE(::symlink(target.constData(), QFile::encodeName(other).constData()), 0);
        break;
    case HardLink:
        other = dir.filePath(QStringLiteral("second.ldb"));
        QCOMPARE(::link(target.constData(), QFile::encodeName(other).constData()), 0);
        break;
    case LinkedFolder:
        QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("a"))).constData(),
                           QFile::encodeName(dir.filePath(QStringLiteral("drive"))).constData()),
                 0);
        other = dir.filePath(QStringLiteral("drive/data.ldb"));
        break;
    case DotDot:
        other = dir.filePath(QStringLiteral("a/b/../data.ldb"));
        break;
    }
    QVERIFY(!FileLock::heldHere(other));
    FileLock first;
    QCOMPARE(int(first.take(file)), int(FileLock::Taken));
    QVERIFY(FileLock::heldHere(other));
    QVERIFY(!FileLock::heldElsewhere(other));
    QVERIFY(first.holds(other));
    // A second holder in the program shares the lock instead of being
    // kept out by it; the lock stays while one of them holds it.
    FileLock second;
    QCOMPARE(int(second.take(other)), int(FileLock::Taken));
    first.release();
    QVERIFY(FileLock::heldHere(file));
    second.release();
    QVERIFY(!FileLock::heldHere(file));
    QVERIFY(!FileLock::heldByAnyone(other));
}

void TestFileLock::fileReplacedUnderItsName_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("replaced") << false;
    QTest::newRow("deleted") << true;
}

// The held file deleted or replaced under its name is no longer the file
// there: the lock says so, and the file now there is free to be locked.
void TestFileLock::fileReplacedUnderItsName()
{
    QFETCH(bool, deleted);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.ldb"));
    QVERIFY(write(file, "data"));
    FileLock lock;
    QCOMPARE(int(lock.take(file)), int(FileLock::Taken));
    QVERIFY(lock.stillAt(file));
    QVERIFY(QFile::remove(file));
    if (!deleted)
        QVERIFY(write(file, "other"));
    QVERIFY(!lock.stillAt(file));
    QVERIFY(!lock.holds(file));
    QVERIFY(!FileLock::heldHere(file));
    if (deleted)
        return;
    FileLock next;
    QCOMPARE(int(next.take(file)), int(FileLock::Taken));
}

// A draft locked through its descriptor keeps the lock once the draft's
// own descriptor is closed and the draft has taken the file's name.
void TestFileLock::draftLockOutlivesItsDescriptor()
{
    QTemporaryDir dir;
    const QString draft = dir.filePath(QStringLiteral(".data.tessro-abcdef.ldb"));
    const QString file = dir.filePath(QStringLiteral("data.ldb"));
    const int fd = ::open(QFile::encodeName(draft).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    FileLock lock;
    QCOMPARE(int(lock.takeOpen(fd)), int(FileLock::Taken));
    ::close(fd);
    QCOMPARE(::rename(QFile::encodeName(draft).constData(), QFile::encodeName(file).constData()), 0);
    QVERIFY(lock.holds(file));
    QVERIFY(FileLock::heldHere(file));
    FileLock opener;
    QCOMPARE(int(opener.take(file)), int(FileLock::Taken));
    lock.release();
    QVERIFY(FileLock::heldHere(file));
}

enum Standing { Nothing, Folder, Pipe };

void TestFileLock::nothingToLock_data()
{
    QTest::addColumn<int>("standing");
    QTest::addColumn<int>("outcome");
    QTest::newRow("nothing") << int(Nothing) << int(FileLock::Absent);
    QTest::newRow("folder") << int(Folder) << int(FileLock::NotLockable);
    QTest::newRow("pipe") << int(Pipe) << int(FileLock::NotLockable);
}

// Only a file has a lock: a folder or a pipe under the name is neither
// opened nor waited on, and nothing is made where nothing stood.
void TestFileLock::nothingToLock()
{
    QFETCH(int, standing);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.ldb"));
    if (standing == Folder)
        QVERIFY(QDir().mkpath(path));
    else if (standing == Pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FileLock lock;
    QCOMPARE(int(lock.take(path)), outcome);
    QVERIFY(!lock.isHeld());
    QVERIFY(!FileLock::heldByAnyone(path));
    QCOMPARE(QFileInfo::exists(path), standing != Nothing);
}

QTEST_MAIN(TestFileLock)
#include "TestFileLock.moc"
