/*
 * Tests a tree list of database records with check boxes: its status line, selection, search,
 * opening, duplicating, deleting, menu and column widths. ToyListing writes a handful of fixed
 * rows and logs each open and remove call as text, so a test ticks rows or sets the current one,
 * triggers an action and compares the log. LongListing supplies hundreds of rows for the width
 * test. Questions to the user are answered from a queue that must be filled before the action that
 * asks.
 */
#include "widgets/DalvoDBListing.h"
#include "widgets/ListRow.h"

#include "files/LongWork.h"
#include "ui/BaseText.h"
#include "TestSupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// A list whose rows the test writes: "A" (id 1) with children "a1" (-11)
// and "a2" (-12), "B" (2), a row "x" without an integer id and a row "C"
// (3) without check box.
class ToyListing : public DalvoDBListing
{
    Q_OBJECT

public:
    // Fills the list itself, because a virtual call made while the base is being constructed could
    // not reach this class's fill().
    ToyListing() : DalvoDBListing(nullptr, nullptr) { fill(); }

    QString title() override { return titleText; }
    QString childName() override { return QStringLiteral("Skarol"); }
    // Logs the id and the copy flag as 0 or 1, so "open 1 1" is a duplicate of record 1. No dialog
    // is made, hence the null result.
    DalvoDialog *open(int id, bool copy) override
    {
        calls << QStringLiteral("open %1 %2").arg(id).arg(copy);
        return nullptr;
    }
    // The call is logged before the answer is known, so a refused record appears in calls too. The
    // reason is written in either case; the return value alone tells whether the record went.
    bool removeRecord(int id, QString *reason) override
    {
        calls << QStringLiteral("remove %1").arg(id);
        *reason = QStringLiteral("gesperrt");
        return id != refusedId;
    }

    // Rebuilds everything from an empty tree, which loses ticks and the current row. Both branches
    // end in the base's fill(), after the rows or the unread note are in place.
    void fill() override
    {
        ++fills;
        tree->clear();
        tree->setHeaderLabels({"Name", "Info"});
        if (unreadable) {
            noteUnread(QStringLiteral("Die Datenbank wird gerade verwendet.<br>Beenden Sie das andere Programm."));
            DalvoDBListing::fill();
            return;
        }
        QTreeWidgetItem *a = row(nullptr, {"Alpha", "first"}, 1);
        row(a, {"a1", "Needle"}, -11);
        row(a, {"a2", ""}, -12);
        row(nullptr, {"Beta", "needle in capitals: NEEDLE"}, 2);
        QTreeWidgetItem *x = row(nullptr, {"x", ""}, 0);
        // Replaces the integer that row() stored with a text, so this row has a check box but no
        // usable id.
        x->setData(0, Qt::UserRole, QStringLiteral("not a number"));
        QTreeWidgetItem *c = row(nullptr, {"Gamma", ""}, 3);
        // An invalid value takes away the check box that row() gave it; an unchecked state would
        // still show one.
        c->setData(0, Qt::CheckStateRole, QVariant());
        // Sorting and expanding work on items that are already there, so both come after the last
        // row.
        tree->sortItems(0, Qt::AscendingOrder);
        tree->expandAll();
        DalvoDBListing::fill();
    }

    // Without a parent the row goes to the top level of the tree. Setting a check state is what
    // gives an item its box, and the id is kept under Qt::UserRole of column 0.
    QTreeWidgetItem *row(QTreeWidgetItem *parent, const QStringList &texts, int id)
    {
        auto *item = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(tree, texts);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, id);
        return item;
    }
    // Finds a row by its exact text in column 0, children included. Without a match the result is
    // null, which unreadListSaysSo() relies on when it looks for Alpha again.
    QTreeWidgetItem *byText(const QString &text)
    {
        return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    QString titleText = QStringLiteral("Teams");
    int refusedId = -1000; // no row has it
    // Read by fill() alone, so a change shows after the next fill().
    bool unreadable = false;
    QStringList calls;
    int fills = 0;
};

