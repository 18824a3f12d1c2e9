// Turns on the spot, single figures and transitions with their limit rows.

#include "RulebookFiles.h"

#include <QtTest>

// Checks how ReglementDB reads three restriction tables: the list each getter fills, and the limit
// or success flag it returns. The table-driven tests pass their rows to open(), which builds a
// rulebook holding them and opens it in the shared m_rules, so no data row sees the rows of
// another. The lists handed over already contain an entry, which shows that a getter replaces the
// content instead of adding to it. Two further tests read the standard data set and a ReglementDB
// that was never opened.
class TestRestrictionTables : public QObject
{
    Q_OBJECT

private slots:
    void turnsOnSpot_data();
    void turnsOnSpot();
    void separateFigures_data();
    void separateFigures();
    void passages_data();
    void passages();
    void dataSet();
    void unreadableTables();

private:
    ReglementDB *open(const QString &table, const QStringList &rows);

    TestSupport::ScriptedDialogs m_dialogs;
    // Declared before m_rules and so destroyed after it: the directory outlives the database
    // opened in it.
    TestSupport::TempDir m_dir;
    ReglementDB m_rules;
};

// Each row is the finished text of a VALUES list, so strings bring their own SQL quotes and NULL
// stands bare. The result points to the member m_rules: the caller must not delete it, and the
// next call changes the rulebook behind an earlier pointer. It is null if opening fails.
ReglementDB *TestRestrictionTables::open(const QString &table, const QStringList &rows)
{
    QStringList inserts;
    for (const QString &row : rows)
        inserts << QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(table, row);
    if (!m_rules.open(RulebookFiles::build(m_dir, RulebookFiles::withRows(table, inserts)), true))
        return nullptr;
    return &m_rules;
}

void TestRestrictionTables::turnsOnSpot_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<int>("limit");

    // A two-digit row carries the limit: in '12' the 1 is the discipline and the 2 the limit. The
    // four-digit rows become groups, again with the discipline in front.
    QTest::newRow("groups and limit") << QStringList{"'1012'", "'1013'", "'12'"} << 1 << QList<int>{1012, 1013} << 2;
    QTest::newRow("last limit row wins") << QStringList{"'12'", "'13'"} << 1 << QList<int>() << 3;
    QTest::newRow("no limit row") << QStringList{"'1012'"} << 1 << QList<int>{1012} << 0;
    QTest::newRow("limit digit 0") << QStringList{"'10'", "'1012'"} << 1 << QList<int>{1012} << 0;
    QTest::newRow("other discipline") << QStringList{"'1012'", "'12'", "'2010'", "'23'"} << 2 << QList<int>{2010}
                                      << 3;
    QTest::newRow("no rows") << QStringList() << 1 << QList<int>() << 0;
    QTest::newRow("unknown discipline") << QStringList{"'1012'", "'12'"} << 9 << QList<int>() << 0;
}

void TestRestrictionTables::turnsOnSpot()
{
    QFETCH(QStringList, rows);
    QFETCH(int, discipline);
    ReglementDB *rules = open(QStringLiteral("Standdrehungen"), rows);
    QVERIFY(rules);
    QList<int> groups{99};
    QTEST(rules->getTurnsOnSpotList(&groups, discipline), "limit");
    QTEST(groups, "groups");
}

void TestRestrictionTables::separateFigures_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<int>("limit");

    // 1102 is no figure number: it stays in the list as an empty number.
    QTest::newRow("figures and limit") << QStringList{"'1101a'", "'1102'", "'11'"} << QStringList{"1101a", ""} << 1;
    QTest::newRow("no limit row") << QStringList{"'1101a'"} << QStringList{"1101a"} << 0;
    QTest::newRow("no rows") << QStringList() << QStringList() << 0;
}

void TestRestrictionTables::separateFigures()
{
    QFETCH(QStringList, rows);
    ReglementDB *rules = open(QStringLiteral("einzeln"), rows);
    QVERIFY(rules);
    QList<FigureNumber> figures{FigureNumber(QStringLiteral("7001a"))};
    QTEST(rules->getSeparateList(&figures, 1), "limit");
    QStringList texts;
    // An invalid number has an empty text, which is what the "" in the expected list matches.
    for (const FigureNumber &figure : qAsConst(figures))
        texts << figure.text();
    QTEST(texts, "figures");
}

