// The legacy row reader of the registration database: rows of the old
// layout (Starter.h), checked against the entries read the current way.

#include "registration/MeldeListeDB.h"

#include "registration/BoundText.h"
#include "registration/StarterColumns.h"
#include "db/DalvoHelpers.h"

#include <QDebug>
#include <cstring>

namespace {

// The FROM part starts and ends with a space, so the column list before it and a WHERE or ORDER BY
// after it need no separator. The LEFT JOIN keeps sheets without a stored team; their Teams
// columns come back empty.
const char *const SelectRows = STARTER_JOIN_COLUMNS STARTER_JOIN_FROM;

// Column and code go straight into the SQL text, so callers pass a literal column name: "AK" with
// 'A' gives starter.AK = "A".
QString codeCondition(const char *column, char code)
{
    return QString::asprintf("starter.%s = \"%c\"", column, code);
}

// The sheet name goes in as a bound value; every other condition is a
// number or a code character.
QStringList conditionsOf(const Starter_t &filter, SqlValues &values)
{
    // A sheet number settles the search alone: the other filter fields are ignored and no value is
    // bound. A team number comes next and does the same.
    if (filter.ID != 0)
        return {QString::asprintf("starter.ID = %d", filter.ID)};
    if (filter.teamID >= 1)
        return {QString::asprintf("starter.TeamID = %d", filter.teamID)};
    QStringList conditions;
    // Sheets with a negative club number match whichever club is asked for. The parentheses keep
    // the OR together once the conditions are joined with AND.
    if (filter.clubID != 0)
        conditions << QString::asprintf("(starter.Verein = %d OR starter.Verein < 0)", filter.clubID);
    if (filter.name[0] != '\0') {
        conditions << QStringLiteral("starter.SkName = ?");
        values << fromCString(filter.name, Starter_t::NameSize);
    }
    if (filter.gender != 0)
        conditions << codeCondition("m_w", genderToChar(filter.gender));
    if (filter.discipline != 0)
        conditions << codeCondition("Diszi", disziToChar(filter.discipline));
    if (filter.ageClass != 0)
        conditions << codeCondition("AK", akToChar(filter.ageClass));
    if (filter.given != 0)
        conditions << QString::asprintf("starter.aufgestellt = %d", filter.given);
    // Athletes are matched by position: a number in athletes[2] is compared with s2 alone, and 0
    // sets no condition for its position.
    for (int i = 0; i < Starter_t::AthleteCount; ++i) {
        if (filter.athletes[i] != 0)
            conditions << QString::asprintf("starter.s%d = %d ", i, filter.athletes[i]);
    }
    return conditions;
}

// Fills a row by column position, so the StarterColumn values must follow the order of the SELECT
// list. value() yields an empty string for an index past the end, which keeps a short row from
// reading out of bounds.
void decodeRow(Starter_t &row, const QStringList &columns)
{
    auto column = [&columns](int index) { return columns.value(index); };
    row.ID = stringToInt(column(ColID));
    row.clubID = stringToInt(column(ColClub));
    toCString(row.name, column(ColName), Starter_t::NameSize);
    for (int i = 0; i < Starter_t::AthleteCount; ++i)
        row.athletes[i] = stringToInt(column(ColAthlete0 + i));
    row.checksum = stringToInt(column(ColChecksum));
    row.pbDate = stringToInt(column(ColPbDate));
    toCString(row.pbPlace, column(ColPbPlace), Starter_t::PlaceSize);
    row.gender = genderFromText(column(ColGender));
    row.discipline = disziFromString(column(ColDiscipline));
    row.ageClass = akFromString(column(ColAgeClass));
    row.pbBest = quint16(stringToInt(column(ColBest)));
    row.given = quint16(stringToInt(column(ColGiven)));
    for (int i = 0; i < Starter_t::FigureCount; ++i)
        toCString(row.figures[i], column(ColFigure0 + i), Starter_t::FigureSize);
    row.teamID = stringToInt(column(ColTeamID));
    // Without a stored team the joined columns are empty, so returning here keeps the sheet's own
    // date, place and best performance.
    if (row.teamID < 1)
        return;
    // A sheet of a stored team carries the team's best performance.
    row.pbDate = stringToInt(column(ColTeamBestDate));
    toCString(row.pbPlace, column(ColTeamBestPlace), Starter_t::PlaceSize);
    row.pbBest = quint16(stringToInt(column(ColTeamBest)));
}

} // namespace

// ------------------------------------------------------------ reading rows

bool MeldeListeDB::getStarter(OwningPtrList<Starter_t> &list, const Starter_t *filter, int order)
{
    list.clear();
    // legacyQuery creates the rows with new, so the list is made their owner before the first one
    // is appended.
    list.autoDelete = true;
    // The comparison only writes debug lines: after a failed read it would
    // wait for the held file once more and put its own outcome in place of
    // the reason.
    if (!legacyQuery(list, filter, order))
        return false;
    readForLog([&] { compareWithEntries(list, filter, order); });
    return true;
}

// Appends one row per result record. A null filter selects every sheet; after a failed query
// nothing has been appended.
bool MeldeListeDB::legacyQuery(OwningPtrList<Starter_t> &list, const Starter_t *filter, int order)
{
    SqlValues values;
    const QStringList conditions = filter ? conditionsOf(*filter, values) : QStringList();
    QString sql = QString::fromLatin1(SelectRows);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The order clause closes the statement with a semicolon, so it has to come last.
    sql += starterOrderClause(order);
    QueryResult result;
    if (!query(sql, values, result)) {
        qDebug().noquote().nospace() << "getStarter failed: " << lastError();
        return false;
    }
    for (const QStringList &columns : qAsConst(result.rows)) {
        auto *row = new Starter_t;
        decodeRow(*row, columns);
        sanitizeStarter(row);
        // The start number is not among the selected columns; it is looked up by the ID that
        // decodeRow has just set.
        row->startNumber = startNumber(row->ID);
        list.append(row);
    }
    return true;
}

// Rows and entries are paired by index, so both reads must use the same filter and order.
void MeldeListeDB::compareWithEntries(const OwningPtrList<Starter_t> &rows, const Starter_t *filter, int order)
{
    DalvoDBList<ACCompetitorData> entries;
    bool entriesResult = false;
    if (filter) {
        const ACCompetitorData pattern(*filter);
        entriesResult = getACCompetitors(entries, &pattern, order);
    } else {
        entriesResult = getACCompetitors(entries, nullptr, order);
    }
    if (rows.size() != entries.size())
        qDebug("ACCompetitorList differ in size: %d -- %d", int(rows.size()), int(entries.size()));
    // getStarter calls this only after a successful row read, hence the fixed 1 in the text.
    if (!entriesResult)
        qDebug("ACCompetitorList differ in return: 1 -- 0");
    for (int i = 0; i < entries.size() && i < rows.size(); ++i)
        entries.at(i).compareStarter(*rows.at(i));
}

void MeldeListeDB::sanitizeStarter(Starter_t *row)
{
    // The terminator is set first, so that the text has an end within its array when
    // sqlSafeInPlace gets it.
    row->name[Starter_t::NameSize - 1] = '\0';
    sqlSafeInPlace(row->name);
    row->pbPlace[Starter_t::PlaceSize - 1] = '\0';
    sqlSafeInPlace(row->pbPlace);
    for (char *figure : row->figures)
        figure[Starter_t::FigureSize - 1] = '\0';
}
