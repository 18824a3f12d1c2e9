// The long jobs of the program's window that grow with the data, each under
// the one runner (LongWork): the event loop turns within a bounded number of
// steps, a cancel or the program's end at a turn stops the job at once, and
// what is stored and what is shown then agree, with one word to the user of
// what became of it. Judged by the runner's counters and by what is stored,
// never by time.

#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"
#include "TurnBounds.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"
#include "registration/MeldeListeDB.h"
#include "app/DalvoMainWindow.h"
#include "widgets/ACSheetListing.h"
#include "exchange/MeldeImportDialog.h"
#include "FileDialogAnswer.h"
#include "ProgramFileAnswer.h"
#include "RecheckSheets.h"
#include "ValidSheets.h"
#include "SmallDisk.h"
#include "ShownRecords.h"
#include "TreeWork.h"
#include "../exchange/WorkbookFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

#include <algorithm>

#include <QComboBox>
#include <QTreeWidget>
#include <QMenu>

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
    using TessroAppWindow::toolsMenu;
};

enum Stop { Runs, Cancel, ProgramEnds };

// At the first turn of the job past its first records (in the phase whose
// label starts so, where one is named): the user's cancel, or the session
// ends; or nothing. Notes how far the job had come.
class StopAtTurn
{
public:
    explicit StopAtTurn(Stop stop, const QString &phase = QString(),
                        const std::function<void(LongWork &)> &alsoAtTurn = {})
    {
        LongWork::resetCounters();
        LongWork::setTurnObserver([this, stop, phase, alsoAtTurn](LongWork &work) {
            if (alsoAtTurn)
                alsoAtTurn(work);
            if (stop == Runs || stoppedAt >= 0 || work.done() < 1 || !work.label().startsWith(phase))
                return;
            stoppedAt = work.done();
            stoppedOf = work.total();
            if (stop == Cancel)
                work.cancel();
            else
                ProgramEnd::request();
        });
    }
    ~StopAtTurn()
    {
        LongWork::setTurnObserver(nullptr);
        ProgramEnd::forget();
    }

    // Whether the stop came after the job's first records and before its
    // last (or, where the job may not know its total, any time after the
    // first).
    bool midway(bool totalMayBeUnknown = false) const
    {
        return stoppedAt > 0 && ((totalMayBeUnknown && stoppedOf == 0) || stoppedAt < stoppedOf);
    }
    QString where() const { return QStringLiteral("%1 of %2").arg(stoppedAt).arg(stoppedOf); }

    qint64 stoppedAt = -1;
    qint64 stoppedOf = -1;
};

// A job run whole (the row named so), left by the user, left at the
// program's end.
void addStopRows(const char *whole)
{
    QTest::addColumn<int>("stop");
    QTest::newRow(whole) << int(Runs);
    QTest::newRow("cancelled") << int(Cancel);
    QTest::newRow("program's end") << int(ProgramEnds);
}

// The turns came within the runner's bounds, and there were some.
bool turnedWithinBound(QString *what)
{
    const LongWork::Counters counted = LongWork::closedCounters();
    *what = QStringLiteral("%1 steps, %2 turns, at most %3 steps, %4 rows and %5 records let go between turns")
                .arg(counted.steps)
                .arg(counted.turns)
                .arg(counted.mostStepsBetweenTurns)
                .arg(counted.mostUnitsBetweenTurns)
                .arg(counted.mostFreedBetweenTurns);
    qInfo("%s", qPrintable(*what));
    return counted.turns > 0 && counted.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn
        && TestSupport::freedOutOfBound(counted).isEmpty();
}

// About a megabyte a row, so that the backup takes many steps.
bool fill(DalvoDB &db, int megabytes)
{
    return db.exec("CREATE TABLE filler ( id INTEGER PRIMARY KEY, data BLOB );")
           && db.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                     "INSERT INTO filler (data) SELECT zeroblob(1048000) FROM c;")
                          .arg(megabytes));
}

int pageCount(DalvoDB &db)
{
    QueryResult result;
    return db.query("PRAGMA page_count;", result) && !result.rows.isEmpty() ? result.rows.first().first().toInt()
                                                                             : -1;
}

