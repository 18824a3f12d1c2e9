// Figure limits per discipline and age class, and the catalogue search.

#include "RulebookFiles.h"

#include <QtTest>

using RulebookBuilder::Variant;

// Both rulebooks are built and opened once in initTestCase and then shared, so the tests only read
// from them. Tests that need a damaged, tiny or closed rulebook use a local ReglementDB instead.
class TestFigureCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void figureLimits_data();
    void figureLimits();
    void nullBoundPointers();
    void search_data();
    void search();
    void allFigures();
    void disciplineCatalogue_data();
    void disciplineCatalogue();
    void figureEntries();
    void pointsText_data();
    void pointsText();
    void failedSearch();

private:
    ReglementDB &rules(bool newRules) { return newRules ? m_new : m_old; }

    TestSupport::ScriptedDialogs m_dialogs;
    // Declared before the two rulebooks, so that it is destroyed after them and the folder
    // outlives the files open in it.
    TestSupport::TempDir m_dir;
    ReglementDB m_new;
    ReglementDB m_old;
};

void TestFigureCatalogue::initTestCase()
{
    // The version date alone decides the generation: 2017 gives the new rules, 2007 the old ones.
    // The files need different names because both stay open in the same folder; if either fails to
    // open, QtTest runs none of the tests.
    QVERIFY(m_new.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017")),
                                            QStringLiteral("new.ldb")),
                       true));
    QVERIFY(m_old.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2007")),
                                            QStringLiteral("old.ldb")),
                       true));
}

void TestFigureCatalogue::figureLimits_data()
{
    QTest::addColumn<bool>("newRules");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("maximum");
    // The lower bound comes first in these rows, whereas getFigureLimits takes the pointer for the
    // upper bound first.
    QTest::addColumn<int>("minOneWheel");
    QTest::addColumn<int>("maxOneWheel");

    // Rows of the Figures table (the same under both rule generations).
    QTest::newRow("table 1/3") << true << 1 << 3 << 24 << 0 << 0;
    QTest::newRow("table 1/7 old") << false << 1 << 7 << 30 << 0 << 0;
    QTest::newRow("table 2/5") << true << 2 << 5 << 20 << 5 << 10;
    // The table goes before the built-in limits, even for old rules: 25 with 8 to 14 here, against
    // the built-in 22 with 11 to 13 for class 6 below.
    QTest::newRow("table 2/7 old") << false << 2 << 7 << 25 << 8 << 14;
    // -1 in the table leaves the maximum to the built-in limits.
    QTest::newRow("table -1, new") << true << 5 << 7 << 25 << 0 << 0;
    QTest::newRow("table -1, old") << false << 5 << 7 << 25 << 0 << 0;
    // Built-in limits, new rules.
    QTest::newRow("new 1/6") << true << 1 << 6 << 30 << 0 << 0;
    QTest::newRow("new 1/5") << true << 1 << 5 << 25 << 0 << 0;
    // Class 0, no particular age class, gets the 25 of class 5 and not the 30 of class 6.
    QTest::newRow("new 1/0") << true << 1 << 0 << 25 << 0 << 0;
    QTest::newRow("new 2/3") << true << 2 << 3 << 20 << 4 << 12;
    QTest::newRow("new 2/6") << true << 2 << 6 << 25 << 8 << 15;
    QTest::newRow("new 5/1") << true << 5 << 1 << 25 << 0 << 0;
    // The call still succeeds for a discipline without a limit; NoFigureLimit is a result that
    // callers must test with hasFigureLimit, not a number of figures.
    QTest::newRow("new 3/4") << true << 3 << 4 << ReglementDB::NoFigureLimit << 0 << 0;
    QTest::newRow("new 0/0") << true << 0 << 0 << ReglementDB::NoFigureLimit << 0 << 0;
    // Built-in limits, old rules.
    QTest::newRow("old 1/6") << false << 1 << 6 << 28 << 0 << 0;
    QTest::newRow("old 1/5") << false << 1 << 5 << 22 << 0 << 0;
    QTest::newRow("old 2/6") << false << 2 << 6 << 22 << 11 << 13;
    QTest::newRow("old 2/2") << false << 2 << 2 << 18 << 9 << 11;
    QTest::newRow("old 4/3") << false << 4 << 3 << 22 << 0 << 0;
    QTest::newRow("old 6/6") << false << 6 << 6 << 25 << 0 << 0;
    QTest::newRow("old 3/6") << false << 3 << 6 << ReglementDB::NoFigureLimit << 0 << 0;
}

