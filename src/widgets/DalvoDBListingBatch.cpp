#include "widgets/DalvoDBListing.h"

#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "widgets/LayoutHeld.h"
#include "widgets/ListRow.h"
#include "widgets/SortSuspended.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>
#include <utility>

// Every row the tree takes while it sorts makes it sort all its rows again,
// and every row a list shows is measured for the column widths: a batch
// suspends sorting, sorts once and measures only the rows it brought.

namespace {


// The row and the rows under it.
void addWithChildren(QTreeWidgetItem *row, QList<QTreeWidgetItem *> &rows)
{
    rows << row;
    for (int i = 0; i < row->childCount(); ++i)
        addWithChildren(row->child(i), rows);
}

} // namespace

void DalvoDBListing::queueUpdate(int kind, int id)
{
    retryHeldChanges();
    if (!backlog.queue(kind, id))
        return;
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

void DalvoDBListing::applyEach(int kind, const QList<int> &ids, const std::function<RecordRead(int id)> &apply)
{
    for (int i = 0; i < ids.size(); ++i) {
        if (!apply(ids.at(i)).failed())
            continue;
        const QString reason = db ? db->readFailure() : QString();
        backlog.hold(kind, ids.mid(i), reason.isEmpty() ? tr("Unbekannter Fehler") : reason);
        return;
    }
}

void DalvoDBListing::retryHeldChanges()
{
    if (backlog.retry() && !batchTimer.isActive())
        batchTimer.start();
}

void DalvoDBListing::flushUpdates()
{
    retryHeldChanges();
    runBatch();
}

void DalvoDBListing::runBatch()
{
    if (walks > 0 || flushing > 0)
        return;
    batchTimer.stop();
    if (!backlog.catchingUp())
        return;
    if (LongWork::inTurn()) {
        // An event of another work's turn: a group is a bounded part of
        // that work, the rest goes at its next turns.
        applyGroup(true);
        if (backlog.catchingUp())
            batchTimer.start();
        return;
    }
    if (backlog.changeCount() + backlog.rowCount() > LongWork::MaxStepsPerTurn) {
        catchUp();
        return;
    }
    applyGroup(false);
    while (backlog.rowCount() > 0 && settleGroup() > 0) {
    }
    settled();
}

// A group per step, each after a turn: the changes first, then the rows
// they bring to the tree and take from it. A new fill in a turn read
// everything: the batch ends there. The program's end leaves the rest for
// later; the user's cancel leaves the list saying it was not read, as a
// fill that was left, since its rows would not be what is stored.
void DalvoDBListing::catchUp()
{
    const QPointer<DalvoDBListing> alive(this);
    const quint64 resetsBefore = resets;
    ++flushing;
    bool applied = false;
    bool cancelled = false;
    bool stopped = false;
    bool counted = false;
    {
        LongWork work(tr("Die Liste wird aktualisiert: Eintrag %1 von %2 ..."), backlog.changeCount() + backlog.rowCount(),
                      this);
        qint64 done = 0;
        const auto goOn = [&](int group) {
            work.setTotal(done + backlog.changeCount() + backlog.rowCount());
            return work.step(group) && alive && resets == resetsBefore;
        };
        // The rows come at their places a group per turn; the tree lays
        // them out once, after the last, and is not painted meanwhile.
        std::optional<LayoutHeld> held;
        held.emplace(tree, LayoutHeld::Unpainted);
        while (backlog.changeCount() + backlog.rowCount() > 0) {
            const bool turned = work.turn();
            if (!alive || !turned || resets != resetsBefore)
                break;
            const bool changes = backlog.hasChanges();
            const int group = qMin(changes ? backlog.changeCount() : backlog.rowCount(), int(LongWork::MaxStepsPerTurn));
            if (!goOn(group))
                break;
            if (changes)
                applyGroup(false);
            else if (settleGroup() == 0)
                break;
            applied = true;
            done += group;
        }
        held.reset();
        // The count of ticked rows visits every row: a phase of its own.
        counted = alive && resets == resetsBefore && !work.stopped() && !backlog.catchingUp() && countMarks(work);
        stopped = work.stopped();
        cancelled = work.cancelledByUser();
    }
    if (!alive)
        return;
    --flushing;
    if (!LongWork::current())
        bringBack();
    if (resets != resetsBefore)
        return;
    if (cancelled && applied) {
        backlog.dropChanges();
        tree->clear();
        noteUnread(tr("das Lesen wurde abgebrochen."));
        DalvoDBListing::fill();
        return;
    }
    if (!stopped) {
        settled(counted);
        return;
    }
    // Stopped by the work it was a phase of, or by the program's end: the
    // changes and rows left go once no work runs.
    restoreCurrent();
    if (!ProgramEnd::requested())
        batchTimer.start();
}

void DalvoDBListing::applyGroup(bool dropNow)
{
    ensureIndex();
    noteCurrent();
    backlog.setLeavingAtOnce(dropNow);
    ++ownChanges;
    // No event turns in a group, so nothing is painted halfway; the tree
    // repaints what the group changed in it, not all it shows (a group per
    // turn of an import mostly makes rows that wait to come).
    if (backlog.hasChanges()) {
        int kind = 0;
        const QList<int> group = backlog.takeGroup(LongWork::MaxStepsPerTurn, &kind);
        const DalvoDB::ReadTogether reads(db);
        applyUpdates(kind, group);
    }
    --ownChanges;
    backlog.setLeavingAtOnce(false);
    restoreCurrent();
    // Rows changed in place; a waiting row is measured when it comes.
    QList<QTreeWidgetItem *> shown;
    for (QTreeWidgetItem *row : qAsConst(freshRows)) {
        if (row->treeWidget() == tree)
            shown << row;
    }
    freshRows.clear();
    fitColumnsTo(shown);
    if (!shown.isEmpty())
        tree->viewport()->update();
    // Counting the marks visits every row: once the batch is over.
    recountTimer.start();
}

// A group of the rows of gone records leaves the tree, then a group of new
// rows comes, each at its sorted place: a row added while the tree sorts
// would sort all rows again, and all rows at once would hold the window.
// Returns how many rows it took and brought.
int DalvoDBListing::settleGroup()
{
    noteCurrent();
    ++ownChanges;
    const bool painting = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    int touched = 0;
    while (touched < LongWork::MaxStepsPerTurn) {
        QTreeWidgetItem *row = backlog.nextToLeave();
        if (!row)
            break;
        setAside();
        forgetRows(row);
        delete row;
        ++touched;
    }
    QList<QTreeWidgetItem *> brought;
    if (touched < LongWork::MaxStepsPerTurn && backlog.waitingRowCount() > 0) {
        const SortSuspended unsorted(tree);
        while (touched < LongWork::MaxStepsPerTurn) {
            QTreeWidgetItem *parent = nullptr;
            QTreeWidgetItem *row = backlog.nextToCome(&parent);
            if (!row)
                break;
            unsorted.insert(parent ? parent : tree->invisibleRootItem(), row);
            brought << row;
            ++touched;
        }
    }
    --ownChanges;
    LongWork::noteWork(touched);
    QList<QTreeWidgetItem *> measured;
    for (QTreeWidgetItem *row : qAsConst(brought))
        addWithChildren(row, measured);
    fitColumnsTo(measured);
    tree->setUpdatesEnabled(painting);
    return touched;
}

// The batch is over: the current record's row is current again, and the
// marks are counted.
void DalvoDBListing::settled(bool counted)
{
    restoreCurrent();
    backlog.releaseCurrent();
    if (counted)
        return;
    if (LongWork::inTurn())
        recountTimer.start();
    else
        itemClicked();
}

void DalvoDBListing::recount()
{
    if (LongWork::inTurn())
        recountTimer.start();
    else
        itemClicked();
}

void DalvoDBListing::ensureIndex()
{
    if (indexed)
        return;
    rowsById.clear();
    rowsById.reserve(tree->topLevelItemCount() + backlog.waitingRowCount());
    int visited = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++visited) {
        // The rows of gone records and their children are no record's.
        const QTreeWidgetItem *top = *it;
        while (top->parent())
            top = top->parent();
        if (backlog.isLeaving(top))
            continue;
        const int id = rowId(*it);
        if (!rowsById.contains(id))
            rowsById.insert(id, *it);
    }
    for (QTreeWidgetItem *row : backlog.waitingRows())
        indexRows(row);
    LongWork::noteWork(visited + backlog.waitingRowCount());
    indexed = true;
}

