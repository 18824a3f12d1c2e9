#pragma once
// A setting as read from the data database: stored (with its text), not
// stored, or not read at all (another program holds the file), which tells
// nothing about it. There is no value without a state: what only shows a
// setting puts its own default in place of a missing one with textOr(),
// intOr() or boolOr(); whatever writes, asks or puts a rule in force looks
// at the state first, so that a default is never stored as if it had been
// found.

#include <QString>

class StoredSetting
{
public:
    enum State { Stored, NotStored, Unread };

    static StoredSetting stored(const QString &text) { return StoredSetting(Stored, text); }
    static StoredSetting notStored() { return StoredSetting(NotStored, QString()); }
    static StoredSetting unread(const QString &reason) { return StoredSetting(Unread, reason); }

    State state() const { return m_state; }
    bool isRead() const { return m_state != Unread; }
    bool isStored() const { return m_state == Stored; }
    // The stored text; empty unless isStored().
    QString text() const { return isStored() ? m_text : QString(); }
    // Why the setting could not be read; empty unless it was unread.
    QString reason() const { return m_state == Unread ? m_text : QString(); }

    QString textOr(const QString &fallback) const { return isStored() ? m_text : fallback; }
    // A stored text that is no number counts as 0, as it always has.
    int intOr(int fallback) const;
    bool boolOr(bool fallback) const { return intOr(fallback ? 1 : 0) == 1; }

private:
    StoredSetting(State state, const QString &text) : m_state(state), m_text(text) {}

    State m_state;
    QString m_text;
};
