// The program as a new user meets it, through the real main window with the
// real editors, preview and dialogs: every window it opens is a window of
// its own with a title that can be closed, wholly on the screen, also the
// windows of an update from a server on this machine; and the typical road
// from the score-sheet list to a printed sheet works end to end.
//
// Run with TESSRO_FRAMED_SHOTS set on a display with a window manager, the
// preview tests also leave pictures of the whole screen, frames included.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "files/Clock.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "editors/AnsprechpartnerView.h"
#include "editors/ReglementBrowser.h"
#include "editors/SportlerEdit.h"
#include "editors/TeamEdit.h"
#include "editors/VereinEdit.h"
#include "editors/VereinView.h"
#include "editors/VereinSelector.h"
#include "editors/WettkampfEdit.h"
#include "editors/mysave.h"
#include "exchange/DateiDialog.h"
#include "net/HttpEngine.h"
#include "net/HttpUpdateChecker.h"
#include "net/NetConfig.h"
#include "net/ReleaseNotesDialog.h"
#include "platform/PlatformPaths.h"
#include "print/PrintPreview.h"
#include "ui/BaseText.h"
#include "ui/HelpViewer.h"
#include "ui/MenuText.h"
#include "widgets/ACFigureSelectionTable.h"
#include "widgets/ACSheetListing.h"
#include "widgets/AthleteSelectionTable.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DalvoDialog.h"
#include "widgets/NationSelector.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "../editors/EditorFixture.h"
#include "../net/UrlRecorder.h"
#include "LocalHttpServer.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"
#include "../widgets/ListFixture.h"
#include "Artifacts.h"
#include "PdfPrinterChoice.h"
#include "HeldWindow.h"
#include "PdfTools.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "WindowCheck.h"

#include <QtTest>

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include "print/PreviewPageView.h"
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

using TestSupport::buttonWithText;
using TestSupport::framedShots;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::decimalGroup;
    using TessroAppWindow::nameFormatGroup;
};

// Chooses the entry of a settings menu whose menu id is the action's data,
// as a click on it does.
void choose(QActionGroup *group, int menuId)
{
    for (QAction *action : group->actions()) {
        if (action->data().toInt() == menuId)
            action->trigger();
    }
}

// The texts of one column, every row at every level.
QStringList columnTexts(QTreeWidget *tree, int column)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(column);
    return texts;
}

// What the tree itself needs for the row's cell.
int cellWidth(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    return tree->sizeHintForIndex(tree->model()->index(tree->indexOfTopLevelItem(row), column)).width();
}

void shootScreen(const QString &name)
{
    QVERIFY2(TestSupport::shootScreen(name), qPrintable(name));
}

// The windows whose pictures a person looks at: where the search window
// opens, and the update's windows with their titles.
QStringList shotKinds()
{
    return {QStringLiteral("ReglementViewer"), QStringLiteral("ReleaseNotesDialog"), QStringLiteral("ProgressWindow")};
}

// A window seen while a command ran: what it is and what is wrong with it.
struct SeenWindow
{
    QString kind;
    QString title;
    QString faults;
};

// Watches for the windows a command opens. A modal one is looked at while
// it runs and then closed the way a person closes it, through its close
// button; a window that refuses is reported and dismissed. A window shown
// without a modal loop is looked at while it shows, and closed when the
// command's road has ended.
class WindowWatch : public QObject
{
public:
    WindowWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, &WindowWatch::look);
        m_timer.start(30);
        m_before = visibleWindows();
    }

    // Runs the command, waits while its road goes on (until `ended` holds,
    // when given) and closes every window it left open.
    void run(const std::function<void()> &command, const std::function<bool()> &ended = {})
    {
        m_before = visibleWindows();
        m_noted.clear();
        command();
        QCoreApplication::processEvents();
        if (ended && !waitFor(ended))
            seen.append({QStringLiteral("road"), QString(), QStringLiteral("the command's road did not end")});
        lookForShown();
        for (QWidget *widget : visibleWindows()) {
            if (m_before.contains(widget))
                continue;
            if (!m_noted.contains(widget))
                note(widget);
            widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Called with every modal window before it is closed.
    std::function<void(QWidget *)> onModal;
    QList<SeenWindow> seen;

    void note(QWidget *widget)
    {
        m_noted.append(widget);
        seen.append({QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle(),
                     TestSupport::windowFaults(widget)});
        if (framedShots() && shotKinds().contains(seen.last().kind))
            shootScreen(seen.last().kind + QStringLiteral("-framed.png"));
    }

private:
    static bool waitFor(const std::function<bool()> &ended)
    {
        QElapsedTimer waited;
        waited.start();
        while (!ended() && waited.elapsed() < TestSupport::LongWaitMs)
            QTest::qWait(20);
        return ended();
    }

    // Every shown window and every shown dialog, also one that wrongly sits
    // inside another window.
    static QList<QWidget *> visibleWindows()
    {
        QList<QWidget *> windows;
        for (QWidget *widget : QApplication::allWidgets()) {
            const bool window = widget->isWindow() && widget->windowType() != Qt::Popup
                && widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Desktop;
            if (widget->isVisible() && (window || qobject_cast<QDialog *>(widget)))
                windows.append(widget);
        }
        return windows;
    }

    // A modal dialog wrongly taken in by another window is no modal window
    // to the toolkit; it still runs its loop.
    static QWidget *modalWidget()
    {
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (!widget->isWindow() && widget->isVisible() && qobject_cast<QDialog *>(widget)
                && widget->testAttribute(Qt::WA_ShowModal))
                return widget;
        }
        return nullptr;
    }

    void look()
    {
        lookForModal();
        lookForShown();
    }

    // A window that shows only while the road goes on, as a download's
    // progress, is gone when the command returns.
    void lookForShown()
    {
        for (QWidget *widget : visibleWindows()) {
            if (!m_before.contains(widget) && !m_noted.contains(widget) && !widget->testAttribute(Qt::WA_ShowModal))
                note(widget);
        }
    }

    void lookForModal()
    {
        QWidget *modal = modalWidget();
        if (!modal || !modal->isVisible() || m_busy)
            return;
        m_busy = true;
        const int index = seen.size();
        note(modal);
        if (onModal)
            onModal(modal);
        QPointer<QWidget> window = modal;
        window->close();
        if (window && window->isVisible()) {
            seen[index].faults += QStringLiteral(" cannot be closed");
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            else
                window->hide();
        }
        m_busy = false;
    }

    QTimer m_timer;
    QList<QWidget *> m_before;
    QList<QPointer<QWidget>> m_noted;
    bool m_busy = false;
};

