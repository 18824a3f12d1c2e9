// The registration import walked the way a user meets it: through the
// program window's import command, a file named on the command line and a
// file handed over by a second start, with the program's hooks filled as at
// start-up, every question answered through the dialog seam and the record
// editors run by it.

#include "StoredRecords.h"
#include "StoredValues.h"
#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/SingleInstance.h"
#include "app/StartupChecks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "FlagButton.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "WindowCheck.h"
#include "db/DalvoProps.h"
#include "files/DebugLog.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "editors/ACSheetEdit.h"
#include "editors/AnsprechpartnerView.h"
#include "editors/DalvoLineEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/SportlerEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/ImportEditors.h"
#include "exchange/MeldeImportDialog.h"
#include "exchange/XqzFile.h"
#include "platform/QuitSignals.h"
#include "rulebook/ReglementDB.h"
#include "ui/HelpViewer.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "../exchange/CraftedFixture.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/WorkbookFixture.h"
#include "../exchange/XmlFixture.h"

#include <algorithm>
#include <QtTest>

#include <QDateEdit>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSettings>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtEndian>

#include <csignal>
#include <functional>

using ImportFixture::rowCount;

namespace {

class Window : public HeldWindow
{
public:
    using HeldWindow::HeldWindow;
    using TessroAppWindow::checks;
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

// Presses "Abbrechen" of the import's long work at a turn of the event loop
// once it has come to a third of a phase (the sheets unless named), as a
// user watching its progress would, or there the session ends (logout:
// SIGTERM, taken as the program takes it). Whether the event loop turned
// within the phase, so that the windows are painted and the lists read
// while the run's transaction is still open, is noted too.
class CancelAtAThird
{
public:
    explicit CancelAtAThird(bool logout = false,
                            MeldeImportDialog::Phase phase = MeldeImportDialog::Sheets)
        : m_logout(logout), m_phase(MeldeImportDialog::phaseText(phase))
    {
        if (logout)
            QuitSignals::install();
        LongWork::setTurnObserver([this](LongWork &work) {
            if (work.label() != m_phase || cancelledAt >= 0)
                return;
            loopTurnedInPhase = true;
            if (work.done() < work.total() / 3)
                return;
            cancelledAt = int(work.done());
            if (m_logout)
                std::raise(SIGTERM);
            else
                work.cancel();
        });
    }
    ~CancelAtAThird() { LongWork::setTurnObserver(nullptr); }

