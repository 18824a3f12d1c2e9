// The settings a data database stores are those of the database in use:
// "Datei > Öffnen" puts the chosen database's own in force (the U13/U11 rule
// and its menu entry, the tooltips), and carries into it only what the
// previous one stored, never a default in place of a setting it lacked.

#include "FileDialogAnswer.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "StoredValues.h"
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "ui/DalvoAction.h"

#include <QtTest>

#include <QAction>
#include <QFileDialog>

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
    using TessroAppWindow::tooltipAction;
    using TessroAppWindow::u13Action;
};

// A data database with the given settings, as another run left it.
bool makeDatabase(const QString &file, const QList<QPair<QString, QString>> &settings)
{
    MeldeListeDB made;
    if (!made.open(file, false)
        || !made.exec("CREATE TABLE IF NOT EXISTS DalvoProps ( key VARCHAR(64), value VARCHAR(1024));"))
        return false;
    for (const auto &setting : settings) {
        if (!made.exec(QStringLiteral("INSERT INTO DalvoProps VALUES (?, ?);"), {setting.first, setting.second}))
            return false;
    }
    return true;
}

} // namespace

class TestDatabaseSettings : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void chosenDatabaseSettingsInForce_data();
    void chosenDatabaseSettingsInForce();
    void languageNotStoredIsNotCarried();
};

void TestDatabaseSettings::chosenDatabaseSettingsInForce_data()
{
    QTest::addColumn<bool>("u13First");
    QTest::addColumn<bool>("u13Chosen");
    QTest::addColumn<bool>("tooltipsChosen");
    QTest::newRow("U13/U11 admitted by the chosen one") << false << true << true;
    QTest::newRow("U13/U11 admitted by the first one only") << true << false << true;
    QTest::newRow("tooltips off in the chosen one") << false << false << false;
}

// The window starts on a database with its settings, then the user opens
// another one as the alternative database: what the menu shows and what the
// rulebook admits are the chosen database's settings, and opening it stored
// nothing of them.
void TestDatabaseSettings::chosenDatabaseSettingsInForce()
{
    QFETCH(bool, u13First);
    QFETCH(bool, u13Chosen);
    QFETCH(bool, tooltipsChosen);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    QVERIFY(DalvoProps::instance()->setInt("BRV_EXTENTION", u13First ? 1 : 0));
    QVERIFY(DalvoProps::instance()->setInt("TOOLTIP", 1));
    window.restoreDatabaseSettings();
    QCOMPARE(window.u13Action->isChecked(), u13First);
    QCOMPARE(window.reglement.allowU13U11Teams, u13First);
    QVERIFY(window.tooltipAction->isChecked());

    QList<QPair<QString, QString>> settings;
    if (u13Chosen)
        settings << qMakePair(QStringLiteral("BRV_EXTENTION"), QStringLiteral("1"));
    if (!tooltipsChosen)
        settings << qMakePair(QStringLiteral("TOOLTIP"), QStringLiteral("0"));
    const QString chosen = m_folders.home().path(QStringLiteral("verein.ldb"));
    QVERIFY(makeDatabase(chosen, settings));
    dialogs.onDialog = chooseFile(chosen);
    dialogs.enqueueChoice(0); // "alternativ"
    window.open();
    QCOMPARE(window.db.fileName(), chosen);

    QCOMPARE(window.u13Action->isChecked(), u13Chosen);
    QCOMPARE(window.reglement.allowU13U11Teams, u13Chosen);
    QCOMPARE(window.tooltipAction->isChecked(), tooltipsChosen);
    bool found = true;
    QCOMPARE(StoredValues::settingBool("BRV_EXTENTION", false, &found), u13Chosen);
    QCOMPARE(found, u13Chosen);
    QCOMPARE(StoredValues::settingInt("TOOLTIP", 1, &found), tooltipsChosen ? 1 : 0);
    QCOMPARE(found, !tooltipsChosen);
}

// The first database names no fallback language for partial translations:
// the chosen one is left without one too, where an empty code was stored as
// if it had been chosen. The language the first one stores goes with the
// user.
void TestDatabaseSettings::languageNotStoredIsNotCarried()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    QVERIFY(DalvoProps::instance()->setString("LANGUAGE", QStringLiteral("DE")));
    QVERIFY(DalvoProps::instance()->removeValue("FBS_LANGUAGE"));
    const QString chosen = m_folders.home().path(QStringLiteral("verein.ldb"));
    QVERIFY(makeDatabase(chosen, {}));
    dialogs.onDialog = chooseFile(chosen);
    dialogs.enqueueChoice(0); // "alternativ"
    window.open();
    QCOMPARE(window.db.fileName(), chosen);

    bool found = true;
    QCOMPARE(StoredValues::setting("LANGUAGE", "", &found), QStringLiteral("DE"));
    QVERIFY(found);
    StoredValues::setting("FBS_LANGUAGE", "", &found);
    QVERIFY(!found);
}

QTEST_MAIN(TestDatabaseSettings)
#include "TestDatabaseSettings.moc"