// A long list for column sizing: 300 rows named "row 000" ... with one
// far longer name in the middle of the order, short texts in column 1 and
// one big icon without text there, wider than those texts and the header.
// Thirty names of narrow letters have more characters than any other, and
// one name of fewer but wide letters is the widest, at the top level and,
// indented further, as a child row.
class LongListing : public DalvoDBListing
{
    Q_OBJECT

public:
    // Collects the rows in a list and hands them over in one call at the end, after icon size and
    // header texts are set. The widths found after that call are what columnsFitTheirWidestCells()
    // compares.
    LongListing(bool decoratedRoot, bool listRows) : DalvoDBListing(nullptr, nullptr), listRows(listRows)
    {
        tree->setRootIsDecorated(decoratedRoot);
        tree->setHeaderLabels({"N", "I"});
        tree->setIconSize(QSize(64, 64));
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < 300; ++i) {
            const QString name = i == 150 ? QStringLiteral("row %1 with a name far longer than the others").arg(i)
                                          : QStringLiteral("row %1").arg(i, 3, 10, QLatin1Char('0'));
            QTreeWidgetItem *row = addRow(rows, name, i == 200 ? QString() : QStringLiteral("i"));
            // Row 200 has an icon of 64 pixels and no text in column 1, so a width worked out from
            // texts alone would come out too small.
            if (i == 200) {
                QPixmap icon(64, 64);
                icon.fill(Qt::red);
                row->setIcon(1, QIcon(icon));
            }
        }
        // "narrow 0 " and 60 letters make 69 characters against the 40 of wide(). Picking the
        // widest cell by its number of characters would therefore choose the wrong row.
        for (int i = 0; i < 30; ++i)
            addRow(rows, QStringLiteral("narrow %1 ").arg(i) + QString(60, QLatin1Char('i')), QStringLiteral("i"));
        addRow(rows, wide(), QStringLiteral("i"));
        QTreeWidgetItem *child = makeRow(QStringList{wide(), QStringLiteral("i")});
        child->setCheckState(0, Qt::Unchecked);
        // The same wide name one level down is indented further, so this child, not the top-level
        // row, needs the most room in column 0.
        rows.at(10)->addChild(child);
        addTopLevelRows(rows);
    }

    static QString wide() { return QString(40, QLatin1Char('W')); }

private:
    // The row gets no tree here; it joins one through addTopLevelRows() or as the child of another
    // row.
    QTreeWidgetItem *makeRow(const QStringList &texts) const
    {
        return listRows ? new ListRow(texts) : new QTreeWidgetItem(texts);
    }

    QTreeWidgetItem *addRow(QList<QTreeWidgetItem *> &rows, const QString &name, const QString &text) const
    {
        QTreeWidgetItem *row = makeRow(QStringList{name, text});
        row->setCheckState(0, Qt::Unchecked);
        rows << row;
        return row;
    }

    bool listRows;
};

class TestDalvoDBListing : public QObject
{
    Q_OBJECT

private slots:
    void statusLineCounts_data();
    void statusLineCounts();
    void selectAllAndReset();
    void selectedIds_data();
    void selectedIds();
    void search_data();
    void search();
    void searchOverManyRowsRunsUnderTheRunner_data();
    void searchOverManyRowsRunsUnderTheRunner();
    void doubleClickOpensIntegerIds();
    void bulkOpenAndDuplicate();
    void deleteSelectedAsksOnce_data();
    void deleteSelectedAsksOnce();
    void refusedRemovalStops();
    void refusalOverManyNamesAFew();
    void unreadListSaysSo();
    void menuChoices_data();
    void menuChoices();
    void contextMenuSkipsNegativeIds();
    void languageChangeRefills();
    void columnsFitTheirWidestCells_data();
    void columnsFitTheirWidestCells();
};

// Rows to check, by text, and the status line that follows.
void TestDalvoDBListing::statusLineCounts_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("status");
    // The part about children is left out when none is ticked, while the part about rows stays
    // even at 0, as the case "child without its row" shows. An empty title is replaced by
    // "Zeilen".
    QTest::newRow("nothing") << QStringList() << "Teams" << "0 Teams ausgewählt";
    QTest::newRow("rows and children") << QStringList{"Alpha", "Beta", "a1", "a2"} << "Teams"
                                       << "2 Teams, 2 Skarol ausgewählt";
    QTest::newRow("child without its row") << QStringList{"a2"} << "Teams" << "0 Teams, 1 Skarol ausgewählt";
    QTest::newRow("empty title") << QStringList{"Beta"} << "" << "1 Zeilen ausgewählt";
}