qint64 databaseSize(DalvoDB &db)
{
    QueryResult pageSize;
    return db.query("PRAGMA page_size;", pageSize) && !pageSize.rows.isEmpty()
        ? qint64(pageCount(db)) * pageSize.rows.first().first().toLongLong()
        : -1;
}

// The files under the name and its drafts (hidden) in the folder.
QStringList filesNamed(const QString &folder, const QString &start)
{
    return QDir(folder).entryList({start + QLatin1Char('*'), QLatin1Char('.') + start + QLatin1Char('*')},
                                  QDir::Files | QDir::Hidden);
}

// Whether a draft of the file in the folder holds every byte of the copy.
bool draftHolds(const QString &folder, const QString &start, qint64 size)
{
    const QFileInfoList drafts = QDir(folder).entryInfoList({QLatin1Char('.') + start + QLatin1Char('*')},
                                                            QDir::Files | QDir::Hidden);
    return std::any_of(drafts.cbegin(), drafts.cend(), [size](const QFileInfo &draft) { return draft.size() == size; });
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QAction *fileAction(Window &window, QKeySequence::StandardKey key)
{
    for (QAction *action : window.fileMenu->actions()) {
        if (action->shortcut() == QKeySequence(key))
            return action;
    }
    return nullptr;
}

const QByteArray OlderBackup("an older backup");

// "Datei > Speichern" of the window, its file dialog answered with target,
// where an older backup stands first when older (replacing it answered
// Ja); null when the action is missing or the older file not written.
QAction *backupTo(Window &window, TestSupport::ScriptedDialogs &dialogs, const QString &target, bool older)
{
    if (older) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(OlderBackup) != OlderBackup.size())
            return nullptr;
        dialogs.enqueue(QMessageBox::Yes);
    }
    dialogs.onDialog = ProgramFileAnswer::choose(target);
    return fileAction(window, QKeySequence::Save);
}

// The entry of the tools menu with the menu id.
QAction *toolsAction(Window &window, int menuId)
{
    for (QAction *action : window.toolsMenu->actions()) {
        if (action->data().toInt() == menuId)
            return action;
    }
    return nullptr;
}

} // namespace

class TestLongJobs : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void backup_data();
    void backup();
    void backupOntoFullDisk_data();
    void backupOntoFullDisk();
    void import_data();
    void import();
    void workbookImport_data();
    void workbookImport();
    void recheck_data();
    void recheck();
    void start_data();
    void start();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
    void startupChecksWaitForTheWork();
};

void TestLongJobs::backup_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("older");
    // The stop comes at the first turn after the draft holds the last page
    // (while the disk takes it), not at the first turn of the copy.
    QTest::addColumn<bool>("afterLastPage");
    QTest::newRow("whole copy") << int(Runs) << false << true;
    QTest::newRow("whole copy over an older file") << int(Runs) << true << true;
    QTest::newRow("cancelled, no file before") << int(Cancel) << false << false;
    QTest::newRow("cancelled, the older file stays") << int(Cancel) << true << false;
    QTest::newRow("program's end, the older file stays") << int(ProgramEnds) << true << false;
    QTest::newRow("cancelled after the last page, no file before") << int(Cancel) << false << true;
    QTest::newRow("cancelled after the last page, the older file stays") << int(Cancel) << true << true;
    QTest::newRow("program's end after the last page, no file before") << int(ProgramEnds) << false << true;
}