// Every command of the menus, submenus left out (their entries count).
void collectCommands(const QList<QAction *> &actions, QList<QAction *> *commands)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            collectCommands(action->menu()->actions(), commands);
        else
            commands->append(action);
    }
}

// Presses the release notes' "Ja": the road goes on to the download.
void acceptReleaseNotes(QWidget *modal)
{
    if (!qobject_cast<ReleaseNotesDialog *>(modal))
        return;
    if (QAbstractButton *yes = buttonWithText(modal, QStringLiteral("Ja")))
        yes->click();
}

// Every stored reference to a record that does not exist, as
// "table.column=id": persons and sheets to clubs, sheets to teams, sheets and
// teams to persons.
QStringList danglingReferences(DalvoDB &db)
{
    struct Reference
    {
        const char *table;
        const char *column;
        const char *target;
    };
    QList<Reference> references{{"sportler", "Verein", "vereine"}, {"starter", "Verein", "vereine"},
                                {"starter", "teamID", "Teams"}};
    for (const char *column : {"s0", "s1", "s2", "s3", "s4", "s5"})
        references << Reference{"starter", column, "sportler"} << Reference{"Teams", column, "sportler"};
    references << Reference{"Teams", "r1", "sportler"} << Reference{"Teams", "r2", "sportler"};
    QStringList found;
    for (const Reference &reference : qAsConst(references)) {
        const QString column = QLatin1String(reference.column);
        const QString select = QStringLiteral("SELECT %2 FROM %1 WHERE %2 > 0 AND %2 NOT IN (SELECT ID FROM %3);")
                                   .arg(QLatin1String(reference.table), column, QLatin1String(reference.target));
        for (const QString &id : ShownRecords::stored(db, select))
            found << QStringLiteral("%1.%2=%3").arg(QLatin1String(reference.table), column, id);
    }
    return found;
}

QStringList faultsOf(const QList<SeenWindow> &seen)
{
    QStringList faults;
    for (const SeenWindow &window : seen) {
        if (!window.faults.isEmpty())
            faults << window.faults;
    }
    return faults;
}

} // namespace

class TestUserRoad : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewIsAWindowOfItsOwn_data();
    void previewIsAWindowOfItsOwn();
    void everyCommandOpensAWindow();
    void typicalRoad();
    void formatChoiceReachesEveryRow();
    void spaceTicksARow();
    void columnsFitRowsThatArrive_data();
    void columnsFitRowsThatArrive();
    void currentRowFollowsItsRecord_data();
    void currentRowFollowsItsRecord();
    void rulebookPdfInEveryLanguage_data();
    void rulebookPdfInEveryLanguage();
    void teamFollowsAMemberChangedInThePersonEditor();
    void nextPersonKeepsClubAndNation_data();
    void nextPersonKeepsClubAndNation();
    void renamedClubStaysChosenEverywhere();
    void storedFormatHoldsFromTheStart_data();
    void storedFormatHoldsFromTheStart();
    void personIsNeverStoredIntoAGoneClub_data();
    void personIsNeverStoredIntoAGoneClub();
    void goneMemberOrTeamLeavesTheRecord_data();
    void goneMemberOrTeamLeavesTheRecord();
    void deletedCompetitionIsNotOutput_data();
    void deletedCompetitionIsNotOutput();

private:
    void addRecords();
    void startUpdateServer();
    int downloadOutcomes() const;
    template<class Editor>
    Editor *openFromList(DalvoDBListing *listing, int id);
    DalvoMainWindow *panel() const { return qobject_cast<DalvoMainWindow *>(m_window->centralWidget()); }
    QTreeWidgetItem *sheetRow(const QString &name) const;
    // A pair's sheet given 12.25 points and its team's best of 2.60, the
    // numbers formatMismatches looks for.
    void addPairWithPoints();
    // Where the lists and the contact view differ from the format; empty
    // when they show it.
    QString formatMismatches(bool lastNameFirst, char separator) const;
    void restartWindow();
    // Deletes the record through the Delete button under its list, as its
    // current row.
    void deleteInList(DalvoDBListing *list, int id);
    DalvoDBListing *listing(int tab) const
    {
        return qobject_cast<DalvoDBListing *>(panel()->tabWidget()->widget(tab));
    }

    TestSupport::TempDir m_home;
    TestSupport::TempDir m_certificateFolder;
    TestCertificates m_certificates;
    LocalHttpServer m_server;
    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
    QScopedPointer<Window> m_window;
    QMap<QString, int> m_sheets;
    int m_club = 0;
    int m_pair = 0;
};

void TestUserRoad::initTestCase()
{
    ProgramWindowTest::initTestCase();
    startUpdateServer();
}

// The update server on this machine, over https: a newer version with its
// notes, and an installer, sent slowly enough to be watched, whose side file
// announces another checksum, so that the road ends in the warning and the
// program keeps running. Downloads go to a home folder of the test.
void TestUserRoad::startUpdateServer()
{
    qputenv("HOME", m_home.path().toUtf8());
    QVERIFY2(m_certificates.make(m_certificateFolder.path()), qPrintable(m_certificates.error));
    m_certificates.trustCa();
    QVERIFY(m_server.start());
    m_server.setTls(m_certificates.server, m_certificates.serverKey);
    const QByteArray installer = "/ARCHIVE/" + HttpUpdateChecker::installerFileName().toUtf8();
    const QByteArray body(16 * 1024, 'x');
    m_server.route("/packageVersion.php", LocalResponse{200, "4.4.7\n"});
    m_server.route("/releaseNews.php", LocalResponse{200, "<p>Neu in 4.4.7</p>"});
    m_server.route("/download.php", LocalResponse{200, ""});
    m_server.route(installer + ".crc32",
                   LocalResponse{200, HttpUpdateChecker::installerFileName().toUtf8() + "\n"
                                          + QByteArray::number(body.size()) + "\n0\n"});
    LocalResponse slow{200, body};
    slow.chunkSize = 1024;
    slow.chunkIntervalMs = 30;
    m_server.route(installer, slow);
    NetConfig::setServerBase(m_server.base().replace(QStringLiteral("http:"), QStringLiteral("https:")));
    HttpEngine::instance()->setDelays(1, 1);
}

// The boxes that end an update's road: the download's failure or success.
int TestUserRoad::downloadOutcomes() const
{
    int count = 0;
    for (const DialogRequest &box : qAsConst(m_dialogs->requests))
        count += box.title == QLatin1String("Download") || box.title == QLatin1String("Update") ? 1 : 0;
    return count;
}

void TestUserRoad::init()
{
    ProgramWindowTest::init();
    addRecords();
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
    m_window.reset(new Window);
    QVERIFY(m_window->showSettled());
}

