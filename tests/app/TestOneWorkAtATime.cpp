// One work at a time, through the program's window: while a long work runs
// (a delete of ticked sheets, a print, an export, an import, a backup, the
// check of all sheets), whatever the window offers (every menu entry,
// button, shortcut and list row, found from the window itself), a second
// start's handed-over file and the window's close, each fired inside the
// work's first turn and again once its dialog shows, neither runs inside
// it nor changes what it works on. Judged by what is stored and written
// and by what reached the window, never by time.

#include "app/DalvoMainWindow.h"
#include "db/DalvoDB.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "editors/WettkampfEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "registration/MeldeListeDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "DatabaseFixture.h"
#include "FileDialogAnswer.h"
#include "FilledPanel.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "PdfTools.h"
#include "ProgramFileAnswer.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "WindowActions.h"
#include "../exchange/XmlFixture.h"
#include "../net/UrlRecorder.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
    using TessroAppWindow::toolsMenu;
};

enum Work { Delete, Print, Export, Import, Backup, CheckAll };
// Where in the work the second thing comes: in its first turn, before its
// dialog shows, or once the dialog shows.
enum Moment { FirstTurn, DialogShown };

// The sheets of the must-show rows; a walk sets a larger figure.
int mustShowSheets()
{
    const int set = qEnvironmentVariableIntValue("TESSRO_ONE_WORK_SHEETS");
    return set > 0 ? set : 300;
}

// The sheets ticked in the sheet list in front, the club registering and a
// competition named: every output's road runs its full length.
DalvoMainWindow *tickedPanel(Window &window, int sheets)
{
    DalvoMainWindow *panel = FilledPanel::filled(window, window.db, sheets);
    if (panel)
        panel->tabWidget()->setCurrentWidget(panel->sheetList());
    return panel;
}

QAction *entryWithId(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

QAction *fileEntry(Window &window, QKeySequence::StandardKey key)
{
    for (QAction *action : window.fileMenu->actions()) {
        if (action->shortcut() == QKeySequence(key))
            return action;
    }
    return nullptr;
}

// An entry file whose riders and sheets are none of entryFile's (a second
// club's entries); empty when it was not written.
QString otherEntryFile(const QString &file, int sheets, const QString &ruleYear)
{
    if (XmlFixture::entryFile(file, sheets, ruleYear).isEmpty())
        return QString();
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = written.readAll().replace("Anna", "Berta");
    written.close();
    return XmlFixture::save(file, bytes) ? file : QString();
}

// Accepts each import file dialog the program shows with the next file of
// the list: the first import's, then a handed-over one's (which comes with
// its file chosen, for the user to confirm).
class ImportAnswers
{
public:
    explicit ImportAnswers(const QStringList &files) : m_files(files)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<DateiDialog *>(QApplication::activeModalWidget());
            if (!dialog || m_files.isEmpty())
                return;
            dialog->setFilename(m_files.takeFirst());
            dialog->accept();
        });
        m_poll.start(20);
    }

private:
    QStringList m_files;
    QTimer m_poll;
};

// The distinct sheet names of the fixture in an exported file.
int namesIn(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(in.readAll());
    QSet<QString> names;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Anna\\d+")).globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(0));
    return names.size();
}

// At the work's first turn, the second thing, fired from a call the turn
// delivers, as a click or a handed-over file arrives in a turn; at
// DialogShown the first turn is held until the work's dialog is due, so
// that it shows before the call comes.
class SecondThing
{
public:
    SecondThing(Moment moment, std::function<void()> fire) : m_moment(moment), m_fire(std::move(fire))
    {
        LongWork::setTurnObserver([this](LongWork &work) { atTurn(work); });
    }
    ~SecondThing() { LongWork::setTurnObserver(nullptr); }

