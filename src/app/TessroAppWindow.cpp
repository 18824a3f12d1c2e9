#include "app/TessroAppWindow.h"

#include "app/DalvoMainWindow.h"
#include "app/ProductHooks.h"
#include "app/StartupChecks.h"
#include "db/Club.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "db/MissingHook.h"
#include "files/RichText.h"
#include "editors/VereinView.h"
#include "exchange/TeamExport.h"
#include "net/HttpUpdateChecker.h"
#include "net/SendMailMenu.h"
#include "sheet/ACCompetitorSheet.h"
#include "ui/DalvoAction.h"
#include "ui/IconById.h"
#include "ui/MenuText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorOpeners.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

void showEditor(DalvoDialog *editor)
{
    if (editor)
        DalvoDialog::showRaise(editor);
}

} // namespace

TessroAppWindow::TessroAppWindow()
    : ApplicationWindow(QStringLiteral("Tessro2008"), QStringLiteral("4.4.6"), "TessroHelp.html", true)
{
    openDataBase();
    setLanguage(nullptr);
    updateChecker = new HttpUpdateChecker;
    updateChecker->setParent(this);
    updateChecker->offerDownload = true;
    createStartupChecks();
    createFileEntries();
    createSettingsEntries();
    createToolsEntries();
    createNetworkEntries();
    aboutAction->setData(910);
    // The translation loaded above announces itself through a posted event;
    // delivered before the panel exists, it does not fill its lists again.
    QCoreApplication::sendPostedEvents(this, QEvent::LanguageChange);
    // Over many records the lists take seconds to fill: the window shows
    // first, and they fill as long work with its progress and its way out
    // (a list left unfilled says so in place of its rows).
    std::optional<LongWork> filling;
    const qint64 records = listedRecords();
    if (records >= ShownBeforeListsFrom) {
        // Without its panel the window would show as a stub; it is fitted
        // to the panel once the lists are filled.
        resize(roomOnScreen());
        show();
        filling.emplace(tr("Die Listen werden gefüllt: %1 von %2 Einträgen ..."), records, this);
    }
    createPanel();
    setWindowIcon(iconById(90));
    QApplication::setWindowIcon(iconById(90));
    restoreSettings();
    filling.reset();
    // Every file opened from now on ("Datei > Öffnen", a switch, a file
    // replaced at start) shows and puts in force its own settings.
    connect(&db, &DalvoDB::newDB, this, &TessroAppWindow::restoreDatabaseSettings);
    startupTimer.setSingleShot(true);
    connect(&startupTimer, &QTimer::timeout, this, &TessroAppWindow::startupChecks);
    startupTimer.start(1000);
    ACCompetitorSheet::setDisciplineClassMode(false);
}

TessroAppWindow::~TessroAppWindow()
{
    delete reglementViewer;
}

// The database is not checked here: the start-up checks deal with a file
// that cannot be used.
void TessroAppWindow::openDataBase()
{
    dbName = getFullDBName("TessroMelde.ldb");
    // No name: the data folder is not the user's alone (and the user was
    // told); the window runs without a database.
    if (!dbName.isEmpty() && !db.open(dbName, false))
        qDebug().noquote() << "openDataBase: the start-up checks tell:" << db.lastError();
    DalvoProps::instance()->setDB(&db);
}

// The start-up sequence and the one-time steps reach the window's own
// database check, help, import and update check through these hooks.
void TessroAppWindow::createStartupChecks()
{
    checks = new StartupChecks(this, &db, &reglement);
    checks->checkDatabaseUsable = [this] { return checkDatabaseUsable(&db); };
    checks->openHelp = [this] { help(); };
    checks->importFiles = [this](const QStringList &files) { importFiles(files); };
    checks->updateCheck = [this] { updateChecker->check(); };
    checks->runModal = [](QDialog *dialog) { return Dialogs::run(dialog); };
    // The failing sheets of a re-check, ticked in the score-sheet list.
    checks->markSheets = [this](const QList<int> &ids) {
        if (auto *panel = qobject_cast<DalvoMainWindow *>(mainPanel)) {
            panel->tabWidget()->setCurrentWidget(panel->sheetList());
            panel->sheetList()->checkOnly(ids);
        }
    };
}

void TessroAppWindow::createFileEntries()
{
    new DalvoAction(fileMenu, iconById(25), QStringLiteral("&SaveAs ..."), this, SLOT(saveAs()),
                    QKeySequence::Save, 13);
    new DalvoAction(fileMenu, iconById(19), QStringLiteral("&Open ..."), this, SLOT(open()), QKeySequence(), 12);
    new DalvoAction(fileMenu, iconById(23), QStringLiteral("&Import ..."), this, SLOT(Import()),
                    QKeySequence::Open, 10);
    newMenu = new QMenu(QStringLiteral("Neu"), this);
    newMenu->setIcon(iconById(20));
    DalvoAction::insertMenu(fileMenu, newMenu, 1);
    new DalvoAction(newMenu, iconById(76), QStringLiteral("&Verein"), this, SLOT(newVerein()), QKeySequence(), 2);
    new DalvoAction(newMenu, iconById(77), QStringLiteral("&Sportler"), this, SLOT(newSportler()), QKeySequence(),
                    3);
    new DalvoAction(newMenu, iconById(81), QStringLiteral("S&tarter"), this, SLOT(newSk()), QKeySequence(), 4);
}

