// Stores entries with their teams through MeldeListeDB and reads them back
// through getACCompetitors, against the same rows written and read with raw
// sqlite3 calls (statements prepared once, the same joined rows); prints
// the ratios, and how the time grows from a tenth of the size to the size.
// It stops (exit code 1) when a raw step fails, or the two sides stored
// other rows (sheets and teams, and their schema) or read back other counts.
// Usage: bench_meldeliste [ENTRIES]   (default 10,000)

#include "registration/MeldeListeDB.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "registration/StarterColumns.h"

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
    Bench::require(db.open(file, false), "open");
    Timing t;
    t.writeNs = Bench::elapsed([&] {
        Bench::require(db.beginTransaction(), "begin");
        for (int i = 0; i < count; ++i) {
            ACTeamData team;
            team.setName(QStringLiteral("Vierer %1").arg(i));
            team.discipline = 4;
            team.athletes = athletesOf(i);
            ACCompetitorData entry = entryOf(i, db.insertTeam(team));
            Bench::require(db.insertACCompetitor(entry) > 0, "insert");
        }
        Bench::require(db.commitTransaction(), "commit");
    });
    DalvoDBList<ACCompetitorData> list;
    t.readNs = Bench::elapsed([&] { Bench::require(db.getACCompetitors(list, nullptr, 0), "read"); });
    t.rowsRead = list.size();
    return t;
}

// The statements the registration records write, prepared once.
struct RawWriter
{
    explicit RawWriter(sqlite3 *db)
        : team(db, "INSERT OR REPLACE INTO Teams VALUES ( NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ? );"),
          entry(db, entrySql().constData()),
          best(db, "UPDATE Teams SET BestDatum = ?, BestOrt = ?, Best = ? WHERE ID = ?;"),
          savepoint(db, "SAVEPOINT entry;"), release(db, "RELEASE entry;")
    {
    }

    static QByteArray entrySql()
    {
        QByteArray sql = "INSERT OR REPLACE INTO starter VALUES ( NULL";
        for (int c = 1; c < 48; ++c)
            sql += ", ?";
        return sql + " );";
    }

    RawStatement team;
    RawStatement entry;
    RawStatement best;
    RawStatement savepoint;
    RawStatement release;
};

int insertRawTeam(sqlite3 *db, RawWriter &w, int i)
{
    const QList<int> athletes = athletesOf(i);
    for (int p = 0; p < 6; ++p)
        w.team.bindInt(1 + p, p < athletes.size() ? athletes.at(p) : 0);
    w.team.bindInt(7, 4);
    w.team.bindText(8, QStringLiteral("Vierer %1").arg(i));
    w.team.bindText(9, QString(QLatin1String("")));
    w.team.bindInt(10, 0);
    w.team.bindText(11, QString(QLatin1String("")));
    w.team.bindInt(12, 0);
    w.team.bindText(13, QStringLiteral("?"));
    w.team.bindText(14, QStringLiteral("0"));
    w.team.bindInt(15, 0);
    w.team.bindInt(16, 0);
    w.team.bindText(17, QString(QLatin1String("")));
    w.team.run();
    return int(sqlite3_last_insert_rowid(db));
}

void insertRawEntry(RawWriter &w, int i, int teamID)
{
    const ACCompetitorData entry = entryOf(i, teamID);
    w.savepoint.run();
    int c = 1;
    w.entry.bindInt(c++, entry.clubID);
    w.entry.bindText(c++, entry.name);
    for (int p = 0; p < 6; ++p)
        w.entry.bindInt(c++, p < entry.team.athletes.size() ? entry.team.athletes.at(p) : 0);
    w.entry.bindInt(c++, 0);
    w.entry.bindInt(c++, 0);
    w.entry.bindText(c++, entry.team.pbPlace);
    w.entry.bindText(c++, QStringLiteral("?"));
    w.entry.bindText(c++, QStringLiteral("4"));
    w.entry.bindText(c++, QStringLiteral("0"));
    w.entry.bindInt(c++, entry.team.pbBest);
    w.entry.bindInt(c++, entry.given);
    for (int f = 0; f < 30; ++f)
        w.entry.bindText(c++, QString(QLatin1String("")));
    w.entry.bindInt(c++, teamID);
    w.entry.run();
    w.best.bindInt(1, 0);
    w.best.bindText(2, entry.team.pbPlace);
    w.best.bindInt(3, entry.team.pbBest);
    w.best.bindInt(4, teamID);
    w.best.run();
    w.release.run();
}

