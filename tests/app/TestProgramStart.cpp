#include "TestSupport.h"

#include <QtTest>

#include <QImage>
#include <QProcess>

// The real program, started as a new user on a fresh machine would start it.
class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void freshUserStartsAndQuits();
};

void TestProgramStart::freshUserStartsAndQuits()
{
    TestSupport::TempDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), home.path()); // the log and the socket stay inside
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString shot = home.path(QStringLiteral("first-window.png"));
    environment.insert(QStringLiteral("TESSRO_SCREENSHOT"), shot);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TestSupport::binaryPath(QStringLiteral("src/app/Tessro2008")), QStringList());
    QVERIFY(program.waitForStarted());
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(output.contains(shot), qPrintable(output));
    const QImage image(shot);
    QVERIFY(image.width() >= 640 && image.height() >= 400);
    QVERIFY(QFileInfo(home.path(QStringLiteral(".local/share/Tessro_Morvik/databases/TessroMelde.ldb"))).size() > 0);
}

QTEST_MAIN(TestProgramStart)
#include "TestProgramStart.moc"
