// The legacy row reader of the registration database and the conversions
// between legacy rows and entries.

#include "registration/MeldeListeDB.h"

#include "registration/BoundText.h"
#include "registration/StarterColumns.h"
#include "db/DalvoHelpers.h"

#include <QDebug>
#include <cstring>

namespace {

// Both macros are string literals that the compiler joins into one statement up to the join;
// legacyQuery adds conditions and order.
const char *const SelectRows = STARTER_JOIN_COLUMNS STARTER_JOIN_FROM;

// The quotes around the code belong to the SQL text, so this suits single code characters, while
// free text such as the sheet name is bound instead.
QString codeCondition(const char *column, char code)
{
    return QString::asprintf("starter.%s = \"%c\"", column, code);
}

// The sheet name goes in as a bound value; every other condition is a
// number or a code character.
QStringList conditionsOf(const Starter_t &filter, QVariantList &values)
{
    // The narrowest key wins: ID before teamID, and both before the combined conditions. A filter
    // with ID 12 and clubID 7 yields just starter.ID = 12.
    if (filter.ID != 0)
        return {QString::asprintf("starter.ID = %d", filter.ID)};
    if (filter.teamID >= 1)
        return {QString::asprintf("starter.TeamID = %d", filter.teamID)};
    QStringList conditions;
    if (filter.clubID != 0)
        conditions << QString::asprintf("(starter.Verein = %d OR starter.Verein < 0)", filter.clubID);
    if (filter.name[0] != '\0') {
        // Placeholder and value are added together; the number of question marks in the statement
        // must equal the number of bound values.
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
    // Zero means that the position is left open. With athletes {0, 31, 0, 0, 0, 0} the one
    // condition added is starter.s1 = 31.
    for (int i = 0; i < Starter_t::AthleteCount; ++i) {
        if (filter.athletes[i] != 0)
            conditions << QString::asprintf("starter.s%d = %d ", i, filter.athletes[i]);
    }
    return conditions;
}

// Converts the text columns into the fixed-width row. The start number is not set here, since it
// is no part of the SELECT list.
void decodeRow(Starter_t &row, const QStringList &columns)
{
    auto column = [&columns](int index) { return columns.value(index); };
    row.ID = stringToInt(column(ColID));
    row.clubID = stringToInt(column(ColClub));
    toCString(row.name, column(ColName), Starter_t::NameSize);
    // The six athletes take columns 3 to 8, directly before the checksum at 9. A change of
    // AthleteCount has to move the later column positions too.
    for (int i = 0; i < Starter_t::AthleteCount; ++i)
        row.athletes[i] = stringToInt(column(ColAthlete0 + i));
    row.checksum = stringToInt(column(ColChecksum));
    row.pbDate = stringToInt(column(ColPbDate));
    toCString(row.pbPlace, column(ColPbPlace), Starter_t::PlaceSize);
    row.gender = genderFromText(column(ColGender));
    row.discipline = disziFromString(column(ColDiscipline));
    row.ageClass = akFromString(column(ColAgeClass));
    // The cast keeps the low 16 bits, the width of the row's field.
    row.pbBest = quint16(stringToInt(column(ColBest)));
    row.given = quint16(stringToInt(column(ColGiven)));
    // The 30 figures take columns 17 to 46, and the team number follows at 47.
    for (int i = 0; i < Starter_t::FigureCount; ++i)
        toCString(row.figures[i], column(ColFigure0 + i), Starter_t::FigureSize);
    row.teamID = stringToInt(column(ColTeamID));
    // A sheet with no team has no joined Teams row, and going on would replace its own best
    // performance with empty values.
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
    list.autoDelete = true;
    // The outcome is kept before the comparison runs a second read, so the caller gets the result
    // of the legacy query whatever the comparison finds.
    const bool ok = legacyQuery(list, filter, order);
    compareWithEntries(list, filter, order, ok);
    return ok;
}

// Builds the statement, runs it and turns each record into a row owned by the list. The list is
// not cleared here; getStarter does that beforehand.
bool MeldeListeDB::legacyQuery(OwningPtrList<Starter_t> &list, const Starter_t *filter, int order)
{
    QVariantList values;
    const QStringList conditions = filter ? conditionsOf(*filter, values) : QStringList();
    QString sql = QString::fromLatin1(SelectRows);
    // WHERE is added only when there are conditions. For club 7 and given 1 it reads
    // (starter.Verein = 7 OR starter.Verein < 0) AND starter.aufgestellt = 1.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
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
        // Needs the ID from decodeRow. compareStarter later checks this number against the
        // entry's.
        row->startNumber = startNumber(row->ID);
        list.append(row);
    }
    return true;
}

// Reads the same sheets again as entries and logs where the two readings part. Nothing is returned
// or changed in the rows, so it has no effect on the caller's list.
void MeldeListeDB::compareWithEntries(const OwningPtrList<Starter_t> &rows, const Starter_t *filter,
                                      int order, bool legacyResult)
{
    DalvoDBList<ACCompetitorData> entries;
    bool entriesResult = false;
    // The filter row is converted to an entry, so that both readers start from the same search
    // values.
    if (filter) {
        const ACCompetitorData pattern(*filter);
        entriesResult = getACCompetitors(entries, &pattern, order);
    } else {
        entriesResult = getACCompetitors(entries, nullptr, order);
    }
    if (rows.size() != entries.size())
        qDebug("ACCompetitorList differ in size: %d -- %d", int(rows.size()), int(entries.size()));
    if (legacyResult != entriesResult)
        qDebug("ACCompetitorList differ in return: %d -- %d", int(legacyResult), int(entriesResult));
    // The loop ends with the shorter list. The result of compareStarter is not needed, because it
    // logs the difference itself.
    for (int i = 0; i < entries.size() && i < rows.size(); ++i)
        entries.at(i).compareStarter(*rows.at(i));
}

void MeldeListeDB::sanitizeStarter(Starter_t *row)
{
    // Name and place are terminated before they are passed on as C strings. The figures are only
    // terminated, not altered by sqlSafeInPlace.
    row->name[Starter_t::NameSize - 1] = '\0';
    sqlSafeInPlace(row->name);
    row->pbPlace[Starter_t::PlaceSize - 1] = '\0';
    sqlSafeInPlace(row->pbPlace);
    for (char *figure : row->figures)
        figure[Starter_t::FigureSize - 1] = '\0';
}

// ------------------------------------------------------------ conversions

void ACTeamData::fromStarter(ACTeamData &team, const Starter_t &row)
{
    // Starts from an empty team, since addAthlete appends. As TeamDataBase defines it, it skips 0
    // and repeated numbers, so {11, 0, 12, 0, 0, 0} becomes {11, 12} and the gaps are lost. The
    // team number is left to the caller.
    team.clear();
    for (int id : row.athletes)
        team.addAthlete(id);
    team.discipline = row.discipline;
    team.setName(fromCString(row.name, Starter_t::NameSize));
    team.pbDate = secondsToDate(row.pbDate);
    team.pbPlace = fromCString(row.pbPlace, Starter_t::PlaceSize);
    team.pbBest = row.pbBest;
    team.gender = row.gender;
    team.ageClass = row.ageClass;
}

// Delegates to the default constructor first, so members without a counterpart in the row keep
// their default values.
ACCompetitorData::ACCompetitorData(const Starter_t &row) : ACCompetitorData()
{
    ID = row.ID;
    clubID = row.clubID;
    setName(fromCString(row.name, Starter_t::NameSize));
    ACTeamData::fromStarter(team, row);
    qDebug() << "ACCompetitorData ( const Starter_t) TeamID=" << row.teamID << name;
    // Set after fromStarter, which clears the team and does not carry the row's team number over.
    team.ID = row.teamID;
    given = row.given;
    for (int i = 0; i < Starter_t::FigureCount; ++i) {
        // strnlen stops at the field width, so a figure that fills all 8 characters without a
        // terminator is still read within its array.
        const int length = int(strnlen(row.figures[i], Starter_t::FigureSize));
        figures.setFigure(i, QString::fromLatin1(row.figures[i], length));
    }
    startNumber = row.startNumber;
}

// Checks one property after the other, logs the first that differs and stops there. True means
// that no compared property differs; gender, age class and best performance are not looked at.
bool ACCompetitorData::compareStarter(const Starter_t &row) const
{
    if (clubID != row.clubID) {
        qDebug("club ID differ %d != %d", clubID, row.clubID);
        return false;
    }
    // The row is turned into a team so that sameAthletes can be used, which ignores the order of
    // the members. The team number plays no part in that check and serves the debug output.
    ACTeamData rowTeam;
    ACTeamData::fromStarter(rowTeam, row);
    rowTeam.ID = row.teamID;
    if (!team.sameAthletes(rowTeam)) {
        qDebug() << "team differ differ";
        team.debugPrint();
        rowTeam.debugPrint();
        return false;
    }
    if (given != row.given) {
        qDebug("aufgestellt differ %d != %d", given, int(row.given));
        return false;
    }
    // The index also runs through row.figures, so FigureProgram::Size must not exceed
    // Starter_t::FigureCount.
    for (int i = 0; i < FigureProgram::Size; ++i) {
        const QString rowFigure = fromCString(row.figures[i], Starter_t::FigureSize);
        if (figures.at(i).text() != rowFigure) {
            qDebug() << "figure differ" << i << figures.at(i).text() << rowFigure;
            return false;
        }
    }
    const QString rowName = fromCString(row.name, Starter_t::NameSize);
    if (name != rowName) {
        qDebug() << "name differ" << name << rowName;
        return false;
    }
    if (startNumber != row.startNumber) {
        qDebug("Startnummer differ %d != %d", startNumber, row.startNumber);
        return false;
    }
    // A stored checksum of 0 counts as not set and is passed over.
    if (row.checksum != 0 && int(figures.checksum()) != row.checksum) {
        qDebug("checksum differ %d != %d", int(figures.checksum()), row.checksum);
        return false;
    }
    if (ID != row.ID) {
        qDebug("competitor/starter ID differ %d != %d", ID, row.ID);
        return false;
    }
    return true;
}

// ------------------------------------------------------------ team assignment

// The entries are rewritten in one transaction and their signals follow the
// commit, so that no receiver sees a change that is then rolled back.
int ACCompetitorData::assignCompetitorsToTeam(MeldeListeDB *db, const TeamDataBase &team)
{
    // Only a stored team has a number that entries can refer to. -1 reports this and each later
    // failure, while 0 means that no entry needed assigning.
    if (team.ID <= 0)
        return -1;
    ACCompetitorData filter;
    filter.team.addAthletes(team.athletes);
    filter.setDisci(team.discipline, true);
    DalvoDBList<ACCompetitorData> found;
    // The transaction begins only after the search has succeeded, so a failed search leaves
    // nothing to roll back.
    if (!db->getACCompetitors(found, &filter, 0) || !db->beginTransaction())
        return -1;
    QList<int> assigned;
    int withTeam = 0;
    for (ACCompetitorData &entry : found) {
        // An entry that already belongs to a team, this one or another, stays as it is and is only
        // counted.
        if (entry.team.ID != 0) {
            ++withTeam;
            continue;
        }
        entry.team.ID = team.ID;
        // One failed update undoes those before it, so the entries are assigned together or not at
        // all.
        if (!entry.update(db)) {
            db->rollbackTransaction();
            return -1;
        }
        assigned << entry.ID;
    }
    if (!db->commitTransaction())
        return -1;
    for (int id : qAsConst(assigned))
        emit db->signalStarterChanged(id);
    qDebug("ACCompetitorData::assignCompetitorsToTeam %d found, %d withTeam, %d assigned",
           int(found.size()), withTeam, int(assigned.size()));
    // With 5 entries found and 2 of them already in a team, the result is 3.
    return assigned.size();
}