void TestFigureCatalogue::figureLimits()
{
    QFETCH(bool, newRules);
    QFETCH(int, discipline);
    QFETCH(int, ageClass);
    QFETCH(int, maximum);
    // No row expects -7, so a bound that the call fails to write is noticed, also where the
    // expected value is 0.
    int minOneWheel = -7;
    int maxOneWheel = -7;
    int limit = 0;
    QVERIFY(rules(newRules).getFigureLimits(discipline, ageClass, limit, &maxOneWheel, &minOneWheel));
    QCOMPARE(limit, maximum);
    QCOMPARE(ReglementDB::hasFigureLimit(limit), maximum != ReglementDB::NoFigureLimit);
    QTEST(minOneWheel, "minOneWheel");
    QTEST(maxOneWheel, "maxOneWheel");
}

void TestFigureCatalogue::nullBoundPointers()
{
    int limit = 0;
    // Class 3 is answered by the built-in limits and class 5 by the table. Both paths have bounds
    // to report for pairs, so both must cope with the pointers being left out.
    QVERIFY(m_new.getFigureLimits(2, 3, limit));
    QCOMPARE(limit, 20);
    QVERIFY(m_new.getFigureLimits(2, 5, limit));
    QCOMPARE(limit, 20);
    QVERIFY(m_old.getFigureLimits(3, 0, limit));
    QCOMPARE(limit, ReglementDB::NoFigureLimit);
    // Without a rulebook there are no limits, not those of some rule year.
    ReglementDB closed;
    int maxOneWheel = -7;
    limit = -7;
    // A failed call leaves its outputs as they were, so the caller has to check the result before
    // using the limit. Here only one of the two pointers is null.
    QVERIFY(!closed.getFigureLimits(2, 7, limit, &maxOneWheel, nullptr));
    QCOMPARE(limit, -7);
    QCOMPARE(maxOneWheel, -7);
}

