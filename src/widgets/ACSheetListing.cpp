#include "widgets/ACSheetListing.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "registration/TeamMembers.h"
#include "sheet/Skarol.h"
#include "widgets/CategoryTexts.h"
#include "widgets/EditorOpeners.h"
#include "widgets/ListRow.h"
#include "widgets/RecordLookup.h"
#include "files/LongWork.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <utility>

namespace {

const char *const sortKey = "Sk_Favorite_%d"; // literally, unformatted
const int favoriteColumn = 4;

} // namespace

// What the rows of one fill (or one rebuilt row) share: the records read
// once, the categories computed once, the favourite marks.
struct ACSheetListing::RowContext
{
    RowContext(MeldeListeDB *db, ReglementDB *rules) : lookup(db), categories(db, rules) {}
    RecordLookup lookup;
    CategoryTexts categories;
    QDate today = Clock::today();
    QSet<int> favorites;
};

ACSheetListing::ACSheetListing(QWidget *parent, MeldeListeDB *db, ReglementDB *rules,
                               bool startNumberColumn, bool favourites)
    : DalvoDBListing(parent, db), regDB(db), rules(rules)
{
    Q_UNUSED(startNumberColumn)
    Q_UNUSED(favourites)
    // Sorting the empty tree first lets the fill sort its rows only once.
    tree->sortItems(0, Qt::AscendingOrder);
    tree->header()->setStretchLastSection(false);
    fill();
    const auto sheets = [this](const RecordIds &ids) { queueUpdates(0, ids); };
    connect(db, &MeldeListeDB::signalStarterChanged, this, sheets);
    connect(db, &MeldeListeDB::signalStarterRemoved, this, sheets);
    connect(tree->header(), &QHeaderView::sectionClicked, this, &ACSheetListing::columSelected);
    // A choice that could not be read sorts as the tree does.
    bool sorted = false;
    if (!favoritesSorted(sorted))
        qWarning("ACSheetListing: sort choice not read: %s", qUtf8Printable(DalvoProps::instance()->lastError()));
    if (sorted)
        tree->header()->setSortIndicator(favoriteColumn, Qt::DescendingOrder);
    QTimer::singleShot(100, this, &ACSheetListing::arrangeColumns);
}

ACSheetListing::~ACSheetListing() = default;

QString ACSheetListing::title()
{
    return Skarol::labelText(0);
}

QString ACSheetListing::countText(int count)
{
    return tr("%n Skarol", nullptr, count);
}

QString ACSheetListing::favoriteKey(int id)
{
    return QString::fromLatin1(MeldeListeDB::favoriteKey(id));
}

// ------------------------------------------------------------ rows

void ACSheetListing::setHeader()
{
    tree->setHeaderLabels({Skarol::labelText(44), Skarol::labelText(15), Skarol::labelText(43),
                           Skarol::labelText(45), tr("sort")});
}

// The sheets are read a page at a time, and the persons their categories
// are computed from before them (and the teams whose members a club's
// sheets are found by).
void ACSheetListing::fill()
{
    setHeader();
    {
        const FillWork filling(this);
        clearRows();
        RowContext context(regDB, rules);
        const auto turn = [this] { return fillTurn(); };
        QList<QTreeWidgetItem *> rows;
        const bool whole = (clubFilter == 0 || context.lookup.loadAllTeams(turn))
            && context.lookup.loadAllPersons(turn)
            && readPages<ACCompetitorData>(
                [this, &context](DalvoDBList<ACCompetitorData> &page, int after) {
                    if (!regDB->getACCompetitorsAfter(page, after, PageRows))
                        return false;
                    loadFavorites(context, page);
                    return true;
                },
                [&](const ACCompetitorData &entry) {
                    if (QTreeWidgetItem *row = makeRow(entry, context))
                        rows << row;
                });
        if (whole && context.lookup.unreadCount() == 0)
            addTopLevelRows(rows);
        else
            LongWork::deleteEach(rows);
        // Rows whose members could not be read would show a wrong category,
        // or be left out by the club filter.
        if (whole && context.lookup.unreadCount() > 0)
            noteUnread(context.lookup.unreadReason());
        context.lookup.letGo();
    }
    DalvoDBListing::fill();
}

// The marks of a page of sheets, looked up by their keys.
void ACSheetListing::loadFavorites(RowContext &context, const QList<ACCompetitorData> &page)
{
    QList<QByteArray> keys;
    keys.reserve(page.size());
    for (const ACCompetitorData &entry : page)
        keys << MeldeListeDB::favoriteKey(entry.ID);
    QHash<QString, QString> marks;
    // Marks that could not be read are not shown; none is stored from that.
    if (!DalvoProps::instance()->valuesOf(keys, marks))
        qWarning("ACSheetListing: favourite marks not read: %s", qUtf8Printable(DalvoProps::instance()->lastError()));
    const QString prefix = QLatin1String(MeldeListeDB::favoritePrefix);
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it) {
        bool number = false;
        const int id = it.key().mid(prefix.size()).toInt(&number);
        if (number && stringToInt(it.value()) != 0)
            context.favorites.insert(id);
    }
}

void ACSheetListing::loadFavorite(RowContext &context, int id)
{
    // A mark that could not be read is not shown, as in a whole fill.
    bool favorite = false;
    if (!isFavorite(id, favorite))
        qWarning("ACSheetListing: favourite mark not read: %s", qUtf8Printable(DalvoProps::instance()->lastError()));
    if (favorite)
        context.favorites.insert(id);
}