void DalvoDBListing::indexRows(QTreeWidgetItem *row)
{
    rowsById.insert(rowId(row), row);
    for (int i = 0; i < row->childCount(); ++i)
        indexRows(row->child(i));
}

QTreeWidgetItem *DalvoDBListing::batchRow(int id) const
{
    return rowsById.value(id);
}

void DalvoDBListing::putRow(QTreeWidgetItem *row, QTreeWidgetItem *parent)
{
    if (parent && parent->treeWidget() != tree) {
        // Under a row that waits itself.
        parent->addChild(row);
    } else {
        backlog.wait(row, parent);
    }
    indexRows(row);
}

void DalvoDBListing::changeRow(QTreeWidgetItem *row, const std::function<void()> &change)
{
    {
        const QSignalBlocker quiet(tree->model());
        change();
    }
    freshRows.insert(row);
    if (!tree->isSortingEnabled() || row->treeWidget() != tree)
        return;
    QTreeWidgetItem *parent = row->parent() ? row->parent() : tree->invisibleRootItem();
    const int at = parent->indexOfChild(row);
    const QTreeWidgetItem *before = at > 0 ? parent->child(at - 1) : nullptr;
    const QTreeWidgetItem *after = at + 1 < parent->childCount() ? parent->child(at + 1) : nullptr;
    const bool ascending = tree->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    const auto sortsBefore = [ascending](const QTreeWidgetItem *first, const QTreeWidgetItem *second) {
        return ascending ? *first < *second : *second < *first;
    };
    if ((!before || !sortsBefore(row, before)) && (!after || !sortsBefore(after, row)))
        return;
    const SortSuspended unsorted(tree);
    parent->takeChild(at);
    unsorted.insert(parent, row);
}

