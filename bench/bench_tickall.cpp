// Ticks all score sheets ("+") and none ("-") in the main panel's
// score-sheet list, as a user does, at an eighth, a quarter, half and the
// whole of the size (default 120,000 sheets), against filling the same list
// from the database, measured in the same run. Both sides alternate after a
// warm-up; min and median of the rounds. Per size it prints the ratio of
// ticking to filling (goal: at most about 1) and the growth from the size
// before (twice the sheets: about twice the time; the square would be four
// times; the fill is judged so too). The program's debug log stays on, the
// list sorts in a German locale. It ends with exit code 1 only when "+" leaves a sheet unticked or
// "-" leaves one ticked.
// Usage: bench_tickall [SHEETS]   (default 120,000)

#include "app/DalvoMainWindow.h"
#include "widgets/ACSheetListing.h"
#include "BenchSetup.h"
#include "BenchSupport.h"
#include "ListData.h"
#include "StoredRows.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr double GoalRatio = 1.2;
// Twice the sheets: the fill sorts them, so a little more than twice the
// time; four times would be the square.
constexpr double GoalGrowth = 2.6;

QPushButton *listButton(DalvoDBListing *list, const QString &text)
{
    for (QPushButton *button : list->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    Bench::stop(QStringLiteral("the list has no button \"%1\"").arg(text));
    return nullptr;
}

struct Figures
{
    int sheets = 0;
    Bench::Samples fill;
    Bench::Samples tick;
    Bench::Samples untick;
};

Figures measure(int size)
{
    BenchSetup::Databases dbs;
    QString error;
    const ListData::Scale scale{std::max(10, size / 300), std::max(20, std::min(size, 20000)), 0, size};
    if (!dbs.open(&error) || !ListData::fill(dbs.db, scale))
        Bench::stop(QStringLiteral("set-up failed: %1 %2").arg(error, dbs.db.lastError()));
    DalvoMainWindow panel(nullptr, &dbs.db, &dbs.rules);
    panel.resize(1024, 700);
    panel.show();
    QApplication::processEvents();
    ACSheetListing *list = panel.sheetList();
    QPushButton *all = listButton(list, QStringLiteral("+"));
    QPushButton *none = listButton(list, QStringLiteral("-"));

    Figures figures;
    figures.sheets = list->treeWidget()->topLevelItemCount();
    const auto fillSide = [&] {
        figures.fill.add(Bench::elapsed([&] {
            list->fill();
            QApplication::processEvents();
        }));
    };
    const auto tickSide = [&] {
        const qint64 tick = Bench::elapsed([&] { all->click(); });
        if (list->selectedIds(true).value_or(QList<int>()).size() != figures.sheets)
            Bench::stop(QStringLiteral("\"+\" ticked %1 of %2 sheets").arg(list->selectedIds(true).value_or(QList<int>()).size()).arg(figures.sheets));
        const qint64 untick = Bench::elapsed([&] { none->click(); });
        if (!list->selectedIds(true).value_or(QList<int>()).isEmpty())
            Bench::stop(QStringLiteral("\"-\" left %1 sheets ticked").arg(list->selectedIds(true).value_or(QList<int>()).size()));
        figures.tick.add(tick);
        figures.untick.add(untick);
    };
    // A warm-up of each side, then the rounds, each side first in every
    // other round.
    fillSide();
    tickSide();
    figures.fill = figures.tick = figures.untick = Bench::Samples();
    const int rounds = Bench::roundsFor(size * 8);
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            fillSide();
            tickSide();
        } else {
            tickSide();
            fillSide();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    Bench::useClubOfficeLocale();
    const int size = std::max(200, Bench::sizeArgument(argc, argv, 120000));
    QTextStream out(stdout);
    out << "tick all (\"+\") and none (\"-\") in the score-sheet list against filling it; goal: \"+\" at most "
        << GoalRatio << " times the fill, twice the sheets about twice the time\n";
    const Figures *previous = nullptr;
    std::vector<Figures> all;
    all.reserve(4);
    for (const int part : {8, 4, 2, 1}) {
        all.push_back(measure(size / part));
        const Figures &now = all.back();
        const double ratio = now.tick.medianMs() / now.fill.medianMs();
        out << now.sheets << " sheets: fill min " << now.fill.minMs() << " ms median " << now.fill.medianMs()
            << " ms; \"+\" min " << now.tick.minMs() << " ms median " << now.tick.medianMs() << " ms; \"-\" min "
            << now.untick.minMs() << " ms median " << now.untick.medianMs() << " ms; \"+\"/fill " << ratio
            << (ratio <= GoalRatio ? " (goal met)" : " (goal missed)");
        if (previous)
            out << "; growth for " << double(now.sheets) / previous->sheets << " times the sheets: \"+\" "
                << now.tick.medianMs() / previous->tick.medianMs() << " times, fill "
                << now.fill.medianMs() / previous->fill.medianMs() << " times"
                << (now.fill.medianMs() / previous->fill.medianMs() <= GoalGrowth ? " (goal met)" : " (goal missed)");
        out << '\n';
        out.flush();
        previous = &now;
    }
    return 0;
}