    // Whether the second thing came while the work ran.
    bool firedInWork = false;
    // After the first firing, a stop of the work at a later turn.
    std::function<void(LongWork &)> later;

private:
    void atTurn(LongWork &work)
    {
        if (m_fired) {
            if (later)
                later(work);
            return;
        }
        m_fired = true;
        // The work's dialog shows at this turn once the work is old enough,
        // before the call below is delivered.
        if (m_moment == DialogShown) {
            QElapsedTimer age;
            age.start();
            while (age.elapsed() < 600)
                QThread::msleep(20);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                const bool shown = dialog && dialog->isVisible();
                firedInWork = LongWork::current() && LongWork::inTurn() && shown == (m_moment == DialogShown);
                m_fire();
            },
            Qt::QueuedConnection);
    }

    const Moment m_moment;
    const std::function<void()> m_fire;
    bool m_fired = false;
};

} // namespace

class TestOneWorkAtATime : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingElseDuringAWork_data();
    void nothingElseDuringAWork();
    void openDuringADelete_data();
    void openDuringADelete();
    void secondOutputDuringAnOutput_data();
    void secondOutputDuringAnOutput();
    void handOverDuringAnImport_data();
    void handOverDuringAnImport();
};

void TestOneWorkAtATime::init()
{
    ProgramWindowTest::init();
    QSettings().setValue(QStringLiteral("MailSeparator"), QChar(QLatin1Char(',')));
    QSettings().setValue(QStringLiteral("MailAttach"), QStringLiteral("attach="));
}

void TestOneWorkAtATime::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
    ProgramWindowTest::cleanup();
}

void TestOneWorkAtATime::nothingElseDuringAWork_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("moment");
    const struct
    {
        const char *name;
        Work work;
    } works[] = {{"delete of the ticked sheets", Delete}, {"print", Print},   {"export", Export},
                 {"import", Import},                     {"backup", Backup}, {"check of all sheets", CheckAll}};
    for (const auto &work : works) {
        QTest::newRow(qPrintable(QStringLiteral("%1, first turn").arg(QLatin1String(work.name))))
            << int(work.work) << int(FirstTurn);
        QTest::newRow(qPrintable(QStringLiteral("%1, dialog shown").arg(QLatin1String(work.name))))
            << int(work.work) << int(DialogShown);
    }
}

// Every trigger the window offers, the hand-over of a file and the
// window's close, inside a long work: none reaches the window, the work's
// result is whole, the window stays, and the handed-over file is imported
// whole once the work is over.
void TestOneWorkAtATime::nothingElseDuringAWork()
{
    QFETCH(int, work);
    QFETCH(int, moment);
    constexpr int Sheets = 3 * LongWork::MaxStepsPerTurn;
    constexpr int HandedOver = 20;
    TestSupport::ScriptedDialogs dialogs;
    const TestSupport::TempDir out;
    UrlRecorder mails;
    mails.opens = false;
    Window window;
    QVERIFY(window.showSettled());
    DalvoMainWindow *panel = tickedPanel(window, work == Import ? 0 : Sheets);
    QVERIFY(panel);
    const QString handedOverFile =
        otherEntryFile(out.path(QStringLiteral("zweite.xml")), HandedOver, window.reglement.ruleVersion());
    QVERIFY(!handedOverFile.isEmpty());
    const QString pdf = out.path(QStringLiteral("druck.pdf"));
    PdfPrinterChoice printer(pdf);
    const QString exported = out.path(QStringLiteral("export.xml"));
    const QString backup = out.path(QStringLiteral("Sicherung.ldb"));
    const QString importFile =
        XmlFixture::entryFile(out.path(QStringLiteral("erste.xml")), Sheets, window.reglement.ruleVersion());
    dialogs.onDialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(work == Backup ? backup : exported);
        if (work == Export)
            files->findChild<DalvoDBSelector *>()->setCurrentId(FormatXml);
        files->done(QDialog::Accepted);
        return files->result();
    };
    // Every question of the works is answered Ja (the delete's).
    for (int i = 0; i < 10; ++i)
        dialogs.enqueue(QMessageBox::Yes);

    const QList<WindowTrigger> triggers = WindowActions::triggersOf(&window);
    QVERIFY(triggers.size() > 30);
    WindowActions::Reached reached(triggers);
    int closesRefused = 0;
    SecondThing second(Moment(moment), [&] {
        reached.counting = true;
        for (const WindowTrigger &trigger : triggers)
            WindowActions::fire(trigger, &window);
        window.windowHandle()->close();
        closesRefused += window.isVisible() ? 1 : 0;
        window.close();
        closesRefused += window.isVisible() ? 1 : 0;
        window.processImportRequest({handedOverFile});
        reached.counting = false;
    });
    ImportAnswers files(work == Import ? QStringList{importFile, handedOverFile} : QStringList{handedOverFile});
    {
        switch (work) {
        case Delete: panel->delSelected(); break;
        case Print: panel->printAll(); break;
        case Export: panel->slotExport(); break;
        case Import: fileEntry(window, QKeySequence::Open)->trigger(); break;
        case Backup: fileEntry(window, QKeySequence::Save)->trigger(); break;
        case CheckAll: entryWithId(window.toolsMenu, 203)->trigger(); break;
        }
    }
    QVERIFY(second.firedInWork);
    QVERIFY2(reached.names.isEmpty(), qPrintable(reached.names.join(QStringLiteral(", "))));
    QCOMPARE(closesRefused, 2);
    QVERIFY(window.isVisible());
    switch (work) {
    case Delete: break;
    case Print: QCOMPARE(PdfTools::pageCount(pdf), Sheets); break;
    case Export: QCOMPARE(namesIn(exported), Sheets); break;
    case Import: QCOMPARE(TestSupport::rowCount(window.db, "starter"), Sheets); break;
    case Backup: {
        MeldeListeDB copy;
        QVERIFY(copy.open(backup, true));
        QCOMPARE(TestSupport::rowCount(copy, "starter"), Sheets);
        break;
    }
    case CheckAll: break;
    }
    // The handed-over file comes after the work, whole.
    const int before = work == Delete ? 0 : Sheets;
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::rowCount(window.db, "starter"), before + HandedOver,
                              TestSupport::LongWaitMs);
}

