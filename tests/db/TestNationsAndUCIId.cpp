/*
 * Checks the default list of nation codes and the rule for a valid UCI ID. The list is compared by
 * its size, its ends and one neighbouring pair; the ID rule runs over a data table.
 */
#include "db/Nations.h"
#include "db/UCIId.h"

#include <QtTest>

class TestNationsAndUCIId : public QObject
{
    Q_OBJECT

private slots:
    void nationCodes();
    void uciIdValidity_data();
    void uciIdValidity();
};

void TestNationsAndUCIId::nationCodes()
{
    // The foreign entry shows that the call replaces the list instead of adding to it.
    QStringList codes{QStringLiteral("XXX")};
    Nations::defaultCodeList(codes);
    QCOMPARE(codes.size(), 36);
    QCOMPARE(codes.first(), QStringLiteral("ARM"));
    QCOMPARE(codes.last(), QStringLiteral("USA"));
    // UNK stands directly before UKR, so sorting the list alphabetically would break this.
    QCOMPARE(codes.indexOf(QStringLiteral("UNK")) + 1, codes.indexOf(QStringLiteral("UKR")));
    QVERIFY(!codes.contains(QStringLiteral("XXX")));
}

void TestNationsAndUCIId::uciIdValidity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eleven digits") << "10012345678" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("ten digits") << "1001234567" << false;
    QTest::newRow("twelve digits") << "100123456789" << false;
    QTest::newRow("blank inside") << "100 2345678" << false;
    QTest::newRow("trailing blank") << "10012345678 " << false;
    QTest::newRow("letter") << "1001234567a" << false;
}

void TestNationsAndUCIId::uciIdValidity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    UCIId id;
    QVERIFY(id.isEmpty());
    // Invalid text is kept unchanged, trailing blank included; isValid() alone tells it apart.
    id = text;
    QCOMPARE(QString(id), text);
    QCOMPARE(id.isValid(), valid);
}

QTEST_MAIN(TestNationsAndUCIId)
#include "TestNationsAndUCIId.moc"
