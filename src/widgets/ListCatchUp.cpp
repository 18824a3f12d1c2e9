/*
 * Does the bookkeeping between announced changes and the rows of a list. A change goes from
 * queue() through takeGroup() to the batch; one that cannot be read is parked by hold() and put
 * back by retry(). Rows that come or leave are kept twice, in a lookup and in an order vector with
 * a read position. Dropping a row touches the lookup alone, and nextToCome() and nextToLeave()
 * pass over vector entries the lookup no longer knows.
 */
#include "widgets/ListCatchUp.h"

bool ListCatchUp::queue(int kind, int id)
{
    if (m_keys.contains(key(kind, id)))
        return false;
    m_keys.insert(key(kind, id));
    m_changes[kind] << id;
    return true;
}

int ListCatchUp::changeCount() const
{
    int count = 0;
    for (const QList<int> &ids : m_changes)
        count += ids.size();
    return count;
}

// The lowest kind is served first: with 70 ids of kind 1 and a max of 50, two calls give 50 and 20
// before kind 2 gets a turn. *kind stays unwritten when nothing waits.
QList<int> ListCatchUp::takeGroup(int max, int *kind)
{
    if (m_changes.isEmpty())
        return {};
    const auto first = m_changes.begin();
    *kind = first.key();
    QList<int> &ids = first.value();
    const int size = qMin(ids.size(), max);
    const QList<int> group = ids.mid(0, size);
    ids.erase(ids.begin(), ids.begin() + size);
    // An empty list must not stay behind, because hasChanges() looks at the map and not into its
    // lists.
    if (ids.isEmpty())
        m_changes.erase(first);
    // Without its key, a record announced again while this group is being read is queued anew.
    for (int id : group)
        m_keys.remove(key(*kind, id));
    return group;
}

void ListCatchUp::dropChanges()
{
    m_changes.clear();
    m_keys.clear();
}

// Each change held keeps its key: announced again meanwhile, it is not
// read twice.
void ListCatchUp::hold(int kind, const QList<int> &rest, const QString &reason)
{
    m_heldReason = reason;
    for (int id : rest)
        m_keys.insert(key(kind, id));
    m_held[kind] += rest;
    for (auto it = m_changes.begin(); it != m_changes.end(); ++it)
        m_held[it.key()] += it.value();
    m_changes.clear();
}

bool ListCatchUp::retry()
{
    if (m_held.isEmpty())
        return false;
    // With 4 and 5 held and 9 announced since, the list becomes 4, 5, 9.
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        m_changes[it.key()] = it.value() + m_changes.value(it.key());
    m_held.clear();
    return true;
}

void ListCatchUp::wait(QTreeWidgetItem *row, QTreeWidgetItem *parent)
{
    m_parent.insert(row, parent);
    m_comeOrder << row;
    // Top-level rows have no entry here, so waitsUnderRows() does not count them.
    if (parent)
        m_children.insert(parent, row);
}

bool ListCatchUp::stopWaiting(QTreeWidgetItem *row)
{
    const auto waiting = m_parent.find(row);
    if (waiting == m_parent.end())
        return false;
    if (waiting.value())
        m_children.remove(waiting.value(), row);
    m_parent.erase(waiting);
    return true;
}

// Takes the direct children only; rows waiting under one of those need a call of their own.
QList<QTreeWidgetItem *> ListCatchUp::takeWaitingUnder(QTreeWidgetItem *row)
{
    const QList<QTreeWidgetItem *> children = m_children.values(row);
    for (QTreeWidgetItem *child : children)
        m_parent.remove(child);
    m_children.remove(row);
    return children;
}

QTreeWidgetItem *ListCatchUp::nextToCome(QTreeWidgetItem **parent)
{
    while (m_come < m_comeOrder.size()) {
        QTreeWidgetItem *row = m_comeOrder.at(m_come++);
        const auto waiting = m_parent.find(row);
        // Dropped, or under a row that was, before it came.
        if (waiting == m_parent.end())
            continue;
        *parent = waiting.value();
        m_parent.erase(waiting);
        if (*parent)
            m_children.remove(*parent, row);
        return row;
    }
    // Every entry has been passed, so the vector starts afresh instead of growing with each batch.
    m_comeOrder.clear();
    m_come = 0;
    return nullptr;
}

void ListCatchUp::leaveLater(QTreeWidgetItem *row)
{
    m_leaving.insert(row);
    m_leaveOrder << row;
}

bool ListCatchUp::isLeaving(const QTreeWidgetItem *row) const
{
    return m_leaving.contains(row);
}

bool ListCatchUp::stopLeaving(QTreeWidgetItem *row)
{
    return m_leaving.remove(row);
}

// A row given twice to leaveLater() is returned once, as the first hit takes it out of the set.
QTreeWidgetItem *ListCatchUp::nextToLeave()
{
    while (m_left < m_leaveOrder.size()) {
        QTreeWidgetItem *row = m_leaveOrder.at(m_left++);
        // Gone from the tree by other roads meanwhile.
        if (m_leaving.remove(row))
            return row;
    }
    m_leaveOrder.clear();
    m_left = 0;
    return nullptr;
}

void ListCatchUp::keepCurrent(int id)
{
    if (m_keepingCurrent)
        return;
    m_currentId = id;
    m_keepingCurrent = true;
}

// Rows that waited to leave are forgotten but not returned, and the setLeavingAtOnce() setting
// stays as it was.
QList<QTreeWidgetItem *> ListCatchUp::clear()
{
    dropChanges();
    m_held.clear();
    const QList<QTreeWidgetItem *> waiting = m_parent.keys();
    m_parent.clear();
    m_children.clear();
    m_comeOrder.clear();
    m_come = 0;
    m_leaving.clear();
    m_leaveOrder.clear();
    m_left = 0;
    m_keepingCurrent = false;
    return waiting;
}
