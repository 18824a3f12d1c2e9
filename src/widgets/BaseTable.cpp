/*
 * Creates text cells on demand and reports how much room the whole table wants. setCell goes
 * through cellItem, which adds missing rows and items; rows added there take the height stored by
 * setFixedRowHeight, where -1 leaves them to Qt. sizeHint sums the current row and column sizes
 * and cuts the sums at the stored bounds.
 */
#include "widgets/BaseTable.h"

#include <QHeaderView>
#include <QScrollBar>

BaseTable::BaseTable(int rows, int columns, bool fixedRowHeight, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    setFixedRowHeight(fixedRowHeight);
}

void BaseTable::setFixedRowHeight(bool fixed)
{
    if (!fixed) {
        m_fixedRowHeight = -1;
        return;
    }
    // Taken from the font at the time of the call: a font height of 15 gives rows of 19.
    m_fixedRowHeight = fontMetrics().height() + 4;
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, m_fixedRowHeight);
}

void BaseTable::setSizeHintBound(int width, int height)
{
    m_maxWidth = width;
    m_maxHeight = height;
}

QSize BaseTable::sizeHint() const
{
    // A hidden header of a shown table takes no room; before the table is
    // shown the header counts, because it will be visible then.
    int height = (!isVisible() || horizontalHeader()->isVisible()) ? horizontalHeader()->height() : 0;
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    height += 2;
    if (horizontalScrollBar() && horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->height();
    // The bound is applied last, so it also covers the scroll bar's share.
    if (m_maxHeight > 0 && height > m_maxHeight)
        height = m_maxHeight;

    int width = (!isVisible() || verticalHeader()->isVisible()) ? verticalHeader()->width() : 0;
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    width += 2;
    if (verticalScrollBar() && verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    if (m_maxWidth > 0 && width > m_maxWidth)
        width = m_maxWidth;
    return QSize(width, height);
}

QTableWidgetItem *BaseTable::cellItem(int row, int column)
{
    if (row < 0 || column < 0 || column >= columnCount())
        return nullptr;
    if (row >= rowCount()) {
        const int oldCount = rowCount();
        setRowCount(row + 1);
        if (m_fixedRowHeight > 0) {
            // With 3 rows and row 5 wanted, rows 2 to 5 are set; with no rows before, qMax keeps
            // the start at 0.
            for (int r = qMax(oldCount - 1, 0); r <= row; ++r)
                setRowHeight(r, m_fixedRowHeight);
        }
    }
    if (QTableWidgetItem *existing = item(row, column))
        return existing;
    auto *created = new QTableWidgetItem(0);
    // Set while the item is still outside the table, so this step signals no change; setItem then
    // makes the table its owner.
    created->setFlags(newItemFlags());
    setItem(row, column, created);
    return created;
}

// The drag mode counts only at the moment a cell is made; cells made earlier keep their flags.
Qt::ItemFlags BaseTable::newItemFlags() const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    switch (dragDropMode()) {
    case DragOnly:
        return flags | Qt::ItemIsDragEnabled;
    case DropOnly:
        return flags | Qt::ItemIsDropEnabled;
    case DragDrop:
    case InternalMove:
        return flags | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    case NoDragDrop:
        break;
    }
    return flags;
}

void BaseTable::setCell(int row, int column, const QString &text, int alignment)
{
    QTableWidgetItem *cell = cellItem(row, column);
    if (!cell)
        return;
    cell->setData(Qt::DisplayRole, text);
    cell->setData(Qt::TextAlignmentRole, alignment);
}
