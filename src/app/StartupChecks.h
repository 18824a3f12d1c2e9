#pragma once
// What the main window does once after its start: the one-time steps kept as
// markers in the data database, the notice of a new rulebook with the offer
// to re-check every score sheet, the warning before the rulebook runs out,
// the help on an empty database, the files named on the command line and the
// automatic update check. The steps are also reachable one by one from the
// menus. The window passes what it owns; everything else has a default.

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class Club;
class LongWork;
class MeldeListeDB;
class QDialog;
class QWidget;
class ReglementDB;

class StartupChecks : public QObject
{
    Q_OBJECT

public:
    StartupChecks(QWidget *window, MeldeListeDB *db, ReglementDB *rules);

    // The outcome of a re-check of every score sheet.
    struct RecheckCounts
    {
        int read = 0;
        int adapted = 0;
        // The sheets that fail a check, in the order read; the first few of
        // them open in their editors.
        QList<int> failing;
        // The names of the first failing sheets (up to NamedSheets).
        QStringList failingNames;
        int editorsOpened = 0;
        // The failing sheets are ticked in the window's list.
        bool marked = false;
        bool cancelled = false;
        // Why the adapted sheets could not be stored (then none was).
        QString storeFailure;
        // Why the sheets could not be read (then none was checked).
        QString readFailure;
    };

    // Hooks of the window; an empty hook is skipped.
    // False when the database cannot be worked on (and the user was told).
    std::function<bool()> checkDatabaseUsable;
    std::function<void()> openHelp;
    std::function<void(const QStringList &files)> importFiles;
    std::function<void()> updateCheck;
    std::function<bool()> autoUpdateEnabled;
    // Ticks exactly these score sheets in the window's list.
    std::function<void(const QList<int> &ids)> markSheets;
    // Runs a modal dialog (exec by default; tests answer it).
    std::function<int(QDialog *dialog)> runModal;
    // The day the expiry warning is judged on (today when invalid).
    QDate today;

    // The whole start-up sequence; arguments as QCoreApplication::arguments().
    void startupChecks(const QStringList &arguments);
    void newLizense();
    void Einrad2012();
    void Startgemeinschaften();
    // Asks before switching the U13/U11 team classes on; returns the state
    // to show on the menu entry.
    bool MannschaftenU13(bool on);
    void newReglement();
    // A re-check after a rulebook change may find thousands of failing
    // sheets: only this many open in editors, all are ticked in the list.
    static constexpr int MaxOpenedEditors = 5;
    // The summary names this many of the failing sheets that no editor shows.
    static constexpr int NamedSheets = 20;
    RecheckCounts checkAllStarter();
    // The re-check without messages or editors, in one transaction; a
    // progress callback returning false cancels (and keeps what was adapted
    // so far).
    RecheckCounts recheckAll(const std::function<bool(int done, int total)> &progress);

    static bool rulebookExpires(const QString &version, int validityYears, const QDate &today);
    static QString summaryText(const RecheckCounts &counts);

private:
    // Adapted sheets written to the log in full; the rest are counted.
    static constexpr int LoggedAdaptations = 5;

    static QString failingSheetsText(const RecheckCounts &counts);
    void databaseSteps(const QStringList &arguments);
    void oneTimeSteps(bool newDatabase, bool rulebook);
    bool openEveryClub();
    bool editClub(Club &club, const LongWork &work);
    void tellLeft(const LongWork &work, int seen);
    bool ask(const QString &title, const QString &text, int icon);
    void inform(const QString &text);
    void warnIfRulebookExpires();
    int exec(QDialog *dialog);
    void mark(const char *key, const QString &value);
    bool readMarker(const char *key, const char *defaultValue, QString &value);
    bool stepDue(const char *key);
    void tellUnread(const QString &reason);

    QWidget *window;
    MeldeListeDB *db;
    ReglementDB *rules;
    // The user was told in this run that the database cannot be worked
    // on, or that a marker could not be read or stored.
    bool told = false;
};
