// Re-checks every stored score sheet the way "check all" does (in one
// transaction: read the sheets, then setCompetitor and testAll for each,
// each person read once per run) against a rulebook with a catalogue of
// real size, and compares the time with a raw sqlite3 read of the same
// joined rows (statement prepared once).
// Usage: bench_sheetcheck [SHEETS]   (default 10,000)

#include "sheet/ACCompetitorSheet.h"
#include "registration/MemberRecords.h"
#include "SheetBench.h"

#include <QCoreApplication>

namespace {

qint64 checkAll(MeldeListeDB &db, ReglementDB &rules, int *checked, int *passed)
{
    return Bench::elapsed([&] {
        Bench::require(db.beginTransaction(), "begin");
        DalvoDBList<ACCompetitorData> sheets;
        Bench::require(db.getACCompetitors(sheets, nullptr, 0), "sheets");
        ACCompetitorSheet sheet(&db, &rules, Competition());
        MemberRecords members(&db);
        sheet.team.setMemberRecords(&members);
        *checked = 0;
        *passed = 0;
        for (const ACCompetitorData &entry : qAsConst(sheets)) {
            sheet.setCompetitor(entry);
            *passed += sheet.testAll(false) ? 1 : 0;
            ++*checked;
        }
        Bench::require(db.commitTransaction(), "commit");
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sheetCount = Bench::sizeArgument(argc, argv, 10000);
    QTextStream out(stdout);
    SheetBench::Sheets sheets;
    QString error;
    if (!sheets.open(sheetCount, &error)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    int checked = 0;
    int passed = 0;
    QVector<Bench::Samples> rawSamples, checkSamples;
    SheetBench::RawJoinedRead raw(sheets.dataFile);
    Bench::alternate(
        Bench::roundsFor(sheetCount), [&] { return QVector<qint64>{raw.run()}; },
        [&] { return QVector<qint64>{checkAll(sheets.db, sheets.rules, &checked, &passed)}; }, rawSamples,
        checkSamples);
    QueryResult catalogue;
    Bench::require(sheets.rules.query("SELECT COUNT(*) FROM uebungen;", catalogue), "catalogue");
    out << "sheets: " << checked << " (" << passed << " pass), raw rows: " << raw.rows
        << ", catalogue figures: " << catalogue.rows.value(0).value(0)
        << ", rounds: " << Bench::roundsFor(sheetCount) << " after a warm-up, log on\n";
    SheetBench::printResult(out, QStringLiteral("check all"), rawSamples.at(0), checkSamples.at(0), checked,
                              raw.rows);
    out << "goal: ratio at most 3, at least 30000 sheets per second\n";
    return 0;
}
