// Imports entries with their clubs and persons through a table-driven reader
// into a fresh data database (the whole import run: address merge, teams,
// rule checks, duplicate check, storing), against the same rows written with
// raw sqlite3 calls; prints the ratios for a size and ten times the size, and
// how the time grows between the two. It first checks that the raw side
// stores the program's rows, and stops (exit code 1) where they differ.
// Usage: bench_import [ENTRIES]   (default 2,000; the large run has ten times as many)

#include "BenchSupport.h"
#include "GeneratedReader.h"
#include "StoredRows.h"

#include "db/DalvoProps.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/MeldeImporter.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <sqlite3.h>

namespace {

Bench::ImportResult throughImport(const QString &file, ReglementDB *rules, int count, int ruleYear)
{
    MeldeListeDB db;
    Bench::require(db.open(file, false), "open");
    DalvoProps::instance()->setDB(&db);
    Bench::GeneratedReader reader(count, ruleYear);
    MeldeImportEngine engine;
    const qint64 ns = Bench::elapsed([&] { engine.importSheets(&reader, &db, rules); });
    DalvoProps::instance()->setDB(nullptr);
    return {ns, engine.sheetIds.size()};
}

// The raw side writes whole rows, every column as the program fills it:
// the texts and numbers of the generated records, the record ids and the
// links between the records it sets itself; the columns the program derives
// by its own rules (codes, the checksum of an empty program, what a club
// gets beside its name) it takes from the program's rows of a two-entry
// import, one template for each of the two genders the entries alternate.
struct Templates
{
    Bench::Row club;
    QList<Bench::Row> persons;
    QList<Bench::Row> sheets;
};

Templates templatesOf(const QString &folder, ReglementDB *rules, int ruleYear)
{
    const QString file = folder + QStringLiteral("/templates.ldb");
    throughImport(file, rules, 2, ruleYear);
    const QList<Bench::Row> clubs = Bench::tableRows(file, "vereine");
    const QList<Bench::Row> persons = Bench::tableRows(file, "sportler");
    const QList<Bench::Row> sheets = Bench::tableRows(file, "starter");
    if (clubs.size() != 1 || persons.size() != 2 || sheets.size() != 2)
        Bench::stop(QStringLiteral("the program's import of two entries stored %1 clubs, %2 persons, %3 sheets")
                        .arg(clubs.size())
                        .arg(persons.size())
                        .arg(sheets.size()));
    return {clubs.first(), persons, sheets};
}

// The best raw use: the same clubs, persons and entries inserted in one
// transaction with statements prepared once, one for each template, whose
// columns every row shares are bound once; every step is checked.
Bench::ImportResult throughRawSqlite(const QString &file, const QString &schema, const Templates &templates,
                                     int count, int ruleYear)
{
    using Bench::TemplateInsert;
    sqlite3 *db = Bench::checkedOpen(file, Bench::OpenFlags);
    Bench::checkedExec(db, schema);
    const Bench::Row &club = templates.club;
    const Bench::Row &person = templates.persons.first();
    const Bench::Row &sheet = templates.sheets.first();
    const int clubId = club.column("ID"), clubName = club.column("Name"), clubEmail = club.column("Email");
    const int personClub = person.column("Verein"), personId = person.column("ID"),
              personBirth = person.column("Jahrgang"), personLicence = person.column("Lizense"),
              personFirst = person.column("Vorname"), personLast = person.column("Nachname");
    const int sheetId = sheet.column("ID"), sheetClub = sheet.column("Verein"), sheetName = sheet.column("SkName"),
              sheetPerson = sheet.column("s0"), sheetGiven = sheet.column("aufgestellt");
    const qint64 ns = Bench::elapsed([&] {
        Bench::checkedExec(db, QStringLiteral("BEGIN TRANSACTION;"));
        {
            // The record ids are the database's; the entries alternate
            // between the two genders' templates.
            TemplateInsert clubs(db, "vereine", club, {{clubId, QVariant()}});
            TemplateInsert persons[] = {{db, "sportler", templates.persons.at(0), {{personId, QVariant()}}},
                                        {db, "sportler", templates.persons.at(1), {{personId, QVariant()}}}};
            TemplateInsert entries[] = {{db, "starter", templates.sheets.at(0), {{sheetId, QVariant()}}},
                                        {db, "starter", templates.sheets.at(1), {{sheetId, QVariant()}}}};
            QVector<qint64> clubIds;
            for (int c = 0; c * Bench::EntriesPerClub < count; ++c) {
                clubs.set(clubName, Bench::clubName(c).toUtf8());
                clubs.set(clubEmail, QStringLiteral("verein%1@example.org").arg(c).toUtf8());
                clubIds << clubs.insert();
            }
            // The texts as bytes, made as the generated reader names them.
            for (int i = 0; i < count; ++i) {
                const QByteArray number = QByteArray::number(i);
                const QByteArray first = "Vorname" + number;
                const QByteArray last = "Nachname" + number;
                const qint64 storedClub = clubIds.at(i / Bench::EntriesPerClub);
                TemplateInsert &personRow = persons[i % 2];
                personRow.set(personClub, storedClub);
                personRow.set(personBirth, Bench::secondsOf(QDate(ruleYear - 32 + i % 10, 1 + i % 12, 1)));
                personRow.set(personLicence, QByteArray::number(10000000000LL + i));
                personRow.set(personFirst, first);
                personRow.set(personLast, last);
                const qint64 storedPerson = personRow.insert();
                TemplateInsert &entry = entries[i % 2];
                entry.set(sheetClub, storedClub);
                entry.set(sheetName, first + ' ' + last);
                entry.set(sheetPerson, storedPerson);
                entry.set(sheetGiven, qint64(1000 + i % 5000));
                entry.insert();
            }
        }
        Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
    });
    sqlite3_close(db);
    return {ns, Bench::rowCount(file, "starter")};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ImportBench bench(argc, argv);
    const Templates templates = templatesOf(bench.folder(), &bench.rules, bench.ruleYear);
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program.ldb"));
        const QString raw = dir.filePath(QStringLiteral("raw.ldb"));
        throughImport(program, &bench.rules, bench.small, bench.ruleYear);
        throughRawSqlite(raw, bench.schema, templates, bench.small, bench.ruleYear);
        Bench::requireSameRows(program, raw, {"vereine", "sportler", "starter", "Teams"});
        QTextStream(stdout) << "the raw side stores the program's rows (clubs, persons, sheets, teams): yes\n";
    }
    bench.run(
        [&](const QString &file, int count) {
            return throughRawSqlite(file, bench.schema, templates, count, bench.ruleYear);
        },
        QStringLiteral("import run"),
        [&](const QString &file, int count) { return throughImport(file, &bench.rules, count, bench.ruleYear); });
    return 0;
}