QTreeWidgetItem *ACSheetListing::fillItem(const ACCompetitorData &entry)
{
    RowContext context(regDB, rules);
    loadFavorite(context, entry.ID);
    QTreeWidgetItem *row = makeRow(entry, context);
    if (row)
        tree->addTopLevelItem(row);
    return row;
}

QTreeWidgetItem *ACSheetListing::makeRow(const ACCompetitorData &entry, RowContext &context)
{
    if (clubFilter != 0 && !passesClubFilter(entry, context.lookup))
        return nullptr;
    const QStringList texts = {
        entry.name,
        context.categories.text(entry.team, context.lookup, context.today, TeamMembers::Athletes),
        rightAligned(pointsText(entry.given), 6),
        hexText(entry.figures.checksum()),
        context.favorites.contains(entry.ID) ? QStringLiteral("*") : QString(),
    };
    auto *row = new ListRow(texts);
    for (int col = 2; col <= favoriteColumn; ++col)
        row->setData(col, Qt::TextAlignmentRole, int(Qt::AlignCenter));
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, Qt::UserRole, entry.ID);
    row->setData(favoriteColumn, Qt::SizeHintRole, QApplication::globalStrut());
    return row;
}

// A sheet of another club is hidden; any other sheet is shown when one of
// its athletes or substitutes (those of its stored team included) belongs
// to the filter club.
bool ACSheetListing::passesClubFilter(const ACCompetitorData &entry, RecordLookup &lookup)
{
    const int club = entry.getClubID();
    if (club > 0 && club != clubFilter)
        return false;
    QList<int> members = entry.team.athletes + entry.team.substitutes;
    if (entry.team.ID > 0) {
        if (const ACTeamData *stored = lookup.team(entry.team.ID))
            members << stored->athletes << stored->substitutes;
    }
    for (const Athlete *person : lookup.persons(members)) {
        if (person->clubID == clubFilter)
            return true;
    }
    return false;
}

void ACSheetListing::updateItem(int ID)
{
    queueUpdate(0, ID);
    flushUpdates();
}

// A changed sheet's new row keeps the old row's check mark; a sheet new to
// the list arrives checked. A group is a few dozen sheets, read together
// with their favourite marks and the athletes their categories come from.
void ACSheetListing::applyUpdates(int kind, const QList<int> &ids)
{
    RowContext context(regDB, rules);
    applyEachRead<ACCompetitorData>(
        kind, ids,
        [&](DalvoDBList<ACCompetitorData> &entries) {
            if (!regDB->getACCompetitorsOf(entries, ids))
                return false;
            loadFavorites(context, entries);
            QList<int> athletes;
            for (const ACCompetitorData &entry : qAsConst(entries))
                athletes << entry.team.athletes;
            context.lookup.readPersons(athletes);
            return true;
        },
        [&](int id, const ACCompetitorData *entry) {
            const int unreadBefore = context.lookup.unreadCount();
            std::unique_ptr<QTreeWidgetItem> row(entry ? makeRow(*entry, context) : nullptr);
            if (context.lookup.unreadCount() != unreadBefore)
                return RecordRead(RecordRead::Failed);
            replaceRow(batchRow(id), row.release(), Qt::Checked);
            return RecordRead(entry ? RecordRead::Found : RecordRead::Missing);
        });
}

void ACSheetListing::setSingleVerein(int ID)
{
    clubFilter = ID;
    fill();
}

// ------------------------------------------------------------ favourites

bool ACSheetListing::isFavorite(int id, bool &favorite)
{
    const StoredSetting mark = DalvoProps::instance()->read(favoriteKey(id).toLatin1().constData());
    favorite = mark.intOr(0) != 0;
    return mark.isRead();
}

bool ACSheetListing::setFavorite(int id, bool on)
{
    return DalvoProps::instance()->setInt(favoriteKey(id).toLatin1().constData(), on ? 1 : 0);
}

bool ACSheetListing::favoritesSorted(bool &sorted)
{
    const StoredSetting choice = DalvoProps::instance()->read(sortKey);
    sorted = choice.intOr(0) != 0;
    return choice.isRead();
}

// The list stays sorted as clicked for this run when the choice cannot be
// stored, nor read to know whether it must be; the user is told that the
// next start sorts as before.
void ACSheetListing::columSelected(int col)
{
    const bool byFavorites = col == tree->header()->count() - 1;
    bool stored = false;
    if (!favoritesSorted(stored)
        || (byFavorites != stored && !DalvoProps::instance()->setInt(sortKey, byFavorites ? 1 : 0)))
        DalvoProps::tellNotStored(this);
}

void ACSheetListing::itemDoubleClicked(QTreeWidgetItem *item, int col)
{
    if (col != item->columnCount() - 1) {
        DalvoDBListing::itemDoubleClicked(item, col);
        return;
    }
    const bool on = item->text(col).isEmpty();
    if (!setFavorite(rowId(item), on)) {
        DalvoProps::tellNotStored(this);
        return;
    }
    item->setText(col, on ? QStringLiteral("*") : QString());
}

// ------------------------------------------------------------ opening and deleting

void ACSheetListing::neu()
{
    open(0, false);
}

DalvoDialog *ACSheetListing::open(int id, bool copy)
{
    EditorOpeners *openers = EditorOpeners::instance();
    return openers ? openers->openSheetEditor(regDB, rules, id, copy, false) : nullptr;
}

bool ACSheetListing::removeRecord(int id, QString *reason)
{
    if (regDB->removeStarter(id))
        return true;
    *reason = regDB->userError();
    return false;
}

void ACSheetListing::arrangeColumns()
{
    tree->header()->setStretchLastSection(false);
    stretchColumn(0);
}