void TestDalvoDBListing::statusLineCounts()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, title);
    QFETCH(QString, status);
    ToyListing list;
    list.titleText = title;
    for (const QString &text : checked)
        list.byText(text)->setCheckState(0, Qt::Checked);
    // The ticks were set from code, so the handler of a click is called directly to have the line
    // counted anew.
    list.itemClicked();
    QCOMPARE(list.statusText(), status);
}

// The three rows are Alpha, Beta and x: a missing integer id does not keep a row from being
// counted. Gamma has no check box and must not gain one by being selected.
void TestDalvoDBListing::selectAllAndReset()
{
    ToyListing list;
    list.selectAll();
    QCOMPARE(list.statusText(), QStringLiteral("3 Teams, 2 Skarol ausgewählt"));
    QVERIFY(!list.byText("Gamma")->data(0, Qt::CheckStateRole).isValid());
    list.resetAll();
    QCOMPARE(list.statusText(), QStringLiteral("0 Teams ausgewählt"));
}

void TestDalvoDBListing::selectedIds_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QList<int>>("all");
    QTest::addColumn<QList<int>>("checkedOnly");
    QTest::newRow("nothing") << QStringList() << "" << QList<int>() << QList<int>();
    // The current row stands in when nothing is ticked, but not when ticked rows alone are asked
    // for.
    QTest::newRow("current only") << QStringList() << "Beta" << QList<int>{2} << QList<int>();
    // As soon as a row with a usable id is ticked the current row no longer counts, so Alpha's 1
    // is missing from both lists.
    QTest::newRow("checked beside current") << QStringList{"a2", "Beta"} << "Alpha"
                                            << QList<int>{-12, 2} << QList<int>{-12, 2};
    // Ticking x yields no id, so the result is the same as with nothing ticked: Beta's 2 as the
    // current row, and an empty list for ticked rows alone.
    QTest::newRow("non-integer id is skipped") << QStringList{"x"} << "Beta" << QList<int>{2}
                                               << QList<int>();
}

void TestDalvoDBListing::selectedIds()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, current);
    QFETCH(QList<int>, all);
    QFETCH(QList<int>, checkedOnly);
    ToyListing list;
    for (const QString &text : checked)
        list.byText(text)->setCheckState(0, Qt::Checked);
    if (!current.isEmpty())
        list.treeWidget()->setCurrentItem(list.byText(current));
    QCOMPARE(list.selectedIds(false).value(), all);
    QCOMPARE(list.selectedIds(true).value(), checkedOnly);
}

// Display order: Alpha, a1, a2, Beta, Gamma, x.
void TestDalvoDBListing::search_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("found");
    // With no current row the search starts at Alpha itself. Alpha does not hold the text, and a1
    // holds it in its second column.
    QTest::newRow("down from the top, any case, any column, children too")
        << "" << "nEEdle" << false << "a1";
    // a1 contains "needle" itself, yet the search begins at the row after it and so reaches Beta.
    QTest::newRow("current row is never a hit") << "a1" << "needle" << false << "Beta";
    QTest::newRow("no wrap at the bottom") << "Beta" << "needle" << false << "Beta";
    QTest::newRow("upwards") << "Beta" << "needle" << true << "a1";
    QTest::newRow("no wrap at the top") << "Alpha" << "a" << true << "Alpha";
    QTest::newRow("upwards without current tests the first row") << "" << "alp" << true << "Alpha";
    // Going up without a current row, Alpha is the one row tested. Beta lies below it and is not
    // found, so no row becomes current.
    QTest::newRow("upwards without current, first row no hit") << "" << "Beta" << true << "";
    // An empty text is contained in every row, so the next one down from a2 is the hit.
    QTest::newRow("empty text moves one row") << "a2" << "" << false << "Beta";
}

void TestDalvoDBListing::search()
{
    QFETCH(QString, current);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, found);
    ToyListing list;
    // A null item clears the current row, which the cases with an empty name need.
    list.treeWidget()->setCurrentItem(current.isEmpty() ? nullptr : list.byText(current));
    list.searchField()->setText(text);
    list.search(up);
    QTreeWidgetItem *now = list.treeWidget()->currentItem();
    QCOMPARE(now ? now->text(0) : QString(), found);
}

void TestDalvoDBListing::searchOverManyRowsRunsUnderTheRunner_data()
{
    QTest::addColumn<bool>("left"); // at the runner's first turn
    QTest::addColumn<QString>("found");
    QTest::newRow("looked for in every row") << false << "Zeta";
    QTest::newRow("left") << true << "Alpha";
}

