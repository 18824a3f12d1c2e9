#pragma once
// Rows put into a sorted tree without its sorting them: the tree, told of a
// row while it sorts, would sort all its rows again. It sorts again
// afterwards, as before, by the same column, without sorting the rows now
// in order; rows are put one at a time at their sorted place, or already
// in order at the end.

#include "widgets/ListRow.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <optional>

class SortSuspended
{
public:
    explicit SortSuspended(QTreeWidget *tree)
        : m_tree(tree), m_sorting(tree->isSortingEnabled()), m_column(tree->header()->sortIndicatorSection()),
          m_order(tree->header()->sortIndicatorOrder())
    {
        if (m_sorting)
            tree->setSortingEnabled(false);
    }
    ~SortSuspended()
    {
        if (!m_sorting || !m_tree)
            return;
        QHeaderView *header = m_tree->header();
        {
            const QSignalBlocker quiet(header);
            header->setSortIndicator(-1, m_order);
        }
        // Sorting by no column sorts nothing.
        m_tree->setSortingEnabled(true);
        const QSignalBlocker quiet(header);
        header->setSortIndicator(m_column, m_order);
    }
    SortSuspended(const SortSuspended &) = delete;
    SortSuspended &operator=(const SortSuspended &) = delete;

    // The row goes under the parent where the tree's sort would put it,
    // after the rows it ties with as there (the sort is stable, and a row
    // comes last before it sorts), found by halving among the parent's
    // children.
    void insert(QTreeWidgetItem *parent, QTreeWidgetItem *row) const
    {
        int low = 0;
        int high = m_sorting ? parent->childCount() : 0;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (goesAfter(row, parent->child(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        parent->insertChild(m_sorting ? low : parent->childCount(), row);
    }

private:
    // A row in the tree compares by the tree's column; the row not yet in
    // it is compared by that column too.
    bool goesAfter(const QTreeWidgetItem *row, const QTreeWidgetItem *shown) const
    {
        if (m_order == Qt::DescendingOrder)
            return !(*shown < *row);
        const std::optional<bool> before = ListRow::lessThan(*row, *shown, m_column);
        return before ? !*before : *shown < *row;
    }

    const QPointer<QTreeWidget> m_tree;
    const bool m_sorting;
    const int m_column;
    const Qt::SortOrder m_order;
};

