/*
 * Drives the program's main window through Qt Test cases, most of which build a fresh window on a
 * database in the data folder of m_folders. A test that needs existing data writes and closes that
 * database file first, then constructs the window, so the window meets it as a later start would.
 * Answers to boxes and dialogs are queued or given as a handler before the action that brings them
 * up, because control returns to the test only once they are answered. Results are then read back
 * from the stored settings, the database, the widgets or the exported file. Where the start-up
 * checks matter, they are called directly instead of being awaited from the timer.
 */
#include "StoredValues.h"
#include "app/DalvoMainWindow.h"
#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "app/StartupChecks.h"
#include "app/TessroAppWindow.h"
#include "MenuDump.h"
#include "VisibleTexts.h"
#include "ProgramWindowTest.h"
#include "RecheckSheets.h"
#include "TestPaths.h"
#include "exchange/TeamExport.h"
#include "widgets/TeamListing.h"
#include "SettingsFolder.h"
#include "TestSupport.h"
#include "WindowCheck.h"
#include "files/Clock.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "editors/StartgemeinschaftEdit.h"
#include "editors/WettkampfEdit.h"
#include "net/NetConfig.h"
#include "platform/PlatformPaths.h"
#include "sheet/ACCompetitorSheet.h"
#include "ui/BaseText.h"
#include "ui/DalvoAction.h"
#include "ui/HelpViewer.h"
#include "ui/MenuText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/SportlerListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EmailEdit.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DalvoComboBox.h"
#include "exchange/FileFormat.h"
#include "exchange/DateiDialog.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextDocument>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QSettings>

namespace {

// Only republishes members of the base class so that the tests can reach them. It overrides
// nothing, so what runs is the behaviour of the program's own window.
class Window : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::fileMenu;
    using TessroAppWindow::helpMenu;
    using TessroAppWindow::reglement;
    using TessroAppWindow::settingsMenu;
    using TessroAppWindow::startupTimer;
    using TessroAppWindow::toolsMenu;
    using TessroAppWindow::u13Action;
};

// "id shortcut" of each entry, submenus indented below their entry.
QStringList idsAndKeys(const QList<QAction *> &actions, const QString &indent = QString())
{
    // An entry without a shortcut keeps the blank after its id, so id 1 gives "1 ". Two more
    // blanks are added per menu level, which makes entry 2 below it "  2 ".
    QStringList lines;
    for (QAction *action : actions) {
        lines << indent + QStringLiteral("%1 %2").arg(action->data().toString(), action->shortcut().toString());
        if (action->menu())
            lines += idsAndKeys(action->menu()->actions(), indent + QStringLiteral("  "));
    }
    return lines;
}

QString standardPath(const TestPaths &paths)
{
    // The file name is appended without a separator, so dataFolder() has to end with one. Tests
    // that prepare data must use this very path, or the window would open a different, new
    // database.
    return paths.dataFolder() + QStringLiteral("TessroMelde.ldb");
}

// The automatic update check: off (negative), or done at that time, which
// keeps it quiet for a week.
void setLastUpdateCheck(qint64 secondsSinceEpoch)
{
    // Goes to the user's settings, not to the database. Callers take the time from Clock, so the
    // stamp agrees with a FixedClock where a test has set one.
    QSettings().setValue(QStringLiteral("lastUpdateCheck"), secondsSinceEpoch);
}

bool helpShown()
{
    // The viewer is one shared object and may not exist yet, hence the null test before asking for
    // its visibility. It also outlives the window that opened it.
    return HelpViewer::instance() && HelpViewer::instance()->isVisible();
}

int marker(const char *key)
{
    // A missing key reads as 0, so a comparison with 1 succeeds only if the step really wrote its
    // marker.
    return StoredValues::settingInt(key, 0);
}

QList<DalvoDialog *> openEditors()
{
    // The result is a list taken at the moment of the call, so callers may close or delete the
    // editors while looping over it.
    return TestSupport::shownWindows<DalvoDialog>();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for its namesake, which then runs once per row with a new window each
// time.
class TestTessroAppWindow : public ProgramWindowTest
{
    Q_OBJECT

public:
    TestTessroAppWindow() : ProgramWindowTest(BareWindow) {}

private slots:
    void fileMenuAndKeys();
    void databaseInDataFolder();
    void storedAgeClassesShownWithoutQuestion_data();
    void storedAgeClassesShownWithoutQuestion();
    void declinedAgeClassesUncheck();
    void oneRulebookWindow();
    void cancelledHomeClubKeepsSetting();
    void importRequestRaisesWindow();
    void firstStartOnNewDatabase();
    void licenceStepWithoutScreen();
    void secondStart_data();
    void secondStart();
    void yearEndWarning_data();
    void yearEndWarning();
    void startupMenuEntries_data();
    void startupMenuEntries();
    void checkAllFromMenu();
    void checkAllMarksHundredsOfFailingSheets();
    void checkAllEditorsComeToTheFront();
    void teamsMeldenTakesTickedTeams();
    void proposedTeamNameKeepsTheClubName();
    void newEditorClosedUntouchedAsksNothing_data();
    void newEditorClosedUntouchedAsksNothing();
    void panelListsFilledOnceAtStart();
    void statusLinePlurals_data();
    void statusLinePlurals();
    void escapedLanguageChoiceSpeaksGerman();
    void aboutBoxWithProgramIcon();
    void screenshot();
};

void TestTessroAppWindow::fileMenuAndKeys()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // Standard keys differ between platforms and may be empty, so the expected texts are built
    // from QKeySequence and not written out.
    const QString open = QKeySequence(QKeySequence::Open).toString();
    const QString save = QKeySequence(QKeySequence::Save).toString();
    const QStringList expected{
        "1 ", "  2 ", "  3 ", "  4 ", "10 " + open, "12 ", "13 " + save, "98 ",
        "99 " + QKeySequence(QKeySequence::Quit).toString(),
    };
    // The whole list is compared, so an entry that is added, lost, moved or given another key
    // makes the test fail.
    QCOMPARE(idsAndKeys(window.fileMenu->actions()), expected);
    // Second entry of the first submenu, the one with id 3 in the list above. Its text comes from
    // menuText(), so the check holds in whichever language the window starts.
    QCOMPARE(window.fileMenu->actions().at(0)->menu()->actions().at(1)->text(), menuText(3));
}