// The joined rows the entry list reads.
const char *const kSelectJoined =
    STARTER_JOIN_COLUMNS ", Teams.Name, Teams.Diszi, Teams.Email , Teams.s0, Teams.s1, Teams.s2, "
    "Teams.s3, Teams.s4, Teams.s5, Teams.r1, Teams.r2" STARTER_JOIN_FROM " ;";

Timing throughRawSqlite(const QString &file, int count, const QString &schema)
{
    sqlite3 *db = Bench::checkedOpen(file, Bench::OpenFlags);
    Bench::checkedExec(db, schema);
    Timing t;
    {
        RawWriter writer(db);
        t.writeNs = Bench::elapsed([&] {
            Bench::checkedExec(db, QStringLiteral("BEGIN TRANSACTION;"));
            for (int i = 0; i < count; ++i)
                insertRawEntry(writer, i, insertRawTeam(db, writer, i));
            Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
        });
        RawStatement select(db, kSelectJoined);
        t.readNs = Bench::elapsed([&] { t.rowsRead = select.eachRow(); });
    }
    sqlite3_close(db);
    return t;
}

struct Run
{
    QVector<Bench::Samples> raw;
    QVector<Bench::Samples> melde;
    int rawRows = 0;
    int meldeRows = 0;
};

Run run(int count, const QString &schema, int rounds)
{
    QTemporaryDir dir;
    int n = 0;
    Run r;
    QString rawFile, meldeFile;
    const auto file = [&](const char *side) {
        return dir.filePath(QStringLiteral("%1%2.ldb").arg(QLatin1String(side)).arg(++n));
    };
    Bench::alternate(
        rounds,
        [&] {
            const Timing t = throughRawSqlite(rawFile = file("raw"), count, schema);
            r.rawRows = t.rowsRead;
            return QVector<qint64>{t.writeNs, t.readNs};
        },
        [&] {
            const Timing t = throughMeldeListe(meldeFile = file("melde"), count);
            r.meldeRows = t.rowsRead;
            return QVector<qint64>{t.writeNs, t.readNs};
        },
        r.raw, r.melde);
    // A side that wrote or read other rows did other work: no ratio
    // compares them.
    if (r.rawRows != count || r.meldeRows != count)
        Bench::stop(QStringLiteral("entries read back of %1: raw %2, MeldeListeDB %3")
                        .arg(count)
                        .arg(r.rawRows)
                        .arg(r.meldeRows));
    Bench::requireSameRows(meldeFile, rawFile, {"starter", "Teams"});
    return r;
}

void print(QTextStream &out, int count, const Run &r)
{
    out << "entries: " << count << " (read back: raw " << r.rawRows << ", MeldeListeDB "
        << r.meldeRows << ")\n";
    Bench::printPhase(out, QStringLiteral("  write"), r.raw.at(0), QStringLiteral("MeldeListeDB"), r.melde.at(0));
    Bench::printPhase(out, QStringLiteral("  read "), r.raw.at(1), QStringLiteral("MeldeListeDB"), r.melde.at(1));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int large = Bench::sizeArgument(argc, argv, 10000);
    const int small = qMax(1, large / 10);
    const int rounds = Bench::roundsFor(large);
    QTemporaryDir logDir;
    Bench::logOn(logDir.path());
    QTemporaryDir scratch;
    const QString schema = Bench::registrationSchema(scratch.filePath(QStringLiteral("schema.ldb")));
    const Run smallRun = run(small, schema, rounds);
    const Run largeRun = run(large, schema, rounds);
    QTextStream out(stdout);
    out << "rounds: " << rounds << " after a warm-up, log on\n";
    print(out, small, smallRun);
    print(out, large, largeRun);
    out << "growth " << small << " -> " << large << " entries (10 is linear, goal at most 11): write min "
        << largeRun.melde.at(0).minMs() / smallRun.melde.at(0).minMs() << " median "
        << largeRun.melde.at(0).medianMs() / smallRun.melde.at(0).medianMs() << ", read min "
        << largeRun.melde.at(1).minMs() / smallRun.melde.at(1).minMs() << " median "
        << largeRun.melde.at(1).medianMs() / smallRun.melde.at(1).medianMs() << "\n";
    return 0;
}
