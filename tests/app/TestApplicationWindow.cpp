/*
 * Checks the main window's frame: its names, menus, language, stored choices and the way it
 * closes. Before each run init() clears the settings and gives DalvoProps an open database, so a
 * test function can store values first, then build a window and call restoreSettings(), or trigger
 * menu entries and read back what was stored. Window opens the members the checks need, and Editor
 * plays the record editors that can hold up closing. Message boxes are answered by
 * ScriptedDialogs, which has to exist before the step that asks.
 */
#include "StoredValues.h"
#include "app/ApplicationWindow.h"
#include "Artifacts.h"
#include "MenuDump.h"
#include "SettingsFolder.h"
#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "db/DalvoProps.h"
#include "ui/DalvoAction.h"
#include "ui/LanguageList.h"
#include "widgets/DalvoDialog.h"

#include <QtTest>

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>

namespace {

// A record editor whose state the test sets; it deletes itself when closed.
class Editor : public DalvoDialog
{
public:
    Editor() : DalvoDialog(nullptr, nullptr, nullptr) {}
    bool isModified() override { return modified; }

    bool modified = false;
    bool refuseClose = false;

protected:
    // An ignored event leaves the editor open and visible although isModified() is false, which is
    // the "refuses to close" case of closeProtection.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose)
            event->ignore();
        else
            DalvoDialog::closeEvent(event);
    }
};

// The window with its members open to the test.
class Window : public ApplicationWindow
{
public:
    // The rulebook is left alone by default; only missingRulebookLeavesItClosed passes true.
    explicit Window(bool openReglement = false)
        : ApplicationWindow(QStringLiteral("Tessro2008"), QStringLiteral("4.4.6"), "TessroHelp.html", openReglement)
    {
    }
    using ApplicationWindow::applicationMenu;
    using ApplicationWindow::fileMenu;
    using ApplicationWindow::settingsMenu;
    using ApplicationWindow::helpMenu;
    using ApplicationWindow::toolsMenu;
    using ApplicationWindow::aboutAction;
    using ApplicationWindow::tooltipAction;
    using ApplicationWindow::helpFile;
    using ApplicationWindow::languageButton;
    using ApplicationWindow::nameFormatGroup;
    using ApplicationWindow::decimalGroup;
    using ApplicationWindow::reglement;
};

// Content that would like more room than any screen has.
class LargeContent : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(5000, 5000); }
};

} // namespace

class TestApplicationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void identity();
    void menuTree();
    void laterEntriesLandInPlace_data();
    void laterEntriesLandInPlace();
    void choiceEntriesAreExclusive();
    void retitlingRenamesAndDropsEmptyMenus();
    void closeProtection_data();
    void closeProtection();
    void closeFailedReminder();
    void choicesAreStored();
    void restoreOnNewDatabase();
    void restoreTooltipsOff();
    void unknownStyleChangesNothing();
    void windowSizeCappedToScreen();
    void fontKeptOnlyWhenAsked();
    void missingRulebookLeavesItClosed();
    void languageChangeRetitlesAndStores();
    void screenshot();

private:
    TestSupport::SettingsFolder m_settings;
    TestSupport::TempDir m_dir;
    // Made in init() and deleted in cleanup(); DalvoProps works on it in between.
    DalvoDB *m_db = nullptr;
    QString m_oldCurrent;
};

void TestApplicationWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TessroTest"));
    m_oldCurrent = QDir::currentPath();
    // The program folder: the built language folders.
    QVERIFY(QDir::setCurrent(TestSupport::binaryPath(QStringLiteral("src/app"))));
}

void TestApplicationWindow::init()
{
    // QVERIFY returns from init() when it fails, so the clear() below is reached only if the
    // settings file lies in the test's own folder.
    QVERIFY(QSettings().fileName().startsWith(m_settings.path()));
    QSettings().clear();
    m_db = new DalvoDB;
    // The file is named after the test function without its data tag, so the rows of
    // closeProtection, for example, all open the same file.
    QVERIFY(m_db->open(m_dir.path(QStringLiteral("%1.ldb").arg(QTest::currentTestFunction())), false));
    DalvoProps::instance()->setDB(m_db);
}