void TestUserRoad::cleanup()
{
    if (m_window) {
        QVERIFY(DalvoProps::setNameFormat(0));
        QVERIFY(DalvoProps::setDecimalSeparator(','));
    }
    closeWindows();
    m_window.reset();
    m_dialogs.reset();
    ProgramWindowTest::cleanup();
}

// The registering club with its contact, two athletes, a pair and two score
// sheets, one of them without figures yet.
void TestUserRoad::addRecords()
{
    MeldeListeDB db;
    const QString path = m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb");
    QVERIFY(QDir().mkpath(m_folders.paths.dataFolder()));
    QVERIFY(db.open(path, false));
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    alpha.contact.setFullName(QStringLiteral("Erika Muster"));
    alpha.contact.setEmail(QStringLiteral("info@rsv-alpha.de"));
    alpha.Nation = QStringLiteral("GER");
    const int club = db.insertVerein(alpha);
    m_club = club;
    const int anna = MeldeFixture::addPerson(db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), club, 2000, 2);
    const int bea = MeldeFixture::addPerson(db, 8, QStringLiteral("Bea"), QStringLiteral("Roth"), club, 2000, 2);
    m_pair = MeldeFixture::addTeam(db, QStringLiteral("RSV Alpha 1"), 2, {anna, bea});
    ACCompetitorData ready = MeldeFixture::sheet(QStringLiteral("Bea Roth"), 1, club, {bea});
    SheetFixture::setProgram(ready, QStringLiteral("1101a 1105a"));
    m_sheets[QStringLiteral("Bea Roth")] = db.insertACCompetitor(ready);
    ACCompetitorData empty = MeldeFixture::sheet(QStringLiteral("Anna Meier"), 1, club, {anna});
    m_sheets[QStringLiteral("Anna Meier")] = db.insertACCompetitor(empty);
    DalvoProps::instance()->setDB(&db);
    QVERIFY(DalvoProps::setDefaultClub(club));
    DalvoProps::instance()->setDB(nullptr);
}

// A double click on the record's row, in the list's tab; the editor it shows.
template<class Editor>
Editor *TestUserRoad::openFromList(DalvoDBListing *listing, int id)
{
    panel()->tabWidget()->setCurrentWidget(listing);
    QTreeWidget *list = listing->treeWidget();
    QTreeWidgetItem *row = ListFixture::rowOf(list, id);
    if (!row)
        return nullptr;
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<Editor *>(widget);
        if (editor && editor->isVisible() && editor->id() == id)
            return editor;
    }
    return nullptr;
}

QTreeWidgetItem *TestUserRoad::sheetRow(const QString &name) const
{
    return ListFixture::rowOf(panel()->sheetList()->treeWidget(), m_sheets.value(name));
}

void TestUserRoad::previewIsAWindowOfItsOwn_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("score-sheet editor") << true;
    QTest::newRow("main panel") << false;
}

// The preview opened by a Preview button: a dialog window with the title
// "Print Preview" and a close button, beside the window it came from.
void TestUserRoad::previewIsAWindowOfItsOwn()
{
    QFETCH(bool, fromEditor);
    QTreeWidgetItem *row = sheetRow(QStringLiteral("Bea Roth"));
    QVERIFY(row);
    QWidget *opener = panel();
    if (fromEditor) {
        panel()->sheetList()->treeWidget()->setCurrentItem(row);
        panel()->openSelected();
        const QList<ACSheetEdit *> shown = TestSupport::shownWindows<ACSheetEdit>();
        opener = shown.isEmpty() ? QApplication::activeWindow() : shown.last();
        QVERIFY(qobject_cast<ACSheetEdit *>(opener));
        QVERIFY(QTest::qWaitForWindowExposed(opener, TestSupport::LongWaitMs));
        m_dialogs->enqueueChoice(0); // the competition form
    } else {
        row->setCheckState(0, Qt::Checked);
    }
    const QString shot = fromEditor ? QStringLiteral("preview-from-editor-framed.png")
                                    : QStringLiteral("preview-from-panel-framed.png");
    WindowWatch watch;
    bool framed = false;
    watch.onModal = [&](QWidget *modal) {
        if (!qobject_cast<PrintPreview *>(modal))
            return;
        QVERIFY(QTest::qWaitForWindowExposed(modal, TestSupport::LongWaitMs));
        if (framedShots()) {
            // On a busy machine the preview (and its main window) may be
            // framed only after it shows: it is judged where it settles.
            framed = TestSupport::waitUntilFramed(modal);
            watch.seen.last().faults = TestSupport::windowFaults(modal);
            shootScreen(shot);
        } else {
            TestSupport::saveArtifact(modal, shot.chopped(11) + QStringLiteral(".png"));
        }
    };
    QAbstractButton *button = buttonWithText(opener, baseText(15));
    QVERIFY(button);
    watch.run([button] { button->click(); });

    QCOMPARE(watch.seen.size(), 1);
    const SeenWindow &preview = watch.seen.first();
    QCOMPARE(preview.kind, QStringLiteral("PrintPreview"));
    QCOMPARE(preview.title, baseText(15));
    QCOMPARE(preview.faults, QString());
    if (framedShots())
        QVERIFY2(framed, "the window manager drew no frame around the preview");
}

