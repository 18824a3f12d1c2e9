#pragma once
// Rows put into a tree a group per turn of the event loop. Told of a group,
// the tree lays out all its rows again at the next turn, so a list of a
// hundred thousand rows shown in groups would cost the square of its rows.
// Held, the tree learns of the rows once, when the last group is in, and
// shows the rows it knew until then. That is only right while rows come
// after a parent's rows (a fill); rows put between others leave the tree's
// record of its rows out of step, so it is not painted meanwhile. Rows
// that leave are still told at once: the tree would paint gone rows.

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeWidget>

class LayoutHeld
{
public:
    enum Painting { Painted, Unpainted };

    explicit LayoutHeld(QTreeWidget *tree, Painting painting = Painted)
        : m_tree(tree), m_painting(tree->updatesEnabled()),
          m_held(QObject::disconnect(tree->model(), SIGNAL(rowsInserted(QModelIndex, int, int)), tree,
                                     SLOT(rowsInserted(QModelIndex, int, int))))
    {
        if (painting == Unpainted)
            tree->setUpdatesEnabled(false);
    }
    ~LayoutHeld()
    {
        if (!m_tree)
            return;
        if (m_held) {
            QObject::connect(m_tree->model(), SIGNAL(rowsInserted(QModelIndex, int, int)), m_tree,
                             SLOT(rowsInserted(QModelIndex, int, int)));
            m_tree->doItemsLayout();
        }
        m_tree->setUpdatesEnabled(m_painting);
    }
    LayoutHeld(const LayoutHeld &) = delete;
    LayoutHeld &operator=(const LayoutHeld &) = delete;

private:
    const QPointer<QTreeWidget> m_tree;
    const bool m_painting;
    const bool m_held;
};
