// The session ends (logout: SIGTERM) while the start's licence change-over
// shows its club editors, in a run of its own: the test program started
// again as a child that works as the program does, over a database of many
// clubs. The user has closed the first editor; the second waits for input
// when the signal comes.

#include "app/ProgramHooks.h"
#include "app/StartupChecks.h"
#include "db/DalvoProps.h"
#include "db/DatabaseLock.h"
#include "files/Dialogs.h"
#include "platform/QuitSignals.h"
#include "ProgramRun.h"
#include "StoredValues.h"
#include "TestSupport.h"
#include "widgets/DalvoDialog.h"
#include "../sheet/SheetFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

const char *const ChildMode = "TESSRO_TEST_LOGOUT_STARTUP_CHILD";
constexpr int Clubs = 5000;

// Arguments: the database and the rulebook. Runs the start's checks as the
// program's window does, each question answered by its default ("Ja") and
// each editor run for real: the first is closed as soon as it is up, the
// second tells its title ("waiting: ...") and waits. Tells how many editors
// came up, then "ended".
int runChild(int argc, char **argv)
{
    return ProgramRun::overFiles(argc, argv, [](MeldeListeDB &db, ReglementDB &rules) {
        installProgramHooks();
        TestSupport::ScriptedDialogs dialogs;
        int editors = 0;
        dialogs.onDialog = [&editors](QDialog *dialog) {
            if (qobject_cast<DalvoDialog *>(dialog) && ++editors == 2) {
                QTimer::singleShot(0, dialog, [dialog] {
                    std::printf("waiting: %s\n", qPrintable(dialog->windowTitle()));
                    std::fflush(stdout);
                });
            } else {
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
            return dialog->exec();
        };
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tessro"));
        // The program's window stays open behind the editors.
        window.show();
        StartupChecks checks(&window, &db, &rules);
        checks.autoUpdateEnabled = [] { return true; };
        checks.runModal = [](QDialog *dialog) { return Dialogs::run(dialog); };
        checks.startupChecks({QStringLiteral("tessro")});
        std::printf("editors: %d\n", editors);
        return 0;
    });
}

} // namespace

class TestLogoutDuringStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void licenceSeriesEndsAndComesBack();

private:
    TestSupport::TempDir m_dir;
    QString m_rulebook;
    QString m_database;
};

void TestLogoutDuringStartupChecks::initTestCase()
{
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(), QStringLiteral("Reglement.ldb")));
    m_rulebook = m_dir.path(QStringLiteral("Reglement.ldb"));
    m_database = m_dir.path(QStringLiteral("TessroMelde.ldb"));
    MeldeListeDB db;
    QVERIFY(db.open(m_database, false));
    QVERIFY(db.beginTransaction());
    // Each club as its editor shows it unchanged (a nation chosen): closed,
    // the editor asks nothing.
    for (int i = 1; i <= Clubs; ++i) {
        Club club;
        club.ID = i;
        club.setName(QStringLiteral("Verein %1").arg(i));
        club.Nation = QStringLiteral("GER");
        QVERIFY(club.update(&db));
    }
    QVERIFY(db.commitTransaction());
}

// The run ends the ordinary way at the signal, with no further editor, and
// lets go of the database. The change-over is not marked done, nor is any
// step whose window the signal closed unseen: the next start offers them
// again. The time from the signal to the end is printed, not judged.
void TestLogoutDuringStartupChecks::licenceSeriesEndsAndComesBack()
{
    ProgramRun::Running run(ChildMode, {m_database, m_rulebook});
    QVERIFY(run.started());
    QVERIFY2(run.waitFor("waiting: "), run.told.constData());
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    run.child.terminate();
    QVERIFY2(run.waitForEnd(), "the run goes on after the signal");
    qInfo("the run ended %lld ms after the signal", sinceSignal.elapsed());
    const QByteArray &told = run.told;
    QCOMPARE(run.child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.child.exitCode() == 0, told.constData());
    QVERIFY2(told.endsWith("editors: 2\nended\n"), told.constData());
    QVERIFY2(told.contains(QStringLiteral("waiting: Tessro2008-Qt Verein \u2013 Verein 2 von %1\n").arg(Clubs).toUtf8()),
             told.constData());
    QVERIFY(!DatabaseLock::heldByAnyone(m_database));

    MeldeListeDB db;
    QVERIFY(db.open(m_database, false));
    DalvoProps::instance()->setDB(&db);
    QCOMPARE(StoredValues::setting("newLizense", "none"), QStringLiteral("none"));
    QCOMPARE(StoredValues::setting("Startgemeinschaften", "none"), QStringLiteral("none"));
    QCOMPARE(StoredValues::setting("Reglement", "none"), QStringLiteral("none"));
    DalvoProps::instance()->setDB(nullptr);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestLogoutDuringStartupChecks test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLogoutDuringStartupChecks.moc"
