// A work begun inside a turn of a running work, as a second click, a second
// start's file or a list read anew would begin it there, through the
// program's window: each output puts out what it was begun with, whole;
// no work's writes join the open transaction of another, so that nothing
// told stored is rolled back with another work's cancel; a walk over rows
// that changed meanwhile says so and does nothing. The session's end with
// hundreds of editors open ends the program, in a run of its own (the test
// program started again as a child that works as the program does).

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "exchange/XmlImport.h"
#include "files/LongWork.h"
#include "platform/QuitSignals.h"
#include "print/PrinterDialog.h"
#include "rulebook/ReglementDB.h"
#include "ui/WindowPlacement.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "FileDialogAnswer.h"
#include "FilledPanel.h"
#include "HeldWindow.h"
#include "PdfTools.h"
#include "ProgramRun.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"
#include "../sheet/SheetFixture.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <signal.h>

namespace {

const char *const ChildMode = "TESSRO_TEST_WORK_INSIDE_WORK_CHILD";

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

// Answers each printer dialog as a user printing into a PDF file of its
// own: print0.pdf, print1.pdf, ... in the folder.
class NumberedPrints : public PrinterDialog::Runner
{
public:
    explicit NumberedPrints(const TestSupport::TempDir &dir) : m_dir(dir)
    {
        m_previous = PrinterDialog::setRunner(this);
    }
    ~NumberedPrints() override { PrinterDialog::setRunner(m_previous); }
    NumberedPrints(const NumberedPrints &) = delete;
    NumberedPrints &operator=(const NumberedPrints &) = delete;

    int runPrintDialog(QPrintDialog *dialog) override
    {
        dialog->printer()->setOutputFileName(file(m_calls++));
        return QDialog::Accepted;
    }
    QString saveFileName(QWidget *, const QString &, const QString &start, const QString &) override { return start; }
    QString file(int call) const { return m_dir.path(QStringLiteral("print%1.pdf").arg(call)); }

private:
    const TestSupport::TempDir &m_dir;
    int m_calls = 0;
    PrinterDialog::Runner *m_previous = nullptr;
};

// Calls `inside` once, at a turn of the work whose label matches,
// once a third of its phase is done.
class AtAThird
{
public:
    AtAThird(const QRegularExpression &label, const std::function<void(LongWork &)> &inside)
    {
        LongWork::setTurnObserver([this, label, inside](LongWork &work) {
            if (called || !work.text().contains(label) || work.done() < work.total() / 3)
                return;
            called = true;
            inside(work);
        });
    }
    ~AtAThird() { LongWork::setTurnObserver(nullptr); }
    AtAThird(const AtAThird &) = delete;
    AtAThird &operator=(const AtAThird &) = delete;

    bool called = false;
};

enum Output { Print, Export };

// The entries an exported file of the own format holds; -1 when it could
// not be read.
int exportedEntries(const QString &file)
{
    XmlImport reader(file);
    return reader.Import() ? reader.entries.size() : -1;
}

// What an output put out: the pages of its PDF, or the entries of its file;
// -1 when there is no such file.
int putOut(Output output, const QString &file)
{
    if (!QFileInfo::exists(file))
        return -1;
    return output == Print ? PdfTools::pageCount(file) : exportedEntries(file);
}

void runOutput(DalvoMainWindow *panel, Output output)
{
    if (output == Print)
        panel->printAll();
    else
        panel->slotExport();
}

QStringList texts(const TestSupport::ScriptedDialogs &dialogs)
{
    QStringList found;
    for (const DialogRequest &request : dialogs.requests)
        found << request.text;
    return found;
}

// TESSRO_TEST_EDITORS: another number, to compare the end at several.
const int ChildEditors = qEnvironmentVariableIntValue("TESSRO_TEST_EDITORS") > 0 ? qEnvironmentVariableIntValue("TESSRO_TEST_EDITORS") : 500;

// Arguments: the database and the rulebook. Opens an editor for each of
// the database's sheets through the main panel, says "opened" with their
// number, and waits in the event loop for the session's end (SIGTERM).
// Ends as the program ends at the session's end: at once, without taking
// its windows apart.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int code = ProgramRun::asProgram(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), [](MeldeListeDB &db, ReglementDB &rules) {
            installProgramHooks();
            WindowPlacement::install();
            TestSupport::ScriptedDialogs dialogs;
            dialogs.enqueue(QMessageBox::Yes);
            DalvoMainWindow panel(nullptr, &db, &rules);
            panel.show();
            QApplication::processEvents();
            panel.sheetList()->selectAll(true);
            panel.sheetList()->openSelected();
            int editors = 0;
            for (QWidget *widget : QApplication::topLevelWidgets())
                editors += widget->isVisible() && qobject_cast<DalvoDialog *>(widget) ? 1 : 0;
            std::printf("opened %d\n", editors);
            std::fflush(stdout);
            QEventLoop untilTheEnd;
            untilTheEnd.exec();
            if (!QuitSignals::received())
                return 3;
            db.close();
            std::printf("ended\n");
            std::fflush(stdout);
            std::_Exit(0);
        });
    std::fflush(stdout);
    return code;
}

} // namespace

class TestWorkInsideWork : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void cleanup();
    void outputInsideOutput_data();
    void outputInsideOutput();
    void importInsideImport();
    void walkOverChangedRows_data();
    void walkOverChangedRows();
    void sessionEndWithManyEditors();
};

void TestWorkInsideWork::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramWindowTest::cleanup();
}

void TestWorkInsideWork::outputInsideOutput_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("phase");
    QTest::newRow("a print while a print collects") << int(Print) << int(Print) << "gelesen";
    QTest::newRow("a print while an export collects") << int(Export) << int(Print) << "gelesen";
    QTest::newRow("an export while an export writes") << int(Export) << int(Export) << "exportiert";
    QTest::newRow("an export while a print collects") << int(Print) << int(Export) << "gelesen";
}

// A second output called inside a turn of the first (as a second click
// would be) neither changes what the first puts out nor takes what it
// walks from under it: each file it writes holds every ticked sheet once,
// and the stored sheets stay as they were.
void TestWorkInsideWork::outputInsideOutput()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, phase);
    const int sheets = 3 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = FilledPanel::filled(window, window.db, sheets);
    QVERIFY(panel);
    const TestSupport::TempDir out;
    NumberedPrints prints(out);
    const auto exported = [&out](int call) { return out.path(QStringLiteral("export%1.xml").arg(call)); };
    FilledPanel::answerExport(dialogs, exported, FormatXml);
    const QString stored = ShownRecords::stored(window.db, QStringLiteral("SELECT ID, SkName FROM starter ORDER BY ID;")).join('\n');

    AtAThird secondClick(QRegularExpression(phase), [&](LongWork &) { runOutput(panel, Output(second)); });
    runOutput(panel, Output(first));
    QVERIFY(secondClick.called);

    // The print files in the order their dialogs were answered: the
    // second's dialog comes first where it came while the first collected.
    const bool secondAsksFirst = phase == "gelesen" && first == second;
    const QString firstFile = first == Print ? prints.file(secondAsksFirst ? 1 : 0) : exported(secondAsksFirst ? 1 : 0);
    const QString secondFile = second == Print ? prints.file(first == Print && phase != "gelesen" ? 1 : 0)
                                               : exported(first == Export && phase != "gelesen" ? 1 : 0);
    QCOMPARE(putOut(Output(first), firstFile), sheets);
    // The second is put out whole, or not at all (refused, or waiting).
    const int secondOut = putOut(Output(second), secondFile);
    QVERIFY2(secondOut == sheets || secondOut == -1, qPrintable(QString::number(secondOut)));
    QCOMPARE(ShownRecords::stored(window.db, QStringLiteral("SELECT ID, SkName FROM starter ORDER BY ID;")).join('\n'),
             stored);
}

// A file handed over by a second start while an import stores its sheets
// is never stored inside that import's transaction: where it is taken in,
// its sheets stay stored when the running import is cancelled; where not,
// its report says so. What its report tells taken over is stored.
void TestWorkInsideWork::importInsideImport()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString ruleYear = window.reglement.ruleVersion();
    QStringList many, few;
    for (int i = 0; i < 3 * LongWork::MaxStepsPerTurn; ++i)
        many << XmlFixture::starter(QStringLiteral("Erste%1 Adler").arg(i), QStringLiteral("1:1101a 2:1105a"));
    for (int i = 0; i < 5; ++i)
        few << XmlFixture::starter(QStringLiteral("Zweite%1 Berg").arg(i), QStringLiteral("1:1101a 2:1105a"));
    const auto entryFile = [&](const QString &name, const QStringList &starters) {
        QByteArray bytes =
            XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
        bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
        const QString file = m_folders.home().path(name);
        return XmlFixture::save(file, bytes) ? file : QString();
    };
    const QString firstFile = entryFile(QStringLiteral("erste.xml"), many);
    const QString secondFile = entryFile(QStringLiteral("zweite.xml"), few);
    QVERIFY(!firstFile.isEmpty() && !secondFile.isEmpty());

    auto files = std::make_unique<FileDialogAnswer>(firstFile);
    bool handedOver = false;
    const QString sheetPhase = MeldeImportDialog::phaseText(MeldeImportDialog::Sheets);
    LongWork::setTurnObserver([&](LongWork &work) {
        if (work.label() != sheetPhase || work.done() < work.total() / 3)
            return;
        if (!handedOver) {
            handedOver = true;
            files = std::make_unique<FileDialogAnswer>(secondFile);
            window.processImportRequest({secondFile});
        } else if (work.done() >= 2 * work.total() / 3) {
            work.cancel();
        }
    });
    window.processImportRequest({firstFile});
    LongWork::setTurnObserver(nullptr);
    QVERIFY(handedOver);
    // A file handed over while a work runs waits for it: its import comes
    // once the first one is over, and tells its own report.
    const auto secondReported = [&] {
        return texts(dialogs).filter(QStringLiteral("Skarols")).size() >= 2
            || !texts(dialogs).filter(QStringLiteral("andere Arbeit")).isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(secondReported(), TestSupport::LongWaitMs);

    const QStringList secondStored =
        ShownRecords::stored(window.db, QStringLiteral("SELECT SkName FROM starter WHERE SkName LIKE 'Zweite%';"));
    const QStringList reports = texts(dialogs);
    const QRegularExpression taken(QStringLiteral("<b>(\\d+) neue</b> Skarols übernommen"));
    int told = 0;
    for (const QString &report : reports)
        told += taken.match(report).captured(1).toInt();
    QVERIFY2(told == secondStored.size(), qPrintable(QStringLiteral("%1 told, %2 stored: ").arg(told).arg(secondStored.size()) + reports.join(QStringLiteral("\n---\n"))));
    QVERIFY2(secondStored.size() == few.size() || !reports.filter(QStringLiteral("andere Arbeit")).isEmpty(),
             qPrintable(reports.join(QStringLiteral("\n---\n"))));
    QCOMPARE(ImportFixture::rowCount(window.db, "starter"), secondStored.size());
}

