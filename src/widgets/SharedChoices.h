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
// stays in memory. A list read a page at a time is read once for all who
// ask for it meanwhile.

#include "db/DalvoDB.h"
#include "files/LongWork.h"
#include "widgets/PagedRead.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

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

    using ReadPage = typename PagedRead<List>::ReadPage;
    // Null when the list could not be read.
    using Take = std::function<void(const List *list)>;

    // Hands the list for key to take: at once when it is kept, else once it
    // is read a page per pass of the event loop, its first page at once.
    // Whoever asks for a key while it is read shares the read: an editor's
    // tables, the editors a work opens. An asker waits for one list at a
    // time (a new ask drops its earlier one), and none once it has gone.
    void readInPages(int key, QObject *asker, const ReadPage &readPage, Take take)
    {
        drop(asker);
        List list;
        if (current(key, list)) {
            take(&list);
            return;
        }
        watch(asker);
        const qint64 now = db->writeCount();
        auto found = reads.find(key);
        // A read begun before the file changed starts anew.
        if (found != reads.end() && (now < 0 || found->second->stamp != now)) {
            reads.erase(found);
            found = reads.end();
        }
        if (found != reads.end()) {
            found->second->askers.append({asker, asker, std::move(take)});
            return;
        }
        auto read = std::make_unique<Read>();
        read->stamp = now;
        read->askers.append({asker, asker, std::move(take)});
        // A read nobody waits for any more stops at its next page: an editor
        // that asks for another list while it is made may come back to it.
        const auto pageForAskers = [this, key, readPage](List &page, int afterId, int count) {
            const auto reading = reads.find(key);
            return reading != reads.end() && !reading->second->askers.isEmpty() && readPage(page, afterId, count);
        };
        read->pages = std::make_unique<PagedRead<List>>(
            pageForAskers, [this, key](List &all) { finish(key, &all); }, [this, key] { finish(key, nullptr); });
        PagedRead<List> *pages = read->pages.get();
        reads[key] = std::move(read);
        pages->start();
    }

    // The asker waits for no list any more.
    void drop(const QObject *asker)
    {
        for (auto &read : reads) {
            auto &askers = read.second->askers;
            for (int i = askers.size() - 1; i >= 0; --i) {
                if (askers.at(i).asker == asker)
                    askers.removeAt(i);
            }
        }
    }

    // Whether the asker waits for a list being read.
    bool waits(const QObject *asker) const
    {
        for (const auto &read : reads) {
            for (const Asker &waiting : read.second->askers) {
                if (waiting.asker == asker)
                    return true;
            }
        }
        return false;
    }

    // The persons or teams changed in a way the file does not tell: what is
    // kept goes, and a read under way starts anew at the next ask.
    void forget()
    {
        lists.clear();
        for (auto &read : reads)
            read.second->stamp = -2;
    }

private:
    struct Asker
    {
        const QObject *asker;
        // An asker may go while another takes the list.
        QPointer<QObject> alive;
        Take take;
    };
    struct Read
    {
        qint64 stamp = -1;
        std::unique_ptr<PagedRead<List>> pages;
        QVector<Asker> askers;
    };

    void finish(int key, const List *all)
    {
        auto found = reads.find(key);
        if (found == reads.end())
            return;
        // Gone from the reads before anybody takes the list: an asker may
        // ask again at once.
        const std::unique_ptr<Read> read = std::move(found->second);
        reads.erase(found);
        if (all && read->stamp >= 0 && read->stamp == db->writeCount())
            keep(key, *all);
        for (const Asker &waiting : qAsConst(read->askers)) {
            if (waiting.alive)
                waiting.take(all);
        }
    }

    void watch(QObject *asker)
    {
        if (watched.contains(asker))
            return;
        watched.insert(asker);
        connect(asker, &QObject::destroyed, this, [this, asker] {
            watched.remove(asker);
            drop(asker);
        });
    }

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
    std::map<int, std::unique_ptr<Read>> reads;
    QSet<const QObject *> watched;
};
