/*
 * Checks the text baseText() gives for a number, first with no translator installed and then with
 * Qt's own German translation in place. Each test is paired with a _data function whose rows
 * QtTest feeds to it one at a time, so a new case is a new row there. The second test changes the
 * translators of the whole application and undoes that before it compares.
 */
#include "ui/BaseText.h"

#include <QtTest>

#include <QLibraryInfo>
#include <QTranslator>

class TestBaseText : public QObject
{
    Q_OBJECT

private slots:
    void sourceTexts_data();
    void sourceTexts();
    void qtWordsComeFromTheQtTranslation_data();
    void qtWordsComeFromTheQtTranslation();
};

void TestBaseText::sourceTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Save";
    QTest::newRow("1") << 1 << "Open";
    QTest::newRow("3") << 3 << "Delete";
    QTest::newRow("9 lower-case k") << 9 << "Ok";
    QTest::newRow("10") << 10 << "Duplizieren";
    QTest::newRow("12") << 12 << "Help";
    QTest::newRow("16") << 16 << "Reglement";
    QTest::newRow("18") << 18 << QString::fromUtf8("Prüfen");
    QTest::newRow("21 line break") << 21 << "%1 already exists.\nDo you want to replace it?";
    QTest::newRow("22") << 22 << "Are sure you want to delete '%1'?";
    QTest::newRow("23 language code") << 23 << "DE";
    QTest::newRow("24") << 24 << "????";
    QTest::newRow("-1") << -1 << "????";
}

void TestBaseText::sourceTexts()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(baseText(number), text);
}

void TestBaseText::qtWordsComeFromTheQtTranslation_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("german");
    QTest::newRow("Open") << 1 << QString::fromUtf8("Öffnen");
    QTest::newRow("Cancel") << 4 << "Abbrechen";
    // A word that Qt's translation does not translate has to come back unchanged, not empty.
    QTest::newRow("own word stays") << 16 << "Reglement";
    QTest::newRow("unknown stays") << 24 << "????";
}

void TestBaseText::qtWordsComeFromTheQtTranslation()
{
    QFETCH(int, number);
    QFETCH(QString, german);
    QTranslator qt;
    if (!qt.load(QStringLiteral("qtbase_de"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QSKIP("the German Qt translation is not installed");
    QCoreApplication::installTranslator(&qt);
    const QString text = baseText(number);
    // Taken out before the comparison, because a failing QCOMPARE returns from the function at
    // once.
    QCoreApplication::removeTranslator(&qt);
    QCOMPARE(text, german);
}

QTEST_MAIN(TestBaseText)
#include "TestBaseText.moc"
