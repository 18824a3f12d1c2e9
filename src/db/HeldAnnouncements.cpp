#include "db/HeldAnnouncements.h"

#include <utility>

void HeldAnnouncements::hold(Signal signal, int key, int id)
{
    auto place = m_places.constFind(key);
    if (place == m_places.constEnd()) {
        place = m_places.insert(key, m_held.size());
        m_held.append({signal, key, {}, {}});
    }
    Held &held = m_held[*place];
    if (held.seen.contains(id))
        return;
    held.seen.insert(id);
    held.ids.append(id);
}

void HeldAnnouncements::release(QObject *sender)
{
    const QVector<Held> held = std::exchange(m_held, {});
    m_places.clear();
    for (const Held &one : held)
        (sender->*one.signal)(one.ids);
}

void HeldAnnouncements::drop()
{
    m_held.clear();
    m_places.clear();
}
