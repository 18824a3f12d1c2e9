/*
 * Checks how a competitor entry stores points, names, figures, discipline and team members, and
 * how diffText merges one entry into another. Each slot builds its own entries, several through
 * entryWith, so no slot depends on the result of an earlier one. The merge tests judge the outcome
 * by the return value, which tells whether the target changed, by the report of conflicting values
 * where one is asked for, and by the fields afterwards. Part of the data lives in the entry's
 * team, so some tests set a value through the entry and read it back from there.
 */
#include "registration/ACCompetitorData.h"
#include "TestSupport.h"

#include <QtTest>

// Qt Test runs the private slots in declaration order and calls a slot's _data partner first to
// fill its rows. The pairing goes by name alone, so the two must be renamed together.
class TestCompetitorData : public QObject
{
    Q_OBJECT

private slots:
    void newEntryIsEmpty();
    void givenRounding_data();
    void givenRounding();
    void figureSetsTeamDiscipline();
    void setDisciAgainstFigures();
    void setAthlete();
    void setName();
    void equalityIgnoresBookkeeping();
    void mergeIntoEmptyTakesAll();
    void mergeConflictsInOrder();
    void mergeFigureConflictNamesPosition();
    void mergeUnchangedEntryReportsNoChange_data();
    void mergeUnchangedEntryReportsNoChange();
    void mergeNewMembersIsAChange();
    void mergeWithoutReportChangesSameFields();
};

namespace {

// The points are an int in hundredths and reach the entry unscaled: 1500 stays 1500. A null figure
// text leaves position 0 empty, which keeps figures out of a merge test.
ACCompetitorData entryWith(const QString &name, int given, const QString &figure)
{
    ACCompetitorData entry;
    entry.setName(name);
    entry.setGiven(given);
    entry.setFigure(0, figure);
    return entry;
}

} // namespace

// A merge fills fields that are still zero or empty, so these start values decide whether a new
// entry takes over data or reports a conflict.
void TestCompetitorData::newEntryIsEmpty()
{
    const ACCompetitorData entry;
    QCOMPARE(entry.ID, 0);
    QCOMPARE(entry.clubID, 0);
    QCOMPARE(entry.given, 0);
    QCOMPARE(entry.startNumber, 0);
    QCOMPARE(entry.errorCode, 0);
    QVERIFY(entry.name.isEmpty());
    QCOMPARE(entry.getDisci(), 0);
    QVERIFY(entry.figuresEmpty());
}

// Exact halves go to the even neighbour: 0.125 is 12.5 hundredths and gives 12, 0.375 is 37.5 and
// gives 38. Negative points mirror the positive ones.
void TestCompetitorData::givenRounding_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("hundredths");
    QTest::newRow("12.345") << 12.345 << 1234;
    QTest::newRow("12.5") << 12.5 << 1250;
    QTest::newRow("0.125 halfway to even") << 0.125 << 12;
    QTest::newRow("0.135") << 0.135 << 14;
    QTest::newRow("0.375 halfway to even") << 0.375 << 38;
    QTest::newRow("-12.345") << -12.345 << -1234;
    QTest::newRow("-0.125 halfway to even") << -0.125 << -12;
    QTest::newRow("-0.135") << -0.135 << -14;
    // Out of range input must end at the largest int instead of overflowing in the conversion.
    QTest::newRow("far too large") << 1e12 << std::numeric_limits<int>::max();
}

void TestCompetitorData::givenRounding()
{
    QFETCH(double, points);
    ACCompetitorData entry;
    // Passing a double selects the conversion from points to hundredths, unlike the int used in
    // entryWith.
    entry.setGiven(points);
    QTEST(entry.given, "hundredths");
}

void TestCompetitorData::figureSetsTeamDiscipline()
{
    ACCompetitorData entry;
    entry.team.discipline = 4;
    // The first figure overrides the discipline 4 set beforehand, because the leading digit of
    // 1001a decides. Once it is in place, 4001a is refused and the discipline stays 1.
    QVERIFY(entry.setFigure(0, QStringLiteral("1001a")));
    QCOMPARE(entry.getDisci(), 1);
    QCOMPARE(entry.team.discipline, 1);
    QVERIFY(!entry.setFigure(1, QStringLiteral("4001a")));
    QCOMPARE(entry.team.discipline, 1);
}

