// Every action the program's window offers, found from the window itself:
// every entry of its menu bar, every push button of the main panel (each
// with every list in front) and every entry of each list's context menu,
// run over a database of many persons, clubs and sheets with every row of
// every list ticked, as a user would: each entry triggered, each button
// clicked, each question answered "Ja". The start's checks are walked the
// same way. Each is judged by the work it counts, never by time: the event
// loop turns within a bounded number of records, of database rows handed
// out, of the rows the database visits for them and of the signals the
// lists' views are told; a cancel at a turn stops the work there, and so
// does the program's end; a work that does not end is stopped and named;
// and afterwards every list shows what the database holds, and what is
// stored names no record that is gone. An action added later is walked as
// well.

#include "app/DalvoMainWindow.h"
#include "app/StartupChecks.h"
#include "exchange/DateiDialog.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "ui/BaseText.h"
#include "widgets/DalvoDialog.h"
#include "widgets/DalvoDBListing.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"
#include "TurnBounds.h"
#include "ViewSignals.h"
#include "ShownRecords.h"
#include "StoredValues.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "widgets/DalvoComboBox.h"
#include "../net/UrlRecorder.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Database rows between two turns: a few records' worth.
constexpr qint64 UnitBound = 8 * LongWork::MaxStepsPerTurn;
// The database's steps between two turns: a few dozen a row visited, for a
// few records' rows; one pass over the stored sheets per record is far
// beyond it.
constexpr qint64 VisitBound = 64 * UnitBound;
// Signals of rows that stay to the lists' models between two turns: a few
// for the group of rows a turn did (changed, sorted), never one per row.
constexpr qint64 ViewSignalBound = LongWork::MaxStepsPerTurn / 4;
// Many of each, so that a work whose cost per record grows with what is
// stored, or whose turn grows with the records it does, is seen within the
// bounds per turn: a check of a person or club against every sheet, a
// signal per row.
constexpr int Sheets = 2000;
constexpr int Persons = 2000;
constexpr int Teams = 400;
constexpr int TeamSheets = Teams;
constexpr int Clubs = 40;
// Editors a work opens before the walk leaves it, as a user would who
// answered "Ja" to opening every ticked record: the bounds per turn hold
// after as many as before.
constexpr int EditorsKept = 2 * LongWork::MaxStepsPerTurn;
// No action over the stored records takes more steps of a work than this
// many a record stored, nor more passes of the event loop than records
// stored (the most seen are a tenth of these): one that does is a work
// that does not end.
constexpr qint64 StepsPerRecord = 16;
constexpr qint64 PassesPerRecord = 1;
constexpr qint64 Records = Sheets + Persons + Teams + Clubs;

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
    using TessroAppWindow::checks;
};

// Every box answered with Yes where it offers it, else with its default;
// the program's file dialogs with a file in the folder, any other dialog of
// its own rejected. Each turns the events once, as a box on the screen does
// while it waits for the user.
class Answers : public DialogHandler
{
public:
    explicit Answers(const QString &folder) : m_folder(folder) { m_previous = Dialogs::setHandler(this); }
    ~Answers() override { Dialogs::setHandler(m_previous); }

    // A box of the program's own words: the first of them.
    int choose(const DialogRequest &request, const QStringList &actions) override
    {
        answer(request);
        return actions.isEmpty() ? -1 : 0;
    }
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        QCoreApplication::processEvents();
        if (request.buttons & QMessageBox::Yes)
            return QMessageBox::Yes;
        if (request.defaultButton != QMessageBox::NoButton)
            return request.defaultButton;
        return (request.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    int run(QDialog *dialog) override
    {
        QCoreApplication::processEvents();
        if (auto *files = qobject_cast<DateiDialog *>(dialog)) {
            files->setFilename(m_folder + QStringLiteral("/ausgabe.xml"));
            files->done(QDialog::Accepted);
            return files->result();
        }
        return QDialog::Rejected;
    }

private:
    const QString m_folder;
    DialogHandler *m_previous = nullptr;
};

// A modal window the program runs by itself (a preview, a selector), closed
// as soon as it shows; the runner's progress dialog stays.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        connect(&m_poll, &QTimer::timeout, this, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<QProgressDialog *>(modal))
                return;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_poll.start(20);
    }