void TestApplicationWindow::cleanup()
{
    // DalvoProps outlives the database, so it must let go of it before the delete or it would keep
    // a dangling pointer.
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    m_db = nullptr;
    QSettings().clear();
}

void TestApplicationWindow::identity()
{
    Window window;
    QCOMPARE(window.objectName(), QStringLiteral("Tessro2008 - Qt"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessro2008 - Qt"));
    QCOMPARE(window.helpFile, QStringLiteral("TessroHelp.html"));
    // Building a window also sets the application's names. This second one overrides those of the
    // first, which is why the application is called "Morvik" below. A QSettings made without
    // arguments goes by these names, so it may mean another file after a window is built.
    ApplicationWindow unnamed(QStringLiteral("Morvik"), QStringLiteral("1.0"), nullptr, false);
    QCOMPARE(unnamed.objectName(), QStringLiteral("Morvik - Qt"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tessro_Morvik"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Morvik"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0"));
}

void TestApplicationWindow::menuTree()
{
    Window window;
    const QStringList expected = expectedMenuTree(false);
    // QCOMPARE reports only the first entry in which two lists differ, so the whole tree is
    // printed before it fails.
    const QStringList tree = dumpMenu(window.menuBar()->actions());
    if (tree != expected)
        qDebug().noquote() << tree.join(QLatin1Char('\n'));
    QCOMPARE(tree, expected);
    QVERIFY(window.tooltipAction->isCheckable());
    // Unchecked because restoreSettings() has not run; on a new database that call checks it, see
    // restoreOnNewDatabase.
    QVERIFY(!window.tooltipAction->isChecked());
    QCOMPARE(window.menuBar()->cornerWidget(Qt::TopRightCorner), window.languageButton);
}

// In each row the new id is lower than that of the entry expected right after it: 150, for
// instance, has to land directly before 179. A `before` of -1 means that nothing follows. Menu 0
// is the file menu, and 100 stands for the settings menu.
void TestApplicationWindow::laterEntriesLandInPlace_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("before"); // the id of the entry that follows it
    QTest::newRow("file: above the separator") << 0 << 13 << 98;
    QTest::newRow("settings: after the decimal menu") << 100 << 150 << 179;
    QTest::newRow("settings: after the language separator") << 100 << 111 << 140;
    QTest::newRow("settings: at the end") << 100 << 183 << -1;
}

void TestApplicationWindow::laterEntriesLandInPlace()
{
    QFETCH(int, menu);
    QFETCH(int, id);
    QFETCH(int, before);
    Window window;
    QMenu *target = menu == 0 ? window.fileMenu : window.settingsMenu;
    // The entry is added after the window has built its menus, with nothing but its parent menu
    // and id to say where it belongs.
    auto *entry = new DalvoAction(target, QStringLiteral("later"), id);
    const QList<QAction *> actions = target->actions();
    const int at = actions.indexOf(entry);
    if (before < 0)
        QCOMPARE(at, actions.size() - 1);
    else
        QCOMPARE(actions.at(at + 1)->data().toInt(), before);
}

void TestApplicationWindow::choiceEntriesAreExclusive()
{
    Window window;
    for (QActionGroup *group : {window.nameFormatGroup, window.decimalGroup}) {
        QVERIFY(group->isExclusive());
        // Neither group has a choice until restoreSettings() sets one. Checking the first and then
        // the second entry shows that the group itself takes the first mark back.
        QVERIFY(!group->checkedAction());
        group->actions().at(0)->setChecked(true);
        group->actions().at(1)->setChecked(true);
        QCOMPARE(group->checkedAction(), group->actions().at(1));
        QVERIFY(!group->actions().at(0)->isChecked());
    }
}

void TestApplicationWindow::retitlingRenamesAndDropsEmptyMenus()
{
    Window window;
    QAction *plain = window.fileMenu->addAction(QStringLiteral("no id"));
    // The text follows the id kept in the action's data: with 910 the entry has to read "über
    // Tessro" after languageChanged(). The entry without an id keeps its own text, and the stale
    // title of the first menu is replaced.
    window.aboutAction->setData(910);
    window.menuBar()->actions().at(0)->setText(QStringLiteral("stale"));
    window.languageChanged();
    QCOMPARE(window.menuBar()->actions().at(0)->text(), QStringLiteral("Datei"));
    QCOMPARE(plain->text(), QStringLiteral("no id"));
    QCOMPARE(window.aboutAction->text(), QString::fromUtf8("über Tessro"));
    QCOMPARE(window.helpMenu->actions().indexOf(window.aboutAction), 1);
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->data().toString();
    // The ids of the menus left in the bar, kept as data of their actions; a menu dropped as empty
    // is missing here.
    QCOMPARE(titles, (QStringList{"0", "100", "900"}));
    window.languageChanged(); // a second time changes nothing
    QCOMPARE(window.menuBar()->actions().size(), 3);
}

void TestApplicationWindow::closeProtection_data()
{
    QTest::addColumn<QList<int>>("editors"); // 0 clean, 1 modified, 2 refuses to close
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("openAfter");
    QTest::newRow("no editors") << QList<int>{} << true << 0;
    QTest::newRow("one clean") << QList<int>{0} << true << 0;
    // The clean editor closes even though the modified one holds the window back, so one of the
    // two stays open.
    QTest::newRow("modified and clean") << QList<int>{1, 0} << false << 1;
    QTest::newRow("clean one refuses") << QList<int>{2} << false << 1;
}

void TestApplicationWindow::closeProtection()
{
    QFETCH(QList<int>, editors);
    QFETCH(bool, accepted);
    QFETCH(int, openAfter);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.show();
    // Editors delete themselves when closed, so a plain pointer could dangle by the time they are
    // counted.
    QList<QPointer<Editor>> open;
    for (int kind : editors) {
        auto *editor = new Editor;
        editor->modified = kind == 1;
        editor->refuseClose = kind == 2;
        editor->show();
        open << editor;
    }
    QCloseEvent event;
    // Sent directly rather than through close(), so that the verdict can be read from the event.
    // Accepting it does not hide the window by itself, as close() would do; the window goes when
    // closeAllTimer fires.
    QApplication::sendEvent(&window, &event);
    QCOMPARE(event.isAccepted(), accepted);
    // Exactly one of the two timers runs: the one that closes all windows after 100 ms, or the one
    // that reminds the user after 500 ms.
    QCOMPARE(window.closeAllTimer()->isActive(), accepted);
    QCOMPARE(window.closeAllTimer()->interval(), 100);
    QCOMPARE(window.closeFailedTimer()->isActive(), !accepted);
    QCOMPARE(window.closeFailedTimer()->interval(), 500);
    int visible = 0;
    // A closed editor may be gone already or merely hidden until its deletion, so both count as
    // closed.
    for (const QPointer<Editor> &editor : open)
        visible += editor && editor->isVisible() ? 1 : 0;
    QCOMPARE(visible, openAfter);
    QCOMPARE(dialogs.count(), 0); // nobody is asked
    if (accepted)
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), TestSupport::LongWaitMs); // all windows close 100 ms later
    // Keeps the reminder from firing later, when the editors it would tell about are being
    // removed.
    window.closeFailedTimer()->stop();
    for (const QPointer<Editor> &editor : open)
        delete editor.data();
}

void TestApplicationWindow::closeFailedReminder()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.show();
    {
        Editor editor;
        // This editor lives on the stack, so closing it must not delete it.
        editor.setAttribute(Qt::WA_DeleteOnClose, false);
        editor.modified = true;
        editor.show();
        // Called directly instead of waiting for the timer. With the modified editor open it shows
        // one message and leaves the window alone; the second call, after the block has destroyed
        // the editor, must add no message, so the count stays 1.
        window.tellCloseFailed();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.lastTitle(), QStringLiteral("Tessro-Qt"));
        QVERIFY(dialogs.lastText().contains(QLatin1String("Bitte schliessen Sie die Fenster")));
        QVERIFY(window.isVisible());
    }
    // The editor went within the 500 ms: the window closes itself.
    window.tellCloseFailed();
    QCOMPARE(dialogs.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), TestSupport::LongWaitMs);
}

