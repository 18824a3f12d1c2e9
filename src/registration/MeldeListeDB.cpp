#include "registration/MeldeListeDB.h"

#include "db/DalvoProps.h"
#include "db/RecordSql.h"

#include <QDebug>

namespace {

// The member columns of "Teams": six athletes and two substitutes.
const char *const teamMemberColumns[] = {"s0", "s1", "s2", "s3", "s4", "s5", "r1", "r2"};

// "s0 = ?1 OR s1 = ?1 ...", with the one bound id: SQLite looks it up in
// each column's index, where "? IN (s0, s1 ...)" would read every row.
QString namesIdIn(const QStringList &columns)
{
    QStringList terms;
    for (const QString &column : columns)
        terms << column + QStringLiteral(" = ?1");
    return terms.join(QStringLiteral(" OR "));
}

QString sheetsNaming()
{
    QStringList columns;
    for (int p = 0; p < ACTeamData::StoredAthletes; ++p)
        columns << QStringLiteral("s%1").arg(p);
    return QStringLiteral("SELECT ID FROM %1 WHERE %2")
        .arg(QLatin1String(MeldeListeDB::starterTable), namesIdIn(columns));
}

QString teamsNaming()
{
    QStringList columns;
    for (const char *column : teamMemberColumns)
        columns << QLatin1String(column);
    return QStringLiteral("SELECT ID FROM Teams WHERE %1").arg(namesIdIn(columns));
}

} // namespace

MeldeListeDB::MeldeListeDB()
{
    setExpectedMagic(MeldeListeMagic);
}

// ------------------------------------------------------------ type check

// A new file is set up in one transaction, so that a failed step leaves an
// empty file behind rather than one with some tables and no magic. A new
// file that could not be set up (on a full disk) is no file of another
// kind: the reason of the failure is reported.
bool MeldeListeDB::checkDBType()
{
    int fileMagic = -1;
    if (!magic(fileMagic)) {
        refuseUnreadFile();
        return false;
    }
    if (fileMagic == -1) {
        const bool newFile = isNewFile() && beginTransaction();
        AddressDB::checkDBType();
        // Unmarked, the file is set up again at its next open. What could
        // not be read is refused below, its set-up rolled back.
        if (magic(fileMagic) && fileMagic != -1 && !setUpRegistrationTables() && !setMagic(-1))
            qWarning().noquote() << "MeldeListeDB: the file keeps its magic:" << lastError();
        const bool read = magic(fileMagic);
        if (newFile && !(read && fileMagic == MeldeListeMagic && commitTransaction())) {
            if (inTransaction())
                rollbackTransaction();
            refuseNewFile();
            return false;
        }
        if (!read) {
            refuseUnreadFile();
            return false;
        }
    }
    if (fileMagic == MeldeListeMagic) {
        if (refuseIncompleteFile({QLatin1String(Club::tableName), QLatin1String(Athlete::tableName),
                                  QStringLiteral("starter"), QStringLiteral("Teams")}))
            return false;
        return upgradeDB();
    }
    refuseFile();
    return false;
}

bool MeldeListeDB::setUpRegistrationTables()
{
    qDebug() << "this is a new Database, setting up for usage ...";
    if (!setMagic(MeldeListeMagic))
        return false;
    const bool sheets = ACCompetitorData::createTable(this);
    const bool teams = ACTeamData::createTable(this);
    return sheets && teams;
}

// One transaction over every table, as in the address tables' upgrade; it
// stops at the first failure, whose reason is the one reported.
bool MeldeListeDB::upgradeDB()
{
    if (!isOpen() || isReadLocked() || isWriteLocked())
        return true;
    return upgradeInWork([this] {
        return upgradeAddressTables() && ACCompetitorData::upgradeTable(this) && ACTeamData::upgradeTable(this);
    });
}

// ------------------------------------------------------------ guards

bool MeldeListeDB::removeVerein(int id)
{
    // One sheet of the club is enough to keep it: reading them all made
    // deleting many clubs read the club's sheets once per club.
    QueryResult result;
    const QString sql = QStringLiteral("SELECT ID FROM %1 WHERE Verein = ? LIMIT 1;").arg(QLatin1String(starterTable));
    if (!query(sql, {id}, result))
        return false;
    if (!result.rows.isEmpty()) {
        setLastError(tr("Dem Verein sind noch Skarol zugeordnet!"));
        return false;
    }
    return AddressDB::removeVerein(id);
}

bool MeldeListeDB::sheetsNameAthlete(int athleteID, bool &names)
{
    QueryResult result;
    if (!query(sheetsNaming() + QStringLiteral(" LIMIT 1;"), {athleteID}, result))
        return false;
    names = !result.rows.isEmpty();
    return true;
}

// One query, as for the sheets: reading every team to look for one person
// made deleting many persons walk all teams once per person.
bool MeldeListeDB::teamsNameAthlete(int athleteID, bool &names)
{
    QueryResult result;
    if (!query(teamsNaming() + QStringLiteral(" LIMIT 1;"), {athleteID}, result))
        return false;
    names = !result.rows.isEmpty();
    return true;
}

