// Many rows leaving a list of the main panel at once: deleted through the
// panel's "Löschen" over ticked rows, or removed by another road (another
// copy, an import) and caught up with. The tree lays out all its rows each
// time it is told of rows that left: were it told a group at a time, the
// whole would cost the square of the rows. Judged by the layouts counted,
// never by time, over every list the panel offers: a list added later is
// walked as well. Afterwards the list shows what is stored, the tree is
// shown again, and its current row is the record's that was current, or
// the row after it, in view.

#include "app/DalvoMainWindow.h"
#include "files/LongWork.h"
#include "registration/MeldeListeDB.h"
#include "ui/BaseText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/ListTree.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Forty groups of the runner's steps: told of each, the tree would lay
// out forty times.
constexpr int Records = 40 * LongWork::MaxStepsPerTurn;
// The layouts a list may take for any number of rows leaving: the one
// when the tree comes back, and those of the changes around it.
constexpr int MostLayouts = 6;

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
};

// How records of a list's kind are stored and removed, and the table that
// holds them.
struct Kind
{
    const char *table = nullptr;
    std::function<bool(MeldeListeDB &, int)> add;
    std::function<bool(MeldeListeDB &, int)> remove;
};

// Null table: a list of a kind this test cannot make records for.
Kind kindOf(DalvoDBListing *list)
{
    if (qobject_cast<ACSheetListing *>(list))
        return {"starter",
                [](MeldeListeDB &db, int i) {
                    ACCompetitorData entry;
                    entry.setName(QStringLiteral("Skarol %1").arg(i, 5, 10, QLatin1Char('0')));
                    entry.setDisci(1, true);
                    return db.insertACCompetitor(entry) > 0;
                },
                [](MeldeListeDB &db, int id) { return db.removeStarter(id); }};
    if (qobject_cast<TeamListing *>(list))
        return {"Teams",
                [](MeldeListeDB &db, int i) {
                    ACTeamData team;
                    team.setName(QStringLiteral("Team %1").arg(i, 5, 10, QLatin1Char('0')));
                    team.discipline = 2;
                    return db.insertTeam(team) > 0;
                },
                [](MeldeListeDB &db, int id) { return db.removeTeam(id); }};
    if (qobject_cast<SportlerListing *>(list))
        return {"sportler",
                [](MeldeListeDB &db, int i) {
                    Athlete person;
                    person.setVorname(QStringLiteral("Vorname%1").arg(i, 5, 10, QLatin1Char('0')));
                    person.setNachname(QStringLiteral("Nachname"));
                    return db.insertAthlete(person) > 0;
                },
                [](MeldeListeDB &db, int id) { return db.removeSportler(id); }};
    if (qobject_cast<VereinListing *>(list))
        return {"vereine",
                [](MeldeListeDB &db, int i) {
                    Club club;
                    club.setName(QStringLiteral("Verein %1").arg(i, 5, 10, QLatin1Char('0')));
                    return db.insertVerein(club) > 0;
                },
                [](MeldeListeDB &db, int id) { return db.removeVerein(id); }};
    return {};
}

bool inTransaction(MeldeListeDB &db, const std::function<bool()> &work)
{
    if (!db.beginTransaction())
        return false;
    if (work())
        return db.commitTransaction();
    db.rollbackTransaction();
    return false;
}

QList<int> topLevelIds(QTreeWidget *tree)
{
    QList<int> ids;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        ids << DalvoDBListing::rowId(tree->topLevelItem(i));
    return ids;
}

QPushButton *deleteButton(DalvoMainWindow *panel)
{
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == baseText(3))
            return button;
    }
    return nullptr;
}

void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        DalvoDBListing::flushAll();
    }
}

} // namespace

class TestRowsLeaving : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void fewLayoutsForManyRows_data();
    void fewLayoutsForManyRows();
};

void TestRowsLeaving::fewLayoutsForManyRows_data()
{
    QTest::addColumn<bool>("throughList");
    QTest::addColumn<int>("every");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("deleted through the list, all ticked") << true << 1 << false;
    QTest::newRow("deleted through the list, every other row ticked") << true << 2 << false;
    QTest::newRow("deleted through the list, cancelled halfway") << true << 1 << true;
    QTest::newRow("removed by another road, every other record") << false << 2 << false;
}

