#include "widgets/DalvoDBListing.h"

#include "db/AddressDB.h"
#include "db/DalvoDB.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"
#include "widgets/ListRow.h"
#include "widgets/ListTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>


namespace {

bool isChecked(const QTreeWidgetItem *item)
{
    const QVariant state = item->data(0, Qt::CheckStateRole);
    return state.isValid() && state.toInt() != Qt::Unchecked;
}

bool hasCheckBox(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::CheckStateRole).isValid();
}

QPushButton *squareButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMaximumWidth(button->sizeHint().height());
    return button;
}

} // namespace

class DalvoDBListing::WalkHold
{
public:
    explicit WalkHold(DalvoDBListing *list) : m_list(list), m_rowsLeft(list->rowsLeft), m_rowsCame(list->rowsCame)
    {
        ++list->walks;
    }
    ~WalkHold()
    {
        if (--m_list->walks == 0 && m_list->backlog.catchingUp())
            m_list->batchTimer.start();
    }
    WalkHold(const WalkHold &) = delete;
    WalkHold &operator=(const WalkHold &) = delete;

    // Rows left the tree or came to it since the walk began: the walk's
    // place among them is lost.
    bool rowsChanged() const { return m_list->rowsLeft != m_rowsLeft || m_list->rowsCame != m_rowsCame; }

private:
    DalvoDBListing *const m_list;
    const quint64 m_rowsLeft;
    const quint64 m_rowsCame;
};

DalvoDBListing::DalvoDBListing(QWidget *parent, AddressDB *db)
    : QFrame(parent), db(db), menu(this)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    tree = new ListTree(this);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSortingEnabled(true);
    tree->setRootIsDecorated(false);
    // Every row is one line of text: the tree need not measure the rows
    // above one to find where it is, at every change of a long list.
    tree->setUniformRowHeights(true);
    layout->addWidget(tree);
    tree->viewport()->installEventFilter(this);
    buildBottomRow(layout);
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            qOverload<QTreeWidgetItem *, int>(&DalvoDBListing::itemDoubleClicked));
    connect(tree, &QTreeWidget::itemClicked, this, &DalvoDBListing::itemClicked);
    connect(tree, &QTreeWidget::itemChanged, this, &DalvoDBListing::checkMarkChanged);
    connect(tree->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &DalvoDBListing::rowsRemovedOutside);
    connect(tree->model(), &QAbstractItemModel::modelAboutToBeReset, this, &DalvoDBListing::rowsReset);
    connect(tree->model(), &QAbstractItemModel::rowsInserted, this, &DalvoDBListing::rowsCameIn);
    connect(tree->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &DalvoDBListing::rowsGoingOut);
    connect(tree->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        tickedRows.clear();
        tickedChildren = 0;
        if (aside)
            aside->current = nullptr;
    });
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            noteMark(item);
    });
    batchTimer.setSingleShot(true);
    batchTimer.setInterval(0);
    connect(&batchTimer, &QTimer::timeout, this, &DalvoDBListing::flushUpdates);
    recountTimer.setSingleShot(true);
    recountTimer.setInterval(0);
    connect(&recountTimer, &QTimer::timeout, this, &DalvoDBListing::recount);
    connect(DalvoProps::instance(), &DalvoProps::displayFormatChanged, this, &DalvoDBListing::showInCurrentFormat);
    // A file opened in the database's place (another one chosen, a new one
    // for a file set aside) holds other records, or none.
    if (db)
        connect(db, &DalvoDB::newDB, this, &DalvoDBListing::fill);
    DalvoDBListing::fill();
}

// The tree's rows go with the tree after this list has ended as one: what
// they tell is for nobody then.
DalvoDBListing::~DalvoDBListing()
{
    disconnect(tree->model(), nullptr, this, nullptr);
    // Rows a batch made and had not shown yet are the list's alone.
    rowsReset();
}