private:
    QTimer m_poll;
};

// What the walk runs now, for the last words of a test program that a work
// ended (one that never turns the events again meets the test's own limit).
QMutex runningLock;
QByteArray runningName;
QtMessageHandler shownBefore = nullptr;

void nameTheRun(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const QMutexLocker locked(&runningLock);
        if (!runningName.isEmpty())
            fprintf(stderr, "The walk was running: %s\n", runningName.constData());
    }
    shownBefore(type, context, message);
}

class RunNamed
{
public:
    explicit RunNamed(const QString &run)
    {
        const QMutexLocker locked(&runningLock);
        runningName = run.toUtf8();
    }
    ~RunNamed()
    {
        const QMutexLocker locked(&runningLock);
        runningName.clear();
    }
};

// A work that does not end: at every pass of the event loop the walk looks
// at the steps and passes counted since it set the action off. Past the
// most an action over the stored records takes, the work is stopped as the
// user's cancel and the program's end stop it, and noted; one that goes on
// even then ends the test program, named.
class Overrun : public QObject
{
public:
    Overrun()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, &Overrun::look);
    }

    void arm(const QString &run)
    {
        m_run = run;
        m_armed = true;
        m_seen = false;
    }
    // True when the run went past the bound.
    bool disarm()
    {
        m_armed = false;
        return m_seen;
    }

private:
    void look()
    {
        if (!m_armed)
            return;
        const LongWork::Counters counted = LongWork::counters();
        const bool past = counted.steps > StepsPerRecord * Records || counted.passes > PassesPerRecord * Records;
        if (!past)
            return;
        if (m_seen && (counted.steps > 2 * StepsPerRecord * Records || counted.passes > 2 * PassesPerRecord * Records))
            qFatal("%s: goes on after it was stopped", qPrintable(m_run));
        if (m_seen)
            return;
        m_seen = true;
        if (LongWork *work = LongWork::current())
            work->cancel();
        ProgramEnd::request();
    }

    QString m_run;
    bool m_armed = false;
    bool m_seen = false;
};

struct Action
{
    QString name;
    int tab = 0;
    QPointer<QPushButton> button;
    // A menu's entry by its text: a list makes its entries anew when it
    // fills again.
    QPointer<QMenu> menu;
    QString entry;
};

QAction *entryOf(const Action &action)
{
    if (!action.menu)
        return nullptr;
    for (QAction *entry : action.menu->actions()) {
        if (entry->text() == action.entry)
            return entry;
    }
    return nullptr;
}

// Entries the walk leaves out, by their menu ids: the end of the program
// (walked as the end request of every other action).
const QList<int> NotWalked{99};

QList<DalvoDBListing *> listsOf(DalvoMainWindow *panel)
{
    QList<DalvoDBListing *> lists;
    for (int tab = 0; tab < panel->tabWidget()->count(); ++tab)
        lists << qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab));
    return lists;
}

DalvoDBListing *listOwning(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        if (auto *list = qobject_cast<DalvoDBListing *>(up))
            return list;
    }
    return nullptr;
}

QString buttonName(QPushButton *button, int index)
{
    QString name = button->text();
    if (name.isEmpty())
        name = button->toolTip().left(30);
    return QStringLiteral("\"%1\" (button %2)").arg(name).arg(index);
}

// The entries of a menu and of its submenus that a user can choose.
void addEntries(QMenu *menu, const QString &path, int tab, QList<Action> &actions)
{
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator() || !entry->isVisible() || NotWalked.contains(entry->data().toInt()))
            continue;
        const QString name = path + QStringLiteral(" > ") + entry->text();
        if (entry->menu())
            addEntries(entry->menu(), name, tab, actions);
        else
            actions << Action{name, tab, nullptr, menu, entry->text()};
    }
}

