#include "widgets/RowOrder.h"

#include "widgets/ListRow.h"

#include <utility>

RowOrder::RowOrder(QVector<QTreeWidgetItem *> rows, int column, Qt::SortOrder order)
    : m_rows(std::move(rows)), m_column(column), m_descending(order == Qt::DescendingOrder)
{
    m_merged.resize(m_rows.size());
}

qint64 RowOrder::work(int count)
{
    qint64 units = count;
    for (qint64 width = Run; width < count; width *= 2)
        units += count;
    return units;
}

// Descending, the tree keeps tying rows in the order they came, too: the
// rows are compared the other way round, not sorted and turned over.
bool RowOrder::less(const QTreeWidgetItem *row, const QTreeWidgetItem *other) const
{
    return (m_descending ? ListRow::lessThan(*other, *row, m_column) : ListRow::lessThan(*row, *other, m_column))
        .value_or(false);
}

bool RowOrder::done() const
{
    return m_runsSorted >= m_rows.size() && m_width >= m_rows.size();
}

// A run by insertion, each row after the rows it does not sort before.
int RowOrder::sortRun()
{
    const int first = m_runsSorted;
    const int end = qMin(first + Run, m_rows.size());
    for (int i = first + 1; i < end; ++i) {
        QTreeWidgetItem *row = m_rows.at(i);
        int j = i;
        for (; j > first && less(row, m_rows.at(j - 1)); --j)
            m_rows[j] = m_rows.at(j - 1);
        m_rows[j] = row;
    }
    m_runsSorted = end;
    return end - first;
}

int RowOrder::advance(int units)
{
    int did = 0;
    while (did < units && m_runsSorted < m_rows.size())
        did += sortRun();
    const int count = m_rows.size();
    while (did < units && m_width < count) {
        if (!m_inPair) {
            m_middle = qMin(m_low + m_width, count);
            m_high = qMin(m_low + 2 * m_width, count);
            m_left = m_low;
            m_right = m_middle;
            m_out = m_low;
            m_inPair = true;
        }
        // A row of the right run goes first only when it sorts before the
        // left one: tying rows keep their order.
        for (; m_out < m_high && did < units; ++m_out, ++did) {
            if (m_right >= m_high || (m_left < m_middle && !less(m_rows.at(m_right), m_rows.at(m_left))))
                m_merged[m_out] = m_rows.at(m_left++);
            else
                m_merged[m_out] = m_rows.at(m_right++);
        }
        if (m_out < m_high)
            break;
        m_inPair = false;
        m_low = m_high;
        if (m_low >= count) {
            std::swap(m_rows, m_merged);
            m_width *= 2;
            m_low = 0;
        }
    }
    return did;
}
