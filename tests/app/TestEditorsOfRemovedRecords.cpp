// Editors open on records that go while they are open, walked through the
// program window: the record of each list deleted through the panel's
// "Löschen", and many ticked sheets deleted under the runner while editors
// of some of them are open. An editor asks what becomes of the values it
// shows: kept, they are stored as a new record; let go, the editor closes.
// It never stores the deleted record back unasked, and what the lists show
// is what is stored. The session's end while a question of such a work is
// open answers it as closed, and nothing after it asks or is written.

#include "app/DalvoMainWindow.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "ui/BaseText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "../registration/MeldeFixture.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "ValidSheets.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QTabWidget>
#include <QMessageBox>
#include <QtTest>

#include <memory>

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;

    DalvoMainWindow *panel() const { return qobject_cast<DalvoMainWindow *>(centralWidget()); }
};

const QString RemovedWords = QStringLiteral("Der Datensatz wurde in der Datenbank gelöscht!");

// The records each list may delete: none of them is named by another.
struct Deletable
{
    int sheet = 0;
    int team = 0;
    int person = 0;
    int club = 0;

    // The record of the list; 0 for a list this test does not know.
    int of(const DalvoDBListing *list) const
    {
        if (qobject_cast<const ACSheetListing *>(list))
            return sheet;
        if (qobject_cast<const TeamListing *>(list))
            return team;
        if (qobject_cast<const SportlerListing *>(list))
            return person;
        if (qobject_cast<const VereinListing *>(list))
            return club;
        return 0;
    }
};

Deletable addRecords(MeldeListeDB &db)
{
    Deletable made;
    MeldeFixture::addClub(db, 1, QStringLiteral("RV Alpha"));
    for (int person = 7; person <= 10; ++person)
        MeldeFixture::addPerson(db, person, QStringLiteral("Vorname%1").arg(person), QStringLiteral("Alpha"), 1, 2000,
                                2);
    made.club = MeldeFixture::addClub(db, 2, QStringLiteral("RV Leer"));
    // What the club editor asks for before it stores a club.
    Club club;
    if (db.getVerein(club, made.club).missing())
        return {};
    club.Nation = QStringLiteral("GER");
    if (!db.updateVerein(club))
        return {};
    made.person = MeldeFixture::addPerson(db, 11, QStringLiteral("Bert"), QStringLiteral("Ohne"), 1, 2000, 1);
    // What the person editor asks for before it stores a person.
    Athlete person;
    if (db.getAthlete(person, made.person).missing())
        return {};
    person.setNation(QStringLiteral("GER"));
    person.uciId = QStringLiteral("10012300085");
    if (!db.updateAthlete(person))
        return {};
    made.team = MeldeFixture::addTeam(db, QStringLiteral("Vierer Alpha"), 4, {7, 8, 9, 10});
    const QList<int> sheets = addValidSheets(db, QStringLiteral("Skarol %1"), 1);
    made.sheet = sheets.isEmpty() ? 0 : sheets.first();
    return made;
}

// The ids of the records of the table, as a text to compare.
QStringList storedIds(DalvoDB &db, const QString &table)
{
    return ShownRecords::sorted(ShownRecords::stored(db, QStringLiteral("SELECT ID FROM %1;").arg(table)));
}

QString tableOf(const DalvoDBListing *list)
{
    if (qobject_cast<const ACSheetListing *>(list))
        return QStringLiteral("starter");
    if (qobject_cast<const TeamListing *>(list))
        return QStringLiteral("Teams");
    if (qobject_cast<const SportlerListing *>(list))
        return QStringLiteral("sportler");
    return QStringLiteral("vereine");
}

int removedQuestions(const TestSupport::ScriptedDialogs &dialogs)
{
    return int(std::count_if(dialogs.requests.cbegin(), dialogs.requests.cend(),
                             [](const DialogRequest &request) { return request.text.startsWith(RemovedWords); }));
}

enum Stop { Runs, Cancel, ProgramEnds };

} // namespace

