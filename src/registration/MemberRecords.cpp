#include "registration/MemberRecords.h"

bool MemberRecords::find(int id, ExpandedAthlete &out)
{
    const auto found = m_found.constFind(id);
    if (found != m_found.constEnd()) {
        out = found.value();
        return true;
    }
    // A person not found is not remembered: the next team asks again, as it
    // would without this cache.
    if (!m_db || !m_db->getExpandedAthlete(out, id))
        return false;
    m_found.insert(id, out);
    return true;
}