// Every command of the main window's menus and every button of the panel,
// on each of its lists: whatever window it opens is a top-level window with
// a title that can be closed.
void TestUserRoad::everyCommandOpensAWindow()
{
    UrlRecorder urls;
    QList<QAction *> commands;
    collectCommands(m_window->menuBar()->actions(), &commands);
    QVERIFY(commands.size() > 20);

    WindowWatch watch;
    watch.onModal = acceptReleaseNotes;
    m_dialogs->onDialog = [&watch](QDialog *dialog) {
        watch.note(dialog);
        return int(QDialog::Rejected);
    };
    for (QAction *command : qAsConst(commands)) {
        if (command->data().toInt() == 99 || command->isCheckable())
            continue; // quitting, and choices that open nothing
        if (QTreeWidgetItem *checked = sheetRow(QStringLiteral("Bea Roth")))
            checked->setCheckState(0, Qt::Checked);
        std::function<bool()> ended;
        const int update = command->data().toInt();
        if (update == 182 || update == 206) {
            // Both update commands lead to the server, the notes and the download.
            const int before = downloadOutcomes();
            ended = [this, before] { return downloadOutcomes() > before; };
        }
        watch.run([command] { command->trigger(); }, ended);
    }
    QTabWidget *tabs = panel()->tabWidget();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QTreeWidget *list = tabs->widget(tab)->findChild<QTreeWidget *>();
        if (list && list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
        for (QAbstractButton *button : panel()->findChildren<QAbstractButton *>()) {
            if (button->isCheckable() || !button->isVisible() || !button->isEnabled() || button->width() == 0)
                continue;
            QPointer<QAbstractButton> alive = button;
            // An earlier command may have filled the lists anew.
            if (QTreeWidgetItem *checked = sheetRow(QStringLiteral("Bea Roth")))
                checked->setCheckState(0, Qt::Checked);
            watch.run([alive] {
                if (alive)
                    alive->click();
            });
        }
    }

    QSet<QString> kinds;
    for (const SeenWindow &window : qAsConst(watch.seen))
        kinds << window.kind;
    for (const char *kind : {"PrintPreview", "HelpViewer", "ReglementViewer", "ACSheetEdit", "SportlerEdit",
                             "VereinEdit", "TeamEdit", "DateiDialog", "TeamExport", "QPrintDialog",
                             "HttpCompetitionWidget", "ReleaseNotesDialog", "ProgressWindow"})
        QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
    const QStringList faults = faultsOf(watch.seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    for (const DialogRequest &box : qAsConst(m_dialogs->requests))
        QVERIFY2(!Dialogs::boxTitle(box).trimmed().isEmpty(), qPrintable(QStringLiteral("a box without title: ") + box.text));
}

// Double click on the sheet, figures typed into its table, check, save,
// preview and print into a PDF file that is read back.
void TestUserRoad::typicalRoad()
{
    QTreeWidget *list = panel()->sheetList()->treeWidget();
    QTreeWidgetItem *row = sheetRow(QStringLiteral("Anna Meier"));
    QVERIFY(row);
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QList<ACSheetEdit *> shown = TestSupport::shownWindows<ACSheetEdit>();
    ACSheetEdit *editor = shown.isEmpty() ? nullptr : shown.last();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor, TestSupport::LongWaitMs));
    QCOMPARE(editor->id(), m_sheets.value(QStringLiteral("Anna Meier")));

    auto *table = editor->findChild<ACFigureSelectionTable *>(QStringLiteral("figureTable"));
    QVERIFY(table);
    const QStringList figures{QStringLiteral("1101a"), QStringLiteral("1105a")};
    for (int position = 0; position < figures.size(); ++position) {
        table->setCurrentCell(position, 0);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Space);
        auto *cell = table->viewport()->findChild<QComboBox *>();
        QVERIFY(cell);
        cell->lineEdit()->clear();
        QTest::keyClicks(cell->lineEdit(), figures.at(position));
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(table->item(position, 0)->text(), figures.at(position));
    }

    buttonWithText(editor, baseText(18))->click(); // check
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Testergebnis"));
    QVERIFY2(!m_dialogs->lastText().contains(QStringLiteral("FEHLER")), qPrintable(m_dialogs->lastText()));
    buttonWithText(editor, baseText(0))->click(); // save
    QVERIFY(!editor->isModified());
    ACCompetitorData stored;
    QVERIFY(m_window->db.getACCompetitor(stored, editor->id()).found());
    QCOMPARE(stored.figure(0).text(), figures.at(0));
    QCOMPARE(stored.figure(1).text(), figures.at(1));

    WindowWatch watch;
    int previewPages = 0;
    watch.onModal = [&previewPages](QWidget *modal) {
        if (auto *preview = qobject_cast<PrintPreview *>(modal))
            previewPages = preview->previewWidget()->pageCount();
    };
    m_dialogs->enqueueChoice(0);
    watch.run([editor] { buttonWithText(editor, baseText(15))->click(); });
    QCOMPARE(previewPages, 1);
    QCOMPARE(faultsOf(watch.seen), QStringList());

    const QString pdf = m_folders.home().path(QStringLiteral("Anna.pdf"));
    PdfPrinterChoice printer(pdf);
    m_dialogs->enqueueChoice(0);
    buttonWithText(editor, baseText(13))->click();
    QCOMPARE(printer.faults, QStringList());
    const QString text = PdfTools::text(pdf);
    QCOMPARE(PdfTools::pageCount(pdf), 1);
    QVERIFY2(text.contains(QStringLiteral("Anna Meier")), qPrintable(text));
    for (const QString &figure : figures)
        QVERIFY2(text.contains(figure), qPrintable(figure));
}

// The choice under Einstellungen reaches every row at once, not only the
// rows an edit refreshes afterwards.
void TestUserRoad::formatChoiceReachesEveryRow()
{
    addPairWithPoints();
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();

    choose(m_window->nameFormatGroup, 142);
    choose(m_window->decimalGroup, 147);
    QCoreApplication::processEvents();
    const QString wrong = formatMismatches(true, '.');
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestUserRoad::addPairWithPoints()
{
    MeldeListeDB &db = m_window->db;
    ACCompetitorData pair = MeldeFixture::sheet(QStringLiteral("Paar"), 2, 1, {7, 8}, 1);
    pair.given = 1225;
    QVERIFY(db.insertACCompetitor(pair) > 0);
    ACTeamData team;
    QVERIFY(db.getTeam(team, 1).found());
    team.pbBest = 260;
    QVERIFY(db.updateTeam(team));
}

QString TestUserRoad::formatMismatches(bool lastNameFirst, char separator) const
{
    const auto points = [separator](QStringList texts) {
        return texts.replaceInStrings(QStringLiteral(" "), QString())
            .replaceInStrings(QStringLiteral(","), QString(QLatin1Char(separator)))
            .replaceInStrings(QStringLiteral("."), QString(QLatin1Char(separator)));
    };
    const auto name = [lastNameFirst](const QString &first, const QString &last) {
        return lastNameFirst ? last + QStringLiteral(", ") + first : first + QLatin1Char(' ') + last;
    };
    QStringList names = columnTexts(panel()->personList()->treeWidget(), 1);
    names.sort();
    QStringList contactFields;
    if (auto *contact = panel()->entryBox()->findChild<AnsprechpartnerView *>()) {
        for (const QLineEdit *field : contact->findChildren<QLineEdit *>())
            contactFields << field->text();
    }
    QStringList faults;
    const QList<QPair<QString, QPair<QStringList, QStringList>>> views = {
        {QStringLiteral("score sheets"),
         {columnTexts(panel()->sheetList()->treeWidget(), 2).replaceInStrings(QStringLiteral(" "), QString()),
          points({QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("12.25")})}},
        {QStringLiteral("teams"),
         {columnTexts(panel()->teamList()->treeWidget(), 2).replaceInStrings(QStringLiteral(" "), QString()),
          points({QStringLiteral("2.60"), QStringLiteral("12.25")})}},
        {QStringLiteral("persons"),
         {names, QStringList({name(QStringLiteral("Anna"), QStringLiteral("Meier")),
                              name(QStringLiteral("Bea"), QStringLiteral("Roth"))})}},
        {QStringLiteral("contact"),
         {contactFields.filter(QStringLiteral("Muster")), {name(QStringLiteral("Erika"), QStringLiteral("Muster"))}}},
    };
    for (const auto &view : views) {
        if (view.second.first != view.second.second)
            faults << QStringLiteral("%1: shown %2, expected %3")
                          .arg(view.first, view.second.first.join(QLatin1Char('|')),
                               view.second.second.join(QLatin1Char('|')));
    }
    return faults.join(QLatin1Char('\n'));
}

// The user quits and starts the program again: a new process knows nothing
// of the formats until it reads them from the data database.
void TestUserRoad::restartWindow()
{
    m_window.reset();
    DalvoProps::instance()->setDB(nullptr);
    QVERIFY(!DalvoProps::setNameFormat(0)); // without a database: what a new process starts with
    m_window.reset(new Window);
    QVERIFY(m_window->showSettled());
}

// Space on the current row ticks it, and the count says so.
void TestUserRoad::spaceTicksARow()
{
    DalvoDBListing *list = panel()->personList();
    QTreeWidget *tree = list->treeWidget();
    const QString before = list->statusText();
    QVERIFY2(before.startsWith(QStringLiteral("0 ")), qPrintable(before));
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    QCoreApplication::processEvents();
    QVERIFY2(list->statusText().startsWith(QStringLiteral("1 ")), qPrintable(list->statusText()));
    QTest::keyClick(tree, Qt::Key_Space);
    QCoreApplication::processEvents();
    QCOMPARE(list->statusText(), before);
}

void TestUserRoad::columnsFitRowsThatArrive_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::newRow("person of a new club") << false;
    QTest::newRow("club renamed") << true;
}

