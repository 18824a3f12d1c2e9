#include "widgets/DalvoDBListing.h"

#include "files/LongWork.h"
#include "widgets/LayoutHeld.h"
#include "widgets/ListRow.h"
#include "widgets/RowOrder.h"
#include "widgets/SortSuspended.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QRawFont>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// A fill's rows given to a sorting tree at once would make it sort them in
// one piece, collating every row's text there, and a list of a hundred
// thousand rows would hold the window as long: the keys are made, the rows
// ordered and shown a bounded group at a time, each a step of the fill's
// work.

namespace {

// Text widths in the tree's font. The sum of a text's character advances,
// each character measured once, is cheap enough for every cell of a long
// list, and as kerning narrows pairs of letters it bounds the text's kerned
// width from above; the kerned width itself is taken only where it can
// change the result. A character the font lacks is drawn from a fallback
// font: its advance there is measured once as well, and a text holding one
// is laid out only when it is a candidate. A cell with a font of its own,
// or a character outside the basic plane, is laid out.
class TextWidths
{
public:
    explicit TextWidths(const QFont &font)
        : metrics(font), raw(QRawFont::fromFont(font)), charWidths(0x10000, unknown)
    {
    }

    qreal upperBound(const QTreeWidgetItem *item, int column)
    {
        if (ListRow::hasOwnFont(item, column))
            return exact(item, column);
        QString read;
        const QString &text = ListRow::text(item, column, read);
        qreal width = 0;
        for (const QChar c : text) {
            if (c.isSurrogate())
                return metrics.horizontalAdvance(text);
            qreal &known = charWidths[c.unicode()];
            if (known == unknown)
                known = advance(c);
            width += known;
        }
        return width;
    }

    qreal exact(const QTreeWidgetItem *item, int column) const
    {
        QString read;
        const QString &text = ListRow::text(item, column, read);
        if (ListRow::hasOwnFont(item, column))
            return QFontMetrics(item->font(column)).horizontalAdvance(text);
        const QVector<quint32> glyphs = raw.glyphIndexesForString(text);
        if (!raw.isValid() || glyphs.contains(0))
            return metrics.horizontalAdvance(text);
        qreal width = 0;
        for (const QPointF &step : raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances))
            width += step.x();
        return width;
    }

private:
    static constexpr qreal unknown = -1;

    qreal advance(QChar c) const
    {
        const QVector<quint32> glyph = raw.glyphIndexesForString(QString(c));
        if (!raw.isValid() || glyph.size() != 1 || glyph.first() == 0)
            return metrics.horizontalAdvance(c);
        return raw.advancesForGlyphIndexes(glyph).value(0).x();
    }

    QFontMetricsF metrics;
    QRawFont raw;
    std::vector<qreal> charWidths;
};

// What the tree adds to a cell's text depends on its check box, its icon
// and, in the first column, its depth.
int cellKind(const QTreeWidgetItem *item, int column, int depth)
{
    return (ListRow::hasCheckBox(item, column) ? 1 : 0) | (ListRow::hasIcon(item, column) ? 2 : 0)
        | (column == 0 ? depth << 2 : 0);
}

// The rows a sort puts in place per step of the work.
constexpr int SortUnitsPerStep = 64;

} // namespace

// Measures cells a group of rows at a time and keeps, per column and kind
// of cell, the widest text found so far: a cell whose upper bound does not
// exceed it cannot be wider, so only few cells are measured exactly, and
// only a new widest cell is laid out by the tree itself.
class DalvoDBListing::ColumnFit
{
public:
    // fromHeaders: the columns become as wide as their headers and widest
    // cells; else they only grow from the widths they have.
    ColumnFit(DalvoDBListing *list, bool fromHeaders) : m_list(list), m_widths(list->tree->font())
    {
        QTreeWidget *tree = list->tree;
        tree->ensurePolished();
        QHeaderView *header = tree->header();
        const int columns = tree->columnCount();
        m_widest.resize(columns);
        m_need.resize(columns);
        for (int col = 0; col < columns; ++col) {
            const bool stretched = col == list->stretchedColumn;
            if (!stretched && header->sectionResizeMode(col) == QHeaderView::Stretch)
                continue;
            m_measured.push_back(col);
            if (fromHeaders)
                m_need[col] = header->isHidden() ? 0 : header->sectionSizeHint(col);
            else
                m_need[col] = stretched ? list->stretchedWidth : header->sectionSize(col);
        }
    }

