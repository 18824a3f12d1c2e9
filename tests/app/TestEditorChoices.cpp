// An editor opened from the panel reads the athletes and teams it offers
// once, however many of its tables and boxes offer them: counted in rows
// the database steps through while the editor opens.

#include "app/DalvoMainWindow.h"
#include "db/DalvoProps.h"
#include "files/LongWork.h"
#include "ui/BaseText.h"
#include "ui/MenuText.h"
#include "widgets/DalvoDialog.h"
#include "widgets/TeamListing.h"
#include "../registration/MeldeFixture.h"
#include "../widgets/ListFixture.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"

#include <QtTest>

#include <QAbstractButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Large enough that reading the athletes twice stands out from the few other rows an editor needs:
// one pass takes 400 of the limit of 800, a second alone uses up the rest.
const int Athletes = 400;

} // namespace

// QtTest calls init() and cleanup() around each data row, so every button is clicked in a newly
// opened window.
class TestEditorChoices : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void athletesReadOnce_data();
    void athletesReadOnce();

private:
    DalvoMainWindow *panel() const { return qobject_cast<DalvoMainWindow *>(m_window->centralWidget()); }

    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
    QScopedPointer<HeldWindow> m_window;
    // Ids of the one sheet and the one team init() stores, by which the test finds their rows in
    // the lists.
    int m_sheet = 0;
    int m_team = 0;
};

// Fills the database through a connection of its own, gone at the end of the inner block, and only
// then opens the window that lists the records.
void TestEditorChoices::init()
{
    ProgramWindowTest::init();
    {
        MeldeListeDB db;
        QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
        QVERIFY(db.open(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), false));
        const int club = MeldeFixture::addClub(db, 1, QStringLiteral("RV Alpha"));
        QVERIFY(db.beginTransaction());
        QList<int> persons;
        for (int p = 1; p <= Athletes; ++p)
            persons << MeldeFixture::addPerson(db, p, QStringLiteral("Vorname%1").arg(p),
                                               QStringLiteral("Nachname%1").arg(p), club, 2008, 2);
        QVERIFY(db.commitTransaction());
        m_sheet = MeldeFixture::addSheet(db, QStringLiteral("Anna Meier"), 1, club, {persons.first()});
        m_team = MeldeFixture::addTeam(db, QStringLiteral("Team Alpha"), 1, persons.mid(0, 4));
        QVERIFY(m_sheet > 0 && m_team > 0);
        DalvoProps::instance()->setDB(&db);
        QVERIFY(DalvoProps::setDefaultClub(club));
        // The shared instance outlives this block, so it must let go of the local db before that
        // is destroyed.
        DalvoProps::instance()->setDB(nullptr);
    }
    // Set up before the window, so that a question asked while it opens is already answered by the
    // script; cleanup() takes them down in the opposite order.
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
    m_window.reset(new HeldWindow);
    QVERIFY(m_window->showSettled());
}

void TestEditorChoices::cleanup()
{
    closeWindows();
    m_window.reset();
    m_dialogs.reset();
    ProgramWindowTest::cleanup();
}

// The flag must fit the tab: it picks the team's or the sheet's id to look for in that tab's list.
void TestEditorChoices::athletesReadOnce_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("team");
    QTest::addColumn<QString>("button");
    QTest::newRow("sheet, Neu") << 0 << false << menuText(1);
    QTest::newRow("sheet, Bearbeiten") << 0 << false << baseText(11);
    QTest::newRow("sheet, Duplizieren") << 0 << false << baseText(10);
    QTest::newRow("team, Neu") << 1 << true << menuText(1);
    QTest::newRow("team, Duplizieren") << 1 << true << baseText(10);
}

// The rows read while one editor opens stay below twice the athletes: the
// person table is read once, not once per table of the editor.
void TestEditorChoices::athletesReadOnce()
{
    QFETCH(int, tab);
    QFETCH(bool, team);
    QFETCH(QString, button);
    panel()->tabWidget()->setCurrentIndex(tab);
    auto *listing = qobject_cast<DalvoDBListing *>(panel()->tabWidget()->widget(tab));
    QVERIFY(listing);
    QTreeWidget *tree = listing->treeWidget();
    QTreeWidgetItem *row = ListFixture::rowOf(tree, team ? m_team : m_sheet);
    QVERIFY(row);
    tree->setCurrentItem(row);
    QAbstractButton *click = TestSupport::buttonWithText(panel(), button);
    QVERIFY(click);
    // Reset right before the click, so that rows read while the window filled its lists do not
    // count.
    LongWork::resetCounters();
    click->click();
    const qint64 rows = LongWork::counters().units;
    // Without this check a click that opened nothing would read hardly any rows and pass.
    QCOMPARE(TestSupport::shownWindows<DalvoDialog>().size(), 1);
    qInfo("%lld rows read for %d athletes", rows, Athletes);
    QVERIFY2(rows < 2 * Athletes, qPrintable(QStringLiteral("%1 rows read").arg(rows)));
}

QTEST_MAIN(TestEditorChoices)
#include "TestEditorChoices.moc"
