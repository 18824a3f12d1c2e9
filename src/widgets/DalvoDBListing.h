#pragma once
// The base of the record lists of the main window: a tree of records with a
// check box per row and the record id in column 0 (Qt::UserRole), a status
// line that counts the checked rows, a full-text search, buttons to check or
// uncheck all rows, and a context menu to edit, duplicate or delete a row.
// Subclasses supply the rows and the record-specific actions.

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QVector>

class AddressDB;
class DalvoDialog;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

class DalvoDBListing : public QFrame
{
    Q_OBJECT

public:
    enum MenuChoice { MenuEdit = 1, MenuDuplicate = 2, MenuDelete = 3 };

    DalvoDBListing(QWidget *parent, AddressDB *db);
    ~DalvoDBListing() override = default;

    virtual QString title();
    virtual QIcon icon();
    virtual QString childName();
    // The status line's counts of checked rows and child rows. Each list
    // words them in its language's plural form for the number; the base only
    // puts the number before the name.
    virtual QString countText(int count);
    virtual QString childCountText(int count);
    virtual DalvoDialog *open(int id, bool copy);
    virtual void remove(int id);

    int currentId();
    QList<int> selectedIds(bool checkedOnly);
    void search(bool up);
    // Runs the context menu's choice for the record id (asks before deleting).
    void runMenuChoice(int choice, int id);

    QTreeWidget *treeWidget() const { return tree; }
    QString statusText() const;
    QLineEdit *searchField() const { return searchText; }

    QSize sizeHint() const override;

    static int rowId(const QTreeWidgetItem *item, bool *ok = nullptr);
    // Row texts made for every row of a long list: eight upper-case hex
    // digits, and a text right-aligned in width characters (as "%08X" and
    // "%*s" format them).
    static QString hexText(quint32 value);
    static QString rightAligned(const char *text, int width);

public slots:
    virtual void itemDoubleClicked(QTreeWidgetItem *item, int col);
    void itemDoubleClicked(QTreeWidgetItem *item);
    void openSelected(bool copy);
    void openSelected();
    void dupSelected();
    void delSelected();
    virtual void neu();
    virtual void fill();
    void resetAll();
    void itemClicked();
    void selectAll(bool state);
    void selectAll();
    void searchUp();
    void searchDown();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The warning box of a refused deletion.
    void showRemoveRefusal(const QString &text);
    // The row of column 0's id among the top-level rows, or null.
    QTreeWidgetItem *topLevelRow(int id) const;
    // Hands rows to the tree with sorting off, then sorts once.
    void addTopLevelRows(const QList<QTreeWidgetItem *> &rows);
    // Makes every column as wide as its header and its widest cell.
    void resizeColumnsToContents();

    AddressDB *db;
    QTreeWidget *tree;
    QMenu menu;
    QLabel *statusLabel;
    QLabel *filterLabel;
    QLineEdit *searchText;

private:
    void buildBottomRow(class QBoxLayout *layout);
    // Per column, the widest cell of each kind.
    QVector<QList<QTreeWidgetItem *>> widestCells() const;
    static int depth(const QTreeWidgetItem *item);
    int contentWidth(QTreeWidgetItem *item, int column) const;
    QModelIndex indexOf(QTreeWidgetItem *item, int column) const;
    bool askDelete(const QString &text);
};
