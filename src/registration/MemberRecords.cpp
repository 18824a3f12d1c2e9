#include "registration/MemberRecords.h"

#include "files/LongWork.h"

MemberRecords::MemberRecords(AddressDB *db) : m_db(db)
{
    if (!db)
        return;
    const auto forgetPerson = [this](const RecordIds &ids) {
        for (int id : ids)
            m_found.remove(id);
    };
    // Every kept person carries its club's name and federation.
    const auto forgetAll = [this] { letGo(); };
    QObject::connect(db, &AddressDB::signalSportlerChanged, &m_connections, forgetPerson);
    QObject::connect(db, &AddressDB::signalSportlerRemoved, &m_connections, forgetPerson);
    QObject::connect(db, &AddressDB::signalVereinChanged, &m_connections, forgetAll);
    QObject::connect(db, &AddressDB::signalVereinRemoved, &m_connections, forgetAll);
}

void MemberRecords::letGo()
{
    LongWork::letGo(m_found);
}

RecordRead MemberRecords::find(int id, ExpandedAthlete &out)
{
    const auto found = m_found.constFind(id);
    if (found != m_found.constEnd()) {
        out = found.value();
        return RecordRead::Found;
    }
    // A person not found is not remembered: the next team asks again, as it
    // would without this cache.
    const RecordRead read = m_db ? m_db->getExpandedAthlete(out, id) : RecordRead::Missing;
    if (read.found())
        m_found.insert(id, out);
    return read;
}
