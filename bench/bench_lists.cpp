// Fills the score-sheet list and the person list, by default with 10,000
// sheets and 10,000 persons, against a raw sqlite3 SELECT of the same rows
// (statement prepared once); both sides alternate after a warm-up, min and
// median of the rounds and the ratios. The program's debug log stays on, and
// the lists sort in a German locale. Runs once with Latin names and once
// with Chinese names. It stops (exit code 1) when a raw step fails or a
// list shows another number of rows than the raw side read.

#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "BenchSetup.h"
#include "BenchSupport.h"
#include "ListData.h"
#include "RawSqlite.h"

#include <QApplication>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// The time of building a list; the list is destroyed outside the timing.
qint64 timeList(const std::function<DalvoDBListing *()> &build, int *rows)
{
    std::unique_ptr<DalvoDBListing> list;
    const qint64 ns = Bench::elapsed([&] { list.reset(build()); });
    *rows = list->treeWidget()->topLevelItemCount();
    return ns;
}

// One data set: both sides alternating, then the bulk reads alone.
int measure(QTextStream &out, int size, bool chinese)
{
    BenchSetup::Databases dbs;
    QString error;
    ListData::Scale scale{std::max(10, size * 3 / 100), size, 0, size};
    scale.chinese = chinese;
    if (!dbs.open(&error) || !ListData::fill(dbs.db, scale)) {
        out << "set-up failed: " << error << dbs.db.lastError() << '\n';
        return 1;
    }
    sqlite3 *raw = Bench::checkedOpen(dbs.dir.filePath(QStringLiteral("TessroMelde.ldb")), Bench::OpenFlags);
    RawStatement sheetStatement(raw, ListData::sheetSql);
    RawStatement personStatement(raw, ListData::personSql);

    int sheetRows = 0, personRows = 0, rawSheetRows = 0, rawPersonRows = 0;
    const Bench::Side rawSide = [&] {
        return QVector<qint64>{Bench::elapsed([&] { rawSheetRows = sheetStatement.readAll(); }),
                               Bench::elapsed([&] { rawPersonRows = personStatement.readAll(); })};
    };
    const Bench::Side listSide = [&] {
        return QVector<qint64>{
            timeList([&] { return new ACSheetListing(nullptr, &dbs.db, &dbs.rules); }, &sheetRows),
            timeList([&] { return new SportlerListing(nullptr, &dbs.db); }, &personRows)};
    };
    const int rounds = Bench::roundsFor(size);
    QVector<Bench::Samples> rawSamples, listSamples;
    Bench::alternate(rounds, rawSide, listSide, rawSamples, listSamples);

    // Where the list's time goes: the reads alone (the persons a page at a
    // time, as their list reads them in pages).
    Bench::Samples readSheets, readPersons;
    for (int r = 0; r < rounds; ++r) {
        readSheets.add(Bench::elapsed([&] {
            DalvoDBList<ACCompetitorData> list;
            Bench::require(dbs.db.getACCompetitors(list, nullptr, 0), "sheets");
        }));
        readPersons.add(Bench::elapsed([&] {
            DalvoDBList<Athlete> page;
            for (int after = 0;; after = page.last().ID) {
                Bench::require(dbs.db.getPersonsAfter(page, after, 500), "persons");
                if (page.isEmpty())
                    break;
            }
        }));
    }
    sqlite3_close(raw);
    // A list that shows other rows than the raw side read did other work.
    if (sheetRows != rawSheetRows || personRows != rawPersonRows)
        Bench::stop(QStringLiteral("the score-sheet list shows %1 rows, raw %2; the person list %3, raw %4")
                        .arg(sheetRows)
                        .arg(rawSheetRows)
                        .arg(personRows)
                        .arg(rawPersonRows));

    out << (chinese ? "Chinese names" : "Latin names") << ": " << rounds
        << " rounds after a warm-up; raw = one prepared sqlite3 SELECT of the same rows\n";
    out << "score-sheet list: " << sheetRows << " rows (raw " << rawSheetRows << ")\n";
    Bench::printPhase(out, QStringLiteral("score-sheet list"), rawSamples[0], QStringLiteral("list"),
                      listSamples[0]);
    out << "  of the list's time, reading the sheets: median " << readSheets.medianMs()
        << " ms, the persons: median " << readPersons.medianMs() << " ms\n";
    out << "person list: " << personRows << " rows (raw " << rawPersonRows << ")\n";
    Bench::printPhase(out, QStringLiteral("person list"), rawSamples[1], QStringLiteral("list"),
                      listSamples[1]);
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    Bench::useClubOfficeLocale();
    const int size = std::max(20, Bench::sizeArgument(argc, argv, 10000));
    QTextStream out(stdout);
    return measure(out, size, false) + measure(out, size, true);
}
