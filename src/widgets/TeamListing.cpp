#include "widgets/TeamListing.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "registration/MeldeListeDB.h"
#include "registration/TeamMembers.h"
#include "sheet/Skarol.h"
#include "ui/IconById.h"
#include "widgets/CategoryTexts.h"
#include "widgets/EditorOpeners.h"
#include "widgets/ListRow.h"
#include "widgets/RecordLookup.h"
#include "files/LongWork.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <utility>

namespace {
const int lastColumn = 3;
// Teams first: a sheet's row goes under its team's row.
enum Kind { TeamKind, SheetKind };
}

TeamListing::TeamListing(QWidget *parent, MeldeListeDB *db, ReglementDB *rules)
    : DalvoDBListing(parent, db), rules(rules), regDB(db)
{
    tree->setRootIsDecorated(true);
    // The header first: a sort column the tree does not have yet would
    // be lost when the columns come.
    setHeader();
    tree->sortItems(1, Qt::AscendingOrder);
    tree->header()->setStretchLastSection(false);
    fill();
    const auto team = [this](const RecordIds &ids) { queueUpdates(TeamKind, ids); };
    const auto sheet = [this](const RecordIds &ids) { queueUpdates(SheetKind, ids); };
    connect(db, &MeldeListeDB::signalTeamChanged, this, team);
    connect(db, &MeldeListeDB::signalTeamRemoved, this, team);
    connect(db, &MeldeListeDB::signalStarterChanged, this, sheet);
    connect(db, &MeldeListeDB::signalStarterRemoved, this, sheet);
    tree->setColumnWidth(lastColumn, 2 * tree->columnWidth(lastColumn));
    QTimer::singleShot(100, this, &TeamListing::arrangeColumns);
}

QString TeamListing::title()
{
    return tr("Teams");
}

QString TeamListing::countText(int count)
{
    return tr("%n Teams", nullptr, count);
}

QIcon TeamListing::icon()
{
    return iconById(82);
}

QString TeamListing::childName()
{
    return Skarol::labelText(0);
}

QString TeamListing::childCountText(int count)
{
    return tr("%n Skarol", nullptr, count);
}

// ------------------------------------------------------------ rows

void TeamListing::setHeader()
{
    tree->setHeaderLabels({
        AddressDB::fieldLabel(16) + QStringLiteral(" /\n  ") + Skarol::labelText(44),
        QStringLiteral("\n  ") + Skarol::labelText(45),
        Skarol::labelText(6) + QStringLiteral(" /\n  ") + Skarol::labelText(43),
        Skarol::labelText(15),
    });
}

// The sheets of all teams are read first and handed to their team rows in
// the order read; sheets of no team are not listed. Sheets, the persons the
// teams' categories are computed from, and the teams are read a page at a
// time.
void TeamListing::fill()
{
    setHeader();
    {
        const FillWork filling(this);
        clearRows();
        // The sheets stay where the list put them as it grows.
        DalvoDBList<ACCompetitorData> sheets;
        QHash<int, QList<const ACCompetitorData *>> sheetsOfTeam;
        RecordLookup lookup(regDB);
        CategoryTexts categories(regDB, rules);
        QList<QTreeWidgetItem *> rows;
        // Teams without their sheets would look empty: both are read, or none.
        const bool whole = readPages<ACCompetitorData>(
                               [this](DalvoDBList<ACCompetitorData> &page, int after) {
                                   return regDB->getTeamCompetitorsAfter(page, after, PageRows);
                               },
                               [&](const ACCompetitorData &entry) {
                                   sheets << entry;
                                   sheetsOfTeam[entry.team.ID] << &sheets.last();
                               })
            && lookup.loadAllPersons([this] { return fillTurn(); })
            && readPages<ACTeamData>(
                [this](DalvoDBList<ACTeamData> &page, int after) {
                    return regDB->getTeamsAfter(page, after, PageRows);
                },
                [&](const ACTeamData &team) {
                    QTreeWidgetItem *row = makeTeamRow(team, categories, lookup);
                    for (const ACCompetitorData *entry : sheetsOfTeam.value(team.ID))
                        row->addChild(makeSheetRow(*entry));
                    rows << row;
                });
        if (whole && lookup.unreadCount() == 0)
            addTopLevelRows(rows);
        else
            LongWork::deleteEach(rows);
        // Rows of teams whose members could not be read would show a wrong
        // category.
        if (whole && lookup.unreadCount() > 0)
            noteUnread(lookup.unreadReason());
        LongWork::letGo(sheetsOfTeam);
        LongWork::letGo(sheets);
        lookup.letGo();
    }
    DalvoDBListing::fill();
}

void TeamListing::finishRow(QTreeWidgetItem *row, int id)
{
    row->setData(1, Qt::TextAlignmentRole, int(Qt::AlignCenter));
    row->setData(2, Qt::TextAlignmentRole, int(Qt::AlignCenter));
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, Qt::UserRole, id);
    row->setData(lastColumn, Qt::SizeHintRole, QApplication::globalStrut());
}

QTreeWidgetItem *TeamListing::makeTeamRow(const ACTeamData &team, CategoryTexts &categories,
                                          RecordLookup &lookup)
{
    auto *row = new ListRow(QStringList{
        team.name, QString(), QString::fromLatin1(pointsText(team.pbBest)),
        categories.text(team, lookup, Clock::today(), TeamMembers::AllMembers)});
    finishRow(row, team.ID);
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return row;
}

QTreeWidgetItem *TeamListing::makeSheetRow(const ACCompetitorData &entry)
{
    auto *row = new ListRow(QStringList{
        entry.name, hexText(entry.figures.checksum()), rightAligned(pointsText(entry.given), 11), QString()});
    finishRow(row, -entry.ID);
    return row;
}

