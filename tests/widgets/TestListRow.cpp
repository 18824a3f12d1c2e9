/*
 * Runs stock QTreeWidgetItem rows and ListRow rows through identical input and requires identical
 * results, so no expected sort order is written down here. For the sorting tests, fillTree builds
 * one tree of each kind and order turns each into a list of strings to compare. One of these tests
 * takes its texts from a data table, and another applies a sequence of edits and sorts to both
 * trees. The last test sets and clears cell roles on one item of each kind and compares what
 * ListRow's static queries say about them.
 */
#include "widgets/ListRow.h"

#include <QtTest>

#include <functional>

// The lists' rows must sort exactly as the tree's own rows do, whatever
// the texts; the second column keeps each row's place in the input, so
// that ties show whether the order of equal texts is kept too.
class TestListRow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the tests, and a failed check in it keeps them from
    // running. It pairs the _data slot with its test by name, so the two must be renamed together.
    void initTestCase();
    void sortsAsTheTreeDoes_data();
    void sortsAsTheTreeDoes();
    void changedTextsSortAgain();
    void cellMarksFollowTheirRoles();

private:
    using MakeRow = std::function<QTreeWidgetItem *(const QStringList &)>;
    static void fillTree(QTreeWidget &tree, const QStringList &texts, const MakeRow &make);
    static QStringList order(const QTreeWidget &tree);
};

// A user's locale: in the C locale texts compare character by character,
// which would hide a comparison that is not locale-aware.
void TestListRow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(QString::localeAwareCompare(QStringLiteral("Äpfel"), QStringLiteral("Birne")) < 0);
}

// The tree takes ownership of what make returns, so make has to hand over a new item on each call.
// Column 1 gets the input index: "Berta" at index 2 becomes the row "Berta", "2".
void TestListRow::fillTree(QTreeWidget &tree, const QStringList &texts, const MakeRow &make)
{
    tree.setColumnCount(2);
    for (int i = 0; i < texts.size(); ++i)
        tree.addTopLevelItem(make({texts.at(i), QString::number(i)}));
}

// Reads the rows from top to bottom as "text|index", for example "Berta|2", so two rows with equal
// texts still give different strings.
QStringList TestListRow::order(const QTreeWidget &tree)
{
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        rows << tree.topLevelItem(i)->text(0) + QLatin1Char('|') + tree.topLevelItem(i)->text(1);
    return rows;
}

void TestListRow::sortsAsTheTreeDoes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("umlauts and case") << QStringList{QStringLiteral("Müller"), QStringLiteral("Mueller"),
                                                      QStringLiteral("muller"), QStringLiteral("Muller"),
                                                      QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                                                      QStringLiteral("Apfel"), QStringLiteral("Zoë"),
                                                      QStringLiteral("ß"), QStringLiteral("ss")};
    // Indexes 0, 2 and 5 are all empty, two of them null strings and one empty but not null, so
    // their order shows only in the index column.
    QTest::newRow("empty and blank texts")
        << QStringList{QString(), QStringLiteral("b"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("a"),
                       QString()};
    QTest::newRow("points right-aligned")
        << QStringList{QStringLiteral("  8,00"), QStringLiteral(" 12,50"), QStringLiteral("100,00"),
                       QStringLiteral("  9,10"), QStringLiteral("  8,00")};
    QTest::newRow("chinese names") << QStringList{QStringLiteral("陳嘉偉"), QStringLiteral("李志明"),
                                                   QStringLiteral("張家俊"), QStringLiteral("黃"),
                                                   QStringLiteral("何美玲"), QStringLiteral("陳"),
                                                   QStringLiteral("陳嘉偉")};
    QTest::newRow("scripts mixed") << QStringList{QStringLiteral("香港單車會"), QStringLiteral("Verein 2"),
                                                  QStringLiteral("Ωmega"), QStringLiteral("1001"),
                                                  QStringLiteral("verein 10"), QStringLiteral("*")};
}

void TestListRow::sortsAsTheTreeDoes()
{
    QFETCH(QStringList, texts);
    for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Both trees are built anew for each direction, so ties start from input order and not
        // from the result of the previous sort.
        QTreeWidget plain;
        QTreeWidget lists;
        fillTree(plain, texts, [](const QStringList &row) { return new QTreeWidgetItem(row); });
        fillTree(lists, texts, [](const QStringList &row) { return new ListRow(row); });
        plain.sortItems(0, direction);
        lists.sortItems(0, direction);
        QCOMPARE(order(lists), order(plain));
    }
}

