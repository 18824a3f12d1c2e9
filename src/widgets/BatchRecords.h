#pragma once
// The records of the ids in one batch of a list. A few are read one query
// each; a burst, as an import commits, is read with the list's bulk query:
// one pass over the table costs less than thousands of single reads.

#include "db/DalvoDBList.h"

#include <QHash>
#include <QList>

#include <functional>

template<typename Record>
class BatchRecords
{
public:
    using ReadOne = std::function<bool(Record &, int)>;
    using ReadAll = std::function<bool(DalvoDBList<Record> &)>;

    // With bulk false, or when the bulk query fails, every id is read on
    // its own, so that a failed bulk read never takes rows away.
    BatchRecords(const QList<int> &ids, bool bulk, const ReadAll &readAll, ReadOne readOne)
        : readOne(std::move(readOne))
    {
        if (bulk)
            inBulk = readBulk(ids, readAll);
    }
    BatchRecords(const BatchRecords &) = delete;
    BatchRecords &operator=(const BatchRecords &) = delete;

    // Null when the database holds no such record; valid until the next call.
    const Record *record(int id)
    {
        if (inBulk)
            return byId.value(id);
        return readOne(single, id) ? &single : nullptr;
    }

    bool readInBulk() const { return inBulk; }

private:
    bool readBulk(const QList<int> &ids, const ReadAll &readAll)
    {
        if (!readAll(all))
            return false;
        byId.reserve(ids.size());
        for (int id : ids)
            byId.insert(id, nullptr);
        for (const Record &one : qAsConst(all)) {
            const auto wanted = byId.find(one.ID);
            if (wanted != byId.end())
                *wanted = &one;
        }
        return true;
    }

    ReadOne readOne;
    // The records stay in the list they were read into, which is not
    // changed afterwards.
    DalvoDBList<Record> all;
    QHash<int, const Record *> byId;
    Record single;
    bool inBulk = false;
};
