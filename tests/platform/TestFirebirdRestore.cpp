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
    QFile::remove(m_dir.path(QStringLiteral("pid")));
    if (how == QLatin1String("SIGTERM"))
        QVERIFY(QuitSignals::install());
    bool shown = false;
    int heartbeats = 0;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        ++heartbeats;
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || shown)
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
    // The window went on meanwhile, and showed the wait.
    QVERIFY(heartbeats > 5);
    QVERIFY(shown);
    QFile pidFile(m_dir.path(QStringLiteral("pid")));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), -1);
    QVERIFY(!QFileInfo::exists(m_dir.path(QStringLiteral("copy.mel"))));
    if (result == FirebirdRestore::Cancelled)
        QCOMPARE(gbak.errorString(), QStringLiteral("Das Zurückspielen wurde abgebrochen."));
}

QTEST_MAIN(TestFirebirdRestore)
#include "TestFirebirdRestore.moc"
