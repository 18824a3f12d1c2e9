// The re-check of all score sheets as the menu and the new-rulebook notice
// run it, on the program's road: the program's hooks installed (the real
// score-sheet editors open), the main window's panel with its four lists
// shown, and the failing sheets ticked in its score-sheet list as the
// window does. By default over 10,000 sheets of which three in four fail
// (as after a rulebook change), against a raw sqlite3 read of the same
// joined rows (statement prepared once); then once over 20,001 sheets that
// pass, stored unchecked so that the first run adapts and stores every one
// and a second finds nothing to change. Each run prints its time, the
// memory it added (resident set, the opened editors included), the editors
// it opened, the sheets ticked and the growth of the debug log.
// Usage: bench_checkall [SHEETS] [PASSING]   (default 10,000 and 20,001)

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/StartupChecks.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "SheetBench.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>

#include <unistd.h>

#include <memory>

namespace {

int openEditors()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<DalvoDialog *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

void closeEditors()
{
    QList<QPointer<DalvoDialog>> editors;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<DalvoDialog *>(widget))
            editors << editor;
    }
    for (const QPointer<DalvoDialog> &editor : editors)
        delete editor.data();
}

// The sheets of one database with the window's panel shown over them and
// the re-check wired to it as the window wires it.
class Road
{
public:
    bool open(int count, bool passing, QString *error)
    {
        if (!sheets.open(count, error, passing))
            return false;
        panel.reset(new DalvoMainWindow(nullptr, &sheets.db, &sheets.rules));
        panel->resize(1024, 700);
        panel->show();
        QApplication::processEvents();
        checks.reset(new StartupChecks(panel.get(), &sheets.db, &sheets.rules));
        DalvoMainWindow *shown = panel.get();
        checks->markSheets = [shown](const QList<int> &ids) {
            shown->tabWidget()->setCurrentWidget(shown->sheetList());
            shown->sheetList()->checkOnly(ids);
        };
        return true;
    }

    // One run through the road, measured; the editors it opened stay open
    // until then, as they do for the user.
    void measure(QTextStream &out, const QString &name)
    {
        const QString log = QFileInfo(sheets.dataFile).absolutePath() + QStringLiteral("/Tessro2008.log");
        const qint64 logBefore = QFileInfo(log).size();
        const qint64 before = Bench::residentBytes();
        StartupChecks::RecheckCounts counts;
        const qint64 ns = Bench::elapsed([&] {
            counts = checks->checkAllStarter();
            QApplication::processEvents();
        });
        const qint64 added = Bench::residentBytes() - before;
        out << name << ": " << counts.read << " sheets, " << counts.adapted << " adapted, " << counts.failing.size()
            << " failing; " << ns / 1000000 << " ms, " << added / (1024 * 1024) << " MB added, " << openEditors()
            << " editors open, " << panel->sheetList()->selectedIds(true).value_or(QList<int>()).size() << " ticked, log grew "
            << (QFileInfo(log).size() - logBefore) / 1024 << " KB\n";
        closeEditors();
    }

    SheetBench::Sheets sheets;
    std::unique_ptr<DalvoMainWindow> panel;
    std::unique_ptr<StartupChecks> checks;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sheetCount = Bench::sizeArgument(argc, argv, 10000);
    const int passingCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20001;
    QTextStream out(stdout);
    TestSupport::ScriptedDialogs dialogs;
    installProgramHooks();
    QString error;
    {
        Road passing;
        if (!passing.open(passingCount, true, &error)) {
            out << "set-up failed: " << error << '\n';
            return 1;
        }
        passing.measure(out, QStringLiteral("passing sheets, first run (adapts)"));
        passing.measure(out, QStringLiteral("passing sheets, second run"));
    }
    {
        Road failing;
        if (!failing.open(sheetCount, false, &error)) {
            out << "set-up failed: " << error << '\n';
            return 1;
        }
        failing.measure(out, QStringLiteral("first run over failing sheets"));
        SheetBench::RawJoinedRead raw(failing.sheets.dataFile);
        QVector<Bench::Samples> rawSamples;
        QVector<Bench::Samples> ours;
        StartupChecks::RecheckCounts counts;
        Bench::alternate(
            Bench::roundsFor(sheetCount), [&] { return QVector<qint64>{raw.run()}; },
            [&] {
                const qint64 ns = Bench::elapsed([&] { counts = failing.checks->checkAllStarter(); });
                closeEditors();
                return QVector<qint64>{ns};
            },
            rawSamples, ours);
        out << "rounds: " << Bench::roundsFor(sheetCount) << " after a warm-up; raw rows: " << raw.rows << "\n";
        SheetBench::printResult(out, QStringLiteral("re-check"), rawSamples.at(0), ours.at(0), counts.read,
                                  raw.rows);
    }
    out << "goals: ratio at most 2 against the raw read; every run within seconds, well under 100 MB added, "
           "at most "
        << StartupChecks::MaxOpenedEditors << " editors\n";
    return 0;
}