void TestCompetitorData::setDisciAgainstFigures()
{
    // Without figures nothing contradicts the wanted discipline, so it is accepted without force.
    ACCompetitorData empty;
    QVERIFY(empty.setDisci(6, false));
    QCOMPARE(empty.getDisci(), 6);

    ACCompetitorData entry;
    entry.setFigure(0, QStringLiteral("1001a"));
    // The capture has to exist before the refused call, whose message names the current discipline
    // first and the wanted one second.
    TestSupport::LogCapture log;
    QVERIFY(!entry.setDisci(4, false));
    QVERIFY(log.contains(QStringLiteral("ACCompetitorData::setDisci failed: 1 4")));
    QVERIFY(entry.figure(0).isSet());
    // Force resolves the contradiction by dropping the figures, so the caller loses them for good.
    QVERIFY(entry.setDisci(4, true));
    QVERIFY(entry.figuresEmpty());
    QCOMPARE(entry.getDisci(), 4);
}

void TestCompetitorData::setAthlete()
{
    ACCompetitorData entry;
    // Setting position 3 in an empty list pads positions 0 to 2 with 0, the mark of a free place.
    // Positions 6 and -1 are refused.
    QVERIFY(entry.setAthlete(3, 12));
    QCOMPARE(entry.team.athletes, QList<int>({0, 0, 0, 12}));
    QVERIFY(!entry.setAthlete(6, 13));
    QVERIFY(!entry.setAthlete(-1, 13));

    // A member is either athlete or substitute: moving 20 to position 0 also removes it from the
    // substitutes, leaving 21.
    entry.team.substitutes = {20, 21};
    QVERIFY(entry.setAthlete(0, 20));
    QCOMPARE(entry.team.athletes, QList<int>({20, 0, 0, 12}));
    QCOMPARE(entry.team.substitutes, QList<int>({21}));
}

void TestCompetitorData::setName()
{
    ACCompetitorData single;
    // The entry's name keeps its blanks but has double quotes turned into single ones, whereas the
    // team's name keeps the quotes and loses surplus blanks.
    single.setName(QStringLiteral("  Anna  \"Wirbel\" "));
    QCOMPARE(single.name, QStringLiteral("  Anna  'Wirbel' "));
    QCOMPARE(single.team.name, QStringLiteral("Anna \"Wirbel\""));

    // A team that already has an ID and a name must not be renamed along with the entry.
    ACCompetitorData ofTeam;
    ofTeam.team.ID = 5;
    ofTeam.team.name = QStringLiteral("Team");
    ofTeam.setName(QStringLiteral("Anders"));
    QCOMPARE(ofTeam.team.name, QStringLiteral("Team"));
}

void TestCompetitorData::equalityIgnoresBookkeeping()
{
    ACCompetitorData a = entryWith(QStringLiteral("A"), 100, QStringLiteral("1001a"));
    ACCompetitorData b = a;
    // Statement text and error code may differ between equal entries; the start number counts as
    // data.
    b.sqlText = QStringLiteral("SELECT 1;");
    b.errorCode = 9;
    QVERIFY(a == b);
    b.startNumber = 3;
    QVERIFY(a != b);
}

void TestCompetitorData::mergeIntoEmptyTakesAll()
{
    ACCompetitorData target;
    const ACCompetitorData source = entryWith(QStringLiteral("X"), 1500, QStringLiteral("1001a"));
    QString report;
    // Filling empty fields is a change but no conflict, hence true together with an empty report.
    QVERIFY(target.diffText(source, false, &report));
    QVERIFY(report.isEmpty());
    QCOMPARE(target.name, QStringLiteral("X"));
    QCOMPARE(target.given, 1500);
    QVERIFY(target.figure(0) == QStringLiteral("1001a"));
}

void TestCompetitorData::mergeConflictsInOrder()
{
    ACCompetitorData target = entryWith(QStringLiteral("Alt"), 1000, QString());
    target.team.pbDate = QDate(2014, 3, 7);
    target.team.gender = 1;
    ACCompetitorData source = entryWith(QStringLiteral("Neu"), 1250, QString());
    source.team.pbDate = QDate(2015, 12, 24);
    source.team.gender = 2;
    QString report;
    // Without force a conflicting field keeps its old value and only adds a line to the report. As
    // all differing fields conflict here, nothing changes and the result is false.
    QVERIFY(!target.diffText(source, false, &report));
    // The comparison is exact, including the uneven blanks and the order of the lines. Points
    // appear with a decimal comma, so 1000 hundredths read 10,00.
    QCOMPARE(report, QStringLiteral("<b>Name:</b>  Alt --> Neu<br>\n"
                                    "<b>PbDate:</b>  07.03.2014 --> 24.12.2015<br>\n"
                                    "<b>Gender:</b> 1 --> 2 <br>\n"
                                    "<b>Given:</b>  10,00--> 12,50<br>\n"));
    QCOMPARE(target.name, QStringLiteral("Alt"));
    QCOMPARE(target.given, 1000);

    // This relies on the first call having left the target alone; with force the same source now
    // overwrites it, and no report is needed.
    QVERIFY(target.diffText(source, true, nullptr));
    QCOMPARE(target.name, QStringLiteral("Neu"));
    QCOMPARE(target.given, 1250);
    QCOMPARE(target.team.gender, 2);
}

