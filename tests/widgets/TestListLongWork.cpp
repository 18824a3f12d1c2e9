#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "widgets/ListRow.h"

#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "DatabaseFixture.h"
#include "ListFixture.h"
#include "TreeWork.h"
#include "TurnBounds.h"

#include <QHeaderView>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ListFixture;
using TestSupport::TreeWork;

namespace {

constexpr int Sheets = 1000;
// Database rows between two turns: a few records' worth.
constexpr qint64 RowsBetweenTurns = 4 * LongWork::MaxStepsPerTurn;

// Every row's check mark; the ids of the ticked rows.
QList<int> tickedIds(QTreeWidget *tree)
{
    QList<int> ids;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            ids << (*it)->data(0, Qt::UserRole).toInt();
    }
    return ids;
}

int storedSheets(MeldeListeDB &db)
{
    return TestSupport::rowCount(db, "starter");
}

// New sheets in one transaction, announced at once as an import's are.
QList<int> addSheets(MeldeListeDB &db, int count)
{
    QList<int> added;
    if (!db.beginTransaction())
        return added;
    for (int i = 0; i < count; ++i) {
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Skarol %1").arg(Sheets + i, 4, 10, QLatin1Char('0')));
        entry.setDisci(1, true);
        added << db.insertACCompetitor(entry);
    }
    return db.commitTransaction() ? added : QList<int>();
}

// At the first turn after `after` steps: the user's cancel, or the
// program's end.
class StopAfterSteps
{
public:
    StopAfterSteps(qint64 after, bool byUser)
    {
        LongWork::setTurnObserver([this, after, byUser](LongWork &work) {
            if (stoppedAt >= 0 || LongWork::counters().steps < after)
                return;
            stoppedAt = LongWork::counters().steps;
            if (byUser)
                work.cancel();
            else
                ProgramEnd::request();
        });
    }
    ~StopAfterSteps() { LongWork::setTurnObserver(nullptr); }
    StopAfterSteps(const StopAfterSteps &) = delete;
    StopAfterSteps &operator=(const StopAfterSteps &) = delete;

    // Empty when the work was stopped and did no more than a turn's steps
    // after the stop; else what it did.
    QString late() const
    {
        const qint64 steps = LongWork::counters().steps;
        if (stoppedAt < 0)
            return QStringLiteral("the work was not stopped (%1 steps)").arg(steps);
        if (steps > stoppedAt + LongWork::MaxStepsPerTurn)
            return QStringLiteral("%1 steps after the stop at %2").arg(steps).arg(stoppedAt);
        return QString();
    }

    qint64 stoppedAt = -1;
};

bool removeSheets(MeldeListeDB &db, const QList<int> &ids)
{
    if (!db.beginTransaction())
        return false;
    for (int id : ids) {
        if (!db.removeStarter(id)) {
            db.rollbackTransaction();
            return false;
        }
    }
    return db.commitTransaction();
}

// Whether no row sorts before the one above it under the same parent, in
// the order the tree shows.
bool sorted(QTreeWidget *tree, QTreeWidgetItem *parent = nullptr)
{
    parent = parent ? parent : tree->invisibleRootItem();
    const bool ascending = tree->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem &row = *parent->child(i);
        if (i > 0 && (ascending ? row < *parent->child(i - 1) : *parent->child(i - 1) < row))
            return false;
        if (!sorted(tree, parent->child(i)))
            return false;
    }
    return true;
}

// The rows' ids in the order shown, a row's rows after it.
QList<int> shownIds(QTreeWidget *tree)
{
    QList<int> ids;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ids << (*it)->data(0, Qt::UserRole).toInt();
    return ids;
}

int rowCount(QTreeWidget *tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

} // namespace

