#include "db/HeldAnnouncements.h"

#include "files/LongWork.h"

#include <utility>

namespace {

// Records an announcement at a commit carries at most: a receiver takes
// them as a bounded part of the work that committed.
constexpr int GroupSize = LongWork::MaxStepsPerTurn;

} // namespace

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
    QVector<Held> held = std::exchange(m_held, {});
    m_places.clear();
    // A commit of a few records is told at once, as it always was; a large
    // one a group per step, the first group before any turn.
    for (const Held &one : qAsConst(held)) {
        if (one.ids.size() <= GroupSize) {
            (sender->*one.signal)(one.ids);
            continue;
        }
        for (int at = 0; at < one.ids.size(); at += GroupSize) {
            if (at > 0)
                LongWork::stepOfWhole();
            (sender->*one.signal)(one.ids.mid(at, GroupSize));
        }
    }
    // Once all is told, what told the records apart goes a record per step.
    for (Held &one : held) {
        if (one.seen.size() <= GroupSize)
            continue;
        for (auto seen = one.seen.begin(); seen != one.seen.end();) {
            seen = one.seen.erase(seen);
            LongWork::stepOfWhole();
        }
    }
}

void HeldAnnouncements::drop()
{
    m_held.clear();
    m_places.clear();
}
