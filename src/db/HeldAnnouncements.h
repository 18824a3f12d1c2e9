#pragma once
// The change and removal announcements of a database made while one of its
// transactions is open. They wait for the commit, so that no list shows a
// record that a rollback takes back, and the rollback drops them. A record
// announced again by the same signal goes out once, in the place of its
// first announcement: a large import sends each record once.

#include <QObject>
#include <QSet>
#include <QVector>

class HeldAnnouncements
{
public:
    // A signal of the announcing object that carries a record id.
    using Signal = void (QObject::*)(int);

    // The key tells the signals apart (its method index).
    void hold(Signal signal, int key, int id);
    // Sends what is held from the sender, first announced first. The list is
    // emptied before: a receiver may write and announce again.
    void release(QObject *sender);
    void drop();
    bool isEmpty() const { return m_held.isEmpty(); }

private:
    struct Held
    {
        Signal signal;
        int id;
    };

    QVector<Held> m_held;
    QSet<quint64> m_seen;
};