void DalvoDBListing::buildBottomRow(QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    statusLabel = new QLabel(this);
    row->addWidget(statusLabel);
    row->addStretch();

    auto *searchBox = new QWidget(this);
    searchBox->setToolTip(tr("Volltextsuche in der Liste"));
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchText = new QLineEdit(searchBox);
    searchText->setPlaceholderText(tr("Suchtext"));
    connect(searchText, &QLineEdit::returnPressed, this, &DalvoDBListing::searchDown);
    auto *up = new QPushButton(iconById(36), QString(), searchBox);
    connect(up, &QPushButton::clicked, this, &DalvoDBListing::searchUp);
    auto *down = new QPushButton(iconById(35), QString(), searchBox);
    connect(down, &QPushButton::clicked, this, &DalvoDBListing::searchDown);
    searchLayout->addWidget(searchText);
    searchLayout->addWidget(up);
    searchLayout->addWidget(down);
    row->addWidget(searchBox);
    row->addStretch();

    filterLabel = new QLabel(this);
    row->addWidget(filterLabel);
    row->addSpacing(10);
    QPushButton *all = squareButton(QStringLiteral("+"), this);
    connect(all, &QPushButton::clicked, this, qOverload<>(&DalvoDBListing::selectAll));
    QPushButton *none = squareButton(QStringLiteral("-"), this);
    connect(none, &QPushButton::clicked, this, &DalvoDBListing::resetAll);
    row->addWidget(all);
    row->addWidget(none);
}

// ------------------------------------------------------------ defaults

QString DalvoDBListing::title()
{
    return QStringLiteral("???");
}

QIcon DalvoDBListing::icon()
{
    return QIcon();
}

QString DalvoDBListing::childName()
{
    return tr("child(ren)");
}

QString DalvoDBListing::countText(int count)
{
    const QString name = title();
    if (name.isEmpty())
        return tr("%n Zeilen", nullptr, count);
    return QString::number(count) + QLatin1Char(' ') + name;
}

QString DalvoDBListing::childCountText(int count)
{
    return QString::number(count) + QLatin1Char(' ') + childName();
}

DalvoDialog *DalvoDBListing::open(int id, bool copy)
{
    Q_UNUSED(id)
    Q_UNUSED(copy)
    return nullptr;
}

bool DalvoDBListing::removeRecord(int id, QString *reason)
{
    Q_UNUSED(id)
    Q_UNUSED(reason)
    return true;
}

void DalvoDBListing::remove(int id)
{
    flushUpdates();
    const QString name = rowName(id);
    QString reason;
    if (!removeRecord(id, &reason))
        refuseRemoval(reason, {name});
}

QString DalvoDBListing::rowName(int id) const
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool ok = false;
        if (rowId(*it, &ok) == id && ok)
            return (*it)->text(nameColumn()).trimmed();
    }
    return QString();
}

void DalvoDBListing::refuseRemoval(const QString &reason, const QStringList &kept, int more)
{
    QStringList named = kept;
    named.removeAll(QString());
    // A record the list does not show has no name to give.
    QString text = named.isEmpty()
        ? tr("Löschen nicht möglich:\n") + reason
        : tr("Löschen nicht möglich:\n%1\n\nNicht gelöscht: %2").arg(reason, named.join(QStringLiteral(", ")));
    if (!named.isEmpty() && kept.size() - named.size() + more > 0)
        text += tr(" … und %1 weitere").arg(kept.size() - named.size() + more);
    if (reason == DalvoDB::errorText(10))
        text += QStringLiteral("\n\n")
            + tr("Beenden Sie das andere Programm und löschen Sie diese Einträge dann noch einmal.");
    showRemoveRefusal(text);
}

void DalvoDBListing::neu()
{
}

void DalvoDBListing::fill()
{
    menu.clear();
    addMenuEntry(baseText(11), MenuEdit);
    addMenuEntry(baseText(10), MenuDuplicate);
    addMenuEntry(baseText(3), MenuDelete);
    // Switching sorting on sorts again, even when it is on already.
    if (!tree->isSortingEnabled())
        tree->setSortingEnabled(true);
    unread = std::exchange(unreadNoted, QString());
    if (!unread.isEmpty())
        showUnread();
    itemClicked();
    filterLabel->setText(tr("alle"));
}