// A new user: the database is made in the per-user data folder, and the
// start-up check finds it usable.
void TestTessroAppWindow::databaseInDataFolder()
{
    TestSupport::ScriptedDialogs dialogs;
    // With a check stamped as just done, the update check stays out of the way and the count of
    // zero below speaks for the database checks.
    setLastUpdateCheck(Clock::now().toSecsSinceEpoch());
    Window window;
    QCOMPARE(window.db.fileName(), standardPath(m_folders.paths));
    QVERIFY(window.db.isOpen());
    QVERIFY(window.startupTimer.isActive());
    QCOMPARE(window.startupTimer.interval(), 1000);
    // Runs the checks at once. The timer was only inspected above, and its second has not passed.
    window.startupChecks();
    QCOMPARE(dialogs.count(), 0);
    // Starts as true so that the final check can pass only if setting() itself reports the key as
    // missing.
    bool found = true;
    StoredValues::setting("LANGUAGE", "", &found);
    QVERIFY(!found); // the user's setting served; the database is left alone
}

void TestTessroAppWindow::storedAgeClassesShownWithoutQuestion_data()
{
    QTest::addColumn<QString>("stored"); // empty: key missing
    QTest::addColumn<bool>("on");
    QTest::newRow("stored on") << "1" << true;
    QTest::newRow("stored off") << "0" << false;
    QTest::newRow("missing") << QString() << false;
}

void TestTessroAppWindow::storedAgeClassesShownWithoutQuestion()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    // The row "missing" skips this block, so the window creates the database itself and finds no
    // such key in it.
    if (!stored.isEmpty()) {
        MeldeListeDB db;
        QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
        QVERIFY(db.open(standardPath(m_folders.paths), false));
        // DalvoProps keeps a pointer to a database that lives only in this block. It has to be set
        // back to null before the block ends, or the pointer would outlast the object.
        DalvoProps::instance()->setDB(&db);
        QVERIFY(DalvoProps::instance()->setString("BRV_EXTENTION", stored));
        DalvoProps::instance()->setDB(nullptr);
    }
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // The menu tick and the rulebook flag are separate states, and both have to follow the stored
    // value.
    QCOMPARE(window.u13Action->isChecked(), on);
    QCOMPARE(window.reglement.allowU13U11Teams, on);
    QCOMPARE(dialogs.count(), 0);
}

void TestTessroAppWindow::declinedAgeClassesUncheck()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // The key is missing at first, so the entry starts unchecked and the trigger ticks it before
    // the question comes. Answering No has to take that tick back.
    dialogs.enqueue(QMessageBox::No);
    window.u13Action->trigger();
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(!window.u13Action->isChecked());
    // The default of -1 tells a stored 0 from a key that was never written: the refusal itself
    // must be stored.
    QCOMPARE(StoredValues::settingInt("BRV_EXTENTION", -1), 0);
    dialogs.enqueue(QMessageBox::Yes);
    window.u13Action->trigger();
    QVERIFY(window.u13Action->isChecked());
    QVERIFY(window.reglement.allowU13U11Teams);
    QCOMPARE(StoredValues::settingInt("BRV_EXTENTION", -1), 1);
}

void TestTessroAppWindow::oneRulebookWindow()
{
    TestSupport::ScriptedDialogs dialogs;
    int made = 0;
    ProductHooks::instance().createReglementViewer = [&made](ReglementDB *) {
        ++made;
        return new QWidget;
    };
    // Lives outside the block so that it can still be read after the window is gone. A QPointer
    // turns null when its widget is deleted.
    QPointer<QWidget> viewer;
    {
        Window window;
        window.showReglement();
        window.showReglement();
        QCOMPARE(made, 1);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Comparing the meta object finds exactly a plain QWidget. A qobject_cast would also
            // accept the main window and every other widget.
            if (widget->metaObject() == &QWidget::staticMetaObject && widget->isVisible())
                viewer = widget;
        }
        QVERIFY(viewer);
        viewer->showMinimized();
        // A further request must bring the minimized viewer back and not build another, so the
        // counter stays at 1.
        window.showReglement();
        QVERIFY(!viewer->isMinimized());
        QCOMPARE(made, 1);
    }
    QVERIFY(!viewer); // the window takes it along
}

void TestTessroAppWindow::cancelledHomeClubKeepsSetting()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // No club with this number is entered. It only has to be a value that can be recognised after
    // the dialog was cancelled.
    QVERIFY(DalvoProps::setDefaultClub(7));
    dialogs.onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    window.setDefaultClub();
    // Makes sure the dialog really came up. Without this the setting would also be unchanged if
    // the command had done nothing.
    QCOMPARE(dialogs.dialogsRun, 1);
    QCOMPARE(StoredValues::defaultClub(), 7);
}

void TestTessroAppWindow::importRequestRaisesWindow()
{
    TestSupport::ScriptedDialogs dialogs;
    QStringList imported;
    ProductHooks::instance().importFiles = [&imported](const QStringList &files, MeldeListeDB *, ReglementDB *) {
        imported += files;
    };
    Window window;
    window.startupTimer.stop(); // a hand-over waits for the start-up checks
    window.showMinimized();
    // An empty request only brings the window back from its minimized state; nothing may reach the
    // import hook.
    window.processImportRequest({});
    QVERIFY(!window.isMinimized());
    QVERIFY(imported.isEmpty());
    // The blank in the path shows that a file name is passed on whole. As the hook appends to the
    // list, the exact comparison also proves that it was given this one file and nothing else.
    window.processImportRequest({QStringLiteral("/tmp/a b.xml")});
    QCOMPARE(imported, QStringList{QStringLiteral("/tmp/a b.xml")});
}

// The one-time steps of a new database: the markers are written, the
// multi-club permissions come up once and the help opens after them; no
// licence question, no rulebook notice.
void TestTessroAppWindow::firstStartOnNewDatabase()
{
    TestSupport::ScriptedDialogs dialogs;
    // A fixed day makes the outcome independent of when the test runs, as the start-up checks also
    // look at the rulebook's last valid year.
    TestSupport::FixedClock clock(QDate(2026, 6, 1));
    setLastUpdateCheck(-1);
    QStringList shown;
    // Faults are noted in the same list as the titles, so one comparison covers content and order.
    // If the help were already open when the dialog appears, the list would hold two entries
    // instead of one.
    dialogs.onDialog = [&shown](QDialog *dialog) {
        shown << dialog->windowTitle();
        if (!dialog->findChild<StartgemeinschaftEdit *>())
            shown << QStringLiteral("without permissions");
        if (helpShown())
            shown << QStringLiteral("help too early");
        return int(QDialog::Accepted);
    };
    Window window;
    window.startupChecks();
    QCOMPARE(shown, QStringList{QStringLiteral("Startgemeinschaften ...")});
    QVERIFY(helpShown());
    // Although a dialog has run, this is zero: count() covers message boxes, while other dialogs
    // are counted in dialogsRun.
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(marker("newLizense"), 1);
    QCOMPARE(marker("Einrad2012"), 1);
    QCOMPARE(marker("Startgemeinschaften"), 1);
    // The rulebook version is recorded on the first start as well, so it has to equal the version
    // the window has loaded.
    QCOMPARE(StoredValues::setting("Reglement", ""), window.reglement.ruleVersion());
}

