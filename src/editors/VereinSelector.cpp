#include "editors/VereinSelector.h"

#include "db/AddressDB.h"

#include <QDebug>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <limits>

VereinSelector::VereinSelector(QWidget *parent, AddressDB *db) : DalvoDBSelector(parent, 0, -1), db(db)
{
    entries.autoDelete = true;
    connect(this, &DalvoDBSelector::entrySelected, this, &VereinSelector::selectionChanged);
    // An import stores thousands of clubs in a row: reading all clubs again
    // for each would cost more than the import. A page is read at a time,
    // so that no turn of a long work (the import's) reads all of them.
    reloadTimer.setSingleShot(true);
    reloadTimer.setInterval(0);
    connect(&reloadTimer, &QTimer::timeout, this, [this] {
        if (readPage() && !pageLeft)
            showRead();
        else if (pageLeft)
            reloadTimer.start();
    });
    connect(db, &AddressDB::signalVereinChanged, this, &VereinSelector::readAnew);
    connect(db, &AddressDB::signalVereinRemoved, this, &VereinSelector::readAnew);
    connect(db, &DalvoDB::newDB, this, &VereinSelector::initSelection);
    initSelection();
}

VereinSelector::~VereinSelector() = default;

void VereinSelector::reloadIfDue()
{
    if (reloadTimer.isActive())
        initSelection();
}

void VereinSelector::readAnew()
{
    reading.clear();
    readAfter = std::numeric_limits<int>::min();
    pageLeft = true;
    reloadTimer.start();
}

// A page that cannot be read leaves the clubs shown as they were.
bool VereinSelector::readPage()
{
    constexpr int pageRows = 64;
    DalvoDBList<Club> page;
    if (!db->getVereineAfter(page, readAfter, pageRows)) {
        qWarning().noquote() << "VereinSelector: clubs not read:" << db->lastError();
        reading.clear();
        pageLeft = false;
        return false;
    }
    reading += page;
    pageLeft = page.size() == pageRows;
    if (pageLeft)
        readAfter = page.last().ID;
    return true;
}

// By name as the database orders its texts (their bytes), clubs of one
// name in the order they were stored.
void VereinSelector::showRead()
{
    QVector<QPair<QByteArray, int>> order;
    order.reserve(reading.size());
    for (int i = 0; i < reading.size(); ++i)
        order.append({reading.at(i).Name.toUtf8(), i});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    DalvoDBList<Club> sorted;
    sorted.reserve(reading.size());
    for (const auto &entry : qAsConst(order))
        sorted.append(reading.at(entry.second));
    reading.clear();
    clubs.swap(sorted);
    entries.clear();
    for (const Club &club : clubs)
        entries.append(new DalvoDBString(club.Name, club.ID));
    setList(&entries);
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

// Every club at once: a list that could not be read leaves the shown one
// as it was.
void VereinSelector::initSelection()
{
    reloadTimer.stop();
    reading.clear();
    readAfter = std::numeric_limits<int>::min();
    do {
        if (!readPage())
            return;
    } while (pageLeft);
    showRead();
}