// The score-sheet list's work over all its rows or all ticked ones (tick
// all and none, tick exactly some, open, duplicate, delete) over a list
// of many sheets: it runs under the runner, so that the event loop turns
// within a bounded number of rows, a cancel or the program's end stops it
// at the next group of rows, and what it did is said; the model is not
// told of each row (which makes Qt look the row up among all rows).
class TestListLongWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void marksRowsUnderTheRunner_data();
    void marksRowsUnderTheRunner();
    void openingManyAsksFirst_data();
    void openingManyAsksFirst();
    void wayOut_data();
    void wayOut();
    void announcementsWaitForTheWalk();
    void newFillEndsTheWalk();
    void deletesInGroups_data();
    void deletesInGroups();
    void catchesUpInSteps_data();
    void catchesUpInSteps();
    void bringsRowsInGroups_data();
    void bringsRowsInGroups();
    void catchUpWayOut_data();
    void catchUpWayOut();
    void fillsInPages_data();
    void fillsInPages();
    void fillOrdersAsTheTreeSorts_data();
    void fillOrdersAsTheTreeSorts();

private:
    std::unique_ptr<Databases> dbs;
    std::unique_ptr<ACSheetListing> list;
    std::unique_ptr<RecordingOpeners> openers;
    std::unique_ptr<TestSupport::ScriptedDialogs> dialogs;
    QList<int> ids;
};

void TestListLongWork::initTestCase()
{
    QVERIFY(QFileInfo::exists(rulebookFile()));
}

void TestListLongWork::init()
{
    LongWork::resetCounters();
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    dialogs.reset(new TestSupport::ScriptedDialogs);
    dbs.reset(new Databases);
    QVERIFY(dbs->ok);
    ids.clear();
    QVERIFY(dbs->db.beginTransaction());
    for (int i = 0; i < Sheets; ++i) {
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Skarol %1").arg(i, 4, 10, QLatin1Char('0')));
        entry.setDisci(1, true);
        ids << dbs->db.insertACCompetitor(entry);
    }
    QVERIFY(dbs->db.commitTransaction());
    openers.reset(new RecordingOpeners);
    list.reset(new ACSheetListing(nullptr, &dbs->db, &dbs->rules));
    followDatabase();
    QCOMPARE(list->treeWidget()->topLevelItemCount(), Sheets);
    LongWork::resetCounters();
}

void TestListLongWork::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    list.reset();
    openers.reset();
    dbs.reset();
    dialogs.reset();
}

void TestListLongWork::marksRowsUnderTheRunner_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("ticked");
    QTest::newRow("tick all (+)") << "+" << Sheets;
    QTest::newRow("tick none (-)") << "-" << 0;
    QTest::newRow("tick exactly some (after a check)") << "some" << Sheets / 3;
}

void TestListLongWork::marksRowsUnderTheRunner()
{
    QFETCH(QString, action);
    QFETCH(int, ticked);
    QTreeWidget *tree = list->treeWidget();
    if (action == QLatin1String("-"))
        list->selectAll(true);
    LongWork::resetCounters();
    int told = 0;
    QObject listening;
    connect(tree->model(), &QAbstractItemModel::dataChanged, &listening, [&told] { ++told; });
    if (action == QLatin1String("+"))
        list->selectAll(true);
    else if (action == QLatin1String("-"))
        list->resetAll();
    else
        QCOMPARE(list->checkOnly(ids.mid(0, ticked)), ticked);
    const QList<int> shown = tickedIds(tree);
    QCOMPARE(shown.size(), ticked);
    if (action == QLatin1String("some"))
        QCOMPARE(QSet<int>(shown.cbegin(), shown.cend()), QSet<int>(ids.cbegin(), ids.cbegin() + ticked));
    QCOMPARE(LongWork::counters().works, qint64(1));
    const QString turns = TestSupport::turnsOutOfBounds(Sheets);
    QVERIFY2(turns.isEmpty(), qPrintable(turns));
    QVERIFY2(told < Sheets / LongWork::MaxStepsPerTurn, qPrintable(QString::number(told)));
    QVERIFY2(list->statusText().startsWith(QString::number(ticked) + QLatin1Char(' ')), qPrintable(list->statusText()));
}

void TestListLongWork::openingManyAsksFirst_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("opened");
    const int handful = DalvoDBListing::OpenWithoutAsking;
    QTest::newRow("a handful, no question") << handful << 0 << false << handful;
    QTest::newRow("more, the user says no") << handful + 1 << int(QMessageBox::No) << false << 0;
    QTest::newRow("more, the user says yes") << handful + 1 << int(QMessageBox::Yes) << false << handful + 1;
    QTest::newRow("all, duplicates, the user says no") << Sheets << int(QMessageBox::No) << true << 0;
}