    // The rows are in the tree.
    void add(const QList<QTreeWidgetItem *> &rows)
    {
        for (const int col : m_measured) {
            for (std::vector<Cell> &cells : m_cells)
                cells.clear();
            for (QTreeWidgetItem *row : rows) {
                const int kind = cellKind(row, col, depth(row));
                if (kind >= int(m_cells.size()))
                    m_cells.resize(kind + 1);
                m_cells[kind].push_back(Cell{m_widths.upperBound(row, col), row});
            }
            std::vector<qreal> &widest = m_widest[col];
            if (widest.size() < m_cells.size())
                widest.resize(m_cells.size(), -1);
            for (int kind = 0; kind < int(m_cells.size()); ++kind)
                widen(col, m_cells[kind], widest[kind]);
        }
        // No row is kept past its measuring.
        for (std::vector<Cell> &cells : m_cells)
            cells.clear();
        LongWork::noteWork(rows.size());
    }

    // Sets the columns' widths.
    void apply()
    {
        QHeaderView *header = m_list->tree->header();
        for (const int col : m_measured) {
            if (col == m_list->stretchedColumn)
                m_list->stretchedWidth = m_need[col];
            else if (header->sectionSize(col) != m_need[col])
                header->resizeSection(col, m_need[col]);
        }
        m_list->fitStretchedColumn();
        m_columns = columnsNow(m_list);
    }

    // Whether the columns are as this fit left them, in the same font: the
    // widest texts it found still bound what they need, and the next rows
    // of a batch are measured against them rather than measured anew.
    bool holds() const { return m_columns == columnsNow(m_list); }

private:
    struct Cell
    {
        qreal bound;
        QTreeWidgetItem *item;
    };

    // The cells of one kind: the one with the widest bound is measured
    // first, then those that may still be wider.
    void widen(int col, const std::vector<Cell> &cells, qreal &widest)
    {
        if (cells.empty())
            return;
        const Cell *candidate = &*std::max_element(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
            return a.bound < b.bound;
        });
        if (candidate->bound <= widest)
            return;
        qreal width = m_widths.exact(candidate->item, col);
        for (const Cell &cell : cells) {
            if (cell.bound <= width || &cell == candidate)
                continue;
            const qreal exact = m_widths.exact(cell.item, col);
            if (exact > width) {
                width = exact;
                candidate = &cell;
            }
        }
        if (width <= widest)
            return;
        widest = width;
        m_need[col] = qMax(m_need[col], m_list->contentWidth(candidate->item, col));
    }

    // What decides the columns' widths: the font, the columns, how each
    // is resized and how wide it is.
    struct Columns
    {
        QFont font;
        int stretched = -1;
        std::vector<std::pair<int, int>> sections;
        bool operator==(const Columns &other) const
        {
            return font == other.font && stretched == other.stretched && sections == other.sections;
        }
    };

    static Columns columnsNow(const DalvoDBListing *list)
    {
        Columns now;
        now.font = list->tree->font();
        now.stretched = list->stretchedColumn;
        const QHeaderView *header = list->tree->header();
        const int columns = list->tree->columnCount();
        now.sections.reserve(size_t(columns));
        for (int col = 0; col < columns; ++col) {
            const int width = col == list->stretchedColumn ? list->stretchedWidth : header->sectionSize(col);
            now.sections.emplace_back(int(header->sectionResizeMode(col)), width);
        }
        return now;
    }

    DalvoDBListing *const m_list;
    Columns m_columns;
    TextWidths m_widths;
    std::vector<int> m_measured;
    // Per column, the widest text of each kind of cell so far; and the
    // width the column needs.
    std::vector<std::vector<qreal>> m_widest;
    std::vector<int> m_need;
    std::vector<std::vector<Cell>> m_cells;
};