    int cancelledAt = -1;
    bool loopTurnedInPhase = false;

private:
    const bool m_logout;
    const QString m_phase;
};

// The application object quits at a logout; the test program goes on.
void undoQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    ProgramEnd::forget();
}

// One own-format entry file; `edit` changes its text before it is written.
QString entryFile(const TestSupport::TempDir &dir, const QString &name, const QStringList &starters,
                  const QString &ruleYear, const std::function<void(QByteArray &)> &edit = {})
{
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
    if (edit)
        edit(bytes);
    const QString file = dir.path(name);
    return XmlFixture::save(file, bytes) ? file : QString();
}

// An edit of entryFile: the file's persons lose their birth dates.
void dropBirthDates(QByteArray &bytes)
{
    bytes.replace("<Jahrgang>2004</Jahrgang>", "");
    bytes.replace("<Geb Tag=\"5\" Monat=\"3\"/>", "");
}

QString starter(const QString &name, const QString &figures = QStringLiteral("1:1101a 2:1105a"))
{
    return XmlFixture::starter(name, figures, QStringLiteral("S"),
                               QStringLiteral("<TeamMail>anna@example.org</TeamMail>"));
}

// A pair without team e-mail or substitutes (no team record is made) whose
// second figure is in no rulebook.
QString pairWithUnknownFigure(int i)
{
    return QStringLiteral("<Starter><Kopfdaten><Disziplin>2er Kunstradfahren Frauen</Disziplin><AK>S</AK>"
                          "<Geschlecht>w</Geschlecht><SKName>Paar%1</SKName>%2%3</Kopfdaten><Skarol>"
                          "<Uebung><LaufendeNummer>1</LaufendeNummer><Uebungsnummer>2030a</Uebungsnummer></Uebung>"
                          "<Uebung><LaufendeNummer>2</LaufendeNummer><Uebungsnummer>2999z</Uebungsnummer></Uebung>"
                          "<Aufgestellt>1.00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
        .arg(QString::number(i),
             XmlFixture::athlete(QStringLiteral("Paula%1").arg(i), QStringLiteral("Vogel"), QStringLiteral("RSV Alpha")),
             XmlFixture::athlete(QStringLiteral("Petra%1").arg(i), QStringLiteral("Vogel"), QStringLiteral("RSV Alpha")));
}

// The import report's counts of new, identical and not stored sheets; a
// count the report leaves out is 0.
QList<int> reportCounts(const QString &report)
{
    const QStringList patterns = {QStringLiteral("<b>(\\d+) neue</b> Skarols übernommen"),
                                  QStringLiteral("<b>(\\d+) identische</b> Skarols ignoriert"),
                                  QStringLiteral("<b>(\\d+)</b> Skarols <b>nicht übernommen</b>")};
    QList<int> counts;
    for (const QString &pattern : patterns)
        counts << QRegularExpression(pattern).match(report).captured(1).toInt();
    return counts;
}

QStringList texts(const TestSupport::ScriptedDialogs &dialogs, QMessageBox::Icon icon)
{
    QStringList found;
    for (const DialogRequest &request : dialogs.requests) {
        if (request.icon == icon)
            found << request.text;
    }
    return found;
}

// A second start handing the file over to the running one.
void handOver(const SingleInstance &running, const QString &file)
{
    QLocalSocket second;
    second.connectToServer(running.serverName());
    QVERIFY(second.waitForConnected(TestSupport::LongWaitMs));
    second.write(SingleInstance::encodeRequest({file}));
    QVERIFY(second.waitForBytesWritten(TestSupport::LongWaitMs));
    second.disconnectFromServer();
}

// One club's entry with its contact person: a multi-club pair whose first
// member rides for the partner club, then a single of the club itself.
QString multiClubFile(const TestSupport::TempDir &dir, const QString &club, const QString &partner,
                      const QString &ruleYear)
{
    const QString pair = QStringLiteral(
        "<Starter><Kopfdaten><Disziplin>2er Kunstradfahren Frauen</Disziplin><AK>S</AK>"
        "<Geschlecht>w</Geschlecht><SKName>Fuchs/Adler</SKName>%1%2</Kopfdaten><Skarol>"
        "<Uebung><LaufendeNummer>1</LaufendeNummer><Uebungsnummer>2030a</Uebungsnummer></Uebung>"
        "<Aufgestellt>1.00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
                             .arg(XmlFixture::athlete(QStringLiteral("Frida"), QStringLiteral("Fuchs"), partner),
                                  XmlFixture::athlete(QStringLiteral("Anna"), QStringLiteral("Adler"), club));
    QString single = starter(QStringLiteral("Bea Berg"));
    single.replace(QStringLiteral("RSV Alpha"), club);
    const QString contact = QStringLiteral("<Verantwortlich><Name>Erika Muster</Name><Strasse>Talweg 1</Strasse>"
                                           "<Ort>74613/Öhringen</Ort><Email>erika@edelweiss.de</Email>"
                                           "</Verantwortlich><Reglement>%1</Reglement>")
                                .arg(ruleYear);
    const QString file = dir.path(QStringLiteral("startgemeinschaft.xml"));
    return XmlFixture::save(file, XmlFixture::document({pair, single}, QString(), contact)) ? file : QString();
}

// The version of the rulebook a window opens for German, read before there
// is a window.
QString installedRuleYear()
{
    ReglementDB rules;
    return rules.open(QStringLiteral("DE/Reglement.ldb"), true) ? rules.ruleVersion() : QString();
}

// Waits, inside a question's own loop, until the running copy has read the
// request of a second start.
bool waitForKeptRequest(const SingleInstance &running)
{
    for (TestSupport::LongWait wait; wait.running() && running.keptRequests() == 0;)
        QTest::qWait(20);
    return running.keptRequests() == 1;
}

int asked(const TestSupport::ScriptedDialogs &dialogs, const QString &title)
{
    int count = 0;
    for (const DialogRequest &request : dialogs.requests)
        count += request.title == title ? 1 : 0;
    return count;
}

} // namespace

class TestImportRoad : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void hooksFilledAsAtStart();
    void personWithoutBirthDateOpensItsEditor();
    void savedPersonStaysWhenALaterEditorIsCancelled();
    void faultySheetOpensTopLevelEditor();
    void reportCountsEverySheet_data();
    void reportCountsEverySheet();
    void reportFindsTheListFilled();
    void refusedRuleYearKeepsAddresses_data();
    void refusedRuleYearKeepsAddresses();
    void entryPointsAskNoSummary_data();
    void entryPointsAskNoSummary();
    void sameSheetTwiceStoredOnce();
    void handOverWaitsForStartupQuestions();
    void handOverDuringLanguageQuestion();
    void escapedLanguageQuestionKeepsRulebookAndHelp();
    void registeringClubKeepsItsContact_data();
    void registeringClubKeepsItsContact();
    void sheetMessagesInFileOrder();
    void cancelledImportShowsWhatIsStored_data();
    void cancelledImportShowsWhatIsStored();
    void refusedFileTellsOnce_data();
    void refusedFileTellsOnce();
    void deeplyNestedFederationFileIsImported_data();
    void deeplyNestedFederationFileIsImported();
    void workbookOfStyledTemplatesReadWhole_data();
    void workbookOfStyledTemplatesReadWhole();
    void logoutAtAQuestionStoresNothing_data();
    void logoutAtAQuestionStoresNothing();
    void wayOutOfEveryQuestion_data();
    void wayOutOfEveryQuestion();
    void addressPhaseShowsProgress();
    void debugLogStaysBelowItsBound();

private:
    QString ruleYear(Window &window) const { return window.reglement.ruleVersion(); }
    // A workbook of tools/make-workbooks.py "entries", written once for
    // every test that reads one.
    QString entryWorkbook(const QString &name)
    {
        if (!m_entryWorkbooksMade)
            m_entryWorkbooksMade = WorkbookFixture::make(m_entryWorkbooks.path(),
                                                          {QStringLiteral("entries"), QStringLiteral("limits")});
        return m_entryWorkbooksMade ? m_entryWorkbooks.path(name) : QString();
    }

    TestSupport::TempDir m_entryWorkbooks;
    bool m_entryWorkbooksMade = false;
};

// Set up as the program does it, no hook of the lower layers is left empty;
// one emptied again is found.
void TestImportRoad::hooksFilledAsAtStart()
{
    QCOMPARE(missingProgramHooks(), QStringList());
    const ImportEditors kept = ImportEditors::instance();
    ImportEditors::instance().editSheet = nullptr;
    QCOMPARE(missingProgramHooks(), QStringList{QStringLiteral("ImportEditors::editSheet")});
    ImportEditors::instance() = kept;
}

// The file's person has no birth date: the person editor opens showing the
// errors; completed and saved there, the person is stored complete and the
// sheet follows.
void TestImportRoad::personWithoutBirthDateOpensItsEditor()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryFile(m_folders.home(), QStringLiteral("ohne-geburtstag.xml"), {starter("Anna Adler")},
                                   ruleYear(window), dropBirthDates);
    QStringList shownBefore;
    QStringList editors;
    dialogs.onDialog = [&](QDialog *dialog) {
        editors << QLatin1String(dialog->metaObject()->className());
        auto *person = qobject_cast<SportlerEdit *>(dialog);
        if (!person)
            return int(QDialog::Rejected);
        shownBefore = texts(dialogs, QMessageBox::Critical);
        person->birthDateInput()->setDate(QDate(2004, 3, 5));
        return person->save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(files.accepted, 1);
    QCOMPARE(editors, QStringList{QStringLiteral("SportlerEdit")});
    QCOMPARE(shownBefore.size(), 1);
    QVERIFY2(shownBefore.first().contains(QStringLiteral("keinen gültigen Jahrgang")),
             qPrintable(shownBefore.first()));
    QueryResult stored;
    QVERIFY(window.db.query("SELECT Vorname, Jahrgang FROM sportler;", stored));
    QCOMPARE(stored.rows.size(), 1);
    QCOMPARE(stored.rows.first().first(), QStringLiteral("Anna"));
    QVERIFY(stored.rows.first().at(1).toLongLong() != 0);
    QCOMPARE(rowCount(window.db, "starter"), 1);
    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>1 neue</b> Skarols übernommen")));
}

// Two persons without birth date: the first is completed and saved in its
// editor, the second's editor is cancelled. The run is taken back, but the
// person the user saved stays stored with her club, and the user is told.
void TestImportRoad::savedPersonStaysWhenALaterEditorIsCancelled()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryFile(m_folders.home(), QStringLiteral("zwei-ohne-geburtstag.xml"),
                                   {starter("Anna Adler"), starter("Bea Berg")}, ruleYear(window), dropBirthDates);
    int editors = 0;
    dialogs.onDialog = [&](QDialog *dialog) {
        auto *person = qobject_cast<SportlerEdit *>(dialog);
        if (!person || ++editors > 1)
            return int(QDialog::Rejected);
        person->birthDateInput()->setDate(QDate(2004, 3, 5));
        return person->save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(editors, 2);
    QueryResult stored;
    QVERIFY(window.db.query("SELECT sportler.Vorname, sportler.Nachname, vereine.Name FROM sportler "
                            "JOIN vereine ON vereine.ID = sportler.Verein;",
                            stored));
    QCOMPARE(stored.rows, (QList<QStringList>{{"Anna", "Adler", "RSV Alpha"}}));
    QCOMPARE(rowCount(window.db, "vereine"), 1);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    const QStringList failures = texts(dialogs, QMessageBox::Critical);
    QVERIFY(!failures.isEmpty());
    QVERIFY2(failures.last().contains(QStringLiteral("Nur was Sie im Editor gespeichert haben, bleibt gespeichert:"))
                 && failures.last().contains(QStringLiteral("Sportler <b>Anna Adler</b>")),
             qPrintable(failures.last()));
}

// A sheet that fails its checks opens its editor as a window of its own,
// titled for the import; closed without saving, nothing is stored.
void TestImportRoad::faultySheetOpensTopLevelEditor()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryFile(m_folders.home(), QStringLiteral("fehler.xml"),
                                   {starter("Anna Adler", QStringLiteral("1:1101a 2:1001a 3:1102a"))},
                                   ruleYear(window));
    QStringList editors;
    bool topLevel = false;
    dialogs.onDialog = [&](QDialog *dialog) {
        editors << QLatin1String(dialog->metaObject()->className()) + QLatin1Char(' ') + dialog->windowTitle();
        topLevel = dialog->isWindow() && !dialog->parentWidget();
        return int(QDialog::Rejected);
    };
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(editors, QStringList{QStringLiteral("ACSheetEdit Tessro-Qt Starter Import")});
    QVERIFY(topLevel);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>0 neue</b> Skarols übernommen")));
}

