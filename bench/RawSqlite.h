#pragma once
// The baseline of the benchmarks: the best raw use of sqlite3, statements
// prepared once and reused, rows read into the same shape DalvoDB::query
// returns, or one at a time as DalvoDB::queryRows hands them out.

#include <QList>
#include <QStringList>

#include <sqlite3.h>

// A statement prepared once, stepped and reset for every use.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    void bindInt(int index, int value) { sqlite3_bind_int(m_statement, index, value); }
    void bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    void run()
    {
        sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
    }
    QList<QStringList> rows()
    {
        QList<QStringList> rows;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            const int count = sqlite3_data_count(m_statement);
            QStringList row;
            row.reserve(count);
            for (int c = 0; c < count; ++c) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
                row << QString::fromUtf8(text, sqlite3_column_bytes(m_statement, c));
            }
            rows.append(row);
        }
        sqlite3_reset(m_statement);
        return rows;
    }
    // The rows read one at a time into the same texts, as a reader that
    // takes each row as it comes gets them; returns how many there were.
    int eachRow()
    {
        int count = 0;
        QStringList row;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            const int columns = sqlite3_data_count(m_statement);
            row.clear();
            for (int c = 0; c < columns; ++c) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
                row << QString::fromUtf8(text, sqlite3_column_bytes(m_statement, c));
            }
            ++count;
        }
        sqlite3_reset(m_statement);
        return count;
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// All rows of one query, read once.
inline QList<QStringList> rawRows(sqlite3 *db, const char *sql)
{
    RawStatement statement(db, sql);
    return statement.rows();
}