class DalvoDBListing::RowsComing
{
public:
    RowsComing(DalvoDBListing *list, const QList<QTreeWidgetItem *> &rows)
        : m_list(list), m_resets(list->resets)
    {
        QTreeWidget *tree = list->tree;
        const int section = tree->header()->sortIndicatorSection();
        // The tree sorts by the header's section and order, and compares
        // two rows by its sort column.
        m_sorts = tree->isSortingEnabled() && section >= 0 && section < tree->columnCount();
        m_column = tree->sortColumn();
        m_order = tree->header()->sortIndicatorOrder();
        m_indexing = list->indexed || (tree->topLevelItemCount() == 0 && list->rowsById.isEmpty());
        m_families.push_back(Family{nullptr, rows.toVector(), 0});
    }

    // The rows not shown are the fill's own.
    ~RowsComing()
    {
        for (const Family &family : m_families) {
            for (int i = family.shown; i < family.rows.size(); ++i)
                delete family.rows.at(i);
        }
    }

    RowsComing(const RowsComing &) = delete;
    RowsComing &operator=(const RowsComing &) = delete;

    // False when the work stopped, the list was read anew in a turn or
    // went: the rows not shown are deleted with this.
    bool run(LongWork &work)
    {
        work.phase(tr("Die Zeilen werden sortiert: Zeile %1 von %2 ..."), m_families.front().rows.size());
        if (!takeKeys(work))
            return false;
        // A row the keys cannot order is ordered by the tree itself, as
        // it sorts once the rows are in.
        const bool ordered = m_sorts && m_orderable;
        if (ordered && !order(work))
            return false;
        std::optional<SortSuspended> unsorted;
        if (m_sorts)
            unsorted.emplace(m_list->tree);
        const bool shown = show(work);
        if (shown && m_sorts && !ordered)
            m_list->tree->model()->sort(m_list->tree->header()->sortIndicatorSection(), m_order);
        return shown;
    }

    // Stopped: what was shown goes too, and the list says it was not read.
    // Read anew meanwhile: the rows of that fill stay.
    void leave()
    {
        if (!m_list || m_list->resets != m_resets)
            return;
        m_list->tree->clear();
        m_list->noteUnread(tr("das Lesen wurde abgebrochen."));
    }

private:
    // The rows of one parent (null: the top level), in the order they
    // came, then in the order shown; the first `shown` are in the tree.
    struct Family
    {
        QTreeWidgetItem *parent;
        QVector<QTreeWidgetItem *> rows;
        int shown;
    };

    // Each phase begins at a turn, and its groups are cut so that no more
    // steps than the runner's bound come between two turns.
    bool turn(LongWork &work)
    {
        const bool on = work.turn();
        m_turns = LongWork::counters().turns;
        m_sinceTurn = 0;
        return on && m_list && m_list->resets == m_resets;
    }
    bool goOn(LongWork &work, qint64 steps)
    {
        m_sinceTurn += steps;
        const bool on = work.step(steps);
        if (LongWork::counters().turns != m_turns) {
            m_turns = LongWork::counters().turns;
            m_sinceTurn = 0;
        }
        return on && m_list && m_list->resets == m_resets;
    }
    int room() const { return int(qMax<qint64>(1, LongWork::MaxStepsPerTurn - m_sinceTurn)); }

    // Every row's key, and the rows under a row taken from it to be shown
    // (and ordered) on their own: the tree sorts every parent's rows.
    bool takeKeys(LongWork &work)
    {
        if (!turn(work))
            return false;
        qint64 pending = 0;
        for (std::size_t f = 0; f < m_families.size(); ++f) {
            for (int i = 0; i < m_families[f].rows.size(); ++i) {
                QTreeWidgetItem *row = m_families[f].rows.at(i);
                if (m_sorts && !ListRow::prepareSortKey(*row, m_column))
                    m_orderable = false;
                if (row->childCount() > 0) {
                    const QList<QTreeWidgetItem *> children = row->takeChildren();
                    work.setTotal(work.total() + children.size());
                    m_families.push_back(Family{row, children.toVector(), 0});
                }
                if (++pending >= room()) {
                    if (!goOn(work, pending))
                        return false;
                    pending = 0;
                }
            }
        }
        return goOn(work, pending);
    }