// A database from before the one-time steps, on a machine without a screen
// (no handler: every box takes its default, every dialog returns at once):
// the licence step opens a club editor per club, and the program's windows
// are closed afterwards as the screenshot mode closes them. The clubs stay
// as they were stored and no editor is left behind.
void TestTessroAppWindow::licenceStepWithoutScreen()
{
    setLastUpdateCheck(-1);
    QStringList names{QStringLiteral("RV Alpha"), QStringLiteral("SC Zeppelin")};
    {
        // The database is filled and closed within this block, before the window opens the same
        // file. It holds clubs but none of the start-up markers is written here.
        MeldeListeDB db;
        QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
        QVERIFY(db.open(standardPath(m_folders.paths), false));
        for (const QString &name : qAsConst(names)) {
            Club club;
            club.setName(name);
            club.Nation = QStringLiteral("GER");
            QVERIFY(db.insertVerein(club) > 0);
        }
    }
    Window window;
    // Stopped so that the checks run exactly once, by the call below, and not a second time from
    // the timer.
    window.startupTimer.stop();
    window.startupChecks();
    QCOMPARE(marker("newLizense"), 1);
    for (DalvoDialog *editor : openEditors())
        editor->close();
    // Objects released with deleteLater() go only when their event is delivered. No event loop
    // runs here, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QueryResult stored;
    QVERIFY(window.db.query(QStringLiteral("SELECT Name, Nation FROM vereine ORDER BY Name;"), stored));
    // The query sorts by name, and the names were listed in that order, so row 0 belongs to "RV
    // Alpha" and row 1 to "SC Zeppelin".
    QCOMPARE(stored.rows, QList<QStringList>({{names.at(0), "GER"}, {names.at(1), "GER"}}));
    QCOMPARE(openEditors().size(), 0);
}

void TestTessroAppWindow::secondStart_data()
{
    QTest::addColumn<bool>("clubEntered");
    QTest::addColumn<bool>("help");
    QTest::newRow("club entered") << true << false;
    QTest::newRow("still empty") << false << true;
}

// The second start asks nothing again; only a database still without clubs
// opens the help once more.
void TestTessroAppWindow::secondStart()
{
    QFETCH(bool, clubEntered);
    QFETCH(bool, help);
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::FixedClock clock(QDate(2026, 6, 1));
    setLastUpdateCheck(-1);
    {
        // The first window is destroyed at the end of this block, so the second one reads the
        // markers from the file like a real restart.
        Window first;
        first.startupChecks();
        if (clubEntered)
            QCOMPARE(MeldeFixture::addClub(first.db, 1, QStringLiteral("RV Alpha")), 1);
    }
    // The viewer survives the first window. Left open, it would make helpShown() true at the end
    // whatever the second start did.
    HelpViewer::instance()->close();
    QCOMPARE(dialogs.dialogsRun, 1);
    Window second;
    second.startupChecks();
    // Still 1, the dialog of the first start: the second start has added none.
    QCOMPARE(dialogs.dialogsRun, 1);
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(helpShown(), help);
}

void TestTessroAppWindow::yearEndWarning_data()
{
    // Days before the end of the rulebook's last valid year.
    QTest::addColumn<int>("daysBefore");
    QTest::addColumn<bool>("autoUpdates");
    QTest::addColumn<bool>("warns");
    // 31 December less 30 days is 1 December, less 29 days it is 2 December. The first two rows
    // thus lie on either side of the day on which the warning begins; the third has the later day
    // but no warning, because the update check is on.
    QTest::newRow("1 December") << 30 << false << false;
    QTest::newRow("2 December") << 29 << false << true;
    QTest::newRow("2 December, automatic updates") << 29 << true << false;
}

void TestTessroAppWindow::yearEndWarning()
{
    QFETCH(int, daysBefore);
    QFETCH(bool, autoUpdates);
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::FixedClock clock(QDate(2026, 6, 1));
    Window window;
    char buffer[64];
    // The version text is itself the rulebook's date. It is copied into the buffer because
    // parseDate() is handed a C string here.
    const QDate issued = parseDate(toCString(buffer, window.reglement.ruleVersion(), sizeof buffer));
    QVERIFY(issued.isValid());
    // The year of issue counts as the first valid year, hence the minus one: a rulebook issued in
    // 2025 and valid for 3 years would end with 2027.
    const int lastYear = issued.year() + window.reglement.validityYears() - 1;
    // The clock moves only now, because the rulebook's dates are known only after the window has
    // loaded it.
    clock.set(QDateTime(QDate(lastYear, 12, 31).addDays(-daysBefore), QTime(10, 0)));
    // Has to follow the change of the clock. A stamp taken earlier would lie far from the
    // pretended day, and the check would no longer count as recent.
    setLastUpdateCheck(autoUpdates ? Clock::now().toSecsSinceEpoch() : -1);
    window.startupChecks();
    // The count is tested first because last() must not be called on an empty list. Text, icon and
    // title then show that the one box is the warning and belongs to this window.
    const bool warned = dialogs.count() == 1 && dialogs.lastText().contains("Reglement wahrscheinlich nicht mehr")
        && dialogs.requests.last().icon == QMessageBox::Warning && dialogs.lastTitle() == window.windowTitle();
    QTEST(warned, "warns");
    // Catches a box that is not the warning: warned is false then, and the test asks for no box at
    // all.
    QCOMPARE(dialogs.count(), warned ? 1 : 0);
}

void TestTessroAppWindow::startupMenuEntries_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("shows"); // the start of what the entry brings up
    // Each row gives the menu, the entry, its text, the ids of its two neighbours and the start of
    // what it shows. Entry 150, for example, has to stand between 148 and 151.
    QTest::newRow("multi-club teams") << 100 << 150 << "Startgemeinschaften ..." << 148 << 151
                                      << "Startgemeinschaften ...";
    QTest::newRow("check all sheets") << 200 << 203 << "alle SK prüfen" << 201 << 204
                                      << "Die Prüfung aller Skarol ist abgeschlossen.";
}