void TestRowsLeaving::fewLayoutsForManyRows()
{
    QFETCH(bool, throughList);
    QFETCH(int, every);
    QFETCH(bool, cancelled);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.showSettled());
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    QPushButton *remove = deleteButton(panel);
    QVERIFY(remove);
    QStringList faults;
    int walked = 0;
    for (int tab = 0; tab < panel->tabWidget()->count(); ++tab) {
        auto *list = qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab));
        if (!list)
            continue;
        const QString name = list->title();
        const Kind kind = kindOf(list);
        if (!kind.table) {
            faults << name + QStringLiteral(": a list whose records this test cannot make");
            continue;
        }
        panel->tabWidget()->setCurrentIndex(tab);
        QVERIFY(inTransaction(window.db, [&] {
            for (int i = 0; i < Records; ++i) {
                if (!kind.add(window.db, i))
                    return false;
            }
            return true;
        }));
        settle();
        auto *tree = qobject_cast<ListTree *>(list->treeWidget());
        QVERIFY(tree);
        const QList<int> before = topLevelIds(tree);
        QList<int> leaving;
        for (int i = 0; i < before.size(); i += every)
            leaving << before.at(i);
        // The user stands on a row that leaves, in the middle, in view.
        const int currentAt = (before.size() / 2) / every * every;
        tree->setCurrentItem(tree->topLevelItem(currentAt));
        tree->scrollToItem(tree->topLevelItem(currentAt), QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();

        int layouts = 0;
        const QMetaObject::Connection counting = connect(tree, &ListTree::laidOut, this, [&layouts] { ++layouts; });
        if (throughList) {
            QCOMPARE(list->checkOnly(leaving), leaving.size());
            QCoreApplication::processEvents();
            layouts = 0;
            LongWork::resetCounters();
            // The ticked rows are collected first, then deleted.
            LongWork::setTurnObserver([&](LongWork &work) {
                if (cancelled && LongWork::counters().steps >= before.size() + leaving.size() / 2)
                    work.cancel();
            });
            dialogs.enqueue(QMessageBox::Yes);
            remove->click();
        } else {
            QVERIFY(inTransaction(window.db, [&] {
                for (int id : qAsConst(leaving)) {
                    if (!kind.remove(window.db, id))
                        return false;
                }
                return true;
            }));
        }
        settle();
        LongWork::setTurnObserver(nullptr);
        disconnect(counting);
        ++walked;

        const QStringList stored = ShownRecords::stored(
            window.db, QStringLiteral("SELECT ID FROM %1 ORDER BY ID;").arg(QLatin1String(kind.table)));
        const QList<int> shownInOrder = topLevelIds(tree);
        QStringList shown;
        for (int id : shownInOrder)
            shown << QString::number(id);
        shown = ShownRecords::sorted(shown);
        qInfo("%s: %d layouts for %d rows leaving", qPrintable(name), layouts, int(leaving.size()));
        if (layouts > MostLayouts)
            faults << name + QStringLiteral(": %1 layouts of the tree for %2 rows leaving").arg(layouts).arg(leaving.size());
        if (shown != stored)
            faults << name + QStringLiteral(": %1 rows shown, %2 records stored").arg(shown.size()).arg(stored.size());
        if (cancelled == (stored.size() == before.size() - leaving.size()))
            faults << name + QStringLiteral(": %1 of %2 records left").arg(stored.size()).arg(before.size());
        if (tree->isHidden())
            faults << name + QStringLiteral(": the tree is not shown again");
        // The current record's row, or else the row after it that stays.
        int expected = 0;
        for (int i = currentAt; i < before.size() && expected == 0; ++i) {
            if (shownInOrder.contains(before.at(i)))
                expected = before.at(i);
        }
        const QTreeWidgetItem *current = tree->currentItem();
        if ((current ? DalvoDBListing::rowId(current) : 0) != expected)
            faults << name + QStringLiteral(": row %1 current, %2 expected").arg(current ? DalvoDBListing::rowId(current) : 0).arg(expected);
        else if (current && !tree->viewport()->rect().intersects(tree->visualItemRect(current)))
            faults << name + QStringLiteral(": the current row is out of view");
        if (cancelled && !dialogs.lastText().contains(QStringLiteral("abgebrochen")))
            faults << name + QStringLiteral(": the cancel was not told: %1").arg(dialogs.lastText());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(walked >= 4);
}

QTEST_MAIN(TestRowsLeaving)
#include "TestRowsLeaving.moc"
