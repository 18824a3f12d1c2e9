// Another program holds the data database (BEGIN EXCLUSIVE, as sqlite3 or a
// backup tool does) while the program reads what a change depends on: the
// import's stored clubs and sheets, an editor's stored records before a
// save. A read that waited in vain is never taken for "nothing stored":
// nothing is stored twice, and the user is told that the database is busy
// and what to do.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/StartupChecks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "MenuDump.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "StoredValues.h"
#include "TestSupport.h"
#include "WindowCheck.h"
#include "files/Clock.h"
#include "files/Dialogs.h"
#include "db/BusyWait.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "editors/SportlerEdit.h"
#include "editors/StartgemeinschaftEdit.h"
#include "ui/DalvoAction.h"
#include "editors/VereinEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "widgets/DalvoDBSelector.h"
#include "ui/HelpViewer.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/DalvoDialog.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QSettings>

#include <functional>
#include <iterator>

using HeldDatabaseFixture::BusyAdvice;
using HeldDatabaseFixture::criticalTexts;
using HeldDatabaseFixture::entryFile;
using HeldDatabaseFixture::OtherProgram;
using ImportFixture::rowCount;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::checks;
    using TessroAppWindow::db;
    using TessroAppWindow::decimalMenu;
    using TessroAppWindow::nameFormatMenu;
    using TessroAppWindow::reglement;
    using TessroAppWindow::u13Action;
};

// Answers like ScriptedDialogs; the other program takes the file when the
// first box with the given text comes up.
class HoldAtQuestion : public TestSupport::ScriptedDialogs
{
public:
    HoldAtQuestion(OtherProgram &other, const QString &text) : m_other(other), m_text(text) {}

    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (!m_text.isEmpty() && request.text.contains(m_text)) {
            m_text.clear();
            held = m_other.hold();
        }
        return ScriptedDialogs::answer(request);
    }
    bool held = false;

private:
    OtherProgram &m_other;
    QString m_text;
};

// Answers like ScriptedDialogs; the first box runs the action.
class ActAtFirstBox : public TestSupport::ScriptedDialogs
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (action) {
            const std::function<void()> run = action;
            action = nullptr;
            run();
        }
        return ScriptedDialogs::answer(request);
    }
    std::function<void()> action;
};

struct Counts
{
    int clubs, persons, sheets, teams;
    bool operator==(const Counts &o) const
    {
        return clubs == o.clubs && persons == o.persons && sheets == o.sheets && teams == o.teams;
    }
};

Counts counts(MeldeListeDB &db)
{
    return {rowCount(db, "vereine"), rowCount(db, "sportler"), rowCount(db, "starter"), rowCount(db, "Teams")};
}

char *describe(const Counts &c)
{
    return QTest::toString(QStringLiteral("%1 clubs, %2 persons, %3 sheets, %4 teams")
                               .arg(c.clubs)
                               .arg(c.persons)
                               .arg(c.sheets)
                               .arg(c.teams));
}

DalvoMainWindow *panelOf(Window &window)
{
    return qobject_cast<DalvoMainWindow *>(window.centralWidget());
}

// Imports a small entry file made in the folder: a club with persons,
// sheets and teams, so that every list has rows.
void importEntries(Window &window, const TestSupport::TempDir &folder)
{
    FileDialogAnswer files(entryFile(folder, QStringLiteral("erste.xml"), window.reglement.ruleVersion(), false));
    window.Import();
}

int firstId(MeldeListeDB &db, const QString &table)
{
    const QStringList ids = ShownRecords::stored(db, QStringLiteral("SELECT ID FROM %1 ORDER BY ID;").arg(table));
    return ids.isEmpty() ? 0 : ids.first().toInt();
}

QStringList textsTitled(const TestSupport::ScriptedDialogs &dialogs, int from, const QString &title)
{
    QStringList found;
    for (int i = from; i < dialogs.count(); ++i) {
        if (dialogs.requests.at(i).title == title)
            found << dialogs.requests.at(i).text;
    }
    return found;
}

// A change of a record that a list shows, announced as another window's
// save announces it, and the record it is read from.
struct HeldChange
{
    const char *name;
    const char *list;
    const char *select;
    void (*announce)(MeldeListeDB &db, int id);
};

