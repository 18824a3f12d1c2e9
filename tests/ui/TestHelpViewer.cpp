/*
 * Checks the help window: which folder a page is read from, scrolling to a topic, searching, and
 * changing the language. initTestCase() makes a temporary directory current and writes small pages
 * into language folders there, so the relative names DE, GB and FR lead to these pages. The viewer
 * keeps its folder, page and selection from case to case, so a case that depends on the page calls
 * setSource() first. Texts are read back through pageText().
 */
#include "ui/HelpViewer.h"
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTranslator>

// Every case shares the one viewer of the process, as the program does.
class TestHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchPaths_data();
    void searchPaths();
    void oneWindowForTwoCalls();
    void anchorScrollsToTopic();
    void minimizedViewerComesBack();
    void pageMissingInFolderComesFromGerman();
    void otherFolderSamePageIsRead();
    void searchWrapsAroundOnce();
    void missingTextChangesNothing();
    void setlangLinkReloadsPageFromOtherFolder();
    void languageChangeReloadsFromNewFolder();

private:
    static void writePage(const QString &folder, const QString &body);
    static QString pageText() { return HelpViewer::instance()->browser()->toPlainText(); }

    // Current directory while the tests run; cleanupTestCase() leaves it before this member is
    // destroyed and the directory removed.
    TestSupport::TempDir m_dir;
    QString m_oldCurrent;
};

// Writes or replaces the page of one folder, relative to the current directory. A failing QVERIFY
// here returns from this helper only; the calling test goes on, though it is marked as failed.
void TestHelpViewer::writePage(const QString &folder, const QString &body)
{
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/TessroHelp.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body.toUtf8());
}

void TestHelpViewer::initTestCase()
{
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The only page with "Suchwort", and it has it once; searchWrapsAroundOnce() relies on that.
    writePage(QStringLiteral("DE"),
              QStringLiteral("<html><body><p>Deutsche Hilfe Seite mit Suchwort.</p>"
                             "<a href=\"setlang:GB\">English</a></body></html>"));
    writePage(QStringLiteral("GB"), QStringLiteral("<html><body><p>English help page.</p></body></html>"));
    // Exists but stays empty, so that a page asked for in FR has to come from another folder.
    QDir().mkpath(QStringLiteral("FR"));
}

void TestHelpViewer::cleanupTestCase()
{
    QDir::setCurrent(m_oldCurrent);
}

void TestHelpViewer::searchPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QStringList>("paths");
    // The order is the wanted folder, the current directory, the fallback in upper case, and DE as
    // the last resort.
    QTest::newRow("gb fallback, folder FR") << "FR" << "gb" << QStringList{"FR", ".", "GB", "DE"};
    // A fallback of "de" puts DE in the list twice; the duplicate is expected and not filtered
    // out.
    QTest::newRow("de default") << "GB" << "de" << QStringList{"GB", ".", "DE", "DE"};
}

void TestHelpViewer::searchPaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, fallback);
    QFETCH(QStringList, paths);
    QCOMPARE(HelpViewer::searchPaths(folder, fallback), paths);
}

void TestHelpViewer::oneWindowForTwoCalls()
{
    HelpViewer::showHelp(QString());
    HelpViewer *first = HelpViewer::instance();
    QVERIFY(first);
    HelpViewer::showTopic("SportlerEdit");
    QCOMPARE(HelpViewer::instance(), first);
    QVERIFY(first->isVisible());
    // Counted among all top-level widgets, because instance() returning the same pointer would not
    // reveal a second window left open.
    int viewers = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        viewers += qobject_cast<HelpViewer *>(widget) ? 1 : 0;
    QCOMPARE(viewers, 1);
}

void TestHelpViewer::anchorScrollsToTopic()
{
    // 300 paragraphs push the anchor well below the visible part, so reaching it must move the
    // scroll bar away from 0.
    writePage(QStringLiteral("LONG"), QStringLiteral("<html><body>") + QStringLiteral("<p>Zeile</p>").repeated(300)
                                          + QStringLiteral("<a name=\"Tessro2008 - Qt\"></a><p>Hauptfenster</p></body></html>"));
    HelpViewer::setSource(QStringLiteral("LONG"), QStringLiteral("TessroHelp.html"));
    HelpViewer::showHelp(QString());
    QScrollBar *bar = HelpViewer::instance()->browser()->verticalScrollBar();
    bar->setValue(0);
    // An unknown anchor must leave the view where it is, here at the top.
    HelpViewer::showHelp(QStringLiteral("no such anchor"));
    QCOMPARE(bar->value(), 0);
    HelpViewer::showHelp(QStringLiteral("Tessro2008 - Qt"));
    // Polled, so that the test also holds when the scrolling happens only once the event loop
    // runs.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, TestSupport::LongWaitMs);
}