// The club column of the person list measured at start-up fits the rows
// that come later, and a club's new, longer name.
void TestUserRoad::columnsFitRowsThatArrive()
{
    QFETCH(bool, renamed);
    MeldeListeDB &db = m_window->db;
    const QString longName = QStringLiteral("Radsportverein Wanne-Eickel 1897, Abteilung Kunstrad");
    int person = 7;
    if (renamed) {
        Club club;
        QVERIFY(db.getVerein(club, 1).found());
        club.setName(longName);
        QVERIFY(db.updateVerein(club));
    } else {
        Club club;
        club.setName(longName);
        const int id = db.insertVerein(club);
        QVERIFY(id > 0);
        Athlete carla;
        carla.setVorname(QStringLiteral("Carla"));
        carla.setNachname(QStringLiteral("Zenz"));
        carla.clubID = id;
        person = db.insertAthlete(carla);
        QVERIFY(person > 0);
    }
    QCoreApplication::processEvents();
    QTreeWidget *tree = panel()->personList()->treeWidget();
    QTreeWidgetItem *row = ListFixture::rowOf(tree, person);
    QVERIFY(row);
    QCOMPARE(row->text(3), longName);
    QVERIFY2(tree->columnWidth(3) >= cellWidth(tree, row, 3),
             qPrintable(QStringLiteral("%1 < %2").arg(tree->columnWidth(3)).arg(cellWidth(tree, row, 3))));
}

void TestUserRoad::currentRowFollowsItsRecord_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("score sheets") << 0;
    QTest::newRow("teams") << 1;
    QTest::newRow("persons") << 2;
    QTest::newRow("clubs") << 3;
}

// The first row's record changes so that it sorts last: the highlight goes
// with it, and not to the record that now stands first.
void TestUserRoad::currentRowFollowsItsRecord()
{
    QFETCH(int, tab);
    MeldeListeDB &db = m_window->db;
    Club second;
    second.setName(QStringLiteral("RV Beta"));
    QVERIFY(db.insertVerein(second) > 0);
    const int team = MeldeFixture::addTeam(db, QStringLiteral("RSV Alpha 2"), 2, {7, 8});
    QVERIFY(team > 0);
    const int pair = MeldeFixture::addSheet(db, QStringLiteral("Paar"), 2, 1, {7, 8}, 1);
    QVERIFY(pair > 0);
    QCoreApplication::processEvents();

    DalvoDBListing *list = listing(tab);
    QTreeWidget *tree = list->treeWidget();
    QTreeWidgetItem *first = tab == 1 ? ListFixture::rowOf(tree, -pair) : tree->topLevelItem(0);
    QVERIFY(first);
    tree->setCurrentItem(first);
    const int id = DalvoDBListing::rowId(first);
    const QString last = QStringLiteral("Zz");
    if (tab == 0) {
        ACCompetitorData sheet;
        QVERIFY(db.getACCompetitor(sheet, id).found());
        sheet.setName(last);
        QVERIFY(db.updateACCompetitor(sheet));
    } else if (tab == 1) {
        ACCompetitorData sheet;
        QVERIFY(db.getACCompetitor(sheet, -id).found());
        sheet.team.ID = team;
        QVERIFY(db.updateACCompetitor(sheet));
    } else if (tab == 2) {
        Athlete person;
        QVERIFY(db.getAthlete(person, id).found());
        person.setVorname(last);
        QVERIFY(db.updateAthlete(person));
    } else {
        Club club;
        QVERIFY(db.getVerein(club, id).found());
        club.setName(last);
        QVERIFY(db.updateVerein(club));
    }
    QCoreApplication::processEvents();
    QCOMPARE(list->currentId(), id);
    QTreeWidgetItem *current = tree->currentItem();
    QVERIFY(current != tree->topLevelItem(0) || tab == 1);
    if (tab == 1)
        QCOMPARE(DalvoDBListing::rowId(current->parent()), team);
}

// The rulebook window's PDF button opens the official rulebooks on the
// program's rulebook pages, in German and, once the user switched, in
// English.
void TestUserRoad::rulebookPdfInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("choice"); // the unicycle picture first, then artistic cycling
    QTest::addColumn<QString>("document");
    QTest::newRow("German, artistic cycling") << "DE" << 1 << "Reglement.pdf";
    QTest::newRow("German, unicycle") << "DE" << 0 << "Einrad.pdf";
    QTest::newRow("English, artistic cycling") << "GB" << 1 << "Reglement.pdf";
    QTest::newRow("English, unicycle") << "GB" << 0 << "Einrad.pdf";
}