const HeldChange heldChanges[] = {
    {"club list, club changed", "VereinListing", "SELECT ID FROM vereine ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&AddressDB::signalVereinChanged, id); }},
    {"person list, person changed", "SportlerListing", "SELECT ID FROM sportler ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&AddressDB::signalSportlerChanged, id); }},
    {"person list, club changed", "SportlerListing", "SELECT ID FROM vereine ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&AddressDB::signalVereinChanged, id); }},
    {"sheet list, sheet changed", "ACSheetListing", "SELECT ID FROM starter ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&MeldeListeDB::signalStarterChanged, id); }},
    {"team list, team changed", "TeamListing", "SELECT ID FROM Teams ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&MeldeListeDB::signalTeamChanged, id); }},
    {"team list, team's sheet changed", "TeamListing",
     "SELECT ID FROM starter WHERE teamID IN (SELECT ID FROM Teams) ORDER BY ID;",
     [](MeldeListeDB &db, int id) { db.announce(&MeldeListeDB::signalStarterChanged, id); }},
};

// Every row with all its texts, without reading the database's changes
// first (DalvoDBListing::treeWidget() would).
QStringList rowTexts(DalvoDBListing *list)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(list->findChild<QTreeWidget *>()); *it; ++it) {
        QStringList texts{QString::number(DalvoDBListing::rowId(*it))};
        for (int col = 0; col < (*it)->columnCount(); ++col)
            texts << (*it)->text(col);
        rows << texts.join(QLatin1Char('|'));
    }
    return ShownRecords::sorted(rows);
}

} // namespace

namespace QTest {
template<>
char *toString(const Counts &c)
{
    return describe(c);
}
} // namespace QTest

class TestHeldDatabase : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void importStoresNothingTwice_data();
    void importStoresNothingTwice();
    void databaseGoneUnderTheProgram_data();
    void databaseGoneUnderTheProgram();
    void backupOfDatabaseChangedDuringTheCopy_data();
    void backupOfDatabaseChangedDuringTheCopy();
    void editorSavesNothingTwice_data();
    void editorSavesNothingTwice();
    void unreadRecordOpensNoEditor_data();
    void unreadRecordOpensNoEditor();
    void clubChoiceKeepsTheShownClub();
    void clubRemovalNamesTheHold();
    void competitionChoiceKeepsTheShownCompetition_data();
    void competitionChoiceKeepsTheShownCompetition();
    void heldListSaysSo_data();
    void heldListSaysSo();
    void heldChangeKeepsTheRow_data();
    void heldChangeKeepsTheRow();
    void heldChangesCoverEveryList();
    void sheetCheckSaysTheDatabaseIsBusy_data();
    void sheetCheckSaysTheDatabaseIsBusy();
    void startupStepsWaitForTheNextStart_data();
    void startupStepsWaitForTheNextStart();
    void settingNotStoredSaysSo_data();
    void settingNotStoredSaysSo();
    void unreadSettingDecidesNothing_data();
    void unreadSettingDecidesNothing();
};

void TestHeldDatabase::importStoresNothingTwice_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("heldAt");

    // The run's first read: the clubs, persons and teams are read in one
    // transaction, which no other program can take the file from.
    QTest::newRow("stored clubs") << false << QString();
    // After the run's transactions, between the questions about sheets
    // that look like stored ones under other names.
    QTest::newRow("stored sheets") << true << QStringLiteral("exisitiert bereits");
}

// The same riders are imported a second time while another program holds
// the file: the second run finds nothing new, and the user is told that the
// stored data could not be read, where it stored a second club, three more
// persons, teams and sheets and called them new.
void TestHeldDatabase::importStoresNothingTwice()
{
    QFETCH(bool, renamed);
    QFETCH(QString, heldAt);
    Window window;
    QVERIFY(window.db.isOpen());
    const QString ruleYear = window.reglement.ruleVersion();
    OtherProgram other(window.db.fileName());
    HoldAtQuestion dialogs(other, heldAt);
    importEntries(window, m_folders.home());
    const Counts before = counts(window.db);
    QCOMPARE(before, (Counts{1, 3, 3, 3}));

    const int firstBox = dialogs.count();
    if (heldAt.isEmpty())
        QVERIFY(other.hold());
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("zweite.xml"), ruleYear, renamed));
        window.Import();
    }
    QVERIFY(other.holding());
    other.release();

    QCOMPARE(counts(window.db), before);
    const QStringList told = criticalTexts(dialogs, firstBox);
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral("\n---\n"))));
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QVERIFY2(!told.first().contains(QStringLiteral("<b>1 neue</b>")), qPrintable(told.first()));
}

enum GoneUnder { Deleted, Replaced, Emptied };

void TestHeldDatabase::databaseGoneUnderTheProgram_data()
{
    QTest::addColumn<int>("gone");
    // Empty: the standard database; else a database of this name is used.
    QTest::addColumn<QString>("name");
    QTest::newRow("deleted") << int(Deleted) << QString();
    QTest::newRow("replaced by another file") << int(Replaced) << QString();
    QTest::newRow("emptied by another program") << int(Emptied) << QString();
    const QString marked = QStringLiteral("RV A &amp; <b>B\nZeile 2.ldb");
    QTest::newRow("deleted, a name holding markup and a line break") << int(Deleted) << marked;
    QTest::newRow("emptied, a name holding markup and a line break") << int(Emptied) << marked;
}

namespace {

// The texts of the error boxes shown since the box numbered from, as the
// user reads them.
QStringList shownCriticals(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList found;
    for (int i = from; i < dialogs.count(); ++i) {
        if (dialogs.requests.at(i).icon == QMessageBox::Critical)
            found << Dialogs::shownText(dialogs.requests.at(i));
    }
    return found;
}

} // namespace