QList<Action> actionsOf(QMainWindow *window, DalvoMainWindow *panel)
{
    const QList<DalvoDBListing *> lists = listsOf(panel);
    QList<Action> actions;
    for (QAction *top : window->menuBar()->actions()) {
        if (top->menu())
            addEntries(top->menu(), QStringLiteral("menu ") + top->text(), 0, actions);
    }
    const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
    for (int index = 0; index < buttons.size(); ++index) {
        QPushButton *button = buttons.at(index);
        if (DalvoDBListing *list = listOwning(button)) {
            actions << Action{list->title() + QStringLiteral(": ") + buttonName(button, index),
                              int(lists.indexOf(list)), button, nullptr, QString()};
            continue;
        }
        for (int tab = 0; tab < lists.size(); ++tab)
            actions << Action{QStringLiteral("panel %1 with %2 in front").arg(buttonName(button, index), lists.at(tab)->title()),
                              tab, button, nullptr, QString()};
    }
    for (int tab = 0; tab < lists.size(); ++tab) {
        for (QMenu *menu : lists.at(tab)->findChildren<QMenu *>())
            addEntries(menu, lists.at(tab)->title() + QStringLiteral(": context menu"), tab, actions);
    }
    return actions;
}

int count(MeldeListeDB &db, const QString &select)
{
    QueryResult result;
    if (!db.query(select, result) || result.rows.isEmpty())
        return -1;
    return result.rows.first().first().toInt();
}

int stored(MeldeListeDB &db, const char *table)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)));
}

const QStringList SheetMembers{"s0", "s1", "s2", "s3", "s4", "s5"};
const QStringList TeamMembers{"s0", "s1", "s2", "s3", "s4", "s5", "r1", "r2"};

// What is stored against itself: a sheet, team or person that names a
// record no longer stored; empty when none does.
QString dangling(MeldeListeDB &db)
{
    const auto gone = [](const QString &column, const char *table) {
        return QStringLiteral("(IFNULL(%1, 0) <> 0 AND %1 NOT IN (SELECT ID FROM %2))").arg(column, QLatin1String(table));
    };
    QStringList sheetTerms{gone(QStringLiteral("Verein"), "vereine"), gone(QStringLiteral("teamID"), "Teams")};
    for (const QString &column : SheetMembers)
        sheetTerms << gone(column, "sportler");
    QStringList teamTerms;
    for (const QString &column : TeamMembers)
        teamTerms << gone(column, "sportler");
    const QList<QPair<QString, QString>> checks{
        {QStringLiteral("sheets"), QStringLiteral("SELECT COUNT(*) FROM starter WHERE %1;").arg(sheetTerms.join(QStringLiteral(" OR ")))},
        {QStringLiteral("teams"), QStringLiteral("SELECT COUNT(*) FROM Teams WHERE %1;").arg(teamTerms.join(QStringLiteral(" OR ")))},
        {QStringLiteral("persons"), QStringLiteral("SELECT COUNT(*) FROM sportler WHERE %1;").arg(gone(QStringLiteral("Verein"), "vereine"))}};
    QStringList found;
    for (const auto &check : checks) {
        const int naming = count(db, check.second);
        if (naming != 0)
            found << QStringLiteral("%1 %2 name a record that is gone").arg(naming).arg(check.first);
    }
    return found.join(QStringLiteral(", "));
}

