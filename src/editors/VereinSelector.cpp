#include "editors/VereinSelector.h"

#include "db/AddressDB.h"

VereinSelector::VereinSelector(QWidget *parent, AddressDB *db) : DalvoDBSelector(parent, 0, -1), db(db)
{
    entries.autoDelete = true;
    connect(this, &DalvoDBSelector::entrySelected, this, &VereinSelector::selectionChanged);
    connect(db, &AddressDB::signalVereinChanged, this, &VereinSelector::initSelection);
    connect(db, &AddressDB::signalVereinRemoved, this, &VereinSelector::initSelection);
    connect(db, &DalvoDB::newDB, this, &VereinSelector::initSelection);
    initSelection();
}

VereinSelector::~VereinSelector() = default;

void VereinSelector::setVerein(int id)
{
    setCurrentId(id);
    emit vereinSelected(currentId());
}

const Club &VereinSelector::selectedVerein() const
{
    static const Club empty;
    const int id = currentId();
    for (const Club &club : clubs)
        if (club.ID == id && id != 0)
            return club;
    return empty;
}

void VereinSelector::selectionChanged(const DalvoDBString *entry)
{
    emit vereinSelected(entry ? entry->ID : 0);
}

void VereinSelector::initSelection()
{
    clubs.clear();
    db->getVereine(clubs, nullptr, 1);
    entries.clear();
    for (const Club &club : clubs)
        entries.append(new DalvoDBString(club.Name, club.ID));
    setList(&entries);
}
