/*
 * Fills a tree with one checkable row per person and keeps the rows in step with the database. A
 * full fill loads the clubs, reads the persons in pages, builds the rows outside the tree and adds
 * them only when all of it was read. Later changes come in as signals, are queued by kind and
 * return through applyUpdates, which remakes the rows of persons or rewrites the club texts. Both
 * ways build rows in makeRow, which applies the club filter and notes each person under the club
 * in personsOfClub; the club updates find their rows by that index.
 */
#include "widgets/SportlerListing.h"

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "sheet/Skarol.h"
#include "ui/IconById.h"
#include "widgets/EditorOpeners.h"
#include "widgets/ListRow.h"
#include "widgets/RecordLookup.h"
#include "files/LongWork.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <utility>

namespace {

const int rowType = QTreeWidgetItem::UserType;
const int clubColumn = 3;
const int lastColumn = 7;
// Tells the queued ids apart: a person and a club may have the same number.
enum Kind { PersonKind, ClubKind };

QString marker(bool set)
{
    return set ? QStringLiteral(" *") : QString();
}

} // namespace

SportlerListing::SportlerListing(QWidget *parent, AddressDB *db) : DalvoDBListing(parent, db)
{
    // The header first: a sort column the tree does not have yet would
    // be lost when the columns come.
    setHeader();
    tree->sortItems(1, Qt::AscendingOrder);
    tree->header()->setStretchLastSection(false);
    fill();
    // The signals only queue their ids; updateItem and vereinChanged queue and then flush at once.
    const auto person = [this](const RecordIds &ids) { queueUpdates(PersonKind, ids); };
    const auto club = [this](const RecordIds &ids) { queueUpdates(ClubKind, ids); };
    connect(db, &AddressDB::signalSportlerChanged, this, person);
    connect(db, &AddressDB::signalSportlerRemoved, this, person);
    connect(db, &AddressDB::signalVereinChanged, this, club);
    connect(db, &AddressDB::signalVereinRemoved, this, club);
    stretchColumn(1);
}

QString SportlerListing::title()
{
    return tr("Personen");
}

QString SportlerListing::countText(int count)
{
    return tr("%n Personen", nullptr, count);
}

QIcon SportlerListing::icon()
{
    return iconById(77);
}

void SportlerListing::setHeader()
{
    tree->setHeaderLabels({Skarol::labelText(4), AddressDB::fieldLabel(16), AddressDB::fieldLabel(15),
                           Skarol::labelText(11), AddressDB::fieldLabel(17), QString(), QString(),
                           QString()});
    QTreeWidgetItem *header = tree->headerItem();
    header->setIcon(5, iconById(78));
    header->setIcon(6, iconById(79));
    header->setIcon(7, iconById(80));
}

void SportlerListing::fill()
{
    setHeader();
    fillItems();
    DalvoDBListing::fill();
}

// Clubs are read once for all rows, a page at a time.
void SportlerListing::fillItems()
{
    const FillWork filling(this);
    clearRows();
    LongWork::letGo(personsOfClub);
    RecordLookup lookup(db);
    QList<QTreeWidgetItem *> rows;
    // The clubs come first, as makeRow takes the club's name from the lookup; when loading them
    // stops early, no person is read.
    const bool whole = lookup.loadAllClubs([this] { return fillTurn(); }) && readPages<Athlete>(
        [this](DalvoDBList<Athlete> &page, int after) { return db->getPersonsAfter(page, after, PageRows); },
        [&](const Athlete &person) {
            if (QTreeWidgetItem *row = makeRow(person, lookup))
                rows << row;
        });
    // All rows or none: a fill broken off, or one with a club that could not be read, leaves the
    // tree empty. The rows are not yet in the tree then, so they are deleted here.
    if (whole && lookup.unreadCount() == 0)
        addTopLevelRows(rows);
    else
        LongWork::deleteEach(rows);
    // Rows of persons whose club could not be read would show no club.
    if (whole && lookup.unreadCount() > 0)
        noteUnread(lookup.unreadReason());
    lookup.letGo();
}

QTreeWidgetItem *SportlerListing::makeRow(const Athlete &person, RecordLookup &lookup)
{
    // A filter of 0 lets everyone through. With singleClub 5, a person of club 7 gets no row and
    // is not noted in personsOfClub; callers must expect null.
    if (singleClub != 0 && singleClub != person.clubID)
        return nullptr;
    auto *row = new ListRow(
        QStringList{person.uciId, person.displayName(), person.birthDateText(true),
                    lookup.clubName(person.clubID), person.Nation, marker(person.isAthlete()),
                    marker(person.isCommissaire()), marker(person.isResponsible())},
        rowType);
    row->setData(2, Qt::TextAlignmentRole, int(Qt::AlignCenter));
    // The club's id is kept beside its name, so that showClubNames can tell whether the row still
    // belongs to the club.
    row->setData(clubColumn, Qt::UserRole, person.clubID);
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, Qt::UserRole, person.ID);
    row->setData(lastColumn, Qt::SizeHintRole, QApplication::globalStrut());
    // Only adds: a person who moves from club 3 to club 5 is then noted under both, until
    // showClubNames next goes through club 3.
    personsOfClub[person.clubID].insert(person.ID);
    return row;
}

