/*
 * Checks the rules ACTeamData applies to its lists of athletes and substitutes, purely in memory
 * and without a database. The discipline decides how many of each a team needs, validate turns
 * violations into a set of flags, and the comparison and member functions treat 0 as an empty
 * place. The data tables pair each case with the expected flags or limits.
 */
#include "registration/ACTeamData.h"

#include <QtTest>

class TestTeamData : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void substituteLimits_data();
    void substituteLimits();
    void comparison();
    void similarity();
    void memberOperations();
};


void TestTeamData::validity_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<QList<int>>("substitutes");
    // The expected flags are bits: 1 for a wrong set of athletes, 16 for wrong substitutes, 8 for
    // a missing discipline and 0 for a valid team.
    QTest::addColumn<int>("flags");
    QTest::newRow("single complete") << 1 << QList<int>({12}) << QList<int>() << 0;
    QTest::newRow("single with two") << 1 << QList<int>({12, 15}) << QList<int>() << 1;
    QTest::newRow("pair complete") << 2 << QList<int>({12, 15}) << QList<int>() << 0;
    // Zeros at the end are ignored, so this counts as two athletes; a zero in front of an athlete,
    // as in the next row, is a gap and an error.
    QTest::newRow("pair trailing zeros") << 2 << QList<int>({12, 15, 0, 0}) << QList<int>() << 0;
    QTest::newRow("pair gap") << 2 << QList<int>({0, 12}) << QList<int>() << 1;
    QTest::newRow("pair substitute") << 2 << QList<int>({12, 15}) << QList<int>({31}) << 16;
    QTest::newRow("four complete") << 4 << QList<int>({12, 15, 17, 20}) << QList<int>({31}) << 0;
    QTest::newRow("four two substitutes") << 4 << QList<int>({12, 15, 17, 20}) << QList<int>({31, 32})
                                          << 16;
    // Four athletes remain without the zero, the right number for this discipline, but the gap
    // alone makes the list invalid.
    QTest::newRow("four gap") << 4 << QList<int>({12, 0, 17, 20, 22}) << QList<int>() << 1;
    QTest::newRow("four too few") << 4 << QList<int>({12, 15, 17}) << QList<int>() << 1;
    QTest::newRow("four repeated") << 4 << QList<int>({12, 15, 12, 20}) << QList<int>() << 1;
    QTest::newRow("four substitute is athlete") << 5 << QList<int>({12, 15, 17, 20})
                                                << QList<int>({15}) << 16;
    QTest::newRow("four substitute 0 ignored") << 5 << QList<int>({12, 15, 17, 20})
                                               << QList<int>({0}) << 0;
    QTest::newRow("six complete") << 6 << QList<int>({1, 2, 3, 4, 5, 6}) << QList<int>({7, 8}) << 0;
    QTest::newRow("six three substitutes") << 7 << QList<int>({1, 2, 3, 4, 5, 6})
                                           << QList<int>({7, 8, 9}) << 16;
    QTest::newRow("six repeated substitute") << 6 << QList<int>({1, 2, 3, 4, 5, 6})
                                             << QList<int>({7, 7}) << 16;
    QTest::newRow("empty") << 4 << QList<int>() << QList<int>() << 1;
    // One athlete is the right number without a discipline too, so only the discipline itself is
    // reported.
    QTest::newRow("no discipline") << 0 << QList<int>({12}) << QList<int>() << 8;
}

void TestTeamData::validity()
{
    QFETCH(int, discipline);
    ACTeamData team;
    team.discipline = discipline;
    QFETCH(QList<int>, athletes);
    QFETCH(QList<int>, substitutes);
    team.athletes = athletes;
    team.substitutes = substitutes;
    team.name = QStringLiteral("Team");
    team.ageClass = 3;
    QFETCH(int, flags);
    QCOMPARE(team.validate(), flags == 0);
    QCOMPARE(team.validity, flags);

    team.name.clear();
    team.ageClass = 0;
    team.validate();
    // The missing name and age class are added to the earlier flags; validate goes on after the
    // first violation.
    QCOMPARE(team.validity, flags | ACTeamData::NoName | ACTeamData::NoAgeClass);
}

void TestTeamData::substituteLimits_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("athletes");
    QTest::addColumn<int>("substitutes");
    QTest::newRow("0") << 0 << 1 << 0;
    QTest::newRow("1") << 1 << 1 << 0;
    QTest::newRow("2") << 2 << 2 << 0;
    QTest::newRow("3") << 3 << 1 << 0;
    QTest::newRow("4") << 4 << 4 << 1;
    QTest::newRow("5") << 5 << 4 << 1;
    QTest::newRow("6") << 6 << 6 << 2;
    QTest::newRow("7") << 7 << 6 << 2;
    QTest::newRow("8") << 8 << 1 << 0;
}

void TestTeamData::substituteLimits()
{
    QFETCH(int, discipline);
    ACTeamData team;
    team.discipline = discipline;
    // Minimum and maximum are checked against the same column, since a discipline asks for an
    // exact number. Values outside the known range, such as 8, fall back to one athlete and no
    // substitute.
    QTEST(team.minAthletes(), "athletes");
    QTEST(team.maxAthletes(), "athletes");
    QTEST(team.maxSubstitutes(), "substitutes");
}

void TestTeamData::comparison()
{
    ACTeamData a;
    a.athletes = {12, 15, 0};
    ACTeamData b;
    b.athletes = {12, 15};
    // The trailing 0 is an empty place and makes no difference, while the order of the athletes
    // does; only sameAthleteSet ignores it.
    QVERIFY(a == b);
    b.athletes = {15, 12};
    QVERIFY(a != b);
    a.athletes = {12, 15};
    QVERIFY(a.sameAthleteSet(b));
    b.pbBest = 100;
    QVERIFY(a != b);
}

void TestTeamData::similarity()
{
    ACTeamData stored;
    stored.discipline = 4;
    stored.athletes = {1, 2, 3, 4};
    stored.substitutes = {5};
    ACTeamData searched;
    searched.discipline = 4;
    searched.athletes = {2, 3, 4, 5};
    // Athletes 2, 3 and 4 are in the stored team and 5 is its substitute, so all four searched
    // athletes belong to it.
    QVERIFY(stored.isSimilar(searched));
    searched.discipline = 5;
    // Disciplines 4 and 5 both take four athletes, but teams of different disciplines are still
    // not similar.
    QVERIFY(!stored.isSimilar(searched));
}

void TestTeamData::memberOperations()
{
    ACTeamData team;
    team.addAthlete(0);
    team.addAthletes({12, 15, 12, -3});
    // The 0 and the second 12 are dropped. The negative number stays, as only 0 means an empty
    // place.
    QCOMPARE(team.athletes, QList<int>({12, 15, -3}));
    team.addSubstitute(15);
    team.addSubstitute(31);
    team.addSubstitute(31);
    // 15 is already an athlete and is refused as a substitute; 31 is taken once.
    QCOMPARE(team.substitutes, QList<int>({31}));
    team.makeSubstitute(12);
    QCOMPARE(team.athletes, QList<int>({15, -3}));
    QCOMPARE(team.substitutes, QList<int>({31, 12}));
    // Nobody is in both lists: adding 31 as an athlete takes it out of the substitutes, just as
    // makeSubstitute moved 12 the other way.
    team.addAthlete(31);
    QCOMPARE(team.substitutes, QList<int>({12}));
    QVERIFY(team.contains(12) && team.contains(31) && !team.contains(0));
}

QTEST_MAIN(TestTeamData)
#include "TestTeamData.moc"
