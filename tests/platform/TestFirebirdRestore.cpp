// The wait for Firebird's gbak, an outside program: it holds the window for
// no longer than its time-out, a progress dialog lets the user stop it, and
// the end of the session stops it too. In every case the child is gone when
// the restore returns. A script that never ends stands in for gbak.

#include "platform/FirebirdRestore.h"
#include "platform/QuitSignals.h"
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QProgressDialog>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The processes started by this one that are still there, running or not
// yet waited for.
QStringList childProcesses()
{
    QStringList found;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.at(0).isDigit() && stat.open(QIODevice::ReadOnly)) {
            // "pid (name) state parent ...": the name may hold anything.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1) == self)
                found << entry;
        }
    }
    return found;
}

} // namespace

class TestFirebirdRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void endlessGbakIsStopped_data();
    void endlessGbakIsStopped();

private:
    TestSupport::TempDir m_dir;
    QString m_program;
};

void TestFirebirdRestore::initTestCase()
{
    m_program = FirebirdRestore::program;
    const QString script = m_dir.path(QStringLiteral("gbak"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 600\n") > 0);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    FirebirdRestore::program = script;
}

void TestFirebirdRestore::cleanupTestCase()
{
    FirebirdRestore::program = m_program;
}

void TestFirebirdRestore::endlessGbakIsStopped_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("time-out") << "time-out" << int(FirebirdRestore::TimedOut);
    QTest::newRow("cancel in the progress dialog") << "cancel" << int(FirebirdRestore::Cancelled);
    QTest::newRow("end of the session") << "SIGTERM" << int(FirebirdRestore::Cancelled);
}

void TestFirebirdRestore::endlessGbakIsStopped()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    const QString pid = m_dir.path(QStringLiteral("pid"));
    QFile::remove(pid);
    if (how == QLatin1String("SIGTERM"))
        QVERIFY(QuitSignals::install());
    // The stop comes once the window shows the wait and the stand-in has
    // begun (it has told its number).
    bool shown = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || shown || (how != QLatin1String("time-out") && QFileInfo(pid).size() == 0))
            return;
        shown = true;
        if (how == QLatin1String("cancel"))
            progress->cancel();
        else if (how == QLatin1String("SIGTERM"))
            std::raise(SIGTERM);
    });
    watcher.start(50);
    QElapsedTimer clock;
    clock.start();
    FirebirdRestore gbak;
    const int timeoutMs = how == QLatin1String("time-out") ? 2000 : 60000;
    const FirebirdRestore::Result restored =
        gbak.restore(m_dir.path(QStringLiteral("copy.me5")), m_dir.path(QStringLiteral("copy.mel")), timeoutMs);
    watcher.stop();
    if (how == QLatin1String("SIGTERM")) {
        // The application object quits at a logout; the test program goes on.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
        QCoreApplication::exec();
    }

    QCOMPARE(int(restored), result);
    // Ended by the stop, long before the stand-in's own end.
    QVERIFY2(clock.elapsed() < TestSupport::LongWaitMs, qPrintable(QString::number(clock.elapsed())));
    // The window went on meanwhile (its timer ran), and showed the wait.
    QVERIFY(shown);
    // The stand-in is gone, and waited for.
    QCOMPARE(childProcesses(), QStringList());
    QVERIFY(!QFileInfo::exists(m_dir.path(QStringLiteral("copy.mel"))));
    if (result == FirebirdRestore::Cancelled)
        QCOMPARE(gbak.errorString(), QStringLiteral("Das Zurückspielen wurde abgebrochen."));
}

QTEST_MAIN(TestFirebirdRestore)
#include "TestFirebirdRestore.moc"
