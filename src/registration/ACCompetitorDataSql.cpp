// The table "starter": one row per score sheet, read joined with the row of
// its stored team.

#include "registration/ACCompetitorData.h"

#include "registration/BoundText.h"
#include "registration/StarterColumns.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/RecordSql.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QString StarterTable = QStringLiteral("starter");
const QString TeamsTable = QStringLiteral("Teams");

const char *const CreateStarter =
    "CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,Verein INTEGER,SkName VARCHAR(32),s0 INTEGER,"
    "s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Prufsumme INTEGER,PbDatum INTEGER,"
    "PbOrt VARCHAR(32),m_w CHAR,Diszi CHAR,AK CHAR,Bestleistung INTEGER,aufgestellt INTEGER,"
    "u0 CHAR(8),u1 CHAR(8),u2 CHAR(8),u3 CHAR(8),u4 CHAR(8),u5 CHAR(8),u6 CHAR(8),u7 CHAR(8),"
    "u8 CHAR(8),u9 CHAR(8),u10 CHAR(8),u11 CHAR(8),u12 CHAR(8),u13 CHAR(8),u14 CHAR(8),"
    "u15 CHAR(8),u16 CHAR(8),u17 CHAR(8),u18 CHAR(8),u19 CHAR(8),u20 CHAR(8),u21 CHAR(8),"
    "u22 CHAR(8),u23 CHAR(8),u24 CHAR(8),u25 CHAR(8),u26 CHAR(8),u27 CHAR(8),u28 CHAR(8),"
    "u29 CHAR(8),teamID INTEGER ) ;";

const char *const SelectJoined = STARTER_ENTRY_SELECT;

// Column positions of the joined query beyond the shared ones.
enum TeamColumn {
    ColTeamName = 51, ColTeamDiscipline = 52, ColTeamEmail = 53, ColTeamMember0 = 54,
    ColTeamMemberEnd = 62
};

int memberAt(const QList<int> &list, int position)
{
    return position < list.size() ? list.at(position) : 0;
}

// The duplicate search of an import looks sheets up by their first athlete
// and by their figure checksum once per imported sheet, and the sheet of a
// team also by its team and checksum. Each pair uses its combined index:
// alone, SQLite would pick the checksum index, and the sheets of a file
// often share one program, so every lookup would read all of them.
// Before a person or a club is deleted, and when two persons are merged,
// every athlete column and the club are looked up: each has its index, so
// that the look-up costs the sheets that name them, not all sheets.
bool createIndexes(DalvoDB *db)
{
    return db->exec("CREATE INDEX IF NOT EXISTS starter_s0 ON starter (s0);"
                    "CREATE INDEX IF NOT EXISTS starter_Prufsumme ON starter (Prufsumme);"
                    "CREATE INDEX IF NOT EXISTS starter_s0_Prufsumme ON starter (s0, Prufsumme);"
                    "CREATE INDEX IF NOT EXISTS starter_teamID_Prufsumme ON starter (teamID, Prufsumme);"
                    "CREATE INDEX IF NOT EXISTS starter_s1 ON starter (s1);"
                    "CREATE INDEX IF NOT EXISTS starter_s2 ON starter (s2);"
                    "CREATE INDEX IF NOT EXISTS starter_s3 ON starter (s3);"
                    "CREATE INDEX IF NOT EXISTS starter_s4 ON starter (s4);"
                    "CREATE INDEX IF NOT EXISTS starter_s5 ON starter (s5);"
                    "CREATE INDEX IF NOT EXISTS starter_Verein ON starter (Verein);");
}

QString alterStarter(const char *column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(StarterTable, QLatin1String(column));
}


// The conditions of a filter and their bound values; athletes holds the
// filter's athletes when two or more of them are asked for, which rows are
// then matched against after reading.
struct Filter
{
    QStringList conditions;
    SqlValues values;
    ACTeamData athletes;