void TestTessroAppWindow::startupMenuEntries()
{
    QFETCH(int, menu);
    QFETCH(int, id);
    QFETCH(int, before);
    QFETCH(int, after);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QMenu *target = menu == 100 ? window.settingsMenu : window.toolsMenu;
    QAction *action = entry(target, id);
    QVERIFY(action);
    QTEST(action->text(), "text");
    QVERIFY(action->shortcut().isEmpty());
    const QList<QAction *> actions = target->actions();
    // value() yields null outside the list, so an entry at either end of the menu gets -1 for the
    // neighbour it lacks instead of reading past the list.
    const auto idAt = [&actions](int index) {
        QAction *neighbour = actions.value(index);
        return neighbour ? neighbour->data().toInt() : -1;
    };
    const int at = actions.indexOf(action);
    QCOMPARE(idAt(at - 1), before);
    QCOMPARE(idAt(at + 1), after);

    QStringList shown;
    // The handler sees dialogs, while message boxes are only recorded as requests.
    dialogs.onDialog = [&shown](QDialog *dialog) {
        shown << dialog->windowTitle();
        return int(QDialog::Accepted);
    };
    action->trigger();
    // Adding the box texts puts both kinds into one list. A size of 1 then means that the entry
    // brought up a single thing, dialog or box.
    for (const DialogRequest &request : dialogs.requests)
        shown << request.text;
    QCOMPARE(shown.size(), 1);
    QFETCH(QString, shows);
    QVERIFY2(shown.first().startsWith(shows), qPrintable(shown.first()));
}

// The tools entry re-checks every stored sheet: one adapted and stored, one
// faulty opened in its editor, and the counts reported.
void TestTessroAppWindow::checkAllFromMenu()
{
    // The opener receives the rulebook as a void pointer, so the cast has to name exactly the type
    // that was passed in. Nothing would check a wrong one.
    installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    MeldeListeDB &db = window.db;
    RecheckSheets sheets;
    addRecheckSheets(db, &window.reglement, &sheets);
    QVERIFY(sheets.rawId > 0 && sheets.faultyId > 0);

    QAction *checkAll = entry(window.toolsMenu, 203);
    QVERIFY(checkAll);
    checkAll->trigger();

    // Three sheets with one adapted and one faulty leave one that passed as it was, so each
    // outcome occurs once.
    QVERIFY(dialogs.lastText().contains("&nbsp;&nbsp; 3 Skarol geprüft.<br>&nbsp;&nbsp; 1 Skarol angepaßt."
                                        "<br>&nbsp;&nbsp; 1 fehlerhafte Skarol"));
    QCOMPARE(dialogs.lastTitle(), window.windowTitle());
    const QList<DalvoDialog *> editors = openEditors();
    QCOMPARE(editors.size(), 1);
    QCOMPARE(editors.first()->id(), sheets.faultyId);
    ACCompetitorData stored;
    // Reads the sheet back from the database, so the check below judges what was stored and not
    // what the run held in memory.
    QVERIFY(db.getACCompetitor(stored, sheets.rawId).found());
    ACCompetitorSheet checker(&db, &window.reglement, Competition());
    checker.setCompetitor(stored);
    QVERIFY(checker.testAll(false));
    // Testing the stored sheet again must change nothing. If it still differed afterwards, the
    // adapted form would not have been saved completely.
    QVERIFY(checker.data == stored);
    QVERIFY(!db.inTransaction());
}

// After a rulebook change hundreds of sheets fail: the first few open in
// editors, all of them are ticked in the score-sheet list (and nothing
// else is), and one message tells the count, names the first of them and
// how to find one in the list.
void TestTessroAppWindow::checkAllMarksHundredsOfFailingSheets()
{
    installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.startupTimer.stop();
    MeldeListeDB &db = window.db;
    RecheckSheets sheets;
    addRecheckSheets(db, &window.reglement, &sheets);
    // Starts with the faulty sheet of the fixture; the loop adds 299 more, which makes 300.
    QList<int> failing{sheets.faultyId};
    // One transaction for all the inserts spares the database a commit for each of them.
    QVERIFY(db.beginTransaction());
    for (int i = 0; i < 299; ++i) {
        ACCompetitorData faulty = MeldeFixture::sheet(QStringLiteral("falsch %1").arg(i), 1, 1, {7});
        SheetFixture::setProgram(faulty, QStringLiteral("1101a 1001a 1102a"));
        failing << db.insertACCompetitor(faulty);
    }
    QVERIFY(db.commitTransaction());
    // Both values would mean an insert that gave no usable id, and the comparisons with this list
    // below would be worthless.
    QVERIFY(!failing.contains(0) && !failing.contains(-1));
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    DalvoDBListing *list = panel->sheetList();
    // This tick has to disappear. It is on a sheet that passes, so the comparison with the failing
    // ids at the end would fail if the run merely added its own ticks.
    QCOMPARE(list->checkOnly({sheets.rawId}), 1); // a tick of the user's, on a sheet that passes
    // Puts another tab in front so that the switch to the sheet list, checked below, is really the
    // work of the run.
    panel->tabWidget()->setCurrentIndex(2);

    entry(window.toolsMenu, 203)->trigger();

    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("300 fehlerhafte Skarol gefunden, die ersten 5 davon zur "
                                                        "Bearbeitung geöffnet")),
             qPrintable(dialogs.lastText()));
    QVERIFY(dialogs.lastText().contains(QStringLiteral("in der Skarol-Liste markiert")));
    // The 20 names are "falsch" from the fixture and "falsch 0" to "falsch 18" from the loop, 1 +
    // 19. That leaves 300 - 20 = 280 for the closing words.
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("Die ersten 20 fehlerhaften Skarol:<ul><li>falsch</li>"
                                                        "<li>falsch 0</li>"))
                 && dialogs.lastText().contains(QStringLiteral("<li>falsch 18</li></ul>und 280 weitere."))
                 && dialogs.lastText().contains(QStringLiteral("in das Feld <b>Suchtext</b>")),
             qPrintable(dialogs.lastText()));
    QList<int> editorIds;
    for (DalvoDialog *editor : openEditors())
        editorIds << editor->id();
    // The order of the windows is not fixed, so the ids are sorted. The failing list is used as it
    // is, which relies on ids that rise with each insert.
    std::sort(editorIds.begin(), editorIds.end());
    QCOMPARE(editorIds, failing.mid(0, StartupChecks::MaxOpenedEditors));
    QCOMPARE(panel->tabWidget()->currentWidget(), list);
    QList<int> ticked = list->selectedIds(true).value();
    std::sort(ticked.begin(), ticked.end());
    QCOMPARE(ticked, failing);
    // Deleting a widget sends it no close event, so an editor gets no chance to ask about unsaved
    // data.
    for (DalvoDialog *editor : openEditors())
        delete editor;
}

