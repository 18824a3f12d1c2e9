/*
 * A tree row that keeps, beside the item's own data, a copy of its texts, one bit per column for
 * certain properties, and a sort key for one column. After construction, setData() keeps the
 * copies in step, once the base class has stored the value. The static queries read them for list
 * rows and ask the item itself otherwise. Sorting compares the cached keys and leaves whatever is
 * not text to Qt's own comparison.
 */
#include "widgets/ListRow.h"

#include <QCollator>
#include <QTreeWidget>

#include <typeinfo>

namespace {

// One collator for every key, so that keys of different rows compare;
// made when the first list sorts, as the tree makes its own.
const QCollator &collator()
{
    static const QCollator instance;
    return instance;
}

// Marks of 5 (binary 101) stand for columns 0 and 2. The column must lie within 0 to 31, as a
// wider shift is undefined.
bool isMarked(quint32 marks, int column)
{
    return (marks >> column) & 1U;
}

void mark(quint32 &marks, int column, bool on)
{
    if (on)
        marks |= 1U << column;
    else
        marks &= ~(1U << column);
}

} // namespace

// The base constructor cannot reach this class's setData(), so the texts are copied here.
ListRow::ListRow(const QStringList &texts, int type) : QTreeWidgetItem(texts, type), texts(texts) {}

ListRow::~ListRow() = default;

// The class is final, so a type compare finds every list row.
const ListRow *ListRow::asListRow(const QTreeWidgetItem *item)
{
    // The item must not be null: typeid would throw std::bad_typeid.
    return typeid(*item) == typeid(ListRow) ? static_cast<const ListRow *>(item) : nullptr;
}

void ListRow::setData(int column, int role, const QVariant &value)
{
    QTreeWidgetItem::setData(column, role, value);
    if (column < 0)
        return;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Setting column 4 of a row with two texts first adds empty ones for columns 2 to 4.
        while (texts.size() <= column)
            texts.append(QString());
        // Read back from the item, which keeps the display and edit roles as one value.
        const QVariant shown = QTreeWidgetItem::data(column, Qt::DisplayRole);
        texts[column] = shown.toString();
        // A number is marked as not being text, so lessThan() leaves it to Qt, which sorts 9
        // before 10.
        if (column < markedColumns)
            mark(notTexts, column, shown.userType() != QMetaType::QString);
        if (key.column == column)
            key = SortKey();
    } else if (column < markedColumns) {
        // An invalid value takes the property away, so its mark is cleared.
        switch (role) {
        case Qt::CheckStateRole:
            mark(checkBoxes, column, value.isValid());
            break;
        case Qt::DecorationRole:
            mark(icons, column, value.isValid());
            break;
        case Qt::FontRole:
            mark(fonts, column, value.isValid());
            break;
        default:
            break;
        }
    }
}

// The row holds one key, so asking for another column overwrites what an earlier reference shows.
const ListRow::SortKey &ListRow::sortKey(int column) const
{
    if (key.column != column) {
        key = SortKey();
        key.column = column;
        key.isText = column < markedColumns ? !isMarked(notTexts, column)
                                            : data(column, Qt::DisplayRole).userType() == QMetaType::QString;
        if (key.isText) {
            const QString shown = texts.value(column);
            key.isEmpty = shown.isEmpty();
            if (!key.isEmpty)
                key.collation = collator().sortKey(shown);
        }
    }
    return key;
}

// The tree compares two texts locale-aware, an empty text before any other.
bool ListRow::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *view = treeWidget();
    const std::optional<bool> less = view ? lessThan(*this, other, view->sortColumn()) : std::nullopt;
    return less ? *less : QTreeWidgetItem::operator<(other);
}

// No value means undecided: a foreign item, a negative column or a value that is not text. The
// caller then falls back on the item's own comparison.
std::optional<bool> ListRow::lessThan(const QTreeWidgetItem &row, const QTreeWidgetItem &other, int column)
{
    const ListRow *mine = asListRow(&row);
    const ListRow *theirs = asListRow(&other);
    if (!mine || !theirs || column < 0)
        return std::nullopt;
    const SortKey &left = mine->sortKey(column);
    const SortKey &right = theirs->sortKey(column);
    if (!left.isText || !right.isText)
        return std::nullopt;
    // Must be settled first, since an empty text has no collation key to dereference. Of two empty
    // texts neither is less.
    if (left.isEmpty || right.isEmpty)
        return left.isEmpty && !right.isEmpty;
    return left.collation->compare(*right.collation) < 0;
}

// Called for its effect too: the key stays in the row, ready for later comparisons by this column.
bool ListRow::prepareSortKey(const QTreeWidgetItem &row, int column)
{
    const ListRow *mine = asListRow(&row);
    return mine && column >= 0 && mine->sortKey(column).isText;
}

// The result refers into the row or to other, so both must outlive its use; other is written only
// in the fallback.
const QString &ListRow::text(const QTreeWidgetItem *item, int column, QString &other)
{
    const ListRow *row = asListRow(item);
    if (row && column < row->texts.size())
        return row->texts.at(column);
    other = item->text(column);
    return other;
}

// Columns from markedColumns on have no mark, so their data is asked even for a list row.
bool ListRow::hasCheckBox(const QTreeWidgetItem *item, int column)
{
    const ListRow *row = asListRow(item);
    if (row && column < markedColumns)
        return isMarked(row->checkBoxes, column);
    return item->data(column, Qt::CheckStateRole).isValid();
}

bool ListRow::hasIcon(const QTreeWidgetItem *item, int column)
{
    const ListRow *row = asListRow(item);
    if (row && column < markedColumns)
        return isMarked(row->icons, column);
    return item->data(column, Qt::DecorationRole).isValid();
}

// Tells of a font set on the item for this column; the tree's own font does not count.
bool ListRow::hasOwnFont(const QTreeWidgetItem *item, int column)
{
    const ListRow *row = asListRow(item);
    if (row && column < markedColumns)
        return isMarked(row->fonts, column);
    return item->data(column, Qt::FontRole).isValid();
}