void TestListLongWork::openingManyAsksFirst()
{
    QFETCH(int, ticked);
    QFETCH(int, answer);
    QFETCH(bool, copy);
    QFETCH(int, opened);
    QCOMPARE(list->checkOnly(ids.mid(0, ticked)), ticked);
    if (answer)
        dialogs->enqueue(QMessageBox::StandardButton(answer));
    list->openSelected(copy);
    QCOMPARE(openers->calls.size(), opened);
    QCOMPARE(dialogs->count(), answer ? 1 : 0);
    if (answer) {
        QVERIFY2(dialogs->lastText().startsWith(QStringLiteral("Es sind %1 Einträge ausgewählt. Sollen wirklich %1 ")
                                                    .arg(ticked)),
                 qPrintable(dialogs->lastText()));
        QCOMPARE(dialogs->requests.last().defaultButton, QMessageBox::No);
    }
}

void TestListLongWork::wayOut_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("byUser");
    for (const char *action : {"+", "-", "open", "duplicate", "delete"}) {
        QTest::addRow("%s, the user's cancel", action) << action << true;
        QTest::addRow("%s, the program's end", action) << action << false;
    }
}

// The work stops within a group of rows after the stop, and leaves the
// database and the list agreeing; a cancel is told with how far the work
// came, the program's end is told nothing.
void TestListLongWork::wayOut()
{
    QFETCH(QString, action);
    QFETCH(bool, byUser);
    QTreeWidget *tree = list->treeWidget();
    if (action != QLatin1String("+"))
        list->selectAll(true);
    const int boxesBefore = dialogs->count();
    // Opening and deleting collect the ticked rows first.
    const bool collects = action != QLatin1String("+") && action != QLatin1String("-");
    const int stopAt = (collects ? Sheets : 0) + Sheets / 4;
    if (collects)
        dialogs->enqueue(QMessageBox::Yes);
    {
        const StopAfterSteps stop(stopAt, byUser);
        LongWork::resetCounters();
        if (action == QLatin1String("+"))
            list->selectAll(true);
        else if (action == QLatin1String("-"))
            list->resetAll();
        else if (action == QLatin1String("delete"))
            list->delSelected();
        else
            list->openSelected(action == QLatin1String("duplicate"));
        const QString late = stop.late();
        QVERIFY2(late.isEmpty(), qPrintable(late));
    }
    followDatabase();
    const int ticked = tickedIds(tree).size();
    QString done;
    if (action == QLatin1String("+") || action == QLatin1String("-")) {
        QVERIFY2(ticked > 0 && ticked < Sheets, qPrintable(QString::number(ticked)));
        done = list->statusText();
        QVERIFY(done.startsWith(QString::number(ticked) + QLatin1Char(' ')));
    } else if (action == QLatin1String("delete")) {
        const int stored = storedSheets(dbs->db);
        QVERIFY2(stored > 0 && stored < Sheets, qPrintable(QString::number(stored)));
        QCOMPARE(tree->topLevelItemCount(), stored);
        done = QStringLiteral("%1 von %2 Einträgen sind gelöscht").arg(Sheets - stored).arg(Sheets);
    } else {
        const int opened = openers->calls.size();
        QVERIFY2(opened > 0 && opened < Sheets, qPrintable(QString::number(opened)));
        done = QStringLiteral("%1 von %2 Fenstern sind geöffnet").arg(opened).arg(Sheets);
    }
    const QString last = dialogs->count() > boxesBefore ? dialogs->lastText() : QString();
    if (byUser)
        QVERIFY2(last.contains(QStringLiteral("abgebrochen")) && last.contains(done), qPrintable(last + " / " + done));
    else
        QVERIFY2(!last.contains(QStringLiteral("abgebrochen")), qPrintable(last));
}