// "Datei > Speichern" of a database larger than what one turn may copy. The
// runner turns also between the copy's last page and its place, while the
// disk takes the copy (seconds for a large one).
void TestLongJobs::backup()
{
    QFETCH(int, stop);
    QFETCH(bool, older);
    QFETCH(bool, afterLastPage);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    constexpr int megabytes = 3 * LongWork::MaxStepsPerTurn / 2;
    QVERIFY(fill(window.db, megabytes));
    const QString target = m_folders.home().path(QStringLiteral("Sicherung.ldb"));
    QAction *save = backupTo(window, dialogs, target, older);
    QVERIFY(save);
    const int asked = older ? 1 : 0;
    const QString folder = m_folders.home().path();
    const QString name = QStringLiteral("Sicherung");
    const qint64 wholeSize = databaseSize(window.db);
    int turnsAfterLastPage = 0;
    const auto atLastPage = [&](LongWork &work) {
        if (!afterLastPage || !draftHolds(folder, name, wholeSize) || ++turnsAfterLastPage > 1)
            return;
        if (stop == Cancel)
            work.cancel();
        else if (stop == ProgramEnds)
            ProgramEnd::request();
    };
    {
        StopAtTurn stopper{afterLastPage ? Runs : Stop(stop), QString(), atLastPage};
        save->trigger();
        QString turns;
        QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        if (afterLastPage)
            QVERIFY(turnsAfterLastPage > 0);
        else if (stop != Runs) {
            QVERIFY2(stopper.midway(), qPrintable(stopper.where()));
        }
    }
    QCOMPARE(dialogs.dialogsRun, 1);
    const QStringList left = filesNamed(folder, name);
    if (stop == Runs) {
        QCOMPARE(left, QStringList{QStringLiteral("Sicherung.ldb")});
        MeldeListeDB copy;
        QVERIFY(copy.open(target, true));
        QCOMPARE(pageCount(copy), pageCount(window.db));
        QCOMPARE(dialogs.count(), asked + 1);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("gesichert"))
                     && dialogs.lastText().contains(richTextValue(target)),
                 qPrintable(dialogs.lastText()));
        return;
    }
    // Stopped: no file or the older one as it was, and no draft beside it.
    QCOMPARE(left, older ? QStringList{QStringLiteral("Sicherung.ldb")} : QStringList());
    if (older)
        QCOMPARE(contents(target), OlderBackup);
    QVERIFY(window.db.isOpen());
    QCOMPARE(pageCount(window.db) > megabytes * 256, true);
    if (stop == ProgramEnds) {
        // Nobody is there to read a word.
        QCOMPARE(dialogs.count(), asked);
        return;
    }
    QCOMPARE(dialogs.count(), asked + 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
    QVERIFY2(dialogs.lastText().contains(older ? QStringLiteral("unverändert") : QStringLiteral("keine Datei")),
             qPrintable(dialogs.lastText()));
}

void TestLongJobs::backupOntoFullDisk_data()
{
    QTest::addColumn<bool>("older");
    QTest::newRow("no file before") << false;
    QTest::newRow("the older file stays") << true;
}

// A disk that fills up half way through the copy: the backup says so, and
// leaves no file, or the older one as it was, and no draft.
void TestLongJobs::backupOntoFullDisk()
{
    QFETCH(bool, older);
    const QString folder = m_folders.home().path(QStringLiteral("small"));
    constexpr int megabytes = 32;
    TestSupport::SmallDisk disk(folder, megabytes * 1024 / 2);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(fill(window.db, megabytes));
    const QString target = folder + QStringLiteral("/Sicherung.ldb");
    QAction *save = backupTo(window, dialogs, target, older);
    QVERIFY(save);
    LongWork::resetCounters();
    save->trigger();
    // The copy fails after fewer steps than one turn may hold: whether a turn
    // came meanwhile depends on the time it took, only the bound is the rule.
    const LongWork::Counters counted = LongWork::closedCounters();
    QVERIFY2(counted.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn,
             qPrintable(QString::number(counted.mostStepsBetweenTurns)));
    QCOMPARE(filesNamed(folder, QStringLiteral("Sicherung")),
             older ? QStringList{QStringLiteral("Sicherung.ldb")} : QStringList());
    if (older)
        QCOMPARE(contents(target), OlderBackup);
    QCOMPARE(dialogs.count(), (older ? 1 : 0) + 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("fehlgeschlagen"))
                 && dialogs.lastText().contains(QStringLiteral("kein Platz")),
             qPrintable(dialogs.lastText()));
    QVERIFY(window.db.isOpen());
}

