#pragma once
// The order a tree sorting by a column gives the rows of one parent, found
// a bounded piece at a time, so that a list of many rows is sorted without
// holding the window. The tree's sort is stable (rows that tie keep the
// order they came in) and compares two rows by the column's texts; so is
// this one, on the rows' keys made beforehand (ListRow::prepareSortKey).
// A stable merge sort: short runs first, then runs twice as long per pass.

#include <QVector>

class QTreeWidgetItem;

class RowOrder
{
public:
    RowOrder(QVector<QTreeWidgetItem *> rows, int column, Qt::SortOrder order);

    // Rows put in place: the work a sort of count rows takes in all.
    static qint64 work(int count);
    // Puts at most about units rows in place; returns how many it did, 0
    // once the rows are in order.
    int advance(int units);
    bool done() const;
    // The rows in order, once done.
    const QVector<QTreeWidgetItem *> &rows() const { return m_rows; }

private:
    // A run this long is sorted in one piece.
    static constexpr int Run = 32;

    bool less(const QTreeWidgetItem *row, const QTreeWidgetItem *other) const;
    int sortRun();

    QVector<QTreeWidgetItem *> m_rows;
    QVector<QTreeWidgetItem *> m_merged;
    const int m_column;
    const bool m_descending;
    // The first run not sorted yet, then the length of the runs merged.
    int m_runsSorted = 0;
    int m_width = Run;
    // The pair of runs being merged: [m_low, m_middle) and [m_middle,
    // m_high), read at m_left and m_right, written at m_out.
    bool m_inPair = false;
    int m_low = 0;
    int m_middle = 0;
    int m_high = 0;
    int m_left = 0;
    int m_right = 0;
    int m_out = 0;
};
