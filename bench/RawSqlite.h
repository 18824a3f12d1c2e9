#pragma once
// The baseline of the benchmarks: the best raw use of sqlite3, statements
// prepared once and reused, rows read into the same shape DalvoDB::query
// returns, or one at a time as DalvoDB::queryRows hands them out. Every
// step is checked: a raw statement that fails would write or read less than
// the program and make the ratio a lie, so the benchmark stops there with
// exit code 1.

#include "StoredRows.h"

#include <QList>
#include <QStringList>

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
    void bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        check(sqlite3_bind_text(m_statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT), SQLITE_OK,
              "bind");
    }
    void run()
    {
        check(sqlite3_step(m_statement), SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
    }
    QList<QStringList> rows()
    {
        QList<QStringList> rows;
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
            const int count = sqlite3_data_count(m_statement);
            QStringList row;
            row.reserve(count);
            for (int c = 0; c < count; ++c) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
                row << QString::fromUtf8(text, sqlite3_column_bytes(m_statement, c));
            }
            rows.append(row);
        }
        check(rc, SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
        return rows;
    }
    // The rows read one at a time into the same texts, as a reader that
    // takes each row as it comes gets them; returns how many there were.
    int eachRow()
    {
        int count = 0;
        QStringList row;
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
            const int columns = sqlite3_data_count(m_statement);
            row.clear();
            for (int c = 0; c < columns; ++c) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
                row << QString::fromUtf8(text, sqlite3_column_bytes(m_statement, c));
            }
            ++count;
        }
        check(rc, SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
        return count;
    }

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
};

// All rows of one query, read once.
inline QList<QStringList> rawRows(sqlite3 *db, const char *sql)
{
    RawStatement statement(db, sql);
    return statement.rows();
}
