// The table "Teams" of the registration database.

#include "registration/ACTeamData.h"

#include "registration/BoundText.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/RecordSql.h"

#include <QDebug>

namespace {

const QString TeamsTable = QStringLiteral("Teams");

// The column order is a contract: insertSQL() binds its values and fromRow() reads its fields by
// position. A new column belongs at the end, because ALTER TABLE appends it there in existing
// files, and both methods must then follow.
const char *const CreateTeams =
    "CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,"
    "s4 INTEGER,s5 INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,"
    "BestOrt VARCHAR(32),Best INTEGER,m_w CHAR,ak CHAR,r1 INTEGER,r2 INTEGER,Email VARCHAR(32) ) ;";

int memberAt(const QList<int> &list, int position)
{
    // A list shorter than the table's columns is padded with 0, which marks an unused place.
    return position < list.size() ? list.at(position) : 0;
}

// Before a person is deleted, and when two persons are merged, every member
// column is looked up: each has its index, so that the look-up costs the
// teams that name the person, not all teams.
bool createIndexes(DalvoDB *db)
{
    // Needs all eight member columns, so it runs only after the table has been created or
    // upgraded. IF NOT EXISTS lets it run again on a table that already has the indexes.
    return db->exec("CREATE INDEX IF NOT EXISTS Teams_s0 ON Teams (s0);"
                    "CREATE INDEX IF NOT EXISTS Teams_s1 ON Teams (s1);"
                    "CREATE INDEX IF NOT EXISTS Teams_s2 ON Teams (s2);"
                    "CREATE INDEX IF NOT EXISTS Teams_s3 ON Teams (s3);"
                    "CREATE INDEX IF NOT EXISTS Teams_s4 ON Teams (s4);"
                    "CREATE INDEX IF NOT EXISTS Teams_s5 ON Teams (s5);"
                    "CREATE INDEX IF NOT EXISTS Teams_r1 ON Teams (r1);"
                    "CREATE INDEX IF NOT EXISTS Teams_r2 ON Teams (r2);");
}

QString alterTeams(const char *column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(TeamsTable, QLatin1String(column));
}

} // namespace

// Every value is bound, texts in their stored (sqlSafe) form: the statement
// is the same text for every team, so that an import of many prepares it
// once.
const QString &ACTeamData::insertSQL()
{
    // The values follow the column order of CreateTeams, 18 in all: the id, six athletes, eight
    // fields from discipline to age class, two substitutes and the e-mail address. Swapping two of
    // them would store data in the wrong column.
    sqlValues.clear();
    // A NULL for the INTEGER PRIMARY KEY makes SQLite assign the id itself; a positive id is
    // stored as given.
    sqlValues << (ID > 0 ? QVariant(ID) : QVariant());
    for (int p = 0; p < StoredAthletes; ++p)
        sqlValues << memberAt(athletes, p);
    sqlValues << discipline << boundText(sqlSafe(name)) << boundText(sqlSafe(UCIName)) << dateToSeconds(pbDate)
              << boundText(sqlSafe(pbPlace)) << uint(pbBest) << boundCode(genderToChar(gender))
              << boundCode(akToChar(ageClass));
    for (int p = 0; p < StoredSubstitutes; ++p)
        sqlValues << memberAt(substitutes, p);
    sqlValues << boundText(sqlSafe(email));
    sqlText = RecordSql::insertStatement(TeamsTable, sqlValues.size());
    qDebug().noquote() << DalvoDB::expandForLog(sqlText, sqlValues);
    return sqlText;
}

int ACTeamData::insert(DalvoDB *db)
{
    // fitsColumns() sets lastError only when it refuses, so a reason left from an earlier call has
    // to be cleared first.
    lastError.clear();
    if (!fitsColumns()) {
        // The refused team loses the id it had; -1 is also what MeldeListeDB::insertTeam() tests
        // for.
        ID = -1;
        return ID;
    }
    return RecordSql::insert(*this, db);
}

bool ACTeamData::update(DalvoDB *db)
{
    lastError.clear();
    // Members beyond the columns are refused before anything is written, since the statement would
    // silently leave them out. Unlike insert(), a refusal here does not set the id to -1.
    if (!RecordSql::hasStoredId(*this) || !fitsColumns())
        return false;
    return RecordSql::update(*this, db);
}

bool ACTeamData::remove(DalvoDB *db, int teamID)
{
    // Only the team's row is deleted here. Whether score sheets still name the team is checked by
    // MeldeListeDB::removeTeam() before it calls this.
    if (teamID == 0)
        return false;
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(TeamsTable), SqlValues{teamID});
}

bool ACTeamData::createTable(DalvoDB *db)
{
    bool present = false;
    // A failed look-up is kept apart from an absent table: only a table known to be absent is
    // created, and one already there is upgraded instead.
    if (!db->hasTable(TeamsTable, present))
        return false;
    if (present)
        return upgradeTable(db);
    return db->exec(QString::fromLatin1(CreateTeams).arg(TeamsTable)) && createIndexes(db);
}

