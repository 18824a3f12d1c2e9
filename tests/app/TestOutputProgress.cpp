// The main panel's print, preview, export in every format and e-mail of
// many score sheets through the program's window, judged by the runner's
// counted work: every phase from the collecting of the sheets on turns the
// event loop within a bounded number of sheets and of database rows; a
// cancel at a turn of any phase stops the work at once, leaves no file
// under the chosen name (an earlier file stays as it was) and says so in
// one box; the program's end there stops it without a word. The preview
// shows the pages the PDF has, and paging it costs the pages shown. The
// session's end (logout: SIGTERM) during a print or a preview ends the run
// the ordinary way and lets go of the database's lock, in a run of its own
// (the test program started again as a child that works as the program
// does).

#include "db/DatabaseLock.h"
#include "app/DalvoMainWindow.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "FilledPanel.h"
#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "OpenedPreview.h"
#include "PdfTools.h"
#include "ProgramRun.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "TurnBounds.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "widgets/DalvoComboBox.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "platform/QuitSignals.h"
#include "print/PreviewPageView.h"
#include "print/PrintPreview.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDBSelector.h"
#include "../exchange/XmlFixture.h"
#include "../net/UrlRecorder.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QtTest>

#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSettings>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

const char *const ChildMode = "TESSRO_TEST_OUTPUT_CHILD";

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

// What a user does at the progress of an output: a cancel at the first
// turn of the phase whose label holds the word, or the session ends there
// (logout: SIGTERM; or the program's end asked for); or nothing. It notes
// the labels shown at the turns and the steps done after the stop.
class RunnerWatch
{
public:
    // Hold: another program takes the database (hold is called).
    enum Action { Watch, Cancel, Logout, End, Hold };

    explicit RunnerWatch(Action action = Watch, const QString &at = QString())
    {
        LongWork::resetCounters();
        LongWork::setTurnObserver([this, action, at](LongWork &work) {
            const QString text = work.text();
            if (labels.isEmpty())
                previewAtFirstTurn = previewExists();
            labels << text;
            if (action == Watch || stopped || !text.contains(at))
                return;
            stopped = true;
            m_stepsAtStop = LongWork::counters().steps;
            if (action == Cancel)
                work.cancel();
            else if (action == Hold)
                hold();
            else if (action == Logout)
                std::raise(SIGTERM);
            else
                ProgramEnd::request();
        });
    }
    ~RunnerWatch() { LongWork::setTurnObserver(nullptr); }
    RunnerWatch(const RunnerWatch &) = delete;
    RunnerWatch &operator=(const RunnerWatch &) = delete;

    qint64 stepsAfterStop() const { return stopped ? LongWork::counters().steps - m_stepsAtStop : 0; }
    // The phases in the order they were shown: for each label the first
    // of the words it holds, once for a row of labels of the same phase.
    QStringList phases(const QStringList &words) const
    {
        QStringList seen;
        for (const QString &label : labels) {
            for (const QString &word : words) {
                if (!label.contains(word))
                    continue;
                if (seen.isEmpty() || seen.constLast() != word)
                    seen << word;
                break;
            }
        }
        return seen;
    }

    QStringList labels;
    std::function<void()> hold;
    bool stopped = false;
    // A preview window had been built by the first turn.
    bool previewAtFirstTurn = false;

private:
    static bool previewExists()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](QWidget *widget) { return qobject_cast<PrintPreview *>(widget) != nullptr; });
    }

    qint64 m_stepsAtStop = 0;
};

// The application object quits at a logout; the test program goes on.
void undoQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    ProgramEnd::forget();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray fileHash(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

// The chosen file before an output: none, or an earlier file that must
// come out of the output as it was. Its hash goes to before; false when
// the earlier file could not be written.
bool placeEarlier(const QString &file, bool earlier, QByteArray *before)
{
    if (earlier) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write("earlier") != 7 || !out.flush())
            return false;
    }
    *before = fileHash(file);
    return true;
}

// The roads of the output box, with the output chosen and the file's
// format where it writes one.
enum Road { Print, Preview, PdfExport, XmlExport, XqzExport, KurasExport, Mail, FormPrint, FormPreview };

int outputOf(int road)
{
    return road == FormPrint || road == FormPreview ? 4 : 1;
}