// The data database is deleted, replaced by another file or emptied while
// the program works on it: the lists still show what it held, but the next
// import stores nothing into a file nobody would find again, or that holds
// none of it. The user is told in the program's language, naming the
// database as it is called, whatever its name holds; a file put in its
// place is not touched. "Datei > Speichern" then saves what the window shows
// where the program still has it (the file it opened, under no name now),
// and where the file was emptied says so instead of saving an empty
// database.
void TestHeldDatabase::databaseGoneUnderTheProgram()
{
    QFETCH(int, gone);
    QFETCH(QString, name);
    const bool replaced = gone == Replaced;
    TestSupport::ScriptedDialogs dialogs;
    if (!name.isEmpty())
        QSettings().setValue(QStringLiteral("ALTERNATIVE_DB"), m_folders.home().path(name));
    Window window;
    QSettings().remove(QStringLiteral("ALTERNATIVE_DB"));
    QVERIFY(window.db.isOpen());
    const QString ruleYear = window.reglement.ruleVersion();
    importEntries(window, m_folders.home());
    QCOMPARE(counts(window.db), (Counts{1, 3, 3, 3}));
    const QString database = window.db.fileName();
    if (!name.isEmpty())
        QVERIFY(database.endsWith(name));
    QByteArray inItsPlace;
    if (replaced) {
        const QString other = m_folders.home().path(QStringLiteral("andere.ldb"));
        {
            MeldeListeDB db;
            QVERIFY(db.open(other, false));
        }
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        inItsPlace = file.readAll();
        file.close();
        QVERIFY(QFile::remove(database));
        QVERIFY(QFile::rename(other, database));
    } else if (gone == Deleted) {
        QVERIFY(QFile::remove(database));
    } else {
        QVERIFY(QFile::resize(database, 0));
    }
    const int firstBox = dialogs.count();
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("zweite.xml"), ruleYear, true));
        window.Import();
    }
    const QStringList told = shownCriticals(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    const QString says = gone == Emptied ? QStringLiteral("geleert oder überschrieben")
                                         : QStringLiteral("nicht mehr an ihrem Platz");
    QVERIFY2(told.first().contains(database) && told.first().contains(says)
                 && !told.first().contains(QStringLiteral("readonly"))
                 && !told.first().contains(QStringLiteral("no such table")),
             qPrintable(told.first()));
    QFile file(database);
    QCOMPARE(file.open(QIODevice::ReadOnly), gone != Deleted);
    if (replaced)
        QCOMPARE(file.readAll(), inItsPlace);
    file.close();

    const QString backup = m_folders.home().path(QStringLiteral("Sicherung.ldb"));
    const int beforeBackup = dialogs.count();
    dialogs.onDialog = [&backup](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(backup);
        files->accept();
        return files->result();
    };
    QCOMPARE(window.saveAs(), gone != Emptied);
    dialogs.onDialog = nullptr;
    if (gone == Emptied) {
        const QStringList refused = shownCriticals(dialogs, beforeBackup);
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().contains(says) && refused.first().contains(database), qPrintable(refused.first()));
        QVERIFY(!QFileInfo::exists(backup));
        return;
    }
    MeldeListeDB saved;
    QVERIFY(saved.open(backup, true));
    QCOMPARE(counts(saved), (Counts{1, 3, 3, 3}));
}

enum ChangedDuringCopy { CopyEmptied, CopyCutShort, CopyReplaced };

void TestHeldDatabase::backupOfDatabaseChangedDuringTheCopy_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("emptied") << int(CopyEmptied);
    QTest::newRow("cut short") << int(CopyCutShort);
    QTest::newRow("replaced by another file") << int(CopyReplaced);
}

// "Datei > Speichern" copies the data database while another program
// changes the file beneath it: the copy finds the file held at its first
// read and waits, and the other program, as it lets go, empties the file
// or cuts it short. The backup is refused,
// naming the database, and no file is saved: the copy would not hold what
// the window shows. A file put in its place by a rename leaves the
// program's own file, which is saved whole.
void TestHeldDatabase::backupOfDatabaseChangedDuringTheCopy()
{
    QFETCH(int, change);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    importEntries(window, m_folders.home());
    QCOMPARE(counts(window.db), (Counts{1, 3, 3, 3}));
    const QString database = window.db.fileName();
    const qint64 size = QFileInfo(database).size();
    const QString another = m_folders.home().path(QStringLiteral("andere.ldb"));
    {
        MeldeListeDB db;
        QVERIFY(db.open(another, false));
    }
    OtherProgram other(database);
    QVERIFY(other.hold());
    bool changed = false;
    bool done = false;
    BusyWait::setTurnObserver([&](sqlite3 *, int) {
        if (changed)
            return;
        changed = true;
        other.release();
        switch (change) {
        case CopyEmptied:
            done = QFile::resize(database, 0);
            break;
        case CopyCutShort:
            done = QFile::resize(database, size / 2);
            break;
        default:
            done = QFile::remove(database) && QFile::rename(another, database);
        }
    });
    const QString backup = m_folders.home().path(QStringLiteral("Sicherung.ldb"));
    const int firstBox = dialogs.count();
    dialogs.onDialog = [&backup](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(backup);
        files->accept();
        return files->result();
    };
    const bool saved = window.saveAs();
    dialogs.onDialog = nullptr;
    BusyWait::setTurnObserver(nullptr);
    QVERIFY(changed);
    QVERIFY(done);
    const QStringList refused = criticalTexts(dialogs, firstBox);
    if (change == CopyReplaced) {
        QVERIFY(saved);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
        MeldeListeDB copy;
        QVERIFY(copy.open(backup, true));
        QCOMPARE(counts(copy), (Counts{1, 3, 3, 3}));
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(database) && refused.first().contains(QStringLiteral("anderen Programm")),
             qPrintable(refused.first()));
    for (int i = firstBox; i < dialogs.count(); ++i)
        QVERIFY2(!dialogs.requests.at(i).text.contains(QStringLiteral("gesichert")),
                 qPrintable(dialogs.requests.at(i).text));
    QVERIFY(!QFileInfo::exists(backup));
}