void TestWorkInsideWork::walkOverChangedRows_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("delete") << "delete";
    QTest::newRow("edit") << "edit";
    QTest::newRow("print") << "print";
    QTest::newRow("tick all") << "tick";
}

// The list is read anew while an action walks its ticked rows: the action
// says so and does nothing with what it saw (no record deleted, no window
// opened, nothing printed).
void TestWorkInsideWork::walkOverChangedRows()
{
    QFETCH(QString, action);
    const int sheets = 3 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = FilledPanel::filled(window, window.db, sheets);
    QVERIFY(panel);
    ACSheetListing *list = panel->sheetList();
    if (action == "tick")
        list->selectAll(false);
    const TestSupport::TempDir out;
    NumberedPrints prints(out);
    dialogs.enqueue(QMessageBox::Yes);
    const int windowsBefore = QApplication::topLevelWidgets().size();

    // The walk of each: collecting the ticked rows, or ticking them.
    const QRegularExpression walk(QStringLiteral("gesammelt|gelesen|Zeile"));
    AtAThird refill(walk, [list](LongWork &) { list->fill(); });
    if (action == "delete")
        list->delSelected();
    else if (action == "edit")
        list->openSelected();
    else if (action == "print")
        panel->printAll();
    else
        list->selectAll(true);

    const QStringList told = texts(dialogs).filter(QStringLiteral("hat sich geändert"));
    QVERIFY2(told.size() == 1, qPrintable(texts(dialogs).join(QStringLiteral("\n---\n"))));
    QCOMPARE(ImportFixture::rowCount(window.db, "starter"), sheets);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    QVERIFY(!QFileInfo::exists(prints.file(0)));
}

// The session ends (logout: SIGTERM) while hundreds of editors are open on
// the program's screen: the program ends the ordinary way, and soon; its
// window system's events cost the same however many windows are open.
void TestWorkInsideWork::sessionEndWithManyEditors()
{
    const TestSupport::TempDir dir;
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, dir, SheetFixture::variant(), QStringLiteral("Reglement.ldb")));
    const QString database = dir.path(QStringLiteral("TessroMelde.ldb"));
    {
        MeldeListeDB stored;
        QVERIFY(stored.open(database, false));
        QVERIFY(FilledPanel::storeSheets(stored, ChildEditors));
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildMode), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {database, dir.path(QStringLiteral("Reglement.ldb"))});
    QVERIFY(child.waitForStarted(TestSupport::LongWaitMs));
    QByteArray told;
    QElapsedTimer opening;
    opening.start();
    // Hundreds of windows framed by a window manager take minutes to open
    // on a busy machine: a few long bounds.
    for (int waits = 0; waits < 5 && !told.contains("opened") && child.state() == QProcess::Running; ++waits) {
        child.waitForReadyRead(TestSupport::LongWaitMs);
        told += child.readAllStandardOutput();
    }
    qInfo("%d editors opened in %lld ms", ChildEditors, opening.elapsed());
    QVERIFY2(told.contains(QByteArray("opened ") + QByteArray::number(ChildEditors)), told.constData());
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(child.processId()), SIGTERM);
    const bool finished = child.waitForFinished(TestSupport::LongWaitMs);
    qInfo("the program ended %lld ms after the signal, with %d editors open", ending.elapsed(), ChildEditors);
    if (!finished)
        child.kill();
    told += child.readAllStandardOutput();
    QVERIFY2(finished, told.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(told.contains("ended"), told.constData());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestWorkInsideWork test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWorkInsideWork.moc"
