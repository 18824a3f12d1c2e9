// Every window fits the screen it opens on, with the frame a window manager
// draws around it: the main window shows its whole panel where the screen
// has room, its lists show the names whole, the help and the score-sheet
// editor lie wholly on the screen with their buttons in view, and editors
// opened together cascade instead of covering each other.
//
// Registered once offscreen and, on a virtual display with a window
// manager, once per screen size (tests/app/CMakeLists.txt); run with
// TESSRO_FRAMED_SHOTS set it leaves pictures of the whole screen.

#include "app/DalvoMainWindow.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "ui/BaseText.h"
#include "ui/DalvoTouchArea.h"
#include "ui/HelpViewer.h"
#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "../registration/MeldeFixture.h"
#include "../widgets/ListFixture.h"
#include "Artifacts.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"
#include "WindowCheck.h"

#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

using TestSupport::buttonWithText;
using TestSupport::settled;

namespace {

QString screenName()
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void shoot(const QString &what)
{
    if (TestSupport::framedShots())
        QVERIFY(TestSupport::shootScreen(QStringLiteral("fit-%1-%2.png").arg(what, screenName())));
}

QList<ACSheetEdit *> shownEditors()
{
    return TestSupport::shownWindows<ACSheetEdit>();
}

// Empty when the whole button can be seen in its window.
QString hiddenPart(QAbstractButton *button)
{
    const QRect seen = button->visibleRegion().boundingRect();
    if (seen == button->rect())
        return QString();
    return QStringLiteral("\"%1\" shows %2x%3 of %4x%5")
        .arg(button->text(), QString::number(seen.width()), QString::number(seen.height()),
             QString::number(button->width()), QString::number(button->height()));
}

const QString longestSheetName = QStringLiteral("Lena Marie Müller-Lüdenscheidt");
const QString longestPersonName = QStringLiteral("Vorname1000 Nachname1000");

// A window manager under load frames and places a window late, and the
// program fits it to the screen again once it is framed: the checks wait
// until the window lies where it should, however long a busy machine takes,
// and judge where it stays. The bound costs time only on a failure.
constexpr int settleTime = TestSupport::LongWaitMs;

} // namespace

class TestWindowsFit : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainWindowShowsItsPanel();
    void namesShowWhole_data();
    void namesShowWhole();
    void helpWindowFits();
    void sheetEditorFits();
    void editorsCascade_data();
    void editorsCascade();

private:
    void addRecords();
    DalvoMainWindow *panel() const { return qobject_cast<DalvoMainWindow *>(m_window->centralWidget()); }

    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
    QScopedPointer<HeldWindow> m_window;
    QList<int> m_sheets;
};

void TestWindowsFit::init()
{
    ProgramWindowTest::init();
    addRecords();
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
    m_window.reset(new HeldWindow);
    QVERIFY(m_window->showSettled());
    QTest::qWait(200); // the lists arrange their columns once they show
}

void TestWindowsFit::cleanup()
{
    closeWindows();
    m_window.reset();
    m_dialogs.reset();
    ProgramWindowTest::cleanup();
}

// A club with a long name, so that the club column of the person list is
// wide, and persons and score sheets with ordinary, not short, names.
void TestWindowsFit::addRecords()
{
    MeldeListeDB db;
    QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
    QVERIFY(db.open(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), false));
    const int club = MeldeFixture::addClub(db, 1, QStringLiteral("Radsportverein Wanne-Eickel 1897, Abteilung Kunstrad"));
    QList<int> persons;
    for (int p = 1000; p < 1006; ++p)
        persons << MeldeFixture::addPerson(db, p, QStringLiteral("Vorname%1").arg(p), QStringLiteral("Nachname%1").arg(p),
                                           club, 2008, 2);
    m_sheets.clear();
    m_sheets << MeldeFixture::addSheet(db, longestSheetName, 1, club, {persons.at(0)});
    m_sheets << MeldeFixture::addSheet(db, QStringLiteral("Sophie Schneider"), 1, club, {persons.at(1)});
    m_sheets << MeldeFixture::addSheet(db, QStringLiteral("Mia Wagner"), 1, club, {persons.at(2)});
    m_sheets << MeldeFixture::addSheet(db, QStringLiteral("Emma Schmidt"), 1, club, {persons.at(3)});
    m_sheets << MeldeFixture::addSheet(db, QStringLiteral("Hannah Fischer"), 1, club, {persons.at(4)});
    DalvoProps::instance()->setDB(&db);
    QVERIFY(DalvoProps::setDefaultClub(club));
    DalvoProps::instance()->setDB(nullptr);
}

// On a screen of 1024 by 768 or more the window fits and the panel shows
// whole in it, with no scroll bar: its right column with the rulebook and
// the print and import buttons is never cut. Where the screen has room for
// the panel as it would like to be, the window opens that large. A smaller
// screen gets the whole width and the panel scrolls.
void TestWindowsFit::mainWindowShowsItsPanel()
{
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::windowFaults(m_window.data()), QString(), settleTime);
    shoot(QStringLiteral("main"));
    const QRect area = m_window->screen()->availableGeometry();
    const QSize frame = TestSupport::frameOf(m_window.data()).size() - m_window->size();
    if (m_window->screen()->size().width() < 1024 || m_window->screen()->size().height() < 768) {
        QCOMPARE(TestSupport::frameOf(m_window.data()).width(), area.width());
        QSKIP("a screen smaller than 1024 by 768; the panel scrolls");
    }
    const QString needs = QStringLiteral("window %1x%2, panel needs %3x%4")
                              .arg(m_window->width())
                              .arg(m_window->height())
                              .arg(panel()->widget()->minimumSizeHint().width())
                              .arg(panel()->widget()->minimumSizeHint().height());
    QVERIFY2(!panel()->horizontalScrollBar()->isVisible(), qPrintable(needs));
    QVERIFY2(!panel()->verticalScrollBar()->isVisible(), qPrintable(needs));
    for (QWidget *part : panel()->widget()->findChildren<QWidget *>()) {
        if (part->isVisible() && (qobject_cast<QAbstractButton *>(part) || qobject_cast<QLabel *>(part))) {
            const QRect shown = part->visibleRegion().boundingRect();
            QVERIFY2(shown.width() == part->width(), qPrintable(QStringLiteral("\"%1\" shows %2 of %3")
                                                                    .arg(part->property("text").toString())
                                                                    .arg(shown.width())
                                                                    .arg(part->width())));
        }
    }
    if (m_window->sizeHint().width() + frame.width() <= area.width())
        QCOMPARE(m_window->width(), m_window->sizeHint().width());
}