bool DalvoDBListing::fillStep()
{
    LongWork *work = LongWork::current();
    if (!work || work->step())
        return true;
    noteUnread(tr("das Lesen wurde abgebrochen."));
    return false;
}

bool DalvoDBListing::fillTurn()
{
    LongWork *work = LongWork::current();
    if (!work || work->turn())
        return true;
    noteUnread(tr("das Lesen wurde abgebrochen."));
    return false;
}

DalvoDBListing::FillWork::FillWork(DalvoDBListing *list) : m_list(list)
{
    ++m_list->walks;
    if (!LongWork::current())
        m_own = new LongWork(tr("Die Liste wird gelesen: Eintrag %1 ..."), 0, list);
}

DalvoDBListing::FillWork::~FillWork()
{
    delete m_own;
    if (--m_list->walks == 0 && m_list->backlog.catchingUp())
        m_list->batchTimer.start();
}

void DalvoDBListing::noteUnread(const QString &reason)
{
    unreadNoted = reason.isEmpty() ? tr("Unbekannter Fehler") : reason;
}

// One row without a record in place of the rows: an empty list would say
// there is nothing stored.
void DalvoDBListing::showUnread()
{
    QString text = unread;
    text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    auto *row = new QTreeWidgetItem(QStringList{tr("Die Liste konnte nicht gelesen werden: %1").arg(text)});
    row->setFlags(Qt::ItemIsEnabled);
    row->setData(0, Qt::UserRole, QVariant());
    tree->addTopLevelItem(row);
    row->setFirstColumnSpanned(true);
}

// ------------------------------------------------------------ rows

int DalvoDBListing::rowId(const QTreeWidgetItem *item, bool *ok)
{
    return item->data(0, Qt::UserRole).toInt(ok);
}

QString DalvoDBListing::hexText(quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(8, Qt::Uninitialized);
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = QLatin1Char(digits[value & 0xF]);
    return text;
}

QString DalvoDBListing::rightAligned(const char *text, int width)
{
    return QString::fromLatin1(text).rightJustified(width);
}

int DalvoDBListing::currentId()
{
    flushUpdates();
    const QTreeWidgetItem *item = currentRow();
    return item ? rowId(item) : 0;
}

// Every row is visited: many of them are a long work of their own, or a
// phase of the work that asks for them.
std::optional<QList<int>> DalvoDBListing::selectedIds(bool checkedOnly)
{
    LongWork work(tr("Die ausgewählten Einträge werden gesammelt ..."), 0, this);
    return selectedIds(checkedOnly, work);
}

// The columns were fitted to the rows by the fill, and widened for the
// rows that came since: the column's width now is what its cells need.
void DalvoDBListing::stretchColumn(int column)
{
    if (column == stretchedColumn)
        return;
    QHeaderView *header = tree->header();
    if (stretchedColumn >= 0 && stretchedColumn < header->count()) {
        header->setSectionResizeMode(stretchedColumn, QHeaderView::Interactive);
        header->resizeSection(stretchedColumn, stretchedWidth);
    }
    stretchedColumn = column;
    stretchedWidth = column >= 0 && column < header->count() ? header->sectionSize(column) : 0;
    fitStretchedColumn();
}

// Stretching lets the header share out the width; where the other columns
// leave too little, the column is set to what its cells need instead.
void DalvoDBListing::fitStretchedColumn()
{
    if (stretchedColumn < 0 || stretchedColumn >= tree->columnCount())
        return;
    QHeaderView *header = tree->header();
    int others = 0;
    for (int col = 0; col < header->count(); ++col) {
        if (col != stretchedColumn && !header->isSectionHidden(col))
            others += header->sectionSize(col);
    }
    if (tree->viewport()->width() - others >= stretchedWidth) {
        if (header->sectionResizeMode(stretchedColumn) != QHeaderView::Stretch)
            header->setSectionResizeMode(stretchedColumn, QHeaderView::Stretch);
        return;
    }
    header->setSectionResizeMode(stretchedColumn, QHeaderView::Interactive);
    header->resizeSection(stretchedColumn, stretchedWidth);
}

