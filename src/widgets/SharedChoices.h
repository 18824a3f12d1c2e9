#pragma once
// The lists an editor offers to choose from (the athletes of a club, the
// teams of a discipline), read once and shared by every table and box that
// offers them: one editor shows them in several places, and an action over
// many records opens many editors. What was read is kept as long as the
// file is unchanged, written by this connection (announced or not) or
// committed by another, and another file has not been opened; a read
// inside a transaction may still be rolled back, so it is not kept. It is
// let go at the next turn of the event loop, or when the long work turning
// it then ends: the next editor opened by hand reads anew, and no list
// stays in memory.

#include "db/DalvoDB.h"
#include "files/LongWork.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

template <typename List>
class SharedChoices : public QObject
{
public:
    // The lists of this kind read from db, kept beside it.
    static SharedChoices &of(DalvoDB *db, const QString &kind)
    {
        for (QObject *child : db->children()) {
            auto *shared = dynamic_cast<SharedChoices *>(child);
            if (shared && shared->objectName() == kind)
                return *shared;
        }
        return *new SharedChoices(db, kind);
    }

    // The list for key as the file holds it now, from readList when it is
    // not kept; false, with the reason in the database, when it could not
    // be read.
    bool read(int key, List &list, const std::function<bool(List &)> &readList)
    {
        const qint64 now = db->writeCount();
        if (now < 0 || now != stamp)
            lists.clear();
        const auto kept = lists.constFind(key);
        if (kept != lists.constEnd()) {
            list = *kept;
            return true;
        }
        if (!readList(list))
            return false;
        if (now < 0 || db->inTransaction())
            return true;
        stamp = now;
        lists.insert(key, list);
        forgetAfterTheWork();
        return true;
    }

    // The list kept for key; asked while readList reads another key, it was
    // read from the file as it is now.
    bool kept(int key, List &list) const
    {
        const auto found = lists.constFind(key);
        if (found == lists.constEnd())
            return false;
        list = *found;
        return true;
    }

    // The list kept for key while the file is as it was when the list was
    // read; false when none is kept.
    bool current(int key, List &list)
    {
        const qint64 now = db->writeCount();
        if (now < 0 || now != stamp) {
            lists.clear();
            return false;
        }
        return kept(key, list);
    }

    // A list read in pages (PagedRead), kept as read() keeps what it reads.
    void keep(int key, const List &list)
    {
        const qint64 now = db->writeCount();
        if (now < 0 || db->inTransaction())
            return;
        if (now != stamp)
            lists.clear();
        stamp = now;
        lists.insert(key, list);
        forgetAfterTheWork();
    }

    // The persons or teams changed in a way the file does not tell.
    void forget() { lists.clear(); }

private:
    SharedChoices(DalvoDB *db, const QString &kind) : QObject(db), db(db)
    {
        setObjectName(kind);
        connect(db, &DalvoDB::newDB, this, [this] { forget(); });
    }

    // At the next turn of the event loop, or when the long work that turns
    // it then has ended.
    void forgetAfterTheWork()
    {
        if (letGoDue)
            return;
        letGoDue = true;
        QTimer::singleShot(0, this, [this] {
            LongWork::afterWork(this, [this] {
                letGoDue = false;
                forget();
            });
        });
    }

    DalvoDB *const db;
    qint64 stamp = -1;
    bool letGoDue = false;
    QHash<int, List> lists;
};