void TestHeldDatabase::editorSavesNothingTwice_data()
{
    QTest::addColumn<bool>("person");
    QTest::newRow("club editor") << false;
    QTest::newRow("person editor") << true;
}

// A new record that matches a stored one is entered while another program
// holds the file: the save, which reads the stored records first to find
// the twin, says the database is busy and stores nothing; once the file is
// free the same save finds the twin and stores no second record.
void TestHeldDatabase::editorSavesNothingTwice()
{
    QFETCH(bool, person);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    Club club;
    club.setName(QStringLiteral("RSV Alpha"));
    club.Nation = QStringLiteral("GER");
    QVERIFY(window.db.insertVerein(club) > 0);
    Athlete rider;
    rider.setVorname(QStringLiteral("Anna"));
    rider.setNachname(QStringLiteral("Adler"));
    rider.birthDate = QDate(2004, 3, 5);
    rider.gender = 2;
    rider.setNation(QStringLiteral("GER"));
    rider.uciId = QStringLiteral("10012345678");
    rider.clubID = club.ID;
    rider.attributes = Athlete::RoleAthlete;
    QVERIFY(window.db.insertAthlete(rider) > 0);
    const Counts before = counts(window.db);

    DalvoDialog *editor = nullptr;
    Athlete twin = rider;
    twin.ID = 0;
    if (person) {
        window.newSportler();
        auto *edit = qobject_cast<SportlerEdit *>(DalvoDialog::findOpenEditor("SportlerEdit", 0));
        QVERIFY(edit);
        edit->setAthlete(&twin);
        editor = edit;
    } else {
        window.newVerein();
        auto *edit = qobject_cast<VereinEdit *>(DalvoDialog::findOpenEditor("VereinEdit", 0));
        QVERIFY(edit);
        edit->editedClub().setName(club.Name);
        edit->editedClub().Nation = club.Nation;
        editor = edit;
    }
    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    QVERIFY(!editor->save());
    other.release();
    QCOMPARE(counts(window.db), before);
    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QVERIFY(editor->isVisible());

    // The twin is found now: the person editor names it and asks whether to
    // join the two.
    if (person) {
        dialogs.enqueue(QMessageBox::Ok);
        dialogs.enqueue(QMessageBox::Yes);
    }
    QVERIFY(editor->save());
    QCOMPARE(counts(window.db), before);
    editor->close();
}

void TestHeldDatabase::unreadRecordOpensNoEditor_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::newRow("club list") << "VereinListing" << "vereine";
    QTest::newRow("person list") << "SportlerListing" << "sportler";
    QTest::newRow("team list") << "TeamListing" << "Teams";
    QTest::newRow("sheet list") << "ACSheetListing" << "starter";
    // A click on the main panel's club box opens the editor of its club.
    QTest::newRow("club box") << QString() << "vereine";
}

// A stored record is opened while another program holds the file: the
// editor could not read it and would show it empty, to be stored as a new
// (blank or second) record. The user is told that the database is busy, and
// no editor opens.
void TestHeldDatabase::unreadRecordOpensNoEditor()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    importEntries(window, m_folders.home());
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    const int id = firstId(window.db, table);
    QVERIFY(id > 0);
    if (list.isEmpty()) {
        panel->clubBox()->selector()->setVerein(id);
    } else {
        DalvoDBListing *listing = ShownRecords::listOf(panel, qPrintable(list));
        QVERIFY(listing);
        panel->tabWidget()->setCurrentWidget(listing);
        // The import ticked the sheets it stored: only the current row opens.
        listing->selectAll(false);
        QVERIFY(ShownRecords::selectRow(listing, id));
    }
    const Counts before = counts(window.db);
    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    if (list.isEmpty())
        panel->clubBox()->emitFocused();
    else
        panel->openSelected();
    other.release();
    QCoreApplication::processEvents();

    const QStringList told = criticalTexts(dialogs, firstBox);
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral("\n---\n"))));
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QCOMPARE(TestSupport::shownWindows<DalvoDialog>().size(), 0);
    QCOMPARE(counts(window.db), before);
}