// A row keeps the key of the column it was sorted by: a changed text, a
// number in place of a text and another sort column must not use it.
void TestListRow::changedTextsSortAgain()
{
    const QStringList texts{QStringLiteral("Cäsar"), QStringLiteral("Anton"), QStringLiteral("Berta")};
    QTreeWidget plain;
    QTreeWidget lists;
    fillTree(plain, texts, [](const QStringList &row) { return new QTreeWidgetItem(row); });
    fillTree(lists, texts, [](const QStringList &row) { return new ListRow(row); });
    // Each step builds on the rows left by the one before. Sorting is not enabled on the trees, so
    // an edit leaves its row in place: after the first sort gives Anton, Berta, Cäsar, Zacharias
    // stays on top until the next sort. The last steps store the integers 10 and 9, which compare
    // as 9 before 10, while as texts "10" would come first.
    const QList<std::function<void(QTreeWidget &)>> steps{
        [](QTreeWidget &tree) { tree.sortItems(0, Qt::AscendingOrder); },
        [](QTreeWidget &tree) { tree.topLevelItem(0)->setText(0, QStringLiteral("Zacharias")); },
        [](QTreeWidget &tree) { tree.sortItems(0, Qt::AscendingOrder); },
        [](QTreeWidget &tree) { tree.sortItems(1, Qt::DescendingOrder); },
        [](QTreeWidget &tree) { tree.topLevelItem(1)->setData(0, Qt::DisplayRole, 10); },
        [](QTreeWidget &tree) { tree.topLevelItem(2)->setData(0, Qt::DisplayRole, 9); },
        [](QTreeWidget &tree) { tree.sortItems(0, Qt::AscendingOrder); },
    };
    for (int step = 0; step < steps.size(); ++step) {
        steps.at(step)(plain);
        steps.at(step)(lists);
        // A failure ends the test here, so the message names the first step at which the trees
        // differ, counted from 0.
        QVERIFY2(order(lists) == order(plain), qPrintable(QStringLiteral("after step %1: ").arg(step)
                                                          + order(lists).join(QLatin1Char(' '))));
    }
}

void TestListRow::cellMarksFollowTheirRoles()
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    auto *plain = new QTreeWidgetItem(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto *row = new ListRow(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tree.addTopLevelItems({plain, row});
    // The last two steps store an invalid QVariant, which clears the icon and the font set
    // earlier. All columns are checked after each step, so a mark showing up in the wrong column
    // is caught too.
    const QList<std::function<void(QTreeWidgetItem *)>> steps{
        [](QTreeWidgetItem *item) { item->setCheckState(0, Qt::Unchecked); },
        [](QTreeWidgetItem *item) { item->setIcon(2, QIcon(QPixmap(4, 4))); },
        [](QTreeWidgetItem *item) { item->setFont(1, QFont(QStringLiteral("Serif"), 20)); },
        [](QTreeWidgetItem *item) { item->setData(2, Qt::DecorationRole, QVariant()); },
        [](QTreeWidgetItem *item) { item->setData(1, Qt::FontRole, QVariant()); },
    };
    for (int step = 0; step < steps.size(); ++step) {
        steps.at(step)(plain);
        steps.at(step)(row);
        for (int col = 0; col < 3; ++col) {
            const QString where = QStringLiteral("step %1, column %2").arg(step).arg(col);
            QVERIFY2(ListRow::hasCheckBox(row, col) == ListRow::hasCheckBox(plain, col), qPrintable(where));
            QVERIFY2(ListRow::hasIcon(row, col) == ListRow::hasIcon(plain, col), qPrintable(where));
            QVERIFY2(ListRow::hasOwnFont(row, col) == ListRow::hasOwnFont(plain, col), qPrintable(where));
        }
    }
    // The loop would also pass if both items gave the same wrong answer, so these two lines fix
    // absolute results. An unchecked box still counts as a check box, although Qt::Unchecked is 0,
    // and a cleared icon no longer counts.
    QVERIFY(ListRow::hasCheckBox(row, 0));
    QVERIFY(!ListRow::hasIcon(row, 2));
}

// Tree widgets need an application object, which this macro's main creates. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestListRow)
#include "TestListRow.moc"