int formatOf(int road)
{
    switch (road) {
    case PdfExport: return FormatPdf;
    case XqzExport: return FormatCompressedXml;
    case KurasExport: return FormatKurasXml;
    default: return FormatXml;
    }
}

bool writesFile(int road)
{
    return road != Preview && road != FormPreview;
}

// The road's command on the panel; a preview it opens is handed to look.
void runRoad(DalvoMainWindow *panel, int road, const std::function<void(PrintPreview *)> &look)
{
    switch (road) {
    case Print:
    case FormPrint: panel->printAll(); break;
    case Preview:
    case FormPreview: OpenedPreview::lookAt([panel] { panel->previewAll(); }, look); break;
    case Mail: panel->slotEmail(); break;
    default: panel->slotExport(); break;
    }
}

// The words of the phases' labels, in their order on the road.
QStringList phasesOf(int road)
{
    switch (road) {
    case Print: return {"gelesen", "gedruckt"};
    case Preview: return {"gelesen", "Vorschau wird vorbereitet: Skarol"};
    case FormPrint:
    case FormPreview: return {"gelesen", "Meldebogen"};
    case PdfExport: return {"gelesen", "Meldebogen", "gedruckt"};
    default: return {"gelesen", "exportiert"};
    }
}

// The words that tell the phases apart, the more particular first.
const QStringList PhaseWords{"gelesen", "Vorschau wird vorbereitet: Skarol", "Meldebogen", "gedruckt",
                             "exportiert"};

// The most database rows the output reads between two turns of the event
// loop: a turn's sheets and what a sheet's reads take.
constexpr qint64 MostRowsBetweenTurns = 2000;

// Arguments: the database, the rulebook, the entry file, the road ("print"
// or "preview") and the PDF file. Imports the file, ticks its sheets and
// runs the road from the event loop with the signal at its first turn,
// as the program does it: the signals taken, the database's lock held and
// let go of at the end. Tells "ended" at the end.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const bool preview = qstrcmp(argv[4], "preview") == 0;
    return ProgramRun::asProgram(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), [&](MeldeListeDB &db, ReglementDB &rules) {
            TestSupport::ScriptedDialogs dialogs;
            MeldeImportDialog import(false);
            if (!import.importFile(QString::fromLocal8Bit(argv[3]), FormatXmlAny, &db, &rules))
                return 5;
            DalvoMainWindow panel(nullptr, &db, &rules);
            panel.show();
            QApplication::processEvents();
            if (!FilledPanel::tickAll(&panel, db, 100))
                return 6;
            PdfPrinterChoice printer(QString::fromLocal8Bit(argv[5]));
            const int boxes = dialogs.count();
            RunnerWatch progress(RunnerWatch::Logout, preview ? QStringLiteral("Vorschau") : QStringLiteral("gedruckt"));
            if (preview)
                panel.previewAll();
            else
                panel.printAll();
            std::printf("stopped: %d, steps after the signal: %d, boxes: %d\n", int(progress.stopped),
                        int(progress.stepsAfterStop()), dialogs.count() - boxes);
            return 0;
        });
}

} // namespace

class TestOutputProgress : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyPhaseUnderTheRunner_data();
    void everyPhaseUnderTheRunner();
    void everyFormatWrittenInSteps_data();
    void everyFormatWrittenInSteps();
    void stopLeavesNoFile_data();
    void stopLeavesNoFile();
    void fullDiskLeavesNoFile_data();
    void fullDiskLeavesNoFile();
    void previewShowsThePrintedPages();
    void pagingCostsThePagesShown_data();
    void pagingCostsThePagesShown();
    void logoutEndsTheRun_data();
    void logoutEndsTheRun();
    void heldDatabaseLeavesNoFile_data();
    void heldDatabaseLeavesNoFile();

private:
    // The panel of the window with sheets of one rider each of the
    // registering club stored and ticked; none when that failed.
    DalvoMainWindow *filledPanel(Window &window, int sheets, int choice = 1)
    {
        return FilledPanel::filled(window, window.db, sheets, choice);
    }
};

void TestOutputProgress::init()
{
    ProgramWindowTest::init();
    // Mail set up already: no first-use notice comes with the e-mail entry.
    QSettings().setValue(QStringLiteral("MailSeparator"), QChar(QLatin1Char(',')));
    QSettings().setValue(QStringLiteral("MailAttach"), QStringLiteral("attach="));
}

