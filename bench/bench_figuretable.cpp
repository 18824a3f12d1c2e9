// Redraws the figure table of a full score sheet after a change (updateAll,
// with and without painting) 100 times per round and compares it with the best raw use of the toolkit:
// a plain QTableWidget whose 90 cells are written from figures looked up
// once, painted the same way. Both sides alternate after a warm-up; the
// program's debug log is on.

#include "widgets/ACFigureSelectionTable.h"
#include "db/DalvoProps.h"
#include "files/DebugLog.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "RulebookBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Even on purpose: a run starts with entry 0 and ends with entry 1 (n = 99), so the next run again
// starts with a change. An odd count would make the first redraw of a run repeat the last one.
constexpr int redraws = 100;
// Odd, so the median is a measured run: 7 / 2 = 3 is the middle of the sorted indexes 0 to 6.
constexpr int rounds = 7;

struct Program
{
    const char *name;
    int discipline;
    int ageClass;
    QStringList figures;
};

// Consecutive figure numbers with the suffix "a": groups("10", 20, 30) gives "1020a" to "1049a".
QStringList groups(const char *prefix, int first, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromLatin1(prefix) + QString::number(first + i) + QLatin1Char('a');
    return result;
}

RulebookBuilder::Variant benchRulebook()
{
    RulebookBuilder::Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    // Adds the figures the programs in main() name: 1020a to 1049a, 2020a to 2049a and, through
    // the offset of 50, 2270a to 2299a. A program that goes beyond these ranges needs more rows
    // here.
    for (int group = 20; group < 50; ++group) {
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('20%1a', 'Testfigur', 1.0);").arg(group);
        variant.extraStatements
            << QStringLiteral("INSERT INTO uebungen VALUES ('22%1a', 'Testfigur', 1.0);").arg(group + 50);
    }
    return variant;
}

// The raw side: what a redraw must write at the least, from one hash lookup
// per figure.
qint64 rawRedraws(QTableWidget &table, const ACFigureList &catalogue, const QStringList (&programs)[2], bool paint)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < redraws; ++n) {
        const QStringList &figures = programs[n % 2];
        // Rebuilt for each redraw, so its cost is part of the raw time. The pointers refer into
        // the caller's catalogue, which stays unchanged meanwhile.
        QHash<QString, const ACFigure *> index;
        for (const ACFigure &figure : catalogue)
            index.insert(figure.number.text(), &figure);
        for (int row = 0; row < 30; ++row) {
            // Past the end of a shorter program value() yields an empty string; a number not in
            // the index gives null, and the row is written with empty texts. All 30 rows are thus
            // written whatever the program's length.
            const ACFigure *figure = index.value(figures.value(row));
            const QString points = figure ? QString::number(figure->points, 'f', 2) + QLatin1Char(' ') : QString();
            const QString texts[3] = {figure ? figure->number.text() : QString(),
                                      figure ? figure->text : QString(), points};
            for (int column = 0; column < 3; ++column) {
                QTableWidgetItem *cell = table.item(row, column);
                // Happens in the first warm-up run; later runs reuse the items, which the table
                // owns.
                if (!cell)
                    table.setItem(row, column, cell = new QTableWidgetItem);
                cell->setData(Qt::DisplayRole, texts[column]);
            }
        }
        // repaint() paints at once. update() would wait for the event loop, which does not run
        // here, and the painting would escape the timer.
        if (paint)
            table.viewport()->repaint();
    }
    return timer.nsecsElapsed();
}

qint64 tableRedraws(ACFigureSelectionTable &table, ACCompetitorSheet &sheet, const ACCompetitorData (&entries)[2],
                    bool paint)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < redraws; ++n) {
        // The sheet gets the new entry before the table built on it is updated; this hand-over is
        // part of the measured time.
        sheet.setCompetitor(entries[n % 2]);
        table.updateAll();
        if (paint)
            table.viewport()->repaint();
    }
    return timer.nsecsElapsed();
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

