/*
 * Runs Qt's lupdate on a single source file, lets it write a .ts file into a temporary folder, and
 * searches that XML as plain text for context names and messages.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The check texts are looked up under the score sheet's context; a
// translation file made from the sources with lupdate must file them there.
class TestTranslationContext : public QObject
{
    Q_OBJECT

private slots:
    void checkTextsAreCollectedUnderTheSheet();
};

void TestTranslationContext::checkTextsAreCollectedUnderTheSheet()
{
    const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (lupdate.isEmpty())
        QSKIP("lupdate is not installed (qttools5-dev-tools)");
    TestSupport::TempDir dir;
    const QString ts = dir.path(QStringLiteral("checks.ts"));
    QProcess process;
    process.start(lupdate, {QStringLiteral("-I"), TestSupport::sourcePath(QStringLiteral("src")),
                            TestSupport::sourcePath(QStringLiteral("src/sheet/FigureChecks.cpp")),
                            QStringLiteral("-ts"), ts});
    // The exit code and the written file mean something only once the process has ended, so this
    // wait comes first.
    QVERIFY(process.waitForFinished(TestSupport::LongWaitMs));
    QCOMPARE(process.exitCode(), 0);
    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<name>ACCompetitorSheet</name>")));
    // One text filed under this name is enough to fail; the start of the file is then printed.
    QVERIFY2(!text.contains(QStringLiteral("<name>FigureChecks</name>")), qPrintable(text.left(400)));
    // A lower bound, so new check texts do not break the test.
    QVERIFY(text.count(QStringLiteral("<message>")) >= 10);
}

QTEST_MAIN(TestTranslationContext)
#include "TestTranslationContext.moc"