void TestUserRoad::rulebookPdfInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, choice);
    QFETCH(QString, document);
    m_window->setLanguage(&language);
    m_window->showReglement();
    ReglementBrowser *browser = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !browser)
            browser = window->findChild<ReglementBrowser *>();
    }
    QVERIFY(browser);
    QAbstractButton *pdf = nullptr;
    for (QAbstractButton *button : browser->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == ReglementBrowser::tr("Öffnet das offizielle PDF-Reglement"))
            pdf = button;
    }
    QVERIFY(pdf);
    UrlRecorder urls;
    const int asked = m_dialogs->count();
    m_dialogs->enqueueChoice(choice);
    pdf->click();
    QCOMPARE(urls.opened, QList<QUrl>{QUrl(NetConfig::rulebookPagesUrl() + language + QLatin1Char('/') + document)});
    // The choice, then where a downloaded copy would be found offline.
    QCOMPARE(m_dialogs->count(), asked + 2);
    QVERIFY2(m_dialogs->lastText().contains(QDir::current().absoluteFilePath(language + QLatin1Char('/') + document)),
             qPrintable(m_dialogs->lastText()));
}

// The pair of Anna and Bea is open while Anna's birth date is first mistyped
// and then corrected in the person editor.
void TestUserRoad::teamFollowsAMemberChangedInThePersonEditor()
{
    auto *team = openFromList<TeamEdit>(panel()->teamList(), m_pair);
    QVERIFY(team);
    const int adults = team->ageClassSelector()->currentId();
    QVERIFY(adults != 0);
    auto *person = openFromList<SportlerEdit>(panel()->personList(), 7);
    QVERIFY(person);
    const int child = Clock::today().year() - 11;
    const QString typo = QString::number(child);

    QTest::keyClicks(person->licenceInput(), QStringLiteral("10012345678"));
    person->birthDateInput()->setDate(QDate(child, 6, 1));
    buttonWithText(person, baseText(0))->click();
    QVERIFY2(!person->isModified(), qPrintable(m_dialogs->lastText()));
    QCOMPARE(team->athleteTable()->item(0, 2)->text(), typo);
    QCOMPARE(team->ageClassSelector()->currentId(), 0);
    buttonWithText(team, baseText(0))->click();
    QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("<li>Keine gemeinsame Altersklasse</li>")),
             qPrintable(m_dialogs->lastText()));
    QVERIFY(team->isModified());

    person->birthDateInput()->setDate(QDate(2000, 6, 1));
    buttonWithText(person, baseText(0))->click();
    QVERIFY2(!person->isModified(), qPrintable(m_dialogs->lastText()));
    QCOMPARE(team->athleteTable()->item(0, 2)->text(), QStringLiteral("2000"));
    QCOMPARE(team->ageClassSelector()->currentId(), adults);
    buttonWithText(team, baseText(0))->click();
    QVERIFY2(!team->isModified(), qPrintable(m_dialogs->lastText()));
    ACTeamData stored;
    QVERIFY(m_window->db.getTeam(stored, m_pair).found());
    QCOMPARE(stored.ageClass, adults);
}

void TestUserRoad::nextPersonKeepsClubAndNation_data()
{
    QTest::addColumn<QString>("firstNation");
    QTest::newRow("the club's nation") << "GER";
    QTest::newRow("a nation of its own") << "SUI";
}

// Two athletes of the home club entered one after the other with "Neu".
void TestUserRoad::nextPersonKeepsClubAndNation()
{
    QFETCH(QString, firstNation);
    m_window->newSportler();
    const QList<SportlerEdit *> shown = TestSupport::shownWindows<SportlerEdit>();
    SportlerEdit *editor = shown.isEmpty() ? nullptr : shown.last();
    QVERIFY(editor);
    auto *nation = editor->findChild<NationSelector *>();
    QVERIFY(nation);
    const QStringList names{QStringLiteral("Carla"), QStringLiteral("Dana")};
    for (int person = 0; person < names.size(); ++person) {
        QCOMPARE(editor->clubSelector()->currentId(), m_club);
        QCOMPARE(nation->currentText(), QStringLiteral("GER"));
        QTest::keyClicks(editor->firstNameInput(), names.at(person));
        QTest::keyClicks(editor->lastNameInput(), QStringLiteral("Neumann"));
        editor->birthDateInput()->setDate(QDate(2001 + person, 3, 1));
        editor->findChildren<QRadioButton *>().at(1)->click();
        editor->athleteBox()->setChecked(true);
        QTest::keyClicks(editor->licenceInput(), QStringLiteral("1001234567%1").arg(person));
        if (person == 0) {
            nation->lineEdit()->selectAll();
            QTest::keyClicks(nation->lineEdit(), firstNation);
        }
        buttonWithText(editor, baseText(0))->click();
        QVERIFY2(!editor->isModified(), qPrintable(m_dialogs->lastText()));
        Athlete stored;
        QVERIFY(m_window->db.getAthlete(stored, editor->id()).found());
        QCOMPARE(stored.Vorname, names.at(person));
        QCOMPARE(stored.clubID, m_club);
        QCOMPARE(stored.Nation, person == 0 ? firstNation : QStringLiteral("GER"));
        buttonWithText(editor, menuText(1))->click();
        QCOMPARE(editor->id(), 0);
    }
}

// The club of an open person editor, an open team editor and the panel's
// club box is renamed in the club editor while another club comes first in
// the lists: every window keeps the club under its new name, and the person
// saved afterwards stays in it.
void TestUserRoad::renamedClubStaysChosenEverywhere()
{
    MeldeListeDB &db = m_window->db;
    Club first;
    first.setName(QStringLiteral("AC Erster"));
    first.Nation = QStringLiteral("GER");
    QVERIFY(db.insertVerein(first) > 0);
    QCoreApplication::processEvents();
    auto *person = openFromList<SportlerEdit>(panel()->personList(), 7);
    QVERIFY(person);
    QCOMPARE(person->clubSelector()->currentId(), m_club);
    auto *team = openFromList<TeamEdit>(panel()->teamList(), m_pair);
    QVERIFY(team);
    const QList<int> members = team->athleteTable()->values();
    const int ageClass = team->ageClassSelector()->currentId();
    QCOMPARE(panel()->clubBox()->selector()->currentId(), m_club);

    auto *clubs = qobject_cast<VereinListing *>(ShownRecords::listOf(panel(), "VereinListing"));
    QVERIFY(clubs);
    auto *clubEditor = openFromList<VereinEdit>(clubs, m_club);
    QVERIFY(clubEditor);
    QLineEdit *name = nullptr;
    for (QLineEdit *field : clubEditor->clubView()->findChildren<QLineEdit *>()) {
        if (field->text() == QLatin1String("RSV Alpha"))
            name = field;
    }
    QVERIFY(name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("RSV Zeta"));
    buttonWithText(clubEditor, baseText(0))->click();
    QVERIFY2(!clubEditor->isModified(), qPrintable(m_dialogs->lastText()));
    QCoreApplication::processEvents();

    QCOMPARE(person->clubSelector()->currentId(), m_club);
    QCOMPARE(person->clubSelector()->currentEntryText(), QStringLiteral("RSV Zeta"));
    QCOMPARE(person->athlete().clubID, m_club);
    QTest::keyClicks(person->licenceInput(), QStringLiteral("10012345678"));
    buttonWithText(person, baseText(0))->click();
    QVERIFY2(!person->isModified(), qPrintable(m_dialogs->lastText()));
    QCOMPARE(ShownRecords::stored(db, QStringLiteral("SELECT Verein FROM sportler WHERE ID = 7;")),
             QStringList{QString::number(m_club)});
    QCOMPARE(team->athleteTable()->values(), members);
    QCOMPARE(team->ageClassSelector()->currentId(), ageClass);
    QCOMPARE(panel()->clubBox()->selector()->currentId(), m_club);
    QCOMPARE(panel()->clubBox()->selector()->currentEntryText(), QStringLiteral("RSV Zeta"));
    QCOMPARE(panel()->registeringClub().ID, m_club);
    QCOMPARE(panel()->registeringClub().Name, QStringLiteral("RSV Zeta"));
    QCOMPARE(panel()->registeringClub().contact.displayName(), QStringLiteral("Erika Muster"));
}