// The U13/U11 entry shows the stored choice before anything reads the
// rulebook's age classes.
void TessroAppWindow::createSettingsEntries()
{
    u13Action = new DalvoAction(settingsMenu, QStringLiteral("MannschaftenU13"), 151);
    u13Action->setCheckable(true);
    restoreU13Teams();
    connect(u13Action, &QAction::toggled, this, &TessroAppWindow::MannschaftenU13);
    new DalvoAction(settingsMenu, QStringLiteral("Stargemeinschaften"), this, SLOT(Startgemeinschaften()),
                    QKeySequence(), 150);
    new DalvoAction(settingsMenu, QString(), this, SLOT(setDefaultClub()), QKeySequence(), 183);
}

void TessroAppWindow::restoreDatabaseSettings()
{
    ApplicationWindow::restoreDatabaseSettings();
    restoreU13Teams();
}

// Restoring asks nothing and stores nothing. A choice that could not be read
// admits no U13/U11 teams for now, the rule of most federations; switching
// it reads the stored one again.
void TessroAppWindow::restoreU13Teams()
{
    const StoredSetting stored = DalvoProps::instance()->read("BRV_EXTENTION");
    if (!stored.isRead())
        qWarning().noquote() << "U13/U11 teams: the choice is not read:" << stored.reason();
    const bool on = stored.boolOr(false);
    const QSignalBlocker restored(u13Action);
    u13Action->setChecked(on);
    reglement.allowU13U11Teams = on;
}

void TessroAppWindow::createToolsEntries()
{
    new DalvoAction(toolsMenu, iconById(75), QStringLiteral("&Reglement"), this, SLOT(showReglement()),
                    QKeySequence(), 201);
    new DalvoAction(toolsMenu, iconById(30), QStringLiteral("&checkAll"), this, SLOT(checkAllStarter()),
                    QKeySequence(), 203);
    new DalvoAction(toolsMenu, QString(), this, SLOT(teamsMelden()), QKeySequence(), 204);
}

void TessroAppWindow::createNetworkEntries()
{
    DalvoAction::insertMenu(settingsMenu, new SendMailMenu(this), 148);
    new DalvoAction(settingsMenu, QString(), updateChecker, SLOT(dialog()), QKeySequence(), 182);
    new DalvoAction(toolsMenu, QString(), updateChecker, SLOT(checkVerbose()), QKeySequence(), 206);
}

// The records of the lists, as far as the database can tell; 0 when it
// cannot (then the start-up checks say why). A team's sheet is listed
// twice: in the sheets and under its team.
qint64 TessroAppWindow::listedRecords()
{
    QueryResult result;
    if (!db.isOpen()
        || !db.query("SELECT (SELECT count(*) FROM starter) + (SELECT count(*) FROM starter WHERE teamID > 0) + "
                     "(SELECT count(*) FROM sportler) + (SELECT count(*) FROM vereine) + (SELECT count(*) FROM Teams);",
                     result)
        || result.rows.isEmpty())
        return 0;
    return result.rows.first().value(0).toLongLong();
}

void TessroAppWindow::createPanel()
{
    mainPanel = new DalvoMainWindow(this, &db, &reglement);
    mainPanel->setFocus(Qt::OtherFocusReason);
    setCentralWidget(mainPanel);
    // Put into a window already shown, the panel would show only at the
    // next turn of the event loop; until then the window's size would be
    // fitted to its empty frame.
    mainPanel->show();
}

void TessroAppWindow::languageChanged()
{
    if (newMenu) {
        for (QAction *action : newMenu->actions()) {
            if (!action->isSeparator() && action->data().isValid())
                action->setText(menuText(action->data().toInt()));
        }
    }
    ApplicationWindow::languageChanged();
}

void TessroAppWindow::about()
{
    aboutBox(tr("Reglement Stand:<b>  %1 </b><br>SQLite Version:<b>  %2 </b><br><br>Tessro2008 ist die "
                "konsequente Weiterentwicklung von Tessro für das Reglement 2008.")
                 .arg(richTextValue(reglement.validityText()), DalvoDB::sqliteVersion()));
}

