/*
 * Keeps one value per row and has the cells redrawn from those values. A finished edit reaches
 * selected() through the delegate's signal, where a subclass can store a value; inserting,
 * deleting or replacing values changes rowValues and then runs updateAll, which redraws and
 * signals. setCell derives a cell's colours and flags from the row limit and the column's choices.
 * rowValues and the choice lists get their sizes in the constructor, and the methods here do not
 * resize them.
 */
#include "widgets/ComboBoxDelegateTable.h"
#include "widgets/ComboBoxDelegate.h"

#include <QBrush>
#include <QColor>
#include <QKeyEvent>

ComboBoxDelegateTable::ComboBoxDelegateTable(int rows, int columns, bool fixedRowHeight, QWidget *parent)
    : BaseTable(rows, columns, fixedRowHeight, parent),
      rowValues(qMax(rows, 0), -1),
      m_choiceLists(qMax(columns, 0)),
      m_rowLimit(rows)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // The delegate gets the address of the list vector, so choices set later count for the next
    // editor.
    m_delegate = new ComboBoxDelegate(this, &m_choiceLists);
    setItemDelegate(m_delegate);
    connect(m_delegate, &ComboBoxDelegate::valueChanged, this, &ComboBoxDelegateTable::selected);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

ComboBoxDelegateTable::~ComboBoxDelegateTable()
{
    // The view must let go of the delegate before it is deleted, and both happen while
    // m_choiceLists, which the delegate points to, still exists.
    setItemDelegate(nullptr);
    delete m_delegate;
}

void ComboBoxDelegateTable::setRowLimit(int rows)
{
    if (rows < 0 || rows > rowCount())
        return;
    const int old = m_rowLimit;
    m_rowLimit = rows;
    // The new limit is already stored, because setCell reads it; going from 5 to 3 redraws rows 3
    // and 4.
    for (int row = qMin(old, rows); row < qMax(old, rows); ++row)
        updateRow(row);
}

int ComboBoxDelegateTable::value(int row) const
{
    return rowValues.value(row, -1);
}

QList<int> ComboBoxDelegateTable::values() const
{
    QList<int> result;
    result.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        result.append(value(row));
    return result;
}

// Only stores the value: unlike setValues, it neither redraws nor signals.
void ComboBoxDelegateTable::setValue(int row, int value)
{
    if (row >= 0 && row < rowValues.size())
        rowValues[row] = value;
}

void ComboBoxDelegateTable::setValues(const QList<int> &list)
{
    // Rows past the end of a shorter list become -1; surplus entries are ignored.
    for (int row = 0; row < rowCount() && row < rowValues.size(); ++row)
        rowValues[row] = list.value(row, -1);
    updateAll();
}

const QStringList &ComboBoxDelegateTable::choices(int column) const
{
    // Static, so that a reference to it stays valid after the return.
    static const QStringList none;
    return column >= 0 && column < m_choiceLists.size() ? m_choiceLists.at(column) : none;
}

void ComboBoxDelegateTable::setChoices(int column, const QStringList &list)
{
    if (column >= 0 && column < m_choiceLists.size())
        m_choiceLists[column] = list;
}

void ComboBoxDelegateTable::setCell(int row, int column, const QString &text, int alignment)
{
    // The base class makes the item first; the look set below then replaces the flags it was
    // given.
    BaseTable::setCell(row, column, text, alignment);
    if (QTableWidgetItem *cell = item(row, column))
        setCellLook(cell, row < m_rowLimit, !choices(column).isEmpty());
}

// Redraws of whole tables are frequent: a role or flag is only written when
// it changes, so that an unchanged cell costs no model signal.
void ComboBoxDelegateTable::setCellLook(QTableWidgetItem *cell, bool usable, bool chosen)
{
    static const QBrush plain(QColor(QStringLiteral("#f0f0f0")));
    static const QBrush beyond(QColor(QStringLiteral("lightgray")));
    static const QBrush red(QColor(QStringLiteral("red")));
    // A colour left invalid falls back to the view's own.
    QVariant background;
    QVariant foreground;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (!usable) {
        background = beyond;
        foreground = red;
        if (chosen)
            flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    } else if (chosen) {
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    } else {
        background = plain;
    }
    cell->setData(Qt::BackgroundRole, background);
    cell->setData(Qt::ForegroundRole, foreground);
    // setFlags signals a change even for equal flags, whereas setData compares by itself.
    if (cell->flags() != flags)
        cell->setFlags(flags);
}

void ComboBoxDelegateTable::redrawRows()
{
    for (int row = 0; row < rowCount(); ++row)
        updateRow(row);
}

void ComboBoxDelegateTable::updateAll()
{
    redrawRows();
    emit valuesChanged();
}

void ComboBoxDelegateTable::insertRow()
{
    const int current = currentRow();
    if (current < 0)
        return;
    // Runs from the end down, so that each value is copied before it is overwritten: 3, 5, 7 with
    // row 1 current becomes 3, -1, 5, and the last value drops out.
    for (int row = rowValues.size() - 1; row > current; --row)
        rowValues[row] = rowValues.at(row - 1);
    if (current < rowValues.size())
        rowValues[current] = -1;
    updateAll();
}

void ComboBoxDelegateTable::delRow()
{
    const int current = currentRow();
    if (current < 0)
        return;
    // Runs upwards for the same reason: 3, 5, 7 with row 1 current becomes 3, 7, -1.
    for (int row = current + 1; row < rowValues.size(); ++row)
        rowValues[row - 1] = rowValues.at(row);
    if (!rowValues.isEmpty() && current < rowValues.size())
        rowValues.last() = -1;
    updateAll();
}

// Changes no value by itself; a subclass overrides it to store the choice.
void ComboBoxDelegateTable::selected(int, int, int)
{
}

void ComboBoxDelegateTable::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Handled ahead of the base class, which would offer these keys to edit() as typed input.
    case Qt::Key_Delete:
        delRow();
        return;
    case Qt::Key_Insert:
        insertRow();
        return;
    default:
        QAbstractItemView::keyPressEvent(event);
    }
}

// A key that opens the editor becomes the cell's text, which the editor then
// starts with; the key itself is not handed on, or it would be typed twice.
// Only cells that can be edited take the key, so typing on a read-only cell
// leaves what it shows alone.
bool ComboBoxDelegateTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (event && event->type() == QEvent::KeyPress && index.isValid()) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        QTableWidgetItem *cell = item(index.row(), index.column());
        // A key without text, such as Shift alone, must not blank the cell.
        if (typed.isEmpty() || (cell && !(cell->flags() & Qt::ItemIsEditable)))
            return QAbstractItemView::edit(index, trigger, nullptr);
        // QTableWidgetItem keeps display and edit text as one, so the delegate's setEditorData
        // reads the typed key.
        if (cell)
            cell->setData(Qt::DisplayRole, typed);
        else
            setItem(index.row(), index.column(), new QTableWidgetItem(typed));
    }
    return QAbstractItemView::edit(index, trigger, nullptr);
}
