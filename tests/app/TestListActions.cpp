// The record lists' actions over many ticked records as the program runs
// them. The session's end (logout: SIGTERM, sent by this test to a run of
// its own) while editors open one per ticked sheet ends the run the
// ordinary way at the next editor: the test program is started again as a
// child that works as the program does (it takes the signals and the
// database's lock, builds the main panel with the program's editor
// openers, ticks every sheet and opens them).

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "platform/QuitSignals.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/EditorOpeners.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "../sheet/SheetFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

const char *const ChildMode = "TESSRO_TEST_LIST_ACTIONS_CHILD";
constexpr int ChildSheets = 400;
// The child says so once this many editors are open.
constexpr int OpenBeforeSignal = 10;

// The program's openers, counting the editors asked for, and those asked
// for after the signal had come.
class CountingOpeners : public EditorOpeners
{
public:
    CountingOpeners() : m_program(EditorOpeners::install(this)) {}
    ~CountingOpeners() override { EditorOpeners::install(m_program); }

    DalvoDialog *openSheetEditor(AddressDB *db, void *data, int id, bool copy, bool handwertung) override
    {
        note();
        return m_program->openSheetEditor(db, data, id, copy, handwertung);
    }
    DalvoDialog *openTeamEditor(AddressDB *db, const void *data, int id, bool copy) override
    {
        note();
        return m_program->openTeamEditor(db, data, id, copy);
    }
    DalvoDialog *openPersonEditor(AddressDB *db, void *data, int id, bool copy, int clubId) override
    {
        note();
        return m_program->openPersonEditor(db, data, id, copy, clubId);
    }
    DalvoDialog *openClubEditor(AddressDB *db, void *data, int id, bool copy) override
    {
        note();
        return m_program->openClubEditor(db, data, id, copy);
    }

    int opened = 0;
    int afterSignal = 0;

private:
    void note()
    {
        if (QuitSignals::received())
            ++afterSignal;
        if (++opened == OpenBeforeSignal) {
            std::printf("opening\n");
            std::fflush(stdout);
        }
    }

    EditorOpeners *const m_program;
};

// Arguments: the database, the rulebook, "edit" or "copy". Ticks every
// sheet of the panel's list and opens them (the question answered yes);
// tells how many editors were asked for, how many after the signal, then
// "ended".
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const bool copy = qstrcmp(argv[3], "copy") == 0;
    return ProgramRun::asProgram(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), [&](MeldeListeDB &db, ReglementDB &rules) {
            installProgramHooks();
            TestSupport::ScriptedDialogs dialogs;
            DalvoMainWindow panel(nullptr, &db, &rules);
            panel.show();
            QApplication::processEvents();
            panel.sheetList()->selectAll(true);
            if (panel.sheetList()->selectedIds(true).value().size() != ChildSheets)
                return 6;
            CountingOpeners openers;
            dialogs.enqueue(QMessageBox::Yes);
            if (copy)
                panel.copySelected();
            else
                panel.openSelected();
            std::printf("opened: %d, after the signal: %d\n", openers.opened, openers.afterSignal);
            return 0;
        });
}

} // namespace

class TestListActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logoutWhileOpeningEndsTheRun_data();
    void logoutWhileOpeningEndsTheRun();

private:
    TestSupport::TempDir m_dir;
    QString m_rulebook;
};

void TestListActions::initTestCase()
{
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(), QStringLiteral("Reglement.ldb")));
    m_rulebook = m_dir.path(QStringLiteral("Reglement.ldb"));
}

void TestListActions::logoutWhileOpeningEndsTheRun_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Bearbeiten") << "edit";
    QTest::newRow("Duplizieren") << "copy";
}

// The signal comes while the editors open: no editor is asked for after
// it, and the run ends the ordinary way with its lock let go of. The time
// from the signal to the end is printed, not judged.
void TestListActions::logoutWhileOpeningEndsTheRun()
{
    QFETCH(QString, action);
    const QString database = m_dir.path(action + QStringLiteral(".ldb"));
    {
        MeldeListeDB db;
        QVERIFY(db.open(database, false));
        QVERIFY(db.beginTransaction());
        for (int i = 0; i < ChildSheets; ++i) {
            ACCompetitorData entry;
            entry.setName(QStringLiteral("Skarol %1").arg(i));
            entry.setDisci(1, true);
            QVERIFY(db.insertACCompetitor(entry) > 0);
        }
        QVERIFY(db.commitTransaction());
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildMode), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {database, m_rulebook, action});
    QVERIFY(child.waitForStarted(TestSupport::LongWaitMs));
    QByteArray told;
    QElapsedTimer waited;
    waited.start();
    while (!told.contains("opening\n") && child.state() == QProcess::Running && waited.elapsed() < TestSupport::LongWaitMs) {
        child.waitForReadyRead(100);
        told += child.readAllStandardOutput();
    }
    QVERIFY2(told.contains("opening\n"), told.constData());
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    child.terminate();
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the run goes on after the signal");
    const qint64 endedMs = sinceSignal.elapsed();
    told += child.readAllStandardOutput();
    qInfo("the run ended %lld ms after the signal", endedMs);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, told.constData());
    QVERIFY2(told.endsWith("ended\n"), told.constData());
    QVERIFY(!QFileInfo::exists(database + QStringLiteral(".lock")));
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("opened: (\\d+), after the signal: (\\d+)\n")).match(QString::fromUtf8(told));
    QVERIFY2(counts.hasMatch(), told.constData());
    QVERIFY2(counts.captured(1).toInt() < ChildSheets, "every editor opened before the signal came");
    QVERIFY2(counts.captured(2).toInt() <= 1, told.constData());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestListActions test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestListActions.moc"
