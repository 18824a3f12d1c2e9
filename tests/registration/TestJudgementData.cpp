/*
 * Checks how a judgement cell becomes text, when cells and time marks count as empty or set, and
 * how sums over the cells overflow. QtTest runs cellText and timesSet once for each row their
 * _data partner adds; QTEST compares the result with the named column.
 */
#include "registration/ACJudgementData.h"

#include <QtTest>

class TestJudgementData : public QObject
{
    Q_OBJECT

private slots:
    void cellText_data();
    void cellText();
    void emptyCell();
    void timesSet_data();
    void timesSet();
    void sumsWrapAround();
    void tacticalPoints();
};

void TestJudgementData::cellText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("skipZero");
    QTest::addColumn<QString>("text");
    // The cell holds T = 1, TP = 150 and zero elsewhere.
    QTest::newRow("T") << 5 << false << "+1";
    QTest::newRow("T skip") << 5 << true << "+1";
    // TP is given in hundredths and shown with a decimal comma: 150 becomes "1,50", whereas T = 1
    // gets a plus sign.
    QTest::newRow("TP") << 6 << false << "1,50";
    QTest::newRow("X zero") << 0 << false << "0";
    QTest::newRow("X zero skipped") << 0 << true << "";
    // Columns 7 and -1 belong to no field and read as zero.
    QTest::newRow("column 7") << 7 << false << "0";
    QTest::newRow("column 7 skipped") << 7 << true << "";
    QTest::newRow("column -1") << -1 << false << "0";
}

void TestJudgementData::cellText()
{
    QFETCH(int, column);
    QFETCH(bool, skipZero);
    JudgementCell cell;
    cell.T = 1;
    cell.TP = 150;
    QTEST(cell.text(column, skipZero), "text");
}

void TestJudgementData::emptyCell()
{
    JudgementCell cell;
    QVERIFY(cell.isEmpty());
    cell.P = 1;
    QVERIFY(!cell.isEmpty());
    QCOMPARE(cell.value(4), 1);
    cell.clear();
    QVERIFY(cell.isEmpty());
}

void TestJudgementData::timesSet_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("set");
    QTest::newRow("nothing") << 0 << 0 << false;
    QTest::newRow("negative mark") << 0 << -3 << false;
    QTest::newRow("positive mark") << 0 << 2 << true;
    // A negative total counts as set, a negative mark does not.
    QTest::newRow("negative total") << -5 << 0 << true;
}

void TestJudgementData::timesSet()
{
    QFETCH(int, total);
    QFETCH(int, mark);
    JudgementTimes times;
    times.total = total;
    times.u4 = qint8(mark);
    QTEST(times.isSet(), "set");
}

void TestJudgementData::sumsWrapAround()
{
    ACJudgementData data;
    QCOMPARE(data.cells.size(), 32);
    for (JudgementCell &cell : data.cells) {
        // Over 32 cells X adds up to 320 and comes back as 320 - 256 = 64; P (96) and T (64) come
        // back as 0, while O keeps its 32.
        cell.X = 10;
        cell.O = 1;
        cell.P = 3;
        cell.T = 2;
    }
    const JudgementCell sum = data.sums();
    QCOMPARE(int(sum.X), 64);
    QCOMPARE(int(sum.O), 32);
    QCOMPARE(int(sum.P), 0);
    QCOMPARE(int(sum.T), 0);
}

void TestJudgementData::tacticalPoints()
{
    ACJudgementData data;
    data.cells[3].TP = 50;
    data.cells[7].TP = 50;
    QCOMPARE(data.tacticalPoints(), 100);
    // 50 + 50 + 65500 = 65600, which wraps in 16 bits to 64.
    data.cells[10].TP = 65500;
    QCOMPARE(data.tacticalPoints(), (65600 % 65536));
    data.cells.clear();
    QVERIFY(data.sums().isEmpty());
}

QTEST_MAIN(TestJudgementData)
#include "TestJudgementData.moc"