// A change the database announces while the list ticks its rows waits
// for the walk: no row is replaced under it, and the change is shown after
// it (a new sheet arrives ticked).
void TestListLongWork::announcementsWaitForTheWalk()
{
    int added = 0;
    LongWork::setTurnObserver([&](LongWork &) {
        if (added)
            return;
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Neu"));
        entry.setDisci(1, true);
        added = dbs->db.insertACCompetitor(entry);
    });
    list->selectAll(true);
    LongWork::setTurnObserver(nullptr);
    QVERIFY(added > 0);
    followDatabase();
    QTreeWidget *tree = list->treeWidget();
    QCOMPARE(tree->topLevelItemCount(), Sheets + 1);
    QCOMPARE(tickedIds(tree).size(), Sheets + 1);
    QVERIFY(rowOf(tree, added));
}

// The list read anew during the walk (another database opened) ends the
// walk there, and the status counts what the new rows show.
void TestListLongWork::newFillEndsTheWalk()
{
    bool filled = false;
    LongWork::setTurnObserver([&](LongWork &work) {
        if (filled || work.done() < Sheets / 2)
            return;
        filled = true;
        list->fill();
    });
    list->selectAll(true);
    LongWork::setTurnObserver(nullptr);
    QVERIFY(filled);
    QTreeWidget *tree = list->treeWidget();
    QCOMPARE(tree->topLevelItemCount(), Sheets);
    QVERIFY(list->statusText().startsWith(QString::number(tickedIds(tree).size()) + QLatin1Char(' ')));
}

void TestListLongWork::deletesInGroups_data()
{
    QTest::addColumn<int>("ticked");
    QTest::newRow("all sheets") << Sheets;
    QTest::newRow("half the sheets") << Sheets / 2;
    QTest::newRow("a few sheets") << LongWork::MaxStepsPerTurn / 2;
}

// Deleting ticked sheets, and the list's catch-up after it in the event
// loop: the database's rows between two turns stay bounded, and the list
// shows what is stored, the ticked rows gone and the others kept.
void TestListLongWork::deletesInGroups()
{
    QFETCH(int, ticked);
    QCOMPARE(list->checkOnly(ids.mid(0, ticked)), ticked);
    dialogs->enqueue(QMessageBox::Yes);
    LongWork::resetCounters();
    list->delSelected();
    followDatabase();
    const QString turns = TestSupport::turnsOutOfBounds(ticked, RowsBetweenTurns);
    QVERIFY2(turns.isEmpty(), qPrintable(turns));
    QCOMPARE(storedSheets(dbs->db), Sheets - ticked);
    QCOMPARE(list->treeWidget()->topLevelItemCount(), Sheets - ticked);
    QVERIFY(!rowOf(list->treeWidget(), ids.at(0)));
    QCOMPARE(rowOf(list->treeWidget(), ids.last()) != nullptr, ticked < Sheets);
    QCOMPARE(dialogs->count(), 1);
}

void TestListLongWork::catchesUpInSteps_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("deletedMeanwhile");
    QTest::newRow("a burst of new sheets") << 2 * Sheets << false << 0;
    QTest::newRow("every sheet changed") << 0 << true << 0;
    QTest::newRow("new sheets, new and old ones deleted during the catch-up") << 2 * Sheets << false << 100;
}