void TestImportRoad::reportCountsEverySheet_data()
{
    QTest::addColumn<bool>("pairs");
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("discarded");
    QTest::newRow("hundreds, ended in the first editor") << false << 200 << 0;
    QTest::newRow("hundreds, two discarded, ended in the third") << false << 200 << 2;
    QTest::newRow("every one discarded") << false << 4 << 4;
    QTest::newRow("pairs without team, unknown figure, ended in the first") << true << 3 << 0;
}

// A file of a newer rulebook opens an editor for each of its faulty sheets,
// one after the other, each showing at once why its sheet failed. The user
// changes a sheet and discards the change ("Verwerfen"), or ends the series
// with one click in an editor as first shown (no question: nothing was
// changed). The report counts each entry of the file once, as new,
// identical or not stored.
void TestImportRoad::reportCountsEverySheet()
{
    QFETCH(bool, pairs);
    QFETCH(int, failing);
    QFETCH(int, discarded);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const int good = 10;
    QStringList starters;
    for (int i = 0; i < good; ++i)
        starters << starter(QStringLiteral("Gut%1 Adler").arg(i));
    for (int i = 0; i < failing; ++i)
        starters << (pairs ? pairWithUnknownFigure(i)
                           : starter(QStringLiteral("Falsch%1 Adler").arg(i), QStringLiteral("1:1101a 2:1001a 3:1102a")));
    const QString file = entryFile(m_folders.home(), QStringLiteral("neues-reglement.xml"), starters, ruleYear(window));
    int editors = 0;
    QStringList faults;
    dialogs.onDialog = [&](QDialog *dialog) {
        auto *editor = qobject_cast<ACSheetEdit *>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        const QString which = QStringLiteral("editor %1: ").arg(++editors);
        if (editor->isModified())
            faults << which + QStringLiteral("modified as first shown");
        const int before = dialogs.count();
        editor->show();
        QCoreApplication::processEvents();
        if (dialogs.count() != before + 1 || dialogs.lastTitle() != QStringLiteral("Testergebnis")
            || !dialogs.lastText().contains(QStringLiteral("FEHLER")))
            faults << which + QStringLiteral("no check result shown");
        const int asked = dialogs.count();
        if (editors <= discarded) {
            auto *name = editor->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
            name->setText(name->text() + QStringLiteral(" neu"));
            dialogs.enqueue(QMessageBox::Discard);
            editor->close();
            if (dialogs.count() != asked + 1)
                faults << which + QStringLiteral("closed without the question about its change");
            return editor->result();
        }
        QAbstractButton *end = TestSupport::buttonWithText(editor, QStringLiteral("Import beenden"));
        if (!end)
            return int(QDialog::Rejected);
        end->click();
        if (dialogs.count() != asked)
            faults << which + QStringLiteral("ending asked: ") + dialogs.lastText();
        return editor->result();
    };
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(faults, QStringList());
    QCOMPARE(editors, discarded < failing ? discarded + 1 : discarded);
    QCOMPARE(rowCount(window.db, "starter"), good);
    const QString report = dialogs.lastText();
    const QList<int> counts = reportCounts(report);
    QVERIFY2(counts == (QList<int>{good, 0, failing}), qPrintable(report));
}

namespace {

// Notes how many rows the tree shows, as painted, when each box is asked.
class RowsAtEachBox : public TestSupport::ScriptedDialogs
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        rows << (tree ? tree->topLevelItemCount() : -1);
        return ScriptedDialogs::answer(request);
    }

    QTreeWidget *tree = nullptr;
    QList<int> rows;
};

} // namespace

// The report box comes after the score-sheet list took the stored sheets:
// a list filled inside the box's own loop leaves the box unpainted for
// seconds after a large import.
void TestImportRoad::reportFindsTheListFilled()
{
    RowsAtEachBox dialogs;
    Window window;
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    dialogs.tree = panel->sheetList()->findChild<QTreeWidget *>();
    QVERIFY(dialogs.tree);
    QCOMPARE(dialogs.tree->topLevelItemCount(), 0);
    const QString file = entryFile(m_folders.home(), QStringLiteral("drei.xml"),
                                   {starter("Anna Adler"), starter("Bea Berg"), starter("Cora Clausen")},
                                   ruleYear(window));
    FileDialogAnswer files(file, false);
    window.Import();

    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>3 neue</b> Skarols übernommen")));
    QCOMPARE(dialogs.rows.last(), 3);
}

void TestImportRoad::refusedRuleYearKeepsAddresses_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("answer");

    QTest::newRow("outdated rulebook") << QStringLiteral("01.01.2007") << int(QMessageBox::Ok);
    QTest::newRow("other year declined") << QStringLiteral("01.01.2016") << int(QMessageBox::No);
}

void TestImportRoad::refusedRuleYearKeepsAddresses()
{
    QFETCH(QString, year);
    QFETCH(int, answer);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryFile(m_folders.home(), QStringLiteral("alt.xml"), {starter("Anna Adler")}, year);
    dialogs.enqueue(QMessageBox::StandardButton(answer));
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(rowCount(window.db, "vereine"), 1);
    QCOMPARE(rowCount(window.db, "sportler"), 1);
    QCOMPARE(rowCount(window.db, "Teams"), 1);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    const QStringList reports = texts(dialogs, QMessageBox::Information);
    QCOMPARE(reports.size(), 1);
    const QString report = reports.first();
    QVERIFY(report.contains(QStringLiteral("<b>1 neue</b> Vereine übernommen")));
    QVERIFY(report.contains(QStringLiteral("<b>1 neue</b> Sportler übernommen")));
    QVERIFY(report.contains(QStringLiteral("<b>1 neue</b> Teams übernommen")));
    QVERIFY(report.contains(QStringLiteral("<b>Keine</b> Skarols übernommen")));
    QVERIFY(!report.contains(QStringLiteral("nichts gespeichert")));
}

void TestImportRoad::entryPointsAskNoSummary_data()
{
    QTest::addColumn<bool>("commandLine");

    QTest::newRow("file on the command line") << true;
    QTest::newRow("file handed over by a second start") << false;
}

