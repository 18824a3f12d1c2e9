#pragma once
// What the import benchmarks need to trust their raw side: rows as SQLite
// holds them, read back from both sides' databases and compared with the
// schema; the raw side's inserts, every step checked. A baseline that fails
// a step or stores other rows than the program makes every ratio a lie, so
// the benchmark stops there with exit code 1.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace Bench {

[[noreturn]] inline void stop(const QString &why)
{
    QTextStream(stderr) << "benchmark stopped: " << why << "\n";
    std::exit(1);
}

// A raw step's result: anything but the expected code stops the benchmark.
inline void checkStep(sqlite3 *db, int rc, int expected, const QString &step)
{
    if (rc != expected)
        stop(QStringLiteral("raw side: %1: %2").arg(step, QString::fromUtf8(sqlite3_errmsg(db))));
}

inline void checkedExec(sqlite3 *db, const QString &sql)
{
    checkStep(db, sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK, sql.left(80));
}

inline sqlite3 *checkedOpen(const QString &file, int flags)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        stop(QStringLiteral("cannot open %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(db))));
    return db;
}

// One stored row, column by column as SQLite holds it (integer, text or
// null), and the column names of its table.
struct Row
{
    QStringList names;
    QVector<QVariant> values;

    int column(const char *name) const
    {
        const int index = names.indexOf(QLatin1String(name));
        if (index < 0)
            stop(QStringLiteral("no column %1").arg(QLatin1String(name)));
        return index;
    }
};

inline QList<Row> rowsOf(sqlite3 *db, const QByteArray &select)
{
    QList<Row> rows;
    sqlite3_stmt *statement = nullptr;
    checkStep(db, sqlite3_prepare_v2(db, select.constData(), -1, &statement, nullptr), SQLITE_OK, select);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            row.names << QString::fromUtf8(sqlite3_column_name(statement, c));
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.values << QVariant(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_NULL:
                row.values << QVariant();
                break;
            default:
                row.values << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                                                  sqlite3_column_bytes(statement, c)));
            }
        }
        rows.append(row);
    }
    checkStep(db, rc, SQLITE_DONE, select);
    sqlite3_finalize(statement);
    return rows;
}

inline QList<Row> rowsOf(const QString &database, const QByteArray &select)
{
    sqlite3 *db = checkedOpen(database, SQLITE_OPEN_READONLY);
    const QList<Row> rows = rowsOf(db, select);
    sqlite3_close(db);
    return rows;
}

inline QList<Row> tableRows(const QString &database, const char *table)
{
    return rowsOf(database, QByteArray("SELECT * FROM ").append(table).append(" ORDER BY ID;"));
}

inline int rowCount(const QString &database, const char *table)
{
    return int(rowsOf(database, QByteArray("SELECT count(*) FROM ").append(table)).value(0).values.value(0).toLongLong());
}

// A date as the program stores it: seconds since 1970 at noon.
inline qint64 secondsOf(const QDate &date)
{
    return QDate(1970, 1, 1).daysTo(date) * 86400 + 43200;
}