bool DalvoDBListing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tree->viewport() && event->type() == QEvent::Resize)
        fitStretchedColumn();
    return QFrame::eventFilter(watched, event);
}

int DalvoDBListing::depth(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

// What the tree itself measures for a cell: the delegate's width, and in
// the first column the indentation of its depth and of a decorated root.
int DalvoDBListing::contentWidth(QTreeWidgetItem *item, int column) const
{
    const int width = tree->sizeHintForIndex(indexOf(item, column)).width();
    if (column != 0)
        return width;
    return width + tree->indentation() * (depth(item) + (tree->rootIsDecorated() ? 1 : 0));
}

QModelIndex DalvoDBListing::indexOf(QTreeWidgetItem *item, int column) const
{
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(item), column);
    return tree->model()->index(parent->indexOfChild(item), column, indexOf(parent, 0));
}

// ------------------------------------------------------------ status and checks

void DalvoDBListing::itemClicked()
{
    showCount(tickedRows.size() - tickedChildren, tickedChildren);
}

void DalvoDBListing::noteMark(const QTreeWidgetItem *row)
{
    if (isChecked(row)) {
        if (!tickedRows.contains(row)) {
            tickedRows.insert(row);
            tickedChildren += row->parent() ? 1 : 0;
        }
    } else if (tickedRows.remove(row)) {
        tickedChildren -= row->parent() ? 1 : 0;
    }
}

void DalvoDBListing::noteRowsIn(const QTreeWidgetItem *row)
{
    noteMark(row);
    for (int i = 0; i < row->childCount(); ++i)
        noteRowsIn(row->child(i));
}

void DalvoDBListing::noteRowsOut(const QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        noteRowsOut(row->child(i));
    if (tickedRows.remove(row))
        tickedChildren -= row->parent() ? 1 : 0;
}

void DalvoDBListing::rowsGoingOut(const QModelIndex &parent, int first, int last)
{
    const QTreeWidgetItem *under = parent.isValid() ? itemAt(parent) : tree->invisibleRootItem();
    for (int i = first; under && i <= last && i < under->childCount(); ++i)
        noteRowsOut(under->child(i));
    if (under && aside && aside->current)
        followCurrentOut(under, first, last);
}

void DalvoDBListing::rowsCameIn(const QModelIndex &parent, int first, int last)
{
    ++rowsCame;
    if (ownChanges == 0)
        indexed = false;
    const QTreeWidgetItem *under = parent.isValid() ? itemAt(parent) : tree->invisibleRootItem();
    for (int i = first; under && i <= last && i < under->childCount(); ++i)
        noteRowsIn(under->child(i));
}

// A group of rows per step, the rows of the lists' two levels (a team and
// its sheets) taken in the order shown. False when the work stopped, or
// the tree's rows changed in a turn: the count would not be theirs.
bool DalvoDBListing::countMarks(LongWork &work)
{
    const quint64 changesBefore = rowsLeft + rowsCame;
    const QTreeWidgetItem *root = tree->invisibleRootItem();
    int rows = 0;
    int children = 0;
    int top = 0;
    // The row of the top level itself is child -1.
    int child = -1;
    work.phase(tr("Die ausgewählten Zeilen werden gezählt: Zeile %1 von %2 ..."), root->childCount());
    while (top < root->childCount()) {
        if (!work.turn() || rowsLeft + rowsCame != changesBefore)
            return false;
        int visited = 0;
        const int topBefore = top;
        for (; visited < LongWork::MaxStepsPerTurn && top < root->childCount(); ++visited) {
            const QTreeWidgetItem *row = root->child(top);
            if (isChecked(child < 0 ? row : row->child(child)))
                ++(child < 0 ? rows : children);
            if (++child >= row->childCount()) {
                child = -1;
                ++top;
            }
        }
        if (!work.step(top - topBefore))
            return false;
    }
    showCount(rows, children);
    return true;
}