// The records an action may have deleted, stored again: the persons are
// athletes of the registering club, the first club, half of them with
// sheets of two figures of their own, so that the output's roads run their
// full length, the other half named by no sheet, so that their delete
// looks through what is stored and goes.
bool topUp(MeldeListeDB &db)
{
    if (!db.beginTransaction())
        return false;
    bool ok = true;
    for (int i = stored(db, "vereine"); ok && i < Clubs; ++i) {
        Club club;
        // The first club, with the persons and sheets, is listed last: a
        // delete over all clubs goes through the others before it is
        // refused there.
        club.setName(QStringLiteral("Verein %1").arg(Clubs - i, 4, 10, QLatin1Char('0')));
        club.Verband = QStringLiteral("BDR");
        club.contact.setVorname(QStringLiteral("Karl"));
        club.contact.setNachname(QStringLiteral("Kontakt"));
        club.contact.setEmail(QStringLiteral("karl@example.org"));
        ok = db.insertVerein(club) > 0;
    }
    const QStringList clubs = ShownRecords::stored(db, QStringLiteral("SELECT ID FROM vereine ORDER BY ID;"));
    ok = ok && !clubs.isEmpty();
    for (int i = stored(db, "sportler"); ok && i < Persons; ++i) {
        Athlete person;
        // Those named by no sheet are listed first by any column, and so
        // deleted first.
        const bool named = i < Persons / 2;
        person.setVorname(QStringLiteral("%1%2").arg(QLatin1String(named ? "Vorname" : "Anton")).arg(i));
        person.setNachname(QStringLiteral("%1%2").arg(QLatin1String(named ? "Nachname" : "Frei")).arg(i));
        person.birthDate = QDate(named ? 2000 : 1999, 1, 1);
        person.gender = 2;
        person.clubID = clubs.first().toInt();
        person.setNation(QStringLiteral("GER"));
        person.uciId = QString::number(10012300000LL + (named ? Persons + i : i));
        person.attributes = Athlete::RoleAthlete;
        ok = db.insertAthlete(person) > 0;
    }
    const QStringList persons = ShownRecords::stored(db, QStringLiteral("SELECT ID FROM sportler ORDER BY ID;"));
    ok = ok && !persons.isEmpty();
    QList<int> teams;
    for (int i = stored(db, "Teams"); ok && i < Teams; ++i) {
        ACTeamData team;
        team.setName(QStringLiteral("Team %1").arg(i));
        team.discipline = 2;
        teams << db.insertTeam(team);
        ok = teams.last() > 0;
    }
    for (int i = stored(db, "starter"); ok && i < Sheets; ++i) {
        const QString name = QStringLiteral("Skarol %1").arg(i, 4, 10, QLatin1Char('0'));
        const bool ofTeam = i < teams.size() && i < TeamSheets;
        // The sheets name the first half of the persons: the others can go.
        const int named = qMax(1, qMin(int(persons.size()), Persons / 2));
        const int person = persons.at(i % named).toInt();
        const int partner = persons.at((i + 1) % named).toInt();
        ACCompetitorData entry = ofTeam ? MeldeFixture::sheet(name, 2, clubs.first().toInt(), {person, partner}, teams.at(i))
                                        : MeldeFixture::sheet(name, 1, clubs.first().toInt(), {person});
        SheetFixture::setProgram(entry, QStringLiteral("1101a 1105a"));
        ok = db.insertACCompetitor(entry) > 0;
    }
    if (!ok) {
        db.rollbackTransaction();
        return false;
    }
    return db.commitTransaction();
}

// What the lists show against what is stored; empty when they agree.
QString disagreement(DalvoMainWindow *panel, MeldeListeDB &db)
{
    DalvoDBListing::flushAll();
    const QList<DalvoDBListing *> lists = listsOf(panel);
    const QList<int> shown{lists.at(0)->treeWidget()->topLevelItemCount(), lists.at(1)->treeWidget()->topLevelItemCount(),
                           lists.at(2)->treeWidget()->topLevelItemCount(), lists.at(3)->treeWidget()->topLevelItemCount()};
    const QList<int> held{stored(db, "starter"), stored(db, "Teams"), stored(db, "sportler"), stored(db, "vereine")};
    return shown == held ? QString()
                         : QStringLiteral("the lists show %1 records, the database holds %2")
                               .arg(QStringLiteral("%1/%2/%3/%4").arg(shown.at(0)).arg(shown.at(1)).arg(shown.at(2)).arg(shown.at(3)),
                                    QStringLiteral("%1/%2/%3/%4").arg(held.at(0)).arg(held.at(1)).arg(held.at(2)).arg(held.at(3)));
}