// Sorts the caller's list in place, and runProgram relies on that for its ratios. A run of
// 250,000,000 ns is 250 ms, printed as 2.5 ms per redraw.
void report(QTextStream &out, const char *name, QList<qint64> &times)
{
    std::sort(times.begin(), times.end());
    out << "  " << name << ": min " << ms(times.first()) / redraws << " ms, median "
        << ms(times.at(times.size() / 2)) / redraws << " ms per redraw\n";
}

bool runProgram(QTextStream &out, MeldeListeDB &db, ReglementDB &rules, const Program &program)
{
    ACCompetitorSheet sheet(&db, &rules, Competition());
    // Every redraw follows a change: the program and the same program with
    // its first figure moved to the end take turns.
    QStringList figures[2] = {program.figures, program.figures.mid(1) + program.figures.mid(0, 1)};
    // Both entries share discipline and age class and differ in the order of their figures, so one
    // catalogue serves both.
    ACCompetitorData entries[2];
    for (int side = 0; side < 2; ++side) {
        entries[side].team.discipline = program.discipline;
        entries[side].team.ageClass = program.ageClass;
        for (int i = 0; i < figures[side].size(); ++i)
            entries[side].setFigure(i, figures[side].at(i));
    }
    sheet.setCompetitor(entries[0]);
    ACFigureSelectionTable table(&sheet);
    table.resize(700, 900);
    table.show();
    QTableWidget raw(30, 3);
    raw.resize(700, 900);
    raw.show();
    // Handles the pending show events now, so that they do not fall into the first timing.
    QApplication::processEvents();
    const ACFigureList catalogue = sheet.disciplineFigures();

    out << program.name << " (" << program.figures.size() << " figures, row limit " << table.rowLimit()
        << "), " << redraws << " redraws x " << rounds << " rounds\n";
    for (bool paint : {true, false}) {
        // Warm-up, with the times dropped.
        tableRedraws(table, sheet, entries, paint);
        rawRedraws(raw, catalogue, figures, paint);
        QList<qint64> ours;
        QList<qint64> base;
        // Taking turns spreads a change in the machine's load over both sides.
        for (int round = 0; round < rounds; ++round) {
            ours << tableRedraws(table, sheet, entries, paint);
            base << rawRedraws(raw, catalogue, figures, paint);
        }
        out << (paint ? " cells and painting\n" : " cells only\n");
        // Must come before the ratios: first() is the minimum and at(rounds / 2) the median only
        // once report() has sorted the lists. The ratios compare whole runs, as both sides do the
        // same number of redraws; qMax keeps the divisor above zero.
        report(out, "figure table", ours);
        report(out, "raw QTableWidget", base);
        out << "  ratio table/raw: min " << double(ours.first()) / double(qMax<qint64>(base.first(), 1))
            << ", median " << double(ours.at(rounds / 2)) / double(qMax<qint64>(base.at(rounds / 2), 1)) << '\n';
    }
    // The last row needs just an item, since the pairs program fills 25 of the 30 rows; the first
    // row must show a number.
    return table.item(29, 0) && !table.item(0, 0)->text().isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which reads it; a platform chosen by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Declared before the databases, so it is destroyed after them and their files outlive their
    // use.
    QTemporaryDir dir;
    installDebugLog(dir.filePath(QStringLiteral("bench.log")));
    const QString rulebookFile = dir.filePath(QStringLiteral("Reglement.ldb"));
    QString error;
    ReglementDB rules;
    MeldeListeDB db;
    if (!RulebookBuilder::build(rulebookFile, benchRulebook(), &error) || !rules.open(rulebookFile, true)
        || !db.open(dir.filePath(QStringLiteral("TessroMelde.ldb")), false)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    DalvoProps::instance()->setDB(&db);
    const Program programs[] = {
        {"single, elite", 1, 7, groups("10", 20, 30)},
        {"pairs, elite (two blocks)", 2, 7, groups("20", 20, 15) + groups("22", 70, 10)},
    };
    for (const Program &program : programs) {
        if (!runProgram(out, db, rules, program)) {
            out << "the table shows no figures\n";
            return 1;
        }
    }
    return 0;
}