void TestUserRoad::storedFormatHoldsFromTheStart_data()
{
    QTest::addColumn<bool>("lastNameFirst");
    QTest::addColumn<char>("separator");
    QTest::newRow("last name first, decimal point") << true << '.';
    QTest::newRow("last name first, decimal comma") << true << ',';
    QTest::newRow("first name first, decimal point") << false << '.';
}

// The formats chosen under Einstellungen show in every row from the next
// start on; an open team editor then follows the other choice as the lists do.
void TestUserRoad::storedFormatHoldsFromTheStart()
{
    QFETCH(bool, lastNameFirst);
    QFETCH(char, separator);
    addPairWithPoints();
    if (QTest::currentTestFailed())
        return;
    choose(m_window->nameFormatGroup, lastNameFirst ? 142 : 141);
    choose(m_window->decimalGroup, separator == '.' ? 147 : 146);

    restartWindow();
    QCOMPARE(m_window->nameFormatGroup->checkedAction()->data().toInt(), lastNameFirst ? 142 : 141);
    QCOMPARE(m_window->decimalGroup->checkedAction()->data().toInt(), separator == '.' ? 147 : 146);
    QString wrong = formatMismatches(lastNameFirst, separator);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    auto *team = openFromList<TeamEdit>(panel()->teamList(), m_pair);
    QVERIFY(team);
    const auto shownByTeam = [team] {
        return QStringList{team->athleteTable()->item(0, 1)->text(), team->athleteTable()->item(1, 1)->text(),
                           team->bestPointsInput()->text()};
    };
    const auto expected = [](bool lastFirst, char mark) {
        return lastFirst ? QStringList{QStringLiteral("Meier, Anna"), QStringLiteral("Roth, Bea"),
                                       QStringLiteral("2") + QLatin1Char(mark) + QStringLiteral("60")}
                         : QStringList{QStringLiteral("Anna Meier"), QStringLiteral("Bea Roth"),
                                       QStringLiteral("2") + QLatin1Char(mark) + QStringLiteral("60")};
    };
    QCOMPARE(shownByTeam(), expected(lastNameFirst, separator));

    const char other = separator == '.' ? ',' : '.';
    choose(m_window->nameFormatGroup, lastNameFirst ? 141 : 142);
    choose(m_window->decimalGroup, other == '.' ? 147 : 146);
    QCoreApplication::processEvents();
    wrong = formatMismatches(!lastNameFirst, other);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(shownByTeam(), expected(!lastNameFirst, other));
    QCOMPARE(team->team().pbBest, quint16(260));
}

void TestUserRoad::deleteInList(DalvoDBListing *list, int id)
{
    panel()->tabWidget()->setCurrentWidget(list);
    list->flushUpdates();
    QTreeWidgetItem *row = ListFixture::rowOf(list->treeWidget(), id);
    QVERIFY(row);
    list->treeWidget()->setCurrentItem(row);
    m_dialogs->enqueue(QMessageBox::Yes);
    buttonWithText(panel(), baseText(3))->click();
    QCoreApplication::processEvents();
    QVERIFY2(!ListFixture::rowOf(list->treeWidget(), id), qPrintable(m_dialogs->lastText()));
}

void TestUserRoad::personIsNeverStoredIntoAGoneClub_data()
{
    QTest::addColumn<bool>("merged");
    QTest::newRow("club deleted") << false;
    QTest::newRow("club merged into another") << true;
}

// A new person's club is deleted in the main window, or merged away in the
// club editor, before the person is saved: the club box goes empty and Save
// asks for another club instead of storing the gone one's id.
void TestUserRoad::personIsNeverStoredIntoAGoneClub()
{
    QFETCH(bool, merged);
    MeldeListeDB &db = m_window->db;
    Club gamma;
    gamma.setName(QStringLiteral("RV Gamma"));
    gamma.Nation = QStringLiteral("GER");
    const int gone = db.insertVerein(gamma);
    QVERIFY(gone > 0);
    QCoreApplication::processEvents();

    m_window->newSportler();
    const QList<SportlerEdit *> shown = TestSupport::shownWindows<SportlerEdit>();
    SportlerEdit *person = shown.isEmpty() ? nullptr : shown.last();
    QVERIFY(person);
    QComboBox *clubs = person->clubSelector()->comboBox();
    clubs->setCurrentIndex(clubs->findText(QStringLiteral("RV Gamma")));
    QCOMPARE(person->athlete().clubID, gone);
    QTest::keyClicks(person->firstNameInput(), QStringLiteral("Carla"));
    QTest::keyClicks(person->lastNameInput(), QStringLiteral("Neumann"));
    person->birthDateInput()->setDate(QDate(2001, 3, 1));
    person->findChildren<QRadioButton *>().at(1)->click();
    person->athleteBox()->setChecked(true);
    QTest::keyClicks(person->licenceInput(), QStringLiteral("10012345670"));

    auto *clubList = qobject_cast<VereinListing *>(ShownRecords::listOf(panel(), "VereinListing"));
    QVERIFY(clubList);
    if (merged) {
        auto *clubEditor = openFromList<VereinEdit>(clubList, gone);
        QVERIFY(clubEditor);
        QLineEdit *name = nullptr;
        for (QLineEdit *field : clubEditor->clubView()->findChildren<QLineEdit *>()) {
            if (field->text() == QLatin1String("RV Gamma"))
                name = field;
        }
        QVERIFY(name);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("RSV Alpha"));
        buttonWithText(clubEditor, baseText(0))->click(); // "existiert bereits", then the merge: Ok
        QCOMPARE(clubEditor->club().ID, m_club);
    } else {
        deleteInList(clubList, gone);
    }
    Club read;
    QVERIFY(db.getVerein(read, gone).missing());
    QCoreApplication::processEvents();
    QCOMPARE(person->clubSelector()->currentId(), 0);

    const int asked = m_dialogs->count();
    buttonWithText(person, baseText(0))->click();
    QCOMPARE(m_dialogs->count(), asked + 1);
    QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("Bitte wählen Sie einen anderen Verein")),
             qPrintable(m_dialogs->lastText()));
    QVERIFY(person->isModified());
    QCOMPARE(person->id(), 0);
    QCOMPARE(danglingReferences(db), QStringList());

    clubs->setCurrentIndex(clubs->findText(QStringLiteral("RSV Alpha")));
    buttonWithText(person, baseText(0))->click();
    QVERIFY2(!person->isModified(), qPrintable(m_dialogs->lastText()));
    QCOMPARE(ShownRecords::stored(db, QStringLiteral("SELECT Verein FROM sportler WHERE Vorname = 'Carla';")),
             QStringList{QString::number(m_club)});
}