// Both entry points import without the summary question; the file dialog
// still opens on the named file.
void TestImportRoad::entryPointsAskNoSummary()
{
    QFETCH(bool, commandLine);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryFile(m_folders.home(), QStringLiteral("meldung.xml"), {starter("Anna Adler")}, ruleYear(window));
    FileDialogAnswer files(file, false);
    if (commandLine) {
        window.checks->startupChecks({QStringLiteral("Tessro2008"), file});
    } else {
        SingleInstance running(QStringLiteral("TestImportRoad-%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(running.isFirst());
        connect(&running, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
                Qt::QueuedConnection);
        handOver(running, file);
        QTRY_COMPARE_WITH_TIMEOUT(files.accepted, 1, TestSupport::LongWaitMs);
    }

    QTRY_COMPARE_WITH_TIMEOUT(rowCount(window.db, "starter"), 1, TestSupport::LongWaitMs);
    QCOMPARE(files.accepted, 1);
    QCOMPARE(asked(dialogs, QStringLiteral("MeldungsImport")), 0);
}

// Interactive mode: the same sheet twice in one file opens one editor; the
// second is found among the stored sheets and counted as identical.
void TestImportRoad::sameSheetTwiceStoredOnce()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file =
        entryFile(m_folders.home(), QStringLiteral("doppelt.xml"), {starter("Anna Adler"), starter("Anna Adler")},
                  ruleYear(window));
    QStringList editors;
    dialogs.onDialog = [&](QDialog *dialog) {
        editors << QLatin1String(dialog->metaObject()->className());
        auto *editor = qobject_cast<DalvoDialog *>(dialog);
        return editor && editor->save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    FileDialogAnswer files(file, true);
    window.Import();

    QCOMPARE(asked(dialogs, QStringLiteral("MeldungsImport")), 1);
    QCOMPARE(editors.count(QStringLiteral("ACSheetEdit")), 1);
    QCOMPARE(rowCount(window.db, "starter"), 1);
    QVERIFY(dialogs.lastText().contains(
        QStringLiteral("<b>1 neue</b> Skarols übernommen<br><b>1 identische</b> Skarols ignoriert")));
}

// A file handed over while a start-up question is open waits for the
// start-up checks: no import comes up over the question, and the file is
// imported once the questions are answered.
void TestImportRoad::handOverWaitsForStartupQuestions()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window(Window::ChecksOnTimer); // a new database: the multi-club question comes up
    QVERIFY(window.startupTimer.isActive());
    const QString file = entryFile(m_folders.home(), QStringLiteral("meldung.xml"), {starter("Anna Adler")},
                                   ruleYear(window));
    SingleInstance running(QStringLiteral("TestImportRoad-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(running.isFirst());
    connect(&running, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
            Qt::QueuedConnection);
    int arrived = 0;
    connect(&running, &SingleInstance::gotRequest, this, [&arrived] { ++arrived; });
    FileDialogAnswer files(file, false);
    int importedDuringQuestion = -1;
    dialogs.onDialog = [&](QDialog *) {
        if (importedDuringQuestion < 0) {
            // The question's own loop delivers what arrives meanwhile.
            handOver(running, file);
            for (TestSupport::LongWait wait; wait.running() && arrived == 0;)
                QTest::qWait(20);
            QTest::qWait(300);
            importedDuringQuestion = files.accepted;
        }
        return int(QDialog::Accepted);
    };

    QTRY_VERIFY_WITH_TIMEOUT(dialogs.dialogsRun > 0, TestSupport::LongWaitMs);
    QCOMPARE(arrived, 1);
    QCOMPARE(importedDuringQuestion, 0);
    QTRY_COMPARE_WITH_TIMEOUT(files.accepted, 1, TestSupport::LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(rowCount(window.db, "starter"), 1, TestSupport::LongWaitMs);
}

// In the program's own order: the running copy listens before its window
// is built, and a new user's language question is open inside the window's
// construction when a second start hands a file over. Nothing takes the
// request then; it is kept, and the file is imported once the window takes
// requests and the start-up questions are answered.
void TestImportRoad::handOverDuringLanguageQuestion()
{
    QSettings().remove(QStringLiteral("LANGUAGE"));
    const QString file = entryFile(m_folders.home(), QStringLiteral("meldung.xml"), {starter("Anna Adler")},
                                   installedRuleYear());
    SingleInstance running(QStringLiteral("TestImportRoad-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(running.isFirst());
    TestSupport::ScriptedDialogs dialogs;
    FileDialogAnswer files(file, false);
    QStringList questions;
    QList<int> importedBefore;
    bool kept = false;
    dialogs.onDialog = [&](QDialog *dialog) {
        questions << dialog->windowTitle();
        importedBefore << files.accepted;
        if (QPushButton *german = flagButton(dialog, QStringLiteral("DE"))) {
            handOver(running, file);
            kept = waitForKeptRequest(running);
            german->click();
        }
        return int(QDialog::Accepted);
    };
    Window window(Window::ChecksOnTimer);
    connect(&running, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
            Qt::QueuedConnection);
    window.show();

    QTRY_COMPARE_WITH_TIMEOUT(rowCount(window.db, "starter"), 1, TestSupport::LongWaitMs);
    QVERIFY(kept);
    QCOMPARE(files.accepted, 1);
    QCOMPARE(questions, (QStringList{QStringLiteral("Sprache / Language"), QStringLiteral("Startgemeinschaften ...")}));
    QCOMPARE(importedBefore, (QList<int>{0, 0}));
    QCOMPARE(running.keptRequests(), 0);
}

// A new user escapes the language question: nothing is stored, so that the
// next start asks again, and this run works in German as if it had been
// chosen: the help opened on the new database shows its start page, and an
// imported file's sheets are checked against the rulebook and stored.
void TestImportRoad::escapedLanguageQuestionKeepsRulebookAndHelp()
{
    QSettings().remove(QStringLiteral("LANGUAGE"));
    // The one help window of the process as a new run has it: no page (an
    // earlier test's window pointed it at its language's start page).
    if (HelpViewer::instance())
        HelpViewer::instance()->browser()->setSource(QUrl(QStringLiteral("dummy")));
    TestSupport::ScriptedDialogs dialogs;
    dialogs.onDialog = [](QDialog *dialog) {
        return flagButton(dialog, QStringLiteral("DE")) ? int(QDialog::Rejected) : int(QDialog::Accepted);
    };
    Window window(Window::ChecksOnTimer);
    QTRY_VERIFY_WITH_TIMEOUT(HelpViewer::instance() && HelpViewer::instance()->isVisible(), TestSupport::LongWaitMs);
    QTextBrowser *help = HelpViewer::instance()->browser();
    QCOMPARE(help->source().fileName(), QStringLiteral("TessroHelp.html"));
    QVERIFY(!help->toPlainText().trimmed().isEmpty());

    const QString file = entryFile(m_folders.home(), QStringLiteral("meldung.xml"),
                                   {starter("Anna Adler"), starter("Bea Berg")}, installedRuleYear());
    FileDialogAnswer files(file, false);
    window.Import();
    QCOMPARE(files.accepted, 1);
    QCOMPARE(rowCount(window.db, "starter"), 2);
    QVERIFY(texts(dialogs, QMessageBox::Critical).isEmpty());
    bool stored = true;
    StoredValues::setting("LANGUAGE", "", &stored);
    QVERIFY(!stored);
    QVERIFY(!QSettings().contains(QStringLiteral("LANGUAGE")));
}

void TestImportRoad::registeringClubKeepsItsContact_data()
{
    QTest::addColumn<QString>("homeClub");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("email");

    QTest::newRow("partner of a multi-club team") << QStringLiteral("RSV 'Frisch Auf' Öhringen") << QString()
                                                  << QString();
    QTest::newRow("registering club") << QStringLiteral("RV 'Edelweiß'") << QStringLiteral("Erika Muster")
                                      << QStringLiteral("erika@edelweiss.de");
}

// A club's entry file names its contact person once. Imported into the data
// of the partner club, which has no contact person stored, and the program
// started again, the panel shows each club with its own contact person: the
// partner still has none, the registering club has the file's.
void TestImportRoad::registeringClubKeepsItsContact()
{
    QFETCH(QString, homeClub);
    QFETCH(QString, contact);
    QFETCH(QString, email);
    const QString partner = QStringLiteral("RSV 'Frisch Auf' Öhringen");
    const QString club = QStringLiteral("RV 'Edelweiß'");
    {
        TestSupport::ScriptedDialogs dialogs;
        Window window;
        Club own;
        own.setName(partner);
        own.Verband = QStringLiteral("BDR");
        QVERIFY(window.db.insertVerein(own) > 0);
        const QString file = multiClubFile(m_folders.home(), club, partner, ruleYear(window));
        FileDialogAnswer files(file, false);
        window.Import();
        QCOMPARE(files.accepted, 1);
        QCOMPARE(rowCount(window.db, "vereine"), 2);
        DalvoDBList<Club> clubs;
        QVERIFY(StoredRecords::clubs(window.db, clubs));
        const auto home = std::find_if(clubs.cbegin(), clubs.cend(),
                                       [&](const Club &club) { return club.Name == homeClub; });
        QVERIFY(home != clubs.cend());
        QVERIFY(DalvoProps::setDefaultClub(home->ID));
    }
    DalvoProps::instance()->setDB(nullptr);

    TestSupport::ScriptedDialogs dialogs;
    Window restarted;
    auto *panel = qobject_cast<DalvoMainWindow *>(restarted.centralWidget());
    QVERIFY(panel);
    auto *contactBox = panel->findChild<AnsprechpartnerView *>();
    QVERIFY(contactBox);
    QCOMPARE(panel->clubBox()->selector()->currentEntryText(), homeClub);
    QCOMPARE(panel->registeringClub().Name, homeClub);
    QCOMPARE(contactBox->fachwartField()->text(), contact);
    QCOMPARE(contactBox->emailField()->text(), email);
}

// A faulty sheet before one that duplicates a stored sheet: its editor
// opens before the later sheet's question, as the file orders them.
void TestImportRoad::sheetMessagesInFileOrder()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString stored = entryFile(m_folders.home(), QStringLiteral("erste.xml"), {starter("Anna Adler")},
                                     ruleYear(window));
    {
        FileDialogAnswer files(stored, false);
        window.Import();
    }
    QCOMPARE(rowCount(window.db, "starter"), 1);
    const QString file = entryFile(
        m_folders.home(), QStringLiteral("zweite.xml"),
        {starter("Anna Adler", QStringLiteral("1:1101a 2:1001a 3:1102a")), starter("Anna Adler")}, ruleYear(window),
        [](QByteArray &bytes) {
            const QByteArray name("<SKName>Anna Adler</SKName>");
            bytes.replace(bytes.indexOf(name), name.size(), "<SKName>Anna Fehler</SKName>");
            bytes.replace(bytes.indexOf(name), name.size(), QStringLiteral("<SKName>Anna Kür</SKName>").toUtf8());
        });
    const int firstBox = dialogs.count();
    QStringList met;
    dialogs.onDialog = [&](QDialog *dialog) {
        for (int box = firstBox + met.count(QStringLiteral("box")); box < dialogs.count(); ++box)
            met << QStringLiteral("box");
        met << QLatin1String(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    };
    FileDialogAnswer files(file, false);
    window.Import();

    QStringList questions;
    for (int box = firstBox; box < dialogs.count(); ++box)
        questions << dialogs.requests.at(box).text;
    QCOMPARE(met, QStringList{QStringLiteral("ACSheetEdit")});
    QVERIFY2(questions.size() >= 1 && questions.first().startsWith(QStringLiteral("Der Skarol <b>Anna Kür</b>")),
             qPrintable(questions.join(QStringLiteral("\n"))));
    QCOMPARE(rowCount(window.db, "starter"), 1);
}

void TestImportRoad::cancelledImportShowsWhatIsStored_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("withoutBirthDate");
    QTest::addColumn<bool>("cancels"); // at a third of the sheets
    QTest::addColumn<int>("clubsKept");
    QTest::addColumn<bool>("logout"); // the session ends instead of a cancel

    QTest::newRow("person editor closed without saving") << 1 << true << false << 0 << false;
    QTest::newRow("cancelled from the progress dialog") << 300 << false << true << 1 << false;
    QTest::newRow("logout during the run") << 300 << false << true << 1 << true;
}

// A run taken back stores nothing of what it took back; no list, nor the
// club or competition box, may still show it. A logout takes the run back
// at its next step, as a cancel does, and does not wait for its end.
void TestImportRoad::cancelledImportShowsWhatIsStored()
{
    QFETCH(int, sheets);
    QFETCH(bool, withoutBirthDate);
    QFETCH(bool, cancels);
    QFETCH(int, clubsKept);
    QFETCH(bool, logout);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QStringList starters;
    for (int i = 0; i < sheets; ++i)
        starters << starter(QStringLiteral("Anna%1 Adler").arg(i));
    const QString file = entryFile(m_folders.home(), QStringLiteral("abbruch.xml"), starters, ruleYear(window),
                                   [withoutBirthDate](QByteArray &bytes) {
                                       if (withoutBirthDate)
                                           dropBirthDates(bytes);
                                   });
    QStringList editors;
    dialogs.onDialog = [&](QDialog *dialog) {
        editors << QLatin1String(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    };
    CancelAtAThird progress(logout);
    FileDialogAnswer files(file, false);
    window.Import();
    if (logout) {
        QVERIFY(QuitSignals::received());
        undoQuit();
    }

    QCOMPARE(files.accepted, 1);
    if (cancels)
        QVERIFY2(progress.cancelledAt >= sheets / 3 && progress.cancelledAt < sheets,
                 qPrintable(QString::number(progress.cancelledAt)));
    else
        QCOMPARE(progress.cancelledAt, -1);
    QCOMPARE(editors, withoutBirthDate ? QStringList{QStringLiteral("SportlerEdit")} : QStringList());
    QCOMPARE(rowCount(window.db, "vereine"), clubsKept);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    // The session's end is nobody's to be told: no box follows the signal.
    if (logout)
        QCOMPARE(dialogs.count(), 0);
    else
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
}

void TestImportRoad::refusedFileTellsOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");
    const QString newCopy = QStringLiteral("um eine neue Kopie der Datei");
    // A limit of the program: no copy of the same file is read.
    const QString beyond = QStringLiteral("eine neue Kopie derselben Datei hilft nicht");
    const QString otherType = QStringLiteral("Dateityp");
    // Spreadsheets imported as CAHK entries: legacy workbooks built to
    // exhaust memory or to read past their records, one that is too large,
    // one whose sheets are no CAHK entry, one that inflates beyond the
    // limit, and a text that is no workbook at all.
    QTest::newRow("workbook whose tables loop") << "everything.xls" << "verweisen im Kreis" << newCopy;
    QTest::newRow("workbook with a second root") << "second-root.xls" << "Inhaltsverzeichnis" << newCopy;
    QTest::newRow("workbook whose text runs past its record") << "label-overrun.xls" << "Datensätze" << newCopy;
    QTest::newRow("workbook over 64 MB") << "too-large.xls" << "größer als 64 MB" << beyond;
    QTest::newRow("sheets declaring 65536 x 256 cells") << "dimensions-30.xls" << "Ihr fehlt das Übungsblatt <b>Figure</b>"
                                                        << otherType;
    QTest::newRow("workbook inflating beyond 100 MB") << "bomb.xlsx" << "größer als 100 MB" << beyond;
    QTest::newRow("workbook with a text of 40,000 characters in runs") << "runs.xlsx" << "mehr als 32767 Zeichen"
                                                                      << beyond;
    QTest::newRow("text named .xls") << "text.xls" << "keine Arbeitsmappe (.xls oder .xlsx) und daher keine CAHK-Meldung" << otherType;
    // Workbooks whose sheets hold no club, each sheet a box of its own
    // before, and a workbook whose container is cut off.
    const QString enterClub = QStringLiteral("tragen Sie auf jedem Meldeblatt den Verein ein");
    QTest::newRow("29 sheets without club") << "sheets-without-club.xls" << "und 24 weitere" << enterClub;
    QTest::newRow("a sheet listed 60,000 times") << "60000-sheets.xls" << "und 59995 weitere" << enterClub;
    QTest::newRow("a sheet listed 5,000 times, .xlsx") << "listed-sheets.xlsx" << "und 4995 weitere" << enterClub;
    QTest::newRow("workbook cut off") << "cut-off.xlsx" << "beschädigt (ihr Zip-Container lässt sich nicht öffnen" << newCopy;
    // Files that are whole but lack what an entry needs: the sender can
    // mend them.
    const QString correct = QStringLiteral("Bitten Sie den Absender, die Meldung zu berichtigen");
    QTest::newRow("workbook of a figure sheet alone") << "figure-only.xlsx" << "Sie enthält kein Meldeblatt" << correct;
    QTest::newRow("entry whose figure stands at position 31") << "position-31.xml"
                                                              << "steht an einer Stelle außerhalb von 1 bis 30" << correct;
    QTest::newRow("entry naming no club") << "ohne-verein.xml" << "Das Skarol <b>Anna Adler</b> nennt keinen Verein"
                                          << correct;
    // Entry files that are not well-formed, or no file at all.
    QTest::newRow("entity expanding beyond the parser's limit") << "entities.xml" << "Entity" << beyond;
    // Compressed entry files the reader refuses as it unpacks them.
    QTest::newRow("container claiming too much") << "zu-gross.xqz" << "mehr als das Programm in eine Meldedatei schreibt" << beyond;
    QTest::newRow("container unpacking to more") << "zu-lang.xqz" << "ist beschädigt" << newCopy;
    QTest::newRow("container cut off") << "abgeschnitten.xqz" << "ist abgeschnitten" << newCopy;
    // Files of tools/make-crafted-entries.py.
    QTest::newRow("container of four bytes") << "short.xqz" << "ist abgeschnitten" << newCopy;
    QTest::newRow("200 MB of blanks in a value") << "long-version.xqz" << "mehr als 16 MB" << beyond;
    QTest::newRow("a tag of 2,000 attributes") << "attributes.xqz" << "mehr als 64 Attribute" << beyond;
    QTest::newRow("2.1 million figures of one sheet") << "many-uebung.xqz" << "als 1 Skarols haben können" << beyond;
}

// A file the readers refuse: one box names the file and gives the reason,
// where a compressed file gave a box about a damaged file that might still
// be read, then a second about a BDR/Kuras entry. Nothing is stored.
void TestImportRoad::refusedFileTellsOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QString file = m_folders.home().path(name);
    if (name == QLatin1String("text.xls")) {
        QVERIFY(XmlFixture::save(file, "Meldung: Anna Adler\n"));
    } else if (name.endsWith(QLatin1String(".xls"))) {
        const QString damaged = WorkbookFixture::damagedOnce();
        QVERIFY(!damaged.isEmpty());
        file = damaged + QLatin1Char('/') + name;
    } else if (name == QLatin1String("bomb.xlsx")) {
        const QString made = WorkbookFixture::madeOnce(QStringLiteral("make-workbooks.py"), {QStringLiteral("bomb")});
        QVERIFY(!made.isEmpty());
        file = made + QLatin1Char('/') + name;
    } else if (name.endsWith(QLatin1String(".xlsx"))) {
        file = entryWorkbook(name);
        QVERIFY(!file.isEmpty());
    } else if (name == QLatin1String("position-31.xml") || name == QLatin1String("ohne-verein.xml")) {
        QFile plain(entryFile(m_folders.home(), QStringLiteral("meldung.xml"), {starter("Anna Adler")}, ruleYear(window)));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QByteArray text = plain.readAll();
        if (name == QLatin1String("position-31.xml"))
            text.replace("<LaufendeNummer>2</LaufendeNummer>", "<LaufendeNummer>31</LaufendeNummer>");
        else
            text.replace("<Verein>RSV Alpha</Verein>", "");
        QVERIFY(XmlFixture::save(file, text));
    } else if (name == QLatin1String("entities.xml")) {
        QByteArray entities = "<!DOCTYPE Meldung [<!ENTITY a0 \"aaaaaaaaaa\">";
        for (int i = 1; i < 6; ++i)
            entities += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(i).arg(QStringLiteral("&a%1;").arg(i - 1).repeated(10)).toLatin1();
        QFile plain(entryFile(m_folders.home(), QStringLiteral("meldung.xml"),
                              {starter("Anna Adler"), starter("Bea Berg")}, ruleYear(window)));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QByteArray text = plain.readAll();
        text.replace("<Meldung>", entities + "]>\n<Meldung>");
        text.replace("<SKName>Bea Berg</SKName>", "<SKName>&a5;</SKName>");
        QVERIFY(XmlFixture::save(file, text));
    } else if (QStringList{"short.xqz", "long-version.xqz", "attributes.xqz", "many-uebung.xqz"}.contains(name)) {
        const QString crafted = CraftedFixture::madeOnce();
        QVERIFY(!crafted.isEmpty());
        file = crafted + QLatin1Char('/') + name;
    } else {
        QFile plain(entryFile(m_folders.home(), QStringLiteral("meldung.xml"),
                              {starter("Anna Adler"), starter("Bea Berg")}, ruleYear(window)));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray text = plain.readAll();
        // qCompress writes the container's layout: the length, then zlib.
        QByteArray container = qCompress(text, 9);
        if (name == QLatin1String("zu-gross.xqz"))
            qToBigEndian<quint32>(XqzFile::MaxTextSize + 1, container.data());
        else if (name == QLatin1String("zu-lang.xqz"))
            qToBigEndian<quint32>(quint32(text.size() / 2), container.data());
        else
            container.chop(container.size() / 2);
        QVERIFY(XmlFixture::save(file, container));
    }
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(files.accepted, 1);
    for (const char *table : {"vereine", "sportler", "Teams", "starter"})
        QCOMPARE(rowCount(window.db, table), 0);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    const QString text = dialogs.lastText();
    QVERIFY2(text.contains(QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(file))), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Es wurde nichts gespeichert")), qPrintable(text));
    // and what to do about it
    QVERIFY2(text.contains(advice), qPrintable(text));
}

void TestImportRoad::deeplyNestedFederationFileIsImported_data()
{
    QTest::addColumn<bool>("nested");
    QTest::newRow("as written") << false;
    QTest::newRow("nested 200 deep") << true;
}

// A federation registration with 200 elements nested inside its root,
// which ended the program when its reader recursed per level, is read like
// the same file as written: its club, person and sheet are stored alike.
// The file is of an older rule year; accepted, the run goes on with every
// sheet in its editor, and the sheet saved there is the file's.
void TestImportRoad::deeplyNestedFederationFileIsImported()
{
    QFETCH(bool, nested);
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes); // the file's rule year is not the installed one
    QStringList editors;
    dialogs.onDialog = [&](QDialog *dialog) {
        editors << QLatin1String(dialog->metaObject()->className());
        auto *sheet = qobject_cast<ACSheetEdit *>(dialog);
        return sheet && sheet->save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    Window window;
    const QString plain = m_folders.home().path(QStringLiteral("verband.xml"));
    QVERIFY(XmlFixture::save(
        plain, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kunstradmeldung><Hauptversion>17</Hauptversion>"
               "<VereinMeldung>RSV Alpha</VereinMeldung><Wettbewerb><Wettbewerbsname>Pokal</Wettbewerbsname>"
               "<Wettbewerbsdatum>2022-06-12</Wettbewerbsdatum><Wettbewerbsort>Hof</Wettbewerbsort>"
               "<Veranstalter>RSV</Veranstalter></Wettbewerb><Verantwortlich><VornameVerantwortlich>Erika"
               "</VornameVerantwortlich><NachnameVerantwortlich>Muster</NachnameVerantwortlich>"
               "<EmailVerantwortlich>erika@example.org</EmailVerantwortlich></Verantwortlich><Starter><Kopf>"
               "<Disziplin>1er Kunstradsport Schülerinnen</Disziplin><Startername>Anna Adler</Startername>"
               "<VereinStarter>RSV Alpha</VereinStarter><Verband>BDR</Verband><Aufgestellt>2.00</Aufgestellt>"
               "</Kopf><Sportler><Vorname>Anna</Vorname><Nachname>Adler</Nachname><UCIId>10012345678</UCIId>"
               "<Gebdat>2004-03-05</Gebdat><Nation>GER</Nation><Geschlecht>w</Geschlecht></Sportler><Uebungen>"
               "<Uebung><Reihenfolge>1</Reihenfolge><Nr>1101a</Nr></Uebung><Uebung><Reihenfolge>2</Reihenfolge>"
               "<Nr>1105a</Nr></Uebung></Uebungen></Starter></Kunstradmeldung>\n"));
    const QString crafted = CraftedFixture::madeOnce(plain);
    QVERIFY(!crafted.isEmpty());
    FileDialogAnswer files(nested ? crafted + QStringLiteral("/nested.xml") : plain, false);
    window.Import();

    QCOMPARE(files.accepted, 1);
    QStringList shown;
    for (const DialogRequest &request : dialogs.requests)
        shown << request.text;
    QCOMPARE(texts(dialogs, QMessageBox::Critical), QStringList());
    QCOMPARE(editors, QStringList{QStringLiteral("ACSheetEdit")});
    QueryResult stored;
    QVERIFY(window.db.query("SELECT vereine.Name, sportler.Vorname, sportler.Nachname FROM sportler "
                            "JOIN vereine ON vereine.ID = sportler.Verein;",
                            stored));
    QCOMPARE(stored.rows, (QList<QStringList>{{"RSV Alpha", "Anna", "Adler"}}));
    QCOMPARE(rowCount(window.db, "vereine"), 1);
    QVERIFY(window.db.query("SELECT starter.SkName, vereine.Name, starter.u0, starter.u1, starter.u2 FROM starter "
                            "JOIN vereine ON vereine.ID = starter.Verein;",
                            stored));
    QCOMPARE(stored.rows, (QList<QStringList>{{"Anna Adler", "RSV Alpha", "1101a", "1105a", ""}}));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>1 neue</b> Sportler übernommen"))
                 && dialogs.lastText().contains(QStringLiteral("<b>1 neue</b> Skarols übernommen")),
             qPrintable(shown.join(QStringLiteral("\n---\n"))));
}

void TestImportRoad::workbookOfStyledTemplatesReadWhole_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::newRow("summary asked first") << true;
    QTest::newRow("straight run") << false;
}

// A workbook of 60 entry sheets, each with 1,200 template rows of styled
// empty cells (37 MB unpacked), lost entries and took the rule year of
// another sheet, without a word: the summary counts all 60 entries, every
// club and person is stored, and the rule year asked about is the 2020 of
// the first sheet's A1.
void TestImportRoad::workbookOfStyledTemplatesReadWhole()
{
    QFETCH(bool, interactive);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = entryWorkbook(QStringLiteral("styled-entries.xlsx"));
    QVERIFY(!file.isEmpty());
    const bool sameYear = ruleYear(window).endsWith(QLatin1String("2020"));
    if (interactive)
        dialogs.enqueue(QMessageBox::No);  // the summary: seen, nothing stored
    else if (!sameYear)
        dialogs.enqueue(QMessageBox::No);  // the file's rule year is not the installed one
    FileDialogAnswer files(file, interactive);
    window.Import();

    QCOMPARE(files.accepted, 1);
    QCOMPARE(texts(dialogs, QMessageBox::Critical), QStringList());
    if (interactive) {
        QCOMPARE(dialogs.count(), 1);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("60 Sportler<br>60 Starter")), qPrintable(dialogs.lastText()));
        return;
    }
    QCOMPARE(rowCount(window.db, "vereine"), 60);
    QCOMPARE(rowCount(window.db, "sportler"), 60);
    if (!sameYear) {
        const QStringList asked = texts(dialogs, QMessageBox::Question);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("Reglement von: <b>2020</b>")), qPrintable(asked.first()));
    }
    const QString report = dialogs.lastText();
    QVERIFY2(report.contains(QStringLiteral("<b>60 neue</b> Vereine übernommen")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("<b>60 neue</b> Sportler übernommen")), qPrintable(report));
}