void TestLongJobs::import_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("stored");
    QTest::newRow("whole file") << int(Runs) << QString() << 0;
    QTest::newRow("whole file, over many stored clubs, persons and teams") << int(Runs) << QString() << 1000;
    QTest::newRow("cancelled while the file is read") << int(Cancel) << "Die Datei wird gelesen" << 0;
    QTest::newRow("program's end while the file is read") << int(ProgramEnds) << "Die Datei wird gelesen" << 0;
    QTest::newRow("cancelled while the entries are read") << int(Cancel) << "Die Einträge der Datei werden gelesen"
                                                          << 0;
    QTest::newRow("cancelled while the sheets are stored")
        << int(Cancel) << MeldeImportDialog::phaseText(MeldeImportDialog::Sheets) << 0;
}

// "Datei > Import" of a file larger than what one turn may read: the reading
// and the run are one long work; a stop while the file is read stores
// nothing, one while the sheets are stored no sheet.
void TestLongJobs::import()
{
    QFETCH(int, stop);
    QFETCH(QString, phase);
    QFETCH(int, stored);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    // Records of earlier imports the run matches the file's against.
    QVERIFY(window.db.beginTransaction());
    for (int i = 0; i < stored; ++i) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(i));
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(i));
        person.setNachname(QStringLiteral("Nachname%1").arg(i));
        person.clubID = window.db.insertVerein(club);
        ACTeamData team;
        team.setName(QStringLiteral("Team %1").arg(i));
        team.discipline = 2;
        team.athletes << window.db.insertAthlete(person);
        QVERIFY(person.clubID > 0 && team.athletes.first() > 0 && window.db.insertTeam(team) > 0);
    }
    QVERIFY(window.db.commitTransaction());
    DalvoDBListing::flushAll();
    constexpr int sheets = 600;
    const QString file = XmlFixture::entryFile(m_folders.home().path(QStringLiteral("meldung.xml")), sheets,
                                   window.reglement.ruleVersion());
    QVERIFY(!file.isEmpty());
    QVERIFY(QFileInfo(file).size() > 4 * 1024 * LongWork::MaxStepsPerTurn);
    QAction *import = fileAction(window, QKeySequence::Open);
    QVERIFY(import);
    {
        StopAtTurn stopper(Stop(stop), phase);
        FileDialogAnswer files(file, false);
        import->trigger();
        QCOMPARE(files.accepted, 1);
        QString turns;
        QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        if (stop != Runs)
            QVERIFY2(stopper.midway(true), qPrintable(stopper.where()));
        // The stored records are read a page at a time.
        const qint64 rows = LongWork::closedCounters().mostUnitsBetweenTurns;
        QVERIFY2(stored == 0 || rows < stored, qPrintable(QString::number(rows)));
    }
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
    if (stop == Runs) {
        QCOMPARE(TestSupport::rowCount(window.db, "starter"), sheets);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("neue</b> Skarols")), qPrintable(dialogs.lastText()));
        return;
    }
    QCOMPARE(TestSupport::rowCount(window.db, "starter"), 0);
    const bool whileRead = phase.startsWith(QStringLiteral("Die"));
    if (whileRead) {
        QCOMPARE(TestSupport::rowCount(window.db, "vereine"), 0);
        QCOMPARE(TestSupport::rowCount(window.db, "sportler"), 0);
    }
    if (stop == ProgramEnds) {
        QCOMPARE(dialogs.count(), 0);
        return;
    }
    // Read whole, the file's persons had their notice before the cancel.
    if (whileRead)
        QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
}

void TestLongJobs::workbookImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("stop");
    QTest::newRow("legacy workbook, cancelled while read") << "long-import.xls" << int(Cancel);
    QTest::newRow("workbook, cancelled while read") << "long-import.xlsx" << int(Cancel);
    QTest::newRow("legacy workbook, program's end while read") << "long-import.xls" << int(ProgramEnds);
    QTest::newRow("workbook, program's end while read") << "long-import.xlsx" << int(ProgramEnds);
}

