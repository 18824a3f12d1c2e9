// The index of stored teams an import matches its teams against: it may
// leave out only teams that can be neither the same nor similar, so that
// the search through it finds what a search through every stored team
// finds, in the same order.

#include "exchange/TeamMatchIndex.h"

#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(ACTeamData)

namespace {

ACTeamData team(int id, int discipline, const QList<int> &athletes, const QList<int> &substitutes = {})
{
    ACTeamData made;
    made.ID = id;
    made.discipline = discipline;
    made.athletes = athletes;
    made.substitutes = substitutes;
    return made;
}

// Stored teams of every kind the rules tell apart: the same members in
// another order, members as substitutes, a member twice, no athletes, no
// members at all, another discipline.
DalvoDBList<ACTeamData> storedTeams()
{
    DalvoDBList<ACTeamData> stored;
    stored << team(1, 2, {1, 2}) << team(2, 2, {2, 1}) << team(3, 2, {1, 3}, {2}) << team(4, 4, {1, 2, 3, 4})
           << team(5, 2, {}, {5}) << team(6, 2, {}) << team(7, 1, {}) << team(8, 2, {5, 5}) << team(9, 2, {6}, {1})
           << team(10, 4, {4, 3, 2, 1}) << team(11, 2, {7, 8});
    return stored;
}

} // namespace

class TestTeamMatchIndex : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatTheFullSearchFinds_data();
    void findsWhatTheFullSearchFinds();
};

void TestTeamMatchIndex::findsWhatTheFullSearchFinds_data()
{
    QTest::addColumn<ACTeamData>("probe");
    QTest::newRow("same athletes") << team(0, 2, {2, 1});
    QTest::newRow("same athletes, the stored team itself skipped") << team(1, 2, {1, 2});
    QTest::newRow("an athlete as a substitute") << team(0, 2, {3, 1}, {2});
    QTest::newRow("one member shared") << team(0, 2, {1, 9});
    QTest::newRow("a member twice") << team(0, 2, {5, 5});
    QTest::newRow("substitutes only") << team(0, 2, {}, {5});
    QTest::newRow("no members") << team(0, 2, {});
    QTest::newRow("no members, another discipline") << team(0, 1, {});
    QTest::newRow("four of them") << team(0, 4, {3, 4, 1, 2});
    QTest::newRow("nobody stored") << team(0, 2, {20, 21});
    QTest::newRow("a stored substitute as athlete") << team(0, 2, {1}, {6});
}

// The positions the index gives hold every stored team that has the same
// athletes as the probe or is similar to it, in list order.
void TestTeamMatchIndex::findsWhatTheFullSearchFinds()
{
    QFETCH(ACTeamData, probe);
    const DalvoDBList<ACTeamData> stored = storedTeams();
    const QVector<int> candidates = TeamMatchIndex(stored).candidates(probe);
    QVERIFY(std::is_sorted(candidates.cbegin(), candidates.cend()));
    QList<int> matching;
    for (int position = 0; position < stored.size(); ++position) {
        const ACTeamData &element = stored.at(position);
        if (element.ID != probe.ID && (element.sameAthletes(probe) || element.isSimilar(probe)))
            matching << position;
    }
    for (int position : qAsConst(matching))
        QVERIFY2(candidates.contains(position), qPrintable(QStringLiteral("team %1 left out").arg(position + 1)));
}

QTEST_MAIN(TestTeamMatchIndex)
#include "TestTeamMatchIndex.moc"
