#pragma once
// The records of the ids in one batch of a list. A few are read one query
// each; a burst, as an import commits, is read with the list's bulk query:
// one pass over the table costs less than thousands of single reads.

#include "db/DalvoDBList.h"

#include <QList>
#include <QSet>

#include <functional>
#include <unordered_map>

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

    // Null when the database holds no such record; valid until the next call.
    const Record *record(int id)
    {
        if (inBulk) {
            const auto found = byId.find(id);
            return found == byId.end() ? nullptr : &found->second;
        }
        return readOne(single, id) ? &single : nullptr;
    }

    bool readInBulk() const { return inBulk; }

private:
    bool readBulk(const QList<int> &ids, const ReadAll &readAll)
    {
        DalvoDBList<Record> all;
        if (!readAll(all))
            return false;
        const QSet<int> wanted(ids.begin(), ids.end());
        byId.reserve(size_t(wanted.size()));
        for (const Record &one : qAsConst(all)) {
            if (wanted.contains(one.ID))
                byId.emplace(one.ID, one);
        }
        return true;
    }

    ReadOne readOne;
    std::unordered_map<int, Record> byId;
    Record single;
    bool inBulk = false;
};
