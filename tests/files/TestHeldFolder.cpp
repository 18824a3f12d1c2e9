/*
 * Runs the operations of HeldFolder on real files in a folder with mode 0777 and compares both the
 * answer and what is left on the disk. The user's file lies beside that folder, so what is planted
 * inside can lead to it while its bytes and rights can still be read by its own path. A table
 * pairs operations with planted entries; two further tests cover a rename that may not replace and
 * a folder exchanged while held. In the tests the folder is opened first, and the entry is planted
 * or the folder exchanged after that.
 */
#include "files/HeldFolder.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// In a folder that every account may write, something is put under the name
// that the program makes, renames, removes or closes to others: a link to a
// file of the user's, a further name of it, a pipe, a folder. Whatever the
// operation answers, the user's file keeps its bytes and its rights, and
// nothing waits on the pipe.
class TestHeldFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void plantedEntry_data();
    void plantedEntry();
    void renameKeepsWhatStandsUnderTheNewName();
    void folderSwappedAfterOpening();

private:
    void plant(const QString &kind, const QString &name);
    QString mineBytes() const;

    // Owned here: init() makes it and cleanup() deletes it around every test row.
    TestSupport::TempDir *m_dir = nullptr;
    QString m_shared;
    QString m_mine;
};

void TestHeldFolder::init()
{
    m_dir = new TestSupport::TempDir;
    m_shared = m_dir->path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(m_shared));
    // Set by chmod because the rights mkpath() gives depend on the umask.
    QVERIFY(::chmod(QFile::encodeName(m_shared).constData(), 0777) == 0);
    // Under the same temporary folder as the shared one, since a hard link cannot cross file
    // systems.
    m_mine = m_dir->path(QStringLiteral("Brief.txt"));
    QFile mine(m_mine);
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("the user's own file\n") > 0);
    mine.close();
    // Others may read it from the start, so a lost right shows in plantedEntry().
    QVERIFY(::chmod(QFile::encodeName(m_mine).constData(), 0644) == 0);
}

void TestHeldFolder::cleanup()
{
    delete m_dir;
}

// A failed check in here marks the test as failed but returns from this helper alone; the caller
// runs on.
void TestHeldFolder::plant(const QString &kind, const QString &name)
{
    const QByteArray path = QFile::encodeName(m_shared + QLatin1Char('/') + name);
    const QByteArray mine = QFile::encodeName(m_mine);
    if (kind == QLatin1String("link"))
        QCOMPARE(::symlink(mine.constData(), path.constData()), 0);
    else if (kind == QLatin1String("hard link"))
        QCOMPARE(::link(mine.constData(), path.constData()), 0);
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(path.constData(), 0666), 0);
    else if (kind == QLatin1String("folder"))
        QCOMPARE(::mkdir(path.constData(), 0777), 0);
}

// A file that cannot be opened gives an empty string, which differs from the expected text and so
// fails the comparison.
QString TestHeldFolder::mineBytes() const
{
    QFile mine(m_mine);
    return mine.open(QIODevice::ReadOnly) ? QString::fromUtf8(mine.readAll()) : QString();
}

void TestHeldFolder::plantedEntry_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("succeeds");
    // Whether anything, old or new, stands under the name afterwards.
    QTest::addColumn<bool>("nameStays");
    for (const char *kind : {"link", "hard link", "pipe"}) {
        QTest::newRow(qPrintable(QStringLiteral("create over a %1").arg(QLatin1String(kind))))
            << "create" << kind << false << true;
        QTest::newRow(qPrintable(QStringLiteral("close a %1 to others").arg(QLatin1String(kind))))
            << "close" << kind << false << true;
        // Replacing is allowed here, yet it succeeds just for the hard link, a regular file: the
        // draft takes that name and the user's file keeps its own. The QByteArray makes this a
        // comparison of text, not of pointers.
        QTest::newRow(qPrintable(QStringLiteral("rename over a %1").arg(QLatin1String(kind))))
            << "rename" << kind << (QByteArray(kind) == "hard link") << true;
    }
    QTest::newRow("remove a link") << "remove"
                                   << "link" << true << false;
    // The file has two names, and removal takes away one of them.
    QTest::newRow("remove a hard link") << "remove"
                                        << "hard link" << true << false;
    QTest::newRow("remove a pipe") << "remove"
                                   << "pipe" << false << true;
    QTest::newRow("remove a folder") << "remove"
                                     << "folder" << false << true;
}

