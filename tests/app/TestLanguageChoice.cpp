/*
 * Runs a window against a fresh database, fresh user settings and a chosen working folder, and
 * checks which language it settles on, whether it asks, and where the answer is stored. Around
 * each case, init() builds the database, settings and folder that cleanup() takes apart, so no
 * case sees another's language. Scripted dialogs replace the user, and the later cases write a
 * language folder of their own and make its parent the current folder before they create the
 * window.
 */
#include "StoredValues.h"
#include "app/ApplicationWindow.h"
#include "FlagButton.h"
#include "RulebookBuilder.h"
#include "SettingsFolder.h"
#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "db/DalvoProps.h"
#include "ui/MenuText.h"

#include <QtTest>

#include <QDialog>
#include <QPushButton>
#include <QSettings>

namespace {

// Makes members of the base class that the cases inspect accessible, with no behaviour of its own.
// The flag is passed straight to the base class; only rulebookValidity() sets it.
class Window : public ApplicationWindow
{
public:
    explicit Window(bool openReglement = false)
        : ApplicationWindow(QStringLiteral("Tessro2008"), QStringLiteral("4.4.6"), "TessroHelp.html", openReglement)
    {
    }
    using ApplicationWindow::language;
    using ApplicationWindow::languageButton;
    using ApplicationWindow::reglement;
};

} // namespace

class TestLanguageChoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void userSettingServesNewDatabase();
    void newDatabaseAsksOnce();
    // The program's list of languages is read once per run, from the program
    // folder: the cases in folders of their own come last.
    void rulebookValidity_data();
    void rulebookValidity();
    void partialTranslation_data();
    void partialTranslation();

private:
    TestSupport::SettingsFolder m_settings;
    QString programFolder() const { return TestSupport::binaryPath(QStringLiteral("src/app")); }

    // Both are created in init() and deleted in cleanup(), so they are valid only while a case
    // runs.
    TestSupport::TempDir *m_dir = nullptr;
    DalvoDB *m_db = nullptr;
    QString m_oldCurrent;
};

void TestLanguageChoice::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings built without arguments finds its store by these two names, so they are set
    // before init() first uses one.
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    m_oldCurrent = QDir::currentPath();
}

void TestLanguageChoice::init()
{
    // Needed before each case, since rulebookValidity() and partialTranslation() move to the
    // temporary folder.
    QVERIFY(QDir::setCurrent(programFolder()));
    QSettings().clear();
    m_dir = new TestSupport::TempDir;
    m_db = new DalvoDB;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("data.ldb")), false));
    DalvoProps::instance()->setDB(m_db);
}

void TestLanguageChoice::cleanup()
{
    // The singleton outlives each case, so it lets go of the database before that is deleted. The
    // database in turn goes before the folder that holds its file.
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dir;
    QSettings().clear();
    QDir::setCurrent(m_oldCurrent);
}

// A rulebook of version 01.01.2022 is valid for three years, others for one.
void TestLanguageChoice::rulebookValidity_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("within validity") << "01.01.2022" << QDate(2024, 12, 31) << QString();
    // Three years from 01.01.2022 make 31.12.2024 the last valid day; this row is the day after
    // it.
    QTest::newRow("expired") << "01.01.2022" << QDate(2025, 1, 1) << "nicht mehr gültig";
    // Here the clock's year is two behind the rulebook's (2024 against 2026) and the date is
    // questioned; in the next row it is one behind and nothing is said.
    QTest::newRow("clock two years behind") << "01.01.2026" << QDate(2024, 6, 1) << "Ist <b>heute</b> wirklich der";
    QTest::newRow("clock one year behind") << "01.01.2026" << QDate(2025, 6, 1) << QString();
}

void TestLanguageChoice::rulebookValidity()
{
    QFETCH(QString, version);
    QFETCH(QDate, today);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(m_dir->path(QStringLiteral("XX"))));
    QString error;
    QVERIFY2(RulebookBuilder::build(m_dir->path(QStringLiteral("XX/Reglement.ldb")), RulebookBuilder::standard(version),
                                    &error),
             qPrintable(error));
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // The date is fixed before the window exists, so that the validity check sees the row's day
    // and not the real one.
    TestSupport::FixedClock clock(today);
    TestSupport::ScriptedDialogs dialogs;
    Window window(true);
    const QString code = QStringLiteral("XX");
    window.setLanguage(&code);
    QVERIFY(window.reglement.isOpen());
    // An empty text is contained in any string, so the rows without a message are judged by the
    // number of dialogs instead.
    if (message.isEmpty()) {
        QCOMPARE(dialogs.count(), 0);
        return;
    }
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().contains(message), qPrintable(dialogs.lastText()));
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    // "XX" names no language the toolkit knows: the date is German.
    if (message.contains(QLatin1String("heute")))
        QVERIFY(dialogs.lastText().contains(today.toString(QStringLiteral("dd.MM.yyyy"))));
}