namespace {

// The editors among the windows stacked below the main window, as the
// window manager stacks them (its list of client windows, bottom first).
QStringList editorsBelow(QWidget *window, const QList<ACSheetEdit *> &editors)
{
    // Asks the X server through the xprop tool, so this works only where such a server and a
    // window manager that keeps this list are running.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    // Failures come back as an entry in the list. The caller expects an empty list, so its
    // comparison fails and shows the reason.
    if (!xprop.waitForFinished(TestSupport::LongWaitMs))
        return {QStringLiteral("xprop did not answer")};
    QList<WId> stacking;
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    // Picks the window ids out of the answer by their 0x prefix; the rest of the text is passed
    // over. Parsing with base 16 accepts that prefix.
    QRegularExpressionMatchIterator ids = QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(answer);
    while (ids.hasNext())
        stacking << ids.next().captured(0).toULongLong(nullptr, 16);
    const int main = stacking.indexOf(window->winId());
    if (main < 0)
        return {QStringLiteral("main window not stacked: ") + answer};
    QStringList below;
    for (ACSheetEdit *editor : editors) {
        // A smaller index means further down: with the main window at 2, an editor at 1 is below
        // it and one at 4 above. An editor that is not listed gives -1 and so counts as below too.
        if (stacking.indexOf(editor->winId()) < main)
            below << QStringLiteral("editor of sheet %1").arg(editor->id());
    }
    return below;
}

} // namespace

// Check-all's summary belongs to the main window, which comes to the front
// with it; once it is read, the editors that check-all opened are on top
// again, the last one active.
void TestTessroAppWindow::checkAllEditorsComeToTheFront()
{
    installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
    // Scripted answers would not do here, since the order of the windows changes only when the box
    // is really shown.
    TestSupport::RealBoxes boxes;
    Window window;
    window.startupTimer.stop();
    RecheckSheets sheets;
    addRecheckSheets(window.db, &window.reglement, &sheets);
    // Together with the faulty sheet of the fixture this makes exactly MaxOpenedEditors failures,
    // so each of them gets an editor and the limit cuts none off.
    for (int i = 0; i < StartupChecks::MaxOpenedEditors - 1; ++i) {
        ACCompetitorData faulty = MeldeFixture::sheet(QStringLiteral("falsch %1").arg(i), 1, 1, {7});
        SheetFixture::setProgram(faulty, QStringLiteral("1101a 1001a 1102a"));
        QVERIFY(window.db.insertACCompetitor(faulty) > 0);
    }
    window.show();
    // The stacking order means something only once the main window is on the screen and has come
    // to rest.
    QVERIFY(TestSupport::settled(&window));

    entry(window.toolsMenu, 203)->trigger();

    QCOMPARE(boxes.shown, 1);
    const QList<ACSheetEdit *> editors = TestSupport::shownWindows<ACSheetEdit>();
    QCOMPARE(editors.size(), StartupChecks::MaxOpenedEditors);
    // The window system reports a change of the active window some time after the call that caused
    // it, hence the wait.
    QVERIFY(QTest::qWaitFor([] { return qobject_cast<ACSheetEdit *>(QApplication::activeWindow()) != nullptr; }, TestSupport::LongWaitMs));
    if (TestSupport::framedShots()) {
        // The result of the wait is dropped on purpose. The comparison after it fails just as well
        // and also names the editors still below.
        QStringList below;
        (void)QTest::qWaitFor([&] { return (below = editorsBelow(&window, editors)).isEmpty(); }, TestSupport::LongWaitMs);
        QCOMPARE(below, QStringList());
        TestSupport::shootScreen(QStringLiteral("checkall-editors-framed.png"));
    }
    for (ACSheetEdit *editor : editors)
        delete editor;
}

namespace {

// The registering club with its contact and three teams of it in the data
// folder's database; returns the team ids.
QList<int> addClubWithTeams(const QString &path)
{
    // Whatever goes wrong here ends in an empty or shorter list, so callers only need to check
    // that three ids came back.
    MeldeListeDB db;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !db.open(path, false))
        return {};
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    alpha.contact.setVorname(QStringLiteral("Vera"));
    alpha.contact.setNachname(QStringLiteral("Vogt"));
    alpha.contact.setEmail(QStringLiteral("vera@example.org"));
    const int club = db.insertVerein(alpha);
    // The size is read before the new person is appended, so the four get the numbers 100 to 103.
    // The teams below refer to these numbers and not to the values collected here.
    QList<int> persons;
    for (const char *name : {"Adler", "Bauer", "Clausen", "Dahl"})
        persons << MeldeFixture::addPerson(db, 100 + persons.size(), QStringLiteral("Eva"), QLatin1String(name), club, 1990, 2);
    QList<int> teams;
    // Gives "Paar 1" with 100 and 101, "Paar 2" with 102 and 103, and "Paar 3" with 100 and 102.
    // Two persons thus belong to two teams each.
    for (const QList<int> &pair : {QList<int>{100, 101}, QList<int>{102, 103}, QList<int>{100, 102}}) {
        ACTeamData team = MeldeFixture::team(QStringLiteral("Paar %1").arg(teams.size() + 1), 2, pair);
        team.gender = 2;
        team.ageClass = 7;
        teams << db.insertTeam(team);
    }
    // The default club is stored through the database DalvoProps points to. The pointer is cleared
    // before the local database goes out of scope, so the outcome is kept in a variable first.
    DalvoProps::instance()->setDB(&db);
    const bool stored = DalvoProps::setDefaultClub(club);
    DalvoProps::instance()->setDB(nullptr);
    return stored ? teams : QList<int>();
}

} // namespace

