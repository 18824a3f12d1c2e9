#include "widgets/TeamListing.h"

#include "db/Clock.h"
#include "db/DalvoHelpers.h"
#include "registration/MeldeListeDB.h"
#include "registration/TeamMembers.h"
#include "sheet/Skarol.h"
#include "ui/IconById.h"
#include "widgets/CategoryTexts.h"
#include "widgets/EditorOpeners.h"
#include "widgets/RecordLookup.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
const int lastColumn = 3;
}

TeamListing::TeamListing(QWidget *parent, MeldeListeDB *db, ReglementDB *rules)
    : DalvoDBListing(parent, db), rules(rules), regDB(db)
{
    tree->setRootIsDecorated(true);
    tree->sortItems(1, Qt::AscendingOrder);
    fill();
    connect(db, &MeldeListeDB::signalTeamChanged, this, &TeamListing::updateItem);
    connect(db, &MeldeListeDB::signalTeamRemoved, this, &TeamListing::updateItem);
    connect(db, &MeldeListeDB::signalStarterChanged, this, &TeamListing::updateSheetItem);
    connect(db, &MeldeListeDB::signalStarterRemoved, this, &TeamListing::updateSheetItem);
    tree->header()->setStretchLastSection(false);
    resizeColumnsToContents();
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

// The sheets of all teams are read at once and handed to their team rows
// in the order read; sheets of no team are not listed.
void TeamListing::fill()
{
    setHeader();
    tree->clear();
    DalvoDBList<ACTeamData> teams;
    if (regDB->getTeams(teams, nullptr)) {
        DalvoDBList<ACCompetitorData> sheets;
        QHash<int, QList<const ACCompetitorData *>> sheetsOfTeam;
        if (regDB->getTeamCompetitors(sheets)) {
            for (const ACCompetitorData &entry : qAsConst(sheets))
                sheetsOfTeam[entry.team.ID] << &entry;
        }
        RecordLookup lookup(regDB);
        lookup.loadAllPersons();
        CategoryTexts categories(regDB, rules);
        QList<QTreeWidgetItem *> rows;
        for (const ACTeamData &team : qAsConst(teams)) {
            QTreeWidgetItem *row = makeTeamRow(team, categories, lookup);
            for (const ACCompetitorData *entry : sheetsOfTeam.value(team.ID))
                row->addChild(makeSheetRow(*entry));
            rows << row;
        }
        addTopLevelRows(rows);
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
    auto *row = new QTreeWidgetItem(QStringList{
        team.name, QString(), QString::fromLatin1(pointsText(team.pbBest)),
        categories.text(team, lookup, Clock::today(), TeamMembers::AllMembers)});
    finishRow(row, team.ID);
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return row;
}

QTreeWidgetItem *TeamListing::makeSheetRow(const ACCompetitorData &entry)
{
    auto *row = new QTreeWidgetItem(QStringList{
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
    ACTeamData team;
    const bool read = regDB->getTeam(team, ID);
    QTreeWidgetItem *old = topLevelRow(ID);
    if (read && old) {
        QTreeWidgetItem *row = addTeamItem(team);
        copyTexts(row, old);
        delete row;
    } else if (read) {
        addTeamItem(team);
    } else {
        delete old;
    }
    itemClicked();
}

void TeamListing::updateSheetItem(int ID)
{
    ACCompetitorData entry;
    const bool read = regDB->getACCompetitor(entry, ID);
    QTreeWidgetItem *teamRow = nullptr;
    QTreeWidgetItem *old = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int id = rowId(*it);
        if (read && entry.team.ID > 0 && id == entry.team.ID)
            teamRow = *it;
        if (id == -ID)
            old = *it;
    }
    if (!read || !teamRow) {
        delete old;
        itemClicked();
        return;
    }
    QTreeWidgetItem *row = addSheetItem(entry, teamRow);
    if (old && old->parent() == teamRow) {
        copyTexts(row, old);
        delete row;
    } else {
        delete old;
    }
    itemClicked();
}

// ------------------------------------------------------------ selection

void TeamListing::selectedTeamIds(QList<int> &ids)
{
    ids.clear();
    for (int id : selectedIds(true)) {
        if (id > 0)
            ids << id;
    }
}

void TeamListing::selectedSheetIds(QList<int> &ids)
{
    ids.clear();
    for (int id : selectedIds(true)) {
        if (id < 0)
            ids << -id;
    }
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

void TeamListing::remove(int id)
{
    const bool removed = id < 0 ? regDB->removeStarter(-id) : regDB->removeTeam(id);
    if (!removed)
        showRemoveRefusal(tr("Löschen nicht möglich:\n") + regDB->lastError());
}

void TeamListing::arrangeColumns()
{
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}