// A burst of changes the database announces at once (an import's commit)
// goes a group of records at a time under the runner: the database's rows
// between two turns stay bounded. Records deleted while it runs, among
// them new ones whose rows wait to be shown, leave no row; the list ends
// as the database holds it, sorted, new sheets ticked, others as they were.
void TestListLongWork::catchesUpInSteps()
{
    QFETCH(int, added);
    QFETCH(bool, changed);
    QFETCH(int, deletedMeanwhile);
    QTreeWidget *tree = list->treeWidget();
    QVERIFY(dbs->db.beginTransaction());
    for (int i = 0; changed && i < ids.size(); ++i) {
        ACCompetitorData entry;
        QVERIFY(dbs->db.getACCompetitor(entry, ids.at(i)).found());
        entry.setName(QStringLiteral("Skarol %1 neu").arg(Sheets - i, 4, 10, QLatin1Char('0')));
        QVERIFY(dbs->db.updateACCompetitor(entry));
    }
    QVERIFY(dbs->db.commitTransaction());
    const QList<int> fresh = addSheets(dbs->db, added);
    QCOMPARE(fresh.size(), added);
    QList<int> gone;
    bool deletedOk = true;
    TreeWork treeWork(tree);
    LongWork::setTurnObserver([&](LongWork &) {
        treeWork.turned();
        if (!gone.isEmpty() || deletedMeanwhile == 0)
            return;
        gone = fresh.mid(fresh.size() - deletedMeanwhile / 2) + ids.mid(0, deletedMeanwhile / 2);
        deletedOk = removeSheets(dbs->db, gone);
    });
    LongWork::resetCounters();
    followDatabase();
    LongWork::setTurnObserver(nullptr);
    QVERIFY(deletedOk);
    QCOMPARE(gone.size(), deletedMeanwhile);
    followDatabase();
    const QString turns = TestSupport::turnsOutOfBounds(added + (changed ? Sheets : 0), RowsBetweenTurns);
    QVERIFY2(turns.isEmpty(), qPrintable(turns));
    QVERIFY2(treeWork.most() <= 2 * LongWork::MaxStepsPerTurn, qPrintable(QString::number(treeWork.most())));
    QCOMPARE(tree->topLevelItemCount(), storedSheets(dbs->db));
    QCOMPARE(tree->topLevelItemCount(), Sheets + added - deletedMeanwhile);
    for (int id : qAsConst(gone))
        QVERIFY(!rowOf(tree, id));
    QCOMPARE(tickedIds(tree).size(), added - deletedMeanwhile / 2);
    if (changed)
        QCOMPARE(rowOf(tree, ids.last())->text(0), QStringLiteral("Skarol 0001 neu"));
    QVERIFY(sorted(tree));
    QVERIFY(list->statusText().startsWith(QString::number(added - deletedMeanwhile / 2) + QLatin1Char(' ')));
}

void TestListLongWork::bringsRowsInGroups_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sheets, by name descending") << "sheets";
    QTest::newRow("persons, among as many shown") << "persons";
    QTest::newRow("sheets under the teams shown") << "teams";
}

// The records of one commit (an import's) come to a list that shows many:
// the rows the tree takes between two turns stay bounded, as the tree
// itself tells them, and every row stands at its sorted place, under its
// parent, in the order the list is sorted by.
void TestListLongWork::bringsRowsInGroups()
{
    QFETCH(QString, kind);
    MeldeListeDB &db = dbs->db;
    const auto addPersons = [&db](int first, int count) {
        if (!db.beginTransaction())
            return false;
        for (int i = first; i < first + count; ++i) {
            Athlete person;
            person.setVorname(QStringLiteral("Vorname%1").arg(2 * i + (first ? 1 : 0), 5, 10, QLatin1Char('0')));
            person.setNachname(QStringLiteral("Nachname"));
            if (db.insertAthlete(person) <= 0)
                return false;
        }
        return db.commitTransaction();
    };
    std::unique_ptr<DalvoDBListing> other;
    QList<int> teams;
    if (kind == QLatin1String("persons")) {
        QVERIFY(addPersons(0, Sheets));
        other.reset(new SportlerListing(nullptr, &db));
    } else if (kind == QLatin1String("teams")) {
        for (int i = 0; i < Sheets / 10; ++i) {
            teams << MeldeFixture::addTeam(db, QStringLiteral("Team %1").arg(i), 2, {});
            QVERIFY(teams.last() > 0);
        }
        other.reset(new TeamListing(nullptr, &db, &dbs->rules));
    } else {
        list->treeWidget()->sortItems(0, Qt::DescendingOrder);
    }
    followDatabase();
    QTreeWidget *tree = other ? other->treeWidget() : list->treeWidget();
    const int before = rowCount(tree);
    if (kind == QLatin1String("persons")) {
        QVERIFY(addPersons(Sheets, 2 * Sheets));
    } else {
        QVERIFY(db.beginTransaction());
        for (int i = 0; i < 2 * Sheets; ++i) {
            ACCompetitorData entry;
            entry.setName(QStringLiteral("Skarol %1").arg(Sheets - i % Sheets, 4, 10, QLatin1Char('0')));
            entry.setDisci(1, true);
            const int id = db.insertACCompetitor(entry);
            QVERIFY(id > 0);
            if (teams.isEmpty())
                continue;
            // A new sheet is stored without a team, then put in one.
            QVERIFY(db.getACCompetitor(entry, id).found());
            entry.team.ID = teams.at(i % teams.size());
            QVERIFY(db.updateACCompetitor(entry));
        }
        QVERIFY(db.commitTransaction());
    }
    TreeWork treeWork(tree);
    LongWork::setTurnObserver([&treeWork](LongWork &) { treeWork.turned(); });
    followDatabase();
    // The sheet list's catch-up came first: what the other list heard in
    // its turns waited for it.
    tree = other ? other->treeWidget() : list->treeWidget();
    LongWork::setTurnObserver(nullptr);
    QVERIFY2(treeWork.most() <= 2 * LongWork::MaxStepsPerTurn, qPrintable(QString::number(treeWork.most())));
    QCOMPARE(rowCount(tree), before + 2 * Sheets);
    QVERIFY(sorted(tree));
}

