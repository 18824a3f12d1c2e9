/*
 * Stores competitions in a table of five columns and reads them back by pattern or ID. The columns
 * in createTable, the values in insertValues and the fields filled in query go by position and
 * must keep one order. Texts are written and searched through sqlSafe, and a date is kept as a
 * number, or as NULL when it is invalid.
 */
#include "db/Competition.h"

#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/RecordSql.h"

namespace {

void addCondition(QString &sql, bool &first, const QString &condition)
{
    sql += first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    sql += condition;
    first = false;
}

QDate readDatum(const QString &text)
{
    // Numbers from -2999 to 2999 count as no date: 0 and 2999 give an invalid QDate, 3000 is
    // converted.
    const int value = stringToInt(text);
    if (value >= -2999 && value <= 2999)
        return QDate();
    return secondsToDate(value);
}

} // namespace

void Competition::clear()
{
    Datum = QDate();
    Ort.clear();
    Veranstalter.clear();
    Name.clear();
    ID = 0;
}

QString &Competition::insertSQL()
{
    // With OR REPLACE a row that has the same ID is replaced instead of making the statement fail.
    sqlText = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ?, ?, ?, ? );")
                  .arg(QLatin1String(tableName));
    return sqlText;
}

SqlValues Competition::insertValues() const
{
    // NULL for an ID of 0 lets SQLite choose the new one.
    return {ID > 0 ? QVariant(ID) : QVariant(),
            Datum.isValid() ? QVariant(dateToSeconds(Datum)) : QVariant(),
            sqlSafe(Ort),
            sqlSafe(Veranstalter),
            sqlSafe(Name)};
}

int Competition::insert(DalvoDB *db)
{
    return RecordSql::insert(*this, db);
}

bool Competition::update(DalvoDB *db)
{
    return RecordSql::update(*this, db);
}

bool Competition::createTable(DalvoDB *db)
{
    // Fails when the table exists already, as nothing looks for it first.
    return db->exec(QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,Datum INTEGER,"
                                   "Ort VARCHAR(32),Veranstalter VARCHAR(32),Name VARCHAR(32) ) ;")
                        .arg(QLatin1String(tableName)));
}

bool Competition::upgradeTable(DalvoDB *)
{
    return true;
}

bool Competition::remove(DalvoDB *db, int id)
{
    // An ID of 0 belongs to no stored row.
    if (id == 0)
        return false;
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(QLatin1String(tableName)), SqlValues{id});
}

bool Competition::query(DalvoDB *db, QList<Competition> &list, const Competition *pattern)
{
    list.clear();
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tableName));
    SqlValues values;
    bool first = true;
    if (pattern) {
        if (pattern->ID != 0) {
            addCondition(sql, first, QStringLiteral(" ID = ?"));
            values << pattern->ID;
        }
        // Texts are compared in their stored form.
        const QList<QPair<const char *, const QString *>> texts = {
            {" Ort = ?", &pattern->Ort},
            {" Name = ?", &pattern->Name},
            {" Veranstalter = ?", &pattern->Veranstalter}};
        // Empty fields of the pattern set no condition; the others must all match. Condition and
        // value are added together, as binding goes by order.
        for (const auto &text : texts) {
            if (text.second->isEmpty())
                continue;
            addCondition(sql, first, QLatin1String(text.first));
            values << sqlSafe(*text.second);
        }
    }
    sql += QLatin1Char(';');

    // All rows are collected before the first is converted, so after a failed read the list stays
    // empty.
    QueryResult result;
    if (!db->query(sql, values, result))
        return false;
    for (const QStringList &row : result.rows) {
        Competition competition;
        const int n = row.size();
        if (n > 0) competition.ID = stringToInt(row.at(0));
        if (n > 1) competition.Datum = readDatum(row.at(1));
        if (n > 2) competition.Ort = row.at(2);
        if (n > 3) competition.Veranstalter = row.at(3);
        if (n > 4) competition.Name = row.at(4);
        list.append(competition);
    }
    return true;
}

RecordRead Competition::readByID(DalvoDB *db, Competition &out, int id)
{
    return RecordSql::readOne<QList<Competition>>(out, id, [db](auto &list, const auto &pattern) {
        return query(db, list, &pattern);
    });
}