void TestImportRoad::logoutAtAQuestionStoresNothing_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("wayOut"); // the user leaves the import instead
    QTest::newRow("a few sheets") << 3 << false;
    // Enough for the run's progress dialog.
    QTest::newRow("sheets with a progress dialog") << 100 << false;
    QTest::newRow("the way out of the question") << 3 << true;
    QTest::newRow("the way out, sheets with a progress dialog") << 100 << true;
}

// The session ends (logout: SIGTERM) while the real box asks whether the
// file's club is one of three similar stored clubs, or the user presses
// the box's way out, "Import abbrechen" (Escape answers No there, as it
// did). The box closes, and with it the import: nothing more is asked, and
// nothing of the file is stored; the user who left is told so.
void TestImportRoad::logoutAtAQuestionStoresNothing()
{
    QFETCH(int, sheets);
    QFETCH(bool, wayOut);
    Window window;
    for (const char *name : {"RSV Alphaville", "RSV Alphaberg", "RSV Alphatal"}) {
        Club similar;
        similar.setName(QString::fromLatin1(name));
        QVERIFY(window.db.insertVerein(similar) > 0);
    }
    QStringList starters;
    for (int i = 0; i < sheets; ++i)
        starters << starter(QStringLiteral("Anna%1 Adler").arg(i));
    const QString file = entryFile(m_folders.home(), QStringLiteral("abmelden.xml"), starters, ruleYear(window));
    QuitSignals::install();
    TestSupport::RealBoxes boxes;
    QStringList shown;
    bool escapeSaysNo = false;
    boxes.whenShown = [&](QMessageBox *box) {
        shown << box->text();
        if (shown.size() > 1)
            return;
        if (!wayOut) {
            std::raise(SIGTERM);
            return;
        }
        escapeSaysNo = box->escapeButton() == box->button(QMessageBox::No);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QStringLiteral("Import abbrechen"))
                button->click();
        }
    };
    FileDialogAnswer files(file, false);
    window.Import();
    if (!wayOut) {
        QVERIFY(QuitSignals::received());
        undoQuit();
    }

    QCOMPARE(files.accepted, 1);
    QCOMPARE(shown.size(), wayOut ? 2 : 1);
    QVERIFY2(shown.first().contains(QStringLiteral("sehr ähnlich")), qPrintable(shown.first()));
    if (wayOut) {
        QVERIFY(escapeSaysNo);
        QVERIFY2(shown.last().contains(QStringLiteral("abgebrochen")), qPrintable(shown.last()));
    }
    QCOMPARE(rowCount(window.db, "vereine"), 3);
    QCOMPARE(rowCount(window.db, "sportler"), 0);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
}