void TestHeldDatabase::heldListSaysSo_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("club list refilled") << "VereinListing" << "vereine" << false;
    QTest::newRow("person list refilled") << "SportlerListing" << "sportler" << false;
    QTest::newRow("sheet list refilled") << "ACSheetListing" << "starter" << false;
    QTest::newRow("team list refilled") << "TeamListing" << "Teams" << false;
    QTest::newRow("persons deleted") << "SportlerListing" << "sportler" << true;
    QTest::newRow("sheets deleted") << "ACSheetListing" << "starter" << true;
}

// Another program holds the file while a list is read again: the list says
// it could not be read, instead of showing no rows as if none were stored.
// Several records are deleted while it holds the file, and lets go at the
// first box: the removal stops at the first refusal and names every record
// still there; none is deleted once the file is free.
void TestHeldDatabase::heldListSaysSo()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(bool, deleting);
    ActAtFirstBox dialogs;
    Window window;
    importEntries(window, m_folders.home());
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    DalvoDBListing *listing = ShownRecords::listOf(panel, qPrintable(list));
    QVERIFY(listing);
    const QStringList rows = ShownRecords::shown(listing);
    QVERIFY(!rows.isEmpty());
    const Counts before = counts(window.db);
    OtherProgram other(window.db.fileName());
    if (deleting) {
        QVERIFY(rows.size() >= 2);
        listing->selectAll(true);
        dialogs.enqueue(QMessageBox::Yes); // delete the ticked entries?
        QVERIFY(other.hold());
        const int firstBox = dialogs.count();
        // The question comes first; the other program lets go at the box
        // after it.
        dialogs.action = [&] { dialogs.action = [&] { other.release(); }; };
        listing->delSelected();
        QVERIFY2(dialogs.count() - firstBox == 2, qPrintable(dialogs.lastText()));
        const QString told = dialogs.lastText();
        QVERIFY2(told.contains(QStringLiteral("Nicht gelöscht: ")) && told.count(QStringLiteral(", ")) >= rows.size() - 1
                     && told.contains(BusyAdvice),
                 qPrintable(told));
        other.release();
        QCoreApplication::processEvents();
        QCOMPARE(counts(window.db), before);
        return;
    }
    QVERIFY(other.hold());
    listing->fill();
    other.release();
    QTreeWidget *tree = listing->treeWidget();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY2(tree->topLevelItem(0)->text(0).contains(BusyAdvice), qPrintable(tree->topLevelItem(0)->text(0)));
    QVERIFY2(listing->statusText().contains(QStringLiteral("nicht gelesen")), qPrintable(listing->statusText()));
    listing->fill();
    QCOMPARE(ShownRecords::shown(listing), rows);
}

void TestHeldDatabase::heldChangeKeepsTheRow_data()
{
    QTest::addColumn<int>("change");
    for (int i = 0; i < int(std::size(heldChanges)); ++i)
        QTest::newRow(heldChanges[i].name) << i;
}

// A list reads a changed record while another program holds the file: the
// read fails. The record's row stays as it was, since a record that could
// not be read is not one that was deleted, and the list says that it is not
// up to date; once the file is free, the next read of the list brings the
// change.
void TestHeldDatabase::heldChangeKeepsTheRow()
{
    QFETCH(int, change);
    const HeldChange &held = heldChanges[change];
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    importEntries(window, m_folders.home());
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    DalvoDBListing *listing = ShownRecords::listOf(panel, held.list);
    QVERIFY(listing);
    const QStringList ids = ShownRecords::stored(window.db, QString::fromLatin1(held.select));
    QVERIFY2(!ids.isEmpty() && ids.first().toInt() > 0, qPrintable(ids.join(QLatin1Char(' '))));
    listing->flushUpdates();
    const QStringList rows = rowTexts(listing);
    QVERIFY(!rows.isEmpty());

    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    held.announce(window.db, ids.first().toInt());
    listing->flushUpdates();
    QCOMPARE(rowTexts(listing), rows);
    QString said;
    for (const QLabel *label : listing->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("nicht aktuell")))
            said = label->text();
    }
    QVERIFY2(said.contains(BusyAdvice), qPrintable(said));
    other.release();

    QVERIFY2(listing->statusText().indexOf(QStringLiteral("nicht aktuell")) < 0, qPrintable(listing->statusText()));
    QCOMPARE(rowTexts(listing), rows);
    QCOMPARE(criticalTexts(dialogs, 0), QStringList());
}

// Every list of the main panel has a row above.
void TestHeldDatabase::heldChangesCoverEveryList()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    QStringList covered;
    for (const HeldChange &held : heldChanges)
        covered << QString::fromLatin1(held.list);
    for (DalvoDBListing *list : panel->findChildren<DalvoDBListing *>()) {
        const QString name = QString::fromLatin1(list->metaObject()->className());
        QVERIFY2(covered.contains(name), qPrintable(name + QStringLiteral(" has no row of heldChangeKeepsTheRow")));
    }
}

