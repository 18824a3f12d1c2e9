// "Bearbeiten" and "Löschen" over all sheets of the score-sheet list ticked
// (default 10,000), through the main panel with the program's editors: the
// time from the click to the question whether so many windows are to be
// opened, the time from "Abbrechen" (at the first turn half a second after
// the editors began to open) until the command is over, and for the delete
// the first turn of the runner, its longest stretch without one and the
// whole time until the list shows what is stored, at half the sheets (and
// half the ticked) and at all, with the growth between the two: twice the
// sheets should take about twice the time, not the square's four times.
// Then "Löschen" over persons ticked in the person list (a fifth of SHEETS),
// once beside no sheets and once beside 1.2 times SHEETS sheets that name
// other persons: each person is looked up in the sheets and teams before it
// goes, and beside many sheets that should cost about as long as beside
// none. With "persons" first, only that: PERSONS persons (default 10,000)
// beside SHEETS sheets (default 1.2 times PERSONS).
// Times depend on the machine's load; the benchmark ends with exit code 1 only on a wrong result
// (an opening that does not stop, a delete that leaves sheets, persons or rows).
// Usage: bench_listactions [SHEETS [TICKED]]   (default 10,000, all ticked)
//        bench_listactions persons [PERSONS [SHEETS]]

#include "BenchSupport.h"
#include "SheetBench.h"

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "widgets/DalvoDialog.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/SportlerListing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// Twice the sheets: about twice the time; four times would be the square.
constexpr double GoalGrowth = 2.6;

class Answers : public DialogHandler
{
public:
    Answers() { m_previous = Dialogs::setHandler(this); }
    ~Answers() override { Dialogs::setHandler(m_previous); }
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (!asked.isValid())
            asked.start();
        askedAfterMs = clock.elapsed();
        if (request.buttons & QMessageBox::Yes)
            return QMessageBox::Yes;
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    }
    QElapsedTimer clock;
    QElapsedTimer asked;
    qint64 askedAfterMs = -1;

private:
    DialogHandler *m_previous = nullptr;
};

void tickFirst(DalvoDBListing *list, int count)
{
    list->flushUpdates();
    int row = 0;
    for (QTreeWidgetItemIterator it(list->treeWidget()); *it; ++it, ++row)
        (*it)->setCheckState(0, row < count ? Qt::Checked : Qt::Unchecked);
}

int stored(MeldeListeDB &db)
{
    QueryResult result;
    Bench::require(db.query(QStringLiteral("SELECT COUNT(*) FROM starter;"), result) && !result.rows.isEmpty(),
                   "count of the sheets");
    return result.rows.first().first().toInt();
}

struct DeleteFigures
{
    qint64 deletedMs = 0;
};

// `size` sheets in a database of their own, shown in the main panel with
// the first `ticked` of the score-sheet list ticked.
class TickedPanel
{
public:
    TickedPanel(int size, int ticked)
    {
        QString error;
        Bench::require(sheets.open(size, &error, true), qPrintable(error));
        panel = std::make_unique<DalvoMainWindow>(nullptr, &sheets.db, &sheets.rules);
        panel->resize(1024, 700);
        panel->show();
        QApplication::processEvents();
        list = panel->sheetList();
        tickFirst(list, ticked);
    }

    SheetBench::Sheets sheets;
    DalvoDBListing *list = nullptr;

private:
    std::unique_ptr<DalvoMainWindow> panel;
};

// "Löschen" over the first `ticked` of `size` sheets, in a database and a
// panel of their own.
DeleteFigures deleteTicked(int size, int ticked, QTextStream &out)
{
    TickedPanel place(size, ticked);
    SheetBench::Sheets &sheets = place.sheets;
    DalvoDBListing *list = place.list;
    DeleteFigures figures;
    // The user clicked the first row before "Löschen": the current row is
    // among those that leave.
    list->treeWidget()->setCurrentItem(list->treeWidget()->topLevelItem(0));
    Answers answers;
    QElapsedTimer click;
    qint64 firstMs = -1;
    qint64 longestMs = 0;
    QElapsedTimer sinceTurn;
    LongWork::resetCounters();
    LongWork::setTurnObserver([&](LongWork &) {
        const qint64 gap = sinceTurn.restart();
        if (firstMs < 0)
            firstMs = click.elapsed();
        else
            longestMs = qMax(longestMs, gap);
    });
    click.start();
    sinceTurn.start();
    list->delSelected();
    figures.deletedMs = click.elapsed();
    const int shown = list->treeWidget()->topLevelItemCount();
    const qint64 shownMs = click.elapsed();
    LongWork::setTurnObserver(nullptr);
    const LongWork::Counters counters = LongWork::closedCounters();
    if (stored(sheets.db) != size - ticked || shown != size - ticked)
        Bench::stop(QStringLiteral("the delete left %1 sheets stored, %2 shown").arg(stored(sheets.db)).arg(shown));
    out << "delete of " << ticked << " of " << size << " sheets ticked: first turn after " << firstMs << " ms, longest stretch "
        << longestMs << " ms, the command over after " << figures.deletedMs << " ms, the list caught up after "
        << shownMs << " ms; at most " << counters.mostStepsBetweenTurns << " records and "
        << counters.mostUnitsBetweenTurns << " database rows between turns\n";
    out.flush();
    return figures;
}

struct PersonFigures
{
    qint64 deletedMs = 0;
    qint64 longestMs = 0;
};

