/*
 * Fills a tree with one row per club and keeps it in step with the database. A full fill reads the
 * clubs in pages and adds the rows in one go, while change and removal signals queue ids that
 * applyUpdates later reads one by one. Both ways build their rows in makeRow, which stores the
 * club's ID in column 0.
 */
#include "widgets/VereinListing.h"

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "sheet/Skarol.h"
#include "ui/IconById.h"
#include "widgets/EditorOpeners.h"
#include "widgets/ListRow.h"
#include "files/LongWork.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>

namespace {
// Must stay the position of the fourth label in setHeader; makeRow's texts fill columns 0 to 2.
const int logoColumn = 3;
}

VereinListing::VereinListing(QWidget *parent, AddressDB *db) : DalvoDBListing(parent, db)
{
    tree->sortItems(0, Qt::AscendingOrder);
    tree->header()->setStretchLastSection(false);
    fill();
    // One handler serves changes and removals, since applyUpdates finds out by reading whether the
    // club still exists.
    const auto clubs = [this](const RecordIds &ids) { queueUpdates(0, ids); };
    connect(db, &AddressDB::signalVereinChanged, this, clubs);
    connect(db, &AddressDB::signalVereinRemoved, this, clubs);
    stretchColumn(0);
}

QString VereinListing::title()
{
    return tr("Vereine");
}

QString VereinListing::countText(int count)
{
    return tr("%n Vereine", nullptr, count);
}

QIcon VereinListing::icon()
{
    return iconById(76);
}

void VereinListing::setHeader()
{
    tree->setHeaderLabels({tr("Vereinsname"), AddressDB::fieldLabel(17),
                           Skarol::labelText(10).remove(QLatin1Char(':')), tr("Logo")});
}

void VereinListing::fill()
{
    setHeader();
    fillItems();
    DalvoDBListing::fill();
}

// A page of clubs at a time, logos and all.
void VereinListing::fillItems()
{
    const FillWork filling(this);
    clearRows();
    QList<QTreeWidgetItem *> rows;
    const bool whole = readPages<Club>(
        [this](DalvoDBList<Club> &page, int after) { return db->getVereineAfter(page, after, PageRows); },
        [&rows, this](const Club &club) { rows << makeRow(club); });
    // The rows belong to no tree until added, so after an incomplete read they must be deleted
    // here.
    if (whole)
        addTopLevelRows(rows);
    else
        LongWork::deleteEach(rows);
}

QTreeWidgetItem *VereinListing::makeRow(const Club &club)
{
    auto *row = new ListRow(QStringList{club.Name, club.Nation, club.Verband}, QTreeWidgetItem::UserType);
    const QPixmap logo = club.logo.pixmap();
    if (logo.isNull())
        row->setText(logoColumn, QStringLiteral(" "));
    else
        row->setIcon(logoColumn, QIcon(logo));
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, Qt::UserRole, club.ID);
    const QSize strut = QApplication::globalStrut();
    // A strut height of 10 sets no size hint, 11 does.
    if (strut.height() > 10)
        row->setData(2, Qt::SizeHintRole, strut);
    return row;
}

QTreeWidgetItem *VereinListing::fillItem(const Club &club)
{
    QTreeWidgetItem *row = makeRow(club);
    tree->addTopLevelItem(row);
    return row;
}

void VereinListing::updateItem(int ID)
{
    queueUpdate(0, ID);
    flushUpdates();
}

// A group is a few dozen clubs: each is read on its own.
void VereinListing::applyUpdates(int kind, const QList<int> &ids)
{
    applyEach(kind, ids, [this](int id) {
        Club club;
        const RecordRead read = db->getVerein(club, id);
        // A failed read leaves the old row alone; only a read that worked but found no club passes
        // null.
        if (!read.failed())
            replaceRow(batchRow(id), read.found() ? makeRow(club) : nullptr);
        return read;
    });
}

void VereinListing::neu()
{
    open(0, false);
}

DalvoDialog *VereinListing::open(int id, bool copy)
{
    EditorOpeners *openers = EditorOpeners::instance();
    // Null when no EditorOpeners instance exists, so neu() then opens nothing.
    return openers ? openers->openClubEditor(db, nullptr, id, copy) : nullptr;
}

bool VereinListing::removeRecord(int id, QString *reason)
{
    // reason is written only on failure and must point to a string then.
    if (db->removeVerein(id))
        return true;
    *reason = db->userError();
    return false;
}
