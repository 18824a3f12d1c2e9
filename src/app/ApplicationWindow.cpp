/*
 * Sets up a main window's frame: the program's identity, the menu bar and two delayed timers
 * around closing. The constructor's order counts, since menus stand in the bar in the order
 * addMenu() makes them and the tooltip switch is appended to the help menu made before it. A
 * menu's number picks its text and stays in its action's data, so it can be recognised in whatever
 * language.
 */
#include "app/ApplicationWindow.h"

#include "files/LongWork.h"
#include "net/NetConfig.h"
#include "ui/DalvoAction.h"
#include "ui/IconById.h"
#include "ui/MenuText.h"
#include "ui/TooltipEater.h"
#include "ui/TouchInput.h"
#include "ui/TouchStyle.h"
#include "ui/WindowPlacement.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTimer>

ApplicationWindow::ApplicationWindow(const QString &appName, const QString &version,
                                     const char *helpFileName, bool openReglement)
    : openReglement(openReglement)
{
    // Before the first window of the program shows: the language choice
    // comes up while the window is still being built.
    WindowPlacement::install();
    if (touchInput()) {
        setAttribute(Qt::WA_AcceptTouchEvents);
        touchStyle();
    }
    QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
    setObjectName(QStringLiteral("%1 - Qt").arg(appName));
    // With a null helpFileName the name is built from appName: "Demo" gives "DemoHelp.html".
    helpFile = helpFileName ? QString::fromUtf8(helpFileName) : appName + QStringLiteral("Help.html");
    identify(appName);
    QApplication::setApplicationVersion(version);
    setWindowTitle(objectName());
    setMenuBar(new QMenuBar(this));

    createFileMenu();
    createSettingsMenu();
    toolsMenu = addMenu(nullptr, 200);
    applicationMenu = addMenu(nullptr, 300);
    createHelpMenu();
    createTooltipSwitch();
    if (languageButton)
        menuBar()->setCornerWidget(languageButton, Qt::TopRightCorner);

    // Single shot: one start() leads to one call after 500 ms, and another start() while it waits
    // begins the wait anew.
    closeFailed = new QTimer(this);
    closeFailed->setSingleShot(true);
    closeFailed->setInterval(500);
    // A box in a turn of a long work would run inside it.
    connect(closeFailed, &QTimer::timeout, this, [this] { LongWork::afterWork(this, [this] { tellCloseFailed(); }); });
    // The windows are closed from the event loop 100 ms after start(), not within the call that
    // started the timer.
    closeAll = new QTimer(this);
    closeAll->setSingleShot(true);
    closeAll->setInterval(100);
    connect(closeAll, &QTimer::timeout, qApp, &QApplication::closeAllWindows);
}

ApplicationWindow::~ApplicationWindow() = default;

void ApplicationWindow::identify(const QString &appName)
{
    // QSettings objects built without arguments find their store by these names, so a changed
    // value would leave settings saved earlier unread.
    QApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QApplication::setOrganizationDomain(NetConfig::webHost());
    QApplication::setApplicationName(appName);
}

bool ApplicationWindow::touchInput()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::touchInput();
}

void ApplicationWindow::touchStyle()
{
    applyTouchStyle(this);
}

// A menu of the menu bar (parent null) or a submenu, titled and numbered by
// its id.
QMenu *ApplicationWindow::addMenu(QMenu *parent, int id)
{
    // The window owns submenus too, because neither addMenu() of Qt takes ownership of a menu
    // passed in.
    auto *menu = new QMenu(menuText(id), this);
    QAction *action = parent ? parent->addMenu(menu) : menuBar()->addMenu(menu);
    action->setData(id);
    return menu;
}

void ApplicationWindow::createFileMenu()
{
    fileMenu = addMenu(nullptr, 0);
    fileMenu->addSeparator()->setData(98);
    // closeAllWindows() asks the windows one after the other and stops at the first that refuses,
    // so quitting can still be called off.
    new DalvoAction(fileMenu, iconById(21), menuText(99), qApp, SLOT(closeAllWindows()),
                    QKeySequence::Quit, 99);
}