void TestApplicationWindow::choicesAreStored()
{
    Window window;
    // The second entry comes first because the first one is the default on a new database;
    // triggering that one alone would not show that anything was stored.
    window.nameFormatGroup->actions().at(1)->trigger();
    QVERIFY(DalvoProps::nameFormat());
    window.nameFormatGroup->actions().at(0)->trigger();
    QVERIFY(!DalvoProps::nameFormat());
    window.decimalGroup->actions().at(1)->trigger();
    QCOMPARE(DalvoProps::decimalSeparator(), '.');
    window.decimalGroup->actions().at(0)->trigger();
    QCOMPARE(DalvoProps::decimalSeparator(), ',');
    // setChecked() emits toggled but not triggered, so the tooltip choice has to be stored without
    // a click on the entry.
    window.tooltipAction->setChecked(true);
    QCOMPARE(StoredValues::settingInt("TOOLTIP", -1), 1);
}

void TestApplicationWindow::restoreOnNewDatabase()
{
    // Style and font belong to the whole application. They are noted before the restore to show
    // that a database without stored values leaves both alone.
    const QString style = QApplication::style()->objectName();
    const QFont font = QApplication::font();
    Window window;
    window.restoreSettings();
    QVERIFY(window.tooltipAction->isChecked());
    QCOMPARE(window.nameFormatGroup->checkedAction()->data().toInt(), 141);
    QCOMPARE(window.decimalGroup->checkedAction()->data().toInt(), 146);
    QCOMPARE(QApplication::style()->objectName(), style);
    QCOMPARE(QApplication::font(), font);
}