int editorsOpen()
{
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += qobject_cast<DalvoDialog *>(window) && window->isVisible() ? 1 : 0;
    return open;
}

enum Mode { Whole, Cancel, End };

// Runs what the user set off in each of the modes and judges each run by
// what was counted and what is stored afterwards.
class Walk
{
public:
    // closeWindows: the editors and viewers a run left open, closed.
    Walk(Window &window, DalvoMainWindow *panel, void (*closeWindows)())
        : m_window(window), m_panel(panel), m_closeWindows(closeWindows)
    {
        for (DalvoDBListing *list : listsOf(panel))
            m_views.watch(list->treeWidget()->model());
    }

    // Whole, the work stopped by the user at a turn, and by the program's
    // end; setOff sets the action off, ready prepares the database first
    // and says whether it could.
    void run(const QString &name, const std::function<bool()> &ready, const std::function<bool()> &setOff,
             const std::function<void(Mode, const QString &)> &judge = {})
    {
        for (const Mode mode : {Whole, Cancel, End}) {
            const QString run =
                name + QLatin1String(mode == Whole ? "" : mode == Cancel ? ", cancelled" : ", program's end");
            if (!ready()) {
                faults << run + QStringLiteral(": records not stored again");
                continue;
            }
            qint64 stoppedAt = -1;
            LongWork::setTurnObserver([&](LongWork &work) {
                if (stoppedAt >= 0)
                    return;
                // A work that opens every ticked record in a window of
                // its own is left as a user would leave it.
                if (mode == Whole && editorsOpen() > EditorsKept) {
                    stoppedAt = LongWork::counters().steps;
                    work.cancel();
                }
                if (mode == Whole || LongWork::counters().steps < stopAfter)
                    return;
                stoppedAt = LongWork::counters().steps;
                if (mode == Cancel)
                    work.cancel();
                else
                    ProgramEnd::request();
            });
            LongWork::resetCounters();
            m_views.reset();
            const RunNamed named(run);
            m_overrun.arm(run);
            const bool setOffDone = setOff();
            // What the action left for the lists to catch up with counts as
            // its work: the event loop takes it next.
            QCoreApplication::processEvents();
            const bool endless = m_overrun.disarm();
            LongWork::setTurnObserver(nullptr);
            const LongWork::Counters counters = LongWork::closedCounters();
            ProgramEnd::forget();
            m_closeWindows();
            QCoreApplication::processEvents();
            ++walked;
            if (!setOffDone)
                faults << run + QStringLiteral(": gone before its turn");
            if (endless)
                faults << run + QStringLiteral(": does not end (%1 steps, %2 passes of the event loop)")
                                    .arg(counters.steps)
                                    .arg(counters.passes);
            // A cancel ends the one work it stops; what the user set off
            // may go on with others.
            judgeCounters(run, counters, mode == Cancel && !oneWork ? -1 : stoppedAt);
            const QString apart = disagreement(m_panel, m_window.db);
            if (!apart.isEmpty())
                faults << run + QStringLiteral(": ") + apart;
            const QString naming = dangling(m_window.db);
            if (!naming.isEmpty())
                faults << run + QStringLiteral(": ") + naming;
            if (judge)
                judge(mode, run);
        }
    }

    void report(const char *what) const
    {
        qInfo("%d runs of %s; at most %lld database rows (%s), %lld database steps (%s) and %lld signals to the "
              "views (%s) between two turns",
              walked, what, mostRows, qPrintable(mostRowsIn), mostVisited, qPrintable(mostVisitedIn), mostSignals,
              qPrintable(mostSignalsIn));
        qInfo("at most %lld steps and %lld passes of the event loop in a run", mostSteps, mostPasses);
        for (const QString &fault : faults)
            qInfo("%s", qPrintable(fault));
    }

