#pragma once
// The base of the record lists of the main window: a tree of records with a
// check box per row and the record id in column 0 (Qt::UserRole), a status
// line that counts the checked rows, a full-text search, buttons to check or
// uncheck all rows, and a context menu to edit, duplicate or delete a row.
// Subclasses supply the rows and the record-specific actions.

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "db/RecordIds.h"
#include "db/RecordRead.h"
#include "widgets/ListCatchUp.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class DalvoDialog;
class LongWork;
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
    ~DalvoDBListing() override;

    virtual QString title();
    virtual QIcon icon();
    virtual QString childName();
    // The status line's counts of checked rows and child rows. Each list
    // words them in its language's plural form for the number; the base only
    // puts the number before the name.
    virtual QString countText(int count);
    virtual QString childCountText(int count);
    virtual DalvoDialog *open(int id, bool copy);
    // Deletes the record; false, with the reason, when it is still there.
    virtual bool removeRecord(int id, QString *reason);
    // Deletes the record, or tells why it is still there.
    void remove(int id);

    int currentId();
    // The ids of the ticked rows, or of the current row when none is ticked
    // and checkedOnly is false, collected under the runner (as a phase of
    // the work running). None when the walk did not come to the last row:
    // the work stopped, or rows left or came to the list meanwhile, which
    // the list has then told the user: nothing is to be done with what it
    // saw.
    std::optional<QList<int>> selectedIds(bool checkedOnly);
    std::optional<QList<int>> selectedIds(bool checkedOnly, LongWork &work);
    // Ticks the rows of exactly these records, unticks every other row and
    // brings the first ticked row into view; returns how many were ticked.
    int checkOnly(const QList<int> &ids);
    void search(bool up);
    // Runs the context menu's choice for the record id (asks before deleting).
    void runMenuChoice(int choice, int id);

    // The rows as the database holds them now: changes it announced are
    // applied first.
    QTreeWidget *treeWidget();
    QString statusText();
    QLineEdit *searchField() const { return searchText; }

    // Applies the changes the database announced and the list has not
    // shown yet. Many go as long work of their own, or as a phase of the
    // work running; in a turn of another work, a group of them goes as a
    // bounded part of it, and the rows they bring wait until no work turns.
    void flushUpdates();
    // The same for every list of every window.
    static void flushAll();

    QSize sizeHint() const override;

    // More ticked records than this are opened only after a question: each
    // is a window of its own.
    static const int OpenWithoutAsking = 10;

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
    // Every row again in the name format and decimal separator now chosen;
    // check marks and the current row stay.
    void showInCurrentFormat();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The column that names a row's record in a message.
    virtual int nameColumn() const { return 0; }
    // The warning box of a refused deletion.
    void showRemoveRefusal(const QString &text);
    // The rows could not be read (another program holds the database): the
    // next DalvoDBListing::fill() says so, with the reason, in their place.
    void noteUnread(const QString &reason);
    // A record made into a row by fill(): a step of the long work the fill
    // is part of (the start over many records). False when that work stops
    // there: the list then shows, in place of its rows, that it was not read.
    bool fillStep();
    // The same after a page of records read for the rows (persons to show
    // the rows' categories with), which are no rows themselves.
    bool fillTurn();
    // A fill's records are read this many at a time, a step per record.
    static const int PageRows = 64;
    // Reads the records a page at a time, each handed to take as a step of
    // the fill; false when a page could not be read, or the work stopped,
    // noted as what the list shows in place of its rows.
    template<typename Record>
    bool readPages(const std::function<bool(DalvoDBList<Record> &, int)> &read,
                   const std::function<void(const Record &)> &take);
    // What a fill runs under: the work running (the start), or else a work
    // of its own; the changes the database announces meanwhile wait until
    // the rows are read.
    class FillWork
    {
    public:
        explicit FillWork(DalvoDBListing *list);
        ~FillWork();
        FillWork(const FillWork &) = delete;
        FillWork &operator=(const FillWork &) = delete;

    private:
        DalvoDBListing *const m_list;
        LongWork *m_own = nullptr;
    };
    // Hands a fill's rows, with the rows under them, to the emptied tree in
    // the order the tree's sort would give them, as phases of the fill's
    // work: their keys are made, they are ordered and shown, a group of
    // rows per step, and the columns are fitted to each group shown (at
    // the list's first fill as wide as their headers and widest cells,
    // later only wider). Left there, the list says in place of its rows
    // that it was not read.
    void addTopLevelRows(const QList<QTreeWidgetItem *> &rows);
    // The rows of the last fill leave the tree at once and are deleted a
    // row per step of the fill's work now running.
    void clearRows();
    // The column that takes the width the others leave, but never less than
    // its header and its widest cell: where the tree is too narrow for that,
    // the column keeps its cells' width and the tree scrolls sideways.
    void stretchColumn(int column);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The database announces a record, or the thousands of an import's
    // commit at once: the list takes what it heard as one batch at the next
    // turn of the event loop, or when it is read before.
    void queueUpdate(int kind, int id);
    void queueUpdates(int kind, const RecordIds &ids);
    // One kind of the batch, ids in the order announced, each once. It runs
    // with sorting suspended; the rows are sorted and measured after it.
    virtual void applyUpdates(int kind, const QList<int> &ids);
    // Within a batch: applies the change of each record in the order of ids.
    // A change whose read failed (another program holds the file) must not
    // have touched a row: the record's row stays as it was, and its change
    // and those after it (each read would wait for the file in vain) wait
    // for the next batch, which the next announcement or read of the list
    // starts; until then the status line says the list is not up to date.
    void applyEach(int kind, const QList<int> &ids, const std::function<RecordRead(int id)> &apply);
    // The same with the group's records read together first (read: the
    // stored records of the ids; false when that failed): apply gets each
    // id's record, null for one that is not stored, and says what it found.
    template<typename Record>
    void applyEachRead(int kind, const QList<int> &ids, const std::function<bool(DalvoDBList<Record> &)> &read,
                       const std::function<RecordRead(int id, const Record *record)> &apply);
    // Within a batch: the row of a record id at any level, or null.
    QTreeWidgetItem *batchRow(int id) const;
    // Within a batch: adds a new row, at the top level without a parent.
    // It is shown once the batch is over.
    void putRow(QTreeWidgetItem *row, QTreeWidgetItem *parent = nullptr);
    // Within a batch: deletes a row with its children.
    void dropRow(QTreeWidgetItem *row);
    // Within a batch: a record's new row (null when the record is gone)
    // takes the place of its old row (null when it had none) with the old
    // row's check mark; a row new to the list gets newRowMark.
    void replaceRow(QTreeWidgetItem *old, QTreeWidgetItem *row, Qt::CheckState newRowMark = Qt::Unchecked);
    // Within a batch: change sets the row's texts in place. The model is
    // not told of each row (a sorting tree would look at all its rows for
    // each text set): the row is repainted and measured with its group,
    // and moved where the tree's sort puts it when its texts moved it.
    void changeRow(QTreeWidgetItem *row, const std::function<void()> &change);

    AddressDB *db;
    QTreeWidget *tree;
    QMenu menu;
    QLabel *statusLabel;
    QLabel *filterLabel;
    QLineEdit *searchText;