void DalvoDBListing::showCount(int rows, int children)
{
    recountTimer.stop();
    if (!unread.isEmpty()) {
        statusLabel->setText(tr("Liste nicht gelesen"));
        return;
    }
    QString text = countText(rows);
    if (children != 0)
        text += QStringLiteral(", ") + childCountText(children);
    text += QLatin1Char(' ') + tr("ausgewählt");
    if (backlog.holds())
        text += QStringLiteral(" - ")
            + tr("Die Liste ist nicht aktuell: %1").arg(QString(backlog.heldReason()).replace(QStringLiteral("<br>"), QStringLiteral(" ")));
    statusLabel->setText(text);
}

QString DalvoDBListing::statusText()
{
    flushUpdates();
    if (recountTimer.isActive())
        itemClicked();
    return statusLabel->text();
}

QTreeWidget *DalvoDBListing::treeWidget()
{
    flushUpdates();
    return tree;
}

void DalvoDBListing::selectAll(bool state)
{
    const bool outermost = !LongWork::current();
    LongWork work(state ? tr("Zeile %1 von %2 wird ausgewählt ...") : tr("Zeile %1 von %2 wird abgewählt ..."), 0,
                  this);
    if (markRows(work, [state](const QTreeWidgetItem *) { return state; }) == Walk::Stopped && outermost)
        tellCancelled(work, (state ? tr("Das Auswählen wurde abgebrochen: %1.") : tr("Das Abwählen wurde abgebrochen: %1."))
                                .arg(statusLabel->text()));
}

int DalvoDBListing::checkOnly(const QList<int> &ids)
{
    const QSet<int> wanted(ids.cbegin(), ids.cend());
    int ticked = 0;
    const auto isWanted = [&wanted, &ticked](const QTreeWidgetItem *row) {
        bool ok = false;
        const int id = rowId(row, &ok);
        const bool on = ok && wanted.contains(id);
        if (on && hasCheckBox(row))
            ++ticked;
        return on;
    };
    const bool outermost = !LongWork::current();
    LongWork work(tr("Zeile %1 von %2 wird ausgewählt ..."), 0, this);
    QTreeWidgetItem *first = nullptr;
    if (markRows(work, isWanted, &first) == Walk::Stopped && outermost)
        tellCancelled(work, tr("Das Auswählen wurde abgebrochen: %1.").arg(statusLabel->text()));
    if (first)
        tree->scrollToItem(first);
    return ticked;
}

// The rows in the tree's order from an iterator kept from turn to turn; the
// walk ends where rows leave the tree or come to it in a turn all the same.
DalvoDBListing::Walk DalvoDBListing::walkRows(LongWork &work, const std::function<void(QTreeWidgetItem *)> &visit)
{
    flushUpdates();
    const WalkHold hold(this);
    // The rows under a row are counted once it is reached.
    work.setTotal(tree->topLevelItemCount());
    QAbstractItemModel *model = tree->model();
    // The rows go in groups as large as the runner's bound between two
    // turns, each group after a turn.
    if (!work.turn())
        return Walk::Stopped;
    if (hold.rowsChanged())
        return Walk::RowsChanged;
    QTreeWidgetItemIterator it(tree);
    while (*it) {
        int visited = 0;
        {
            // Told of each row's change, the model would look the row up
            // among all rows: the view is redrawn once at the end instead.
            const QSignalBlocker quiet(model);
            for (; *it && visited < LongWork::MaxStepsPerTurn; ++it, ++visited) {
                QTreeWidgetItem *row = *it;
                if (row->childCount() > 0)
                    work.setTotal(work.total() + row->childCount());
                visit(row);
            }
        }
        LongWork::noteWork(visited);
        // Rows that left may have ended the walk early: the walk saw the
        // rows as they no longer are.
        const bool goOn = work.step(visited);
        if (hold.rowsChanged())
            return goOn ? Walk::RowsChanged : Walk::Stopped;
        if (!*it)
            return Walk::Whole;
        if (!goOn)
            return Walk::Stopped;
    }
    return Walk::Whole;
}