// A text that only the last of many rows holds: the rows before it are
// looked at a group per turn of the runner, and a search left there stays
// where it began.
void TestDalvoDBListing::searchOverManyRowsRunsUnderTheRunner()
{
    QFETCH(bool, left);
    QFETCH(QString, found);
    ToyListing list;
    // Eight times the steps allowed in one turn, so a search through all rows must give the runner
    // at least eight turns.
    const int rows = 8 * LongWork::MaxStepsPerTurn;
    for (int i = 0; i < rows; ++i)
        list.row(nullptr, {QStringLiteral("Row %1").arg(i), QString()}, 100 + i);
    // Added last and not sorted in, so Zeta stays at the very end. Its "hay" occurs in no other
    // row.
    list.row(nullptr, {"Zeta", "hay"}, 99);
    list.treeWidget()->setCurrentItem(list.byText("Alpha"));
    list.searchField()->setText(QStringLiteral("hay"));
    int turns = 0;
    // Called at the runner's turns. In the case "left" the first turn cancels the search, so Alpha
    // must remain current.
    LongWork::setTurnObserver([&](LongWork &work) {
        ++turns;
        if (left)
            work.cancel();
    });
    LongWork::resetCounters();
    list.search(false);
    // Removed before the first check, since the observer refers to local variables and a failing
    // check leaves the function at once.
    LongWork::setTurnObserver({});
    QCOMPARE(list.treeWidget()->currentItem()->text(0), found);
    const LongWork::Counters counted = LongWork::closedCounters();
    QVERIFY2(counted.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn,
             qPrintable(QString::number(counted.mostStepsBetweenTurns)));
    // A cancelled search needs just one turn to prove the point; a full one needs rows /
    // MaxStepsPerTurn, which is 8.
    QVERIFY(turns >= (left ? 1 : rows / LongWork::MaxStepsPerTurn));
}

void TestDalvoDBListing::doubleClickOpensIntegerIds()
{
    ToyListing list;
    // The text id of x opens nothing. The negative id of a1 does open, so the sign is no hindrance
    // for a double click.
    list.itemDoubleClicked(list.byText("x"), 1);
    list.itemDoubleClicked(list.byText("a1"), 1);
    QCOMPARE(list.calls, QStringList{"open -11 0"});
}

void TestDalvoDBListing::bulkOpenAndDuplicate()
{
    ToyListing list;
    list.openSelected(); // no current row, nothing checked
    // Beta is ticked before Alpha, yet 1 comes before 2 in the log: the rows are handled in the
    // order of the tree, not in that of the ticks.
    list.byText("Beta")->setCheckState(0, Qt::Checked);
    list.byText("Alpha")->setCheckState(0, Qt::Checked);
    list.openSelected();
    list.dupSelected();
    QCOMPARE(list.calls, (QStringList{"open 1 0", "open 2 0", "open 1 1", "open 2 1"}));
}

void TestDalvoDBListing::deleteSelectedAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << QStringList{"remove 1", "remove 2"};
    QTest::newRow("no") << int(QMessageBox::No) << true << QStringList();
    // The question is asked even when nothing is ticked, so one box is expected here too, with no
    // removal after it.
    QTest::newRow("yes without rows") << int(QMessageBox::Yes) << false << QStringList();
}

void TestDalvoDBListing::deleteSelectedAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, withRows);
    QFETCH(QStringList, calls);
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::StandardButton(answer));
    ToyListing list;
    // The question takes its title from the list's window title.
    list.setWindowTitle(QStringLiteral("Liste"));
    if (withRows) {
        list.byText("Alpha")->setCheckState(0, Qt::Checked);
        list.byText("Beta")->setCheckState(0, Qt::Checked);
    }
    list.delSelected();
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText(), QStringLiteral("Sollen die ausgewählten Einträge gelöscht werden ?"));
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("Liste"));
    QCOMPARE(list.calls, calls);
}

// Another program holds the database: the first refused removal stops the
// rest, and the one box names every record still there.
void TestDalvoDBListing::refusedRemovalStops()
{
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes);
    ToyListing list;
    // Alpha's record goes, a1's is refused, and Beta's is never tried: the log ends with "remove
    // -11". The message names a1 and Beta, the refused record and the one not reached.
    list.refusedId = -11;
    for (const char *name : {"Alpha", "a1", "Beta"})
        list.byText(name)->setCheckState(0, Qt::Checked);
    list.delSelected();
    QCOMPARE(list.calls, (QStringList{"remove 1", "remove -11"}));
    // The first box is the question and the second the warning about the refusal.
    QCOMPARE(dialogs.count(), 2);
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Warning);
    const QString told = dialogs.lastText();
    QVERIFY2(told.contains(QStringLiteral("gesperrt")) && told.contains(QStringLiteral("Nicht gelöscht: a1, Beta")),
             qPrintable(told));
}

