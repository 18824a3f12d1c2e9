#include "files/DebugLog.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const ChildEnding = "TESSRO_TEST_LOG_ENDING";
const char *const ChildLog = "TESSRO_TEST_LOG_FILE";

// The test program started again as a child: it logs two debug lines, which
// stay buffered, and then ends the way the parent named, or, as a copy of
// the program that runs on, writes them out and keeps its log until the
// parent closes its input.
[[noreturn]] void runChild()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    installDebugLog(QString::fromLocal8Bit(qgetenv(ChildLog)));
    qDebug("first line before the end");
    qDebug("second line before the end");
    const QByteArray ending = qgetenv(ChildEnding);
    if (ending == "run on") {
        qWarning("the other copy runs on");
        std::puts("ready");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        std::exit(0);
    }
    if (ending == "abort")
        std::abort();
    if (ending == "segfault")
        std::raise(SIGSEGV);
    if (ending == "terminate")
        std::terminate();
    if (ending == "fatal")
        qFatal("giving up");
    std::exit(3);
}

} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineFormatAndImmediateFlush();
    void debugMessagesFlushAfterOneSecond();
    void typeWords();
    void textIsWrittenUnchanged();
    void fileIsPrivate();
    void secondInstallTruncates();
    void plantedLinkIsNotFollowed_data();
    void plantedLinkIsNotFollowed();
    void nameOfAnotherUserIsLeftAlone();
    void logOfARunningCopyIsLeftAlone();
    void bufferedLinesSurviveTheEnd_data();
    void bufferedLinesSurviveTheEnd();
    void keptBelowItsBound_data();
    void keptBelowItsBound();

private:
    QString readLog() const;
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::FixedClock *m_clock = nullptr;
    QString m_file;
};

void TestDebugLog::init()
{
    m_dir = new TestSupport::TempDir;
    m_file = m_dir->path(QStringLiteral("Tessro2008.log"));
    m_clock = new TestSupport::FixedClock(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 3, 7)));
    QVERIFY(installDebugLog(m_file));
}

void TestDebugLog::cleanup()
{
    qInstallMessageHandler(nullptr);
    setDebugLogBound(DefaultDebugLogBound);
    delete m_clock;
    delete m_dir;
}

QString TestDebugLog::readLog() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

void TestDebugLog::lineFormatAndImmediateFlush()
{
    qWarning("Verein nicht gefunden");
    QCOMPARE(readLog(), QStringLiteral("09:05:03:007 Warning Verein nicht gefunden\n"));
}

void TestDebugLog::debugMessagesFlushAfterOneSecond()
{
    qWarning("start");
    m_clock->advanceMs(200);
    qDebug("first");
    m_clock->advanceMs(200);
    qDebug("second");
    QCOMPARE(readLog().count(QLatin1Char('\n')), 1);
    m_clock->advanceMs(700);
    qDebug("third");
    const QStringList lines = readLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(3), QStringLiteral("09:05:04:107 Debug third"));
}

void TestDebugLog::typeWords()
{
    qCritical("c");
    qInfo("i");
    QCOMPARE(readLog(), QStringLiteral("09:05:03:007 Critical c\n09:05:03:007 Assert i\n"));
}

void TestDebugLog::textIsWrittenUnchanged()
{
    qWarning("%s", "50% von %1 und %2");
    QCOMPARE(readLog(), QStringLiteral("09:05:03:007 Warning 50% von %1 und %2\n"));
}