void TestCompetitorData::mergeFigureConflictNamesPosition()
{
    ACCompetitorData target;
    target.setFigure(2, QStringLiteral("1003a"));
    ACCompetitorData source;
    source.setFigure(2, QStringLiteral("1004b"));
    QString report;
    QVERIFY(!target.diffText(source, false, &report));
    // The report counts positions from 1, so index 2 appears as 3.
    QCOMPARE(report, QStringLiteral("<b>Figure[3]:</b>1003a --> 1004b<br>\n"));
}

// An import compares every read entry with the stored one; an entry that
// brings nothing new must come out as identical.
void TestCompetitorData::mergeUnchangedEntryReportsNoChange_data()
{
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<QList<int>>("substitutes");
    // Empty lists mean nothing was read, not that the stored members are to be removed.
    QTest::newRow("no members") << QList<int>() << QList<int>();
    QTest::newRow("same athletes") << QList<int>({12, 15}) << QList<int>();
    QTest::newRow("same athletes and substitute") << QList<int>({12, 15}) << QList<int>({31});
    // Order does not matter: 15, 12 against the stored 12, 15 is no change.
    QTest::newRow("athletes in another order") << QList<int>({15, 12}) << QList<int>();
}

void TestCompetitorData::mergeUnchangedEntryReportsNoChange()
{
    QFETCH(QList<int>, athletes);
    QFETCH(QList<int>, substitutes);
    ACCompetitorData stored = entryWith(QStringLiteral("Paar"), 900, QStringLiteral("2001a"));
    stored.team.athletes = {12, 15};
    stored.team.substitutes = {31};
    // The figure is left out on purpose: a missing one must neither erase the stored 2001a nor be
    // reported.
    ACCompetitorData read = entryWith(QStringLiteral("Paar"), 900, QString());
    read.team.athletes = athletes;
    read.team.substitutes = substitutes;
    const ACCompetitorData before = stored;
    QString report;
    // False alone could also mean an unresolved conflict; only the empty report shows that the
    // entries agree.
    QVERIFY(!stored.diffText(read, false, &report));
    QVERIFY(report.isEmpty());
    QVERIFY(stored == before);
}

void TestCompetitorData::mergeNewMembersIsAChange()
{
    ACCompetitorData stored;
    stored.team.athletes = {12};
    stored.team.substitutes = {15};
    ACCompetitorData read;
    // 15 is stored as a substitute but read as an athlete, so the merge appends it behind 12 and
    // takes it out of the substitutes.
    read.team.athletes = {15};
    QVERIFY(stored.diffText(read, false, nullptr));
    QCOMPARE(stored.team.athletes, QList<int>({12, 15}));
    QVERIFY(stored.team.substitutes.isEmpty());

    // Continues with the merged entry: had 15 stayed a substitute, the list would now be 15, 40.
    ACCompetitorData withSubstitute;
    withSubstitute.team.substitutes = {40};
    QVERIFY(stored.diffText(withSubstitute, false, nullptr));
    QCOMPARE(stored.team.substitutes, QList<int>({40}));
}

void TestCompetitorData::mergeWithoutReportChangesSameFields()
{
    // Both targets start equal, so any difference after the merge comes from the report pointer
    // alone. The name conflicts and stays A, while points, figure and place are filled in.
    ACCompetitorData withReport = entryWith(QStringLiteral("A"), 0, QString());
    ACCompetitorData withoutReport = withReport;
    ACCompetitorData source = entryWith(QStringLiteral("B"), 700, QStringLiteral("1001a"));
    source.setPbPlace(QStringLiteral("Ort"));
    QString report;
    QCOMPARE(withReport.diffText(source, false, &report), withoutReport.diffText(source, false, nullptr));
    QVERIFY(withReport == withoutReport);
    QCOMPARE(withoutReport.team.pbPlace, QStringLiteral("Ort"));
    QCOMPARE(withoutReport.name, QStringLiteral("A"));
}

// Supplies main(). The class with Q_OBJECT is declared in a .cpp, so the moc output has to be
// included after it or the program will not link.
QTEST_MAIN(TestCompetitorData)
#include "TestCompetitorData.moc"