class TestEditorsOfRemovedRecords : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void cleanup();
    void deletedThroughTheList_data();
    void deletedThroughTheList();
    void editorsDuringALongDelete_data();
    void editorsDuringALongDelete();
    void programEndWhileAQuestionIsOpen_data();
    void programEndWhileAQuestionIsOpen();

private:
    // The window over many sheets stored before it opened, the sheet list
    // shown; the sheets' ids, none when they were not stored.
    QList<int> openOverSheets(std::unique_ptr<Window> &window, int sheets);
};

void TestEditorsOfRemovedRecords::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    ProgramWindowTest::cleanup();
}

void TestEditorsOfRemovedRecords::deletedThroughTheList_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("the values let go") << int(QMessageBox::Discard);
    QTest::newRow("the values kept") << int(QMessageBox::Save);
}

// Every list of the panel, found from the window: the editor of its record
// is opened with "Bearbeiten", the record deleted with "Löschen".
void TestEditorsOfRemovedRecords::deletedThroughTheList()
{
    QFETCH(int, answer);
    const bool kept = answer == QMessageBox::Save;
    TestSupport::ScriptedDialogs dialogs;
    Deletable records;
    {
        Window earlier;
        records = addRecords(earlier.db);
    }
    QVERIFY(records.sheet > 0 && records.team > 0 && records.person > 0 && records.club > 0);
    Window window;
    QVERIFY(window.showSettled());
    DalvoMainWindow *panel = window.panel();
    QVERIFY(panel);
    QTabWidget *tabs = panel->tabWidget();
    QAbstractButton *edit = TestSupport::buttonWithText(panel, baseText(11));
    QAbstractButton *remove = TestSupport::buttonWithText(panel, baseText(3));
    QVERIFY(edit && remove);
    int walked = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        auto *list = qobject_cast<DalvoDBListing *>(tabs->widget(tab));
        if (!list)
            continue;
        const QString name = tabs->tabText(tab);
        const int id = records.of(list);
        QVERIFY2(id > 0, qPrintable(name + QStringLiteral(": a list this test makes no record for")));
        const QString table = tableOf(list);
        const int before = storedIds(window.db, table).size();
        tabs->setCurrentIndex(tab);
        QCOMPARE(list->checkOnly({id}), 1);
        edit->click();
        const QList<DalvoDialog *> editors = TestSupport::shownWindows<DalvoDialog>();
        QVERIFY2(editors.size() == 1 && editors.first()->id() == id, qPrintable(name));
        const QPointer<DalvoDialog> editor = editors.first();
        const int asked = removedQuestions(dialogs);
        dialogs.enqueue(QMessageBox::Yes); // delete the ticked record
        dialogs.enqueue(QMessageBox::StandardButton(answer));
        remove->click();
        QCOMPARE(removedQuestions(dialogs), asked + 1);
        QTRY_VERIFY2_WITH_TIMEOUT(kept == (editor && editor->isVisible()), qPrintable(name), TestSupport::LongWaitMs);
        const QStringList stored = storedIds(window.db, table);
        QVERIFY2(stored.size() == before - (kept ? 0 : 1), qPrintable(name + QLatin1Char(' ') + stored.join(' ') + QLatin1Char(' ') + dialogs.lastText()));
        if (kept) {
            QVERIFY2(editor->id() > 0 && stored.contains(QString::number(editor->id())), qPrintable(name));
            QVERIFY2(!editor->isModified(), qPrintable(name));
            editor->close();
        }
        QCOMPARE(ShownRecords::mismatches(panel, window.db), QString());
        ++walked;
    }
    QCOMPARE(walked, 4);
}

void TestEditorsOfRemovedRecords::editorsDuringALongDelete_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("saved");
    QTest::newRow("every editor lets its values go") << int(Runs) << 0;
    QTest::newRow("one editor keeps its values") << int(Runs) << 1;
    QTest::newRow("the delete cancelled") << int(Cancel) << 0;
    QTest::newRow("the program's end during the delete") << int(ProgramEnds) << 0;
}

