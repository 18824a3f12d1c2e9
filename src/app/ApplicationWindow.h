#pragma once
// The main-window base: the application's identity, the rulebook of the
// current language, the translators, the standard menus (File, Settings,
// Tools, Application, Help) with every entry placed and titled by its menu
// id, the language dialog with its button in the menu bar, the tooltip
// switch and the close protection for record editors with unsaved changes.
// The product window derives from it and adds its entries by menu id.

#include "rulebook/ReglementDB.h"

#include <QMainWindow>
#include <QTranslator>

class StoredSetting;
class DalvoAction;
class DalvoDB;
class QAbstractButton;
class QActionGroup;
class QDialog;
class QMenu;
class QMessageBox;
class QPushButton;
class QTimer;

class ApplicationWindow : public QMainWindow
{
    Q_OBJECT

public:
    ApplicationWindow(const QString &appName, const QString &version, const char *helpFileName,
                      bool openReglement);
    ~ApplicationWindow() override;

    // The program's names, under which its settings are stored: set before
    // anything reads a setting (the choice of the data database).
    static void identify(const QString &appName);

    static bool touchInput();
    // Applies the touch appearance to the whole application.
    void touchStyle();
    // Applies the stored choices; called once the derived window is built.
    virtual void restoreSettings();
    // Shows and follows what the data database in use stores (tooltips,
    // name format, decimal separator, style); run again for every file
    // opened, so that no choice of the previous one stays in force.
    virtual void restoreDatabaseSettings();
    // Makes the font the application's now and, when the user agrees, at
    // every start.
    void useFont(const QFont &font);
    void aboutBox(const QString &productText);
    // The about box's rich text (without the box).
    QString aboutText(const QString &productText) const;
    // Shows a language on a button: its name and flag, or the bare code.
    void showLanguage(const QString &code, QPushButton *button);

    // The close protection's timers: the reminder after a refused close and
    // the closing of every window after an accepted one.
    QTimer *closeFailedTimer() const { return closeFailed; }
    QTimer *closeAllTimer() const { return closeAll; }

    // Closes every record editor without unsaved changes; false when one
    // stays open (modified, or its own close refused).
    static bool closeRecordEditors();
    static bool recordEditorOpen();

    // The data database: the alternative one when chosen, else the file in
    // the per-user data folder (taken over once from an older installation).
    static QString getFullDBName(const char *fileName);
    static QString defaultDBName();
    // The file the window will open as its data database, found without
    // asking or copying anything (its folder is made).
    static QString startDBName();
    // Installs the translators of the language in the per-user settings
    // (none for German, the program's own), for the boxes of the start and
    // every text made before the window installs its own: they stay until
    // then.
    static void loadUsersLanguage();
    static bool usesAlternativeDB();
    // False, after telling the user, while a record editor is open or a
    // long work runs.
    static bool switchDBpossible();
    // Opens the database on the path (empty: the standard database) and
    // carries the language choice over; a failed open reopens the previous
    // file. A database that another running copy holds is not opened, nor
    // one whose languages could not be read from the database in use.
    static bool switchDatabase(DalvoDB *database, const QString &path);
    // Opens the file used before again; one that cannot be opened leaves
    // the window without a database, and the user is told what to do.
    static void reopenPrevious(DalvoDB *database, const QString &previousFile);
    // Lets the user pick another data database; true when one was opened.
    bool chooseDatabase(DalvoDB *database);
    // False, after telling the user, when the database cannot be edited; an
    // unusable file is set aside and a new, empty database takes its place.
    // A database left unopened is not held (its lock is released).
    bool checkDatabaseUsable(DalvoDB *database);

public slots:
    // Writes a backup copy of the open data database.
    bool saveAs();
    void setLanguage(const QString *lang);
    virtual void languageChanged();
    void help();
    virtual void about();
    void aboutQt();
    void tutorials();
    virtual void chooseFont();
    void styleSelected(QAction *action);
    void tellCloseFailed();
    void nameFormatSelected(QAction *action);
    void dezimalTrennerSelected(QAction *action);
    void languageSelected(QAbstractButton *button);
    void chooseLang();

protected:
    QSize roomOnScreen() const;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The data database the window works on; null in the bare base.
    virtual DalvoDB *dataBase() { return nullptr; }

    QMenu *helpMenu = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *settingsMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *applicationMenu = nullptr;
    QMenu *nameFormatMenu = nullptr;
    QMenu *decimalMenu = nullptr;
    ReglementDB reglement;
    QString helpFile;
    QAction *tooltipAction = nullptr;
    DalvoAction *aboutAction = nullptr;
    QString dbName;
    QMessageBox *languageNotice = nullptr;
    QString language;
    QActionGroup *nameFormatGroup = nullptr;
    QActionGroup *decimalGroup = nullptr;
    QString selectedLanguage;
    QDialog *languageDialog = nullptr;
    QPushButton *languageButton = nullptr;
    bool openReglement = false;
    QTranslator qtTranslator;
    QTranslator appTranslator;

private:
    void createFileMenu();
    void createSettingsMenu();
    void createStyleMenu();
    QActionGroup *createChoiceMenu(QMenu *menu, int firstId, int secondId);
    void createHelpMenu();
    void createTooltipSwitch();
    void createLanguageDialog();
    bool storedLanguage();
    void createLanguageNotice();
    void openFallbackLanguage();
    void openLanguageFolder(const QString &code);
    void openLanguageReglement(const QString &code);
    void loadTranslations(const QString &code);
    bool askFallbackLanguage();
    QMenu *addMenu(QMenu *parent, int id);
    QList<QAction *> retitledActions() const;
    void hideIfEmpty(QMenu *menu);
    static bool carryLanguage(const char *key, const StoredSetting &carried);
    void restoreTooltips();
    void showTooltips(bool on);
    void restoreChoices();
    void restoreStyle();
    void tellSettingNotStored();
    void fitToScreen();
    bool replaceByStandard(DalvoDB *database, const QString &chosen);
    QString setAside(const QString &fileName);
    bool replaceUnusable(DalvoDB *database, bool damaged);
    void warnCannotCreate(const QString &fileName);
    bool checkNotBusy(DalvoDB *database);
    bool usableAsOpened(DalvoDB *database);
    QString backupSource();
    bool backupTo(const QString &target, QString &error);

    QTimer *closeFailed = nullptr;
    QTimer *closeAll = nullptr;
};
