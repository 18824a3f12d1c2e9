#include "editors/VereinSelector.h"

#include "db/AddressDB.h"
#include "files/LongWork.h"

#include <QDebug>

#include <algorithm>

namespace {

// By name as the database orders its texts (their bytes), clubs of one name
// in the order they were stored.
bool beforeByName(const DalvoDBString *a, const DalvoDBString *b)
{
    const QByteArray first = a->text.toUtf8();
    const QByteArray second = b->text.toUtf8();
    return first != second ? first < second : a->ID < b->ID;
}

} // namespace

VereinSelector::VereinSelector(QWidget *parent, AddressDB *db)
    : DalvoDBSelector(parent, 0, -1), db(db),
      pages([db](QList<DalvoDBString> &page, int after, int count) { return db->getClubNamesAfter(page, after, count); },
            [this](QList<DalvoDBString> &read) { showRead(read); },
            // A list that could not be read leaves the shown one as it was.
            [db] { qWarning().noquote() << "VereinSelector: clubs not read:" << db->lastError(); })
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
// ended: the clubs read anew at every group would cost more than the work.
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
    const bool listed = std::any_of(entries.cbegin(), entries.cend(),
                                    [id](const DalvoDBString *entry) { return entry->ID == id; });
    if (id > 0 && !listed)
        listClub(id);
    setCurrentId(id);
    emit vereinSelected(currentId());
}

const Club &VereinSelector::selectedVerein()
{
    static const Club empty;
    const int id = currentId();
    if (id <= 0)
        return empty;
    Club read;
    const RecordRead outcome = db->getVerein(read, id);
    if (!outcome.found()) {
        if (outcome.failed())
            qWarning().noquote() << "VereinSelector: club not read:" << db->lastError();
        return empty;
    }
    chosen = read;
    return chosen;
}

void VereinSelector::selectionChanged(const DalvoDBString *entry)
{
    emit vereinSelected(entry ? entry->ID : 0);
}

void VereinSelector::initSelection()
{
    reloadTimer.stop();
    reloadAtWorkEnd = false;
    pages.start();
}

void VereinSelector::showRead(QList<DalvoDBString> &read)
{
    entries.clear();
    for (const DalvoDBString &name : qAsConst(read))
        entries.append(new DalvoDBString(name));
    std::stable_sort(entries.begin(), entries.end(), beforeByName);
    setList(&entries);
}

// A club that could not be read is not listed: the choice stays as it was.
void VereinSelector::listClub(int id)
{
    Club club;
    const RecordRead outcome = db->getVerein(club, id);
    if (!outcome.found()) {
        if (outcome.failed())
            qWarning().noquote() << "VereinSelector: club not read:" << db->lastError();
        return;
    }
    auto *entry = new DalvoDBString(club.Name, club.ID);
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry, beforeByName), entry);
    setList(&entries);
}