// The model is not told of the marks set: the ticked rows follow them here.
DalvoDBListing::Walk DalvoDBListing::markRows(LongWork &work,
                                              const std::function<bool(const QTreeWidgetItem *)> &on,
                                              QTreeWidgetItem **first)
{
    const quint64 rowsLeftBefore = rowsLeft;
    const Walk walked = walkRows(work, [&](QTreeWidgetItem *row) {
        if (!hasCheckBox(row))
            return;
        const bool mark = on(row);
        if (isChecked(row) != mark) {
            row->setCheckState(0, mark ? Qt::Checked : Qt::Unchecked);
            noteMark(row);
        }
        if (mark && first && !*first)
            *first = row;
    });
    tree->viewport()->update();
    if (first && rowsLeft != rowsLeftBefore)
        *first = nullptr;
    itemClicked();
    if (walked == Walk::RowsChanged)
        tellRowsChanged(tr("Nicht alle Zeilen sind wie gewünscht markiert: %1.").arg(statusLabel->text()));
    return walked;
}

std::optional<QList<int>> DalvoDBListing::selectedIds(bool checkedOnly, LongWork &work)
{
    QList<int> ids;
    const Walk walked = walkRows(work, [&ids](QTreeWidgetItem *row) {
        bool ok = false;
        const int id = rowId(row, &ok);
        if (ok && isChecked(row))
            ids << id;
    });
    if (walked == Walk::RowsChanged)
        tellRowsChanged(tr("Mit den ausgewählten Einträgen wurde nichts getan."));
    if (walked != Walk::Whole)
        return std::nullopt;
    // None ticked: the record of the row the user stands on, as the walk
    // saw the rows.
    const QTreeWidgetItem *current = currentRow();
    bool currentIsRecord = false;
    const int id = !checkedOnly && ids.isEmpty() && current ? rowId(current, &currentIsRecord) : 0;
    if (currentIsRecord)
        ids << id;
    return ids;
}

// Rows that came or left may be ticked or not: what the walk saw of them
// is no choice of the user.
void DalvoDBListing::tellRowsChanged(const QString &outcome)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = tr("Die Liste „%1“ hat sich geändert, während ihre Zeilen durchgegangen wurden. %2 Bitte prüfen Sie "
                      "die Auswahl und versuchen Sie es noch einmal.")
                       .arg(title(), outcome);
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    request.textFormat = Qt::PlainText;
    Dialogs::show(request, this);
}

void DalvoDBListing::tellCancelled(const LongWork &work, const QString &text)
{
    if (work.cancelledByUser())
        tellCancelled(text);
}

void DalvoDBListing::tellCancelled(const QString &text)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = text;
    request.icon = QMessageBox::Information;
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    request.textFormat = Qt::PlainText;
    Dialogs::show(request, this);
}

void DalvoDBListing::selectAll()
{
    selectAll(true);
}

void DalvoDBListing::resetAll()
{
    selectAll(false);
}

// ------------------------------------------------------------ search

// A row per step of the runner: a text that no row holds is looked for in
// every row, and the search can be left there.
void DalvoDBListing::search(bool up)
{
    qDebug("search up=%d", up ? 1 : 0);
    flushUpdates();
    QTreeWidgetItem *current = tree->currentItem();
    QTreeWidgetItemIterator it = current ? QTreeWidgetItemIterator(current) : QTreeWidgetItemIterator(tree);
    if (current) {
        if (up)
            --it;
        else
            ++it;
    }
    const QString text = searchText->text();
    LongWork work(tr("Die Liste wird durchsucht: Zeile %1 ..."), 0, this);
    for (; *it; up ? --it : ++it) {
        if (!work.step())
            return;
        for (int col = 0; col < (*it)->columnCount(); ++col) {
            if ((*it)->text(col).indexOf(text, 0, Qt::CaseInsensitive) >= 0) {
                tree->setCurrentItem(*it);
                return;
            }
        }
    }
}

void DalvoDBListing::searchUp()
{
    search(true);
}