    void add(const QString &condition) { conditions << condition; }
    void add(const QString &condition, const QVariant &value)
    {
        conditions << condition;
        values << value;
    }
    QString whereClause() const
    {
        return conditions.isEmpty() ? QString()
                                    : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
};

void addMemberConditions(Filter &f, const ACCompetitorData &filter)
{
    const ACTeamData &team = filter.team;
    const int discipline = filter.figures.discipline != 0 ? filter.figures.discipline : team.discipline;
    if (discipline != 0)
        f.add(QStringLiteral("starter.Diszi = ?"), boundCode(disziToChar(discipline)));
    for (int id : team.athletes)
        f.athletes.addAthlete(id);
    const QList<int> &athletes = f.athletes.athletes;
    if (athletes.size() == 1) {
        f.add(QStringLiteral("starter.s0 = ?"), athletes.first());
    } else if (athletes.size() > 1) {
        // A sheet of the same athletes names one of them first (or none,
        // when its first place is empty); the reader keeps only those of
        // exactly these athletes. Without this, every sheet of the program
        // would be read for each team's sheet an import looks up.
        QStringList marks;
        f.values << 0;
        for (int id : athletes) {
            marks << QStringLiteral("?");
            f.values << id;
        }
        f.add(QStringLiteral("starter.s0 IN (?, %1)").arg(marks.join(QStringLiteral(", "))));
    } else {
        if (filter.clubID != 0)
            f.add(QStringLiteral("(starter.Verein = ? OR starter.Verein < 0)"), filter.clubID);
        if (team.gender != 0)
            f.add(QStringLiteral("starter.m_w = ?"), boundCode(genderToChar(team.gender)));
        if (team.ageClass != 0 && filter.given == 0)
            f.add(QStringLiteral("starter.AK = ?"), boundCode(akToChar(team.ageClass)));
    }
}

Filter filterOf(const ACCompetitorData *filter)
{
    Filter f;
    if (!filter)
        return f;
    if (filter->ID != 0) {
        f.add(QStringLiteral("starter.ID = ?"), filter->ID);
        return f;
    }
    if (filter->team.ID > 0)
        f.add(QStringLiteral("starter.TeamID = ?"), filter->team.ID);
    else
        addMemberConditions(f, *filter);
    const quint32 checksum = filter->figures.checksum();
    if (checksum != 0)
        f.add(QStringLiteral("starter.Prufsumme = ?"), qint32(checksum));
    if (!filter->name.isEmpty())
        f.add(QStringLiteral("starter.SkName = ?"), filter->name);
    return f;
}

bool keepsRow(const Filter &f, const ACCompetitorData &entry)
{
    const QList<int> &wanted = f.athletes.athletes;
    if (wanted.size() < 2)
        return true;
    if (!f.athletes.sameAthleteSet(entry.team))
        return false;
    if (wanted != entry.team.athletes) {
        qDebug() << "ACCompetitorData::getACCompetitors team filter:" << entry.name << wanted
                 << entry.team.athletes;
    }
    return true;
}

// Every joined row that the filter keeps, as entries made by readRow.
bool readEntries(DalvoDB *db, DalvoDBList<ACCompetitorData> &list, const Filter &f, const QString &orderClause,
                 void (ACCompetitorData::*readRow)(const QStringList &))
{
    list.clear();
    const QString sql = QString::fromLatin1(SelectJoined) + f.whereClause() + orderClause;
    ACCompetitorData entry;
    const bool read = db->queryRows(sql, f.values, [&](const QStringList &row) {
        (entry.*readRow)(row);
        if (keepsRow(f, entry))
            list.append(entry);
    });
    if (!read) {
        list.clear();
        qDebug().noquote().nospace() << "getStarter failed: " << db->lastError();
    }
    return read;
}

} // namespace

// Every value is bound, texts in their stored (sqlSafe) form: the statement
// is the same text for every entry, so that an import of thousands prepares
// it once. An entry of a stored team also writes its best performance into
// the team's row, so that the team and all its entries carry the same one.
const QString &ACCompetitorData::insertSQL()
{
    sqlValues.clear();
    sqlValues.reserve(FigureProgram::Size + ACTeamData::StoredAthletes + 16);
    sqlValues << (ID > 0 ? QVariant(ID) : QVariant()) << clubID << boundText(name);
    for (int p = 0; p < ACTeamData::StoredAthletes; ++p)
        sqlValues << memberAt(team.athletes, p);
    sqlValues << qint32(figures.checksum()) << dateToSeconds(team.pbDate) << boundText(team.pbPlace)
              << boundCode(genderToChar(team.gender)) << boundCode(disziToChar(getDisci()))
              << boundCode(akToChar(team.ageClass)) << uint(team.pbBest) << given;
    for (const FigureNumber &figure : qAsConst(figures.figures))
        sqlValues << boundText(figure.text());
    sqlValues << team.ID;
    sqlText = RecordSql::insertStatement(StarterTable, sqlValues.size());
    if (team.ID > 0) {
        sqlText += QLatin1String(" UPDATE ");
        sqlText += TeamsTable;
        sqlText += QLatin1String(" SET BestDatum = ?, BestOrt = ?, Best = ? WHERE ID = ?;");
        sqlValues << dateToSeconds(team.pbDate) << boundText(team.pbPlace) << uint(team.pbBest) << team.ID;
    }
    return sqlText;
}

