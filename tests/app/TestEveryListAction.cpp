// Every action the program's window offers, found from the window itself:
// every entry of its menu bar, every push button of the main panel (each
// with every list in front) and every entry of each list's context menu,
// run over a database of many records with every row of every list ticked,
// as a user would: each entry triggered, each button clicked. Each is judged
// by the work it counts, never by time: the event loop turns within a
// bounded number of records, of database rows handed out and of the rows
// the database visits for them; a cancel at a turn stops the work there,
// and so does the program's end; and afterwards every list shows what the
// database holds. An action added later is walked as well.

#include "app/DalvoMainWindow.h"
#include "exchange/DateiDialog.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "registration/MeldeListeDB.h"
#include "widgets/DalvoDBListing.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"
#include "TurnBounds.h"
#include "ShownRecords.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "widgets/DalvoComboBox.h"
#include "../net/UrlRecorder.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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
constexpr int Sheets = 1000;
// Persons and teams nearly as many as rows between two turns: an editor
// that reads all of them as its choices once (the first one opened) stays
// within the bound, editors that read them for each record opened do not.
constexpr int Persons = int(UnitBound) - 100;
constexpr int Teams = int(UnitBound) - 100;
constexpr int TeamSheets = Teams;
constexpr int Clubs = 20;

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
};

// Every box answered with its default, or in `yes` mode with Yes where it
// offers it; the program's file dialogs with a file in the folder, any
// other dialog of its own rejected.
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
        ++boxes;
        if (yes && (request.buttons & QMessageBox::Yes))
            return QMessageBox::Yes;
        if (request.defaultButton != QMessageBox::NoButton)
            return request.defaultButton;
        return (request.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    int run(QDialog *dialog) override
    {
        if (auto *files = qobject_cast<DateiDialog *>(dialog)) {
            files->setFilename(m_folder + QStringLiteral("/ausgabe.xml"));
            files->done(QDialog::Accepted);
            return files->result();
        }
        return QDialog::Rejected;
    }

    bool yes = false;
    int boxes = 0;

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

int stored(MeldeListeDB &db, const char *table)
{
    QueryResult result;
    if (!db.query(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)), result) || result.rows.isEmpty())
        return -1;
    return result.rows.first().first().toInt();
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
        club.setName(QStringLiteral("Verein %1").arg(Clubs - i, 2, 10, QLatin1Char('0')));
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
        // Those named by no sheet are listed first, and so deleted first.
        person.setVorname(QStringLiteral("%1%2").arg(QLatin1String(i < Persons / 2 ? "Vorname" : "Anton")).arg(i));
        person.setNachname(QStringLiteral("%1%2").arg(QLatin1String(i < Persons / 2 ? "Nachname" : "Frei")).arg(i));
        person.birthDate = QDate(2000, 1, 1);
        person.gender = 2;
        person.clubID = clubs.first().toInt();
        person.setNation(QStringLiteral("GER"));
        person.uciId = QString::number(10012300000LL + i);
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
        const bool ofTeam = i < teams.size();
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

} // namespace

class TestEveryListAction : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void everyActionOverManyTicked();
};