QTreeWidgetItem *SportlerListing::addItem(const Athlete &person)
{
    RecordLookup lookup(db);
    QTreeWidgetItem *row = makeRow(person, lookup);
    if (row)
        tree->addTopLevelItem(row);
    return row;
}

void SportlerListing::updateItem(int ID)
{
    queueUpdate(PersonKind, ID);
    flushUpdates();
}

void SportlerListing::vereinChanged(int ID)
{
    queueUpdate(ClubKind, ID);
    flushUpdates();
}

void SportlerListing::applyUpdates(int kind, const QList<int> &ids)
{
    if (kind == PersonKind)
        applyPersonUpdates(ids);
    else
        showClubNames(ids);
}

// A group is a few dozen persons, read together; a club's name is read once.
void SportlerListing::applyPersonUpdates(const QList<int> &ids)
{
    RecordLookup lookup(db);
    applyEachRead<Athlete>(
        PersonKind, ids, [&](DalvoDBList<Athlete> &persons) { return db->getPersonsOf(persons, ids); },
        [&](int id, const Athlete *person) {
            // The lookup counts the clubs it could not read. A count that grew while this row was
            // made means its club text cannot be relied on: the new row is destroyed and the shown
            // one is not replaced.
            const int unreadBefore = lookup.unreadCount();
            std::unique_ptr<QTreeWidgetItem> row(person ? makeRow(*person, lookup) : nullptr);
            if (lookup.unreadCount() != unreadBefore)
                return RecordRead(RecordRead::Failed);
            // The new row is null when the person is gone or the filter hides them. A hidden
            // person still counts as found, since the read itself succeeded.
            replaceRow(batchRow(id), row.release());
            return RecordRead(person ? RecordRead::Found : RecordRead::Missing);
        });
}

// The club column of the clubs' persons follows their new names; a gone
// club leaves it empty. A group of clubs costs the rows of their persons,
// found by the persons' ids; a person whose row has gone, or shows another
// club now, is forgotten there.
void SportlerListing::showClubNames(const QList<int> &ids)
{
    QHash<int, QString> names;
    applyEach(ClubKind, ids, [&](int id) {
        Club club;
        const RecordRead read = db->getVerein(club, id);
        // A club whose read failed is left out of names, so its rows keep the text they show.
        if (!read.failed())
            names.insert(id, read.found() ? club.Name : QString());
        return read;
    });
    for (auto name = names.constBegin(); name != names.constEnd(); ++name) {
        const int club = name.key();
        const auto persons = personsOfClub.find(club);
        if (persons == personsOfClub.end())
            continue;
        // Erasing gives the next position, so the loop steps on by itself only past persons it
        // keeps.
        for (auto person = persons->begin(); person != persons->end();) {
            QTreeWidgetItem *row = batchRow(*person);
            if (!row || row->data(clubColumn, Qt::UserRole).toInt() != club) {
                person = persons->erase(person);
                continue;
            }
            if (row->text(clubColumn) != name.value())
                changeRow(row, [&] { row->setText(clubColumn, name.value()); });
            ++person;
        }
        // Done after the inner loop, which still needs the set; the outer loop runs over names and
        // is not disturbed.
        if (persons->isEmpty())
            personsOfClub.erase(persons);
    }
}

void SportlerListing::setSingleVerein(int ID)
{
    // Set before the fill, because makeRow reads it for each person; 0 shows all clubs again.
    singleClub = ID;
    fillItems();
    // The fill counted the marks of its rows.
    itemClicked();
}

void SportlerListing::neu()
{
    open(0, false);
}

DalvoDialog *SportlerListing::open(int id, bool copy)
{
    EditorOpeners *openers = EditorOpeners::instance();
    // The club filter goes along to the editor, for a new person (id 0) as for a stored one.
    // Without an EditorOpeners instance nothing opens and the result is null.
    return openers ? openers->openPersonEditor(db, nullptr, id, copy, singleClub) : nullptr;
}

bool SportlerListing::removeRecord(int id, QString *reason)
{
    // The reason is written only on failure; after a success it stays as the caller passed it.
    if (db->removeSportler(id))
        return true;
    *reason = db->userError();
    return false;
}
