// Start-up of the main panel (its four lists and the entry box), by default
// over a data database with 10,000 score sheets, 2,000 teams, 5,000 persons
// and 300 clubs, against raw sqlite3 SELECTs of the same rows (each
// statement prepared once); both sides alternate after a warm-up, min and
// median of the rounds and the ratio. The program's debug log stays on. The
// argument is the number of sheets; the rest scales with it.

#include "app/DalvoMainWindow.h"
#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "BenchSetup.h"
#include "BenchSupport.h"
#include "ListData.h"
#include "RawSqlite.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int size = std::max(20, Bench::sizeArgument(argc, argv, 10000));
    const ListData::Scale scale{std::max(10, size * 3 / 100), size / 2, size / 5, size};
    QTextStream out(stdout);
    BenchSetup::Databases dbs;
    QString error;
    if (!dbs.open(&error) || !ListData::fill(dbs.db, scale)) {
        out << "set-up failed: " << error << dbs.db.lastError() << '\n';
        return 1;
    }
    DalvoProps::setDefaultClub(1);
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(dbs.dir.filePath(QStringLiteral("TessroMelde.ldb")).toUtf8().constData(), &raw,
                    Bench::OpenFlags, nullptr);
    std::vector<std::unique_ptr<RawStatement>> statements;
    for (const char *sql : {ListData::sheetSql, ListData::teamSql, ListData::personSql, ListData::clubSql,
                            ListData::competitionSql})
        statements.emplace_back(new RawStatement(raw, sql));

    int rawCount = 0;
    const Bench::Side rawSide = [&] {
        return QVector<qint64>{Bench::elapsed([&] {
            rawCount = 0;
            for (const auto &statement : statements)
                rawCount += statement->rows().size();
        })};
    };
    const Bench::Side panelSide = [&] {
        std::unique_ptr<DalvoMainWindow> panel;
        const qint64 ns = Bench::elapsed([&] { panel.reset(new DalvoMainWindow(nullptr, &dbs.db, &dbs.rules)); });
        return QVector<qint64>{ns};
    };
    const int rounds = Bench::roundsFor(size);
    QVector<Bench::Samples> rawSamples, panelSamples;
    Bench::alternate(rounds, rawSide, panelSide, rawSamples, panelSamples);
    sqlite3_close(raw);

    // Where the panel's time goes: the four lists alone, without the panel.
    Bench::Samples listTimes;
    for (int r = 0; r < rounds; ++r) {
        std::unique_ptr<DalvoDBListing> lists[4];
        listTimes.add(Bench::elapsed([&] {
            lists[0].reset(new ACSheetListing(nullptr, &dbs.db, &dbs.rules));
            lists[1].reset(new TeamListing(nullptr, &dbs.db, &dbs.rules));
            lists[2].reset(new SportlerListing(nullptr, &dbs.db));
            lists[3].reset(new VereinListing(nullptr, &dbs.db));
        }));
    }

    out << rounds << " rounds after a warm-up; raw = one prepared sqlite3 SELECT per list of the same rows\n";
    out << "panel start-up (" << scale.sheets << " sheets, " << scale.teams << " teams, " << scale.persons
        << " persons, " << scale.clubs << " clubs; raw rows " << rawCount << ")\n";
    Bench::printPhase(out, QStringLiteral("panel start-up"), rawSamples[0], QStringLiteral("panel"),
                      panelSamples[0]);
    out << "  of which the four lists alone: min " << listTimes.minMs() << " ms, median "
        << listTimes.medianMs() << " ms\n";
    return 0;
}