QTreeWidgetItem *TeamListing::addTeamItem(const ACTeamData &team)
{
    RecordLookup lookup(regDB);
    CategoryTexts categories(regDB, rules);
    QTreeWidgetItem *row = makeTeamRow(team, categories, lookup);
    tree->addTopLevelItem(row);
    return row;
}

QTreeWidgetItem *TeamListing::addSheetItem(const ACCompetitorData &entry, QTreeWidgetItem *parent)
{
    QTreeWidgetItem *row = makeSheetRow(entry);
    parent->addChild(row);
    return row;
}

void TeamListing::copyTexts(const QTreeWidgetItem *from, QTreeWidgetItem *to)
{
    for (int col = 0; col < from->columnCount(); ++col)
        to->setText(col, from->text(col));
}

// ------------------------------------------------------------ following the database

void TeamListing::updateItem(int ID)
{
    queueUpdate(TeamKind, ID);
    flushUpdates();
}

void TeamListing::updateSheetItem(int ID)
{
    queueUpdate(SheetKind, ID);
    flushUpdates();
}

void TeamListing::applyUpdates(int kind, const QList<int> &ids)
{
    if (kind == TeamKind)
        applyTeamUpdates(ids);
    else
        applySheetUpdates(ids);
}

// A changed team keeps its row, with its check mark and its sheets; a new
// team comes without sheets, which follow as each of them is next changed.
// A group is a few dozen teams: each is read on its own, as are the persons
// of its row.
void TeamListing::applyTeamUpdates(const QList<int> &ids)
{
    RecordLookup lookup(regDB);
    CategoryTexts categories(regDB, rules);
    applyEach(TeamKind, ids, [&](int id) {
        ACTeamData team;
        const RecordRead read = regDB->getTeam(team, id);
        if (read.failed())
            return read;
        QTreeWidgetItem *old = batchRow(id);
        if (read.missing()) {
            dropRow(old);
            return read;
        }
        const int unreadBefore = lookup.unreadCount();
        std::unique_ptr<QTreeWidgetItem> row(makeTeamRow(team, categories, lookup));
        if (lookup.unreadCount() != unreadBefore)
            return RecordRead(RecordRead::Failed);
        if (old) {
            changeRow(old, [&] { copyTexts(row.get(), old); });
        } else {
            putRow(row.release());
        }
        return read;
    });
}

// A sheet that stays with its team keeps its row; one that moved to
// another team arrives there unchecked; one of no team has no row. Only
// the sheets that name a team of the list are read in full: an import of
// thousands of sheets without a team costs the list a look at their team
// ids, not their rows.
void TeamListing::applySheetUpdates(const QList<int> &ids)
{
    const auto read = [&](DalvoDBList<ACCompetitorData> &entries) {
        QHash<int, int> teamOf;
        if (!regDB->getTeamIdsOf(ids, teamOf))
            return false;
        QList<int> listed;
        for (auto sheet = teamOf.constBegin(); sheet != teamOf.constEnd(); ++sheet) {
            if (sheet.value() > 0 && batchRow(sheet.value()))
                listed << sheet.key();
        }
        return regDB->getACCompetitorsOf(entries, listed);
    };
    // A sheet not read is one of no team of the list, or not stored: its
    // row, if it has one, goes.
    applyEachRead<ACCompetitorData>(
        SheetKind, ids, read,
        [this](int id, const ACCompetitorData *entry) {
            const RecordRead read(entry ? RecordRead::Found : RecordRead::Missing);
            QTreeWidgetItem *teamRow = entry && entry->team.ID > 0 ? batchRow(entry->team.ID) : nullptr;
            QTreeWidgetItem *old = batchRow(-id);
            if (!teamRow) {
                dropRow(old);
                return read;
            }
            if (old && old->parent() == teamRow) {
                const std::unique_ptr<QTreeWidgetItem> row(makeSheetRow(*entry));
                changeRow(old, [&] { copyTexts(row.get(), old); });
                return read;
            }
            dropRow(old);
            putRow(makeSheetRow(*entry), teamRow);
            return read;
        });
}

// ------------------------------------------------------------ selection

bool TeamListing::selectedTeamIds(QList<int> *ids)
{
    ids->clear();
    const std::optional<QList<int>> selected = selectedIds(true);
    if (!selected)
        return false;
    for (int id : *selected) {
        if (id > 0)
            *ids << id;
    }
    return true;
}

bool TeamListing::selectedSheetIds(LongWork &work, QList<int> *ids)
{
    ids->clear();
    const std::optional<QList<int>> selected = selectedIds(true, work);
    if (!selected)
        return false;
    for (int id : *selected) {
        if (id < 0)
            *ids << -id;
    }
    return true;
}

// ------------------------------------------------------------ opening and deleting

void TeamListing::neu()
{
    EditorOpeners *openers = EditorOpeners::instance();
    if (!openers)
        return;
    if (currentId() < 0)
        openers->openSheetEditor(regDB, rules, 0, false, false);
    else
        openers->openTeamEditor(regDB, rules, 0, false);
}

DalvoDialog *TeamListing::open(int id, bool copy)
{
    EditorOpeners *openers = EditorOpeners::instance();
    if (!openers)
        return nullptr;
    if (id < 0)
        return openers->openSheetEditor(regDB, rules, -id, copy, false);
    return openers->openTeamEditor(regDB, rules, id, copy);
}

bool TeamListing::removeRecord(int id, QString *reason)
{
    if (id < 0 ? regDB->removeStarter(-id) : regDB->removeTeam(id))
        return true;
    *reason = regDB->userError();
    return false;
}

void TeamListing::arrangeColumns()
{
    tree->header()->setStretchLastSection(false);
    stretchColumn(0);
}
