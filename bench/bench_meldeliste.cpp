// Stores entries with their teams through MeldeListeDB and reads them back
// through getACCompetitors, against the same rows written and read with raw
// sqlite3 calls (statements prepared once, one insert per row, the same
// joined rows stepped through); prints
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

// The best raw use: a team and a sheet per entry, each with one statement
// prepared once whose columns that every row shares are bound once; the
// team's best result is written with the team, not updated after it.
struct RawWriter
{
    explicit RawWriter(sqlite3 *db)
        : team(db, "INSERT INTO Teams VALUES ( NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );"),
          entry(db, entrySql().constData())
    {
        team.bindInt(5, 0);
        team.bindInt(6, 0);
        team.bindInt(7, 4);
        team.bindText(9, empty);
        team.bindInt(10, 0);
        team.bindText(11, place);
        team.bindText(13, unknown);
        team.bindText(14, zero);
        team.bindInt(15, 0);
        team.bindInt(16, 0);
        team.bindText(17, empty);
        entry.bindInt(7, 0);
        entry.bindInt(8, 0);
        entry.bindInt(9, 0);
        entry.bindInt(10, 0);
        entry.bindText(11, place);
        entry.bindText(12, unknown);
        entry.bindText(13, four);
        entry.bindText(14, zero);
        for (int f = 0; f < 30; ++f)
            entry.bindText(17 + f, empty);
    }

    static QByteArray entrySql()
    {
        QByteArray sql = "INSERT INTO starter VALUES ( NULL";
        for (int c = 1; c < 48; ++c)
            sql += ", ?";
        return sql + " );";
    }

    // The texts every row shares, bound without a copy.
    const QByteArray empty = "";
    const QByteArray place = "Halle";
    const QByteArray unknown = "?";
    const QByteArray zero = "0";
    const QByteArray four = "4";
    RawStatement team;
    RawStatement entry;
};

void insertRawEntry(sqlite3 *db, RawWriter &w, int i)
{
    const QList<int> athletes = athletesOf(i);
    const QByteArray name = "Vierer " + QByteArray::number(i);
    const int best = 9000 + i % 1000;
    for (int p = 0; p < athletes.size(); ++p) {
        w.team.bindInt(1 + p, athletes.at(p));
        w.entry.bindInt(3 + p, athletes.at(p));
    }
    w.team.bindText(8, name);
    w.team.bindInt(12, best);
    w.team.run();
    const int teamID = int(sqlite3_last_insert_rowid(db));
    w.entry.bindInt(1, 1 + i % 20);
    w.entry.bindText(2, name);
    w.entry.bindInt(15, best);
    w.entry.bindInt(16, 10000 + i);
    w.entry.bindInt(47, teamID);
    w.entry.run();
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
                insertRawEntry(db, writer, i);
            Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
        });
        RawStatement select(db, kSelectJoined);
        t.readNs = Bench::elapsed([&] { t.rowsRead = select.readAll(); });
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