void ApplicationWindow::createSettingsMenu()
{
    settingsMenu = addMenu(nullptr, 100);
    if (!touchInput()) {
        new DalvoAction(settingsMenu, menuText(101), this, SLOT(chooseFont()), QKeySequence(), 101);
        createStyleMenu();
    }
    createLanguageDialog();
    new DalvoAction(settingsMenu, menuText(110), this, SLOT(chooseLang()), QKeySequence(), 110);
    settingsMenu->addSeparator()->setData(109);
    nameFormatMenu = addMenu(settingsMenu, 140);
    nameFormatGroup = createChoiceMenu(nameFormatMenu, 141, 142);
    // The group's triggered signal comes from a user's choice and not from setChecked(), so
    // ticking an entry from code does not run the slot.
    connect(nameFormatGroup, &QActionGroup::triggered, this, &ApplicationWindow::nameFormatSelected);
    decimalMenu = addMenu(settingsMenu, 145);
    decimalGroup = createChoiceMenu(decimalMenu, 146, 147);
    connect(decimalGroup, &QActionGroup::triggered, this, &ApplicationWindow::dezimalTrennerSelected);
    settingsMenu->addSeparator()->setData(179);
}

void ApplicationWindow::createStyleMenu()
{
    QMenu *styles = addMenu(settingsMenu, 103);
    for (const QString &name : QStyleFactory::keys())
        styles->addAction(name);
    connect(styles, &QMenu::triggered, this, &ApplicationWindow::styleSelected);
}

// Two exclusive, checkable entries; none is checked until the settings are
// restored.
QActionGroup *ApplicationWindow::createChoiceMenu(QMenu *menu, int firstId, int secondId)
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (int id : {firstId, secondId}) {
        // Naming the group as parent also puts the action into it, which makes the two entries
        // exclude each other.
        auto *action = new QAction(menuText(id), group);
        action->setCheckable(true);
        action->setData(id);
        menu->addAction(action);
    }
    return group;
}

void ApplicationWindow::createHelpMenu()
{
    helpMenu = addMenu(nullptr, 900);
    new DalvoAction(helpMenu, iconById(28), menuText(901), this, SLOT(help()),
                    QKeySequence::HelpContents, 901);
    aboutAction = new DalvoAction(helpMenu, iconById(89), menuText(912), this, SLOT(about()),
                                  QKeySequence(Qt::CTRL + Qt::Key_F1), 912);
    new DalvoAction(helpMenu, iconById(52), menuText(980), this, SLOT(tutorials()), QKeySequence(), 980);
    new DalvoAction(helpMenu, iconById(74), menuText(990), this, SLOT(aboutQt()), QKeySequence(), 990);
}

// The one eater of the process, installed on the application; it lives
// until the process ends.
static TooltipEater *tooltipEater()
{
    // Created on the first call, which needs an existing qApp; later calls, also from a second
    // window, get the same object, so the filter is not installed twice.
    static TooltipEater *const eater = [] {
        auto *created = new TooltipEater;
        qApp->installEventFilter(created);
        return created;
    }();
    return eater;
}

// The stored choice (or its default) is shown and followed, not stored again.
void ApplicationWindow::showTooltips(bool on)
{
    // A change by setChecked() emits toggled, whose handler calls setTooltip(); with the signal
    // blocked, only restore() gets the value. createTooltipSwitch() must have run first, as it
    // makes the action.
    const QSignalBlocker restored(tooltipAction);
    tooltipAction->setChecked(on);
    tooltipEater()->restore(on);
}

void ApplicationWindow::createTooltipSwitch()
{
    TooltipEater *eater = tooltipEater();
    tooltipAction = helpMenu->addAction(menuText(991));
    tooltipAction->setCheckable(true);
    tooltipAction->setChecked(false);
    tooltipAction->setData(991);
    connect(tooltipAction, &QAction::toggled, this, [this, eater](bool on) {
        // When setTooltip() returns false, the tick goes back to the eater's own state: if the
        // user ticks the entry and isEnabled() is still false, the tick is removed. The blocker
        // keeps that from entering this handler again.
        if (eater->setTooltip(on))
            return;
        const QSignalBlocker stored(tooltipAction);
        tooltipAction->setChecked(eater->isEnabled());
        tellSettingNotStored();
    });
}