void TestApplicationWindow::restoreTooltipsOff()
{
    // Stored before the window exists, each value being the opposite of the default: tooltips off,
    // name format 1 for entry 142 instead of 141, and the point for entry 147 instead of 146.
    QVERIFY(DalvoProps::instance()->setInt("TOOLTIP", 0));
    QVERIFY(DalvoProps::setNameFormat(1));
    QVERIFY(DalvoProps::setDecimalSeparator('.'));
    Window window;
    window.restoreSettings();
    QVERIFY(!window.tooltipAction->isChecked());
    QCOMPARE(window.nameFormatGroup->checkedAction()->data().toInt(), 142);
    QCOMPARE(window.decimalGroup->checkedAction()->data().toInt(), 147);
}

void TestApplicationWindow::unknownStyleChangesNothing()
{
    QVERIFY(DalvoProps::instance()->setString("STYLE", QStringLiteral("Klingon")));
    QStyle *before = QApplication::style();
    Window window;
    window.restoreSettings();
    // Comparing the pointers shows that no new style object was set at all. The unknown name also
    // stays stored, and an entry without text is passed over in the same way.
    QCOMPARE(QApplication::style(), before);
    QCOMPARE(StoredValues::setting("STYLE", ""), QStringLiteral("Klingon"));
    QAction empty(QString(), nullptr);
    window.styleSelected(&empty);
    QCOMPARE(QApplication::style(), before);
}

void TestApplicationWindow::windowSizeCappedToScreen()
{
    Window window;
    // Set before restoreSettings(), which sizes the window by its content. The width may fill the
    // available area, while the height stays 100 below it: 1920 by 1040 gives 1920 by 940.
    window.setCentralWidget(new LargeContent);
    window.restoreSettings();
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(window.width(), available.width());
    QCOMPARE(window.height(), available.height() - 100);
}

