#pragma once
// The change and removal announcements of a database made while one of its
// transactions is open. They wait for the commit, so that no list shows a
// record that a rollback takes back, and the rollback drops them. At the
// commit each signal goes out with every record it announced, in the order
// first announced, each record once: a large import reaches each receiver
// once per group of records instead of once per record, and a group is a
// step of the work that committed (LongWork), so that a commit of many
// thousand records holds the window no longer than any other step.

#include "db/RecordIds.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

class HeldAnnouncements
{
public:
    // A signal of the announcing object that carries record ids.
    using Signal = void (QObject::*)(const RecordIds &);

    // The key tells the signals apart (its method index).
    void hold(Signal signal, int key, int id);
    // Sends what is held from the sender, each signal once per group, the
    // signal first announced first. The list is emptied before: a receiver
    // may write and announce again.
    void release(QObject *sender);
    void drop();
    bool isEmpty() const { return m_held.isEmpty(); }

private:
    struct Held
    {
        Signal signal;
        int key;
        RecordIds ids;
        QSet<int> seen;
    };

    QVector<Held> m_held;
    // The place in m_held of each signal's key.
    QHash<int, int> m_places;
};