// "Datei > Import" of a CAHK workbook larger than what one turn may read:
// the reading turns as it goes, and a stop there ends it at once and
// stores nothing.
void TestLongJobs::workbookImport()
{
    QFETCH(QString, file);
    QFETCH(int, stop);
    static const TestSupport::TempDir workbooks;
    static const bool made = WorkbookFixture::make(workbooks.path(), {QStringLiteral("long")});
    QVERIFY(made);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QAction *import = fileAction(window, QKeySequence::Open);
    QVERIFY(import);
    {
        StopAtTurn stopper(Stop(stop), QStringLiteral("Die Datei wird gelesen"));
        FileDialogAnswer files(workbooks.path(file), false, FormatHKG);
        import->trigger();
        QCOMPARE(files.accepted, 1);
        QString turns;
        QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        QVERIFY2(stopper.stoppedAt > 0, qPrintable(QString::number(stopper.stoppedAt)));
    }
    QCOMPARE(TestSupport::rowCount(window.db, "starter"), 0);
    QCOMPARE(TestSupport::rowCount(window.db, "vereine"), 0);
    QCOMPARE(TestSupport::rowCount(window.db, "sportler"), 0);
    if (stop == ProgramEnds) {
        QCOMPARE(dialogs.count(), 0);
        return;
    }
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
}

void TestLongJobs::recheck_data()
{
    addStopRows("all sheets");
}

// "Alle Skarol prüfen" over more sheets than one turn may check.
void TestLongJobs::recheck()
{
    QFETCH(int, stop);
    TestSupport::ScriptedDialogs dialogs;
    // More sheets than the rows the checks of one turn's sheets read; stored
    // before the window opens, so that its lists have them when it starts.
    constexpr int copies = 10 * LongWork::MaxStepsPerTurn;
    {
        Window earlier;
        RecheckSheets ids;
        addRecheckSheets(earlier.db, &earlier.reglement, &ids);
        QCOMPARE(addValidSheets(earlier.db, QStringLiteral("roh %1"), copies).size(), copies);
    }
    Window window;
    QAction *checkAll = toolsAction(window, 203);
    QVERIFY(checkAll);
    {
        // The most rows read between two turns of the check (the marks in
        // the list after it are the list's work).
        qint64 rows = 0;
        StopAtTurn stopper{Stop(stop), QString(), [&rows](LongWork &work) {
                               if (work.label().contains(QStringLiteral("geprüft")))
                                   rows = LongWork::counters().mostUnitsBetweenTurns;
                           }};
        checkAll->trigger();
        QString turns;
        QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        // The sheets are read a piece at a time, not all before a turn.
        QVERIFY2(rows > 0 && rows < copies, qPrintable(QStringLiteral("%1 rows").arg(rows)));
        if (stop != Runs)
            QVERIFY2(stopper.midway(), qPrintable(stopper.where()));
    }
    if (stop == ProgramEnds) {
        QCOMPARE(dialogs.count(), 0);
        return;
    }
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText().contains(QStringLiteral("abgebrochen")), stop == Cancel);
}

void TestLongJobs::start_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("readAnew");
    QTest::newRow("all lists filled") << int(Runs) << false;
    QTest::newRow("cancelled") << int(Cancel) << false;
    QTest::newRow("program's end") << int(ProgramEnds) << false;
    QTest::newRow("all lists filled, then read anew") << int(Runs) << true;
}

// The tree of each list of the main panel's tabs (whatever lists there
// are) took at most a few groups of rows between two turns, those it held
// when first seen at a turn included (and the stretch after the last
// turn): none sorts or takes all its rows at once.
QString fillsOutOfBounds(DalvoMainWindow *panel, TestSupport::TreesWork &trees)
{
    trees.turned();
    QStringList wrong;
    QTabWidget *tabs = panel->tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        auto *list = qobject_cast<DalvoDBListing *>(tabs->widget(i));
        if (!list)
            continue;
        auto *tree = list->findChild<QTreeWidget *>();
        const TestSupport::TreeWork *work = trees.of(tree);
        const qint64 most = qMax<qint64>(work->rowsAtStart(), work->most());
        if (most > 2 * LongWork::MaxStepsPerTurn)
            wrong << QStringLiteral("%1: %2 rows between two turns").arg(tabs->tabText(i)).arg(most);
    }
    return wrong.join(QStringLiteral("; "));
}