void TestApplicationWindow::fontKeptOnlyWhenAsked()
{
    const QFont before = QApplication::font();
    QFont chosen = before;
    chosen.setPointSize(before.pointSize() + 3);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // One answer is queued for each question that useFont() asks. After No the font still applies
    // to the running program but is not stored; after Yes it is stored as GlobalFont too.
    dialogs.enqueue(QMessageBox::No);
    window.useFont(chosen);
    QCOMPARE(QApplication::font(), chosen);
    QVERIFY(!QSettings().contains(QStringLiteral("GlobalFont")));
    dialogs.enqueue(QMessageBox::Yes);
    window.useFont(chosen);
    QCOMPARE(QSettings().value(QStringLiteral("GlobalFont")).value<QFont>(), chosen);
    // The font is shared by the whole application and would otherwise carry over into the test
    // functions that follow.
    QApplication::setFont(before);
}

// A language whose folder holds no rulebook: a clear message, the rulebook
// stays closed and the program runs on.
void TestApplicationWindow::missingRulebookLeavesItClosed()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window(true);
    const QString missing = QStringLiteral("XX");
    window.setLanguage(&missing);
    // The number of messages is left open; only the last one is checked for text and icon.
    QVERIFY(dialogs.count() >= 1);
    QVERIFY(dialogs.lastText().contains(QLatin1String("Das Reglement kann nicht ge")));
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    QVERIFY(!window.reglement.isOpen());
}

void TestApplicationWindow::languageChangeRetitlesAndStores()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.restoreSettings();
    const QString english = QStringLiteral("GB");
    window.setLanguage(&english);
    // The new titles may arrive only once the event loop runs, so the first one is waited for and
    // the rest are compared directly.
    QTRY_COMPARE_WITH_TIMEOUT(window.menuBar()->actions().at(0)->text(), QStringLiteral("File"), TestSupport::LongWaitMs);
    QCOMPARE(window.nameFormatGroup->actions().at(0)->text(), QStringLiteral("First name Last name"));
    QCOMPARE(window.languageButton->text(), QStringLiteral("English"));
    // The language is kept in two places, and both have to follow the change.
    QCOMPARE(StoredValues::setting("LANGUAGE", ""), english);
    QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), english);
    const QString german = QStringLiteral("DE");
    window.setLanguage(&german);
    QTRY_COMPARE_WITH_TIMEOUT(window.menuBar()->actions().at(0)->text(), QStringLiteral("Datei"), TestSupport::LongWaitMs);
    // The notice does not block: setLanguage() has returned while the box is still visible.
    // Choosing the same language again must hide it but not delete it at once, since the pointer
    // is used once more below.
    QMessageBox *notice = window.findChild<QMessageBox *>();
    QVERIFY(notice && notice->isVisible());
    window.setLanguage(&german); // the same language: the notice goes, nothing else
    QVERIFY(!notice->isVisible());
    // Null means the stored language, which is DE after the calls above.
    window.setLanguage(nullptr); // the stored language
    QCOMPARE(window.languageButton->text(), QStringLiteral("Deutsch"));
}

void TestApplicationWindow::screenshot()
{
    Window window;
    window.restoreSettings();
    const QString german = QStringLiteral("DE");
    window.setLanguage(&german);
    window.setCentralWidget(new QWidget);
    // Comes after restoreSettings(), which sets a size of its own. The language is set explicitly
    // too, so the picture does not depend on what was stored before.
    window.resize(640, 200);
    window.show();
    // The picture is taken only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::LongWaitMs));
    QCOMPARE(window.languageButton->text(), QStringLiteral("Deutsch"));
    QVERIFY(!window.languageButton->icon().isNull());
    QVERIFY(TestSupport::saveArtifact(&window, QStringLiteral("ApplicationWindow.png")));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(TestApplicationWindow)
#include "TestApplicationWindow.moc"