void TestDebugLog::fileIsPrivate()
{
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

void TestDebugLog::secondInstallTruncates()
{
    qWarning("first run");
    QVERIFY(installDebugLog(m_file));
    qWarning("second run");
    QCOMPARE(readLog(), QStringLiteral("09:05:03:007 Warning second run\n"));
}

// Another account puts a link to a file of the user's under the log's name
// in the shared temporary folder: a symbolic one, or a further name of the
// file itself where the system lets it make one.
void TestDebugLog::plantedLinkIsNotFollowed_data()
{
    QTest::addColumn<bool>("hard");
    QTest::newRow("symbolic link") << false;
    QTest::newRow("hard link") << true;
}

void TestDebugLog::plantedLinkIsNotFollowed()
{
    QFETCH(bool, hard);
    const QString victim = m_dir->path(QStringLiteral("victim.txt"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString link = m_dir->path(QStringLiteral("planted.log"));
    if (hard)
        QCOMPARE(::link(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
    else
        QVERIFY(QFile::link(victim, link));
    QVERIFY(!installDebugLog(link));
    qWarning("must not reach the victim");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

// A second user of the computer finds the log's name taken by the first:
// that file stays as it is, and the log goes to a name of this user's own
// beside it.
void TestDebugLog::nameOfAnotherUserIsLeftAlone()
{
    if (::geteuid() != 0)
        QSKIP("a file of another user can only be made as root");
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    const QString theirs = debugLogFileName();
    QCOMPARE(theirs, m_dir->path(QStringLiteral("Tessro2008.log")));
    QFile file(theirs);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("their log\n");
    file.close();
    QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(theirs).constData(), 0600), 0);

    const bool installed = installDebugLog();
    qWarning("this user's line");
    qputenv("TMPDIR", previousTemp);
    QVERIFY(installed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("their log\n"));
    QFile own(m_dir->path(QStringLiteral("Tessro2008-%1.log").arg(::geteuid())));
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("09:05:03:007 Warning this user's line\n"));
}

// A second copy of the program starts while the first runs: the first
// copy's log keeps its lines, and the second logs beside it.
void TestDebugLog::logOfARunningCopyIsLeftAlone()
{
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    const QString first = debugLogFileName();
    // This process's own log of the test so far has that name too.
    QVERIFY(installDebugLog(m_dir->path(QStringLiteral("before.log"))));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildEnding), QStringLiteral("run on"));
    environment.insert(QLatin1String(ChildLog), first);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(TestSupport::LongWaitMs));
    bool ready = false;
    for (TestSupport::LongWait wait; wait.running() && !ready;)
        ready = child.waitForReadyRead(100) && child.readAll().contains("ready");

    const bool second = installDebugLog();
    qWarning("the second copy's line");
    qputenv("TMPDIR", previousTemp);
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(TestSupport::LongWaitMs));
    QVERIFY(ready);
    QVERIFY(second);
    QFile firstLog(first);
    QVERIFY(firstLog.open(QIODevice::ReadOnly));
    const QByteArray firstLines = firstLog.readAll();
    QVERIFY2(firstLines.contains(" Debug first line before the end\n")
                 && firstLines.contains(" Warning the other copy runs on\n") && !firstLines.contains("copy's line"),
             firstLines.constData());
    QFile secondLog(m_dir->path(QStringLiteral("Tessro2008-%1.log").arg(::geteuid())));
    QVERIFY(secondLog.open(QIODevice::ReadOnly));
    QCOMPARE(secondLog.readAll(), QByteArray("09:05:03:007 Warning the second copy's line\n"));
}

void TestDebugLog::bufferedLinesSurviveTheEnd_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("abort") << "abort" << true;
    QTest::newRow("segmentation fault") << "segfault" << true;
    QTest::newRow("uncaught exception") << "terminate" << true;
    QTest::newRow("qFatal") << "fatal" << true;
    QTest::newRow("exit") << "exit" << false;
}

void TestDebugLog::bufferedLinesSurviveTheEnd()
{
    QFETCH(QString, ending);
    QFETCH(bool, crashes);
    const QString file = m_dir->path(QStringLiteral("child.log"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildEnding), ending);
    environment.insert(QLatin1String(ChildLog), file);
    // In a sanitizer build the sanitizer's own handler would turn the
    // segmentation fault into an ordinary exit; the child crashes as a
    // user's copy does.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QLatin1String("handle_segv=0"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(child.exitStatus() == QProcess::CrashExit, crashes);
    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    QVERIFY2(text.contains(QStringLiteral(" Debug first line before the end\n"))
                 && text.contains(QStringLiteral(" Debug second line before the end\n")),
             qPrintable(text));
}

void TestDebugLog::keptBelowItsBound_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("below the bound") << 10 << 100 << false;
    QTest::newRow("many debug lines") << 2000 << 100 << true;
    QTest::newRow("lines longer than a quarter of the bound") << 40 << 70 * 1024 << true;
}

// However much is logged, the file stays below its bound: its older half
// goes, a line says so, and the newest lines are kept whole. A line longer
// than a quarter of the bound is cut there.
void TestDebugLog::keptBelowItsBound()
{
    QFETCH(int, lines);
    QFETCH(int, length);
    QFETCH(bool, dropped);
    const qint64 bound = 64 * 1024;
    setDebugLogBound(bound);
    qint64 largest = 0;
    for (int i = 0; i < lines; ++i) {
        qDebug("%05d %s", i, QByteArray(length, 'x').constData());
        m_clock->advanceMs(i % 7 == 0 ? 1100 : 10);
        largest = qMax(largest, QFileInfo(m_file).size());
    }
    qWarning("last line");
    largest = qMax(largest, QFileInfo(m_file).size());
    QVERIFY2(largest <= bound, qPrintable(QString::number(largest)));
    const QString log = readLog();
    QCOMPARE(log.startsWith(QStringLiteral("------------ Warning older lines of this log were dropped")), dropped);
    QVERIFY(log.endsWith(QStringLiteral(" Warning last line\n")));
    const QStringList kept = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each line kept is a whole line, and the newest come last in order.
    for (int i = dropped ? 1 : 0; i + 1 < kept.size(); ++i)
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3} Debug \\d{5} x+$"))
                     .match(kept.at(i)).hasMatch(),
                 qPrintable(kept.at(i).left(80)));
    QVERIFY(kept.at(kept.size() - 2).contains(QStringLiteral("%1 ").arg(lines - 1, 5, 10, QLatin1Char('0'))));
    if (length > bound / 4)
        QCOMPARE(kept.at(kept.size() - 2).size(), 13 + 6 + int(bound / 4));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildEnding))
        runChild();
    QCoreApplication app(argc, argv);
    TestDebugLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestDebugLog.moc"
