// Start-up of the main panel (its four lists and the entry box), by default
// over a data database with 10,000 score sheets, 2,000 teams, 5,000 persons
// and 300 clubs, against raw sqlite3 SELECTs of the same rows (each
// statement prepared once); both sides alternate after a warm-up, min and
// median of the rounds and the ratio. The program's debug log stays on. The
// argument is the number of sheets; the rest scales with it. It stops
// (exit code 1) when a raw step fails or a list of the panel shows another
// number of rows than the raw side read.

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
#include <QTreeWidget>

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
    if (!DalvoProps::setDefaultClub(1)) {
        out << "set-up failed: " << DalvoProps::instance()->lastError() << '\n';
        return 1;
    }
    sqlite3 *raw = Bench::checkedOpen(dbs.dir.filePath(QStringLiteral("TessroMelde.ldb")), Bench::OpenFlags);
    std::vector<std::unique_ptr<RawStatement>> statements;
    for (const char *sql : {ListData::sheetSql, ListData::teamSql, ListData::personSql, ListData::clubSql,
                            ListData::competitionSql})
        statements.emplace_back(new RawStatement(raw, sql));

    // The rows of each statement, and the rows the panel's lists show
    // (score sheets, teams, persons, clubs).
    QVector<int> rawCounts(int(statements.size()));
    QVector<int> shown(4);
    const Bench::Side rawSide = [&] {
        return QVector<qint64>{Bench::elapsed([&] {
            for (size_t s = 0; s < statements.size(); ++s)
                rawCounts[int(s)] = statements[s]->readAll();
        })};
    };
    const Bench::Side panelSide = [&] {
        std::unique_ptr<DalvoMainWindow> panel;
        const qint64 ns = Bench::elapsed([&] { panel.reset(new DalvoMainWindow(nullptr, &dbs.db, &dbs.rules)); });
        DalvoDBListing *lists[] = {panel->sheetList(), panel->teamList(), panel->personList(),
                                   panel->findChild<VereinListing *>()};
        for (int l = 0; l < 4; ++l)
            shown[l] = lists[l] ? lists[l]->treeWidget()->topLevelItemCount() : -1;
        return QVector<qint64>{ns};
    };
    const int rounds = Bench::roundsFor(size);
    QVector<Bench::Samples> rawSamples, panelSamples;
    Bench::alternate(rounds, rawSide, panelSide, rawSamples, panelSamples);
    sqlite3_close(raw);
    // A panel whose lists show other rows than the raw side read did other work.
    if (shown != rawCounts.mid(0, 4))
        Bench::stop(QStringLiteral("the panel's lists show %1 sheets, %2 teams, %3 persons, %4 clubs; raw %5, %6, "
                                   "%7, %8")
                        .arg(shown[0])
                        .arg(shown[1])
                        .arg(shown[2])
                        .arg(shown[3])
                        .arg(rawCounts[0])
                        .arg(rawCounts[1])
                        .arg(rawCounts[2])
                        .arg(rawCounts[3]));
    int rawCount = 0;
    for (int count : qAsConst(rawCounts))
        rawCount += count;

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