void TestListLongWork::catchUpWayOut_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::newRow("the user's cancel") << true;
    QTest::newRow("the program's end") << false;
}

// A catch-up left midway: the user's cancel leaves the list saying it was
// not read (its rows would not be what is stored); the program's end
// leaves the rest for later, and the list then shows what is stored.
void TestListLongWork::catchUpWayOut()
{
    QFETCH(bool, byUser);
    QTreeWidget *tree = list->treeWidget();
    QCOMPARE(addSheets(dbs->db, 2 * Sheets).size(), 2 * Sheets);
    {
        const StopAfterSteps stop(Sheets / 2, byUser);
        LongWork::resetCounters();
        followDatabase();
        const QString late = stop.late();
        QVERIFY2(late.isEmpty(), qPrintable(late));
    }
    if (byUser) {
        QCOMPARE(list->statusText(), QStringLiteral("Liste nicht gelesen"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY2(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("Die Liste konnte nicht gelesen werden")),
                 qPrintable(tree->topLevelItem(0)->text(0)));
        QVERIFY(list->selectedIds(false).value().isEmpty());
        return;
    }
    ProgramEnd::forget();
    QCOMPARE(list->treeWidget()->topLevelItemCount(), 3 * Sheets);
    QCOMPARE(tickedIds(tree).size(), 2 * Sheets);
    QVERIFY(sorted(tree));
}

void TestListLongWork::fillsInPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("startRuns");
    for (const char *kind : {"sheets", "persons of many clubs", "teams", "clubs", "sheets of a club"}) {
        QTest::addRow("%s, at the start", kind) << kind << true;
        QTest::addRow("%s, read anew", kind) << kind << false;
    }
}