bool ACTeamData::upgradeTable(DalvoDB *db)
{
    bool present = false;
    // An absent table counts as a failure here; creating it is left to createTable().
    if (!db->hasTable(TeamsTable, present) || !present)
        return false;
    QueryResult cols;
    if (!db->columns("Teams", cols))
        return false;
    if (!cols.names.contains(QStringLiteral("m_w"))) {
        qDebug() << "ALTE MELDELISTE update TEAMS";
        // Added in the order of CreateTeams, so that in a table ending with Best they land at
        // positions 13 to 16, where fromRow() expects them.
        for (const char *column : {"m_w CHAR", "ak CHAR", "r1 INTEGER", "r2 INTEGER"}) {
            // The part before the first space is the column's name, "r1" for "r1 INTEGER". A
            // column already present is skipped, as SQLite rejects adding it twice.
            if (!cols.names.contains(QString::fromLatin1(column).section(QLatin1Char(' '), 0, 0))
                && !db->exec(alterTeams(column)))
                return false;
        }
    }
    // Comes after the block above so that Email follows r2 and is read at position 17.
    if (!cols.names.contains(QStringLiteral("Email"))) {
        qDebug() << "ALTE MELDELISTE update TEAMS";
        if (!db->exec(alterTeams("Email VARCHAR(32)")))
            return false;
    }
    // Has to come last: r1 and r2 may only just have been added, and an index on a missing column
    // fails.
    return createIndexes(db);
}

ACTeamData ACTeamData::fromRow(const QStringList &row)
{
    ACTeamData team;
    // A row with fewer fields than expected yields empty texts for the rest instead of an access
    // past its end.
    auto column = [&row](int index) { return index < row.size() ? row.at(index) : QString(); };
    team.ID = stringToInt(column(0));
    for (int c = 1; c <= 6; ++c)
        team.addAthlete(stringToInt(column(c)));
    team.discipline = stringToInt(column(7));
    team.name = column(8);
    team.UCIName = column(9);
    team.pbDate = secondsToDate(stringToInt(column(10)));
    team.pbPlace = column(11);
    team.pbBest = quint16(stringToInt(column(12)));
    team.gender = genderFromText(column(13));
    team.ageClass = akFromString(column(14));
    team.makeSubstitute(stringToInt(column(15)));
    team.makeSubstitute(stringToInt(column(16)));
    team.email = column(17);
    return team;
}

bool ACTeamData::getTeams(DalvoDB *db, DalvoDBList<ACTeamData> &list, const TeamDataBase *filter)
{
    // Cleared before anything can fail, so a false result leaves an empty list and not the teams
    // of an earlier read.
    list.clear();
    QStringList conditions;
    SqlValues values;
    // Without a filter, or with one that sets nothing, every team is read. Each condition is added
    // together with its value, which keeps the question marks and the bound values in the same
    // order.
    if (filter) {
        if (filter->discipline != 0) {
            conditions << QStringLiteral(" Diszi = ?");
            values << filter->discipline;
        }
        for (int p = 0; p < filter->athletes.size(); ++p) {
            // An athlete is matched at the same place only: athletes {0, 7} become "s1 = ?" with 7
            // bound, and a team holding 7 in s0 is not found.
            if (filter->athletes.at(p) > 0) {
                // The table stores the members in s0..s5 only; a place
                // beyond them has no column to compare.
                if (p >= StoredAthletes)
                    return false;
                conditions << QStringLiteral(" s%1 = ?").arg(p);
                values << filter->athletes.at(p);
            }
        }
        if (filter->ID > 0) {
            conditions << QStringLiteral(" ID = ?");
            values << filter->ID;
        }
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(TeamsTable);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');
    QueryResult result;
    if (!db->query(sql, values, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows))
        list.append(fromRow(row));
    return true;
}

bool ACTeamData::getTeamsAfter(DalvoDB *db, DalvoDBList<ACTeamData> &list, int afterId, int count)
{
    list.clear();
    QueryResult result;
    // Paging goes by id, not by offset: the caller passes the last id received as the next
    // afterId, so teams deleted between two pages do not shift the following one.
    if (!db->query(QStringLiteral("SELECT * FROM %1 WHERE ID > ? ORDER BY ID ASC LIMIT ?;").arg(TeamsTable),
                   SqlValues{afterId, count}, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows))
        list.append(fromRow(row));
    return true;
}

bool ACTeamData::getTeamsOfDisciAfter(DalvoDB *db, DalvoDBList<ACTeamData> &list, int discipline, int afterId,
                                      int count)
{
    // As for a whole read: no discipline, every team.
    if (discipline == 0)
        return getTeamsAfter(db, list, afterId, count);
    list.clear();
    QueryResult result;
    if (!db->query(QStringLiteral("SELECT * FROM %1 WHERE Diszi = ? AND ID > ? ORDER BY ID ASC LIMIT ?;").arg(TeamsTable),
                   SqlValues{discipline, afterId, count}, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows))
        list.append(fromRow(row));
    return true;
}

RecordRead ACTeamData::getTeam(DalvoDB *db, ACTeamData &team, int teamID)
{
    // The single read goes through getTeams() with a filter, so a row is turned into a team in one
    // place only.
    const RecordRead read = RecordSql::readOne<DalvoDBList<ACTeamData>>(
        team, teamID, [db](auto &list, const auto &filter) { return getTeams(db, list, &filter); });
    // Whether the team is missing or the read failed, the caller gets an empty team and never the
    // previous contents; the returned value tells the two cases apart.
    if (!read.found())
        team.clear();
    return read;
}