void TestOneWorkAtATime::openDuringADelete_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("first turn, the menu entry clicked") << int(FirstTurn) << true;
    QTest::newRow("dialog shown, the menu entry clicked") << int(DialogShown) << true;
    QTest::newRow("first turn, the entry's command run") << int(FirstTurn) << false;
}

// "Datei > Öffnen" of another database (a byte copy, as a backup is)
// during a delete of the ticked sheets: the copy keeps every sheet, the
// delete takes all it was asked for in the file it began in. The command
// run past the window's input is refused with a word.
void TestOneWorkAtATime::openDuringADelete()
{
    QFETCH(int, moment);
    QFETCH(bool, byMenu);
    const int sheets = mustShowSheets();
    TestSupport::ScriptedDialogs dialogs;
    const TestSupport::TempDir out;
    Window window;
    QVERIFY(window.showSettled());
    DalvoMainWindow *panel = tickedPanel(window, sheets);
    QVERIFY(panel);
    const QString original = window.db.fileName();
    const QString copy = out.path(QStringLiteral("Kopie.ldb"));
    QVERIFY(QFile::copy(original, copy));
    QAction *open = entryWithId(window.fileMenu, 12);
    QVERIFY(open);
    dialogs.onDialog = chooseFile(copy);
    dialogs.enqueue(QMessageBox::Yes);
    const int boxesBefore = dialogs.count();
    SecondThing second(Moment(moment), [&] {
        if (byMenu)
            WindowActions::fire(WindowTrigger{QString(), open, nullptr, nullptr, nullptr}, &window);
        else
            open->trigger();
    });
    panel->delSelected();
    QVERIFY(second.firedInWork);
    QCOMPARE(window.db.fileName(), original);
    QCOMPARE(TestSupport::rowCount(window.db, "starter"), 0);
    QCOMPARE(dialogs.dialogsRun, 0);
    MeldeListeDB opened;
    QVERIFY(opened.open(copy, true));
    QCOMPARE(TestSupport::rowCount(opened, "starter"), sheets);
    if (!byMenu) {
        bool told = false;
        for (int i = boxesBefore; i < dialogs.count(); ++i)
            told = told || dialogs.requests.at(i).text.contains(QStringLiteral("solange eine andere Arbeit läuft"));
        QVERIFY(told);
    }
}

