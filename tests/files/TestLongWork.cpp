#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "TestSupport.h"

#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

// The runner of long work: the event loop turns within a bounded number of
// steps, a cancel or the program's end stops the work at its next step,
// and a runner made inside another one is a phase of it.
class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void turnsWithinBoundedSteps_data();
    void turnsWithinBoundedSteps();
    void stopsAtNextStep_data();
    void stopsAtNextStep();
    void innerRunnerIsPhaseOfOuter();
    void dialogShowsOnceTheWorkTakesLong();
    void dialogTurnsNoEventsBetweenTurns();
    void afterWorkWhenOutermostCloses();
};

void TestLongWork::init()
{
    LongWork::resetCounters();
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
}

void TestLongWork::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
}

void TestLongWork::turnsWithinBoundedSteps_data()
{
    QTest::addColumn<int>("stepSize");
    QTest::addColumn<int>("records");
    QTest::newRow("one at a time") << 1 << 10000;
    QTest::newRow("in batches of 7") << 7 << 7000;
    QTest::newRow("one batch larger than the bound") << 5000 << 5000;
}

void TestLongWork::turnsWithinBoundedSteps()
{
    QFETCH(int, stepSize);
    QFETCH(int, records);
    {
        LongWork work(QStringLiteral("%1 von %2"), records);
        for (int done = 0; done < records; done += stepSize)
            QVERIFY(work.step(stepSize));
    }
    const LongWork::Counters counters = LongWork::closedCounters();
    QCOMPARE(counters.steps, qint64(records));
    // A batch that crosses the bound is done whole before the turn.
    QVERIFY2(counters.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn + stepSize - 1,
             qPrintable(QString::number(counters.mostStepsBetweenTurns)));
}

void TestLongWork::stopsAtNextStep_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::newRow("the user's cancel") << true;
    QTest::newRow("the program's end") << false;
}

void TestLongWork::stopsAtNextStep()
{
    QFETCH(bool, byUser);
    LongWork::setTurnObserver([byUser](LongWork &work) {
        if (work.done() < 1000)
            return;
        if (byUser)
            work.cancel();
        else
            ProgramEnd::request();
    });
    LongWork work(QStringLiteral("%1 von %2"), 100000);
    qint64 done = 0;
    while (work.step())
        ++done;
    QVERIFY(work.stopped());
    QCOMPARE(work.cancelledByUser(), byUser);
    QVERIFY2(done < 1000 + LongWork::MaxStepsPerTurn, qPrintable(QString::number(done)));
    QVERIFY(!work.step());
}

void TestLongWork::innerRunnerIsPhaseOfOuter()
{
    LongWork outer(QStringLiteral("außen"), 10);
    QVERIFY(outer.step());
    {
        LongWork inner(QStringLiteral("innen %1 von %2"), 1000);
        QCOMPARE(LongWork::current(), &inner);
        for (int i = 0; i < 500; ++i)
            QVERIFY(inner.step());
        inner.cancel();
        QVERIFY(!inner.step());
    }
    QCOMPARE(LongWork::current(), &outer);
    QVERIFY(outer.stopped());
    QVERIFY(outer.cancelledByUser());
    QVERIFY(!outer.step());
}

// Judged by what is seen, not by time: the work keeps stepping until its
// dialog shows, and the dialog carries the phase's words.
void TestLongWork::dialogShowsOnceTheWorkTakesLong()
{
    QWidget window;
    window.show();
    LongWork work(QStringLiteral("Skarol %1 von %2 wird bearbeitet"), 1000000, &window);
    QProgressDialog *dialog = nullptr;
    while (!dialog) {
        QVERIFY(work.step());
        QThread::usleep(100);
        dialog = window.findChild<QProgressDialog *>();
    }
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), TestSupport::LongWaitMs);
    QVERIFY2(dialog->labelText().startsWith(QStringLiteral("Skarol ")), qPrintable(dialog->labelText()));
    QVERIFY(dialog->labelText().endsWith(QStringLiteral(" von 1000000 wird bearbeitet")));
}

// Once its dialog shows, a new total, a new phase or a runner begun inside
// update the dialog without turning the events: what runs at a turn (a
// list's catch-up) runs only where the work counts a turn.
void TestLongWork::dialogTurnsNoEventsBetweenTurns()
{
    QWidget window;
    window.show();
    LongWork work(QStringLiteral("Skarol %1 von %2 wird bearbeitet"), 1000000, &window);
    QProgressDialog *dialog = nullptr;
    while (!dialog || !dialog->isVisible()) {
        QVERIFY(work.step());
        QThread::usleep(100);
        dialog = window.findChild<QProgressDialog *>();
    }
    // The steps turn the events too, every few milliseconds: the timer may
    // fire at such a turn, never outside one.
    int fired = 0;
    bool outsideTurn = false;
    QTimer::singleShot(0, &window, [&] {
        ++fired;
        outsideTurn = outsideTurn || !LongWork::inTurn();
    });
    work.setTotal(2000000);
    work.phase(QStringLiteral("Eintrag %1 von %2"), 10);
    QVERIFY(work.stepTo(5));
    {
        LongWork inner(QStringLiteral("Zeile %1 von %2"), 3);
        QVERIFY(inner.step());
    }
    QVERIFY(!outsideTurn);
    QVERIFY(work.turn());
    QCOMPARE(fired, 1);
    QVERIFY(!outsideTurn);
}

// What waits for the work's end is called at the first turn of the events
// after the outermost runner closed, once, and not for a context that went
// meanwhile.
void TestLongWork::afterWorkWhenOutermostCloses()
{
    QObject context;
    int calls = 0;
    LongWork::afterWork(&context, [&calls] { ++calls; });
    QCOMPARE(calls, 1);
    {
        LongWork outer(QStringLiteral("außen"), 10);
        QScopedPointer<QObject> gone(new QObject);
        LongWork::afterWork(gone.data(), [&calls] { calls += 100; });
        {
            LongWork inner(QStringLiteral("innen"), 10);
            LongWork::afterWork(&context, [&calls] { ++calls; });
        }
        QCOMPARE(calls, 1);
        gone.reset();
    }
    QCOMPARE(calls, 1);
    QCoreApplication::processEvents();
    QCOMPARE(calls, 2);
    {
        LongWork next(QStringLiteral("danach"), 10);
    }
    QCoreApplication::processEvents();
    QCOMPARE(calls, 2);
}

QTEST_MAIN(TestLongWork)
#include "TestLongWork.moc"
