// The main panel's print, PDF export and preview of many score sheets
// through the program's window: each shows its progress sheet by sheet, a
// cancel stops it at the next sheet and leaves no file under the chosen
// name (an earlier file stays as it was), and the preview keeps a window
// of pages, whatever the number of sheets. The session's end (logout:
// SIGTERM) during a print or a preview ends the run the ordinary way and
// lets go of the database's lock, in a run of its own (the test program
// started again as a child that works as the program does).

#include "db/DatabaseLock.h"
#include "app/DalvoMainWindow.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "OpenedPreview.h"
#include "PdfTools.h"
#include "ProgramRun.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "files/ProgramEnd.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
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
#include "../sheet/SheetFixture.h"

#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTreeWidget>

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

// What a user does at a print's progress dialog: a cancel as soon as it
// shows (at the first sheet), or the session ends there; or nothing. It
// notes the labels and whether the bar moved on after the cancel.
class ProgressWatch : public QObject
{
public:
    enum Action { Watch, Cancel, Logout };

    explicit ProgressWatch(Action action) : m_action(action) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    int dialogs = 0;
    QStringList labels;
    int highest = -1;
    int movedAfterStop = 0;
    bool shownWhenStopped = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::ChildAdded ? qobject_cast<QProgressDialog *>(watched) : nullptr;
        auto *bar = dialog ? dialog->findChild<QProgressBar *>() : nullptr;
        if (!bar || m_bars.contains(bar))
            return false;
        m_bars << bar;
        ++dialogs;
        connect(bar, &QProgressBar::valueChanged, this, [this, dialog](int value) {
            labels << dialog->labelText();
            highest = qMax(highest, value);
            if (m_stopped) {
                ++movedAfterStop;
                return;
            }
            if (m_action == Watch)
                return;
            m_stopped = true;
            // As after half a second of a long run.
            dialog->show();
            shownWhenStopped = dialog->isVisible();
            if (m_action == Logout)
                std::raise(SIGTERM);
            else
                dialog->cancel();
        });
        return false;
    }

private:
    const Action m_action;
    QList<QPointer<QProgressBar>> m_bars;
    bool m_stopped = false;
};

// The application object quits at a logout; the test program goes on.
void undoQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    ProgramEnd::forget();
}

QString entryFile(const QString &file, int sheets, const QString &ruleYear)
{
    QStringList starters;
    for (int i = 0; i < sheets; ++i)
        starters << XmlFixture::starter(QStringLiteral("Anna%1 Adler").arg(i), QStringLiteral("1:1101a 2:1105a"));
    const QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    return XmlFixture::save(file, bytes) ? file : QString();
}

// The sheets of the panel ticked, its registering club one of theirs, the
// score sheets chosen as the output.
bool tickAll(DalvoMainWindow *panel, MeldeListeDB &db, int sheets)
{
    const QStringList clubs = ShownRecords::stored(db, QStringLiteral("SELECT ID FROM vereine;"));
    if (clubs.isEmpty())
        return false;
    panel->clubBox()->selector()->setVerein(clubs.first().toInt());
    panel->outputChoice()->button(1)->setChecked(true);
    int ticked = 0;
    for (QTreeWidgetItemIterator it(panel->sheetList()->treeWidget()); *it; ++it, ++ticked)
        (*it)->setCheckState(0, Qt::Checked);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    return ticked == sheets;
}

// Answers the panel's export dialog (run through the dialog seam) with the
// PDF format and the file.
void answerPdfExport(TestSupport::ScriptedDialogs &dialogs, const QString &file)
{
    dialogs.onDialog = [file](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(file);
        files->findChild<DalvoDBSelector *>()->setCurrentId(FormatPdf);
        files->done(QDialog::Accepted);
        return files->result();
    };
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

enum Road { Print, Export, Preview };

// Arguments: the database, the rulebook, the entry file, the road ("print"
// or "preview") and the PDF file. Imports the file, ticks its sheets and
// runs the road from the event loop with the signal at its first sheet,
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
            if (!tickAll(&panel, db, 30))
                return 6;
            PdfPrinterChoice printer(QString::fromLocal8Bit(argv[5]));
            ProgressWatch progress(ProgressWatch::Logout);
            if (preview)
                panel.previewAll();
            else
                panel.printAll();
            std::printf("progress: %d, moved after the signal: %d\n", progress.dialogs, progress.movedAfterStop);
            return 0;
        });
}

} // namespace

class TestOutputProgress : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void printedWholeWithItsProgress();
    void previewKeepsAWindowOfPages();
    void previewCancelledWhilePreparing();
    void logoutEndsTheRun_data();
    void logoutEndsTheRun();

private:
    // The panel of the window with the sheets of a file imported and
    // ticked; none when that failed.
    DalvoMainWindow *filledPanel(Window &window, int sheets);
};

DalvoMainWindow *TestOutputProgress::filledPanel(Window &window, int sheets)
{
    const QString file = entryFile(m_folders.home().path(QStringLiteral("meldung.xml")), sheets,
                                   window.reglement.ruleVersion());
    if (file.isEmpty())
        return nullptr;
    {
        FileDialogAnswer files(file);
        window.Import();
    }
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    return panel && tickAll(panel, window.db, sheets) ? panel : nullptr;
}

void TestOutputProgress::cancelLeavesNoFile_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("logout");
    QTest::newRow("print to PDF") << int(Print) << false << false;
    QTest::newRow("print to PDF over an earlier file") << int(Print) << true << false;
    QTest::newRow("PDF export") << int(Export) << false << false;
    QTest::newRow("PDF export over an earlier file") << int(Export) << true << false;
    QTest::newRow("print to PDF, logout") << int(Print) << false << true;
}