void TestOutputProgress::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    ProgramWindowTest::cleanup();
}

void TestOutputProgress::everyPhaseUnderTheRunner_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("print") << int(Print);
    QTest::newRow("preview") << int(Preview);
    QTest::newRow("entry form print") << int(FormPrint);
    QTest::newRow("entry form preview") << int(FormPreview);
    QTest::newRow("PDF export") << int(PdfExport);
    QTest::newRow("own XML export") << int(XmlExport);
    QTest::newRow("XQZ export") << int(XqzExport);
    QTest::newRow("federation XML export") << int(KurasExport);
    QTest::newRow("e-mail") << int(Mail);
}

// From the click on, each phase turns the event loop within a bounded
// number of sheets and of database rows, and the output is whole.
void TestOutputProgress::everyPhaseUnderTheRunner()
{
    QFETCH(int, road);
    const int sheets = 3 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, outputOf(road));
    QVERIFY(panel);
    const TestSupport::TempDir out;
    const QString file = out.path(writesFile(road) && road != Print && road != FormPrint ? QStringLiteral("meldung")
                                                                                          : QStringLiteral("out.pdf"));
    FilledPanel::answerExport(dialogs, file, formatOf(road));
    UrlRecorder mails;
    PdfPrinterChoice printer(file);
    int previewPages = 0;
    RunnerWatch watch;
    runRoad(panel, road, [&](PrintPreview *preview) { previewPages = preview->previewWidget()->pageCount(); });
    const LongWork::Counters counters = LongWork::closedCounters();
    QVERIFY2(dialogs.lastText().isEmpty() || !dialogs.lastText().contains(QStringLiteral("fehl")),
             qPrintable(dialogs.lastText()));
    // The runner turns from the click on: the preview window is built
    // under it, not before it.
    QVERIFY(!watch.labels.isEmpty());
    QVERIFY(!watch.previewAtFirstTurn);
    QCOMPARE(watch.phases(PhaseWords), phasesOf(road));
    QVERIFY2(counters.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn,
             qPrintable(QString::number(counters.mostStepsBetweenTurns)));
    QVERIFY2(counters.mostUnitsBetweenTurns <= MostRowsBetweenTurns,
             qPrintable(QString::number(counters.mostUnitsBetweenTurns)));
    QCOMPARE(TestSupport::freedOutOfBound(counters), QString());
    switch (road) {
    case Print: QCOMPARE(PdfTools::pageCount(file), sheets); break;
    case PdfExport: QVERIFY2(PdfTools::pageCount(panel->exportedFile()) > sheets, qPrintable(panel->exportedFile())); break;
    case FormPrint: QVERIFY(PdfTools::pageCount(file) > 1); break;
    case Preview: QCOMPARE(previewPages, sheets); break;
    case FormPreview: QVERIFY(previewPages > 1); break;
    case Mail: QCOMPARE(mails.opened.size(), 1); Q_FALLTHROUGH();
    default:
        QVERIFY2(QFileInfo(panel->exportedFile()).size() > (road == XqzExport ? 1000 : sheets * 100),
                 qPrintable(panel->exportedFile()));
    }
}

// Every format the export offers but PDF, whose file Qt's engine writes
// itself a page per step of the print (the rows above bound them).
void TestOutputProgress::everyFormatWrittenInSteps_data()
{
    QTest::addColumn<int>("format");
    for (const FormatEntry *format = DateiDialog::exportFormats; format->label; ++format) {
        if (format->code != FormatPdf)
            QTest::newRow(format->label) << format->code;
    }
}

// A file of each format is written a turn's entries at a time: the
// runner's counters see every byte of it, never more than their bound
// between two turns, the end of the file included.
void TestOutputProgress::everyFormatWrittenInSteps()
{
    QFETCH(int, format);
    constexpr int sheets = 600;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, 1);
    QVERIFY(panel);
    const TestSupport::TempDir out;
    FilledPanel::answerExport(dialogs, out.path(QStringLiteral("meldung")), format);
    LongWork::resetCounters();
    panel->slotExport();
    const LongWork::Counters counted = LongWork::closedCounters();
    const qint64 size = QFileInfo(panel->exportedFile()).size();
    QVERIFY2(size > 0, qPrintable(dialogs.lastText()));
    // Large enough that a writer taking it whole is seen.
    QVERIFY2(counted.bytes > 2 * TestSupport::MostFileBytesBetweenTurns, qPrintable(QString::number(counted.bytes)));
    QCOMPARE(TestSupport::fileBytesOutOfBound(size, counted), QString());
}