bool ACCompetitorData::fitsColumns()
{
    for (int p = ACTeamData::StoredAthletes; p < team.athletes.size(); ++p) {
        if (team.athletes.at(p) > 0) {
            lastError = QCoreApplication::translate("ACCompetitorData",
                                                    "Die Meldung <b>%1</b> hat mehr als %2 Sportler "
                                                    "und wurde nicht gespeichert.")
                            // One pass, so that a "%1" in the name stays text.
                            .arg(richTextValue(name), QString::number(ACTeamData::StoredAthletes));
            return false;
        }
    }
    return true;
}

// The entry's row and its team's best performance are written together or
// not at all.
int ACCompetitorData::insert(DalvoDB *db)
{
    lastError.clear();
    ID = 0;
    if (!fitsColumns()
        || !RecordSql::inTransaction(db, [this, db] { return RecordSql::insert(*this, db) > 0; }))
        ID = -1;
    return ID;
}

bool ACCompetitorData::update(DalvoDB *db)
{
    lastError.clear();
    if (!RecordSql::hasStoredId(*this) || !fitsColumns())
        return false;
    return RecordSql::inTransaction(db, [this, db] { return RecordSql::update(*this, db); });
}

bool ACCompetitorData::createTable(DalvoDB *db)
{
    bool present = false;
    if (!db->hasTable(StarterTable, present))
        return false;
    if (present)
        return upgradeTable(db);
    const bool created = db->exec(QString::fromLatin1(CreateStarter).arg(StarterTable)) && createIndexes(db);
    const bool teams = ACTeamData::createTable(db);
    return created && teams;
}

bool ACCompetitorData::upgradeTable(DalvoDB *db)
{
    if (!db->isOpen() || db->isReadLocked() || db->isWriteLocked())
        return true;
    bool present = false;
    if (!db->hasTable(StarterTable, present) || !present)
        return false;
    QueryResult cols;
    if (!db->columns("starter", cols))
        return false;
    bool ok = true;
    if (!cols.names.contains(QStringLiteral("u28"))) {
        qDebug() << "ALTE MELDELISTE";
        for (const char *column : {"u28 CHAR(8)", "u29 CHAR(8)"}) {
            const QString sql = alterStarter(column);
            ok = db->exec(sql);
            qDebug().noquote() << sql;
        }
    }
    if (ok && !cols.names.contains(QStringLiteral("teamID"))) {
        const QString sql = alterStarter("teamID INTEGER");
        ok = db->exec(sql);
        qDebug().noquote() << sql;
    }
    ok = ok && createIndexes(db);
    // After a failure the caller rolls the upgrade back; the teams' table
    // waits, so that the reason of the failure stays the error.
    return ok && ACTeamData::upgradeTable(db);
}

void ACCompetitorData::readRow(const QStringList &row)
{
    auto column = [&row](int index) { return index < row.size() ? row.at(index) : QString(); };
    clear();
    ID = stringToInt(column(ColID));
    clubID = stringToInt(column(ColClub));
    setName(column(ColName));
    for (int p = 0; p < ACTeamData::StoredAthletes; ++p)
        team.addAthlete(stringToInt(column(ColAthlete0 + p)));
    team.pbDate = secondsToDate(stringToInt(column(ColPbDate)));
    setPbPlace(column(ColPbPlace));
    team.gender = genderFromText(column(ColGender));
    team.discipline = disziFromString(column(ColDiscipline));
    team.ageClass = akFromString(column(ColAgeClass));
    team.pbBest = quint16(stringToInt(column(ColBest)));
    given = stringToInt(column(ColGiven));
    // After clear() every position is empty: only the filled ones are set.
    for (int i = 0; i < FigureProgram::Size; ++i) {
        const QString figure = column(ColFigure0 + i);
        if (!figure.isEmpty())
            setFigure(i, figure);
    }
    team.ID = stringToInt(column(ColTeamID));
    if (team.ID <= 0)
        return;
    // A missing team row joins as empty columns: the entry then keeps its
    // own best performance and name and belongs to no team.
    const int teamDiscipline = stringToInt(column(ColTeamDiscipline));
    if (teamDiscipline <= 0) {
        team.ID = 0;
        return;
    }
    team.pbDate = secondsToDate(stringToInt(column(ColTeamBestDate)));
    setPbPlace(column(ColTeamBestPlace));
    team.pbBest = quint16(stringToInt(column(ColTeamBest)));
    team.setName(column(ColTeamName));
    team.discipline = teamDiscipline;
    team.email = column(ColTeamEmail);
    for (int c = ColTeamMember0; c < ColTeamMemberEnd; ++c)
        team.addSubstitute(stringToInt(column(c)));
}