// Another club is chosen in the main panel's club box while another program
// holds the file: the club cannot be read. The box keeps the club it showed
// and says why, where it took an empty club, whose editor a click then
// opened as a new club.
void TestHeldDatabase::clubChoiceKeepsTheShownClub()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    alpha.Nation = QStringLiteral("GER");
    Club beta = alpha;
    beta.setName(QStringLiteral("RSV Beta"));
    QVERIFY(window.db.insertVerein(alpha) > 0);
    QVERIFY(window.db.insertVerein(beta) > 0);
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    VereinSelector *choice = panel->clubBox()->selector();
    choice->setVerein(alpha.ID);
    QCOMPARE(choice->currentId(), alpha.ID);
    // The user chooses among the clubs the box shows once it has read them.
    QTRY_VERIFY_WITH_TIMEOUT(choice->comboBox()->findData(beta.ID) >= 0, TestSupport::LongWaitMs);

    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    choice->comboBox()->setCurrentIndex(choice->comboBox()->findData(beta.ID));
    other.release();

    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QCOMPARE(choice->currentId(), alpha.ID);
    panel->clubBox()->emitFocused();
    auto *editor = qobject_cast<VereinEdit *>(DalvoDialog::findOpenEditor("VereinEdit", alpha.ID));
    QVERIFY(editor);
    QCOMPARE(editor->club().Name, alpha.Name);
    editor->close();
}

// A club is deleted from the club list while another program holds the file
// for 7 s: the read whether sheets name it waits 5 s in vain. The refusal
// names the busy database, where a second read for the debug log waited
// once more, found the file free and left "Ok" as the reason.
void TestHeldDatabase::clubRemovalNamesTheHold()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    Club club;
    club.setName(QStringLiteral("RSV Leer"));
    club.Nation = QStringLiteral("GER");
    QVERIFY(window.db.insertVerein(club) > 0);
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    DalvoDBListing *listing = ShownRecords::listOf(panel, "VereinListing");
    QVERIFY(listing);
    // The list shows the club before the hold: the removal's read is the
    // first to wait.
    listing->fill();

    HeldDatabaseFixture::TimedHold hold;
    QVERIFY(hold.start(window.db.fileName(), 7000));
    const int firstBox = dialogs.count();
    listing->remove(club.ID);
    QVERIFY(hold.finish());

    QCOMPARE(dialogs.count() - firstBox, 1);
    const QString told = dialogs.lastText();
    QVERIFY2(told.contains(DalvoDB::errorText(10)) && told.contains(BusyAdvice), qPrintable(told));
    QCOMPARE(rowCount(window.db, "vereine"), 1);
}

void TestHeldDatabase::competitionChoiceKeepsTheShownCompetition_data()
{
    QTest::addColumn<bool>("picked");
    // Another stored competition is picked while the file is held.
    QTest::newRow("picked under the hold") << true;
    // The competition shown is saved again while the file is held: what it
    // is compared with could not be read.
    QTest::newRow("saved under the hold") << false;
}

// The competition box is used while another program holds the file. A
// competition that could not be read is neither shown blank (today's date,
// no place) nor offered for overwriting with the fields shown: the box keeps
// the competition it showed and says that the database is busy.
void TestHeldDatabase::competitionChoiceKeepsTheShownCompetition()
{
    QFETCH(bool, picked);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = panelOf(window);
    QVERIFY(panel);
    WettkampfEdit *box = panel->competitionBox();
    QVERIFY(box);
    Competition alpha;
    alpha.Name = QStringLiteral("Alpha-Pokal");
    alpha.Ort = QStringLiteral("Ahausen");
    alpha.Veranstalter = QStringLiteral("RSV Alpha");
    alpha.Datum = Clock::today().addDays(40);
    Competition beta = alpha;
    beta.Name = QStringLiteral("Beta-Cup");
    beta.Ort = QStringLiteral("Bedorf");
    beta.Veranstalter = QStringLiteral("RSV Beta");
    beta.Datum = alpha.Datum.addDays(7);
    QVERIFY(window.db.insertCompetition(alpha) > 0);
    QVERIFY(window.db.insertCompetition(beta) > 0);
    const QString storedRows = QStringLiteral("SELECT * FROM wettkampf ORDER BY ID;");
    const QStringList before = ShownRecords::stored(window.db, storedRows);
    DalvoDBSelector *chooser = box->chooser();
    chooser->setCurrentId(alpha.ID);
    QCOMPARE(box->placeField()->text(), alpha.Ort);

    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    if (picked)
        chooser->comboBox()->setCurrentIndex(chooser->comboBox()->findData(beta.ID));
    else
        chooser->save();
    other.release();

    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QCOMPARE(chooser->currentId(), alpha.ID);
    QCOMPARE(box->competition().Name, alpha.Name);
    QCOMPARE(box->placeField()->text(), alpha.Ort);
    QCOMPARE(box->organiserField()->text(), alpha.Veranstalter);
    QCOMPARE(box->dateField()->date(), alpha.Datum);

    // Once the file is free, the save finds nothing changed and asks nothing.
    const int afterHold = dialogs.count();
    chooser->save();
    QCOMPARE(dialogs.count(), afterHold);
    QCOMPARE(ShownRecords::stored(window.db, storedRows), before);
}