void TestOutputProgress::stopLeavesNoFile_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("earlierFile");
    const int cancel = RunnerWatch::Cancel;
    QTest::newRow("print to PDF, cancel collecting") << int(Print) << "gelesen" << cancel << false;
    QTest::newRow("print to PDF, cancel printing") << int(Print) << "gedruckt" << cancel << false;
    QTest::newRow("print to PDF over an earlier file") << int(Print) << "gedruckt" << cancel << true;
    QTest::newRow("entry form print, cancel") << int(FormPrint) << "Meldebogen" << cancel << false;
    QTest::newRow("preview, cancel collecting") << int(Preview) << "gelesen" << cancel << false;
    QTest::newRow("preview, cancel preparing") << int(Preview) << "Vorschau wird vorbereitet: Skarol" << cancel
                                               << false;
    QTest::newRow("entry form preview, cancel") << int(FormPreview) << "Meldebogen" << cancel << false;
    QTest::newRow("PDF export, cancel collecting") << int(PdfExport) << "gelesen" << cancel << false;
    QTest::newRow("PDF export over an earlier file") << int(PdfExport) << "Meldebogen" << cancel << true;
    QTest::newRow("own XML export, cancel") << int(XmlExport) << "exportiert" << cancel << false;
    QTest::newRow("own XML export over an earlier file") << int(XmlExport) << "exportiert" << cancel << true;
    QTest::newRow("XQZ export, cancel") << int(XqzExport) << "exportiert" << cancel << false;
    QTest::newRow("federation XML export, cancel") << int(KurasExport) << "exportiert" << cancel << false;
    QTest::newRow("e-mail, cancel") << int(Mail) << "exportiert" << cancel << false;
    QTest::newRow("print to PDF, logout") << int(Print) << "gedruckt" << int(RunnerWatch::Logout) << false;
    QTest::newRow("own XML export, program's end") << int(XmlExport) << "exportiert" << int(RunnerWatch::End)
                                                   << false;
    QTest::newRow("federation XML export, program's end collecting")
        << int(KurasExport) << "gelesen" << int(RunnerWatch::End) << false;
}

// A stop at a turn of any phase: no step after it, no preview, no file
// under the chosen name (an earlier one is as it was) and no draft; one box
// says so after a cancel, none at the program's end.
void TestOutputProgress::stopLeavesNoFile()
{
    QFETCH(int, road);
    QFETCH(QString, at);
    QFETCH(int, action);
    QFETCH(bool, earlierFile);
    const int sheets = 2 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, outputOf(road));
    QVERIFY(panel);
    const TestSupport::TempDir out;
    const QString file = out.path(QStringLiteral("meldung.out"));
    QByteArray before;
    QVERIFY(placeEarlier(file, earlierFile, &before));
    const int boxes = dialogs.count();
    if (action == RunnerWatch::Logout)
        QuitSignals::install();
    FilledPanel::answerExport(dialogs, file, formatOf(road));
    UrlRecorder mails;
    PdfPrinterChoice printer(file);
    int opened = 0;
    {
        RunnerWatch watch(RunnerWatch::Action(action), at);
        runRoad(panel, road, [&](PrintPreview *) { ++opened; });
        if (action == RunnerWatch::Logout) {
            QVERIFY(QuitSignals::received());
            undoQuit();
        }
        QVERIFY2(watch.stopped, qPrintable(watch.labels.join(QLatin1Char('\n')) + dialogs.lastText()));
        QCOMPARE(watch.stepsAfterStop(), 0);
    }
    const bool ends = action != RunnerWatch::Cancel;
    ProgramEnd::forget();
    QCOMPARE(opened, 0);
    QCOMPARE(mails.opened.size(), 0);
    QCOMPARE(filesIn(out.path()), earlierFile ? QStringList{QStringLiteral("meldung.out")} : QStringList());
    QCOMPARE(fileHash(file), before);
    QCOMPARE(panel->exportedFile(), QString());
    QVERIFY2(dialogs.count() == boxes + (ends ? 0 : 1), qPrintable(dialogs.lastText()));
    if (!ends)
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("abgebrochen")), qPrintable(dialogs.lastText()));
}

