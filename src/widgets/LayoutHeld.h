#pragma once
// Rows put into a tree a group per turn of the event loop, each group after
// the rows already there. Told of a group, the tree lays out all its rows
// again at the next turn, so a list of a hundred thousand rows shown in
// groups would cost the square of its rows. Held, the tree learns of the
// rows once, when the last group is in; until then it shows the rows it
// had. Rows may only be added at the end of a parent's rows while it is
// held: the tree's own record of its rows stays right for those it shows.

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeWidget>

class LayoutHeld
{
public:
    explicit LayoutHeld(QTreeWidget *tree)
        : m_tree(tree),
          m_held(QObject::disconnect(tree->model(), SIGNAL(rowsInserted(QModelIndex, int, int)), tree,
                                     SLOT(rowsInserted(QModelIndex, int, int))))
    {
    }
    ~LayoutHeld()
    {
        if (!m_held || !m_tree)
            return;
        QObject::connect(m_tree->model(), SIGNAL(rowsInserted(QModelIndex, int, int)), m_tree,
                         SLOT(rowsInserted(QModelIndex, int, int)));
        m_tree->doItemsLayout();
    }
    LayoutHeld(const LayoutHeld &) = delete;
    LayoutHeld &operator=(const LayoutHeld &) = delete;

private:
    const QPointer<QTreeWidget> m_tree;
    const bool m_held;
};
