#include "app/ApplicationWindow.h"
#include "FakeTouchPlatform.h"
#include "MenuDump.h"
#include "SettingsFolder.h"
#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "db/DalvoProps.h"
#include "ui/TouchInput.h"

#include <QtTest>

#include <QApplication>
#include <QMenuBar>
#include <QStyle>

// The window in touch mode (a faked touch screen with the keyboard's
// plug-in, the user choosing the tablet). Touch mode holds for the whole
// run, so it has a test program of its own.
class TestApplicationWindowTouch : public QObject
{
    Q_OBJECT

private slots:
    void settingsMenuWithoutFontAndStyles();
};

void TestApplicationWindowTouch::settingsMenuWithoutFontAndStyles()
{
    QStandardPaths::setTestModeEnabled(true);
    TestSupport::SettingsFolder settings;
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("data.ldb")), false));
    DalvoProps::instance()->setDB(&db);
    QVERIFY(DalvoProps::instance()->setString("STYLE", QStringLiteral("Windows")));
    FakeTouchPlatform platform;
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueueChoice(1);

    ApplicationWindow window(QStringLiteral("Tessro2008"), QStringLiteral("4.4.6"), "TessroHelp.html", false);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(window.testAttribute(Qt::WA_AcceptTouchEvents));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QCOMPARE(QApplication::globalStrut().height() > 0, true);
    QCOMPARE(dumpMenu(window.menuBar()->actions()), expectedMenuTree(true));

    QStyle *style = QApplication::style();
    window.restoreSettings();
    QCOMPARE(QApplication::style(), style); // the stored style is ignored
    const QMenu *help = window.menuBar()->actions().last()->menu();
    QAction *tooltips = help->actions().last();
    QCOMPARE(tooltips->data().toInt(), 991);
    QVERIFY(!tooltips->isVisible());
    QVERIFY(!tooltips->isChecked());
    QCOMPARE(dialogs.count(), 1); // asked once, however many asked
    DalvoProps::instance()->setDB(nullptr);
}

QTEST_MAIN(TestApplicationWindowTouch)
#include "TestApplicationWindowTouch.moc"