// A list over many records (the sheets with as many persons to compute
// their categories from, the persons with their clubs' names, the teams
// with their sheets, the clubs, the sheets of one club found through their
// teams' members) is read a page at a time, as a phase of the start or as a
// work of its own, and its rows come to the tree in order a group at a
// time: the database's rows and the rows the tree takes between two turns
// stay bounded, and every record is shown. There are more clubs and teams
// than those rows.
void TestListLongWork::fillsInPages()
{
    QFETCH(QString, kind);
    QFETCH(bool, startRuns);
    const int clubCount = Sheets;
    const int teamCount = Sheets / 2;
    QVERIFY(dbs->db.beginTransaction());
    QList<int> clubs;
    for (int i = 0; i < clubCount; ++i) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(i, 4, 10, QLatin1Char('0')));
        clubs << dbs->db.insertVerein(club);
        QVERIFY(clubs.last() > 0);
    }
    QList<int> persons;
    for (int i = 0; i < Sheets; ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(i));
        person.setNachname(QStringLiteral("Nachname%1").arg(i));
        person.clubID = clubs.at(i % clubCount);
        persons << dbs->db.insertAthlete(person);
        QVERIFY(persons.last() > 0);
    }
    QList<int> teams;
    for (int i = 0; i < teamCount; ++i) {
        ACTeamData team;
        team.setName(QStringLiteral("Team %1").arg(i));
        team.discipline = 2;
        team.athletes << persons.at(i);
        teams << dbs->db.insertTeam(team);
        QVERIFY(teams.last() > 0);
    }
    for (int i = 0; i < ids.size(); ++i) {
        ACCompetitorData entry;
        QVERIFY(dbs->db.getACCompetitor(entry, ids.at(i)).found());
        entry.team.ID = teams.at(i % teams.size());
        QVERIFY(dbs->db.updateACCompetitor(entry));
    }
    QVERIFY(dbs->db.commitTransaction());
    followDatabase();
    std::unique_ptr<DalvoDBListing> read;
    auto *ofClub = kind == QLatin1String("sheets of a club") ? new ACSheetListing(nullptr, &dbs->db, &dbs->rules)
                                                             : nullptr;
    read.reset(ofClub);
    LongWork::resetCounters();
    TestSupport::TreesWork trees;
    LongWork::setTurnObserver([&trees](LongWork &) { trees.turned(); });
    {
        std::optional<LongWork> start;
        if (startRuns)
            start.emplace(QStringLiteral("Start"), 0);
        // The club of the first team's athlete: its sheets are that team's.
        if (ofClub)
            ofClub->setSingleVerein(clubs.first());
        else if (kind == QLatin1String("sheets"))
            read.reset(new ACSheetListing(nullptr, &dbs->db, &dbs->rules));
        else if (kind == QLatin1String("persons of many clubs"))
            read.reset(new SportlerListing(nullptr, &dbs->db));
        else if (kind == QLatin1String("teams"))
            read.reset(new TeamListing(nullptr, &dbs->db, &dbs->rules));
        else
            read.reset(new VereinListing(nullptr, &dbs->db));
    }
    LongWork::setTurnObserver(nullptr);
    const QString turns = TestSupport::turnsOutOfBounds(Sheets, RowsBetweenTurns);
    QVERIFY2(turns.isEmpty(), qPrintable(turns));
    QTreeWidget *tree = read->treeWidget();
    // The rows come to the tree, in their order, a group per turn.
    trees.turned();
    const TreeWork *treeWork = trees.of(tree);
    const qint64 most = qMax<qint64>(treeWork->rowsAtStart(), treeWork->most());
    QVERIFY2(most <= 2 * LongWork::MaxStepsPerTurn, qPrintable(QString::number(most)));
    const int sheetsPerTeam = Sheets / teamCount;
    if (kind == QLatin1String("teams")) {
        QCOMPARE(tree->topLevelItemCount(), teamCount);
        QCOMPARE(tree->topLevelItem(0)->childCount(), sheetsPerTeam);
    } else if (kind == QLatin1String("clubs")) {
        QCOMPARE(tree->topLevelItemCount(), clubCount);
    } else if (ofClub) {
        QCOMPARE(tree->topLevelItemCount(), sheetsPerTeam);
    } else {
        QCOMPARE(tree->topLevelItemCount(), Sheets);
    }
    if (kind == QLatin1String("persons of many clubs")) {
        const QTreeWidgetItem *last = nullptr;
        for (int i = 0; !last && i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == persons.last())
                last = tree->topLevelItem(i);
        }
        QVERIFY(last);
        QCOMPARE(last->text(3), QStringLiteral("Verein %1").arg(Sheets - 1, 4, 10, QLatin1Char('0')));
    }
}

void TestListLongWork::fillOrdersAsTheTreeSorts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("descending");
    const QStringList umlauts{"Müller", "Muller", "Mueller", "Möller", "Moller", "Ärger", "Arger",
                              "Zoe",    "Ödön",   "Übel",    "ueber",  "Åsa",    "Ærø"};
    const QStringList equal{"Meier", "Meier", "Abel", "Meier", "abel", "Abel", "MEIER"};
    const QStringList numbers{"10", "9", "100", "2", "1a", "a1", "", " 3", "02", "Skarol 10", "Skarol 9"};
    QTest::newRow("sheets, umlauts") << "sheets" << umlauts << false;
    QTest::newRow("sheets, equal names") << "sheets" << equal << false;
    QTest::newRow("sheets, numbers and empty names") << "sheets" << numbers << false;
    QTest::newRow("sheets, equal names, descending") << "sheets" << equal << true;
    QTest::newRow("sheets, umlauts, descending") << "sheets" << umlauts << true;
    QTest::newRow("teams and their sheets, equal names") << "teams" << equal << false;
    QTest::newRow("teams and their sheets, umlauts, descending") << "teams" << umlauts << true;
}

