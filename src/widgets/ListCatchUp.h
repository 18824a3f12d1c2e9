#pragma once
// What a record list has heard from the database and does not show yet: the
// changes announced, read a group at a time by a batch; the changes a batch
// could not read; the rows a batch made that wait to come into the tree and
// the rows of gone records that wait to leave it, each a group at a time;
// and the record whose row was current when the batch began. It holds the
// rows, it never deletes or shows one: the list does.

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

class QTreeWidgetItem;

class ListCatchUp
{
public:
    // ---- changes
    // False when the change waits already.
    bool queue(int kind, int id);
    int changeCount() const;
    bool hasChanges() const { return !m_changes.isEmpty(); }
    // The next group of at most max changes of one kind, in the order
    // announced; they no longer wait.
    QList<int> takeGroup(int max, int *kind);
    void dropChanges();
    // A batch could not read a change: it, the rest of its group (taken
    // from the same kind) and every change waiting are held, with the
    // reason, until retry().
    void hold(int kind, const QList<int> &rest, const QString &reason);
    bool holds() const { return !m_held.isEmpty(); }
    const QString &heldReason() const { return m_heldReason; }
    // The held changes wait again, before those announced since; false
    // when none were held.
    bool retry();

    // ---- rows that come into the tree
    // The row comes under parent (null: the top level).
    void wait(QTreeWidgetItem *row, QTreeWidgetItem *parent);
    // The row does not come (the caller deletes it); false when it did not
    // wait.
    bool stopWaiting(QTreeWidgetItem *row);
    // The rows waiting to come under the row: they do not come.
    QList<QTreeWidgetItem *> takeWaitingUnder(QTreeWidgetItem *row);
    bool waitsUnderRows() const { return !m_children.isEmpty(); }
    QList<QTreeWidgetItem *> waitingRows() const { return m_parent.keys(); }
    int waitingRowCount() const { return m_parent.size(); }
    // The next row to come, in the order the rows were made, and where it
    // goes; null when none is left.
    QTreeWidgetItem *nextToCome(QTreeWidgetItem **parent);

    // ---- rows that leave the tree
    // Rows leave at once while a batch runs in another work's turn.
    void setLeavingAtOnce(bool atOnce) { m_leavingAtOnce = atOnce; }
    bool leavesAtOnce() const { return m_leavingAtOnce; }
    void leaveLater(QTreeWidgetItem *row);
    bool isLeaving(const QTreeWidgetItem *row) const;
    // The row left the tree by another road; false when it was not to leave.
    bool stopLeaving(QTreeWidgetItem *row);
    bool hasLeaving() const { return !m_leaving.isEmpty(); }
    // The next row to leave, in the order given; null when none is left.
    QTreeWidgetItem *nextToLeave();

    // The rows that wait to come or to leave.
    int rowCount() const { return m_parent.size() + m_leaving.size(); }
    bool catchingUp() const { return hasChanges() || rowCount() > 0; }

    // ---- the current record
    // The first record kept in a batch stays kept until it is released.
    void keepCurrent(int id);
    bool keepsCurrent() const { return m_keepingCurrent; }
    int currentId() const { return m_currentId; }
    void releaseCurrent() { m_keepingCurrent = false; }

    // Everything is forgotten, the held changes too (the list is read
    // anew); returns the rows that waited to come, for the caller to delete
    // those in no tree.
    QList<QTreeWidgetItem *> clear();

private:
    static qint64 key(int kind, int id) { return (qint64(kind) << 32) | quint32(id); }

    QMap<int, QList<int>> m_changes;
    QSet<qint64> m_keys;
    QMap<int, QList<int>> m_held;
    QString m_heldReason;

    // The waiting rows in the order they were made; a row no longer waiting
    // is passed over.
    QHash<QTreeWidgetItem *, QTreeWidgetItem *> m_parent;
    QMultiHash<QTreeWidgetItem *, QTreeWidgetItem *> m_children;
    QVector<QTreeWidgetItem *> m_comeOrder;
    int m_come = 0;

    QSet<const QTreeWidgetItem *> m_leaving;
    QVector<QTreeWidgetItem *> m_leaveOrder;
    int m_left = 0;
    bool m_leavingAtOnce = false;

    int m_currentId = 0;
    bool m_keepingCurrent = false;
};