bool ACCompetitorData::getACCompetitors(DalvoDB *db, DalvoDBList<ACCompetitorData> &list,
                                        const ACCompetitorData *filter, int order)
{
    return readEntries(db, list, filterOf(filter), starterOrderClause(order), &ACCompetitorData::readRow);
}

bool ACCompetitorData::getACCompetitorsAfter(DalvoDB *db, DalvoDBList<ACCompetitorData> &list, int afterId,
                                             int count)
{
    Filter f;
    f.add(QStringLiteral("starter.ID > ?"), afterId);
    f.values << count;
    return readEntries(db, list, f, QStringLiteral(" ORDER BY starter.ID ASC LIMIT ?;"), &ACCompetitorData::readRow);
}

bool ACCompetitorData::getACCompetitorsOf(DalvoDB *db, DalvoDBList<ACCompetitorData> &list,
                                          const QList<int> &ids)
{
    list.clear();
    static const QString condition = RecordSql::idsIn(QStringLiteral("starter.ID"));
    const bool read = RecordSql::forIdGroups(ids, [&](const SqlValues &values) {
        Filter f;
        f.add(condition);
        f.values = values;
        DalvoDBList<ACCompetitorData> group;
        if (!readEntries(db, group, f, QStringLiteral(";"), &ACCompetitorData::readRow))
            return false;
        list << group;
        return true;
    });
    if (!read)
        list.clear();
    return read;
}

bool ACCompetitorData::getTeamIdsOf(DalvoDB *db, const QList<int> &ids, QHash<int, int> &teamOf)
{
    teamOf.clear();
    static const QString sql =
        QStringLiteral("SELECT ID, teamID FROM starter WHERE %1;").arg(RecordSql::idsIn(QStringLiteral("ID")));
    const bool read = RecordSql::forIdGroups(ids, [&](const SqlValues &values) {
        return db->queryRows(sql, values, [&teamOf](const QStringList &row) {
            teamOf.insert(stringToInt(row.value(0)), qMax(0, stringToInt(row.value(1))));
        });
    });
    if (!read)
        teamOf.clear();
    return read;
}

bool ACCompetitorData::getTeamCompetitorsAfter(DalvoDB *db, DalvoDBList<ACCompetitorData> &list, int afterId,
                                               int count)
{
    Filter f;
    f.add(QStringLiteral("starter.teamID > 0"));
    f.add(QStringLiteral("starter.ID > ?"), afterId);
    f.values << count;
    return readEntries(db, list, f, QStringLiteral(" ORDER BY starter.ID ASC LIMIT ?;"), &ACCompetitorData::readRow);
}

QString starterOrderClause(int order)
{
    switch (order) {
    case ACCompetitorData::ByDiscipline: return QStringLiteral(" ORDER BY starter.Diszi;");
    case ACCompetitorData::ByAgeClass: return QStringLiteral(" ORDER BY starter.AK;");
    case ACCompetitorData::ByGiven: return QStringLiteral(" ORDER BY aufgestellt;");
    case ACCompetitorData::ByBest: return QStringLiteral(" ORDER BY Bestleistung;");
    case ACCompetitorData::ByIdAscending: return QStringLiteral(" ORDER BY starter.ID ASC;");
    case ACCompetitorData::ByIdDescending: return QStringLiteral(" ORDER BY starter.ID DESC;");
    default: return QStringLiteral(" ;");
    }
}
