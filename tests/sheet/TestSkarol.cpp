// The sheet label texts by number, and the fallback for unknown numbers.

#include "sheet/Skarol.h"

#include <QtTest>

class TestSkarol : public QObject
{
    Q_OBJECT

private slots:
    // Each row is named after its id, so a failure report shows which label is wrong.
    void labelText_data();
    void labelText();
    void everyLabelIsSet();
};

void TestSkarol::labelText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "Skarol";
    QTest::newRow("3") << 3 << "für Kunstradsport-Wettbewerbe";
    QTest::newRow("17 two lines") << 17 << "Lfd.\nNr.";
    QTest::newRow("18 two lines") << 18 << "Übungs\nNr.";
    QTest::newRow("30") << 30 << "SCHWIERIGKEITS-PUNKTE:";
    QTest::newRow("41") << 41 << ": 2 oder 3 =";
    QTest::newRow("45") << 45 << "Prüfsumme:";
    // Together with -1 this tests an id on either side of the table, and both must give the
    // fallback text.
    QTest::newRow("46") << 46 << "MSG_SK_????";
    QTest::newRow("-1") << -1 << "MSG_SK_????";
}

void TestSkarol::labelText()
{
    QFETCH(int, id);
    QTEST(Skarol::labelText(id), "text");
}

// A gap in the table would print an empty caption somewhere.
void TestSkarol::everyLabelIsSet()
{
    QSet<QString> texts;
    for (int id = 0; id < Skarol::LabelCount; ++id)
        texts.insert(Skarol::labelText(id));
    // The set drops duplicates, so the sizes agree only when no two ids share a caption.
    QCOMPARE(texts.size(), Skarol::LabelCount);
    // Needed beside the count: one id with the fallback text would still be a distinct entry.
    QVERIFY(!texts.contains(QStringLiteral("MSG_SK_????")));
}

QTEST_MAIN(TestSkarol)
#include "TestSkarol.moc"