    QStringList faults;
    int walked = 0;
    // Whether what is set off is one work.
    bool oneWork = true;
    // The steps before the user's cancel or the program's end.
    qint64 stopAfter = 2 * LongWork::MaxStepsPerTurn;

private:
    void judgeCounters(const QString &run, const LongWork::Counters &counters, qint64 stoppedAt)
    {
        if (counters.mostUnitsBetweenTurns > mostRows) {
            mostRows = counters.mostUnitsBetweenTurns;
            mostRowsIn = run;
        }
        if (counters.mostVisitedBetweenTurns > mostVisited) {
            mostVisited = counters.mostVisitedBetweenTurns;
            mostVisitedIn = run;
        }
        mostSteps = qMax(mostSteps, counters.steps);
        mostPasses = qMax(mostPasses, counters.passes);
        if (m_views.mostBetweenTurns() > mostSignals) {
            mostSignals = m_views.mostBetweenTurns();
            mostSignalsIn = run;
        }
        if (counters.mostStepsBetweenTurns > LongWork::MaxStepsPerTurn)
            faults << run + QStringLiteral(": %1 records between two turns").arg(counters.mostStepsBetweenTurns);
        if (counters.mostVisitedBetweenTurns > VisitBound)
            faults << run + QStringLiteral(": %1 database steps between two turns").arg(counters.mostVisitedBetweenTurns);
        if (counters.mostUnitsBetweenTurns > UnitBound)
            faults << run + QStringLiteral(": %1 database rows between two turns").arg(counters.mostUnitsBetweenTurns);
        if (m_views.mostBetweenTurns() > ViewSignalBound)
            faults << run + QStringLiteral(": %1 signals of rows changed to the lists between two turns").arg(m_views.mostBetweenTurns());
        const QString freed = TestSupport::freedOutOfBound(counters);
        if (!freed.isEmpty())
            faults << run + QStringLiteral(": ") + freed;
        if (stoppedAt >= 0 && counters.steps > stoppedAt + LongWork::MaxStepsPerTurn)
            faults << run + QStringLiteral(": %1 records after the stop at %2").arg(counters.steps - stoppedAt).arg(stoppedAt);
    }

    Window &m_window;
    DalvoMainWindow *const m_panel;
    void (*const m_closeWindows)();
    ViewSignals m_views;
    Overrun m_overrun;
    qint64 mostRows = 0;
    QString mostRowsIn;
    qint64 mostVisited = 0;
    QString mostVisitedIn;
    qint64 mostSignals = 0;
    QString mostSignalsIn;
    qint64 mostSteps = 0;
    qint64 mostPasses = 0;
};

} // namespace

class TestEveryListAction : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyActionOverManyTicked();
    void startChecksOverMany();

private:
    // The window over the many records, with a registering club and a
    // competition, so that the output's roads run.
    bool openWindow(Window &window);
};

void TestEveryListAction::initTestCase()
{
    ProgramWindowTest::initTestCase();
    shownBefore = qInstallMessageHandler(nameTheRun);
}

void TestEveryListAction::cleanupTestCase()
{
    qInstallMessageHandler(shownBefore);
    ProgramWindowTest::cleanupTestCase();
}

bool TestEveryListAction::openWindow(Window &window)
{
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    if (!window.showSettled() || !panel || !topUp(window.db))
        return false;
    QCoreApplication::processEvents();
    panel->clubBox()->selector()->setVerein(
        ShownRecords::stored(window.db, QStringLiteral("SELECT MIN(ID) FROM vereine;")).value(0).toInt());
    panel->competitionBox()->chooser()->comboBox()->setEditText(QStringLiteral("Pokal"));
    panel->competitionBox()->placeField()->setText(QStringLiteral("Ulm"));
    return panel->registeringClub().ID > 0;
}