void TestImportRoad::wayOutOfEveryQuestion_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("asks");
    QTest::addColumn<QList<int>>("stored"); // clubs, persons, sheets after the way out

    // In the address phase nothing of the file is stored.
    QTest::newRow("similar club") << "similar club" << "sehr ähnlich" << QList<int>{3, 0, 0};
    QTest::newRow("changes of a stored club") << "changed club" << "Änderungen" << QList<int>{1, 1, 1};
    // Later no sheet: the addresses stay, as at the progress dialog's cancel.
    QTest::newRow("rule year") << "rule year" << "Reglement" << QList<int>{1, 2, 0};
    // The sheets stored before the question are taken back.
    QTest::newRow("sheet stored under another name") << "duplicate" << "exisitiert bereits" << QList<int>{1, 3, 1};
}

// Each question of an import offers the way out that the progress dialog's
// cancel gives, beside its own answers. Taken, it ends the import: nothing
// more is asked, the user is told, and no sheet of the run stays stored.
void TestImportRoad::wayOutOfEveryQuestion()
{
    QFETCH(QString, question);
    QFETCH(QString, asks);
    QFETCH(QList<int>, stored);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QStringList starters{starter(QStringLiteral("Bea Berg")), starter(QStringLiteral("Cora Clau"))};
    QString year = ruleYear(window);
    if (question == QLatin1String("similar club")) {
        for (const char *name : {"RSV Alphaville", "RSV Alphaberg", "RSV Alphatal"}) {
            Club similar;
            similar.setName(QString::fromLatin1(name));
            QVERIFY(window.db.insertVerein(similar) > 0);
        }
    } else if (question == QLatin1String("rule year")) {
        year = QStringLiteral("01.01.2016");
    } else {
        FileDialogAnswer first(entryFile(m_folders.home(), QStringLiteral("erste.xml"),
                                         {starter(QStringLiteral("Anna Adler"))}, year),
                               false);
        window.Import();
        QCOMPARE(rowCount(window.db, "starter"), 1);
    }
    if (question == QLatin1String("changed club")) {
        Club club;
        QVERIFY(window.db.getVerein(club, 1).found());
        club.Verband = QStringLiteral("WRV");
        QVERIFY(window.db.updateVerein(club));
    }
    if (question == QLatin1String("duplicate"))
        starters << starter(QStringLiteral("Anna Adler"));
    const QString file = entryFile(m_folders.home(), QStringLiteral("ausweg.xml"), starters, year,
                                   [](QByteArray &bytes) {
                                       const QByteArray name("<SKName>Anna Adler</SKName>");
                                       if (bytes.contains(name))
                                           bytes.replace(name, QStringLiteral("<SKName>Anna Kür</SKName>").toUtf8());
                                   });
    const int before = dialogs.count();
    // Every box is answered as the user would, but the one asked about
    // takes the way out.
    struct WayOut : DialogHandler
    {
        TestSupport::ScriptedDialogs &dialogs;
        QString asks;
        int offered = 0;
        int takenAt = -1;
        WayOut(TestSupport::ScriptedDialogs &d, const QString &a) : dialogs(d), asks(a) {}
        QMessageBox::StandardButton answer(const DialogRequest &request) override
        {
            offered += request.buttons.testFlag(QMessageBox::Abort) ? 1 : 0;
            if (takenAt < 0 && request.text.contains(asks)) {
                dialogs.requests.append(request);
                takenAt = dialogs.count();
                return QMessageBox::Abort;
            }
            return dialogs.answer(request);
        }
        int run(QDialog *dialog) override { return dialogs.run(dialog); }
    } wayOut(dialogs, asks);
    Dialogs::setHandler(&wayOut);
    FileDialogAnswer files(file, false);
    window.Import();
    Dialogs::setHandler(&dialogs);

    QCOMPARE(files.accepted, 1);
    QVERIFY2(wayOut.takenAt > before, "the question was not asked");
    // Every box up to the way out offered it; after it only the one that
    // tells the user, which offers none.
    QCOMPARE(wayOut.offered, wayOut.takenAt - before);
    QCOMPARE(dialogs.count(), wayOut.takenAt + 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    QCOMPARE((QList<int>{rowCount(window.db, "vereine"), rowCount(window.db, "sportler"),
                         rowCount(window.db, "starter")}),
             stored);
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
}

namespace {

// One entry of its own club for each name, clubs no stored club resembles.
QStringList startersOfClubs(int count)
{
    QStringList starters;
    for (int i = 0; i < count; ++i)
        starters << starter(QStringLiteral("Anna%1 Adler").arg(i))
                        .replace(QStringLiteral("RSV Alpha"), QStringLiteral("Radsport Ort%1").arg(i, 3, 10, QLatin1Char('0')));
    return starters;
}

// Stored clubs, none of them like the file's.
bool storeOtherClubs(AddressDB &db, int count)
{
    for (int i = 0; i < count; ++i) {
        Club club;
        club.setName(QStringLiteral("Kunstrad Verein %1").arg(QChar(QLatin1Char('A' + i % 26))) + QString::number(i));
        if (db.insertVerein(club) <= 0)
            return false;
    }
    return true;
}

// As many clubs stored as the file named brings, one entry for each: every
// new club is compared with every stored one. The file's path, empty when
// it could not be made.
QString fileOfOtherClubs(Window &window, const TestSupport::TempDir &home, const QString &name, int clubs)
{
    if (!storeOtherClubs(window.db, clubs))
        return QString();
    return entryFile(home, name, startersOfClubs(clubs), window.reglement.ruleVersion());
}

} // namespace

// The address phase, each new club compared with each stored one, shows
// its progress, lets the windows be painted and can be cancelled there:
// nothing of the file is stored then.
void TestImportRoad::addressPhaseShowsProgress()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const int clubs = 150;
    const QString file = fileOfOtherClubs(window, m_folders.home(), QStringLiteral("vereine.xml"), clubs);
    QVERIFY(!file.isEmpty());
    CancelAtAThird progress(false, MeldeImportDialog::Clubs);
    FileDialogAnswer files(file, false);
    window.Import();

    QCOMPARE(files.accepted, 1);
    QVERIFY2(progress.cancelledAt >= clubs / 3 && progress.cancelledAt < clubs,
             qPrintable(QString::number(progress.cancelledAt)));
    QVERIFY(progress.loopTurnedInPhase);
    QCOMPARE(rowCount(window.db, "vereine"), clubs);
    QCOMPARE(rowCount(window.db, "sportler"), 0);
    QCOMPARE(rowCount(window.db, "starter"), 0);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
}

