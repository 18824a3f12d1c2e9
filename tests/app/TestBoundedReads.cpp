// Reads that grow with the data never come between two turns of the event
// loop whole: the start over many clubs, persons, teams and marked sheets,
// every editor the panel's lists open, and the saves that compare a record
// with the stored ones or change all members of a club. Judged by the rows
// the database steps between two turns of the runner (LongWork) or passes
// of the event loop, never by time.

#include "app/DalvoMainWindow.h"
#include "db/DalvoProps.h"
#include "editors/SportlerEdit.h"
#include "editors/VereinEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "registration/MeldeListeDB.h"
#include "widgets/ACTeamSelector.h"
#include "widgets/AthleteSelectionTable.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/DalvoDialog.h"
#include "../registration/MeldeFixture.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"

#include <QtTest>

#include <algorithm>

#include <QTabWidget>
#include <QTreeWidget>

namespace {

// More of each kind than may be read between two turns. A turn carries a
// page of the work's own and, while a large commit is told a group at a
// time, a group of each list the commit concerns (persons, teams, sheets):
// a bound that does not grow with the records.
constexpr int Records = 6 * LongWork::MaxStepsPerTurn;
constexpr qint64 RowsBetweenTurns = 5 * LongWork::MaxStepsPerTurn;

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
};

QString fixtureName(const char *kind, int i)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(i, 4, 10, QLatin1Char('0'));
}

template <typename Chooser>
bool anyReading(QWidget *window)
{
    const QList<Chooser *> choosers = window->findChildren<Chooser *>();
    return std::any_of(choosers.cbegin(), choosers.cend(), [](Chooser *chooser) { return chooser->reading(); });
}

// Whether a chooser of any window (of clubs, athletes, teams) still reads
// its choices.
bool choosersReading()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (anyReading<VereinSelector>(window) || anyReading<AthleteSelectionTable>(window)
            || anyReading<ACTeamSelector>(window))
            return true;
    }
    return false;
}

// Turns the event loop in plain passes, as the program's own loop does,
// until what reads a page per pass has read its last one.
void settle()
{
    const TestSupport::LongWait wait;
    while (choosersReading() && wait.running())
        QCoreApplication::processEvents();
}

QString rowsOutOfBound(const QString &what, const LongWork::Counters &counted = LongWork::closedCounters())
{
    const qint64 rows = counted.mostUnitsBetweenTurns;
    qInfo("%s: at most %lld rows between two turns", qPrintable(what), rows);
    return rows <= RowsBetweenTurns ? QString() : QStringLiteral("%1: %2 rows between two turns").arg(what).arg(rows);
}

int storedCount(DalvoDB &db, const QString &sql, const SqlValues &values = {})
{
    QueryResult result;
    return db.query(sql, values, result) && !result.rows.isEmpty() ? result.rows.first().first().toInt() : -1;
}

} // namespace

class TestBoundedReads : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startReadsInPages();
    void everyEditorOfThePanelReadsInPages();
    void savesReadInPages_data();
    void savesReadInPages();

private:
    DalvoMainWindow *panel() const { return qobject_cast<DalvoMainWindow *>(m_window->centralWidget()); }
    void openWindow();

    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
    QScopedPointer<Window> m_window;
    // A club of many members, with a sheet of each.
    int m_bigClub = 0;
    // What the start counted.
    LongWork::Counters m_counted;
};

// Many clubs of one member each, each member with a sheet marked as a
// favourite and a team of their own; a club of many members besides.
void TestBoundedReads::init()
{
    ProgramWindowTest::init();
    MeldeListeDB db;
    QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
    QVERIFY(db.open(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), false));
    DalvoProps::instance()->setDB(&db);
    QVERIFY(db.beginTransaction());
    for (int i = 1; i <= Records; ++i) {
        QCOMPARE(MeldeFixture::addClub(db, i, fixtureName("Verein", i)), i);
        Athlete person;
        person.ID = i;
        person.setVorname(fixtureName("Vorname", i));
        person.setNachname(QStringLiteral("Nachname"));
        person.clubID = i;
        person.gender = 1;
        person.birthDate = QDate(2000, 6, 1);
        person.setNation(QStringLiteral("GER"));
        person.uciId = QString::number(10012300000LL + i);
        person.attributes = Athlete::RoleAthlete;
        QVERIFY(person.update(&db));
        const int sheet = MeldeFixture::addSheet(db, fixtureName("Skarol", i), 1, i, {i});
        QVERIFY(sheet > 0);
        QVERIFY(DalvoProps::instance()->setInt(MeldeListeDB::favoriteKey(sheet).constData(), 1));
        QVERIFY(MeldeFixture::addTeam(db, fixtureName("Team", i), 1, {i}) > 0);
    }
    m_bigClub = Records + 1;
    Club big;
    big.ID = m_bigClub;
    big.setName(QStringLiteral("Großverein"));
    big.Nation = QStringLiteral("GER");
    QVERIFY(big.update(&db));
    for (int i = 1; i <= Records; ++i) {
        const int person = 2 * Records + i;
        QCOMPARE(MeldeFixture::addPerson(db, person, fixtureName("Mitglied", i), QStringLiteral("Groß"), m_bigClub),
                 person);
        QVERIFY(MeldeFixture::addSheet(db, fixtureName("Großskarol", i), 1, m_bigClub, {person}) > 0);
    }
    QVERIFY(db.commitTransaction());
    QVERIFY(DalvoProps::setDefaultClub(1));
    DalvoProps::instance()->setDB(nullptr);
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
}

