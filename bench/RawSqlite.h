#pragma once
// The baseline of the benchmarks: the best raw use of sqlite3, statements
// prepared once and reused, texts bound as bytes, rows stepped through and
// each column taken as the text SQLite holds, without a copy. Every
// step is checked: a raw statement that fails would write or read less than
// the program and make the ratio a lie, so the benchmark stops there with
// exit code 1.

#include "StoredRows.h"

#include <QByteArray>

#include <sqlite3.h>

// A statement prepared once, stepped and reset for every use.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql) : m_db(db)
    {
        Bench::checkStep(db, sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr), SQLITE_OK,
                         QStringLiteral("prepare of ") + QString::fromUtf8(sql).left(80));
    }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    void bindInt(int index, int value) { check(sqlite3_bind_int(m_statement, index, value), SQLITE_OK, "bind"); }
    // Bound without a copy: the bytes must stay until the statement has run.
    void bindText(int index, const QByteArray &utf8)
    {
        check(sqlite3_bind_text(m_statement, index, utf8.constData(), utf8.size(), SQLITE_STATIC), SQLITE_OK,
              "bind");
    }
    void run()
    {
        check(sqlite3_step(m_statement), SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
    }
    // Steps through every row and takes each column as the text SQLite
    // holds (UTF-8, no copy), the least a reader of the rows does; returns
    // how many rows there were.
    int readAll()
    {
        int count = 0;
        qint64 bytes = 0;
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
            const int columns = sqlite3_data_count(m_statement);
            for (int c = 0; c < columns; ++c) {
                const unsigned char *text = sqlite3_column_text(m_statement, c);
                bytes += sqlite3_column_bytes(m_statement, c) + (text ? 1 : 0);
            }
            ++count;
        }
        m_bytesRead = bytes;
        check(rc, SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
        return count;
    }
    // What the last readAll took, so that the reading is not optimised away.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    // The message is only put together when the step failed.
    void check(int rc, int expected, const char *step)
    {
        if (rc != expected)
            Bench::checkStep(m_db, rc, expected,
                             QStringLiteral("%1 of %2").arg(QLatin1String(step),
                                                           QString::fromUtf8(sqlite3_sql(m_statement)).left(80)));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    qint64 m_bytesRead = 0;
};