void TestHeldDatabase::sheetCheckSaysTheDatabaseIsBusy_data()
{
    QTest::addColumn<bool>("imported");
    QTest::addColumn<bool>("save");
    QTest::newRow("stored sheet, check") << false << false;
    QTest::newRow("stored sheet, save") << false << true;
    // The import opens the editor of a sheet that failed its checks.
    QTest::newRow("imported sheet, check") << true << false;
}

// A score sheet is checked while another program holds the file: its
// riders cannot be read. The check says that the database is busy, where it
// judged the sheet without its riders; a save stores nothing.
void TestHeldDatabase::sheetCheckSaysTheDatabaseIsBusy()
{
    QFETCH(bool, imported);
    QFETCH(bool, save);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    OtherProgram other(window.db.fileName());
    int firstBox = 0;
    const auto checkHeld = [&](ACSheetEdit *editor) {
        QVERIFY(other.hold());
        firstBox = dialogs.count();
        if (save)
            QVERIFY(!editor->save());
        else
            editor->test();
        other.release();
    };
    QString file = entryFile(m_folders.home(), QStringLiteral("erste.xml"), window.reglement.ruleVersion(), false);
    if (imported) {
        // A figure the rulebook lacks fails the sheet's check.
        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QByteArray bytes = text.readAll();
        text.close();
        bytes.replace("<Uebungsnummer>1105a</Uebungsnummer>", "<Uebungsnummer>1001a</Uebungsnummer>");
        file = m_folders.home().path(QStringLiteral("fehler.xml"));
        QVERIFY(XmlFixture::save(file, bytes));
        bool checked = false;
        dialogs.onDialog = [&](QDialog *dialog) {
            auto *editor = qobject_cast<ACSheetEdit *>(dialog);
            if (editor && !checked) {
                checked = true;
                checkHeld(editor);
            }
            return int(QDialog::Rejected);
        };
        FileDialogAnswer files(file);
        window.Import();
        QVERIFY(checked);
    } else {
        {
            FileDialogAnswer files(file);
            window.Import();
        }
        DalvoMainWindow *panel = panelOf(window);
        QVERIFY(panel);
        const int id = firstId(window.db, QStringLiteral("starter"));
        QVERIFY(ShownRecords::selectRow(panel->sheetList(), id));
        panel->tabWidget()->setCurrentWidget(panel->sheetList());
        const QStringList stored = ShownRecords::stored(window.db, QStringLiteral("SELECT * FROM starter;"));
        panel->openSelected();
        auto *editor = qobject_cast<ACSheetEdit *>(DalvoDialog::findOpenEditor("ACSheetEdit", id));
        QVERIFY(editor);
        checkHeld(editor);
        QCOMPARE(ShownRecords::stored(window.db, QStringLiteral("SELECT * FROM starter;")), stored);
        editor->close();
    }
    const QStringList reports = textsTitled(dialogs, firstBox, ACSheetEdit::tr("Testergebnis"));
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(BusyAdvice), qPrintable(reports.first()));
    QVERIFY2(!reports.first().contains(QStringLiteral("nicht in der Datenbank")), qPrintable(reports.first()));
}

void TestHeldDatabase::startupStepsWaitForTheNextStart_data()
{
    QTest::addColumn<bool>("withClub");
    // The rulebook is newer than the one the stored sheets were announced
    // for: its notice is due.
    QTest::newRow("stored club, new rulebook") << true;
    // A new database: its markers are set and the help opens.
    QTest::newRow("new database") << false;
}

// Another program takes the file as the main window appears, just after its
// start check, and lets go once the user has been told of it. The steps
// that could not read the clubs took them for a new database: they moved
// the rulebook marker past the notice of the new rulebook, never shown, and
// opened the help. Now they change no marker, ask nothing, open no help,
// and all comes at the next start.
void TestHeldDatabase::startupStepsWaitForTheNextStart()
{
    QFETCH(bool, withClub);
    const QString announced = QStringLiteral("01.01.2012");
    const auto stored = [](const char *key) {
        const StoredSetting value = DalvoProps::instance()->read(key);
        return value.isStored() ? value.text() : QStringLiteral("none");
    };
    const auto helpShown = [] { return HelpViewer::instance() && HelpViewer::instance()->isVisible(); };
    // Mid-year: the rulebook's age warns of nothing.
    TestSupport::FixedClock clock(QDate(QDate::currentDate().year(), 6, 1));
    ActAtFirstBox dialogs;
    {
        Window window;
        QVERIFY(window.reglement.ruleVersion() != announced);
        if (withClub) {
            Club club;
            club.setName(QStringLiteral("RV Alpha"));
            club.Nation = QStringLiteral("GER");
            QVERIFY(window.db.insertVerein(club) > 0);
            for (const char *key : {"newLizense", "Einrad2012", "Startgemeinschaften"})
                QVERIFY(DalvoProps::instance()->setInt(key, 1));
            QVERIFY(DalvoProps::instance()->setString("Reglement", announced));
        }
        OtherProgram other(window.db.fileName());
        const std::function<bool()> usable = window.checks->checkDatabaseUsable;
        window.checks->checkDatabaseUsable = [&] {
            const bool checked = usable();
            return other.hold() && checked;
        };
        dialogs.action = [&other] { other.release(); };
        window.startupChecks();
        QVERIFY(!dialogs.action);
        QCOMPARE(stored("Reglement"), withClub ? announced : QStringLiteral("none"));
        QCOMPARE(stored("newLizense"), withClub ? QStringLiteral("1") : QStringLiteral("none"));
        QCOMPARE(dialogs.dialogsRun, 0);
        QVERIFY(!helpShown());
        QCOMPARE(dialogs.count(), 1);
        QVERIFY2(dialogs.lastText().contains(BusyAdvice), qPrintable(dialogs.lastText()));
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("nächsten Start")), qPrintable(dialogs.lastText()));
    }
    const int firstBox = dialogs.count();
    Window next;
    next.startupChecks();
    QCOMPARE(stored("Reglement"), next.reglement.ruleVersion());
    QCOMPARE(textsTitled(dialogs, firstBox, QStringLiteral("Reglement")).size(), withClub ? 1 : 0);
    QCOMPARE(helpShown(), !withClub);
    if (HelpViewer::instance())
        HelpViewer::instance()->close();
}