void DalvoDBListing::dropRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    forgetRows(row);
    dropWaitingUnder(row);
    if (backlog.stopWaiting(row) || row->treeWidget() != tree) {
        // Never in the tree, or under a waiting row.
        delete row;
    } else if (backlog.leavesAtOnce() || row->parent()) {
        // One row among few, or a group of a work's turn.
        setAside();
        delete row;
    } else {
        backlog.leaveLater(row);
    }
}

// Rows waiting to go under a row that leaves go with it.
void DalvoDBListing::dropWaitingUnder(QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        dropWaitingUnder(row->child(i));
    for (QTreeWidgetItem *child : backlog.takeWaitingUnder(row)) {
        forgetRows(child);
        delete child;
    }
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

// The tree emptied (a new fill): the rows of a batch go with it, and what
// was announced before is in the rows read now.
void DalvoDBListing::rowsReset()
{
    ++rowsLeft;
    ++resets;
    const QList<QTreeWidgetItem *> waiting = backlog.clear();
    freshRows.clear();
    rowsById.clear();
    indexed = false;
    for (QTreeWidgetItem *row : waiting) {
        // A row under a waiting row goes with it.
        if (row->treeWidget() == nullptr && !row->parent())
            delete row;
    }
}

// Rows deleted by anything but a batch leave what the batch holds of them.
void DalvoDBListing::rowsRemovedOutside(const QModelIndex &parent, int first, int last)
{
    ++rowsLeft;
    if (ownChanges > 0)
        return;
    indexed = false;
    if (!backlog.hasLeaving() && !backlog.waitsUnderRows() && freshRows.isEmpty())
        return;
    QTreeWidgetItem *under = parent.isValid() ? itemAt(parent) : tree->invisibleRootItem();
    for (int i = first; under && i <= last && i < under->childCount(); ++i) {
        QList<QTreeWidgetItem *> below{under->child(i)};
        while (!below.isEmpty()) {
            QTreeWidgetItem *row = below.takeLast();
            backlog.stopLeaving(row);
            freshRows.remove(row);
            dropWaitingUnder(row);
            for (int c = 0; c < row->childCount(); ++c)
                below << row->child(c);
        }
    }
}

QTreeWidgetItem *DalvoDBListing::itemAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    if (!index.parent().isValid())
        return tree->topLevelItem(index.row());
    QTreeWidgetItem *parent = itemAt(index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

void DalvoDBListing::noteCurrent()
{
    const QTreeWidgetItem *current = currentRow();
    if (current)
        backlog.keepCurrent(rowId(current));
}

// A changed record gets a new row: the highlight goes with the record, not
// with the place its old row had.
void DalvoDBListing::restoreCurrent()
{
    if (backlog.keepsCurrent())
        makeCurrent(backlog.currentId());
}

void DalvoDBListing::makeCurrent(int id)
{
    QTreeWidgetItem *row = rowsById.value(id);
    if (!row || row->treeWidget() != tree || backlog.isLeaving(row))
        return;
    if (aside)
        aside->current = row;
    else if (tree->currentItem() != row)
        tree->setCurrentItem(row);
}

QTreeWidgetItem *DalvoDBListing::currentRow() const
{
    return aside ? aside->current : tree->currentItem();
}

void DalvoDBListing::setAside()
{
    if (aside || !LongWork::current())
        return;
    aside.reset(new Aside);
    QTreeWidgetItem *current = tree->currentItem();
    aside->current = current;
    aside->selected = current && current->isSelected();
    aside->focused = tree->window()->focusWidget() == tree;
    aside->scrolled = tree->verticalScrollBar()->value();
    // Before any row leaves, so that the tree follows none.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    QSizePolicy policy = tree->sizePolicy();
    aside->sizeRetained = policy.retainSizeWhenHidden();
    policy.setRetainSizeWhenHidden(true);
    tree->setSizePolicy(policy);
    aside->hidden = !tree->isHidden();
    if (aside->hidden)
        tree->hide();
    const quint64 thisAside = ++asides;
    LongWork::afterWork(this, [this, thisAside] {
        if (asides == thisAside)
            bringBack();
    });
}

void DalvoDBListing::bringBack()
{
    if (!aside)
        return;
    const std::unique_ptr<Aside> was = std::move(aside);
    if (was->hidden)
        tree->show();
    QSizePolicy policy = tree->sizePolicy();
    policy.setRetainSizeWhenHidden(was->sizeRetained);
    tree->setSizePolicy(policy);
    tree->verticalScrollBar()->setValue(was->scrolled);
    QTreeWidgetItem *current = was->current;
    const QTreeWidgetItem *top = current;
    while (top && top->parent())
        top = top->parent();
    if (current && current->treeWidget() == tree && !backlog.isLeaving(top)) {
        tree->setCurrentItem(current, 0, was->selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
        tree->scrollToItem(current);
    }
    if (was->focused)
        tree->setFocus();
}

// The current row, or a row it is under, leaves: the row after it becomes
// current, or else the one before it, or else the row they are under.
void DalvoDBListing::followCurrentOut(const QTreeWidgetItem *under, int first, int last)
{
    for (int i = first; i <= last && i < under->childCount(); ++i) {
        const QTreeWidgetItem *leaving = under->child(i);
        for (const QTreeWidgetItem *up = aside->current; up; up = up->parent()) {
            if (up != leaving)
                continue;
            QTreeWidgetItem *next = under->child(last + 1);
            if (!next)
                next = under->child(first - 1);
            if (!next && under != tree->invisibleRootItem())
                next = const_cast<QTreeWidgetItem *>(under);
            aside->current = next;
            return;
        }
    }
}

// A check mark set with the keyboard, or by any other road, counts as one
// set with the mouse; many marks set at once are counted once.
void DalvoDBListing::checkMarkChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    if (column == 0)
        recountTimer.start();
}

// The marks are taken a group of rows at a time, the rows read anew as a
// phase of the same work, and the marks set again.
void DalvoDBListing::showInCurrentFormat()
{
    flushUpdates();
    const bool outermost = !LongWork::current();
    LongWork work(tr("Die Auswahl wird gemerkt: Zeile %1 von %2 ..."), 0, this);
    const QTreeWidgetItem *current = tree->currentItem();
    const int currentRecord = current ? rowId(current) : 0;
    QSet<int> ticked;
    const Walk walked = walkRows(work, [&ticked](QTreeWidgetItem *row) {
        if (row->data(0, Qt::CheckStateRole).isValid() && row->checkState(0) != Qt::Unchecked)
            ticked.insert(rowId(row));
    });
    if (walked == Walk::RowsChanged) {
        tellRowsChanged(tr("Die Auswahl der Zeilen wurde nicht übernommen."));
        return;
    }
    if (walked != Walk::Whole) {
        if (outermost)
            tellCancelled(work, tr("Das Anzeigen im neuen Format wurde abgebrochen: die Liste zeigt noch das "
                                   "vorige."));
        return;
    }
    work.phase(tr("Die Liste wird gelesen: Eintrag %1 ..."), 0);
    fill();
    // Left there, the list says it was not read. Rows the fill showed
    // ticked are unticked too.
    if (work.stopped())
        return;
    if (!ticked.isEmpty() || !tickedRows.isEmpty()) {
        work.phase(tr("Zeile %1 von %2 wird ausgewählt ..."), 0);
        const Walk marked =
            markRows(work, [&ticked](const QTreeWidgetItem *row) { return ticked.contains(rowId(row)); });
        if (marked == Walk::Stopped && outermost)
            tellCancelled(work, tr("Das Auswählen wurde abgebrochen: %1.").arg(statusLabel->text()));
    }
    if (current) {
        ensureIndex();
        makeCurrent(currentRecord);
    }
}