void TestFigureCatalogue::search_data()
{
    // An empty text or a 0 switches its condition off, and the conditions that remain are
    // combined. The expected numbers are compared in order, so each row also fixes the sorting.
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("discipline 2")
        << "" << 2 << "" << 0.0 << 0.0 << 0.0
        << QStringList{"2001a", "2001b", "2002a", "2003a", "2010a", "2011a", "2100a", "2101a",
                       "2110a", "2120a", "2250a", "2261a", "2262a", "2263a", "2264a", "2265a",
                       "2300a", "2300b", "2301a", "2302a", "2310a", "2320a", "2330a", "2400a"};
    // The discipline is ignored once a number is given: 4 is asked for, yet the figures found
    // start with 101.
    QTest::newRow("number prefix wins over discipline")
        << "101" << 4 << "" << 0.0 << 0.0 << 0.0 << QStringList{"1012a", "1012b", "1013a"};
    // A query without number and discipline finds nothing; asking for the whole catalogue takes a
    // null query, as in allFigures.
    QTest::newRow("no number, no discipline") << "" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
    QTest::newRow("discipline out of range") << "" << 9 << "" << 0.0 << 0.0 << 0.0 << QStringList();
    QTest::newRow("text anywhere, any case")
        << "" << 1 << "steiger" << 0.0 << 0.0 << 0.0 << QStringList{"1101a", "1102a"};
    // An upper bound of 0 means no upper bound, not "at most 0 points".
    QTest::newRow("points from") << "" << 1 << "" << 4.6 << 0.0 << 0.0 << QStringList{"1145ba", "1201a", "1301a"};
    QTest::newRow("points to") << "" << 2 << "" << 0.0 << 1.6 << 0.0 << QStringList{"2001a", "2001b", "2002a"};
    // Bounds are inclusive: 1012a has exactly 2.5 points, as the next row shows, and is still
    // found.
    QTest::newRow("points between") << "" << 1 << "" << 2.0 << 2.5 << 0.0 << QStringList{"1012a", "1102a", "1105a"};
    QTest::newRow("exact points") << "" << 1 << "" << 0.0 << 0.0 << 2.5 << QStringList{"1012a"};
    // 1013a has 2.7 points, outside the range 4.0 to 5.0, so the exact value must have replaced
    // the range.
    QTest::newRow("exact points ignore the bounds")
        << "" << 1 << "" << 4.0 << 5.0 << 2.7 << QStringList{"1013a"};
    QTest::newRow("all conditions") << "11" << 0 << "rück" << 1.0 << 2.5 << 0.0 << QStringList{"1102a", "1105a"};
    // Typed text searches for itself: no broken statement, no wildcards.
    QTest::newRow("apostrophe") << "" << 1 << "Rad'" << 0.0 << 0.0 << 0.0 << QStringList{"1105a"};
    QTest::newRow("percent sign") << "" << 1 << "50%" << 0.0 << 0.0 << 0.0 << QStringList{"1145ba"};
    // As a LIKE wildcard the underscore would match any text with at least one character; taken
    // literally it occurs in none of the texts.
    QTest::newRow("underscore") << "" << 1 << "_" << 0.0 << 0.0 << 0.0 << QStringList();
    QTest::newRow("quote in number") << "1'" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
    QTest::newRow("wildcard number") << "%" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
    QTest::newRow("statement text") << "" << 1 << "' OR '1'='1" << 0.0 << 0.0 << 0.0 << QStringList();
}

void TestFigureCatalogue::search()
{
    QFETCH(QString, number);
    QFETCH(int, discipline);
    QFETCH(QString, text);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, points);
    FigureQuery query;
    query.number = number;
    query.discipline = discipline;
    query.text = text;
    query.pointsFrom = from;
    query.pointsTo = to;
    query.points = points;
    // The list starts with one blank figure to show that a search replaces the contents instead of
    // adding to them.
    ACFigureList figures{ACFigure()};
    QVERIFY(m_new.getUebungen(&figures, &query));
    QStringList numbers;
    for (const ACFigure &figure : qAsConst(figures))
        numbers << figure.number.text();
    QTEST(numbers, "found");
}

void TestFigureCatalogue::allFigures()
{
    ACFigureList figures;
    QVERIFY(m_new.getUebungen(&figures, nullptr));
    QCOMPARE(figures.size(), 46);
    QCOMPARE(figures.first().number.text(), QStringLiteral("1001a"));
    QCOMPARE(figures.last().number.text(), QStringLiteral("7002a"));
}

void TestFigureCatalogue::disciplineCatalogue_data()
{
    // 0 and 9 are not disciplines; for them both lists are empty and the comparison rests on the
    // sizes alone.
    QTest::addColumn<int>("discipline");
    for (int discipline : {1, 2, 3, 4, 5, 6, 7, 0, 9})
        QTest::addRow("discipline %d", discipline) << discipline;
}

