// The federation's fixed tables: the rule year of an entry file's major
// version, the category labels of the entry file and the discipline names
// of the team registration, which differ from the labels in places.

#include "exchange/BdrDisziplinTable.h"
#include "exchange/BdrFormat.h"

#include <QSet>
#include <QtTest>

class TestBdrFormat : public QObject
{
    Q_OBJECT

private slots:
    void ruleYear_data();
    void ruleYear();
    void categoryLabel_data();
    void categoryLabel();
    void disziplinName_data();
    void disziplinName();
    void tablesHoldEachCategoryOnce();
};

void TestBdrFormat::ruleYear_data()
{
    QTest::addColumn<QString>("hauptversion");
    QTest::addColumn<int>("year");
    QTest::newRow("empty") << "" << 2006;
    QTest::newRow("not a number") << "abc" << 2006;
    QTest::newRow("0") << "0" << 2006;
    QTest::newRow("7") << "7" << 2006;
    QTest::newRow("8") << "8" << 2008;
    QTest::newRow("9") << "9" << 2011;
    QTest::newRow("10") << "10" << 2012;
    QTest::newRow("11") << "11" << 2012;
    QTest::newRow("12") << "12" << 2014;
    QTest::newRow("13") << "13" << 2016;
    QTest::newRow("14") << "14" << 2017;
    QTest::newRow("15") << "15" << 2020;
    QTest::newRow("16") << "16" << 2021;
    QTest::newRow("17") << "17" << 2022;
    QTest::newRow("99") << "99" << 2022;
    QTest::newRow("blanks and trailing text") << " 12b" << 2014;
    QTest::newRow("negative") << "-17" << 2006;
}

void TestBdrFormat::ruleYear()
{
    QFETCH(QString, hauptversion);
    QFETCH(int, year);
    QCOMPARE(bdrRuleYear(hauptversion), year);
}

void TestBdrFormat::categoryLabel_data()
{
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("label");
    QTest::newRow("elite men") << 7 << 1 << 1 << QStringLiteral("1er Kunstradsport Elite Männer");
    QTest::newRow("elite sixes women") << 7 << 6 << 2 << QStringLiteral("6er Kunstradsport Frauen");
    QTest::newRow("junior unicycle fours keep the blank") << 6 << 5 << 2 << QStringLiteral("4er Einradsport Juniorinnen ");
    QTest::newRow("junior unicycle sixes") << 6 << 7 << 2 << QStringLiteral("6er Einradsport Juniorinnen");
    QTest::newRow("pupil pairs U15") << 4 << 2 << 1 << QStringLiteral("2er Kunstradsport Schüler U15");
    QTest::newRow("U9 girls") << 1 << 1 << 2 << QStringLiteral("1er Kunstradsport Schülerinnen U9");
    QTest::newRow("U9 pairs") << 1 << 2 << 1 << QStringLiteral("unbekannt");
    QTest::newRow("fours below pupils") << 4 << 4 << 1 << QStringLiteral("unbekannt");
    QTest::newRow("gender unset") << 7 << 1 << 0 << QStringLiteral("unbekannt");
    QTest::newRow("discipline 3") << 7 << 3 << 1 << QStringLiteral("unbekannt");
}

void TestBdrFormat::categoryLabel()
{
    QFETCH(int, ageClass);
    QFETCH(int, discipline);
    QFETCH(int, gender);
    QFETCH(QString, label);
    QCOMPARE(bdrCategoryLabel(ageClass, discipline, gender), label);
}

void TestBdrFormat::disziplinName_data()
{
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("name");
    // Rows where the registration's names differ from the entry labels.
    QTest::newRow("elite sixes women") << 7 << 6 << 2 << QStringLiteral("6er Kunstradsport Elite offen");
    QTest::newRow("elite unicycle fours women") << 7 << 5 << 2 << QStringLiteral("4er Einradsport Elite offen");
    QTest::newRow("junior unicycle fours women, no blank") << 6 << 5 << 2 << QStringLiteral("4er Einradsport Juniorinnen");
    QTest::newRow("pupil pairs U15") << 4 << 2 << 1 << QStringLiteral("2er Kunstradsport Schüler offen");
    QTest::newRow("pupil pairs U11 girls") << 2 << 2 << 2 << QStringLiteral("2er Kunstradsport Schülerinnen");
    QTest::newRow("elite men") << 7 << 1 << 1 << QStringLiteral("1er Kunstradsport Elite Männer");
    QTest::newRow("U9 pairs") << 1 << 2 << 1 << QStringLiteral("unbekannt");
    QTest::newRow("gender unset") << 7 << 2 << 0 << QStringLiteral("unbekannt");
}

void TestBdrFormat::disziplinName()
{
    QFETCH(int, ageClass);
    QFETCH(int, discipline);
    QFETCH(int, gender);
    QFETCH(QString, name);
    QCOMPARE(bdrDisziplinName(ageClass, discipline, gender), name);
}

void TestBdrFormat::tablesHoldEachCategoryOnce()
{
    QSet<int> labels;
    QSet<int> names;
    QSet<int> numbers;
    for (int i = 0; i < 50; ++i) {
        const BdrCategoryLabel &l = bdrCategoryLabels[i];
        labels << l.ageClass * 100 + l.discipline * 10 + l.gender;
        const BdrDisziplinRow &n = bdrDisziplinTable[i];
        names << n.ageClass * 100 + n.discipline * 10 + n.gender;
        numbers << n.number;
    }
    QCOMPARE(labels.size(), 50);
    QCOMPARE(names.size(), 50);
    QCOMPARE(numbers.size(), 50);
}

QTEST_GUILESS_MAIN(TestBdrFormat)
#include "TestBdrFormat.moc"
