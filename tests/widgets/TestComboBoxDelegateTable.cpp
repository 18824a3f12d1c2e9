// The selection-table base through a small table of letters: one value per
// row, cell colours and flags by row limit and column, row moves, the keys
// and the combo-box editor.

#include "widgets/ComboBoxDelegateTable.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Column 1 chooses a letter; a value is the position of its letter.
class LetterTable : public ComboBoxDelegateTable
{
public:
    // Every table here has three columns, and choices are set for column 1 alone. The row count
    // can be chosen because sizeHintBound() needs 60 rows.
    LetterTable(int rows = 6) : ComboBoxDelegateTable(rows, 3, true)
    {
        // The empty string takes position 0, so the letters start at 1: "a" is 1, "c" is 3 and "d"
        // is 4.
        setChoices(1, {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d")});
    }
    // Stores the choice first and redraws afterwards, since updateRow() reads the value back to
    // find the text. The column is dropped from the record: choosing "c" in row 0 leaves 0 3 in
    // lastSelected.
    void selected(int row, int, int index) override
    {
        lastSelected = QList<int>{row, index};
        setValue(row, index);
        updateRow(row);
    }
    // Counts and then hands on to the base, so a test can tell that a deletion came through the
    // override and still see the rows move.
    void delRow() override
    {
        ++ownDeletes;
        ComboBoxDelegateTable::delRow();
    }
    // Logs each redraw and writes the same text into all three columns. A value of 0 or below,
    // including the -1 of an empty row, gives an empty text without looking at the choices.
    void updateRow(int row) override
    {
        drawn.append(row);
        const QString text = value(row) > 0 ? choices(1).value(value(row)) : QString();
        for (int column = 0; column < 3; ++column)
            setCell(row, column, text, Qt::AlignLeft);
    }
    QList<int> drawn;
    QList<int> lastSelected;
    int ownDeletes = 0;
};

// Turns a text such as "10 -1 12" into the list 10, -1, 12. Repeated blanks add no entries, and an
// empty text gives an empty list.
QList<int> ints(const QString &words)
{
    QList<int> result;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result << word.toInt();
    return result;
}

// Gives the colour as "#rrggbb", or "-" where the cell has no brush for the role. Without that
// case an unset colour would look like the black of a default brush.
QString colour(const QTableWidgetItem *cell, int role)
{
    const QVariant value = cell->data(role);
    return value.isValid() ? value.value<QBrush>().color().name() : QStringLiteral("-");
}

} // namespace

class TestComboBoxDelegateTable : public QObject
{
    Q_OBJECT

private slots:
    void newTableLook();
    void rowLimit_data();
    void rowLimit();
    void moves_data();
    void moves();
    void keysReachTheSubclass();
    void shortValueList();
    void typedKeyOpensEditor();
    void sizeHintBound();
    void cellsMadeOnDemand();
};

void TestComboBoxDelegateTable::newTableLook()
{
    LetterTable table;
    QCOMPARE(table.values(), ints("-1 -1 -1 -1 -1 -1"));
    // item() is null for a cell that was never made, so the rows are drawn before their cells are
    // looked at.
    table.updateAll();
    for (int row = 0; row < 6; ++row) {
        for (int column : {0, 2}) {
            QCOMPARE(colour(table.item(row, column), Qt::BackgroundRole), QStringLiteral("#f0f0f0"));
            QCOMPARE(table.item(row, column)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        }
        QCOMPARE(colour(table.item(row, 1), Qt::BackgroundRole), QStringLiteral("-"));
        QVERIFY(table.item(row, 1)->flags() & Qt::ItemIsEditable);
    }
}

void TestComboBoxDelegateTable::rowLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("redrawn");
    QTest::addColumn<int>("limitAfter");
    // Limit 2 leaves rows 0 and 1 usable and redraws 2 to 5. The limits 7 and -1 both end as 6,
    // the number of rows, and redraw nothing.
    QTest::newRow("two") << 2 << ints("2 3 4 5") << 2;
    QTest::newRow("all rows") << 6 << QList<int>() << 6;
    QTest::newRow("past the rows") << 7 << QList<int>() << 6;
    QTest::newRow("negative") << -1 << QList<int>() << 6;
}

void TestComboBoxDelegateTable::rowLimit()
{
    QFETCH(int, limit);
    QFETCH(QList<int>, redrawn);
    QFETCH(int, limitAfter);
    LetterTable table;
    table.updateAll();
    // Drops the six redraws of updateAll(), so that what follows holds just the rows setRowLimit()
    // drew.
    table.drawn.clear();
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    table.setRowLimit(limit);
    QCOMPARE(table.drawn, redrawn);
    QCOMPARE(table.rowLimit(), limitAfter);
    // A limit changes how rows look, not what they hold, so no value signal may be sent.
    QCOMPARE(changes.count(), 0);
    // Only the case "two" enters this loop; with a limit of 6 there is no row beyond it.
    for (int row = table.rowLimit(); row < 6; ++row) {
        const QTableWidgetItem *chosen = table.item(row, 1);
        QCOMPARE(colour(chosen, Qt::BackgroundRole), QStringLiteral("#d3d3d3"));
        QCOMPARE(colour(chosen, Qt::ForegroundRole), QStringLiteral("#ff0000"));
        QCOMPARE(chosen->flags(), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        QCOMPARE(table.item(row, 0)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
    }
}

void TestComboBoxDelegateTable::moves_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("expected");
    // Inserting at 2 pushes 12, 13 and 14 down one row and drops 15 off the end, as the row count
    // stays at six. Deleting at 2 pulls the rows below up and fills the last one with -1.
    QTest::newRow("insert at 2") << true << 2 << ints("10 11 -1 12 13 14");
    QTest::newRow("delete at 2") << false << 2 << ints("10 11 13 14 15 -1");
    QTest::newRow("insert at the last row") << true << 5 << ints("10 11 12 13 14 -1");
    QTest::newRow("delete at the last row") << false << 5 << ints("10 11 12 13 14 -1");
    QTest::newRow("insert without current row") << true << -1 << ints("10 11 12 13 14 15");
    QTest::newRow("delete without current row") << false << -1 << ints("10 11 12 13 14 15");
}

void TestComboBoxDelegateTable::moves()
{
    QFETCH(bool, insert);
    QFETCH(int, current);
    QFETCH(QList<int>, expected);
    LetterTable table;
    table.setValues(ints("10 11 12 13 14 15"));
    if (current >= 0)
        table.setCurrentCell(current, 1);
    // Created after setValues() and setCurrentCell(), so that it counts signals of the move alone.
    // Without a current row there must be none.
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    if (insert)
        table.insertRow();
    else
        table.delRow();
    QCOMPARE(table.values(), expected);
    QCOMPARE(changes.count(), current >= 0 ? 1 : 0);
}

// Delete on row 1 takes out the 2 and closes the gap. Row 1 stays current, so Insert then opens an
// empty row at the same place.
void TestComboBoxDelegateTable::keysReachTheSubclass()
{
    LetterTable table;
    table.setValues(ints("1 2 3 4"));
    table.setCurrentCell(1, 1);
    QTest::keyClick(&table, Qt::Key_Delete);
    QCOMPARE(table.ownDeletes, 1);
    QCOMPARE(table.values(), ints("1 3 4 -1 -1 -1"));
    QTest::keyClick(&table, Qt::Key_Insert);
    QCOMPARE(table.values(), ints("1 -1 3 4 -1 -1"));
}

void TestComboBoxDelegateTable::shortValueList()
{
    LetterTable table;
    table.setValues(ints("1 2 3 4 1 2"));
    table.drawn.clear();
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    table.setValues(ints("4 3"));
    // Rows beyond the two given values are reset to -1 instead of keeping their old letters, and
    // the whole list costs one signal.
    QCOMPARE(table.values(), ints("4 3 -1 -1 -1 -1"));
    QCOMPARE(table.drawn, ints("0 1 2 3 4 5"));
    QCOMPARE(changes.count(), 1);
    // Row 9 does not exist in a table of six: the write has no effect and reading it gives -1.
    table.setValue(9, 1);
    QCOMPARE(table.value(9), -1);
}

void TestComboBoxDelegateTable::typedKeyOpensEditor()
{
    LetterTable table;
    table.updateAll();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table, TestSupport::LongWaitMs));
    table.setCurrentCell(0, 1);
    QTest::keyClick(&table, Qt::Key_A);
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("a"));
    // Item views make their editors children of the viewport, so the combo box is looked for
    // there.
    auto *editor = table.viewport()->findChild<QComboBox *>();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), QStringLiteral("a"));
    editor->lineEdit()->setText(QStringLiteral("c"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor is committed by a queued call
    QCOMPARE(table.lastSelected, ints("0 3"));
    QCOMPARE(table.value(0), 3);

    // A read-only cell keeps its text when a key is typed on it.
    table.setCurrentCell(2, 0);
    QTest::keyClick(&table, Qt::Key_B);
    QCOMPARE(table.item(2, 0)->text(), QString());
}

void TestComboBoxDelegateTable::sizeHintBound()
{
    LetterTable table(60);
    // Three columns of 400 make 1200, and with 60 rows the contents exceed the bound of 640 by 480
    // in both directions. A bound of 0 lifts it.
    for (int column = 0; column < 3; ++column)
        table.setColumnWidth(column, 400);
    QCOMPARE(table.sizeHint(), QSize(640, 480));
    table.setSizeHintBound(0, 0);
    QVERIFY(table.sizeHint().width() > 1200);
    QVERIFY(table.sizeHint().height() > 60 * table.fixedRowHeight());
}

void TestComboBoxDelegateTable::cellsMadeOnDemand()
{
    LetterTable table;
    QVERIFY(!table.cellItem(0, 3));
    QVERIFY(!table.cellItem(-1, 0));
    // Column 3 and row -1 give null, but a row past the end is created: asking for row 8 grows the
    // table from six rows to nine. The new rows get the fixed height and the value -1.
    QVERIFY(table.cellItem(8, 2));
    QCOMPARE(table.rowCount(), 9);
    for (int row = 5; row < 9; ++row)
        QCOMPARE(table.rowHeight(row), table.fixedRowHeight());
    QCOMPARE(table.value(8), -1);
    QCOMPARE(table.values().size(), 9);
}

QTEST_MAIN(TestComboBoxDelegateTable)
#include "TestComboBoxDelegateTable.moc"