// The catalogue kept from the open is the one the file's search finds: the
// same figures of the discipline (an unknown one asks for "0"), in the same
// order, with the same texts and points.
void TestFigureCatalogue::disciplineCatalogue()
{
    QFETCH(int, discipline);
    FigureQuery query;
    query.discipline = discipline;
    ACFigureList searched;
    QVERIFY(m_new.getUebungen(&searched, &query));
    ACFigureList kept{ACFigure()};
    QVERIFY(m_new.getCatalogue(kept, discipline));
    QCOMPARE(kept.size(), searched.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept.at(i).number.text(), searched.at(i).number.text());
        QCOMPARE(kept.at(i).text, searched.at(i).text);
        QCOMPARE(kept.at(i).points, searched.at(i).points);
    }
    ReglementDB closed;
    // A closed rulebook must also clear the list, which still holds the figures of the successful
    // call above.
    QVERIFY(!closed.getCatalogue(kept, discipline));
    QVERIFY(kept.isEmpty());
}

void TestFigureCatalogue::figureEntries()
{
    FigureQuery query;
    // The prefix fits a single figure, 1201a.
    query.number = QStringLiteral("120");
    ACFigureList figures;
    QVERIFY(m_new.getUebungen(&figures, &query));
    QCOMPARE(figures.size(), 1);
    QVERIFY(figures.first().isValid());
    QCOMPARE(figures.first().points, 5.25);
    // The long text must arrive whole, not cut to some column width.
    QVERIFY(figures.first().text.size() > 150);
}

void TestFigureCatalogue::pointsText_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("valid");

    QTest::newRow("comma text") << "('1001a', 'Komma', '1,5')" << 1.5 << true;
    QTest::newRow("point text") << "('1001a', 'Punkt', '2.75')" << 2.75 << true;
    // Points that cannot be read become 0 and do not make the figure invalid; validity depends on
    // the number and the text. The last two rows show that invalid figures are still handed out,
    // so callers have to ask isValid.
    QTest::newRow("no digits") << "('1001a', 'Leer', 'x')" << 0.0 << true;
    QTest::newRow("number") << "('1001a', 'Zahl', 3)" << 3.0 << true;
    QTest::newRow("invalid number") << "('1001A', 'Groß', 1.0)" << 1.0 << false;
    QTest::newRow("no text") << "('1001a', '', 1.0)" << 1.0 << false;
}

void TestFigureCatalogue::pointsText()
{
    QFETCH(QString, row);
    const QString insert = QStringLiteral("INSERT INTO uebungen VALUES %1;").arg(row);
    ReglementDB rules;
    // Each data row builds the same file again. The rulebook is local, so the one from the row
    // before is gone by then.
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookFiles::withRows(QStringLiteral("uebungen"), {insert}),
                                            QStringLiteral("points.ldb")),
                       true));
    ACFigureList figures;
    QVERIFY(rules.getUebungen(&figures, nullptr));
    QCOMPARE(figures.size(), 1);
    QTEST(figures.first().points, "points");
    QTEST(figures.first().isValid(), "valid");
}

void TestFigureCatalogue::failedSearch()
{
    Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    variant.missingTables << QStringLiteral("uebungen") << QStringLiteral("Figures");
    ReglementDB rules;
    // Neither table is needed to open the rulebook; their absence shows only when they are asked
    // for.
    QVERIFY(rules.open(RulebookFiles::build(m_dir, variant, QStringLiteral("bare.ldb")), true));
    TestSupport::LogCapture log;
    FigureQuery query;
    query.discipline = 1;
    ACFigureList figures{ACFigure()};
    QVERIFY(!rules.getUebungen(&figures, &query));
    QVERIFY(figures.isEmpty());
    QVERIFY(log.contains(QStringLiteral("getUebungen failed:")));
    int limit = 0;
    // Without the Figures table the built-in limits answer, so 1/6 gives 30 under the new rules,
    // while the search has nothing to fall back on and fails.
    QVERIFY(rules.getFigureLimits(1, 6, limit));
    QCOMPARE(limit, 30);
    QVERIFY(!rules.getCatalogue(figures, 1));
    QVERIFY(figures.isEmpty());

    ReglementDB closed;
    QVERIFY(!closed.getUebungen(&figures, nullptr));
}

QTEST_MAIN(TestFigureCatalogue)
#include "TestFigureCatalogue.moc"