void TestBoundedReads::cleanup()
{
    closeWindows();
    m_window.reset();
    m_dialogs.reset();
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    ProgramWindowTest::cleanup();
}

// The window is counted as the start builds it, up to the last page its
// choosers read at turns of the event loop; it shows after that.
void TestBoundedReads::openWindow()
{
    m_window.reset(new Window);
    settle();
    m_counted = LongWork::closedCounters();
    QVERIFY(m_window->showSettled());
}

// The window over many clubs, persons, teams and marked sheets: its lists,
// its club chooser and the sheets' marks are read a page per turn.
void TestBoundedReads::startReadsInPages()
{
    LongWork::resetCounters();
    openWindow();
    const QString out = rowsOutOfBound(QStringLiteral("start"), m_counted);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QCOMPARE(panel()->clubBox()->selector()->comboBox()->count(), Records + 1);
}

// Every editor a list of the panel opens (a new record, the first record,
// its copy) comes up with its choices read a page per pass of the event
// loop, and has them all once the pages came: the athletes of a sheet's
// club or of every club, the teams of its discipline.
void TestBoundedReads::everyEditorOfThePanelReadsInPages()
{
    openWindow();
    const int athletes = storedCount(m_window->db, QStringLiteral("SELECT COUNT(*) FROM sportler;"));
    QCOMPARE(athletes, 2 * Records);
    QStringList out;
    int opened = 0;
    int athleteTables = 0;
    int teamChoosers = 0;
    for (int tab = 0; tab < panel()->tabWidget()->count(); ++tab) {
        auto *list = qobject_cast<DalvoDBListing *>(panel()->tabWidget()->widget(tab));
        QVERIFY(list);
        QTreeWidgetItem *first = list->treeWidget()->topLevelItem(0);
        QVERIFY(first);
        const int id = first->data(0, Qt::UserRole).toInt();
        const QList<QPair<QString, std::function<void()>>> editors = {
            {QStringLiteral("new"), [list] { list->neu(); }},
            {QStringLiteral("open"), [list, id] { list->open(id, false); }},
            {QStringLiteral("copy"), [list, id] { list->open(id, true); }},
        };
        for (const auto &editor : editors) {
            const QString what = QStringLiteral("%1, %2").arg(list->title(), editor.first);
            LongWork::resetCounters();
            editor.second();
            settle();
            QVERIFY2(!choosersReading(), qPrintable(what));
            const QString bound = rowsOutOfBound(what);
            if (!bound.isEmpty())
                out << bound;
            const QList<DalvoDialog *> shown = TestSupport::shownWindows<DalvoDialog>();
            opened += shown.size();
            for (DalvoDialog *dialog : shown) {
                for (AthleteSelectionTable *table : dialog->findChildren<AthleteSelectionTable *>()) {
                    ++athleteTables;
                    const int club = table->singleClub();
                    const int stored = club > 0 ? storedCount(m_window->db, QStringLiteral("SELECT COUNT(*) FROM sportler WHERE Verein = ?;"), {club})
                                                : athletes;
                    if (table->choiceList().size() != stored)
                        out << QStringLiteral("%1: %2 athletes to choose from of %3").arg(what).arg(table->choiceList().size()).arg(stored);
                }
                for (ACTeamSelector *teams : dialog->findChildren<ACTeamSelector *>()) {
                    ++teamChoosers;
                    const int stored = storedCount(m_window->db, QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Diszi = ?;"),
                                                   {int(teams->discipline())});
                    if (teams->comboBox()->count() != stored + 1)
                        out << QStringLiteral("%1: %2 teams to choose from of %3").arg(what).arg(teams->comboBox()->count() - 1).arg(stored);
                }
            }
            closeWindows();
        }
    }
    QVERIFY(opened >= 3 * panel()->tabWidget()->count() - 1);
    QVERIFY2(athleteTables > 0 && teamChoosers > 0, qPrintable(QStringLiteral("%1 athlete tables, %2 team choosers").arg(athleteTables).arg(teamChoosers)));
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
}

