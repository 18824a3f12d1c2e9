#include "db/HeldAnnouncements.h"

void HeldAnnouncements::hold(Signal signal, int key, int id)
{
    const quint64 seen = (quint64(quint32(key)) << 32) | quint32(id);
    if (m_seen.contains(seen))
        return;
    m_seen.insert(seen);
    m_held.append({signal, id});
}

void HeldAnnouncements::release(QObject *sender)
{
    QVector<Held> held;
    held.swap(m_held);
    m_seen.clear();
    for (const Held &one : held)
        (sender->*one.signal)(one.id);
}

void HeldAnnouncements::drop()
{
    m_held.clear();
    m_seen.clear();
}