void TestTessroAppWindow::teamsMeldenTakesTickedTeams()
{
    const QList<int> teams = addClubWithTeams(standardPath(m_folders.paths));
    QCOMPARE(teams.size(), 3);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    // Shows that the window has taken the home club from the setting stored beforehand.
    QCOMPARE(panel->registeringClub().Name, QStringLiteral("RSV Alpha"));
    QTreeWidget *list = panel->teamList()->treeWidget();
    for (QTreeWidgetItemIterator row(list); *row; ++row) {
        const int id = (*row)->data(0, Qt::UserRole).toInt();
        // Ticks the first and third team and leaves the second out, so the file can show both that
        // ticked teams are taken and that others are not.
        if (id == teams.at(0) || id == teams.at(2))
            (*row)->setCheckState(0, Qt::Checked);
    }
    const QString file = m_folders.home().path(QStringLiteral("teams.xml"));
    QStringList hints;
    // One handler serves both calls of teamsMelden(). It tells them apart by the file field, which
    // is there only when teams were chosen.
    dialogs.onDialog = [&](QDialog *dialog) {
        auto *registration = qobject_cast<TeamExport *>(dialog);
        if (!registration)
            return int(QDialog::Rejected);
        auto *fileEdit = registration->findChild<QLineEdit *>(QStringLiteral("fileEdit"));
        if (!fileEdit) { // nothing chosen: only the hint and Cancel
            for (QLabel *label : registration->findChildren<QLabel *>())
                hints << label->text();
            return int(QDialog::Rejected);
        }
        fileEdit->setText(file);
        registration->findChild<QComboBox *>(QStringLiteral("landesverbandBox"))->setCurrentIndex(2);
        // The dialog is finished here and its own result is returned, so if it did not accept, the
        // caller would learn of it.
        registration->done(QDialog::Accepted);
        return registration->result();
    };
    window.teamsMelden();
    QCOMPARE(dialogs.dialogsRun, 1);
    // A box would mean that the export had something to complain about; its text is then printed
    // with the failure.
    QVERIFY2(dialogs.requests.isEmpty(), qPrintable(dialogs.lastText()));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());
    QCOMPARE(xml.count(QStringLiteral("<Team>")), 2);
    QVERIFY(xml.contains(QStringLiteral("<TeamName>Paar 1</TeamName>")));
    QVERIFY(xml.contains(QStringLiteral("<TeamName>Paar 3</TeamName>")));
    QVERIFY(!xml.contains(QStringLiteral("Paar 2")));
    QVERIFY(xml.contains(QStringLiteral("<VereinMeldung>RSV Alpha</VereinMeldung>")));

    // With nothing ticked the second call has to end at the hint. The hints seen so far are none,
    // as the first call left the handler through the other branch.
    for (QTreeWidgetItemIterator row(list); *row; ++row)
        (*row)->setCheckState(0, Qt::Unchecked);
    window.teamsMelden();
    QCOMPARE(dialogs.dialogsRun, 2);
    QVERIFY2(hints.join(' ').contains(QStringLiteral("Bitte wählen Sie vorher die zu exportierenden Teams aus!")),
             qPrintable(hints.join(' ')));
}

// A team of four from a club whose name looks like a placeholder, entered
// without a team record: the export proposes the club's name with the number
// the user gives, and the file carries both as written. The proposal drops
// the club name's digits 0 to 9, but a digit of another script stays, and
// "%" before it is a placeholder to QString::arg.
void TestTessroAppWindow::proposedTeamNameKeepsTheClubName()
{
    const QString path = standardPath(m_folders.paths);
    // The character after the percent sign is an Arabic-Indic digit one. If the name went into a
    // text that is then passed through arg() again, the pair would be replaced and part of the
    // name lost.
    const QString clubName = QString::fromUtf8("RSV %\u0661");
    int sheetId = 0;
    {
        // The block closes the database before the window opens it. Only the sheet id is carried
        // out of it, to find the row in the list later.
        MeldeListeDB db;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(db.open(path, false));
        Club club;
        club.setName(clubName);
        club.Nation = QStringLiteral("GER");
        club.contact.setVorname(QStringLiteral("Vera"));
        club.contact.setNachname(QStringLiteral("Vogt"));
        club.contact.setEmail(QStringLiteral("vera@example.org"));
        const int clubId = db.insertVerein(club);
        QList<int> four;
        for (const char *name : {"Adler", "Bauer", "Clausen", "Dahl"})
            four << MeldeFixture::addPerson(db, 100 + four.size(), QStringLiteral("Eva"), QLatin1String(name), clubId, 1990, 2);
        // Four persons are on the sheet but no team is inserted for them, which is what makes the
        // export ask for a number.
        ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Vierer"), 4, clubId, four);
        const QStringList figures{QStringLiteral("4001a"), QStringLiteral("4002a"), QStringLiteral("4101a")};
        for (int position = 0; position < figures.size(); ++position)
            QVERIFY(entry.setFigure(position, figures.at(position)));
        sheetId = db.insertACCompetitor(entry);
        QVERIFY(sheetId > 0);
        DalvoProps::instance()->setDB(&db);
        QVERIFY(DalvoProps::setDefaultClub(clubId));
        DalvoProps::instance()->setDB(nullptr);
    }
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    WettkampfEdit *competition = panel->competitionBox();
    competition->chooser()->comboBox()->setEditText(QStringLiteral("Cup"));
    competition->placeField()->setText(QStringLiteral("Ulm"));
    // Counted from today, so the competition lies ahead whenever the test runs.
    competition->dateField()->setDate(Clock::today().addDays(10));
    QTreeWidget *list = panel->sheetList()->treeWidget();
    for (QTreeWidgetItemIterator row(list); *row; ++row) {
        if ((*row)->data(0, Qt::UserRole).toInt() == sheetId)
            (*row)->setCheckState(0, Qt::Checked);
    }
    // Takes away the current row, so the tick is the only thing that marks the sheet for the
    // export.
    list->setCurrentItem(nullptr);

    const QString file = m_folders.home().path(QStringLiteral("Meldung.xml"));
    QStringList prompts;
    // The export asks first for the number and then for the file. Each dialog is filled in,
    // accepted and answered with its own result; unexpected ones are rejected.
    dialogs.onDialog = [&](QDialog *dialog) {
        if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
            prompts << prompt->labelText();
            prompt->setIntValue(2);
            prompt->accept();
            return prompt->result();
        }
        if (auto *files = qobject_cast<DateiDialog *>(dialog)) {
            files->setFilename(file);
            files->findChild<DalvoDBSelector *>()->setCurrentId(FormatXml);
            files->accept();
            return files->result();
        }
        return int(QDialog::Rejected);
    };
    // The button is found by its text, and that text comes from menuText(), so the search does not
    // depend on the language.
    QPushButton *exportButton = nullptr;
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == menuText(16))
            exportButton = button;
    }
    QVERIFY(exportButton);
    exportButton->click();
    // One sheet without a team has to lead to one question, not to a repeated one.
    QCOMPARE(prompts.size(), 1);
    QVERIFY2(prompts.first().contains(QStringLiteral("<b>Vierer --> ") + clubName + QStringLiteral("</b>")),
             qPrintable(prompts.first()));
    QFile written(file);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(dialogs.lastText()));
    const QString xml = QString::fromUtf8(written.readAll());
    // Club name, blank and the number entered above: the percent sign and the digit after it must
    // arrive in the file unchanged.
    QVERIFY2(xml.contains(QStringLiteral("<SKName>") + clubName + QStringLiteral(" 2</SKName>")), qPrintable(xml));
}