void TestOutputProgress::fullDiskLeavesNoFile_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("own XML export") << int(XmlExport) << false;
    QTest::newRow("own XML export over an earlier file") << int(XmlExport) << true;
    QTest::newRow("federation XML export") << int(KurasExport) << false;
    QTest::newRow("PDF export over an earlier file") << int(PdfExport) << true;
    QTest::newRow("print to PDF") << int(Print) << false;
}

// A disk that fills up half way through the writing: one box says so, and
// no file is left, or the earlier one as it was, and no draft.
void TestOutputProgress::fullDiskLeavesNoFile()
{
    QFETCH(int, road);
    QFETCH(bool, earlierFile);
    const QString folder = m_folders.home().path(QStringLiteral("small"));
    TestSupport::SmallDisk disk(folder, 64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const int sheets = 2 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, outputOf(road));
    QVERIFY(panel);
    const QString file = folder + QStringLiteral("/meldung.out");
    QByteArray before;
    QVERIFY(placeEarlier(file, earlierFile, &before));
    const int boxes = dialogs.count();
    FilledPanel::answerExport(dialogs, file, formatOf(road));
    PdfPrinterChoice printer(file);
    runRoad(panel, road, [](PrintPreview *) {});
    QCOMPARE(filesIn(folder), earlierFile ? QStringList{QStringLiteral("meldung.out")} : QStringList());
    QCOMPARE(fileHash(file), before);
    QCOMPARE(panel->exportedFile(), QString());
    QVERIFY2(dialogs.count() > boxes && dialogs.lastText().contains(QStringLiteral("kein Platz")),
             qPrintable(dialogs.lastText()));
}

// The entry form of many entries breaks its pages where the printer does:
// the preview counts the pages the PDF has.
void TestOutputProgress::previewShowsThePrintedPages()
{
    // The screen breaks a page a line later than the printer now and then:
    // at this size the pages differ by one.
    const int sheets = 3000;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, 4);
    QVERIFY(panel);
    int previewPages = 0;
    OpenedPreview::lookAt([&] { panel->previewAll(); },
                          [&](PrintPreview *preview) { previewPages = preview->previewWidget()->pageCount(); });
    const TestSupport::TempDir out;
    const QString pdf = out.path(QStringLiteral("meldung.pdf"));
    PdfPrinterChoice printer(pdf);
    panel->printAll();
    QVERIFY(previewPages > 10);
    QCOMPARE(previewPages, PdfTools::pageCount(pdf));
}

void TestOutputProgress::pagingCostsThePagesShown_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("sheets");
    QTest::newRow("score sheets") << 1 << PrintPreview::WindowPages * 3 + 10;
    QTest::newRow("entry form") << 4 << 4000;
}

// Going beyond the window of pages paints the pages of the new window,
// not the document; the pages shown are those of the whole document, and
// no more than the window is kept.
void TestOutputProgress::pagingCostsThePagesShown()
{
    QFETCH(int, choice);
    QFETCH(int, sheets);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, choice);
    QVERIFY(panel);
    const int boxes = dialogs.count();
    int pages = 0;
    QList<qint64> steps;
    QList<int> kept;
    QList<int> shown;
    QList<int> wanted;
    OpenedPreview::lookAt([&] { panel->previewAll(); },
                          [&](PrintPreview *preview) {
                              PreviewPageView *view = preview->previewWidget();
                              pages = view->pageCount();
                              wanted = {pages, 1, pages / 2 + PrintPreview::WindowPages / 2, 2};
                              for (int page : qAsConst(wanted)) {
                                  LongWork::resetCounters();
                                  OpenedPreview::goToPage(preview, page);
                                  steps << LongWork::counters().steps;
                                  shown << view->currentPage();
                                  kept << preview->recordedPages();
                              }
                          });
    QVERIFY(pages > 2 * PrintPreview::WindowPages);
    QCOMPARE(shown, wanted);
    // The entries of a window's pages and of the page before it.
    const qint64 perPage = (sheets + pages - 1) / pages + 1;
    for (qint64 painted : qAsConst(steps))
        QVERIFY2(painted > 0 && painted <= (PrintPreview::WindowPages + 1) * perPage,
                 qPrintable(QString::number(painted)));
    for (int recorded : qAsConst(kept))
        QVERIFY2(recorded > 0 && recorded <= PrintPreview::WindowPages, qPrintable(QString::number(recorded)));
    QCOMPARE(dialogs.count(), boxes);
}