// Five editors open on sheets among many ticked, all deleted with
// "Löschen" in groups under the runner.
void TestEditorsOfRemovedRecords::editorsDuringALongDelete()
{
    QFETCH(int, stop);
    QFETCH(int, saved);
    constexpr int Sheets = 8 * LongWork::MaxStepsPerTurn;
    constexpr int Editors = 5;
    TestSupport::ScriptedDialogs dialogs;
    QList<int> sheets;
    {
        Window earlier;
        MeldeFixture::addClub(earlier.db, 1, QStringLiteral("RV Alpha"));
        MeldeFixture::addPerson(earlier.db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
        sheets = addValidSheets(earlier.db, QStringLiteral("Skarol %1"), Sheets);
    }
    QCOMPARE(sheets.size(), Sheets);
    Window window;
    QVERIFY(window.showSettled());
    DalvoMainWindow *panel = window.panel();
    QVERIFY(panel);
    QAbstractButton *edit = TestSupport::buttonWithText(panel, baseText(11));
    QAbstractButton *remove = TestSupport::buttonWithText(panel, baseText(3));
    QVERIFY(edit && remove);
    panel->tabWidget()->setCurrentWidget(panel->sheetList());
    // One editor in the first group deleted, the others further on.
    QList<int> opened;
    for (int i = 0; i < Editors; ++i)
        opened << sheets.at(i * (Sheets - 1) / (Editors - 1));
    QCOMPARE(panel->sheetList()->checkOnly(opened), Editors);
    edit->click();
    // By the sheet each was opened for.
    QHash<int, QPointer<DalvoDialog>> editors;
    for (DalvoDialog *editor : TestSupport::shownWindows<DalvoDialog>())
        editors.insert(editor->id(), editor);
    QCOMPARE(editors.size(), Editors);

    panel->sheetList()->selectAll(true);
    dialogs.enqueue(QMessageBox::Yes); // delete the ticked sheets
    for (int i = 0; i < saved; ++i)
        dialogs.enqueue(QMessageBox::Save);
    // Stopped once the first group is gone.
    bool stopped = false;
    LongWork::setTurnObserver([&](LongWork &work) {
        if (stop == Runs || stopped || !work.label().contains(QStringLiteral("gelöscht"))
            || work.done() <= LongWork::MaxStepsPerTurn)
            return;
        stopped = true;
        if (stop == Cancel)
            work.cancel();
        else
            ProgramEnd::request();
    });
    remove->click();
    LongWork::setTurnObserver(nullptr);
    QCOMPARE(stopped, stop != Runs);
    const QStringList stored = storedIds(window.db, QStringLiteral("starter"));
    if (stop == Runs)
        QCOMPARE(stored.size(), saved);
    else
        QVERIFY2(stored.size() > 0 && stored.size() < Sheets, qPrintable(QString::number(stored.size())));
    // The editor of each sheet deleted asked once and let its values go or
    // stored them anew; the others are open as they were.
    int deleted = 0;
    int open = 0;
    for (int id : qAsConst(opened)) {
        const QPointer<DalvoDialog> editor = editors.value(id);
        const bool shown = editor && editor->isVisible();
        open += shown ? 1 : 0;
        if (stored.contains(QString::number(id))) {
            QVERIFY2(shown && editor->id() == id, qPrintable(QString::number(id)));
            continue;
        }
        ++deleted;
        if (shown)
            QVERIFY2(editor->id() > 0 && stored.contains(QString::number(editor->id())), qPrintable(QString::number(id)));
    }
    QVERIFY(deleted > 0);
    QCOMPARE(removedQuestions(dialogs), deleted);
    QCOMPARE(open, Editors - deleted + saved);
    QVERIFY2(!dialogs.lastText().contains(QStringLiteral("abgebrochen")) || stop == Cancel, qPrintable(dialogs.lastText()));
    ProgramEnd::forget();
    QCOMPARE(ShownRecords::mismatches(panel, window.db), QString());
}

QList<int> TestEditorsOfRemovedRecords::openOverSheets(std::unique_ptr<Window> &window, int sheets)
{
    QList<int> ids;
    {
        Window earlier;
        MeldeFixture::addClub(earlier.db, 1, QStringLiteral("RV Alpha"));
        MeldeFixture::addPerson(earlier.db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
        ids = addValidSheets(earlier.db, QStringLiteral("Skarol %1"), sheets);
    }
    window = std::make_unique<Window>();
    if (!window->showSettled() || !window->panel())
        return {};
    window->panel()->tabWidget()->setCurrentWidget(window->panel()->sheetList());
    return ids;
}

enum Question { EditManyQuestion, DeleteQuestion, EditorQuestionDuringDelete };

void TestEditorsOfRemovedRecords::programEndWhileAQuestionIsOpen_data()
{
    QTest::addColumn<int>("question");
    QTest::newRow("Bearbeiten over many ticked: whether to open them all") << int(EditManyQuestion);
    QTest::newRow("Löschen: whether to delete the ticked") << int(DeleteQuestion);
    QTest::newRow("Löschen: an open editor's, its sheet deleted") << int(EditorQuestionDuringDelete);
}

// The real boxes, the session ending at the first question named by the
// row while it is on the screen.
void TestEditorsOfRemovedRecords::programEndWhileAQuestionIsOpen()
{
    QFETCH(int, question);
    constexpr int Sheets = 8 * LongWork::MaxStepsPerTurn;
    std::unique_ptr<Window> window;
    const QList<int> sheets = openOverSheets(window, Sheets);
    QCOMPARE(sheets.size(), Sheets);
    DalvoMainWindow *panel = window->panel();
    QAbstractButton *edit = TestSupport::buttonWithText(panel, baseText(11));
    QAbstractButton *remove = TestSupport::buttonWithText(panel, baseText(3));
    QVERIFY(edit && remove);
    QHash<int, QPointer<DalvoDialog>> editors;
    if (question == EditorQuestionDuringDelete) {
        // Two of them in the first group deleted (the list sorts by name).
        const QList<int> opened{sheets.at(0), sheets.at(1), sheets.at(Sheets - 1)};
        QCOMPARE(panel->sheetList()->checkOnly(opened), opened.size());
        edit->click();
        for (DalvoDialog *editor : TestSupport::shownWindows<DalvoDialog>())
            editors.insert(editor->id(), editor);
        QCOMPARE(editors.size(), opened.size());
    }
    panel->sheetList()->selectAll(true);
    QStringList shown;
    {
        TestSupport::RealBoxes boxes;
        boxes.whenShown = [&](QMessageBox *box) {
            shown << box->text();
            if (question == EditorQuestionDuringDelete && shown.size() == 1)
                box->button(QMessageBox::Yes)->click();
            else if (!ProgramEnd::requested())
                ProgramEnd::request();
        };
        if (question == EditManyQuestion)
            edit->click();
        else
            remove->click();
    }
    QVERIFY(ProgramEnd::requested());
    const QString told = shown.join(QStringLiteral(" / "));
    QCOMPARE(shown.size(), question == EditorQuestionDuringDelete ? 2 : 1);
    QVERIFY2(question != EditorQuestionDuringDelete || shown.last().startsWith(RemovedWords), qPrintable(told));
    const QStringList stored = storedIds(window->db, QStringLiteral("starter"));
    int open = 0;
    for (DalvoDialog *editor : TestSupport::shownWindows<DalvoDialog>()) {
        ++open;
        QVERIFY2(editors.value(editor->id()) == editor && stored.contains(QString::number(editor->id())),
                 qPrintable(QString::number(editor->id())));
    }
    if (question == EditorQuestionDuringDelete) {
        // The first group went; the editors of its sheets closed, the
        // values of none stored anew.
        QCOMPARE(stored.size(), Sheets - int(LongWork::MaxStepsPerTurn));
        QCOMPARE(open, 1);
    } else {
        QCOMPARE(stored.size(), Sheets);
        QCOMPARE(open, 0);
    }
    ProgramEnd::forget();
    QCOMPARE(ShownRecords::mismatches(panel, window->db), QString());
}

QTEST_MAIN(TestEditorsOfRemovedRecords)
#include "TestEditorsOfRemovedRecords.moc"