// A refusal over a thousand records kept names the first of them and counts
// the rest, as one readable box.
void TestDalvoDBListing::refusalOverManyNamesAFew()
{
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes);
    ToyListing list;
    // A thousand records with the ids 100 to 1099, padded to four digits so that sorting by text
    // gives the same order as by number.
    for (int id = 100; id < 1100; ++id)
        list.row(nullptr, {QStringLiteral("R%1").arg(id, 4, 10, QLatin1Char('0')), ""}, id)
            ->setCheckState(0, Qt::Checked);
    list.treeWidget()->sortItems(0, Qt::AscendingOrder);
    list.refusedId = 100;
    list.delSelected();
    QCOMPARE(list.calls, QStringList{"remove 100"});
    const QString told = dialogs.lastText();
    // Twenty names, R0100 to R0119, are separated by 19 commas, and 1000 less 20 leaves the 980
    // that are merely counted.
    QVERIFY2(told.contains(QStringLiteral("Nicht gelöscht: R0100, R0101, ")) && told.count(QStringLiteral(", ")) == 19
                 && told.endsWith(QStringLiteral("R0119 … und 980 weitere")),
             qPrintable(told.left(300)));
}

// A list whose rows could not be read says so in their place, and offers
// nothing to open, tick or delete.
void TestDalvoDBListing::unreadListSaysSo()
{
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes);
    ToyListing list;
    list.unreadable = true;
    // The constructor has already filled the list with readable rows, so it must be filled again
    // for the flag to take effect.
    list.fill();
    QTreeWidget *tree = list.treeWidget();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *row = tree->topLevelItem(0);
    QVERIFY2(row->text(0).contains(QStringLiteral("nicht gelesen")) && row->text(0).contains(QStringLiteral("Beenden Sie")),
             qPrintable(row->text(0)));
    QVERIFY(!(row->flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsSelectable)));
    QVERIFY2(list.statusText().contains(QStringLiteral("nicht gelesen")), qPrintable(list.statusText()));
    // The note is made the current row on purpose: the current row counts as selected when nothing
    // is ticked, so this is how delSelected() could have picked it up.
    tree->setCurrentItem(row);
    list.itemDoubleClicked(row, 0);
    list.delSelected();
    QCOMPARE(list.calls, QStringList());
    // A later successful fill must bring the rows back and take the note out of the status line.
    list.unreadable = false;
    list.fill();
    QVERIFY(list.byText("Alpha"));
    QVERIFY(!list.statusText().contains(QStringLiteral("nicht gelesen")));
}

void TestDalvoDBListing::menuChoices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("boxes");
    // Id 0 is used throughout, so a choice that took 0 for "no record" would fail here.
    QTest::newRow("edit") << 1 << 0 << QStringList{"open 0 0"} << 0;
    QTest::newRow("duplicate") << 2 << 0 << QStringList{"open 0 1"} << 0;
    QTest::newRow("delete, yes") << 3 << int(QMessageBox::Yes) << QStringList{"remove 0"} << 1;
    QTest::newRow("delete, no") << 3 << int(QMessageBox::No) << QStringList() << 1;
    QTest::newRow("nothing chosen") << 0 << 0 << QStringList() << 0;
}

void TestDalvoDBListing::menuChoices()
{
    QFETCH(int, choice);
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(int, boxes);
    TestSupport::ScriptedDialogs dialogs;
    // An answer of 0 marks the cases that show no box, so nothing is queued for them.
    if (answer)
        dialogs.enqueue(QMessageBox::StandardButton(answer));
    ToyListing list;
    list.runMenuChoice(choice, 0);
    QCOMPARE(list.calls, calls);
    QCOMPARE(dialogs.count(), boxes);
    if (boxes)
        QCOMPARE(dialogs.lastText(), QStringLiteral("Soll dieser Eintrag gelöscht werden ?"));
    // The menu offers the three standard words, edit first.
    QMenu *menu = list.findChild<QMenu *>();
    QStringList words;
    // Ties each word to the number in the action's data. These are the same numbers
    // runMenuChoice() takes, so a reordered menu must keep them.
    for (QAction *action : menu->actions())
        words << action->text() + QLatin1Char('=') + action->data().toString();
    QCOMPARE(words, (QStringList{baseText(11) + "=1", baseText(10) + "=2", baseText(3) + "=3"}));
}