void TestOutputProgress::logoutEndsTheRun_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("print to PDF") << "print";
    QTest::newRow("preview") << "preview";
}

// The run ends the ordinary way, lets go of its lock, and writes no file.
void TestOutputProgress::logoutEndsTheRun()
{
    QFETCH(QString, road);
    const TestSupport::TempDir dir;
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    const QString database = dir.path(QStringLiteral("TessroMelde.ldb"));
    {
        MeldeListeDB fresh;
        QVERIFY(fresh.open(database, false));
    }
    const QString file = XmlFixture::entryFile(dir.path(QStringLiteral("meldung.xml")), 100, QStringLiteral("01.01.2022"));
    QVERIFY(!file.isEmpty());
    const QString pdf = dir.path(QStringLiteral("skarols.pdf"));
    const ProgramRun::Ended run =
        ProgramRun::start(ChildMode, {database, dir.path(QStringLiteral("Reglement.ldb")), file, road, pdf});
    QVERIFY2(run.finished, "the run goes on after the signal");
    const QByteArray &told = run.told;
    QVERIFY2(run.ordinary, told.constData());
    QVERIFY2(told.endsWith("stopped: 1, steps after the signal: 0, boxes: 0\nended\n"), told.constData());
    QVERIFY(!DatabaseLock::heldByAnyone(database));
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestOutputProgress::heldDatabaseLeavesNoFile_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("own XML export, held collecting") << int(XmlExport) << "gelesen" << false;
    QTest::newRow("own XML export, held writing") << int(XmlExport) << "exportiert" << false;
    QTest::newRow("own XML export over an earlier file, held writing") << int(XmlExport) << "exportiert" << true;
    QTest::newRow("print to PDF, held collecting") << int(Print) << "gelesen" << false;
    QTest::newRow("print to PDF, held printing") << int(Print) << "gedruckt" << false;
    QTest::newRow("print to PDF over an earlier file, held printing") << int(Print) << "gedruckt" << true;
}

// Another program takes the database (BEGIN EXCLUSIVE) at a turn of a
// phase: the output ends with one box that says the database is held and
// what to do, no file under the chosen name (an earlier one as it was) and
// no draft.
void TestOutputProgress::heldDatabaseLeavesNoFile()
{
    QFETCH(int, road);
    QFETCH(QString, at);
    QFETCH(bool, earlierFile);
    const int sheets = 2 * LongWork::MaxStepsPerTurn + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets, outputOf(road));
    QVERIFY(panel);
    HeldDatabaseFixture::OtherProgram other(window.db.fileName());
    const TestSupport::TempDir out;
    const QString file = out.path(QStringLiteral("meldung.out"));
    QByteArray before;
    QVERIFY(placeEarlier(file, earlierFile, &before));
    const int boxes = dialogs.count();
    FilledPanel::answerExport(dialogs, file, formatOf(road));
    PdfPrinterChoice printer(file);
    {
        RunnerWatch watch(RunnerWatch::Hold, at);
        watch.hold = [&other] { QVERIFY(other.hold()); };
        runRoad(panel, road, [](PrintPreview *) {});
        QVERIFY2(watch.stopped, qPrintable(watch.labels.join(QLatin1Char('\n'))));
    }
    QVERIFY(other.holding());
    other.release();
    QCOMPARE(filesIn(out.path()), earlierFile ? QStringList{QStringLiteral("meldung.out")} : QStringList());
    QCOMPARE(fileHash(file), before);
    QCOMPARE(panel->exportedFile(), QString());
    const QStringList told = HeldDatabaseFixture::criticalTexts(dialogs, boxes);
    QVERIFY2(told.size() == 1, qPrintable(told.join(QLatin1Char('\n')) + dialogs.lastText()));
    QVERIFY2(told.first().contains(HeldDatabaseFixture::BusyAdvice), qPrintable(told.first()));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestOutputProgress test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestOutputProgress.moc"
