#include "widgets/SportlerListing.h"

#include "db/AddressDB.h"
#include "db/DalvoDBList.h"
#include "sheet/Skarol.h"
#include "ui/IconById.h"
#include "widgets/EditorOpeners.h"
#include "widgets/RecordLookup.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

const int rowType = QTreeWidgetItem::UserType;
const int lastColumn = 7;

QString marker(bool set)
{
    return set ? QStringLiteral(" *") : QString();
}

} // namespace

SportlerListing::SportlerListing(QWidget *parent, AddressDB *db) : DalvoDBListing(parent, db)
{
    tree->sortItems(1, Qt::AscendingOrder);
    fill();
    connect(db, &AddressDB::signalSportlerChanged, this, &SportlerListing::updateItem);
    connect(db, &AddressDB::signalSportlerRemoved, this, &SportlerListing::updateItem);
    connect(db, &AddressDB::signalSportlerRemoved, this, &SportlerListing::itemClicked);
    connect(db, &AddressDB::signalVereinChanged, this, &SportlerListing::vereinChanged);
    connect(db, &AddressDB::signalVereinRemoved, this, &SportlerListing::vereinChanged);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    resizeColumnsToContents();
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

// Clubs are read once for all rows.
void SportlerListing::fillItems()
{
    tree->clear();
    DalvoDBList<Athlete> persons;
    if (!db->getPersons(persons, nullptr, 0))
        return;
    RecordLookup lookup(db);
    lookup.loadAllClubs();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(persons.size());
    for (const Athlete &person : qAsConst(persons)) {
        if (QTreeWidgetItem *row = makeRow(person, lookup))
            rows << row;
    }
    addTopLevelRows(rows);
}

QTreeWidgetItem *SportlerListing::makeRow(const Athlete &person, RecordLookup &lookup)
{
    if (singleClub != 0 && singleClub != person.clubID)
        return nullptr;
    auto *row = new QTreeWidgetItem(
        QStringList{person.uciId, person.displayName(), person.birthDateText(true),
                    lookup.clubName(person.clubID), person.Nation, marker(person.isAthlete()),
                    marker(person.isCommissaire()), marker(person.isResponsible())},
        rowType);
    row->setData(2, Qt::TextAlignmentRole, int(Qt::AlignCenter));
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, Qt::UserRole, person.ID);
    row->setData(lastColumn, Qt::SizeHintRole, QApplication::globalStrut());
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

void SportlerListing::replaceRow(int ID, const Athlete *person, RecordLookup &lookup)
{
    QTreeWidgetItem *old = topLevelRow(ID);
    QTreeWidgetItem *row = person ? makeRow(*person, lookup) : nullptr;
    if (row) {
        if (old)
            row->setCheckState(0, old->checkState(0));
        tree->addTopLevelItem(row);
    }
    delete old;
}

void SportlerListing::updateItem(int ID)
{
    Athlete person;
    RecordLookup lookup(db);
    replaceRow(ID, db->getAthlete(person, ID) ? &person : nullptr, lookup);
    itemClicked();
}

// The club column of the club's persons follows the club's new name.
void SportlerListing::vereinChanged(int ID)
{
    DalvoDBList<Athlete> persons;
    if (!db->getPersons(persons, nullptr, 0))
        return;
    RecordLookup lookup(db);
    for (const Athlete &person : qAsConst(persons)) {
        if (person.clubID == ID)
            replaceRow(person.ID, &person, lookup);
    }
    itemClicked();
}

void SportlerListing::setSingleVerein(int ID)
{
    singleClub = ID;
    fillItems();
    itemClicked();
}

void SportlerListing::neu()
{
    open(0, false);
}

DalvoDialog *SportlerListing::open(int id, bool copy)
{
    EditorOpeners *openers = EditorOpeners::instance();
    return openers ? openers->openPersonEditor(db, nullptr, id, copy, singleClub) : nullptr;
}

void SportlerListing::remove(int id)
{
    if (!db->removeSportler(id))
        showRemoveRefusal(tr("Löschen nicht möglich:\n") + db->lastError());
}