void TestEveryListAction::everyActionOverManyTicked()
{
    const TestSupport::TempDir out;
    Answers answers(out.path());
    ModalCloser closer;
    UrlRecorder urls;
    urls.opens = false;
    PdfPrinterChoice printer(out.path(QStringLiteral("ausgabe.pdf")));
    Window window;
    QVERIFY(openWindow(window));
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    const QList<Action> actions = actionsOf(&window, panel);
    QVERIFY(actions.size() > 40);

    Walk walk(window, panel, &closeWindows);
    for (const Action &action : actions) {
        const auto ready = [&] {
            if (!topUp(window.db))
                return false;
            for (DalvoDBListing *list : listsOf(panel)) {
                list->flushUpdates();
                list->selectAll(true);
                list->treeWidget()->setCurrentItem(list->treeWidget()->topLevelItem(0));
            }
            panel->tabWidget()->setCurrentIndex(action.tab);
            return true;
        };
        const auto setOff = [&] {
            if (action.button)
                action.button->click();
            else if (QAction *entry = entryOf(action))
                entry->trigger();
            else
                return false;
            return true;
        };
        walk.run(action.name, ready, setOff);
    }
    walk.report("the window's actions");
    QVERIFY2(walk.faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, the first: %2").arg(walk.faults.size()).arg(walk.faults.value(0))));
    QCOMPARE(walk.walked, int(actions.size()) * 3);
}

// The start's checks with every one-time step due, each question answered
// "Ja": the change-over of every club's licences, the re-check of every
// sheet. A step stopped before its end is not marked done: it comes again.
void TestEveryListAction::startChecksOverMany()
{
    const TestSupport::TempDir out;
    Answers answers(out.path());
    ModalCloser closer;
    Window window;
    QVERIFY(openWindow(window));
    QVERIFY(window.reglement.isOpen());
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    const QString version = window.reglement.ruleVersion();
    const QString older = QStringLiteral("01.01.2000");
    QVERIFY(version != older);
    const auto marker = [](const char *key) { return StoredValues::setting(key, "none"); };

    // The file's check at the start is one statement of SQLite over the
    // whole file, which no turn splits: it runs before the walk counts, and
    // the start gets its verdict.
    const std::function<bool()> checkFile = window.checks->checkDatabaseUsable;
    QVERIFY(checkFile);
    bool usable = false;
    window.checks->checkDatabaseUsable = [&usable] { return usable; };

    Walk walk(window, panel, &closeWindows);
    walk.oneWork = false;
    // In the clubs' series, the first work.
    walk.stopAfter = Clubs / 4;
    const auto ready = [&] {
        DalvoProps *props = DalvoProps::instance();
        usable = checkFile();
        return usable && topUp(window.db) && props->setString("newLizense", QStringLiteral("0"))
            && props->setString("Einrad2012", QStringLiteral("0")) && props->setString("Startgemeinschaften", QStringLiteral("0"))
            && props->setString("Reglement", older);
    };
    const auto setOff = [&] {
        window.startupChecks();
        return true;
    };
    const auto judge = [&](Mode mode, const QString &run) {
        // Stopped in the clubs' series by the user, the change-over comes
        // again and the steps after it run; at the program's end nothing
        // after the stop is done.
        const QStringList expected{mode == Whole ? QStringLiteral("1") : QStringLiteral("0"),
                                   mode == End ? QStringLiteral("0") : QStringLiteral("1"),
                                   mode == End ? QStringLiteral("0") : QStringLiteral("1"),
                                   mode == End ? older : version};
        const QStringList markers{marker("newLizense"), marker("Einrad2012"), marker("Startgemeinschaften"),
                                  marker("Reglement")};
        if (markers != expected)
            walk.faults << run + QStringLiteral(": the steps are marked %1, not %2")
                                     .arg(markers.join(QLatin1Char('/')), expected.join(QLatin1Char('/')));
    };
    walk.run(QStringLiteral("the start's checks"), ready, setOff, judge);
    walk.report("the start's checks");
    QVERIFY2(walk.faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, the first: %2").arg(walk.faults.size()).arg(walk.faults.value(0))));
    QCOMPARE(walk.walked, 3);
}

QTEST_MAIN(TestEveryListAction)
#include "TestEveryListAction.moc"