void DalvoDBListing::searchDown()
{
    search(false);
}

// ------------------------------------------------------------ opening and deleting

void DalvoDBListing::itemDoubleClicked(QTreeWidgetItem *item, int col)
{
    Q_UNUSED(col)
    bool ok = false;
    const int id = rowId(item, &ok);
    if (ok)
        open(id, false);
}

void DalvoDBListing::itemDoubleClicked(QTreeWidgetItem *item)
{
    itemDoubleClicked(item, 0);
}

// Each record opens a window of its own: many are opened only when the
// user says so, one at a time under the runner, so that the opening can be
// left at any window and a signal to end the program ends it there.
void DalvoDBListing::openSelected(bool copy)
{
    const bool outermost = !LongWork::current();
    LongWork work(tr("Die ausgewählten Einträge werden gesammelt ..."), 0, this);
    const std::optional<QList<int>> selected = selectedIds(false, work);
    if (!selected)
        return;
    const QList<int> &ids = *selected;
    if (work.stopped() || (ids.size() > OpenWithoutAsking && !askOpenMany(ids.size(), copy)))
        return;
    work.phase(copy ? tr("Kopie %1 von %2 wird geöffnet ...") : tr("Fenster %1 von %2 wird geöffnet ..."),
               ids.size());
    int opened = 0;
    for (int id : ids) {
        if (!work.step())
            break;
        open(id, copy);
        ++opened;
    }
    if (opened < ids.size() && outermost)
        tellCancelled(work, tr("Das Öffnen wurde abgebrochen: %1 von %2 Fenstern sind geöffnet.")
                                .arg(opened)
                                .arg(ids.size()));
}

bool DalvoDBListing::askOpenMany(int count, bool copy)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = (copy ? tr("Es sind %1 Einträge ausgewählt. Sollen wirklich %1 Kopien in je einem Fenster "
                              "geöffnet werden?")
                         : tr("Es sind %1 Einträge ausgewählt. Sollen wirklich %1 Fenster geöffnet werden?"))
                       .arg(count);
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::No;
    return Dialogs::show(request, this) == QMessageBox::Yes;
}

void DalvoDBListing::openSelected()
{
    openSelected(false);
}

void DalvoDBListing::dupSelected()
{
    openSelected(true);
}

bool DalvoDBListing::askDelete(const QString &text)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = text;
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return Dialogs::show(request, this) == QMessageBox::Yes;
}

void DalvoDBListing::delSelected()
{
    if (!askDelete(tr("Sollen die ausgewählten Einträge gelöscht werden ?")))
        return;
    const bool outermost = !LongWork::current();
    QList<int> ids;
    QString reason;
    int removed = 0;
    bool cancelled = false;
    {
        LongWork work(tr("Die ausgewählten Einträge werden gesammelt ..."), 0, this);
        const std::optional<QList<int>> selected = selectedIds(false, work);
        if (!selected || work.stopped())
            return;
        ids = *selected;
        work.phase(tr("Eintrag %1 von %2 wird gelöscht ..."), ids.size());
        removed = removeAll(work, ids, &reason);
        cancelled = work.cancelledByUser();
    }
    // What is said is said over the rows that are stored.
    if (outermost && !ProgramEnd::requested()) {
        flushUpdates();
        bringBack();
    }
    // A refusal names the first of the records kept, not all of them: the
    // box stays readable and is made without a walk over them.
    const int kept = ids.size() - removed;
    const int named = qMin(kept, int(NamedAtMost));
    if (!reason.isEmpty())
        refuseRemoval(reason, rowNames(ids.mid(removed, named)), kept - named);
    else if (removed < ids.size() && outermost && cancelled)
        tellCancelled(tr("Das Löschen wurde abgebrochen: %1 von %2 Einträgen sind gelöscht, die übrigen "
                         "sind unverändert.")
                          .arg(removed)
                          .arg(ids.size()));
}

