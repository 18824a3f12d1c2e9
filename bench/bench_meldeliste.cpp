// Stores entries with their teams through MeldeListeDB and reads them back
// through getACCompetitors, against the same rows written and read with raw
// sqlite3 calls; prints the ratios, and how the time grows from 1,000 to
// 10,000 entries.

#include "registration/MeldeListeDB.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "RawSqlite.h"

#include <sqlite3.h>

namespace {

struct Timing
{
    qint64 writeNs = 0;
    qint64 readNs = 0;
    int rowsRead = 0;
};

QList<int> athletesOf(int i)
{
    return {4 * i + 1, 4 * i + 2, 4 * i + 3, 4 * i + 4};
}

ACCompetitorData entryOf(int i, int teamID)
{
    ACCompetitorData entry;
    entry.setName(QStringLiteral("Vierer %1").arg(i));
    entry.setDisci(4, true);
    entry.clubID = 1 + i % 20;
    const QList<int> athletes = athletesOf(i);
    for (int p = 0; p < athletes.size(); ++p)
        entry.setAthlete(p, athletes.at(p));
    entry.given = 10000 + i;
    entry.team.ID = teamID;
    entry.team.pbPlace = QStringLiteral("Halle");
    entry.team.pbBest = quint16(9000 + i % 1000);
    return entry;
}

// Sheets of an import are stored in one transaction, as here.
Timing throughMeldeListe(const QString &file, int count)
{
    MeldeListeDB db;
    db.open(file, false);
    Timing t;
    QElapsedTimer timer;
    timer.start();
    db.beginTransaction();
    for (int i = 0; i < count; ++i) {
        ACTeamData team;
        team.setName(QStringLiteral("Vierer %1").arg(i));
        team.discipline = 4;
        team.athletes = athletesOf(i);
        ACCompetitorData entry = entryOf(i, db.insertTeam(team));
        db.insertACCompetitor(entry);
    }
    db.commitTransaction();
    t.writeNs = timer.nsecsElapsed();
    timer.restart();
    DalvoDBList<ACCompetitorData> list;
    db.getACCompetitors(list, nullptr, 0);
    t.readNs = timer.nsecsElapsed();
    t.rowsRead = list.size();
    return t;
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

int insertRawTeam(sqlite3 *db, int i)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Teams VALUES ( NULL, ?, ?, ?, ?, 0, 0, 4, ?, '', 0, '', 0, "
                       "'?', '0', 0, 0, '' );",
                       -1, &statement, nullptr);
    const QList<int> athletes = athletesOf(i);
    for (int p = 0; p < 4; ++p)
        sqlite3_bind_int(statement, p + 1, athletes.at(p));
    bindText(statement, 5, QStringLiteral("Vierer %1").arg(i));
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return int(sqlite3_last_insert_rowid(db));
}

void insertRawEntry(sqlite3 *db, int i, int teamID)
{
    QByteArray sql = "INSERT INTO starter VALUES ( NULL, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, 'm', '4', "
                     "'0', ?, ?";
    for (int f = 0; f < 30; ++f)
        sql += ", ''";
    sql += ", ? );";
    const ACCompetitorData entry = entryOf(i, teamID);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, entry.clubID);
    bindText(statement, 2, entry.name);
    for (int p = 0; p < 4; ++p)
        sqlite3_bind_int(statement, 3 + p, entry.team.athletes.at(p));
    bindText(statement, 7, entry.team.pbPlace);
    sqlite3_bind_int(statement, 8, entry.team.pbBest);
    sqlite3_bind_int(statement, 9, entry.given);
    sqlite3_bind_int(statement, 10, teamID);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, "UPDATE Teams SET BestDatum = 0, BestOrt = ?, Best = ? WHERE ID = ?;", -1,
                       &statement, nullptr);
    bindText(statement, 1, entry.team.pbPlace);
    sqlite3_bind_int(statement, 2, entry.team.pbBest);
    sqlite3_bind_int(statement, 3, teamID);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
}

QString createStatements()
{
    // The same tables as a registration file, created through the program.
    QTemporaryDir dir;
    MeldeListeDB db;
    db.open(dir.filePath(QStringLiteral("schema.ldb")), false);
    QueryResult result;
    db.query("SELECT sql FROM sqlite_master WHERE name IN ('starter', 'Teams');", result);
    QString sql;
    for (const QStringList &row : qAsConst(result.rows))
        sql += row.value(0) + QStringLiteral(";\n");
    return sql;
}

Timing throughRawSqlite(const QString &file, int count, const QString &schema)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
    Timing t;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i)
        insertRawEntry(db, i, insertRawTeam(db, i));
    sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    t.writeNs = timer.nsecsElapsed();
    timer.restart();
    const QList<QStringList> rows =
        rawRows(db, "SELECT starter.*, Teams.BestDatum, Teams.BestOrt, Teams.Best, Teams.Name, "
                    "Teams.Diszi, Teams.Email, Teams.s0, Teams.s1, Teams.s2, Teams.s3, Teams.s4, "
                    "Teams.s5, Teams.r1, Teams.r2 FROM starter LEFT JOIN Teams ON "
                    "starter.teamID = Teams.ID;");
    t.readNs = timer.nsecsElapsed();
    t.rowsRead = rows.size();
    sqlite3_close(db);
    return t;
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Run
{
    Timing raw;
    Timing melde;
};

Run run(int count, const QString &schema)
{
    QTemporaryDir dir;
    Run r;
    r.raw = throughRawSqlite(dir.filePath(QStringLiteral("raw.ldb")), count, schema);
    r.melde = throughMeldeListe(dir.filePath(QStringLiteral("melde.ldb")), count);
    return r;
}

void print(QTextStream &out, int count, const Run &r)
{
    out << "entries: " << count << " (read back: raw " << r.raw.rowsRead << ", MeldeListeDB "
        << r.melde.rowsRead << ")\n";
    out << "  write: raw " << r.raw.writeNs / 1e6 << " ms, MeldeListeDB " << r.melde.writeNs / 1e6
        << " ms, ratio " << double(r.melde.writeNs) / r.raw.writeNs << "\n";
    out << "  read:  raw " << r.raw.readNs / 1e6 << " ms, MeldeListeDB " << r.melde.readNs / 1e6
        << " ms, ratio " << double(r.melde.readNs) / r.raw.readNs << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Every stored team writes a debug line; the terminal would dominate.
    qInstallMessageHandler(quiet);
    const QString schema = createStatements();
    const Run small = run(1000, schema);
    const Run large = run(10000, schema);
    QTextStream out(stdout);
    print(out, 1000, small);
    print(out, 10000, large);
    out << "growth 1,000 -> 10,000 entries (10 is linear): write "
        << double(large.melde.writeNs) / small.melde.writeNs << ", read "
        << double(large.melde.readNs) / small.melde.readNs << "\n";
    return 0;
}
