/*
 * Checks the table that turns menu ids into texts, with one data row per id and a fixed expected
 * text. Ids without a text, among them negative ones and the separator 98, must give "unknown id".
 * The rows run with no translator installed, so the entries that take their words from Qt appear
 * in English; a test of its own installs the German translation and asks for two of them again.
 */
#include "ui/MenuText.h"

#include <QtTest>

#include <QLibraryInfo>
#include <QTranslator>

class TestMenuText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void updateEntriesShareTheirText();
    void openAndSaveFollowTheQtTranslation();
};

void TestMenuText::texts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("file") << 0 << "Datei";
    QTest::newRow("new") << 1 << "Neu";
    QTest::newRow("club without colon") << 2 << "Verein";
    QTest::newRow("person") << 3 << "Sportler";
    QTest::newRow("score sheet") << 4 << "Skarol";
    QTest::newRow("import") << 10 << "Import...";
    // This entry and the next one are the two that change to German once the Qt translation is
    // installed.
    QTest::newRow("open") << 12 << "Open...";
    QTest::newRow("save copy") << 13 << "Save...";
    QTest::newRow("export") << 16 << "Export...";
    QTest::newRow("quit") << 99 << "Quit";
    QTest::newRow("settings") << 100 << "Einstellungen";
    QTest::newRow("language") << 110 << "Sprache...";
    QTest::newRow("first name first") << 141 << "Vorname Nachname";
    QTest::newRow("last name first") << 142 << "Nachname, Vorname";
    QTest::newRow("comma, two blanks") << 146 << ",  (Komma)";
    QTest::newRow("point, two blanks") << 147 << ".  (Punkt)";
    QTest::newRow("rulebook") << 201 << "Reglement";
    QTest::newRow("check all") << 203 << QString::fromUtf8("alle SK prüfen");
    QTest::newRow("help menu") << 900 << "Help";
    QTest::newRow("help entry") << 901 << "Help";
    QTest::newRow("about product") << 910 << QString::fromUtf8("über Tessro");
    QTest::newRow("about base") << 912 << QString::fromUtf8("über Morvik");
    QTest::newRow("about Qt") << 990 << "About Qt";
    QTest::newRow("tooltips") << 991 << "Tooltipps";
    QTest::newRow("-1") << -1 << "unknown id";
    QTest::newRow("5") << 5 << "unknown id";
    QTest::newRow("98 separator") << 98 << "unknown id";
    QTest::newRow("1001") << 1001 << "unknown id";
    // The smallest int guards against a lookup that negates the id or uses it as an index.
    QTest::newRow("min int") << int(INT_MIN) << "unknown id";
}

void TestMenuText::texts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(menuText(id), text);
}

void TestMenuText::updateEntriesShareTheirText()
{
    QCOMPARE(menuText(182), menuText(206));
    QVERIFY(menuText(1000).contains(QStringLiteral("<b>online-Hilfe</b>")));
}

void TestMenuText::openAndSaveFollowTheQtTranslation()
{
    QTranslator qt;
    // Without the translation file the texts would stay English, so the test is skipped and not
    // failed.
    if (!qt.load(QStringLiteral("qtbase_de"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QSKIP("the German Qt translation is not installed");
    QCoreApplication::installTranslator(&qt);
    // Both texts are fetched while the translator is installed and compared after its removal,
    // because a failed QCOMPARE returns at once.
    const QString open = menuText(12);
    const QString save = menuText(13);
    QCoreApplication::removeTranslator(&qt);
    QCOMPARE(open, QString::fromUtf8("Öffnen..."));
    QCOMPARE(save, QStringLiteral("Speichern..."));
}

QTEST_MAIN(TestMenuText)
#include "TestMenuText.moc"