// An insert of a whole row, every column bound.
inline sqlite3_stmt *prepareInsert(sqlite3 *db, const char *table, int columns)
{
    QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES ( ?";
    for (int c = 1; c < columns; ++c)
        sql += ", ?";
    sql += " );";
    sqlite3_stmt *statement = nullptr;
    checkStep(db, sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK, sql);
    return statement;
}

inline void bind(sqlite3 *db, sqlite3_stmt *statement, int column, const QVariant &value)
{
    int rc;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(statement, column + 1);
    } else if (value.type() == QVariant::LongLong || value.type() == QVariant::Int) {
        rc = sqlite3_bind_int64(statement, column + 1, value.toLongLong());
    } else {
        const QByteArray text = value.toByteArray();
        rc = sqlite3_bind_text(statement, column + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    checkStep(db, rc, SQLITE_OK, QStringLiteral("bind"));
}

// An insert of rows made from one template row, the best raw use: the
// statement is prepared once and every column bound once, from the template
// or the values given for all rows (a statement keeps its values from one
// step to the next), so that a row binds only the columns of its own. Every
// step is checked; the message is only put together when one failed.
class TemplateInsert
{
public:
    TemplateInsert(sqlite3 *db, const char *table, const Row &templ, const QHash<int, QVariant> &allRows = {})
        : m_db(db), m_statement(prepareInsert(db, table, templ.values.size())), m_template(templ)
    {
        for (const auto &column : allRows.keys())
            m_template.values[column] = allRows.value(column);
        for (int c = 0; c < m_template.values.size(); ++c)
            bind(db, m_statement, c, m_template.values.at(c));
    }
    ~TemplateInsert() { sqlite3_finalize(m_statement); }
    TemplateInsert(const TemplateInsert &) = delete;
    TemplateInsert &operator=(const TemplateInsert &) = delete;

    void set(int column, qint64 value) { check(sqlite3_bind_int64(m_statement, column + 1, value), SQLITE_OK, "bind"); }
    void set(int column, const QByteArray &text)
    {
        check(sqlite3_bind_text(m_statement, column + 1, text.constData(), text.size(), SQLITE_TRANSIENT), SQLITE_OK,
              "bind");
    }
    // Bound without a copy: the text must stay until the next insert.
    void set(int column, const std::string &text)
    {
        check(sqlite3_bind_text(m_statement, column + 1, text.data(), int(text.size()), SQLITE_STATIC), SQLITE_OK,
              "bind");
    }
    // The column takes the template's value again.
    void reset(int column) { bind(m_db, m_statement, column, m_template.values.at(column)); }

    // Stores a row of the values bound; returns its id.
    qint64 insert()
    {
        check(sqlite3_step(m_statement), SQLITE_DONE, "step");
        check(sqlite3_reset(m_statement), SQLITE_OK, "reset");
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    void check(int rc, int expected, const char *step)
    {
        if (rc != expected)
            checkStep(m_db, rc, expected,
                      QStringLiteral("%1 of %2").arg(QLatin1String(step),
                                                    QString::fromUtf8(sqlite3_sql(m_statement)).left(40)));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    Row m_template;
};

// The first difference of two lists of rows, or an empty text.
inline QString firstDifference(const QString &what, const QList<Row> &ours, const QList<Row> &theirs)
{
    if (ours.size() != theirs.size())
        return QStringLiteral("%1: program %2 rows, raw %3").arg(what).arg(ours.size()).arg(theirs.size());
    for (int r = 0; r < ours.size(); ++r) {
        const Row &row = ours.at(r);
        if (row.names != theirs.at(r).names)
            return QStringLiteral("%1: program columns %2, raw %3")
                .arg(what, row.names.join(QLatin1Char(',')), theirs.at(r).names.join(QLatin1Char(',')));
        for (int c = 0; c < row.values.size(); ++c) {
            const QVariant &theirValue = theirs.at(r).values.at(c);
            if (row.values.at(c) != theirValue || row.values.at(c).isValid() != theirValue.isValid())
                return QStringLiteral("%1 row %2 column %3: program '%4', raw '%5'")
                    .arg(what)
                    .arg(r + 1)
                    .arg(row.names.at(c), row.values.at(c).toString(), theirValue.toString());
        }
    }
    return QString();
}

// The tables both sides write, row by row, and their schema (the tables'
// and indexes' statements); stops at the first difference.
inline void requireSameRows(const QString &program, const QString &raw,
                            std::initializer_list<const char *> tables)
{
    QByteArray names;
    for (const char *table : tables) {
        const QString difference = firstDifference(QString::fromLatin1(table), tableRows(program, table),
                                                   tableRows(raw, table));
        if (!difference.isEmpty())
            stop(QStringLiteral("the raw side stores other rows than the program: ") + difference);
        names += QByteArray(names.isEmpty() ? "'" : ", '") + table + "'";
    }
    const QByteArray schema = "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE tbl_name IN (" + names
                              + ") ORDER BY type, name;";
    const QString difference = firstDifference(QStringLiteral("schema"), rowsOf(program, schema), rowsOf(raw, schema));
    if (!difference.isEmpty())
        stop(QStringLiteral("the raw side's schema differs from the program's: ") + difference);
}

} // namespace Bench
