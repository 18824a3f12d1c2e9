// The environment each kind of child program gets: a tool the program's
// fixed locale whatever the user's, with what the program set for it and
// the descriptors it hands on (Firebird's folders); a program of the user's
// (the updater, what the URL handler starts) the user's own, without what
// the program set for itself and without those descriptors. The children
// are real programs that tell what they got.

#include "platform/ChildProgram.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const Own = "TESSRO_TEST_OWN";

// A shell command that lists its environment and then, as the variable
// FDS, its open descriptors.
const char *const Tell = "env; echo \"FDS= $(ls /proc/$$/fd | tr '\\n' ' ')\"";

// The variables of an environment in the form "NAME=value", one a line.
QMap<QString, QString> variables(const QByteArray &listing)
{
    QMap<QString, QString> found;
    for (const QByteArray &line : listing.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            found.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return found;
}

} // namespace

class TestChildProgram : public QObject
{
    Q_OBJECT

public slots:
    // Takes the address as the system's URL handler would, and notes the
    // environment a program it started would get.
    void takeUrl(const QUrl &) { m_seen = variables(QProcessEnvironment::systemEnvironment().toStringList().join(QLatin1Char('\n')).toUtf8()); }

private slots:
    void initTestCase();
    void environmentOfEachKind_data();
    void environmentOfEachKind();

private:
    TestSupport::TempDir m_dir;
    QMap<QString, QString> m_seen;
    // A descriptor handed on to the tools, as the folders Firebird works in are.
    int m_handedOn = -1;
};

void TestChildProgram::initTestCase()
{
    // The user's surroundings: a Turkish locale, a value of their own for a
    // variable the program then sets for itself.
    qunsetenv("LC_ALL");
    qputenv("LANG", "tr_TR.UTF-8");
    qputenv("LANGUAGE", "tr");
    qputenv("LC_MESSAGES", "tr_TR.UTF-8");
    qputenv(Own, "the user's");
    ChildProgram::setOwnVariable(Own, "the program's");
    QCOMPARE(qgetenv(Own), QByteArray("the program's"));
    m_handedOn = ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(m_handedOn > STDERR_FILENO);
}

void TestChildProgram::environmentOfEachKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("a tool") << "tool" << "C.UTF-8" << "the program's" << true;
    QTest::newRow("a program of the user's") << "user's" << "tr_TR.UTF-8" << "the user's" << false;
    QTest::newRow("the URL handler's") << "url" << "tr_TR.UTF-8" << "the user's" << false;
}

void TestChildProgram::environmentOfEachKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, language);
    QFETCH(QString, own);
    QFETCH(bool, handedOn);
    QMap<QString, QString> got;
    if (kind == QLatin1String("tool")) {
        QProcess tool;
        ChildProgram::startTool(tool, QStringLiteral("sh"), {QStringLiteral("-c"), QLatin1String(Tell)});
        QVERIFY(tool.waitForFinished(TestSupport::LongWaitMs));
        got = variables(tool.readAllStandardOutput());
        QCOMPARE(got.value(QStringLiteral("LC_ALL")), QStringLiteral("C.UTF-8"));
        QVERIFY(!got.contains(QStringLiteral("LANGUAGE")) && !got.contains(QStringLiteral("LC_MESSAGES")));
    } else if (kind == QLatin1String("user's")) {
        const QString listing = m_dir.path(QStringLiteral("environment"));
        QVERIFY(ChildProgram::startUsersProgram(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("(%1) > \"$0.part\" && mv \"$0.part\" \"$0\"").arg(QLatin1String(Tell)),
             listing}));
        for (TestSupport::LongWait wait; wait.running() && !QFileInfo::exists(listing);)
            QTest::qWait(20);
        QFile file(listing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        got = variables(file.readAll());
        QCOMPARE(got.value(QStringLiteral("LANGUAGE")), QStringLiteral("tr"));
    } else {
        QDesktopServices::setUrlHandler(QStringLiteral("tessro-test"), this, "takeUrl");
        QVERIFY(ChildProgram::openUrl(QUrl(QStringLiteral("tessro-test:address"))));
        QDesktopServices::unsetUrlHandler(QStringLiteral("tessro-test"));
        got = m_seen;
        // The program's own value is back once the address is handed over.
        QCOMPARE(qgetenv(Own), QByteArray("the program's"));
    }
    QCOMPARE(got.value(QStringLiteral("LANG")), language);
    QCOMPARE(got.value(QLatin1String(Own)), own);
    if (kind != QLatin1String("url"))
        QCOMPARE(got.value(QStringLiteral("FDS")).contains(QStringLiteral(" %1 ").arg(m_handedOn)), handedOn);
    // Handed on to the next tool still.
    QVERIFY(!(::fcntl(m_handedOn, F_GETFD) & FD_CLOEXEC));
}

QTEST_MAIN(TestChildProgram)
#include "TestChildProgram.moc"
