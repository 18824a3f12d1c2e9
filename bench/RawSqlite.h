#pragma once
// The baseline of the benchmarks: rows read with plain sqlite3 calls into
// the same shape DalvoDB::query returns.

#include <QList>
#include <QStringList>

#include <sqlite3.h>

inline QList<QStringList> rawRows(sqlite3 *db, const char *sql)
{
    QList<QStringList> rows;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_data_count(statement); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)));
        rows.append(row);
    }
    sqlite3_finalize(statement);
    return rows;
}