    bool order(LongWork &work)
    {
        qint64 steps = 0;
        for (const Family &family : m_families) {
            if (family.rows.size() > 1)
                steps += RowOrder::work(family.rows.size()) / SortUnitsPerStep + 1;
        }
        work.phase(tr("Die Zeilen werden sortiert ..."), steps);
        if (!turn(work))
            return false;
        for (Family &family : m_families) {
            if (family.rows.size() < 2)
                continue;
            RowOrder rows(std::move(family.rows), m_column, m_order);
            do {
                rows.advance(SortUnitsPerStep);
                if (!goOn(work, 1)) {
                    family.rows = rows.rows();
                    return false;
                }
            } while (!rows.done());
            family.rows = rows.rows();
        }
        return true;
    }

    // A parent's rows come after it, so a group is put under a row in the
    // tree; the columns are fitted to each group shown.
    bool show(LongWork &work)
    {
        qint64 total = 0;
        for (const Family &family : m_families)
            total += family.rows.size();
        work.phase(tr("Zeile %1 von %2 wird angezeigt ..."), total);
        m_fit.emplace(m_list, !m_list->columnsFitted);
        if (!turn(work))
            return false;
        const LayoutHeld held(m_list->tree);
        for (Family &family : m_families) {
            while (family.shown < family.rows.size()) {
                const int count = qMin(room(), family.rows.size() - family.shown);
                showGroup(family, count);
                if (!goOn(work, count))
                    return false;
            }
        }
        m_fit->apply();
        m_list->columnsFitted = true;
        if (m_indexing)
            m_list->indexed = true;
        return true;
    }

    void showGroup(Family &family, int count)
    {
        DalvoDBListing *list = m_list;
        const QList<QTreeWidgetItem *> group = family.rows.mid(family.shown, count).toList();
        ++list->ownChanges;
        if (family.parent)
            family.parent->addChildren(group);
        else
            list->tree->addTopLevelItems(group);
        --list->ownChanges;
        family.shown += count;
        for (QTreeWidgetItem *row : group) {
            if (!m_indexing)
                continue;
            const int id = rowId(row);
            if (!list->rowsById.contains(id))
                list->rowsById.insert(id, row);
        }
        m_fit->add(group);
        m_fit->apply();
    }

    const QPointer<DalvoDBListing> m_list;
    const quint64 m_resets;
    bool m_sorts = false;
    int m_column = 0;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    bool m_orderable = true;
    bool m_indexing = false;
    qint64 m_turns = 0;
    qint64 m_sinceTurn = 0;
    // The families in the order they are shown: the top level first, a
    // row's rows after the row.
    std::vector<Family> m_families;
    std::optional<ColumnFit> m_fit;
};

// Deleted at once, the rows of a long list would hold the window before
// the fill's first turn. They are taken out unheard: the reset of the tree
// right after tells the view and the list at once, as when it deletes them.
void DalvoDBListing::clearRows()
{
    QList<QTreeWidgetItem *> rows;
    {
        const QSignalBlocker unheard(tree->model());
        rows = tree->invisibleRootItem()->takeChildren();
    }
    tree->clear();
    LongWork::deleteEach(rows);
}

void DalvoDBListing::addTopLevelRows(const QList<QTreeWidgetItem *> &rows)
{
    RowsComing coming(this, rows);
    // The phases show their own labels; the fill's shows again after them.
    LongWork *fill = LongWork::current();
    const QString fillLabel = fill ? fill->label() : QString();
    bool shown = false;
    {
        LongWork work(QString(), 0, this);
        shown = coming.run(work);
    }
    if (fill && !fill->stopped())
        fill->phase(fillLabel, fill->total(), fill->done());
    if (!shown)
        coming.leave();
}

// The rows of a batch are measured against the widths the columns have;
// a column only grows, as the user may have widened it.
// A batch's groups of rows are measured by one fit while the columns stay
// as it left them: each group's widest cell is then compared with the widest
// found before, not laid out again, and each character is measured once.
void DalvoDBListing::fitColumnsTo(const QList<QTreeWidgetItem *> &rows)
{
    if (rows.isEmpty())
        return;
    if (!batchFit || !batchFit->holds())
        batchFit.reset(new ColumnFit(this, false));
    batchFit->add(rows);
    batchFit->apply();
}

void DalvoDBListing::FitDeleter::operator()(ColumnFit *fit) const
{
    delete fit;
}