void TestTessroAppWindow::newEditorClosedUntouchedAsksNothing_data()
{
    QTest::addColumn<bool>("team");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("typed");
    // Two kinds of record with four cases each give eight rows. In the rows with "next", the
    // typing goes into the second record, not the first.
    for (const bool team : {false, true}) {
        const QString kind = team ? QStringLiteral("new team") : QStringLiteral("new person");
        QTest::newRow(qPrintable(kind + QStringLiteral(", untouched"))) << team << false << false;
        QTest::newRow(qPrintable(kind + QStringLiteral(", an address typed"))) << team << false << true;
        QTest::newRow(qPrintable(kind + QStringLiteral(", the next one untouched"))) << team << true << false;
        QTest::newRow(qPrintable(kind + QStringLiteral(", the next one typed into"))) << team << true << true;
    }
}

// A new person or team, opened by the window's commands and closed again:
// the defaults the editor filled in (the home club, its nation, the
// discipline) are no input, so only what the user typed is asked about. The
// same holds for the next record after "Neu".
void TestTessroAppWindow::newEditorClosedUntouchedAsksNothing()
{
    QFETCH(bool, team);
    QFETCH(bool, next);
    QFETCH(bool, typed);
    // Stores a home club, without which the editors would have fewer defaults to fill in and the
    // test would prove less.
    QCOMPARE(addClubWithTeams(standardPath(m_folders.paths)).size(), 3);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    if (team)
        qobject_cast<DalvoMainWindow *>(window.centralWidget())->teamList()->neu();
    else
        window.newSportler();
    const QList<DalvoDialog *> editors = openEditors();
    QCOMPARE(editors.size(), 1);
    // The editor may delete itself after closing. The guarded pointer then turns null, where a
    // plain one would be left dangling.
    QPointer<DalvoDialog> editor = editors.first();
    QVERIFY(QTest::qWaitForWindowExposed(editor, TestSupport::LongWaitMs));
    if (next) {
        QPushButton *nextButton = nullptr;
        for (QPushButton *button : editor->findChildren<QPushButton *>()) {
            if (button->text() == menuText(1))
                nextButton = button;
        }
        QVERIFY(nextButton);
        nextButton->click();
        // The button leaves an untouched record behind, so it must not ask either.
        QCOMPARE(dialogs.count(), 0);
    }
    // Lets waiting events run first, so that typing or closing meets an editor that has finished
    // setting itself up.
    QCoreApplication::processEvents();
    if (typed) {
        auto *email = editor->findChild<EmailEdit *>();
        QVERIFY(email);
        QTest::keyClicks(email, QStringLiteral("eva@example.org"));
        // Has to be queued before close(), which returns only after the question has been
        // answered.
        dialogs.enqueue(QMessageBox::Discard);
    }
    editor->close();
    QCOMPARE(dialogs.count(), typed ? 1 : 0);
    if (typed)
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Die Daten wurden bearbeitet, aber noch nicht gespeichert.")));
    // Delivers the pending deletion by hand, so that the pointer below can show whether the editor
    // is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
}

// The translation is loaded while the window is built; its announcement
// must not fill the panel's lists a second time once the event loop runs.
void TestTessroAppWindow::panelListsFilledOnceAtStart()
{
    // Builds a translation folder of its own from the toolkit's German catalogue, under the name
    // DE/qtbase.qm, so the test does not need the program's files.
    TestSupport::TempDir folder;
    QVERIFY(QDir().mkpath(folder.path(QStringLiteral("DE"))));
    QVERIFY(QFile::copy(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm"),
                        folder.path(QStringLiteral("DE/qtbase.qm"))));
    // The translation is found relative to the current folder, so the folder is changed for as
    // long as the window is being built.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    TestSupport::ScriptedDialogs dialogs;
    // Capturing starts before the window exists, so messages written during its construction are
    // seen too.
    TestSupport::LogCapture log;
    Window window;
    QCoreApplication::processEvents();
    // Restored before the comparisons, because a failing one leaves the function at once and the
    // later tests would run in the temporary folder.
    QDir::setCurrent(current);
    // Proves that the translation was loaded. Without it no change of language would be announced,
    // and the zeros below would say nothing.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    QCOMPARE(panel->tabWidget()->count(), 4);
    for (int tab = 0; tab < panel->tabWidget()->count(); ++tab) {
        auto *list = qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab));
        QVERIFY(list);
        QCOMPARE(log.count(QStringLiteral("languageChanged: ") + list->title()), 0);
    }
}

// The status line counts in the plural form its number asks for, in German
// and in English alike.
void TestTessroAppWindow::statusLinePlurals_data()
{
    // The tabs are 0 for sheets, 1 for teams, 2 for persons and 3 for clubs. The numbers to tick
    // fit what addClubWithTeams() stores: three teams, four persons, one club and no sheet.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("status");
    const QString de = QStringLiteral("DE");
    const QString gb = QStringLiteral("GB");
    QTest::newRow("German, no score sheet") << de << 0 << 0 << "0 Skarol ausgewählt";
    QTest::newRow("German, one team") << de << 1 << 1 << "1 Team ausgewählt";
    QTest::newRow("German, three teams") << de << 1 << 3 << "3 Teams ausgewählt";
    QTest::newRow("German, one person") << de << 2 << 1 << "1 Person ausgewählt";
    QTest::newRow("German, four persons") << de << 2 << 4 << "4 Personen ausgewählt";
    QTest::newRow("German, one club") << de << 3 << 1 << "1 Verein ausgewählt";
    QTest::newRow("English, no score sheet") << gb << 0 << 0 << "0 score sheets selected";
    QTest::newRow("English, one team") << gb << 1 << 1 << "1 team selected";
    QTest::newRow("English, three teams") << gb << 1 << 3 << "3 teams selected";
    QTest::newRow("English, one person") << gb << 2 << 1 << "1 person selected";
    QTest::newRow("English, four persons") << gb << 2 << 4 << "4 people selected";
    QTest::newRow("English, one club") << gb << 3 << 1 << "1 club selected";
}

