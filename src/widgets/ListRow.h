#pragma once
// A row of the record lists. Sorting a list of thousands of rows compares
// rows a hundred thousand times, and the tree's own comparison reads both
// texts as variants and collates them anew each time: a row keeps the
// collation key of the column the list is sorted by and compares keys,
// which orders the rows as the tree's own comparison does.
//
// Measuring a long list reads every cell: a row keeps its texts at hand
// and notes which cells carry a check box, an icon or a font of their own.

#include "files/LongWork.h"

#include <QCollatorSortKey>
#include <QStringList>
#include <QTreeWidgetItem>

#include <optional>

class ListRow final : public QTreeWidgetItem
{
public:
    explicit ListRow(const QStringList &texts, int type = Type);
    ~ListRow() override;

    bool operator<(const QTreeWidgetItem &other) const override;
    // Whether row sorts before other by the column, as a tree sorting by it
    // compares them, whether or not they are in one; nothing when only the
    // tree can tell (a cell that is no text, a row that is no ListRow).
    static std::optional<bool> lessThan(const QTreeWidgetItem &row, const QTreeWidgetItem &other, int column);
    // Makes the row's key of the column now (a long list makes its keys a
    // group of rows at a time before it sorts); false when lessThan cannot
    // compare the row by the column.
    static bool prepareSortKey(const QTreeWidgetItem &row, int column);
    void setData(int column, int role, const QVariant &value) override;

    // For any row of a tree: its text (kept in the row, or else read into
    // other), and what the tree adds to the text.
    static const QString &text(const QTreeWidgetItem *item, int column, QString &other);
    static bool hasCheckBox(const QTreeWidgetItem *item, int column);
    static bool hasIcon(const QTreeWidgetItem *item, int column);
    static bool hasOwnFont(const QTreeWidgetItem *item, int column);

private:
    // The key of one column; a text shown has one, anything else is
    // compared as the tree compares it. Kept in the row, as a sort reads
    // it at every comparison.
    struct SortKey
    {
        int column = -1;
        bool isText = false;
        bool isEmpty = false;
        std::optional<QCollatorSortKey> collation;
    };
    static const ListRow *asListRow(const QTreeWidgetItem *item);
    const SortKey &sortKey(int column) const;

    QStringList texts;
    // One bit per column; cells beyond them are asked for their roles.
    static constexpr int markedColumns = 32;
    quint32 notTexts = 0;
    quint32 checkBoxes = 0;
    quint32 icons = 0;
    quint32 fonts = 0;
    mutable SortKey key;
    // Counted when let go outside the steps of a long work.
    LongWork::Counted m_counted;
};
