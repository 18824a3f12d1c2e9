#include "widgets/DalvoDBListing.h"

#include "files/LongWork.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

// Every row the tree takes while it sorts makes it sort all its rows again,
// and every row a list shows is measured for the column widths: a batch
// suspends sorting, sorts once and measures only the rows it brought.

namespace {

qint64 pendingKey(int kind, int id)
{
    return (qint64(kind) << 32) | quint32(id);
}

} // namespace

void DalvoDBListing::queueUpdate(int kind, int id)
{
    if (pendingKeys.contains(pendingKey(kind, id)))
        return;
    pendingKeys.insert(pendingKey(kind, id));
    pending[kind] << id;
    // Restarting the timer for each of thousands of ids would only arm it
    // again for the same turn of the event loop.
    if (!batchTimer.isActive())
        batchTimer.start();
}

void DalvoDBListing::queueUpdates(int kind, const RecordIds &ids)
{
    for (int id : ids)
        queueUpdate(kind, id);
}

void DalvoDBListing::flushAll()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (DalvoDBListing *list : window->findChildren<DalvoDBListing *>())
            list->flushUpdates();
    }
}

void DalvoDBListing::applyUpdates(int kind, const QList<int> &ids)
{
    Q_UNUSED(kind)
    Q_UNUSED(ids)
}

void DalvoDBListing::flushUpdates()
{
    if (walks > 0)
        return;
    batchTimer.stop();
    if (pending.isEmpty())
        return;
    const QMap<int, QList<int>> batch = std::exchange(pending, {});
    pendingKeys.clear();
    const QTreeWidgetItem *current = tree->currentItem();
    const bool hadCurrent = current != nullptr;
    const int currentRecord = current ? rowId(current) : 0;
    const bool sorting = tree->isSortingEnabled();
    tree->setUpdatesEnabled(false);
    tree->setSortingEnabled(false);
    indexRows();
    for (auto it = batch.constBegin(); it != batch.constEnd(); ++it)
        applyUpdates(it.key(), it.value());
    if (hadCurrent)
        makeCurrent(currentRecord);
    const QList<QTreeWidgetItem *> changed = freshRows.values();
    rowsById.clear();
    freshRows.clear();
    tree->setSortingEnabled(sorting);
    fitColumnsTo(changed);
    tree->setUpdatesEnabled(true);
    itemClicked();
}

void DalvoDBListing::indexRows()
{
    rowsById.clear();
    rowsById.reserve(tree->topLevelItemCount());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int id = rowId(*it);
        if (!rowsById.contains(id))
            rowsById.insert(id, *it);
    }
}

// A bulk read passes over the whole table; for a few ids against a long
// list single reads cost less.
bool DalvoDBListing::readsInBulk(const QList<int> &ids) const
{
    return ids.size() >= BulkBatch && ids.size() * 4 >= rowsById.size();
}

QTreeWidgetItem *DalvoDBListing::batchRow(int id) const
{
    return rowsById.value(id);
}

void DalvoDBListing::putRow(QTreeWidgetItem *row, QTreeWidgetItem *parent)
{
    if (parent)
        parent->addChild(row);
    else
        tree->addTopLevelItem(row);
    noteRows(row);
}

void DalvoDBListing::noteRows(QTreeWidgetItem *row)
{
    rowsById.insert(rowId(row), row);
    freshRows.insert(row);
    for (int i = 0; i < row->childCount(); ++i)
        noteRows(row->child(i));
}

void DalvoDBListing::noteChanged(QTreeWidgetItem *row)
{
    freshRows.insert(row);
}

void DalvoDBListing::dropRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    forgetRows(row);
    delete row;
}

void DalvoDBListing::replaceRow(QTreeWidgetItem *old, QTreeWidgetItem *row, Qt::CheckState newRowMark)
{
    if (row) {
        row->setCheckState(0, old ? old->checkState(0) : newRowMark);
        putRow(row);
    }
    dropRow(old);
}

// The row and its children leave the index and the rows to measure before
// they are deleted, so that nothing leads to a deleted row.
void DalvoDBListing::forgetRows(QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        forgetRows(row->child(i));
    const int id = rowId(row);
    if (rowsById.value(id) == row)
        rowsById.remove(id);
    freshRows.remove(row);
}

// A changed record gets a new row: the highlight goes with the record, not
// with the place its old row had.
void DalvoDBListing::makeCurrent(int id)
{
    QTreeWidgetItem *row = rowsById.value(id);
    if (row && tree->currentItem() != row)
        tree->setCurrentItem(row);
}

// The rows of a batch are measured against the widths the columns have;
// a column only grows, as the user may have widened it.
void DalvoDBListing::fitColumnsTo(const QList<QTreeWidgetItem *> &rows)
{
    if (rows.isEmpty())
        return;
    QHeaderView *header = tree->header();
    const QVector<QList<QTreeWidgetItem *>> widest = widestCells(rows);
    for (int col = 0; col < widest.size(); ++col) {
        if (col == stretchedColumn) {
            for (QTreeWidgetItem *item : widest.at(col))
                stretchedWidth = qMax(stretchedWidth, contentWidth(item, col));
            continue;
        }
        if (header->sectionResizeMode(col) == QHeaderView::Stretch)
            continue;
        int width = header->sectionSize(col);
        for (QTreeWidgetItem *item : widest.at(col))
            width = qMax(width, contentWidth(item, col));
        if (width > header->sectionSize(col))
            header->resizeSection(col, width);
    }
    fitStretchedColumn();
}

// A check mark set with the keyboard, or by any other road, counts as one
// set with the mouse; many marks set at once are counted once.
void DalvoDBListing::checkMarkChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    if (column == 0)
        recountTimer.start();
}

void DalvoDBListing::showInCurrentFormat()
{
    flushUpdates();
    QHash<int, Qt::CheckState> marks;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::CheckStateRole).isValid())
            marks.insert(rowId(*it), (*it)->checkState(0));
    }
    const QTreeWidgetItem *current = tree->currentItem();
    const int currentRecord = current ? rowId(current) : 0;
    fill();
    const bool outermost = !LongWork::current();
    LongWork work(tr("Zeile %1 von %2 wird ausgewählt ..."), 0, this);
    const bool whole = markRows(work, [&marks](const QTreeWidgetItem *row) {
        return marks.value(rowId(row), Qt::Unchecked) != Qt::Unchecked;
    });
    if (!whole && outermost)
        tellCancelled(work, tr("Das Auswählen wurde abgebrochen: %1.").arg(statusLabel->text()));
    if (current) {
        indexRows();
        makeCurrent(currentRecord);
        rowsById.clear();
    }
    fitColumnsTo(allRows());
    itemClicked();
}