void TessroAppWindow::closeEvent(QCloseEvent *event)
{
    if (usesAlternativeDB()
        && Dialogs::question(QString(),
                             tr("Sie verwenden gerade eine <b>alternative Datenbank</b>.<p> Wollen Sie beim "
                                "n?chsten Programmstart auf ihre Standard Daten wechseln?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this)
            == QMessageBox::Yes)
        switchDatabase(&db, QString());
    ApplicationWindow::closeEvent(event);
}

// Runs once, from the event loop, after the window is shown.
void TessroAppWindow::startupChecks()
{
    startupRunning = true;
    // The timer fires in a turn of a long work as well (a database switched
    // or copied, a list filled): the checks would work on a database the
    // work changes or has closed beneath them. They come once it has ended.
    if (LongWork::current()) {
        LongWork::afterWork(this, [this] { startupChecks(); });
        return;
    }
    checks->startupChecks(QCoreApplication::arguments());
    startupRunning = false;
    const QStringList files = handedOver;
    handedOver.clear();
    if (!files.isEmpty())
        importFiles(files);
}

void TessroAppWindow::showReglement()
{
    if (!reglementViewer) {
        const auto &create = ProductHooks::instance().createReglementViewer;
        if (!create) {
            reportMissingHook("ProductHooks::createReglementViewer");
            return;
        }
        reglementViewer = create(&reglement);
    }
    reglementViewer->setFont(font());
    if (reglementViewer->isMinimized())
        reglementViewer->showNormal();
    reglementViewer->show();
    reglementViewer->raise();
}

void TessroAppWindow::newLizense()
{
    checks->newLizense();
}

void TessroAppWindow::Einrad2012()
{
    checks->Einrad2012();
}

void TessroAppWindow::Startgemeinschaften()
{
    checks->Startgemeinschaften();
}

// After a refusal, or a choice that could not be stored, the entry shows the
// state that is stored; that needs no second call.
void TessroAppWindow::MannschaftenU13(bool on)
{
    const bool shown = checks->MannschaftenU13(on);
    const QSignalBlocker stored(u13Action);
    u13Action->setChecked(shown);
}

void TessroAppWindow::newReglement()
{
    checks->newReglement();
}

void TessroAppWindow::checkAllStarter()
{
    checks->checkAllStarter();
}

void TessroAppWindow::teamsMelden()
{
    auto *panel = qobject_cast<DalvoMainWindow *>(mainPanel);
    if (!panel)
        return;
    const std::optional<QList<int>> teams = panel->selectedTeams();
    if (!teams)
        return;
    TeamExport dialog(this, &db, &reglement, *teams, panel->registeringClub().ID);
    Dialogs::run(&dialog);
}

void TessroAppWindow::setDefaultClub()
{
    // The club box writes into the record until the dialog is gone.
    Club club;
    QDialog dialog(this);
    dialog.setWindowTitle(menuText(183));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Wählen Sie ihren Stammverein aus:"), &dialog));
    layout->addWidget(new VereinView(&dialog, &db, &club, true));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    if (Dialogs::run(&dialog) != QDialog::Accepted)
        return;
    qDebug() << "setting club";
    if (!DalvoProps::setDefaultClub(club.ID))
        DalvoProps::tellNotStored(this);
}

void TessroAppWindow::newSk()
{
    if (EditorOpeners *openers = EditorOpeners::instance())
        showEditor(openers->openSheetEditor(&db, &reglement, 0, false, false));
}

void TessroAppWindow::newSportler()
{
    if (EditorOpeners *openers = EditorOpeners::instance())
        showEditor(openers->openPersonEditor(&db, &reglement, 0, false, 0));
}

void TessroAppWindow::newVerein()
{
    if (EditorOpeners *openers = EditorOpeners::instance())
        showEditor(openers->openClubEditor(&db, &reglement, 0, false));
}

void TessroAppWindow::open()
{
    if (chooseDatabase(&db))
        setLanguage(nullptr);
}

void TessroAppWindow::Import()
{
    if (const auto &import = ProductHooks::instance().importInteractive)
        import(this, &db, &reglement);
    else
        reportMissingHook("ProductHooks::importInteractive");
}

void TessroAppWindow::processImportRequest(QStringList request)
{
    qDebug() << "processImportRequest" << request;
    if (isMinimized())
        showNormal();
    show();
    raise();
    if (request.isEmpty())
        return;
    // An import started now would run on top of a start-up question, which
    // then ignores its keys until the import ends.
    if (startupPending()) {
        qDebug() << "processImportRequest: waits for the start-up checks";
        handedOver += request;
        handedOver.removeDuplicates();
        return;
    }
    // Begun in a turn of a running work (an import, a delete), it would run
    // inside it, its writes in that work's transaction: it comes after it,
    // in the order the requests came.
    if (LongWork::current()) {
        qDebug() << "processImportRequest: waits for the running work";
        LongWork::afterWork(this, [this, request] { processImportRequest(request); });
        return;
    }
    importFiles(request);
}

bool TessroAppWindow::startupPending() const
{
    return startupRunning || startupTimer.isActive();
}

void TessroAppWindow::importFiles(const QStringList &files)
{
    if (const auto &import = ProductHooks::instance().importFiles)
        import(files, &db, &reglement);
    else
        reportMissingHook("ProductHooks::importFiles");
}