void TestRestrictionTables::passages_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QList<QList<int>>>("allowed");

    // The cells are the figure and its three followers. A NULL follower is read as 0 and does not
    // make the table unusable.
    QTest::newRow("empty cell is group 0")
        << QStringList{"'1101a', 1102, 1105, NULL"} << true << QStringList{"1101a"}
        << QList<QList<int>>{{1102, 1105, 0}};
    // One bad row makes the getter return false, yet the good row still arrives in the list. The
    // bad row comes first, so reading has to go on after it.
    QTest::newRow("figure without followers is dropped")
        << QStringList{"'1101a', NULL, NULL, NULL", "'1201a', 1301, NULL, NULL"} << false << QStringList{"1201a"}
        << QList<QList<int>>{{1301, 0, 0}};
    QTest::newRow("invalid figure number is dropped")
        << QStringList{"'1xyz', 1102, NULL, NULL", "'1101a', 1102, NULL, NULL"} << false << QStringList{"1101a"}
        << QList<QList<int>>{{1102, 0, 0}};
    QTest::newRow("no rows") << QStringList() << true << QStringList() << QList<QList<int>>();
}

void TestRestrictionTables::passages()
{
    QFETCH(QStringList, rows);
    ReglementDB *rules = open(QStringLiteral("Folgeuebungen"), rows);
    QVERIFY(rules);
    TestSupport::LogCapture log;
    QList<RestrictedPassage> passages{RestrictedPassage()};
    QTEST(rules->getRestrictedPassagesList(&passages, 1), "usable");
    QStringList figures;
    QList<QList<int>> allowed;
    for (const RestrictedPassage &passage : qAsConst(passages)) {
        figures << passage.figure.text();
        allowed << passage.allowedNext;
    }
    QTEST(figures, "figures");
    QTEST(allowed, "allowed");
    QFETCH(bool, usable);
    // The failure is logged exactly when the result is false, so an empty table must stay quiet.
    QCOMPARE(log.contains(QStringLiteral("getRestrictedPassagesList failed")), !usable);
}

void TestRestrictionTables::dataSet()
{
    QVERIFY(m_rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard()), true));
    QList<int> groups;
    QCOMPARE(m_rules.getTurnsOnSpotList(&groups, 1), 2);
    QCOMPARE(groups, (QList<int>{1012, 1013}));
    QList<FigureNumber> figures;
    QCOMPARE(m_rules.getSeparateList(&figures, 2), 1);
    QCOMPARE(figures, QList<FigureNumber>{FigureNumber(QStringLiteral("2261a"))});
    QList<RestrictedPassage> passages;
    // Only the return value counts here: it is true when no row of the discipline had to be
    // dropped.
    for (int discipline : {1, 2, 4, 5, 6, 7})
        QVERIFY(m_rules.getRestrictedPassagesList(&passages, discipline));
    QCOMPARE(m_rules.getTurnsOnSpotList(&groups, 4), 0);
}

void TestRestrictionTables::unreadableTables()
{
    ReglementDB closed;
    TestSupport::LogCapture log;
    // Filled beforehand, because a failed read must also empty the lists; otherwise a caller would
    // go on with old entries.
    QList<int> groups{1};
    QList<FigureNumber> figures{FigureNumber()};
    QList<RestrictedPassage> passages{RestrictedPassage()};
    QCOMPARE(closed.getTurnsOnSpotList(&groups, 1), ReglementDB::TableUnreadable);
    QCOMPARE(closed.getSeparateList(&figures, 1), ReglementDB::TableUnreadable);
    QVERIFY(!closed.getRestrictedPassagesList(&passages, 1));
    QVERIFY(groups.isEmpty() && figures.isEmpty() && passages.isEmpty());
    QVERIFY(log.contains(QStringLiteral("getTurnsOnSpotList failed:")));
    QVERIFY(log.contains(QStringLiteral("getSeparateList failed:")));
    QVERIFY(log.contains(QStringLiteral("getRestrictedPassagesList failed:")));
}

QTEST_MAIN(TestRestrictionTables)
#include "TestRestrictionTables.moc"