void TestWindowsFit::namesShowWhole_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("score sheets") << 0 << 0 << longestSheetName;
    QTest::newRow("persons") << 2 << 1 << longestPersonName;
}

// The stretched name column is at least as wide as the names it shows,
// however wide the other columns are.
void TestWindowsFit::namesShowWhole()
{
    QFETCH(int, tab);
    QFETCH(int, column);
    QFETCH(QString, name);
    panel()->tabWidget()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    auto *listing = qobject_cast<DalvoDBListing *>(panel()->tabWidget()->widget(tab));
    QVERIFY(listing);
    QTreeWidget *tree = listing->treeWidget();
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly, column);
    QCOMPARE(found.size(), 1);
    const QModelIndex index = tree->model()->index(tree->indexOfTopLevelItem(found.first()), column);
    const int needed = tree->sizeHintForIndex(index).width();
    QVERIFY2(tree->columnWidth(column) >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(tree->columnWidth(column)).arg(needed)));
    if (tab == 2)
        shoot(QStringLiteral("persons"));
}

// The help opened from the panel's Help button: its title bar on the
// screen, the whole frame inside the free area.
void TestWindowsFit::helpWindowFits()
{
    QAbstractButton *help = buttonWithText(panel(), baseText(12));
    QVERIFY(help);
    help->click();
    HelpViewer *viewer = HelpViewer::instance();
    QVERIFY(viewer);
    QVERIFY(settled(viewer));
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::windowFaults(viewer), QString(), settleTime);
    shoot(QStringLiteral("help"));
}

// A score sheet opened from its list: the window on the screen and its
// button row, Save and Close included, in view.
void TestWindowsFit::sheetEditorFits()
{
    QTreeWidget *list = panel()->sheetList()->treeWidget();
    list->setCurrentItem(ListFixture::rowOf(list, m_sheets.first()));
    buttonWithText(panel(), baseText(11))->click();
    const QList<ACSheetEdit *> editors = shownEditors();
    QCOMPARE(editors.size(), 1);
    ACSheetEdit *editor = editors.first();
    QVERIFY(settled(editor));
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::windowFaults(editor), QString(), settleTime);
    shoot(QStringLiteral("editor"));
    const QRect area = editor->screen()->availableGeometry();
    const auto *content = editor->findChild<DalvoTouchArea *>();
    QVERIFY(content);
    const int frame = TestSupport::frameOf(editor).height() - editor->height();
    if (content->neededHeight(editor->width()) + frame > area.height())
        QSKIP("the screen is lower than the sheet needs; its window scrolls");
    for (const QString &text : {baseText(0), baseText(2)}) {
        QAbstractButton *button = buttonWithText(editor, text);
        QVERIFY2(button, qPrintable(text));
        QCOMPARE(hiddenPart(button), QString());
    }
}

void TestWindowsFit::editorsCascade_data()
{
    // Turns of the event loop between two editors; -1: the list's
    // "Bearbeiten" opens them.
    QTest::addColumn<int>("turns");
    QTest::newRow("ticked and opened from the list") << -1;
    // Faster than the window manager frames them: the others are not framed
    // yet, or framed but not yet where they will lie, when the next one is
    // placed.
    QTest::newRow("opened back to back") << 0;
    QTest::newRow("a turn between") << 1;
    QTest::newRow("two turns between") << 2;
}

// Five sheets opened at once: each editor lies wholly on the screen, each
// at a place of its own, also where the screen leaves an editor little room
// to step aside.
void TestWindowsFit::editorsCascade()
{
    QFETCH(int, turns);
    ACSheetListing *listing = panel()->sheetList();
    if (turns >= 0) {
        for (int id : qAsConst(m_sheets)) {
            listing->open(id, false);
            for (int turn = 0; turn < turns; ++turn)
                QCoreApplication::processEvents();
        }
    } else {
        QTreeWidget *list = listing->treeWidget();
        for (int id : qAsConst(m_sheets))
            ListFixture::rowOf(list, id)->setCheckState(0, Qt::Checked);
        buttonWithText(panel(), baseText(11))->click();
    }
    const QList<ACSheetEdit *> editors = shownEditors();
    QCOMPARE(editors.size(), m_sheets.size());
    QVERIFY(editors.size() >= 4);
    QSet<QPair<int, int>> corners;
    QStringList places;
    for (ACSheetEdit *editor : editors) {
        QVERIFY(settled(editor));
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::windowFaults(editor), QString(), settleTime);
        const QRect frame = TestSupport::frameOf(editor);
        corners << qMakePair(frame.x(), frame.y());
        places << QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    }
    shoot(QStringLiteral("editors"));
    QVERIFY2(corners.size() == editors.size(), qPrintable(places.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestWindowsFit)
#include "TestWindowsFit.moc"