// The log is kept below its bound through an import that compares every
// new club with every stored one (here with a bound small for the test),
// and still holds the import's last lines.
void TestImportRoad::debugLogStaysBelowItsBound()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const int clubs = 100;
    const QString file = fileOfOtherClubs(window, m_folders.home(), QStringLiteral("protokoll.xml"), clubs);
    QVERIFY(!file.isEmpty());
    const QString log = m_folders.home().path(QStringLiteral("Tessro2008.log"));
    const qint64 bound = 16 * 1024;
    QVERIFY(installDebugLog(log));
    setDebugLogBound(bound);
    qint64 largest = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] { largest = qMax(largest, QFileInfo(log).size()); });
    watch.start(0);
    FileDialogAnswer files(file, false);
    window.Import();
    qWarning("the import has ended");
    watch.stop();
    largest = qMax(largest, QFileInfo(log).size());
    setDebugLogBound(DefaultDebugLogBound);
    qInstallMessageHandler(nullptr);

    QCOMPARE(rowCount(window.db, "starter"), clubs);
    QVERIFY2(largest <= bound, qPrintable(QString::number(largest)));
    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(text.startsWith("------------ Warning older lines of this log were dropped"), text.left(200).constData());
    QVERIFY(text.endsWith("Warning the import has ended\n"));
}

QTEST_MAIN(TestImportRoad)
#include "TestImportRoad.moc"
