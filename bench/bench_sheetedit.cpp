// One figure dropped into the 30-figure table of an open score-sheet editor
// (the table's redraw, the checksum and the points the editor shows, then
// painting), compared with the best raw use of the toolkit: a plain
// QTableWidget whose 90 cells are written from figures looked up once and
// painted the same way. Both sides alternate after a warm-up; the program's
// debug log is on.

#include "BenchSetup.h"
#include "db/Athlete.h"
#include "db/Club.h"
#include "editors/ACSheetEdit.h"
#include "widgets/ACFigureSelectionTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTableWidget>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Each timed run makes this many drops, and report() divides by it. The count is even, so a run
// ends on 1002a and the next one starts with 1001a, which keeps row 0 changing across runs too.
constexpr int drops = 100;
// Odd, so index rounds / 2 (3 of 0 to 6) is the true median of the sorted times.
constexpr int rounds = 7;

// Returns the nanoseconds of the whole run, not of one drop; the step gets its index so that it
// can alternate its figure.
qint64 timed(const std::function<void(int)> &step)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < drops; ++n)
        step(n);
    return timer.nsecsElapsed();
}

// Sorts the caller's list in place, and main() relies on that order for its ratios. A run of
// 250,000,000 ns prints as 2.5 ms per drop. The list must not be empty.
void report(QTextStream &out, const char *name, QList<qint64> &times)
{
    std::sort(times.begin(), times.end());
    out << "  " << name << ": min " << times.first() / 1e6 / drops << " ms, median "
        << times.at(times.size() / 2) / 1e6 / drops << " ms per drop\n";
}

} // namespace

int main(int argc, char **argv)
{
    // Qt loads its platform plugin while QApplication is constructed, so this has to come first.
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchSetup::Databases data;
    QString error;
    if (!data.open(&error)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    ReglementDB &rules = data.rules;
    MeldeListeDB &db = data.db;

    Club club;
    club.setName(QStringLiteral("RSV Alpha"));
    Athlete athlete;
    athlete.setVorname(QStringLiteral("Anna"));
    athlete.setNachname(QStringLiteral("Alt"));
    // The club goes in before the athlete, and the athlete before the sheet, because each record
    // carries the id of the one before.
    athlete.clubID = db.insertVerein(club);
    athlete.gender = 2;
    athlete.birthDate = QDate(1990, 6, 1);
    athlete.attributes = Athlete::RoleAthlete;
    ACCompetitorData entry;
    entry.setAthlete(0, db.insertAthlete(athlete));
    entry.setGender(2);
    entry.team.discipline = 1;
    entry.team.ageClass = 7;
    QStringList figures;
    // Gives 1020a to 1049a: thirty different numbers, none of them equal to the two that are
    // dropped later.
    for (int group = 20; group < 50; ++group)
        figures << QStringLiteral("10%1a").arg(group);
    for (int i = 0; i < figures.size(); ++i)
        entry.setFigure(i, figures.at(i));
    entry.setName(QStringLiteral("Benchmark"));
    const int id = db.insertACCompetitor(entry);
    ACSheetEdit *editor = openSheetEditor(&db, &rules, id, false, false);
    editor->resize(1200, 900);
    auto *table = editor->findChild<ACFigureSelectionTable *>(QStringLiteral("figureTable"));
    // The baseline always writes 30 rows, so a table with another limit would make the comparison
    // uneven.
    if (!table || table->rowLimit() != 30) {
        out << "the editor shows no full figure table\n";
        return 1;
    }
    QTableWidget raw(30, 3);
    raw.resize(700, 900);
    raw.show();
    QApplication::processEvents();

    // Row 0 takes figures 1001a and 1002a by turns, so every drop changes the sheet.
    const QString dropped[2] = {QStringLiteral("1001a"), QStringLiteral("1002a")};
    // The catalogue is read once, outside the timed runs, and must stay unchanged while baseline
    // points into it.
    FigureQuery all;
    all.discipline = 1;
    ACFigureList catalogue;
    if (!rules.getUebungen(&catalogue, &all))
        qFatal("bench: the rulebook's figures could not be read");
    const auto ours = [&](int n) {
        table->dropFigure(dropped[n % 2], 0, false);
        // repaint() paints at once, whereas update() would only queue the work and leave it
        // outside the measured time.
        table->viewport()->repaint();
    };
    // The number index is rebuilt on every drop, so its cost counts towards the baseline. A number
    // missing from the catalogue gives three empty cells.
    const auto baseline = [&](int n) {
        QHash<QString, const ACFigure *> index;
        for (const ACFigure &figure : catalogue)
            index.insert(figure.number.text(), &figure);
        QStringList shown = figures;
        shown[0] = dropped[n % 2];
        for (int row = 0; row < 30; ++row) {
            const ACFigure *figure = index.value(shown.at(row));
            const QString texts[3] = {figure ? figure->number.text() : QString(), figure ? figure->text : QString(),
                                      figure ? QString::number(figure->points, 'f', 2) : QString()};
            for (int column = 0; column < 3; ++column) {
                QTableWidgetItem *cell = raw.item(row, column);
                // Cells are created only on the first pass, which falls in the warm-up, and the
                // table then owns them. The measured rounds only replace their text.
                if (!cell)
                    raw.setItem(row, column, cell = new QTableWidgetItem);
                cell->setData(Qt::DisplayRole, texts[column]);
            }
        }
        raw.viewport()->repaint();
    };
    // One unrecorded run of each side, so that first-time work stays out of the figures.
    timed(ours);
    timed(baseline);
    QList<qint64> ourTimes;
    QList<qint64> rawTimes;
    for (int round = 0; round < rounds; ++round) {
        ourTimes << timed(ours);
        rawTimes << timed(baseline);
    }
    out << "drop into a 30-figure sheet, " << drops << " drops x " << rounds << " rounds\n";
    report(out, "score-sheet editor", ourTimes);
    report(out, "raw QTableWidget", rawTimes);
    // Reads both lists as sorted by report(), so it must follow those calls. The drop count is the
    // same on both sides and cancels out; qMax avoids a division by zero.
    out << "  ratio editor/raw: min " << double(ourTimes.first()) / double(qMax<qint64>(rawTimes.first(), 1))
        << ", median " << double(ourTimes.at(rounds / 2)) / double(qMax<qint64>(rawTimes.at(rounds / 2), 1))
        << '\n';
    // The editor works on the databases held by data, so it goes before they are destroyed at the
    // end of main().
    delete editor;
    return 0;
}
