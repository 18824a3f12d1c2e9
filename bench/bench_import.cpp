// Imports entries with their clubs and persons through a table-driven reader
// into a fresh data database (the whole import run: address merge, teams,
// rule checks, duplicate check, storing), against the same rows written with
// raw sqlite3 calls; prints the ratios for a size and ten times the size, and
// how the time grows between the two.
// Usage: bench_import [ENTRIES]   (default 2,000; the large run has ten times as many)

#include "BenchSupport.h"

#include "db/DalvoProps.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/MeldeImporter.h"

#include <QApplication>

#include <sqlite3.h>

namespace {

// One person per entry, one club per ten entries, as a reader would find
// them in a file: every record is added through the readers' base.
class GeneratedReader : public MeldeImporter
{
public:
    GeneratedReader(int count, int ruleYear)
        : MeldeImporter(QStringLiteral("generated")), m_count(count), m_ruleYear(ruleYear)
    {
    }

    bool ImportVereine() override
    {
        for (int c = 0; c * Bench::EntriesPerClub < m_count; ++c) {
            Club club;
            club.setName(Bench::clubName(c));
            club.Verband = QStringLiteral("BDR");
            club.contact.setEmail(QStringLiteral("verein%1@example.org").arg(c));
            mergeClub(club);
        }
        return true;
    }

    bool ImportSportler() override
    {
        for (int i = 0; i < m_count; ++i)
            addAthlete(personOf(i));
        return true;
    }

    bool ImportStarter() override
    {
        entries.clear();
        for (int i = 0; i < m_count; ++i) {
            ACCompetitorData entry;
            entry.setName(Bench::firstName(i) + QLatin1Char(' ') + Bench::lastName(i));
            entry.setDisci(1, true);
            entry.clubID = clubs.at(i / Bench::EntriesPerClub).ID;
            entry.team.athletes << findAthlete(personOf(i));
            entry.given = 1000 + i % 5000;
            mergeCompetitor(entry);
        }
        return true;
    }

    int ReglementVersion() override { return m_ruleYear; }

private:
    Athlete personOf(int i)
    {
        Athlete person;
        person.setVorname(Bench::firstName(i));
        person.setNachname(Bench::lastName(i));
        person.clubID = clubs.at(i / Bench::EntriesPerClub).ID;
        person.birthDate = QDate(m_ruleYear - 32 + i % 10, 1 + i % 12, 1);
        person.gender = 1 + i % 2;
        person.setNation(QStringLiteral("GER"));
        person.uciId = Bench::licence(i);
        return person;
    }

    int m_count;
    int m_ruleYear;
};

Bench::ImportResult throughImport(const QString &file, ReglementDB *rules, int count, int ruleYear)
{
    MeldeListeDB db;
    db.open(file, false);
    DalvoProps::instance()->setDB(&db);
    GeneratedReader reader(count, ruleYear);
    MeldeImportEngine engine;
    const qint64 ns = Bench::elapsed([&] { engine.importSheets(&reader, &db, rules); });
    DalvoProps::instance()->setDB(nullptr);
    return {ns, engine.sheetIds.size()};
}

// An insert of one row with a value for every column but the first (the id).
sqlite3_stmt *prepareInsert(sqlite3 *db, const char *table)
{
    sqlite3_stmt *info = nullptr;
    sqlite3_prepare_v2(db, QByteArray("PRAGMA table_info(") + table + ");", -1, &info, nullptr);
    int columns = 0;
    while (sqlite3_step(info) == SQLITE_ROW)
        ++columns;
    sqlite3_finalize(info);
    QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES ( NULL";
    for (int c = 1; c < columns; ++c)
        sql += ", ?";
    sql += " );";
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    return statement;
}

void insertRow(sqlite3_stmt *statement, const QList<QByteArray> &texts, int number)
{
    const int columns = sqlite3_bind_parameter_count(statement);
    for (int c = 1; c <= columns; ++c) {
        if (c <= texts.size())
            sqlite3_bind_text(statement, c, texts.at(c - 1).constData(), texts.at(c - 1).size(), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int(statement, c, number);
    }
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

// The best raw use: the same clubs, persons and entries inserted with
// statements prepared once, in one transaction.
Bench::ImportResult throughRawSqlite(const QString &file, const QString &schema, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, Bench::OpenFlags, nullptr);
    sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
    const qint64 ns = Bench::elapsed([&] {
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_stmt *clubs = prepareInsert(db, "vereine");
        sqlite3_stmt *persons = prepareInsert(db, "sportler");
        sqlite3_stmt *entries = prepareInsert(db, "starter");
        for (int c = 0; c * Bench::EntriesPerClub < count; ++c)
            insertRow(clubs, {"BDR", "GER", "", Bench::clubName(c).toUtf8()}, c);
        for (int i = 0; i < count; ++i) {
            const QByteArray first = Bench::firstName(i).toUtf8();
            const QByteArray last = Bench::lastName(i).toUtf8();
            insertRow(persons, {first, last, "", "", "", "", "", "", "GER"}, i);
            insertRow(entries, {QByteArray::number(1 + i / Bench::EntriesPerClub), first + ' ' + last}, i);
        }
        sqlite3_finalize(clubs);
        sqlite3_finalize(persons);
        sqlite3_finalize(entries);
        sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return {ns, count};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ImportBench bench(argc, argv);
    bench.run([&](const QString &file, int count) { return throughRawSqlite(file, bench.schema, count); },
              QStringLiteral("import run"),
              [&](const QString &file, int count) { return throughImport(file, &bench.rules, count, bench.ruleYear); });
    return 0;
}
