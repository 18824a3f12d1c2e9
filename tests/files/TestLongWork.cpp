#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

namespace {

// The kinds of what a user does to a window.
enum Input { Click, DoubleClick, Wheel, Key, ContextMenu, Tablet };

// A widget that counts the user's input it is given.
class Receiver : public QWidget
{
public:
    explicit Receiver(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(100, 100);
    }
    int received = 0;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
            ++received;
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

// The user's input of the kind, posted to the widget as the window system
// hands it on: it arrives at the next turn of the events.
void postInput(Input kind, QWidget *to)
{
    const QPointF at(10, 10);
    const QPointF global = to->mapToGlobal(at.toPoint());
    QEvent *event = nullptr;
    switch (kind) {
    case Click:
        QCoreApplication::postEvent(to, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
        event = new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
        break;
    case DoubleClick:
        event = new QMouseEvent(QEvent::MouseButtonDblClick, at, at, global, Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
        break;
    case Wheel:
        event = new QWheelEvent(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
        break;
    case Key: event = new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); break;
    case ContextMenu: event = new QContextMenuEvent(QContextMenuEvent::Mouse, at.toPoint()); break;
    case Tablet:
        event = new QTabletEvent(QEvent::TabletPress, at, global, QTabletEvent::Stylus, QTabletEvent::Pen, 0.5, 0, 0,
                                 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
        break;
    }
    QCoreApplication::postEvent(to, event);
}

// Steps until the work's dialog shows; null when it never did.
QProgressDialog *stepUntilShown(LongWork &work, QWidget *window)
{
    for (TestSupport::LongWait wait; wait.running();) {
        if (!work.step())
            return nullptr;
        QThread::usleep(100);
        auto *dialog = window->findChild<QProgressDialog *>();
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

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
    void afterWorkWaitsForANextWork();
    void inputReachesOnlyTheWork_data();
    void inputReachesOnlyTheWork();
    void shortcutsWaitForTheWork();
    void dialogTakesCancelAndEscape_data();
    void dialogTakesCancelAndEscape();
    void closeRefusedWhileAWorkRuns();
    void workBegunInATurnIsRefused();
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

// A call waiting for the work's end whose turn comes while a next work has
// begun (the user's next click, say) waits for that one as well.
void TestLongWork::afterWorkWaitsForANextWork()
{
    QObject context;
    int calls = 0;
    {
        LongWork first(QStringLiteral("erste"), 10);
        LongWork::afterWork(&context, [&calls] { ++calls; });
    }
    {
        LongWork next(QStringLiteral("nächste"), 10);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
}

void TestLongWork::inputReachesOnlyTheWork_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("click") << int(Click);
    QTest::newRow("double click") << int(DoubleClick);
    QTest::newRow("wheel") << int(Wheel);
    QTest::newRow("key") << int(Key);
    QTest::newRow("context menu") << int(ContextMenu);
    QTest::newRow("pen") << int(Tablet);
}

// From the work's first step on, what the user does reaches no window but
// the work's own (its progress dialog, a question it asks), also before
// the dialog shows; after the work the window takes it again.
void TestLongWork::inputReachesOnlyTheWork()
{
    QFETCH(int, kind);
    QWidget window;
    auto *outside = new Receiver(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::LongWaitMs));
    // A window shown before the work is no question of it, modal or not.
    QDialog before(&window);
    auto *inBefore = new Receiver(&before);
    before.setModal(true);
    before.show();
    QDialog question(&window);
    auto *asked = new Receiver(&question);
    {
        LongWork work(QStringLiteral("Eintrag %1"), 0, &window);
        postInput(Input(kind), outside);
        postInput(Input(kind), inBefore);
        QVERIFY(work.turn());
        QCOMPARE(outside->received, 0);
        QCOMPARE(inBefore->received, 0);
        // The work's own question.
        question.setModal(true);
        question.show();
        postInput(Input(kind), asked);
        postInput(Input(kind), outside);
        QVERIFY(work.turn());
        QCOMPARE(asked->received, 1);
        QCOMPARE(outside->received, 0);
        question.hide();
        // Once the dialog shows, as before it.
        QVERIFY(stepUntilShown(work, &window));
        postInput(Input(kind), outside);
        QVERIFY(work.turn());
        QCOMPARE(outside->received, 0);
    }
    postInput(Input(kind), outside);
    QCoreApplication::processEvents();
    QCOMPARE(outside->received, 1);
}

// A key of a shortcut sets off nothing while a work runs, whatever has the
// focus; afterwards it does.
void TestLongWork::shortcutsWaitForTheWork()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *save = new QAction(QStringLiteral("Speichern"), &window);
    save->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
    window.addAction(save);
    int saved = 0;
    connect(save, &QAction::triggered, &window, [&saved] { ++saved; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, TestSupport::LongWaitMs));
    field->setFocus();
    {
        LongWork work(QStringLiteral("Eintrag %1"), 0, &window);
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X);
        QVERIFY(work.turn());
    }
    QCOMPARE(saved, 0);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved, 1);
}

void TestLongWork::dialogTakesCancelAndEscape_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("Escape") << true;
}

// The way out of the work reaches it.
void TestLongWork::dialogTakesCancelAndEscape()
{
    QFETCH(bool, escape);
    QWidget window;
    window.show();
    LongWork work(QStringLiteral("Eintrag %1"), 0, &window);
    QProgressDialog *dialog = stepUntilShown(work, &window);
    QVERIFY(dialog);
    if (escape) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        auto *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    QVERIFY(!work.turn());
    QVERIFY(work.cancelledByUser());
}

// A window the user closes while a work runs stays, as under a modal
// dialog; the program's own close passes. Afterwards the user's close
// closes it.
void TestLongWork::closeRefusedWhileAWorkRuns()
{
    QWidget window;
    QWidget editor;
    window.show();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::LongWaitMs));
    {
        LongWork work(QStringLiteral("Eintrag %1"), 0, &window);
        window.windowHandle()->close();
        QVERIFY(work.turn());
        QVERIFY(window.isVisible());
        editor.close();
        QVERIFY(!editor.isVisible());
    }
    window.windowHandle()->close();
    QVERIFY(!window.isVisible());
}

// A work begun by what a turn of a running work delivers (a timer, a
// posted call) would run inside it: it is refused before its first step,
// the running work goes on, and the user is told once that is over.
void TestLongWork::workBegunInATurnIsRefused()
{
    TestSupport::ScriptedDialogs dialogs;
    QObject context;
    bool refused = false;
    bool stepped = true;
    {
        LongWork outer(QStringLiteral("Eintrag %1"), 0);
        QMetaObject::invokeMethod(
            &context,
            [&] {
                LongWork inner(QStringLiteral("Die Datenbank wird gesichert ..."), 10);
                refused = inner.refused();
                stepped = inner.step();
            },
            Qt::QueuedConnection);
        QVERIFY(outer.turn());
        QVERIFY(refused);
        QVERIFY(!stepped);
        QCOMPARE(LongWork::current(), &outer);
        QVERIFY(outer.step());
        QCOMPARE(dialogs.count(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.count(), 1, TestSupport::LongWaitMs);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("Die Datenbank wird gesichert")), qPrintable(dialogs.lastText()));
}

QTEST_MAIN(TestLongWork)
#include "TestLongWork.moc"
