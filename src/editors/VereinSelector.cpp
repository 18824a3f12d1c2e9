#include "editors/VereinSelector.h"

#include "db/AddressDB.h"
#include "files/LongWork.h"

#include <QDebug>

VereinSelector::VereinSelector(QWidget *parent, AddressDB *db) : DalvoDBSelector(parent, 0, -1), db(db)
{
    entries.autoDelete = true;
    connect(this, &DalvoDBSelector::entrySelected, this, &VereinSelector::selectionChanged);
    // An import stores thousands of clubs in a row: reading all clubs again
    // for each would cost more than the import.
    reloadTimer.setSingleShot(true);
    reloadTimer.setInterval(0);
    connect(&reloadTimer, &QTimer::timeout, this, &VereinSelector::reloadAfterWork);
    connect(db, &AddressDB::signalVereinChanged, &reloadTimer, qOverload<>(&QTimer::start));
    connect(db, &AddressDB::signalVereinRemoved, &reloadTimer, qOverload<>(&QTimer::start));
    connect(db, &DalvoDB::newDB, this, &VereinSelector::initSelection);
    initSelection();
}

VereinSelector::~VereinSelector() = default;

// A long work storing clubs in groups (an import) is followed once it has
// ended: all clubs read in one of its turns would hold the window for as
// long as they take, at every group.
void VereinSelector::reloadAfterWork()
{
    if (!LongWork::current()) {
        initSelection();
        return;
    }
    if (reloadAtWorkEnd)
        return;
    reloadAtWorkEnd = true;
    LongWork::afterWork(this, [this] { reloadIfDue(); });
}

void VereinSelector::reloadIfDue()
{
    if (reloadTimer.isActive() || reloadAtWorkEnd)
        initSelection();
}

void VereinSelector::setVerein(int id)
{
    reloadIfDue();
    setCurrentId(id);
    emit vereinSelected(currentId());
}

const Club &VereinSelector::selectedVerein()
{
    reloadIfDue();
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
    reloadTimer.stop();
    reloadAtWorkEnd = false;
    // A list that could not be read leaves the shown one as it was.
    DalvoDBList<Club> read;
    if (!db->getVereine(read, nullptr, 1)) {
        qWarning().noquote() << "VereinSelector: clubs not read:" << db->lastError();
        return;
    }
    clubs.swap(read);
    entries.clear();
    for (const Club &club : clubs)
        entries.append(new DalvoDBString(club.Name, club.ID));
    setList(&entries);
}