void TestHelpViewer::minimizedViewerComesBack()
{
    HelpViewer::showHelp(QString());
    HelpViewer *viewer = HelpViewer::instance();
    viewer->showMinimized();
    HelpViewer::showHelp(QString());
    QVERIFY(!viewer->isMinimized());
    QVERIFY(viewer->isVisible());
}

void TestHelpViewer::pageMissingInFolderComesFromGerman()
{
    HelpViewer::setSource(QStringLiteral("FR"), QStringLiteral("TessroHelp.html"));
    QVERIFY(pageText().contains(QLatin1String("Deutsche Hilfe")));
    // No translation is installed here, so the fallback is DE as well and appears next to the
    // fixed last DE.
    QCOMPARE(HelpViewer::instance()->browser()->searchPaths(), (QStringList{"FR", ".", "DE", "DE"}));
}

void TestHelpViewer::otherFolderSamePageIsRead()
{
    HelpViewer::setSource(QStringLiteral("DE"), QStringLiteral("TessroHelp.html"));
    QVERIFY(pageText().contains(QLatin1String("Deutsche Hilfe")));
    // Only the folder differs from the first call. The equal page name must not keep the old text
    // on display.
    HelpViewer::setSource(QStringLiteral("GB"), QStringLiteral("TessroHelp.html"));
    QVERIFY(pageText().contains(QLatin1String("English help")));
}

void TestHelpViewer::searchWrapsAroundOnce()
{
    HelpViewer::setSource(QStringLiteral("DE"), QStringLiteral("TessroHelp.html"));
    HelpViewer *viewer = HelpViewer::instance();
    // Lower case on purpose of the check: the page has "Suchwort", so the search has to ignore
    // case.
    viewer->searchField()->setText(QStringLiteral("suchwort"));
    viewer->search();
    const int firstHit = viewer->browser()->textCursor().selectionStart();
    QVERIFY(viewer->browser()->textCursor().hasSelection());
    // Starts behind the only hit, finds nothing up to the end, and has to continue from the top to
    // the same place.
    viewer->search();
    QVERIFY(viewer->browser()->textCursor().hasSelection());
    QCOMPARE(viewer->browser()->textCursor().selectionStart(), firstHit);
}

void TestHelpViewer::missingTextChangesNothing()
{
    HelpViewer::setSource(QStringLiteral("DE"), QStringLiteral("TessroHelp.html"));
    HelpViewer *viewer = HelpViewer::instance();
    viewer->searchField()->setText(QStringLiteral("Hilfe"));
    viewer->search();
    // textCursor() returns a copy, so this keeps the selection of the successful search while the
    // next one runs.
    const QTextCursor before = viewer->browser()->textCursor();
    viewer->searchField()->setText(QStringLiteral("nirgendwo"));
    viewer->search();
    QCOMPARE(viewer->browser()->textCursor().selectionStart(), before.selectionStart());
    QCOMPARE(viewer->browser()->textCursor().selectionEnd(), before.selectionEnd());
}

void TestHelpViewer::setlangLinkReloadsPageFromOtherFolder()
{
    HelpViewer::setSource(QStringLiteral("DE"), QStringLiteral("TessroHelp.html"));
    // Calls the handler directly with the address the German page carries in its link, so no mouse
    // click has to be placed.
    HelpViewer::instance()->checkAnchorClicked(QUrl(QStringLiteral("setlang:GB")));
    QTRY_VERIFY_WITH_TIMEOUT(pageText().contains(QLatin1String("English help")), TestSupport::LongWaitMs);
    QCOMPARE(HelpViewer::instance()->browser()->searchPaths().first(), QStringLiteral("GB"));
}

void TestHelpViewer::languageChangeReloadsFromNewFolder()
{
    HelpViewer::setSource(QStringLiteral("DE"), QStringLiteral("TessroHelp.html"));
    QVERIFY(pageText().contains(QLatin1String("Deutsche")));
    // A translation whose language code ("DE" translated) is GB.
    QTranslator translator;
    QVERIFY(translator.load(TestSupport::binaryPath(QStringLiteral("src/app/GB/Tessro.qm"))));
    // Installing a translator sends a language change to the application, which passes it to the
    // windows through the event loop; hence the polling on the next line.
    QApplication::installTranslator(&translator);
    QTRY_VERIFY_WITH_TIMEOUT(pageText().contains(QLatin1String("English help")), TestSupport::LongWaitMs);
    // Removal is a language change too and reaches the shared viewer, so a case added after this
    // one must set its source first.
    QApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestHelpViewer)
#include "TestHelpViewer.moc"