// Every sheet and team is looked at, whatever club the person belongs to
// now: a person who changed clubs is still named by the old club's sheets.
// An id without a person has nothing to delete; it is not looked up in the
// sheets, whose unused athlete columns hold 0. A person that could not be
// read is not taken for one that is gone: it stays, and the caller is told.
bool MeldeListeDB::removeSportler(int id)
{
    Athlete person;
    const RecordRead read = getAthlete(person, id);
    if (!read.found())
        return read.missing();
    bool inSheets = false;
    bool inTeams = false;
    if (!sheetsNameAthlete(id, inSheets))
        return false;
    if (inSheets) {
        setLastError(tr("Der Sportler ist noch in Skarols enthalten!"));
        return false;
    }
    if (!teamsNameAthlete(id, inTeams))
        return false;
    if (inTeams) {
        setLastError(tr("Der Sportler ist noch in Teams enthalten!"));
        return false;
    }
    return AddressDB::removeSportler(id);
}

// ------------------------------------------------------------ merging persons

bool MeldeListeDB::rewriteAthleteInSheets(int from, int to)
{
    for (int i = 0; i < ACTeamData::StoredAthletes; ++i) {
        const QString sql = QString::asprintf("UPDATE %s SET s%d = ? WHERE s%d = ?;", starterTable, i, i);
        const SqlValues values{to, from};
        qDebug().noquote() << expandForLog(sql, values);
        if (!exec(sql, values))
            return false;
    }
    return true;
}

bool MeldeListeDB::rewriteAthleteInTeams(int from, int to)
{
    for (const char *column : teamMemberColumns) {
        const QString sql =
            QString::asprintf("UPDATE Teams SET %s = ? WHERE %s = ?;", column, column);
        const SqlValues values{to, from};
        qDebug().noquote() << expandForLog(sql, values);
        if (!exec(sql, values))
            return false;
    }
    return true;
}

namespace {

QList<int> idsOf(const QueryResult &result)
{
    QList<int> ids;
    for (const QStringList &row : result.rows)
        ids << stringToInt(row.value(0));
    return ids;
}

} // namespace

int MeldeListeDB::joinSportler(int a, int b)
{
    if (a == b || a == 0 || b == 0)
        return AddressDB::joinSportler(a, b);
    const int other = qMax(a, b);
    const int kept = qMin(a, b);
    QueryResult sheets;
    QueryResult teams;
    const bool read = query(sheetsNaming() + QLatin1Char(';'), {other}, sheets)
        && query(teamsNaming() + QLatin1Char(';'), {other}, teams);
    joinFlag = false;
    if (!read || !beginTransaction())
        return -1;
    int result = -1;
    if (rewriteAthleteInSheets(other, kept) && rewriteAthleteInTeams(other, kept))
        result = AddressDB::joinSportler(a, b);
    if (result == -1) {
        rollbackTransaction();
        return -1;
    }
    for (int id : idsOf(sheets))
        announce(&MeldeListeDB::signalStarterChanged, id);
    for (int id : idsOf(teams))
        announce(&MeldeListeDB::signalTeamChanged, id);
    if (!commitTransaction()) {
        joinFlag = false;
        return -1;
    }
    return result;
}

// ------------------------------------------------------------ score sheets

int MeldeListeDB::insertACCompetitor(ACCompetitorData &entry)
{
    const int id = entry.insert(this);
    if (id > 0) {
        announce(&MeldeListeDB::signalStarterChanged, id);
        entry.ID = id;
        return id;
    }
    if (!entry.lastError.isEmpty())
        setLastError(entry.lastError);
    return -1;
}

// The reason reported is the real one: an entry without id, an entry the
// table cannot hold, or the database's own message.
bool MeldeListeDB::updateACCompetitor(ACCompetitorData &entry)
{
    if (entry.update(this)) {
        announce(&MeldeListeDB::signalStarterChanged, entry.ID);
        return true;
    }
    reportUpdateFailure("updateACCompetitor", entry.errorCode, entry.lastError);
    return false;
}

bool MeldeListeDB::removeStarter(int id)
{
    if (id == 0) {
        setLastErrorCode(9);
        return false;
    }
    if (!beginTransaction())
        return false;
    if (!exec(QString::asprintf("DELETE FROM %s WHERE ID = ?", starterTable), SqlValues{id}) || !dropFavoriteMark(id)) {
        rollbackTransaction();
        return false;
    }
    if (!commitTransaction())
        return false;
    announce(&MeldeListeDB::signalStarterRemoved, id);
    return true;
}

// A new sheet may be given the id of a removed one and must not inherit its
// favourite mark. The marks live in the settings of the program's data
// database; another file's sheets have none there.
bool MeldeListeDB::dropFavoriteMark(int id)
{
    DalvoProps *settings = DalvoProps::instance();
    return settings->db() != this || settings->removeValue(favoriteKey(id).constData());
}

QByteArray MeldeListeDB::favoriteKey(int id)
{
    return favoritePrefix + QByteArray::number(id);
}

