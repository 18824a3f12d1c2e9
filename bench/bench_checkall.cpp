// The re-check of all score sheets as the menu and the new-rulebook notice
// run it (progress dialog, one transaction, summary), by default over 10,000
// sheets, against a raw sqlite3 read of the same joined rows (statement
// prepared once). Both sides alternate after a warm-up; the program's log
// stays on. A second pass without the log tells the log's share from the
// checks'.
// Usage: bench_checkall [SHEETS]   (default 10,000)

#include "app/StartupChecks.h"
#include "SheetBench.h"
#include "TestSupport.h"

#include <QApplication>

namespace {

void measure(QTextStream &out, const QString &name, StartupChecks &checks, SheetBench::RawJoinedRead &raw,
             int sheetCount)
{
    StartupChecks::RecheckCounts counts;
    QVector<Bench::Samples> rawSamples;
    QVector<Bench::Samples> ours;
    Bench::alternate(
        Bench::roundsFor(sheetCount), [&] { return QVector<qint64>{raw.run()}; },
        [&] { return QVector<qint64>{Bench::elapsed([&] { counts = checks.checkAllStarter(); })}; }, rawSamples,
        ours);
    out << name << ": " << counts.read << " sheets, " << counts.adapted << " adapted, " << counts.opened
        << " failing, raw rows: " << raw.rows << "\n";
    SheetBench::printResult(out, QStringLiteral("re-check"), rawSamples.at(0), ours.at(0), counts.read);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sheetCount = Bench::sizeArgument(argc, argv, 10000);
    QTextStream out(stdout);
    SheetBench::Sheets sheets;
    QString error;
    if (!sheets.open(sheetCount, &error)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    TestSupport::ScriptedDialogs dialogs;
    StartupChecks checks(nullptr, &sheets.db, &sheets.rules);
    SheetBench::RawJoinedRead raw(sheets.dataFile);
    out << "rounds: " << Bench::roundsFor(sheetCount) << " after a warm-up\n";
    measure(out, QStringLiteral("with the log"), checks, raw, sheetCount);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    measure(out, QStringLiteral("without the log"), checks, raw, sheetCount);
    out << "goal: ratio at most 2 with the log\n";
    return 0;
}
