#pragma once
// What the stored records share: writing themselves through their own
// INSERT OR REPLACE statement, and taking text fields from a merged record.

#include "db/DalvoDB.h"
#include "db/RecordRead.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace RecordSql {

// The lines of a merge report, shown when an import changes a record, speak
// as the address database.
struct ReportText
{
    Q_DECLARE_TR_FUNCTIONS(AddressDB)
};

// "INSERT OR REPLACE INTO <table> VALUES ( ?, ?, ... );" with one bound
// value per column, filled by position.
// An import writes thousands of rows: each text is put together once per
// thread and then shared, instead of being built again for every row.
inline QString insertStatement(const QString &table, int columnCount)
{
    thread_local QHash<QPair<QString, int>, QString> made;
    const QPair<QString, int> key(table, columnCount);
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return found.value();
    QString sql;
    sql.reserve(table.size() + 3 * columnCount + 32);
    sql += QLatin1String("INSERT OR REPLACE INTO ");
    sql += table;
    sql += QLatin1String(" VALUES ( ");
    for (int i = 0; i < columnCount; ++i)
        sql += i == 0 ? QLatin1String("?") : QLatin1String(", ?");
    sql += QLatin1String(" );");
    made.insert(key, sql);
    return sql;
}

inline QString insertStatement(const char *table, int columnCount)
{
    return insertStatement(QString::fromLatin1(table), columnCount);
}

// Stores the record as a new row. Its id is written as NULL so that SQLite
// assigns one; the record takes the new id, or -1 when the statement failed.
template<typename Record>
int insert(Record &record, DalvoDB *db)
{
    record.ID = 0;
    const QString &sql = record.insertSQL();
    record.ID = db->execInsert(sql, record.insertValues());
    return record.ID;
}

// True for a record that was stored before; otherwise the record's error
// code is 9. A code left from an earlier refusal is cleared either way, so
// that it never stands for a later failure of the database.
template<typename Record>
bool hasStoredId(Record &record)
{
    record.errorCode = record.ID > 0 ? 0 : 9;
    return record.ID > 0;
}

// Overwrites the stored row of the record's id; a record that was never
// stored is refused with error 9 and the database is not touched.
template<typename Record>
bool update(Record &record, DalvoDB *db)
{
    if (!hasStoredId(record))
        return false;
    const QString &sql = record.insertSQL();
    return db->exec(sql, record.insertValues());
}

// Runs a write of several statements in one transaction (joining an outer
// one), so that it is stored whole or not at all.
template<typename Write>
bool inTransaction(DalvoDB *db, Write write)
{
    if (!db->beginTransaction())
        return false;
    if (!write()) {
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

// Runs a query and appends one record per row, read by column position. A
// query that fails leaves the list as it was.
template<typename Record, typename List>
bool readRows(DalvoDB *db, const QString &sql, const SqlValues &values, List &list)
{
    const int before = list.size();
    const bool read = db->queryRows(sql, values, [&list](const QStringList &row) {
        Record record;
        record.readRow(row);
        list.append(record);
    });
    while (!read && list.size() > before)
        list.removeLast();
    return read;
}

// Records looked up by their ids a group at a time: one statement per group
// instead of one per record. Every group binds the same number of values,
// so that its text is prepared once; places beyond the ids hold 0, which no
// record has.
constexpr int IdsPerRead = 64;

// "<column> IN (?, ?, ... ?)", one mark per place of a group.
inline QString idsIn(const QString &column)
{
    QString text = column + QLatin1String(" IN (");
    for (int i = 0; i < IdsPerRead; ++i)
        text += i == 0 ? QLatin1String("?") : QLatin1String(", ?");
    return text + QLatin1Char(')');
}

// Calls read with the bound values of each group of the ids, each id once,
// so that no record is read twice; false as soon as one read fails.
template<typename Read>
bool forIdGroups(const QList<int> &ids, const Read &read)
{
    QSet<int> asked;
    asked.reserve(ids.size());
    SqlValues values;
    values.reserve(IdsPerRead);
    for (int at = 0; at <= ids.size(); ++at) {
        const bool last = at == ids.size();
        if (!last && (ids.at(at) <= 0 || asked.contains(ids.at(at))))
            continue;
        if (!last) {
            asked.insert(ids.at(at));
            values << ids.at(at);
        }
        if (values.isEmpty() || (!last && values.size() < IdsPerRead))
            continue;
        while (values.size() < IdsPerRead)
            values << 0;
        if (!read(values))
            return false;
        values.clear();
    }
    return true;
}

// Reads the one record of a positive id through the type's own pattern
// query (a pattern holding only the id). Without a positive id the pattern
// would select every record, and a table of one record would hand that
// record out for any id; nothing is stored under such an id.
template<typename List, typename Record, typename Query>
RecordRead readOne(Record &out, int id, Query query)
{
    if (id <= 0)
        return RecordRead::Missing;
    Record pattern;
    pattern.ID = id;
    List list;
    if (!query(list, pattern))
        return RecordRead::Failed;
    if (list.size() != 1)
        return RecordRead::Missing;
    out = list.first();
    return RecordRead::Found;
}

// Takes a text field of the other record: fills a gap silently, overwrites
// with apply, and reports a real difference (the given line) otherwise.
inline bool mergeText(QString &mine, const QString &theirs, bool apply, QString *report,
                      const QString &line)
{
    if (theirs.isEmpty() || theirs == mine)
        return false;
    if (apply || mine.isEmpty()) {
        mine = theirs;
        return true;
    }
    if (report)
        report->append(line);
    return false;
}

} // namespace RecordSql