void TestEveryListAction::everyActionOverManyTicked()
{
    const TestSupport::TempDir out;
    Answers answers(out.path());
    ModalCloser closer;
    UrlRecorder urls;
    urls.opens = false;
    PdfPrinterChoice printer(out.path(QStringLiteral("ausgabe.pdf")));
    Window window;
    QVERIFY(window.showSettled());
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    QVERIFY(topUp(window.db));
    QCoreApplication::processEvents();
    panel->clubBox()->selector()->setVerein(
        ShownRecords::stored(window.db, QStringLiteral("SELECT MIN(ID) FROM vereine;")).value(0).toInt());
    QVERIFY(panel->registeringClub().ID > 0);
    panel->competitionBox()->chooser()->comboBox()->setEditText(QStringLiteral("Pokal"));
    panel->competitionBox()->placeField()->setText(QStringLiteral("Ulm"));
    const QList<Action> actions = actionsOf(&window, panel);
    QVERIFY(actions.size() > 40);

    enum Mode { Whole, Cancel, End };
    QStringList faults;
    int walked = 0;
    // The largest stretches of the walk, for the log.
    qint64 mostRows = 0;
    QString mostRowsIn;
    qint64 mostVisited = 0;
    QString mostVisitedIn;
    for (const Action &action : actions) {
        for (const Mode mode : {Whole, Cancel, End}) {
            const QString run =
                action.name + QLatin1String(mode == Whole ? "" : mode == Cancel ? ", cancelled" : ", program's end");
            if (!topUp(window.db)) {
                faults << run + QStringLiteral(": records not stored again");
                continue;
            }
            for (DalvoDBListing *list : listsOf(panel)) {
                list->flushUpdates();
                list->selectAll(true);
                list->treeWidget()->setCurrentItem(list->treeWidget()->topLevelItem(0));
            }
            panel->tabWidget()->setCurrentIndex(action.tab);
            answers.yes = mode != Whole;
            qint64 stoppedAt = -1;
            LongWork::setTurnObserver([&](LongWork &work) {
                if (mode == Whole || stoppedAt >= 0 || LongWork::counters().steps < 2 * LongWork::MaxStepsPerTurn)
                    return;
                stoppedAt = LongWork::counters().steps;
                if (mode == Cancel)
                    work.cancel();
                else
                    ProgramEnd::request();
            });
            LongWork::resetCounters();
            if (action.button)
                action.button->click();
            else if (QAction *entry = entryOf(action))
                entry->trigger();
            else
                faults << run + QStringLiteral(": gone before its turn");
            // What the action left for the lists to catch up with counts as
            // its work: the event loop takes it next.
            QCoreApplication::processEvents();
            LongWork::setTurnObserver(nullptr);
            const LongWork::Counters counters = LongWork::closedCounters();
            ProgramEnd::forget();
            closeWindows();
            QCoreApplication::processEvents();
            ++walked;
            if (counters.mostUnitsBetweenTurns > mostRows) {
                mostRows = counters.mostUnitsBetweenTurns;
                mostRowsIn = run;
            }
            if (counters.mostStepsBetweenTurns > LongWork::MaxStepsPerTurn)
                faults << run + QStringLiteral(": %1 records between two turns").arg(counters.mostStepsBetweenTurns);
            if (counters.mostVisitedBetweenTurns > mostVisited) {
                mostVisited = counters.mostVisitedBetweenTurns;
                mostVisitedIn = run;
            }
            if (counters.mostVisitedBetweenTurns > VisitBound)
                faults << run + QStringLiteral(": %1 database steps between two turns").arg(counters.mostVisitedBetweenTurns);
            if (counters.mostUnitsBetweenTurns > UnitBound)
                faults << run + QStringLiteral(": %1 database rows between two turns").arg(counters.mostUnitsBetweenTurns);
            const QString freed = TestSupport::freedOutOfBound(counters);
            if (!freed.isEmpty())
                faults << run + QStringLiteral(": ") + freed;
            if (stoppedAt >= 0 && counters.steps > stoppedAt + LongWork::MaxStepsPerTurn)
                faults << run + QStringLiteral(": %1 records after the stop at %2").arg(counters.steps - stoppedAt).arg(stoppedAt);
            const QString apart = disagreement(panel, window.db);
            if (!apart.isEmpty())
                faults << run + QStringLiteral(": ") + apart;
        }
    }
    qInfo("%d actions walked, each whole, cancelled and at the program's end; at most %lld database rows (%s) and "
          "%lld database steps (%s) between two turns",
          int(actions.size()), mostRows, qPrintable(mostRowsIn), mostVisited, qPrintable(mostVisitedIn));
    for (const QString &fault : qAsConst(faults))
        qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    QCOMPARE(walked, int(actions.size()) * 3);
}

QTEST_MAIN(TestEveryListAction)
#include "TestEveryListAction.moc"