void TestHeldFolder::plantedEntry()
{
    QFETCH(QString, operation);
    QFETCH(QString, planted);
    QFETCH(bool, succeeds);
    QFETCH(bool, nameStays);
    const QString name = QStringLiteral("setup.tgz");
    HeldFolder folder;
    QString reason;
    QVERIFY(folder.open(m_shared, &reason));
    QVERIFY(!folder.isUsersAlone());
    // The source for the rename rows; the other operations leave it alone.
    QFile draft(m_shared + QStringLiteral("/draft"));
    QVERIFY(draft.open(QIODevice::WriteOnly) && draft.write("new bytes\n") > 0);
    draft.close();
    plant(planted, name);

    bool done = false;
    if (operation == QLatin1String("create")) {
        QFile made;
        done = folder.createFile(name, made, &reason);
        // Writes even after a refusal if the file came back open, so that a wrongly opened link
        // would show in mineBytes(). The file closes at the end of this block, which flushes it
        // before the comparison.
        if (made.isOpen())
            made.write("written through whatever stood there\n");
    } else if (operation == QLatin1String("close")) {
        done = folder.closeToOthers(name);
    } else if (operation == QLatin1String("rename")) {
        done = folder.renameFile(QStringLiteral("draft"), name, true, &reason);
    } else {
        done = folder.removeFile(name, &reason);
    }
    QCOMPARE(done, succeeds);
    // A reason is given exactly when the operation fails; closeToOthers() takes none.
    if (operation != QLatin1String("close"))
        QCOMPARE(done, reason.isEmpty());
    QCOMPARE(mineBytes(), QStringLiteral("the user's own file\n"));
    QCOMPARE(QFileInfo(m_mine).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    const QFileInfo standing(m_shared + QLatin1Char('/') + name);
    // exists() follows a link, so isSymLink() is needed to count one whose target is gone.
    QCOMPARE(standing.exists() || standing.isSymLink(), nameStays);
}

// The rename that must not replace leaves both files as they were when the
// new name was taken meanwhile, by a file of the user's or by a link.
void TestHeldFolder::renameKeepsWhatStandsUnderTheNewName()
{
    HeldFolder folder;
    QString reason;
    QVERIFY(folder.open(m_shared, &reason));
    QFile old(m_shared + QStringLiteral("/TessroMelde.ldb"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("unusable\n") > 0);
    old.close();
    plant(QStringLiteral("link"), QStringLiteral("TessroMelde.ldb.unusable"));
    QVERIFY(!folder.renameFile(QStringLiteral("TessroMelde.ldb"), QStringLiteral("TessroMelde.ldb.unusable"), false,
                               &reason));
    QVERIFY(!reason.isEmpty());
    // Asks for a link, as exists() would also be true had the old file replaced it.
    QVERIFY(QFileInfo(m_shared + QStringLiteral("/TessroMelde.ldb.unusable")).isSymLink());
    QVERIFY(QFileInfo::exists(old.fileName()));
    // The same call with a free name succeeds, so the refusal came from the taken name.
    QVERIFY(folder.renameFile(QStringLiteral("TessroMelde.ldb"), QStringLiteral("TessroMelde.ldb.aside"), false,
                              &reason));
    QVERIFY(!QFileInfo::exists(old.fileName()));
    QVERIFY(QFileInfo::exists(m_shared + QStringLiteral("/TessroMelde.ldb.aside")));
}

// Another account renames the folder away and puts a link to a folder of
// the user's in its place: what is made and removed stays in the folder
// that was opened.
void TestHeldFolder::folderSwappedAfterOpening()
{
    const QString outer = m_dir->path(QStringLiteral("outer"));
    QVERIFY(QDir().mkpath(outer + QStringLiteral("/update")));
    const QString own = m_dir->path(QStringLiteral("own"));
    QVERIFY(QDir().mkpath(own));
    QFile kept(own + QStringLiteral("/setup.tgz"));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept\n") > 0);
    kept.close();
    HeldFolder folder;
    QString reason;
    QVERIFY(folder.open(outer + QStringLiteral("/update"), &reason));
    QVERIFY(QDir(outer).rename(QStringLiteral("update"), QStringLiteral("moved")));
    QVERIFY(QFile::link(own, outer + QStringLiteral("/update")));
    // The opened folder has no such file, and removing an absent name counts as success. Going by
    // the path instead would delete the kept file through the link.
    QVERIFY(folder.removeFile(QStringLiteral("setup.tgz"), &reason));
    QFile made;
    QVERIFY(folder.createFile(QStringLiteral("setup.tgz"), made, &reason));
    QVERIFY(made.write("new\n") == 4);
    made.close();
    // Reopened by its path in the user's folder, so this fails if the file was removed, and the
    // bytes differ if it was written over.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept\n"));
    QVERIFY(QFileInfo::exists(outer + QStringLiteral("/moved/setup.tgz")));
}

// Runs without a GUI application, so it needs no display.
QTEST_GUILESS_MAIN(TestHeldFolder)
#include "TestHeldFolder.moc"