// A fill orders its rows itself, a group at a time: they must stand where
// the tree's own sort puts the same rows read in the same order (by record,
// a team's sheets under it), ties in the order read, at every level, at the
// start and when the list is read anew in the other order. Many copies of
// each name make runs of ties longer than the groups the fill sorts in one
// piece.
void TestListLongWork::fillOrdersAsTheTreeSorts()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    QFETCH(bool, descending);
    MeldeListeDB &db = dbs->db;
    const bool teams = kind == QLatin1String("teams");
    QList<int> teamIds;
    for (int i = 0; teams && i < names.size(); ++i) {
        teamIds << MeldeFixture::addTeam(db, names.at(i), 2, {});
        QVERIFY(teamIds.last() > 0);
    }
    QVERIFY(db.beginTransaction());
    for (int copy = 0; copy < 3 * LongWork::MaxStepsPerTurn / names.size() + 2; ++copy) {
        for (int i = 0; i < names.size(); ++i) {
            ACCompetitorData entry;
            entry.setName(names.at((i + copy) % names.size()));
            entry.setDisci(1, true);
            entry.given = copy;
            if (teams)
                entry.team.ID = teamIds.at((i * 7 + copy) % teamIds.size());
            QVERIFY(db.insertACCompetitor(entry) > 0);
        }
    }
    QVERIFY(db.commitTransaction());
    followDatabase();
    std::unique_ptr<DalvoDBListing> read;
    if (teams)
        read.reset(new TeamListing(nullptr, &db, &dbs->rules));
    else
        read.reset(new ACSheetListing(nullptr, &db, &dbs->rules));
    QTreeWidget *tree = read->treeWidget();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, descending ? Qt::DescendingOrder : Qt::AscendingOrder}) {
        // Read anew in the order asked: sorting the tree first, as a click
        // on the header does, and reading it again.
        tree->sortItems(0, order);
        read->fill();
        tree = read->treeWidget();
        QCOMPARE(tree->header()->sortIndicatorSection(), 0);
        QCOMPARE(tree->header()->sortIndicatorOrder(), order);
        // The same rows, read in the order of their records, sorted by a
        // tree.
        QMap<int, QTreeWidgetItem *> byRecord;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = tree->topLevelItem(i);
            QStringList texts;
            for (int col = 0; col < row->columnCount(); ++col)
                texts << row->text(col);
            auto *copy = new ListRow(texts);
            copy->setData(0, Qt::UserRole, row->data(0, Qt::UserRole));
            QMap<int, QTreeWidgetItem *> children;
            for (int c = 0; c < row->childCount(); ++c) {
                QStringList childTexts;
                for (int col = 0; col < row->child(c)->columnCount(); ++col)
                    childTexts << row->child(c)->text(col);
                auto *child = new ListRow(childTexts);
                const int id = row->child(c)->data(0, Qt::UserRole).toInt();
                child->setData(0, Qt::UserRole, id);
                children.insert(qAbs(id), child);
            }
            copy->addChildren(children.values());
            byRecord.insert(row->data(0, Qt::UserRole).toInt(), copy);
        }
        QTreeWidget sortedByTree;
        sortedByTree.setColumnCount(tree->columnCount());
        sortedByTree.addTopLevelItems(byRecord.values());
        sortedByTree.sortItems(0, order);
        QCOMPARE(shownIds(tree), shownIds(&sortedByTree));
        QVERIFY(sorted(tree));
    }
    QCOMPARE(rowCount(tree), teams ? names.size() + (3 * LongWork::MaxStepsPerTurn / names.size() + 2) * names.size()
                                   : Sheets + (3 * LongWork::MaxStepsPerTurn / names.size() + 2) * names.size());
}

QTEST_MAIN(TestListLongWork)
#include "TestListLongWork.moc"
