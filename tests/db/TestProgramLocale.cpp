// The locale of the program's language: which locale a language folder's
// code gives, and dates written in it with the full year.

#include "db/ProgramLocale.h"

#include <QDate>
#include <QtTest>

class TestProgramLocale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void dates_data();
    void dates();
};

// QtTest calls this after each row. The language is shared by the whole program, so it is set back
// to German for the next one.
void TestProgramLocale::cleanup()
{
    ProgramLocale::setLanguage(QStringLiteral("DE"));
}

void TestProgramLocale::dates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("textDate");

    // The weekday and month words change with the locale, while their order in the text date stays
    // the same.
    QTest::newRow("German folder") << "DE" << "de_DE" << "13.12.2026" << "So. Dez. 13 2026";
    QTest::newRow("British folder") << "GB" << "en_GB" << "13/12/2026" << "Sun Dec 13 2026";
    QTest::newRow("American folder, full year") << "US" << "en_US" << "12/13/2026" << "Sun Dec 13 2026";
    QTest::newRow("French folder") << "FR" << "fr_FR" << "13/12/2026" << "dim. déc. 13 2026";
    // A plain language code in lower case works as well as a folder name: "nl" gives nl_NL.
    QTest::newRow("language code") << "nl" << "nl_NL" << "13-12-2026" << "zo dec. 13 2026";
    // Unknown and empty codes both fall back to German.
    QTest::newRow("unknown code: German") << "XX" << "de_DE" << "13.12.2026" << "So. Dez. 13 2026";
    QTest::newRow("no code: German") << "" << "de_DE" << "13.12.2026" << "So. Dez. 13 2026";
}

void TestProgramLocale::dates()
{
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QFETCH(QString, shortDate);
    QFETCH(QString, textDate);

    ProgramLocale::setLanguage(code);
    QCOMPARE(ProgramLocale::locale().name(), locale);
    // Day 13 cannot be a month, so exchanged day and month would show.
    QCOMPARE(ProgramLocale::shortDate(QDate(2026, 12, 13)), shortDate);
    QCOMPARE(ProgramLocale::textDate(QDate(2026, 12, 13)), textDate);
}

QTEST_MAIN(TestProgramLocale)
#include "TestProgramLocale.moc"
