// Choices read a page at a time in the program's own passes of the event
// loop (a box's clubs, an editor's athletes and teams): judged by the rows
// read between two passes, as the runner's counters (LongWork) see them,
// never by time.

#include "files/LongWork.h"
#include "widgets/PagedRead.h"
#include "TestSupport.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

struct Record
{
    int ID = 0;
};
using Records = QList<Record>;

// A table of records with ids 1..count; each record read counts as a row,
// as the database counts the rows it steps.
bool readPage(int count, Records &page, int afterId, int pageSize)
{
    for (int id = qMax(afterId + 1, 1); id <= count && page.size() < pageSize; ++id)
        page.append(Record{id});
    LongWork::noteWork(page.size());
    return true;
}

} // namespace

class TestPagedRead : public QObject
{
    Q_OBJECT

private slots:
    void onePagePerPass_data();
    void onePagePerPass();
};

void TestPagedRead::onePagePerPass_data()
{
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("records");
    QTest::newRow("one read of several pages") << 1 << 5 * LongWork::MaxStepsPerTurn + 10;
    QTest::newRow("three reads at once, as an editor's tables and its team box")
        << 3 << 5 * LongWork::MaxStepsPerTurn + 10;
    QTest::newRow("fewer records than a page, read at once") << 2 << LongWork::MaxStepsPerTurn - 1;
}

// The first page comes at once, the others one page of one read per pass,
// whatever reads at the same time: no pass reads more than a page.
void TestPagedRead::onePagePerPass()
{
    QFETCH(int, reads);
    QFETCH(int, records);
    LongWork::resetCounters();
    std::vector<std::unique_ptr<PagedRead<Records>>> pages;
    std::vector<Records> read;
    read.resize(size_t(reads));
    int done = 0;
    int failed = 0;
    for (int i = 0; i < reads; ++i) {
        pages.push_back(std::make_unique<PagedRead<Records>>(
            [records](Records &page, int afterId, int count) { return readPage(records, page, afterId, count); },
            [&read, &done, i](Records &all) {
                read[size_t(i)] = all;
                ++done;
            },
            [&failed] { ++failed; }));
    }
    for (auto &paged : pages)
        paged->start();
    // Started together: each read its first page, at once.
    const qint64 firstPages = qint64(reads) * qMin(records, int(LongWork::MaxStepsPerTurn));
    QCOMPARE(LongWork::counters().units, firstPages);
    LongWork::resetCounters();
    QTRY_COMPARE_WITH_TIMEOUT(done, reads, TestSupport::LongWaitMs);
    QCOMPARE(failed, 0);
    for (const Records &all : read) {
        QCOMPARE(all.size(), records);
        QCOMPARE(all.first().ID, 1);
        QCOMPARE(all.last().ID, records);
    }
    const LongWork::Counters counted = LongWork::closedCounters();
    QCOMPARE(counted.units, qint64(reads) * records - firstPages);
    QVERIFY2(counted.mostUnitsBetweenTurns <= LongWork::MaxStepsPerTurn,
             qPrintable(QStringLiteral("%1 rows between two passes, %2 passes")
                            .arg(counted.mostUnitsBetweenTurns)
                            .arg(counted.passes)));
}

QTEST_MAIN(TestPagedRead)
#include "TestPagedRead.moc"