// The start over more records than the window fills before it shows: it
// shows first, and its lists fill under the runner, a bounded group of rows
// to each tree between two turns, as when they are read anew (another
// database opened); left there, a list says in place of its rows that it
// was not read.
void TestLongJobs::start()
{
    QFETCH(int, stop);
    QFETCH(bool, readAnew);
    TestSupport::ScriptedDialogs dialogs;
    {
        Window earlier;
        MeldeFixture::addClub(earlier.db, 1, QStringLiteral("RV Alpha"));
        MeldeFixture::addPerson(earlier.db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
        QCOMPARE(addValidSheets(earlier.db, QStringLiteral("Skarol %1"), TessroAppWindow::ShownBeforeListsFrom).size(),
                 TessroAppWindow::ShownBeforeListsFrom);
    }
    // Whether the window was on the screen at the fill's first turn.
    int shownAtFirstTurn = -1;
    const auto shown = [&shownAtFirstTurn](LongWork &) {
        if (shownAtFirstTurn >= 0)
            return;
        shownAtFirstTurn = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TessroAppWindow *>(widget) && widget->isVisible())
                shownAtFirstTurn = 1;
        }
    };
    std::unique_ptr<Window> window;
    TestSupport::TreesWork trees;
    {
        StopAtTurn stopper(Stop(stop), QString(), [&shown, &trees](LongWork &work) {
            shown(work);
            trees.turned();
        });
        window = std::make_unique<Window>();
        QString turns;
        QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        qInfo("start: %s", qPrintable(turns));
        if (stop != Runs)
            QVERIFY2(stopper.midway(), qPrintable(stopper.where()));
    }
    QCOMPARE(shownAtFirstTurn, 1);
    auto *panel = window->findChild<DalvoMainWindow *>();
    QVERIFY(panel);
    // The window shown before its panel existed is fitted to the panel,
    // not to the empty frame it showed at first.
    QVERIFY(panel->isVisibleTo(window.get()));
    QVERIFY2(window->height() > panel->sizeHint().height() / 2,
             qPrintable(QStringLiteral("window %1x%2, panel %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(panel->sizeHint().width())
                            .arg(panel->sizeHint().height())));
    if (stop == Runs) {
        QCOMPARE(fillsOutOfBounds(panel, trees), QString());
        QCOMPARE(ShownRecords::mismatches(panel, window->db), QString());
        if (!readAnew)
            return;
        TestSupport::TreesWork again;
        again.watchFromNow();
        {
            StopAtTurn watch(Runs, QString(), [&again](LongWork &) { again.turned(); });
            emit window->db.newDB();
            QString turns;
            QVERIFY2(turnedWithinBound(&turns), qPrintable(turns));
        }
        QCOMPARE(fillsOutOfBounds(panel, again), QString());
        QCOMPARE(ShownRecords::mismatches(panel, window->db), QString());
        return;
    }
    // The sheet list was left: one row in place of its rows says so.
    auto *tree = panel->sheetList()->findChild<QTreeWidget *>();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY2(tree->topLevelItem(0)->text(0).contains(QStringLiteral("abgebrochen")),
             qPrintable(tree->topLevelItem(0)->text(0)));
}

enum HeldJob { HeldBackup, HeldBackupOverOlder, HeldStart };

void TestLongJobs::heldByAnotherProgram_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("backup, no file before") << int(HeldBackup);
    QTest::newRow("backup, the older file stays") << int(HeldBackupOverOlder);
    QTest::newRow("start, the lists filling") << int(HeldStart);
}