void TestUserRoad::goneMemberOrTeamLeavesTheRecord_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::newRow("team editor, its member deleted") << false;
    QTest::newRow("score-sheet editor, its team deleted") << true;
}

// A record chosen in an open editor is deleted in the main window: the
// editor's row or box goes empty, and saving stores no reference to it.
void TestUserRoad::goneMemberOrTeamLeavesTheRecord()
{
    QFETCH(bool, sheet);
    MeldeListeDB &db = m_window->db;
    if (sheet) {
        const int solo = MeldeFixture::addTeam(db, QStringLiteral("Bea solo"), 1, {8});
        QVERIFY(solo > 0);
        QCoreApplication::processEvents();
        auto *editor = openFromList<ACSheetEdit>(panel()->sheetList(), m_sheets.value(QStringLiteral("Bea Roth")));
        QVERIFY(editor);
        auto *teams = editor->findChild<DalvoDBSelector *>(QStringLiteral("teamSelector"));
        QVERIFY(teams);
        teams->comboBox()->setCurrentIndex(teams->comboBox()->findText(QStringLiteral("Bea solo")));
        QCOMPARE(editor->editedData().team.ID, solo);

        deleteInList(panel()->teamList(), solo);
        QCOMPARE(teams->currentId(), 0);
        QCOMPARE(editor->editedData().team.ID, 0);
        buttonWithText(editor, baseText(0))->click();
        QVERIFY2(!editor->isModified(), qPrintable(m_dialogs->lastText()));
    } else {
        Athlete person;
        person.setVorname(QStringLiteral("Carla"));
        person.setNachname(QStringLiteral("Zenz"));
        person.clubID = m_club;
        person.gender = 2;
        person.birthDate = QDate(2000, 6, 1);
        person.attributes = Athlete::RoleAthlete;
        const int carla = db.insertAthlete(person);
        QVERIFY(carla > 0);
        QCoreApplication::processEvents();
        panel()->tabWidget()->setCurrentWidget(panel()->teamList());
        panel()->teamList()->treeWidget()->setCurrentItem(nullptr);
        panel()->openNew();
        const QList<TeamEdit *> shown = TestSupport::shownWindows<TeamEdit>();
        TeamEdit *editor = shown.isEmpty() ? nullptr : shown.last();
        QVERIFY(editor);
        QTest::keyClicks(editor->nameInput(), QStringLiteral("Carla solo"));
        const QStringList names = editor->athleteTable()->choices(1);
        editor->athleteTable()->selected(0, 1, names.indexOf(QStringLiteral("Carla Zenz")));
        QCOMPARE(editor->team().athletes.value(0), carla);

        deleteInList(panel()->personList(), carla);
        QCOMPARE(editor->athleteTable()->value(0), 0);
        buttonWithText(editor, baseText(0))->click();
        QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("Stammsportler sind fehlerhaft")),
                 qPrintable(m_dialogs->lastText()));
    }
    QCOMPARE(danglingReferences(db), QStringList());
}

void TestUserRoad::deletedCompetitionIsNotOutput_data()
{
    QTest::addColumn<bool>("exported");
    QTest::newRow("printed") << false;
    QTest::newRow("exported") << true;
}

// The competition chosen in the panel is deleted with the box's own Delete
// button: the box empties, and neither a printed sheet nor an exported
// entry names it.
void TestUserRoad::deletedCompetitionIsNotOutput()
{
    QFETCH(bool, exported);
    MeldeListeDB &db = m_window->db;
    Competition cup;
    cup.Name = QStringLiteral("Cup B");
    cup.Ort = QStringLiteral("Ulm");
    cup.Datum = Clock::today().addDays(30);
    QVERIFY(db.insertCompetition(cup) > 0);
    QCoreApplication::processEvents();
    WettkampfEdit *box = panel()->competitionBox();
    QComboBox *names = box->chooser()->comboBox();
    names->setCurrentIndex(names->findText(QStringLiteral("Cup B")));
    QCOMPARE(box->competition().Name, QStringLiteral("Cup B"));

    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == mysave::tr("Löscht den ausgewählten Wettkampf"))
            remove = button;
    }
    QVERIFY(remove);
    m_dialogs->enqueue(QMessageBox::Yes);
    remove->click();
    QVERIFY(!box->chooser()->comboBox()->currentText().contains(QStringLiteral("Cup B")));
    QCOMPARE(box->competition().Name, QString());

    QTreeWidgetItem *row = sheetRow(QStringLiteral("Bea Roth"));
    QVERIFY(row);
    row->setCheckState(0, Qt::Checked);
    panel()->sheetList()->treeWidget()->setCurrentItem(row);
    QString written;
    if (exported) {
        const QString file = m_folders.home().path(QStringLiteral("Meldung.xml"));
        m_dialogs->onDialog = [file](QDialog *dialog) {
            auto *files = qobject_cast<DateiDialog *>(dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->setFilename(file);
            files->setResult(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
        m_dialogs->enqueue(QMessageBox::Yes); // incomplete competition: go on
        panel()->slotExport();
        QFile read(file);
        QVERIFY2(read.open(QIODevice::ReadOnly), qPrintable(m_dialogs->lastText()));
        written = QString::fromUtf8(read.readAll());
    } else {
        const QString pdf = m_folders.home().path(QStringLiteral("Bea.pdf"));
        PdfPrinterChoice printer(pdf);
        panel()->printAll();
        written = PdfTools::text(pdf);
    }
    QVERIFY2(written.contains(QStringLiteral("Bea")), qPrintable(written));
    QVERIFY2(!written.contains(QStringLiteral("Cup B")), qPrintable(written));
}

QTEST_MAIN(TestUserRoad)
#include "TestUserRoad.moc"