void TestHeldDatabase::settingNotStoredSaysSo_data()
{
    QTest::addColumn<bool>("nameFormat");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("name format") << true << 142 << 141 << QByteArray("NAMEFORMAT");
    QTest::newRow("decimal separator") << false << 147 << 146 << QByteArray("DEZIMALSEPARATION");
}

// The user picks another setting in the menu while another program holds
// the file: the setting is not stored, the menu shows the stored choice
// again, and the user is told so once.
void TestHeldDatabase::settingNotStoredSaysSo()
{
    QFETCH(bool, nameFormat);
    QFETCH(int, chosen);
    QFETCH(int, stored);
    QFETCH(QByteArray, key);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QMenu *menu = nameFormat ? window.nameFormatMenu : window.decimalMenu;
    QVERIFY(menu);
    QAction *choice = entry(menu, chosen);
    QVERIFY(choice);
    QVERIFY(entry(menu, stored)->isChecked());
    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    choice->trigger();
    other.release();

    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("Einstellung konnte nicht gespeichert")), qPrintable(told.first()));
    QVERIFY(entry(menu, stored)->isChecked());
    QVERIFY(!choice->isChecked());
    QCOMPARE(nameFormat ? DalvoProps::nameFormat() : DalvoProps::decimalSeparator() == '.', false);
    const StoredSetting kept = DalvoProps::instance()->read(key.constData());
    QVERIFY(kept.isRead());
    const QString value = kept.text();
    QVERIFY2(value.isEmpty() || value == QLatin1String("0") || value == QLatin1String(","), qPrintable(value));
}

enum SettingRoad { MultiClubPermission, TeamsU13 };

void TestHeldDatabase::unreadSettingDecidesNothing_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("holdMs");
    // The read before the write waits in vain; the hold ends while the
    // write waits: what was stored came from the read's default.
    QTest::newRow("multi-club permission, held 7 s") << int(MultiClubPermission) << 7000;
    // Held beyond both waits: the rule in force came from the default.
    QTest::newRow("U13/U11 teams, held 12 s") << int(TeamsU13) << 12000;
}

// Another program (a process of its own) holds the file for a few seconds
// from the moment the user switches a setting. What is shown, what is in
// force and what is stored agree afterwards; where the click did not take,
// the user was told that the database is busy.
void TestHeldDatabase::unreadSettingDecidesNothing()
{
    QFETCH(int, road);
    QFETCH(int, holdMs);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const int discipline = 4;
    QVERIFY(DalvoProps::setStartgemeinschaft(discipline, false));
    window.u13Action->setChecked(true); // asked, and answered yes
    QVERIFY(window.reglement.allowU13U11Teams);
    QCOMPARE(StoredValues::settingInt("BRV_EXTENTION", 0), 1);
    StartgemeinschaftEdit permissions(nullptr, &window.reglement);
    QAbstractButton *box = permissions.buttons()->button(discipline);
    QVERIFY(box);
    QVERIFY(!box->isChecked());

    HeldDatabaseFixture::TimedHold hold;
    QVERIFY(hold.start(window.db.fileName(), holdMs));
    const int firstBox = dialogs.count();
    bool clicked = false;
    if (road == MultiClubPermission) {
        box->click();
        clicked = box->isChecked();
    } else {
        window.u13Action->setChecked(false);
        clicked = !window.u13Action->isChecked();
    }
    QVERIFY(hold.finish());

    if (road == MultiClubPermission) {
        QCOMPARE(StoredValues::multiClubAllowed(discipline), box->isChecked());
    } else {
        const bool stored = StoredValues::settingInt("BRV_EXTENTION", 0) == 1;
        QCOMPARE(window.u13Action->isChecked(), stored);
        QCOMPARE(window.reglement.allowU13U11Teams, stored);
    }
    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), clicked ? 0 : 1);
    if (!clicked)
        QVERIFY2(told.first().contains(QStringLiteral("Einstellung konnte nicht gespeichert")), qPrintable(told.first()));
}

QTEST_MAIN(TestHeldDatabase)
#include "TestHeldDatabase.moc"