// "Löschen" over `persons` persons of their own club ticked in the person
// list, beside `sheets` stored sheets of 200 other athletes, in a database
// and a panel of their own.
PersonFigures deletePersons(int persons, int sheets, QTextStream &out)
{
    SheetBench::Sheets place;
    QString error;
    Bench::require(place.open(sheets, &error, true), qPrintable(error));
    MeldeListeDB &db = place.db;
    Club club;
    club.setName(QStringLiteral("Verein der Gelöschten"));
    const int clubID = db.insertVerein(club);
    QList<int> ids;
    Bench::require(clubID > 0 && db.beginTransaction(), "the persons' club");
    for (int i = 0; i < persons; ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname %1").arg(i));
        person.setNachname(QStringLiteral("Gelöscht %1").arg(i));
        person.clubID = clubID;
        person.attributes = Athlete::RoleAthlete;
        ids << db.insertAthlete(person);
        Bench::require(ids.last() > 0, "a person");
    }
    Bench::require(db.commitTransaction(), "the persons");
    auto panel = std::make_unique<DalvoMainWindow>(nullptr, &db, &place.rules);
    panel->resize(1024, 700);
    panel->show();
    QApplication::processEvents();
    DalvoDBListing *list = panel->personList();
    list->flushUpdates();
    Bench::require(list->checkOnly(ids) == persons, "the persons ticked");
    Answers answers;
    PersonFigures figures;
    QElapsedTimer click;
    QElapsedTimer sinceTurn;
    LongWork::resetCounters();
    LongWork::setTurnObserver([&](LongWork &) { figures.longestMs = qMax(figures.longestMs, sinceTurn.restart()); });
    click.start();
    sinceTurn.start();
    list->delSelected();
    figures.deletedMs = click.elapsed();
    LongWork::setTurnObserver(nullptr);
    const LongWork::Counters counters = LongWork::closedCounters();
    QueryResult result;
    Bench::require(db.query(QStringLiteral("SELECT COUNT(*) FROM sportler WHERE Verein = ?;"), {clubID}, result)
                       && !result.rows.isEmpty(),
                   "count of the persons");
    const int left = result.rows.first().first().toInt();
    list->flushUpdates();
    const int shown = list->treeWidget()->topLevelItemCount();
    if (left != 0 || shown != 200)
        Bench::stop(QStringLiteral("the delete left %1 of the persons stored, %2 persons shown").arg(left).arg(shown));
    out << "delete of " << persons << " persons beside " << sheets << " sheets: " << figures.deletedMs << " ms, "
        << (figures.deletedMs > 0 ? qint64(persons * 1000LL / figures.deletedMs) : 0) << " persons a second, longest "
        << "stretch without a turn " << figures.longestMs << " ms; at most " << counters.mostStepsBetweenTurns
        << " records and " << counters.mostVisitedBetweenTurns << " database steps between turns\n";
    out.flush();
    return figures;
}

// Deleting persons beside many sheets against beside none: about the same
// time is the goal, and a turn at least every half second.
void comparePersonDeletes(int persons, int sheets, QTextStream &out)
{
    const PersonFigures alone = deletePersons(persons, 0, out);
    const PersonFigures beside = deletePersons(persons, sheets, out);
    const double ratio = alone.deletedMs > 0 ? double(beside.deletedMs) / alone.deletedMs : 0;
    out << "delete of persons beside " << sheets << " sheets against beside none: " << ratio << " times the time"
        << (ratio <= 1.5 ? " (goal met)" : " (goal missed)") << "; longest stretch " << beside.longestMs << " ms"
        << (beside.longestMs <= 500 ? " (goal met)" : " (goal missed)") << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("persons")) {
        installProgramHooks();
        const int persons = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
        const int sheets = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : persons * 6 / 5;
        comparePersonDeletes(persons, sheets, out);
        return 0;
    }
    const int size = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int ticked = argc > 2 ? qMin(size, QString::fromLocal8Bit(argv[2]).toInt()) : size;
    installProgramHooks();
    {
        const TickedPanel place(size, ticked);
        DalvoDBListing *list = place.list;
        Answers answers;
        qint64 cancelledAt = -1;
        QElapsedTimer sinceCancel;
        LongWork::setTurnObserver([&](LongWork &work) {
            if (cancelledAt < 0 && answers.asked.isValid() && answers.asked.elapsed() >= 500) {
                cancelledAt = work.done();
                sinceCancel.start();
                work.cancel();
            }
        });
        answers.clock.start();
        list->openSelected(false);
        const qint64 leftMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        LongWork::setTurnObserver(nullptr);
        int editors = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<DalvoDialog *>(window)) {
                ++editors;
                window->deleteLater();
            }
        }
        QApplication::processEvents();
        if (cancelledAt < 0 || editors >= ticked)
            Bench::stop(QStringLiteral("the opening did not stop: %1 editors").arg(editors));
        out << "\"Bearbeiten\" over " << ticked << " of " << size << " sheets ticked: the question after " << answers.askedAfterMs
            << " ms; \"Abbrechen\" after " << editors << " editors, the command over " << leftMs
            << " ms after it\n";
        out.flush();
    }

    // Twice the sheets should cost about twice the time, not four times.
    const DeleteFigures half = deleteTicked(size / 2, ticked / 2, out);
    const DeleteFigures whole = deleteTicked(size, ticked, out);
    const double growth = half.deletedMs > 0 ? double(whole.deletedMs) / half.deletedMs : 0;
    out << "growth of the delete for twice the sheets: " << growth << " times (twice the time is the goal, four times "
        << "the square)" << (growth <= GoalGrowth ? " (goal met)" : " (goal missed)") << '\n';
    comparePersonDeletes(qMax(1, size / 5), size * 6 / 5, out);
    return 0;
}