// A new data database without a language takes the user's choice, asks
// nothing and leaves the database as it is.
void TestLanguageChoice::userSettingServesNewDatabase()
{
    TestSupport::ScriptedDialogs dialogs;
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("GB"));
    Window window;
    // Null passes no language, so the window has to find one itself; rulebookValidity() passes a
    // code instead.
    window.setLanguage(nullptr);
    QCOMPARE(dialogs.dialogsRun, 0);
    QCOMPARE(window.language, QStringLiteral("GB"));
    QCOMPARE(window.languageButton->text(), QStringLiteral("English"));
    // Starts as true so that the check below passes only if the lookup itself reports the setting
    // as missing.
    bool found = true;
    StoredValues::setting("LANGUAGE", "", &found);
    QVERIFY(!found);
}

void TestLanguageChoice::newDatabaseAsksOnce()
{
    TestSupport::ScriptedDialogs dialogs;
    // Answers in place of the user: it clicks the GB flag and returns Accepted without running the
    // dialog's own loop. If there is no such button nothing is clicked, and the comparisons below
    // judge the result.
    dialogs.onDialog = [](QDialog *dialog) {
        QPushButton *english = flagButton(dialog, QStringLiteral("GB"));
        if (english)
            english->click();
        return int(QDialog::Accepted);
    };
    Window window;
    window.setLanguage(nullptr);
    QCOMPARE(dialogs.dialogsRun, 1);
    QCOMPARE(window.language, QStringLiteral("GB"));
    // An answer given in the dialog is stored twice, in the database and in the user's settings,
    // whereas a language taken from the settings is not written to the database.
    QCOMPARE(StoredValues::setting("LANGUAGE", ""), QStringLiteral("GB"));
    QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("GB"));
}

// A folder translated in part: with a German fallback file the user picks
// the fallback language; with only the English one nothing is asked.
void TestLanguageChoice::partialTranslation_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("choice"); // -1: no question expected
    QTest::addColumn<QString>("fallback");
    // The choice is the position of the answer in the question: 0 leads to "de", 1 to "gb".
    QTest::newRow("German fallback chosen") << QStringList{"Tessro_de.qm", "Tessro_gb.qm"} << 0 << "de";
    QTest::newRow("English fallback chosen") << QStringList{"Tessro_de.qm", "Tessro_gb.qm"} << 1 << "gb";
    QTest::newRow("only the English fallback") << QStringList{"Tessro_gb.qm"} << -1 << "gb";
}

void TestLanguageChoice::partialTranslation()
{
    QFETCH(QStringList, files);
    QFETCH(int, choice);
    QFETCH(QString, fallback);
    // The English translation stands in for the fallback files: a loaded
    // fallback shows as English menus.
    const QString folder = m_dir->path(QStringLiteral("PT"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &file : files)
        QVERIFY(QFile::copy(programFolder() + QStringLiteral("/GB/Tessro.qm"), folder + QLatin1Char('/') + file));
    QVERIFY(QDir::setCurrent(m_dir->path()));
    TestSupport::ScriptedDialogs dialogs;
    if (choice >= 0)
        dialogs.enqueueChoice(choice);
    Window window;
    QPushButton button;
    // The language code travels in the button's "LANG" property, so a bare button is enough to
    // make the choice.
    button.setProperty("LANG", QStringLiteral("PT"));
    window.languageSelected(&button);
    QCOMPARE(dialogs.count(), choice >= 0 ? 1 : 0);
    QCOMPARE(window.language, QStringLiteral("PT"));
    // With nothing stored the lookup gives its default "gb", which is also what the row without a
    // question expects.
    QCOMPARE(StoredValues::setting("FBS_LANGUAGE", "gb"), fallback);
    // In the first row choice 0 gives "de", Tessro_de.qm is among the files, and the menu reads
    // "File" because that file holds the English texts. "Datei" is expected only for a row whose
    // fallback file is not in its list.
    const bool loaded = files.contains(QStringLiteral("Tessro_%1.qm").arg(fallback));
    QCOMPARE(menuText(0), loaded ? QStringLiteral("File") : QStringLiteral("Datei"));
}

QTEST_MAIN(TestLanguageChoice)
#include "TestLanguageChoice.moc"
