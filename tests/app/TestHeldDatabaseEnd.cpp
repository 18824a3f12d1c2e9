// Another program holds a database (BEGIN EXCLUSIVE, as sqlite3 or a backup
// tool does) while the program reads or writes it: the statement waits for
// it a while, and not a moment longer once the program is asked to end (a
// logout: SIGTERM), so that the program ends at once. Every connection the
// program opens waits so, the main window's as well as a copy's; a run of
// the program of its own takes the signal in such a wait and ends, and
// where no signal comes the wait runs out and the user is told what to do.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "db/BusyWait.h"
#include "db/DatabaseCopy.h"
#include "files/ProgramEnd.h"
#include "platform/QuitSignals.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACSheetListing.h"
#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "ProgramRun.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"
#include "../sheet/SheetFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTreeWidget>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

using HeldDatabaseFixture::BusyAdvice;

namespace {

QByteArray contents(const QString &file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

const char *const ChildMode = "TESSRO_TEST_HELD_DATABASE_END_CHILD";

// The other program: a connection of its own that holds the file with
// BEGIN EXCLUSIVE for as long as it lives.
class Holder
{
public:
    explicit Holder(const QByteArray &file)
    {
        m_held = sqlite3_open_v2(file.constData(), &m_connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(m_connection, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Holder()
    {
        if (m_held)
            sqlite3_exec(m_connection, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(m_connection);
    }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

    bool held() const { return m_held; }

private:
    sqlite3 *m_connection = nullptr;
    bool m_held = false;
};

// The turns of the waits, as the program's wait reports them: per
// connection, and the most turns one wait took once the end was asked for
// (1: it gave up at its first look; more: it slept on).
class Waits
{
public:
    explicit Waits(bool endAtFirstTurn = false)
    {
        BusyWait::setTurnObserver([this, endAtFirstTurn](sqlite3 *connection, int turn) {
            if (endAtFirstTurn)
                ProgramEnd::request();
            seen << connection;
            m_turnsAfterEnd = turn == 0 ? 0 : m_turnsAfterEnd;
            if (ProgramEnd::requested())
                mostTurnsAfterEnd = qMax(mostTurnsAfterEnd, ++m_turnsAfterEnd);
            if (turn == 0 && onFirstTurn)
                onFirstTurn();
        });
    }
    ~Waits()
    {
        BusyWait::setTurnObserver({});
        ProgramEnd::forget();
    }

    QList<sqlite3 *> seen;
    int mostTurnsAfterEnd = 0;
    std::function<void()> onFirstTurn;

private:
    int m_turnsAfterEnd = 0;
};

constexpr int ChildSheets = 3;

// Arguments: the database and the rulebook. Shows the main panel, says
// "ready", and once told "held" on its input refills the sheet list, which
// waits for the other program; it says "waiting" at the wait's first turn.
// Tells the most turns a wait took after the signal and the list's first
// row, then "ended".
int runChild(int argc, char **argv)
{
    return ProgramRun::overFiles(argc, argv, [](MeldeListeDB &db, ReglementDB &rules) {
        installProgramHooks();
        TestSupport::ScriptedDialogs dialogs;
        DalvoMainWindow panel(nullptr, &db, &rules);
        panel.show();
        QApplication::processEvents();
        if (panel.sheetList()->treeWidget()->topLevelItemCount() != ChildSheets)
            return 6;
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        if (!std::getline(std::cin, line) || line != "held")
            return 7;
        int mostAfterEnd = 0;
        int afterEnd = 0;
        BusyWait::setTurnObserver([&](sqlite3 *, int turn) {
            if (turn == 0) {
                afterEnd = 0;
                std::printf("waiting\n");
                std::fflush(stdout);
            }
            if (ProgramEnd::requested())
                mostAfterEnd = qMax(mostAfterEnd, ++afterEnd);
        });
        panel.sheetList()->fill();
        BusyWait::setTurnObserver({});
        QTreeWidget *tree = panel.sheetList()->treeWidget();
        std::printf("turns after the signal: %d\nshown: %s\n", mostAfterEnd,
                    tree->topLevelItemCount() > 0 ? qPrintable(tree->topLevelItem(0)->text(0)) : "");
        return 0;
    });
}

} // namespace

class TestHeldDatabaseEnd : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyConnectionOfTheWindowGivesUp();
    void copyGivesUp_data();
    void copyGivesUp();
    void signalInTheWait_data();
    void signalInTheWait();

private:
    QString storedDatabase(const QString &name);

    TestSupport::TempDir m_dir;
    QString m_rulebook;
    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
};

void TestHeldDatabaseEnd::initTestCase()
{
    ProgramWindowTest::initTestCase();
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(), QStringLiteral("Reglement.ldb")));
    m_rulebook = m_dir.path(QStringLiteral("Reglement.ldb"));
}

void TestHeldDatabaseEnd::init()
{
    ProgramWindowTest::init();
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
}

void TestHeldDatabaseEnd::cleanup()
{
    m_dialogs.reset();
    ProgramWindowTest::cleanup();
}

// A database of the program's kind with a few sheets.
QString TestHeldDatabaseEnd::storedDatabase(const QString &name)
{
    const QString file = m_dir.path(name);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return QString();
    MeldeListeDB db;
    if (!db.open(file, false) || !db.beginTransaction())
        return QString();
    for (int i = 0; i < ChildSheets; ++i) {
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Skarol %1").arg(i));
        entry.setDisci(1, true);
        if (db.insertACCompetitor(entry) <= 0)
            return QString();
    }
    return db.commitTransaction() ? file : QString();
}

// Every connection open once the main window has come up (its databases,
// whatever else it opened), each held by another program in turn while the
// program is asked to end: its statement gives up at its wait's first look.
void TestHeldDatabaseEnd::everyConnectionOfTheWindowGivesUp()
{
    HeldWindow window;
    const QList<sqlite3 *> connections = BusyWait::connections();
    QVERIFY2(connections.size() >= 2, "the data database and the rulebook are open");
    for (sqlite3 *connection : connections) {
        const QByteArray file = sqlite3_db_filename(connection, "main");
        QVERIFY2(!file.isEmpty(), "a connection of the program without a file");
        Holder other(file);
        QVERIFY2(other.held(), file.constData());
        Waits waits;
        ProgramEnd::request();
        const int rc = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        QVERIFY2((rc & 0xff) == SQLITE_BUSY, file.constData());
        QVERIFY2(waits.seen.contains(connection), file.constData());
        QCOMPARE(waits.mostTurnsAfterEnd, 1);
    }
}

void TestHeldDatabaseEnd::copyGivesUp_data()
{
    QTest::addColumn<bool>("sourceHeld"); // else the target
    QTest::newRow("source held") << true;
    QTest::newRow("target held") << false;
}

// A copy of a database while another program holds the one it reads or
// the one it replaces, and the program is asked to end in the wait: the
// copy gives up at once and the target stays as it was.
void TestHeldDatabaseEnd::copyGivesUp()
{
    QFETCH(bool, sourceHeld);
    const QString source = storedDatabase(QStringLiteral("source.ldb"));
    const QString target = storedDatabase(QStringLiteral("target.ldb"));
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    const QByteArray before = contents(target);
    Holder other(QFile::encodeName(sourceHeld ? source : target));
    QVERIFY(other.held());
    Waits waits(true);
    QString reason;
    QVERIFY(!DatabaseCopy::copyFile(source, target, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!waits.seen.isEmpty());
    QCOMPARE(waits.mostTurnsAfterEnd, 1);
    QCOMPARE(contents(target), before);
}

void TestHeldDatabaseEnd::signalInTheWait_data()
{
    QTest::addColumn<bool>("logout");
    QTest::newRow("logout in the wait") << true;
    QTest::newRow("the wait runs out") << false;
}

// A run of the program refills its sheet list while another program holds
// the database. A logout (SIGTERM) in the wait ends the run the ordinary
// way while the other program still holds the file: the wait gave up at
// its first look after the signal, with no further sleep. Without the
// signal the wait runs out and the list says the database is busy and what
// to do. The time from the signal to the end is printed, not judged.
void TestHeldDatabaseEnd::signalInTheWait()
{
    QFETCH(bool, logout);
    const QString database = storedDatabase(QStringLiteral("held.ldb"));
    QVERIFY(!database.isEmpty());
    ProgramRun::Running run(ChildMode, {database, m_rulebook});
    QVERIFY(run.started());
    const QByteArray &told = run.told;
    QVERIFY2(run.waitFor("ready\n"), told.constData());
    Holder other(QFile::encodeName(database));
    QVERIFY(other.held());
    run.child.write("held\n");
    QVERIFY2(run.waitFor("waiting\n"), told.constData());
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    if (logout)
        run.child.terminate();
    QVERIFY2(run.waitForEnd(), "the run goes on");
    if (logout)
        qInfo("the run ended %lld ms after the signal", sinceSignal.elapsed());
    QVERIFY(other.held());
    QCOMPARE(run.child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.child.exitCode() == 0, told.constData());
    QVERIFY2(told.endsWith("ended\n"), told.constData());
    const QRegularExpressionMatch turns =
        QRegularExpression(QStringLiteral("turns after the signal: (\\d+)\n")).match(QString::fromUtf8(told));
    QVERIFY2(turns.hasMatch(), told.constData());
    QVERIFY2(turns.captured(1).toInt() <= 1, told.constData());
    if (!logout)
        QVERIFY2(told.contains(BusyAdvice.toUtf8()), told.constData());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestHeldDatabaseEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestHeldDatabaseEnd.moc"