int MeldeListeDB::startNumber(int id)
{
    Q_UNUSED(id)
    return 0;
}

bool MeldeListeDB::getACCompetitors(DalvoDBList<ACCompetitorData> &list,
                                    const ACCompetitorData *filter, int order)
{
    return numbered(ACCompetitorData::getACCompetitors(this, list, filter, order), list);
}

bool MeldeListeDB::getACCompetitorsAfter(DalvoDBList<ACCompetitorData> &list, int afterId, int count)
{
    return numbered(ACCompetitorData::getACCompetitorsAfter(this, list, afterId, count), list);
}

int MeldeListeDB::countACCompetitors()
{
    QueryResult result;
    if (!query(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(starterTable)), result)
        || result.rows.isEmpty())
        return -1;
    return result.rows.first().first().toInt();
}

bool MeldeListeDB::numbered(bool read, DalvoDBList<ACCompetitorData> &list)
{
    for (ACCompetitorData &entry : list)
        entry.startNumber = startNumber(entry.ID);
    return read;
}

bool MeldeListeDB::getACCompetitorsOf(DalvoDBList<ACCompetitorData> &list, const QList<int> &ids)
{
    return numbered(ACCompetitorData::getACCompetitorsOf(this, list, ids), list);
}

bool MeldeListeDB::getTeamCompetitorsAfter(DalvoDBList<ACCompetitorData> &list, int afterId, int count)
{
    return numbered(ACCompetitorData::getTeamCompetitorsAfter(this, list, afterId, count), list);
}

bool MeldeListeDB::getACCompetitorsOfTeam(DalvoDBList<ACCompetitorData> &list, int teamID,
                                          int order)
{
    ACCompetitorData filter;
    filter.team.ID = teamID;
    return getACCompetitors(list, &filter, order);
}

RecordRead MeldeListeDB::getACCompetitor(ACCompetitorData &entry, int id)
{
    entry.clear();
    if (id == 0) {
        setLastErrorCode(9);
        return RecordRead::Missing;
    }
    return RecordSql::readOne<DalvoDBList<ACCompetitorData>>(
        entry, id, [this](auto &list, const auto &filter) { return getACCompetitors(list, &filter, 0); });
}

// The entries are rewritten in one transaction: all of them or none.
int MeldeListeDB::assignCompetitorsToTeam(const TeamDataBase &team)
{
    if (team.ID <= 0)
        return -1;
    ACCompetitorData filter;
    filter.team.addAthletes(team.athletes);
    filter.setDisci(team.discipline, true);
    DalvoDBList<ACCompetitorData> found;
    if (!getACCompetitors(found, &filter, 0) || !beginTransaction())
        return -1;
    QList<int> assigned;
    int withTeam = 0;
    for (ACCompetitorData &entry : found) {
        if (entry.team.ID != 0) {
            ++withTeam;
            continue;
        }
        entry.team.ID = team.ID;
        if (!updateACCompetitor(entry)) {
            rollbackTransaction();
            return -1;
        }
        assigned << entry.ID;
    }
    if (!commitTransaction())
        return -1;
    qDebug("ACCompetitorData::assignCompetitorsToTeam %d found, %d withTeam, %d assigned",
           int(found.size()), withTeam, int(assigned.size()));
    return assigned.size();
}

// ------------------------------------------------------------ teams

int MeldeListeDB::insertTeam(ACTeamData &team)
{
    const int id = team.insert(this);
    if (id != -1) {
        announce(&MeldeListeDB::signalTeamChanged, id);
        return id;
    }
    if (!team.lastError.isEmpty())
        setLastError(team.lastError);
    return -1;
}

bool MeldeListeDB::updateTeam(ACTeamData &team)
{
    if (team.update(this)) {
        announce(&MeldeListeDB::signalTeamChanged, team.ID);
        return true;
    }
    reportUpdateFailure("updateTeam", team.errorCode, team.lastError);
    return false;
}

bool MeldeListeDB::removeTeam(int id)
{
    if (id <= 0) {
        setLastErrorCode(9);
        return false;
    }
    DalvoDBList<ACCompetitorData> sheets;
    if (!getACCompetitorsOfTeam(sheets, id, 0))
        return false;
    if (!sheets.isEmpty()) {
        setLastError(
            tr("Das Team kann nicht gelöscht werden, weil ihm noch Skarol zugeordnet sind!"));
        return false;
    }
    if (!ACTeamData::remove(this, id))
        return false;
    announce(&MeldeListeDB::signalTeamRemoved, id);
    return true;
}

RecordRead MeldeListeDB::getTeam(ACTeamData &team, int id)
{
    return ACTeamData::getTeam(this, team, id);
}

bool MeldeListeDB::getTeamsAfter(DalvoDBList<ACTeamData> &list, int afterId, int count)
{
    return ACTeamData::getTeamsAfter(this, list, afterId, count);
}

bool MeldeListeDB::getTeamsOfDisciAfter(DalvoDBList<ACTeamData> &list, int discipline, int afterId, int count)
{
    return ACTeamData::getTeamsOfDisciAfter(this, list, discipline, afterId, count);
}