// A group of records is deleted in one transaction, so that a refusal, a
// cancel or the program's end never leaves a record half deleted, and the
// list learns of the group at once and drops its rows at the next turn.
// The first refusal stops the rest: another program holds the database
// now, and what is deleted must not depend on when it lets go.
int DalvoDBListing::removeAll(LongWork &work, const QList<int> &ids, QString *reason)
{
    int removed = 0;
    // Each group after a turn.
    if (!work.turn())
        return 0;
    while (removed < ids.size()) {
        const int end = qMin(removed + int(LongWork::MaxStepsPerTurn), ids.size());
        if (!work.step(end - removed))
            break;
        if (db && !db->beginTransaction()) {
            *reason = db->userError();
            break;
        }
        QString why;
        int next = removed;
        while (next < end && removeRecord(ids.at(next), &why)) {
            ++next;
            // Without a transaction each record stands on its own.
            if (!db)
                removed = next;
        }
        if (next < end) {
            *reason = why.isEmpty() ? tr("Unbekannter Fehler") : why;
            if (db)
                db->rollbackTransaction();
            break;
        }
        if (db && !db->commitTransaction()) {
            *reason = db->userError();
            break;
        }
        removed = end;
    }
    return removed;
}

QStringList DalvoDBListing::rowNames(const QList<int> &ids) const
{
    QHash<int, QString> names;
    for (int id : ids)
        names.insert(id, QString());
    int unnamed = names.size();
    for (QTreeWidgetItemIterator it(tree); *it && unnamed > 0; ++it) {
        bool ok = false;
        const int id = rowId(*it, &ok);
        const auto name = names.find(id);
        if (ok && name != names.end() && name->isEmpty()) {
            *name = (*it)->text(nameColumn()).trimmed();
            unnamed -= name->isEmpty() ? 0 : 1;
        }
    }
    QStringList ordered;
    for (int id : ids)
        ordered << names.value(id);
    return ordered;
}

// The refusal names the records as the list shows them, and the reason as
// the database gave it: plain text.
void DalvoDBListing::showRemoveRefusal(const QString &text)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = text;
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    request.textFormat = Qt::PlainText;
    Dialogs::show(request, this);
}

// ------------------------------------------------------------ context menu

void DalvoDBListing::contextMenuEvent(QContextMenuEvent *event)
{
    Q_UNUSED(event)
    const QTreeWidgetItem *item = tree->currentItem();
    if (!item || rowId(item) < 0)
        return;
    menu.exec(QCursor::pos());
}

// An entry does its work when it is triggered, whoever triggers it, on the
// record of the row the user stands on.
void DalvoDBListing::addMenuEntry(const QString &text, MenuChoice choice)
{
    QAction *entry = menu.addAction(text);
    entry->setData(choice);
    connect(entry, &QAction::triggered, this, [this, choice] {
        const QTreeWidgetItem *item = currentRow();
        const int id = item ? rowId(item) : -1;
        if (id >= 0)
            runMenuChoice(choice, id);
    });
}

void DalvoDBListing::runMenuChoice(int choice, int id)
{
    switch (choice) {
    case MenuEdit:
        open(id, false);
        break;
    case MenuDuplicate:
        open(id, true);
        break;
    case MenuDelete:
        if (askDelete(tr("Soll dieser Eintrag gelöscht werden ?")))
            remove(id);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ language and size

void DalvoDBListing::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug().noquote() << "languageChanged: " + title();
        fill();
    }
    QFrame::changeEvent(event);
}

QSize DalvoDBListing::sizeHint() const
{
    const QHeaderView *header = tree->header();
    int width = 10;
    for (int section = 0; section < header->count(); ++section) {
        const bool last = section == header->count() - 1;
        const bool stretches = header->sectionResizeMode(section) == QHeaderView::Stretch
            || (last && header->stretchLastSection());
        if (section == stretchedColumn)
            width += qMax(stretchedWidth, header->sectionSizeHint(section));
        else if (stretches)
            width += header->sectionSizeHint(section);
        else
            width += header->sectionSize(section);
    }
    const QSize frame = QFrame::sizeHint();
    return QSize(qMax(width, frame.width()), frame.height());
}