void TestTessroAppWindow::statusLinePlurals()
{
    QFETCH(QString, language);
    QFETCH(int, tab);
    QFETCH(int, checked);
    QFETCH(QString, status);
    QCOMPARE(addClubWithTeams(standardPath(m_folders.paths)).size(), 3);
    // Stored before the window is built, so it starts in this language and does not have to change
    // it.
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    auto *list = qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab));
    QVERIFY(list);
    int ticked = 0;
    // Stops at the last row or at the wanted number, whichever comes first. The comparison after
    // it notices a list that was too short.
    for (QTreeWidgetItemIterator row(list->treeWidget()); *row && ticked < checked; ++row, ++ticked)
        (*row)->setCheckState(0, Qt::Checked);
    QCOMPARE(ticked, checked);
    // Called directly because a check state set from code is no click by the user.
    list->itemClicked();
    QCOMPARE(list->statusText(), status);
}

// A new user who escapes the language choice meets the program in the
// language it falls back to: menus, buttons, tabs and the standard words,
// the toolkit's among them, read as if German had been chosen.
void TestTessroAppWindow::escapedLanguageChoiceSpeaksGerman()
{
    QStringList titles;
    // Builds a window for one answer to the language question and returns the texts it shows. It
    // is run once per answer, and titles collects the dialogs of both runs.
    auto windowTexts = [&](int answer) {
        // Setting and database are both removed, so each run is a first start and the question
        // comes again.
        QSettings().remove(QStringLiteral("LANGUAGE"));
        const QString data = standardPath(m_folders.paths);
        QFile::remove(data);
        TestSupport::ScriptedDialogs dialogs;
        dialogs.onDialog = [&](QDialog *dialog) {
            titles << dialog->windowTitle();
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                // Only the accepted run presses the German button. The rejected one leaves the
                // dialog without having touched anything.
                if (answer == QDialog::Accepted && button->property("LANG").toString() == QLatin1String("DE"))
                    button->click();
            }
            return answer;
        };
        Window window;
        window.startupTimer.stop();
        QStringList texts = VisibleTexts::actionTexts(window.menuBar()->actions());
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            // The window is never shown, so isVisible() would be false for every widget. This asks
            // whether the widget would appear if the window did.
            if (!widget->isVisibleTo(&window))
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts << button->text() << button->toolTip();
            texts += VisibleTexts::itemTexts(widget);
        }
        for (int word = 0; word < 24; ++word)
            texts << baseText(word);
        return texts;
    };
    const QStringList escaped = windowTexts(QDialog::Rejected);
    const QStringList chosen = windowTexts(QDialog::Accepted);
    // Two equal titles show that the question came once in each run, so both lists of texts really
    // follow an answer.
    QCOMPARE(titles, (QStringList{QStringLiteral("Sprache / Language"), QStringLiteral("Sprache / Language")}));
    // Fixed German words are needed besides the comparison of the lists, which would also agree if
    // both runs spoke another language.
    QVERIFY(escaped.contains(QStringLiteral("Datei")));
    QVERIFY(escaped.contains(QStringLiteral("Drucken")));
    QVERIFY(escaped.contains(QStringLiteral("Durchsuchen...")));
    QCOMPARE(escaped, chosen);
}

// The help menu's about entry opens the toolkit's about box: the program's
// icon instead of a standard one, and the text as rich text whose links
// open.
void TestTessroAppWindow::aboutBoxWithProgramIcon()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.startupTimer.stop();
    QAction *about = entry(window.helpMenu, 910);
    QVERIFY(about);
    // Created after the scripted dialogs and in force for the call below: the box is counted here,
    // while the scripted count stays zero.
    TestSupport::RealBoxes boxes;
    QString title;
    QImage picture;
    QString shownText;
    bool richText = false;
    bool linksOpen = false;
    // Copies what is needed while the box is open, since it can no longer be examined once
    // trigger() has returned.
    boxes.whenShown = [&](QMessageBox *box) {
        title = box->windowTitle();
        picture = box->iconPixmap().toImage();
        // Qt gives the text label of a message box this object name. If it were not found, the
        // values would stay empty and the checks below would fail.
        const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!text)
            return;
        shownText = text->text();
        // A label with automatic format decides by its text, so it counts as rich text when Qt
        // takes that text for such.
        richText = text->textFormat() == Qt::RichText
            || (text->textFormat() == Qt::AutoText && Qt::mightBeRichText(shownText));
        // Both are needed: openExternalLinks has an effect only if the label lets links be reached
        // with the mouse.
        linksOpen = text->openExternalLinks()
            && (text->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    };
    about->trigger();

    QCOMPARE(boxes.shown, 1);
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(title, window.objectName());
    const QIcon icon = window.windowIcon();
    // actualSize() may be smaller than asked for; an icon of at most 48 pixels gives 48 by 48.
    // Both are turned into images because pixmaps cannot be compared with each other.
    QCOMPARE(picture, icon.pixmap(icon.actualSize(QSize(64, 64))).toImage());
    QVERIFY(shownText.contains(QStringLiteral("Programm Version")));
    QVERIFY2(shownText.contains(QStringLiteral("<a href=\"%1\">").arg(NetConfig::homepageUrl())),
             qPrintable(shownText));
    QVERIFY(richText);
    QVERIFY(linksOpen);
}

void TestTessroAppWindow::screenshot()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.show();
    // Waits until the window is on the screen, so that the picture is taken of a window that has
    // been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::LongWaitMs));
    const QString folder = TestSupport::binaryPath(QStringLiteral("artifacts"));
    QVERIFY(QDir().mkpath(folder));
    // Nothing is compared here; the test only asks that the picture could be written. The format
    // follows from the ending of the file name.
    QVERIFY(window.grab().save(folder + QStringLiteral("/TessroAppWindow.png")));
}

// Supplies main() with a QApplication. The included file holds the meta object code, which has to
// be compiled here because the class is declared in this source file and not in a header.
QTEST_MAIN(TestTessroAppWindow)
#include "TestTessroAppWindow.moc"