// The cancel stops the run at the next sheet: the bar moves no further, the
// draft is gone, no file stands under the chosen name (an earlier one is
// as it was), and nobody is told of it.
void TestOutputProgress::cancelLeavesNoFile()
{
    QFETCH(int, road);
    QFETCH(bool, earlierFile);
    QFETCH(bool, logout);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, 30);
    QVERIFY(panel);
    const TestSupport::TempDir out;
    const QString pdf = out.path(QStringLiteral("skarols.pdf"));
    if (earlierFile) {
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    }
    const QByteArray before = fileHash(pdf);
    // The export asks about the competition the panel leaves empty, and
    // whether to replace the earlier file.
    const int questions = road == Export ? (earlierFile ? 2 : 1) : 0;
    for (int i = 0; i < questions; ++i)
        dialogs.enqueue(QMessageBox::Yes);
    const int boxes = dialogs.count() + questions;
    if (logout)
        QuitSignals::install();
    {
        ProgressWatch progress(logout ? ProgressWatch::Logout : ProgressWatch::Cancel);
        PdfPrinterChoice printer(pdf);
        answerPdfExport(dialogs, pdf);
        if (road == Print)
            panel->printAll();
        else
            panel->slotExport();
        if (logout) {
            QVERIFY(QuitSignals::received());
            undoQuit();
        }
        QCOMPARE(progress.dialogs, 1);
        QVERIFY(progress.shownWhenStopped);
        QCOMPARE(progress.movedAfterStop, 0);
        QVERIFY2(progress.labels.value(0).contains(QStringLiteral("Skarol 1 von 30")),
                 qPrintable(progress.labels.join('\n')));
    }
    QCOMPARE(filesIn(out.path()), earlierFile ? QStringList{QStringLiteral("skarols.pdf")} : QStringList());
    QCOMPARE(fileHash(pdf), before);
    QVERIFY2(dialogs.count() == boxes, qPrintable(dialogs.lastText()));
    QCOMPARE(panel->exportedFile(), QString());
}

// Without a cancel the same run writes every sheet, its bar going to the
// last one.
void TestOutputProgress::printedWholeWithItsProgress()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, 30);
    QVERIFY(panel);
    const TestSupport::TempDir out;
    const QString pdf = out.path(QStringLiteral("skarols.pdf"));
    ProgressWatch progress(ProgressWatch::Watch);
    PdfPrinterChoice printer(pdf);
    panel->printAll();
    QCOMPARE(PdfTools::pageCount(pdf), 30);
    QCOMPARE(progress.dialogs, 1);
    QCOMPARE(progress.highest, 29);
    QVERIFY2(progress.labels.last().contains(QStringLiteral("Skarol 30 von 30")), qPrintable(progress.labels.last()));
}

// A preview of more sheets than it keeps pages: it counts them all, shows
// its progress while it prepares them, and keeps no more than its window,
// also after going to the last page and back to the first.
void TestOutputProgress::previewKeepsAWindowOfPages()
{
    const int sheets = PrintPreview::WindowPages * 2 + 10;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, sheets);
    QVERIFY(panel);
    const int boxes = dialogs.count();
    ProgressWatch progress(ProgressWatch::Watch);
    int counted = 0;
    QList<int> kept;
    QList<int> shown;
    OpenedPreview::lookAt([&] { panel->previewAll(); },
                          [&](PrintPreview *preview) {
                              PreviewPageView *view = preview->previewWidget();
                              counted = view->pageCount();
                              kept << preview->recordedPages();
                              for (int page : {sheets, 1, sheets / 2}) {
                                  OpenedPreview::goToPage(preview, page);
                                  shown << view->currentPage();
                                  kept << preview->recordedPages();
                              }
                          });
    QCOMPARE(counted, sheets);
    QCOMPARE(shown, (QList<int>{sheets, 1, sheets / 2}));
    for (int pages : qAsConst(kept))
        QVERIFY2(pages > 0 && pages <= PrintPreview::WindowPages, qPrintable(QString::number(pages)));
    // The first preparation and one for each page beyond the window.
    QVERIFY(progress.dialogs >= 2);
    QVERIFY2(progress.labels.value(0).contains(QStringLiteral("Vorschau")), qPrintable(progress.labels.value(0)));
    QCOMPARE(dialogs.count(), boxes);
}

// A preview whose preparation is cancelled does not open, and tells
// nothing.
void TestOutputProgress::previewCancelledWhilePreparing()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    DalvoMainWindow *panel = filledPanel(window, 30);
    QVERIFY(panel);
    const int boxes = dialogs.count();
    ProgressWatch progress(ProgressWatch::Cancel);
    int opened = 0;
    OpenedPreview::lookAt([&] { panel->previewAll(); }, [&](PrintPreview *) { ++opened; });
    QCOMPARE(opened, 0);
    QCOMPARE(progress.dialogs, 1);
    QCOMPARE(progress.movedAfterStop, 0);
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
    const QString file = entryFile(dir.path(QStringLiteral("meldung.xml")), 30, QStringLiteral("01.01.2022"));
    QVERIFY(!file.isEmpty());
    const QString pdf = dir.path(QStringLiteral("skarols.pdf"));
    const ProgramRun::Ended run =
        ProgramRun::start(ChildMode, {database, dir.path(QStringLiteral("Reglement.ldb")), file, road, pdf});
    QVERIFY2(run.finished, "the run goes on after the signal");
    const QByteArray &told = run.told;
    QVERIFY2(run.ordinary, told.constData());
    QVERIFY2(told.endsWith("progress: 1, moved after the signal: 0\nended\n"), told.constData());
    QVERIFY(!DatabaseLock::heldByAnyone(database));
    QVERIFY(!QFileInfo::exists(pdf));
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
