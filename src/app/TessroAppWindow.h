#pragma once
// The product's main window: the data database, the product's menu entries,
// the central panel and the start-up checks one second after construction.

#include "app/ApplicationWindow.h"
#include "registration/MeldeListeDB.h"

#include <QPointer>
#include <QTimer>

class HttpUpdateChecker;
class QMenu;
class StartupChecks;

class TessroAppWindow : public ApplicationWindow
{
    Q_OBJECT

public:
    TessroAppWindow();
    ~TessroAppWindow() override;

    MeldeListeDB *dataBaseObject() { return &db; }
    // From this many records in its lists the window shows before they are
    // filled, and they fill as long work.
    static constexpr qint64 ShownBeforeListsFrom = 10000;
    // The start-up checks and their questions are still to come or running.
    bool startupPending() const;

public slots:
    void processImportRequest(QStringList request);
    void startupChecks();
    void showReglement();
    void newLizense();
    void Einrad2012();
    void Startgemeinschaften();
    void MannschaftenU13(bool on);
    void newReglement();
    void checkAllStarter();
    void teamsMelden();
    void setDefaultClub();
    void newSk();
    void newSportler();
    void newVerein();
    void open();
    void Import();
    void about() override;
    void languageChanged() override;
    void restoreDatabaseSettings() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    DalvoDB *dataBase() override { return &db; }

    QPointer<QWidget> reglementViewer;
    MeldeListeDB db;
    QTimer startupTimer;
    bool startupRunning = false;
    // Files handed over by a second start before the start-up questions
    // were answered.
    QStringList handedOver;
    QMenu *newMenu = nullptr;
    DalvoAction *u13Action = nullptr;
    HttpUpdateChecker *updateChecker = nullptr;
    QWidget *mainPanel = nullptr;
    StartupChecks *checks = nullptr;

private:
    void restoreU13Teams();
    void importFiles(const QStringList &files);
    void openDataBase();
    void createStartupChecks();
    void createFileEntries();
    void createSettingsEntries();
    void createToolsEntries();
    void createNetworkEntries();
    void createPanel();
    qint64 listedRecords();
};