void TestOneWorkAtATime::secondOutputDuringAnOutput_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("moment");
    QTest::newRow("print, first turn") << true << int(FirstTurn);
    QTest::newRow("print, dialog shown") << true << int(DialogShown);
    QTest::newRow("export, first turn") << false << int(FirstTurn);
    QTest::newRow("export, dialog shown") << false << int(DialogShown);
}

// A second "Drucken" or "Export..." clicked during a print or an export
// neither runs inside it nor changes its output: a page per sheet, every
// sheet in the file once.
void TestOneWorkAtATime::secondOutputDuringAnOutput()
{
    QFETCH(bool, print);
    QFETCH(int, moment);
    const int sheets = mustShowSheets();
    TestSupport::ScriptedDialogs dialogs;
    const TestSupport::TempDir out;
    Window window;
    QVERIFY(window.showSettled());
    DalvoMainWindow *panel = tickedPanel(window, sheets);
    QVERIFY(panel);
    const QString pdf = out.path(QStringLiteral("druck.pdf"));
    PdfPrinterChoice printer(pdf);
    const QString exported = out.path(QStringLiteral("export.xml"));
    int exportDialogs = 0;
    dialogs.onDialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        ++exportDialogs;
        files->setFilename(exported);
        files->findChild<DalvoDBSelector *>()->setCurrentId(FormatXml);
        files->done(QDialog::Accepted);
        return files->result();
    };
    const QList<WindowTrigger> triggers = WindowActions::triggersOf(panel);
    WindowActions::Reached reached(triggers);
    SecondThing second(Moment(moment), [&] {
        reached.counting = true;
        for (const WindowTrigger &trigger : triggers) {
            if (trigger.button)
                WindowActions::fire(trigger, &window);
        }
        reached.counting = false;
    });
    if (print)
        panel->printAll();
    else
        panel->slotExport();
    QVERIFY(second.firedInWork);
    QVERIFY2(reached.names.isEmpty(), qPrintable(reached.names.join(QStringLiteral(", "))));
    if (print) {
        QCOMPARE(PdfTools::pageCount(pdf), sheets);
    } else {
        QCOMPARE(exportDialogs, 1);
        QCOMPARE(namesIn(exported), sheets);
    }
}

void TestOneWorkAtATime::handOverDuringAnImport_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("first turn") << int(FirstTurn) << false;
    QTest::newRow("dialog shown") << int(DialogShown) << false;
    QTest::newRow("first turn, the first import cancelled") << int(FirstTurn) << true;
    QTest::newRow("dialog shown, the first import cancelled") << int(DialogShown) << true;
}

// A second start's file handed over during an import is imported after it,
// whole; a cancel of the first import leaves it stored.
void TestOneWorkAtATime::handOverDuringAnImport()
{
    QFETCH(int, moment);
    QFETCH(bool, cancelFirst);
    const int sheets = mustShowSheets();
    constexpr int HandedOver = 50;
    TestSupport::ScriptedDialogs dialogs;
    const TestSupport::TempDir out;
    Window window;
    QVERIFY(window.showSettled());
    const QString first =
        XmlFixture::entryFile(out.path(QStringLiteral("erste.xml")), sheets, window.reglement.ruleVersion());
    const QString handed =
        otherEntryFile(out.path(QStringLiteral("zweite.xml")), HandedOver, window.reglement.ruleVersion());
    QVERIFY(!first.isEmpty() && !handed.isEmpty());
    bool cancelled = false;
    SecondThing second(Moment(moment), [&] { window.processImportRequest({handed}); });
    second.later = [&](LongWork &work) {
        // Once the first import stores its sheets.
        if (cancelFirst && !cancelled && work.label() == MeldeImportDialog::phaseText(MeldeImportDialog::Sheets)) {
            cancelled = true;
            work.cancel();
        }
    };
    ImportAnswers files({first, handed});
    fileEntry(window, QKeySequence::Open)->trigger();
    QVERIFY(second.firedInWork);
    QCOMPARE(cancelled, cancelFirst);
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::rowCount(window.db, "starter"), (cancelFirst ? 0 : sheets) + HandedOver,
                              TestSupport::LongWaitMs);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("neue</b> Skarols")), qPrintable(dialogs.lastText()));
}

QTEST_MAIN(TestOneWorkAtATime)
#include "TestOneWorkAtATime.moc"