void TestDalvoDBListing::contextMenuSkipsNegativeIds()
{
    ToyListing list;
    list.show();
    QMenu *menu = list.findChild<QMenu *>();
    bool shown = false;
    // Returns whether a context menu opened for the row. The timer fires inside the menu's own
    // event loop if it runs one, and otherwise in processEvents(), so the menu is seen and closed
    // either way and the test does not hang. The captured variables live until then.
    const auto tryMenu = [&](const QString &row) {
        shown = false;
        // The menu is judged by the current row, since the event's fixed position does not change
        // from row to row.
        list.treeWidget()->setCurrentItem(list.byText(row));
        QTimer::singleShot(0, menu, [&] {
            shown = menu->isVisible();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(&list, &event);
        QCoreApplication::processEvents();
        return shown;
    };
    QVERIFY(tryMenu("Alpha"));
    QVERIFY(!tryMenu("a1"));
}

void TestDalvoDBListing::languageChangeRefills()
{
    ToyListing list;
    list.byText("Beta")->setCheckState(0, Qt::Checked);
    const int before = list.fills;
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&list, &change);
    QCOMPARE(list.fills, before + 1);
    // The refill made new, unticked rows, so Beta's tick is gone.
    QCOMPARE(list.selectedIds(true).value(), QList<int>());
}

// The widths the fill gives the columns must be those of the tree laying
// out every row.
void TestDalvoDBListing::columnsFitTheirWidestCells_data()
{
    // Root decoration changes the indentation of column 0, and listRows chooses the item class.
    // The widths must be right in all four combinations.
    QTest::addColumn<bool>("decoratedRoot");
    QTest::addColumn<bool>("listRows");
    QTest::newRow("plain") << false << false;
    QTest::newRow("decorated root") << true << false;
    QTest::newRow("plain, list rows") << false << true;
    QTest::newRow("decorated root, list rows") << true << true;
}

void TestDalvoDBListing::columnsFitTheirWidestCells()
{
    QFETCH(bool, decoratedRoot);
    QFETCH(bool, listRows);
    LongListing list(decoratedRoot, listRows);
    QTreeWidget *tree = list.treeWidget();
    // Taken before anything else touches the columns, as the later resizing overwrites them.
    const QList<int> sampled = {tree->columnWidth(0), tree->columnWidth(1)};
    const QFontMetrics metrics(tree->font());
    const QString narrow = QStringLiteral("narrow 0 ") + QString(60, QLatin1Char('i'));
    // These two checks make sure that the font in use really has the wide name shorter in
    // characters but longer in pixels; otherwise the comparison would prove little.
    QVERIFY(LongListing::wide().size() < narrow.size());
    QVERIFY(metrics.horizontalAdvance(LongListing::wide()) > metrics.horizontalAdvance(narrow));
    QVERIFY(sampled.at(0) > metrics.horizontalAdvance(LongListing::wide()));
    // Resizing to contents looks at expanded rows only, so the indented child has to be open to be
    // measured.
    tree->expandAll();
    // -1 makes the header measure all rows instead of a sample, which gives the exact widths to
    // compare with.
    tree->header()->setResizeContentsPrecision(-1);
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    QCOMPARE(sampled, (QList<int>{tree->columnWidth(0), tree->columnWidth(1)}));
    const int iconRow = tree->indexOfTopLevelItem(tree->findItems(QStringLiteral("row 200"), Qt::MatchExactly).value(0));
    const QModelIndex icon = tree->model()->index(iconRow, 1);
    QVERIFY(!tree->model()->data(icon, Qt::DecorationRole).isNull());
    // The icon's cell alone sets the width of column 1, and the next check shows that an ordinary
    // "i" cell needs less.
    QCOMPARE(sampled.at(1), tree->sizeHintForIndex(icon).width());
    QVERIFY(sampled.at(1) > tree->sizeHintForIndex(tree->model()->index(0, 1)).width());
}

QTEST_MAIN(TestDalvoDBListing)
#include "TestDalvoDBListing.moc"