void TestBoundedReads::savesReadInPages_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("stop");
    enum { Runs, Cancel, ProgramEnds };
    QTest::newRow("a club renamed, compared by name") << "club" << int(Runs);
    QTest::newRow("a club renamed, cancelled") << "club" << int(Cancel);
    QTest::newRow("a person renamed, compared with the stored") << "person" << int(Runs);
    for (const char *save : {"nation of the members", "clubs merged"}) {
        QTest::addRow("%s", save) << save << int(Runs);
        QTest::addRow("%s, cancelled", save) << save << int(Cancel);
        QTest::addRow("%s, program's end", save) << save << int(ProgramEnds);
    }
}

// A save compares the club with every stored one by name, the person with
// those of its club and birth year; a new nation for every member of a club
// and a merge of two clubs change the members a page per turn, in one
// transaction that a stop rolls back whole.
void TestBoundedReads::savesReadInPages()
{
    QFETCH(QString, save);
    QFETCH(int, stop);
    openWindow();
    MeldeListeDB &db = m_window->db;
    const QString members = QStringLiteral("SELECT count(*) FROM sportler WHERE Verein = ? AND Nation = ?;");
    // The stop comes in the work that changes the members, where there is one.
    const QString phase = save == QLatin1String("clubs merged") ? QStringLiteral("Die Sportler")
        : save == QLatin1String("nation of the members")        ? QStringLiteral("Die Nationalität")
                                                                : QString();
    int stoppedAt = -1;
    LongWork::setTurnObserver([stop, phase, &stoppedAt](LongWork &work) {
        if (stop == 0 || stoppedAt >= 0 || work.done() < 1 || !work.label().startsWith(phase))
            return;
        stoppedAt = int(work.done());
        if (stop == 1)
            work.cancel();
        else
            ProgramEnd::request();
    });
    LongWork::resetCounters();
    bool saved = false;
    if (save == QLatin1String("person")) {
        Athlete person;
        QVERIFY(db.getAthlete(person, 1).found());
        person.setVorname(QStringLiteral("Neuer Vorname"));
        SportlerEdit *editor = openPersonEditor(&db, nullptr, 1, false, 0);
        QVERIFY(editor);
        editor->setAthlete(&person);
        LongWork::resetCounters();
        saved = editor->save();
    } else {
        VereinEdit *editor = openClubEditor(&db, nullptr, m_bigClub, false);
        QVERIFY(editor);
        LongWork::resetCounters();
        if (save == QLatin1String("club")) {
            editor->editedClub().setName(QStringLiteral("Großverein Neu"));
        } else if (save == QLatin1String("nation of the members")) {
            editor->editedClub().Nation = QStringLiteral("AUT");
            m_dialogs->enqueue(QMessageBox::Yes);
        } else {
            // Named as a stored club, it is that club; the merge is confirmed.
            editor->editedClub().setName(fixtureName("Verein", 1));
            m_dialogs->enqueue(QMessageBox::Ok);
        }
        saved = editor->save();
    }
    const QString out = rowsOutOfBound(save);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    if (save == QLatin1String("nation of the members")) {
        QVERIFY(saved);
        QCOMPARE(storedCount(db, members, {m_bigClub, QStringLiteral("AUT")}), stop == 0 ? Records : 0);
    } else if (save == QLatin1String("clubs merged")) {
        QCOMPARE(saved, stop == 0);
        QCOMPARE(storedCount(db, QStringLiteral("SELECT count(*) FROM sportler WHERE Verein = ?;"), {m_bigClub}),
                 stop == 0 ? 0 : Records);
        QCOMPARE(storedCount(db, QStringLiteral("SELECT count(*) FROM starter WHERE Verein = ?;"), {1}),
                 stop == 0 ? Records + 1 : 1);
        QCOMPARE(storedCount(db, QStringLiteral("SELECT count(*) FROM vereine WHERE ID = ?;"), {m_bigClub}),
                 stop == 0 ? 0 : 1);
    } else if (save == QLatin1String("club")) {
        QCOMPARE(saved, stop == 0);
        QCOMPARE(storedCount(db, QStringLiteral("SELECT count(*) FROM vereine WHERE Name = ?;"),
                             {QStringLiteral("Großverein Neu")}),
                 stop == 0 ? 1 : 0);
    } else {
        QVERIFY(saved);
    }
    if (stop != 0)
        QVERIFY2(stoppedAt > 0, "no turn while the members were changed");
    // At the program's end no box is shown.
    if (stop == 1)
        QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("abgebrochen")), qPrintable(m_dialogs->lastText()));
}

QTEST_MAIN(TestBoundedReads)
#include "TestBoundedReads.moc"