private:
    void buildBottomRow(class QBoxLayout *layout);
    void addMenuEntry(const QString &text, MenuChoice choice);
    // The columns' widths for the rows measured, a group at a time.
    class ColumnFit;
    // Widens the columns that the rows do not fit in.
    void fitColumnsTo(const QList<QTreeWidgetItem *> &rows);
    // The phases of addTopLevelRows.
    class RowsComing;
    // A group of the changes announced; dropNow deletes the rows of gone
    // records at once, else they go when the batch is over.
    void applyGroup(bool dropNow);
    // Many changes, a group per step of a long work.
    void catchUp();
    // A group of them leaves the tree or comes to it; returns how many.
    int settleGroup();
    // The batch is over; counted: the marks were counted after it.
    void settled(bool counted = false);
    void ensureIndex();
    void indexRows(QTreeWidgetItem *row);
    void forgetRows(QTreeWidgetItem *row);
    void dropWaitingUnder(QTreeWidgetItem *row);
    void rowsReset();
    void rowsRemovedOutside(const QModelIndex &parent, int first, int last);
    QTreeWidgetItem *itemAt(const QModelIndex &index) const;
    void noteCurrent();
    void restoreCurrent();
    // The row the user stands on, or, while the tree is set aside, the row
    // that will be current when it comes back.
    QTreeWidgetItem *currentRow() const;
    // Rows that leave the tree a group per turn of a work would each time
    // make the tree lay out all its rows again, and move its current row
    // (and the view with it) one row on: the tree is set aside until the
    // work is over, hidden in its place, with no current row or selection
    // to follow the rows, so that no gone row can be painted or reached.
    // It comes back laid out once, scrolled as it was, the row current that
    // the tree would have made current as the rows left.
    void setAside();
    void bringBack();
    void followCurrentOut(const QTreeWidgetItem *under, int first, int last);
    void recount();
    // Counts the ticked rows under the runner and shows the count; false
    // when it could not.
    bool countMarks(LongWork &work);
    void showCount(int rows, int children);
    // The ticked rows follow each row that comes, goes or changes its mark.
    void noteMark(const QTreeWidgetItem *row);
    void noteRowsIn(const QTreeWidgetItem *row);
    void noteRowsOut(const QTreeWidgetItem *row);
    void rowsCameIn(const QModelIndex &parent, int first, int last);
    void rowsGoingOut(const QModelIndex &parent, int first, int last);
    void makeCurrent(int id);
    void checkMarkChanged(QTreeWidgetItem *item, int column);
    static int depth(const QTreeWidgetItem *item);
    int contentWidth(QTreeWidgetItem *item, int column) const;
    void fitStretchedColumn();
    QModelIndex indexOf(QTreeWidgetItem *item, int column) const;
    bool askDelete(const QString &text);
    bool askOpenMany(int count, bool copy);
    QString rowName(int id) const;
    // The names of a few records as the list shows them (empty for a
    // record it does not show); a refusal names at most NamedAtMost.
    QStringList rowNames(const QList<int> &ids) const;
    static constexpr int NamedAtMost = 20;
    // more: records kept beside those named in kept.
    void refuseRemoval(const QString &reason, const QStringList &kept, int more = 0);
    // How a walk over the rows ended.
    enum class Walk { Whole, Stopped, RowsChanged };
    // Visits every row in the tree's order, a step of the work per row,
    // with the list's updates held; it ends before the last row when the
    // work stopped, or rows left or came to the tree meanwhile.
    [[nodiscard]] Walk walkRows(LongWork &work, const std::function<void(QTreeWidgetItem *)> &visit);
    // Sets the check mark of every row that has one as `on` tells, a step
    // of the work per row. Rows changed meanwhile: the user is told that
    // the marks are not all set. first: where given, the first row in the
    // tree's order ticked by it (null when the rows changed meanwhile).
    [[nodiscard]] Walk markRows(LongWork &work, const std::function<bool(const QTreeWidgetItem *)> &on,
                                QTreeWidgetItem **first = nullptr);
    // Tells the user that the rows changed while the list walked them, and
    // what became of the work that asked.
    void tellRowsChanged(const QString &outcome);
    // Deletes the records in steps, each group of them in one transaction;
    // returns how many were deleted.
    int removeAll(LongWork &work, const QList<int> &ids, QString *reason);
    // Tells the user how far a work came that they cancelled.
    void tellCancelled(const LongWork &work, const QString &text);
    void tellCancelled(const QString &text);
    void showUnread();

    // While the list walks its own rows and turns the event loop, the
    // database's announcements wait, so that no row it holds is replaced
    // under it; a row that leaves the tree all the same (a new fill) ends
    // the walk.
    class WalkHold;
    int walks = 0;
    struct Aside
    {
        QTreeWidgetItem *current = nullptr;
        bool selected = false;
        bool focused = false;
        bool hidden = false;
        bool sizeRetained = false;
        int scrolled = 0;
    };
    std::unique_ptr<Aside> aside;
    quint64 asides = 0;
    quint64 rowsLeft = 0;
    quint64 rowsCame = 0;
    // The ticked rows in the tree, and how many of them are under a row:
    // the count shown costs the rows that changed, not all rows.
    QSet<const QTreeWidgetItem *> tickedRows;
    int tickedChildren = 0;
    // The columns were fitted to a fill's rows once: later fills only
    // widen them, as the user may have.
    bool columnsFitted = false;

    // Why the rows shown could not be read; empty when they were.
    QString unread;
    // The changes a batch could not read wait until the list is read or the
    // database announces a change again, not for the batch timer, which
    // would wait for the file at every turn.
    void retryHeldChanges();
    void runBatch();
    QString unreadNoted;

    QTimer batchTimer;
    QTimer recountTimer;
    ListCatchUp backlog;
    // The rows by record id, kept while the rows change only through the
    // batches; read anew after any other change.
    QHash<int, QTreeWidgetItem *> rowsById;
    bool indexed = false;
    // Rows in the tree changed by the batches and not measured yet.
    QSet<QTreeWidgetItem *> freshRows;
    // Changes of the rows by the batch itself, and how often the tree was
    // emptied by anything (a new fill).
    int ownChanges = 0;
    quint64 resets = 0;
    int flushing = 0;
    int stretchedColumn = -1;
    // What the stretched column's header and widest cell need.
    int stretchedWidth = 0;
    // The fit of the rows the batches bring, kept from one group to the next.
    struct FitDeleter
    {
        void operator()(ColumnFit *fit) const;
    };
    std::unique_ptr<ColumnFit, FitDeleter> batchFit;
};

template<typename Record>
void DalvoDBListing::applyEachRead(int kind, const QList<int> &ids,
                                   const std::function<bool(DalvoDBList<Record> &)> &read,
                                   const std::function<RecordRead(int id, const Record *record)> &apply)
{
    DalvoDBList<Record> records;
    const bool whole = read(records);
    QHash<int, const Record *> byId;
    byId.reserve(records.size());
    for (const Record &record : qAsConst(records))
        byId.insert(record.ID, &record);
    applyEach(kind, ids, [&](int id) { return whole ? apply(id, byId.value(id)) : RecordRead(RecordRead::Failed); });
}

template<typename Record>
bool DalvoDBListing::readPages(const std::function<bool(DalvoDBList<Record> &, int)> &read,
                               const std::function<void(const Record &)> &take)
{
    int after = std::numeric_limits<int>::min();
    for (;;) {
        DalvoDBList<Record> page;
        if (!read(page, after)) {
            noteUnread(db ? db->readFailure() : QString());
            return false;
        }
        for (const Record &record : qAsConst(page)) {
            if (!fillStep())
                return false;
            take(record);
        }
        if (page.size() < PageRows)
            return true;
        after = page.last().ID;
    }
}