// Another program takes the database (BEGIN EXCLUSIVE, as sqlite3 or a
// backup tool does) at a turn of a long job past its first records: the
// job ends with a word that it was held and what to do, the backup leaves
// no file (or the older one as it was) and no draft, a list that could not
// be read says so in place of its rows; nothing is taken for stored.
void TestLongJobs::heldByAnotherProgram()
{
    QFETCH(int, job);
    using HeldDatabaseFixture::OtherProgram;
    TestSupport::ScriptedDialogs dialogs;
    QString database;
    if (job == HeldStart) {
        Window earlier;
        database = earlier.db.fileName();
        MeldeFixture::addClub(earlier.db, 1, QStringLiteral("RV Alpha"));
        MeldeFixture::addPerson(earlier.db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
        QCOMPARE(addValidSheets(earlier.db, QStringLiteral("Skarol %1"), TessroAppWindow::ShownBeforeListsFrom).size(),
                 TessroAppWindow::ShownBeforeListsFrom);
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<OtherProgram> other;
    if (!database.isEmpty())
        other = std::make_unique<OtherProgram>(database);
    const auto holdPastFirstRecords = [&other](const QString &phase) {
        return [&other, phase](LongWork &work) {
            if (other && !other->holding() && work.done() >= 1 && work.label().startsWith(phase))
                QVERIFY(other->hold());
        };
    };
    const int firstBox = dialogs.count();
    if (job == HeldStart) {
        StopAtTurn watch(Runs, QString(), holdPastFirstRecords(QString()));
        window = std::make_unique<Window>();
        QVERIFY(other->holding());
        other->release();
        auto *panel = window->findChild<DalvoMainWindow *>();
        QVERIFY(panel);
        // The sheet list was held: one row in place of its rows says why.
        auto *tree = panel->sheetList()->findChild<QTreeWidget *>();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY2(tree->topLevelItem(0)->text(0).contains(HeldDatabaseFixture::BusyAdvice),
                 qPrintable(tree->topLevelItem(0)->text(0)));
        QCOMPARE(HeldDatabaseFixture::criticalTexts(dialogs, firstBox), QStringList());
        return;
    }
    const bool older = job == HeldBackupOverOlder;
    window = std::make_unique<Window>();
    QVERIFY(fill(window->db, 3 * LongWork::MaxStepsPerTurn / 2));
    other = std::make_unique<OtherProgram>(window->db.fileName());
    const QString target = m_folders.home().path(QStringLiteral("Sicherung.ldb"));
    QAction *save = backupTo(*window, dialogs, target, older);
    QVERIFY(save);
    {
        StopAtTurn watch(Runs, QString(), holdPastFirstRecords(QStringLiteral("Die Datenbank wird kopiert")));
        save->trigger();
    }
    QVERIFY(other->holding());
    other->release();
    QCOMPARE(filesNamed(m_folders.home().path(), QStringLiteral("Sicherung")),
             older ? QStringList{QStringLiteral("Sicherung.ldb")} : QStringList());
    if (older)
        QCOMPARE(contents(target), OlderBackup);
    const QStringList told = HeldDatabaseFixture::criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(HeldDatabaseFixture::BusyAdvice), qPrintable(told.first()));
    QVERIFY(window->db.isOpen());
}

// The start-up checks come on a timer after the window shows; a long work
// running then (a database switched or copied, a list filled) turns the
// event loop and would run them in one of its turns, on a database it
// changes or has closed beneath them. They wait until the work has ended.
void TestLongJobs::startupChecksWaitForTheWork()
{
    TestSupport::ScriptedDialogs dialogs;
    HeldWindow window(HeldWindow::ChecksOnTimer);
    QVERIFY(window.startupPending());
    bool checkedInTheWork = false;
    {
        LongWork work(QStringLiteral("Arbeit %1"), 0);
        for (TestSupport::LongWait wait; wait.running() && window.startupTimer.isActive();)
            QVERIFY(work.step());
        QVERIFY(!window.startupTimer.isActive());
        // Some turns more after the timer fired.
        for (int i = 0; i < 4 * LongWork::MaxStepsPerTurn; ++i)
            QVERIFY(work.step());
        checkedInTheWork = !window.startupPending();
    }
    QVERIFY(!checkedInTheWork);
    QTRY_VERIFY_WITH_TIMEOUT(!window.startupPending(), TestSupport::LongWaitMs);
}

QTEST_MAIN(TestLongJobs)
#include "TestLongJobs.moc"
