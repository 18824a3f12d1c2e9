#include "files/LongWork.h"

#include "files/Dialogs.h"
#include "files/ProgramEnd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The dialog shows once the work has run this long: a short work flashes
// nothing, a long one shows within a second of the click.
constexpr int ShowAfterMs = 500;
// The event loop turns at least this often, whatever the count.
constexpr int TurnIntervalMs = 40;
// The dialog's words and bar are set anew at most this often: a turn comes
// every few records, and each new text would be measured and painted.
constexpr int DialogIntervalMs = 100;

LongWork *running = nullptr;
LongWork::Counters counted;
std::function<void(LongWork &)> turnObserver;
// The turns since the program started, never reset: the age of a record.
qint64 turnsEver = 0;
// Set while a turn processes the events.
bool turning = false;
// The turn whose events run now (runningIn), 0 outside any.
quint64 turnRunning = 0;
quint64 turnsTaken = 0;
// What is to be called when the outermost runner closes.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterWorkCalls;
// The works refused while another ran, told once it is over.
QStringList refusedWorks;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::FileOpen:
    case QEvent::WhatsThisClicked:
        return true;
    default:
        return false;
    }
}

} // namespace

// The window of the program owned by the outermost work while it runs:
// what the user does reaches the work's progress dialog and the modal
// windows shown since it began (its questions, the editors it waits for),
// nothing else. Events to a window-system window pass: the toolkit hands
// them on to a widget, where they are judged.
class InputGate : public QObject
{
public:
    InputGate()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                m_before.append(window);
        }
        QCoreApplication::instance()->installEventFilter(this);
    }

    void setDialog(QWidget *dialog) { m_dialog = dialog; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close)
            return refuseClose(watched, event);
        if (!isUserInput(type) || watched->isWindowType() || takes(watched))
            return false;
        // Accepted, the override keeps the key from every shortcut; the
        // key itself is then swallowed as well.
        event->accept();
        return true;
    }

private:
    // A window the user closes is refused; the program's own closes (an
    // editor of a record the work deleted, the end of the program) pass.
    bool refuseClose(QObject *watched, QEvent *event)
    {
        if (!event->spontaneous() || ProgramEnd::requested() || !watched->isWidgetType() || takes(watched))
            return false;
        qDebug().noquote() << "a close refused while a work runs:" << static_cast<QWidget *>(watched)->windowTitle();
        event->ignore();
        return true;
    }

    bool takes(QObject *receiver) const
    {
        if (auto *widget = qobject_cast<QWidget *>(receiver))
            return takes(widget);
        // A shortcut's action: where it is shown or whose it is.
        if (auto *action = qobject_cast<QAction *>(receiver)) {
            const QList<QWidget *> shownIn = action->associatedWidgets();
            return std::any_of(shownIn.cbegin(), shownIn.cend(), [this](QWidget *w) { return takes(w); });
        }
        if (auto *widget = qobject_cast<QWidget *>(receiver->parent()))
            return takes(widget);
        return false;
    }

    // Up through the windows too: a popup of a box belongs to the box.
    bool takes(QWidget *widget) const
    {
        for (QWidget *up = widget; up; up = up->parentWidget()) {
            if (up == m_dialog)
                return true;
            if (up->isWindow() && up->isModal() && up->isVisible() && !m_before.contains(up))
                return true;
        }
        return false;
    }

    QPointer<QWidget> m_dialog;
    QList<QPointer<QWidget>> m_before;
};

namespace {

// Calls one of afterWork: at once when no work runs, else after the work.
void callAfterWork(const QPointer<QObject> &context, const std::function<void()> &done)
{
    if (!context)
        return;
    if (LongWork::current()) {
        afterWorkCalls.emplace_back(context, done);
        return;
    }
    done();
}

void tellRefused()
{
    if (refusedWorks.isEmpty())
        return;
    const QStringList works = std::exchange(refusedWorks, {});
    QStringList names;
    for (const QString &work : works)
        names << QStringLiteral("<li>%1</li>").arg(work.toHtmlEscaped());
    Dialogs::show({QStringLiteral("Tessro"),
                   LongWork::tr("Während eine Arbeit läuft, beginnt keine zweite. Nicht begonnen:<ul>%1</ul>Bitte "
                                "beginnen Sie sie erneut, wenn Sie sie noch möchten.")
                       .arg(names.join(QString())),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, -1, Qt::RichText});
}

void closeGap(LongWork::Counters &counters)
{
    counters.mostStepsBetweenTurns = qMax(counters.mostStepsBetweenTurns, counters.stepsSinceTurn);
    counters.mostUnitsBetweenTurns = qMax(counters.mostUnitsBetweenTurns, counters.unitsSinceTurn);
    counters.mostFreedBetweenTurns = qMax(counters.mostFreedBetweenTurns, counters.freedSinceTurn);
    counters.mostBytesBetweenTurns = qMax(counters.mostBytesBetweenTurns, counters.bytesSinceTurn);
    counters.mostVisitedBetweenTurns = qMax(counters.mostVisitedBetweenTurns, counters.visitedSinceTurn);
    counters.stepsSinceTurn = 0;
    counters.bytesSinceTurn = 0;
    counters.unitsSinceTurn = 0;
    counters.freedSinceTurn = 0;
    counters.visitedSinceTurn = 0;
}

// A pass of the event loop ends a stretch, whether a runner turned it or the
// program's own loop did.
void watchPasses()
{
    static QPointer<QAbstractEventDispatcher> watched;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == watched)
        return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] {
        ++counted.passes;
        closeGap(counted);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPasses)

LongWork::LongWork(const QString &label, qint64 total, QWidget *parent)
    : m_outer(running), m_parent(parent), m_label(label), m_total(qMax<qint64>(0, total))
{
    watchPasses();
    running = this;
    ++counted.works;
    if (turning) {
        // Begun by an event of a running work's turn (a timer, a posted
        // call): it would run inside that work, on its state. It does
        // nothing; the outer work is left as it is.
        m_refused = true;
        m_stopped = true;
        qWarning().noquote() << "a work begun while another runs is refused:" << text();
        if (!m_label.isEmpty())
            refusedWorks << text().remove(QLatin1String(" ..."));
        return;
    }
    if (m_outer) {
        m_outer->root()->m_label = m_label;
        m_outer->root()->updateDialog();
        m_stopped = m_outer->stopped();
        return;
    }
    m_started.start();
    m_sinceTurn.start();
    m_stopped = ProgramEnd::requested();
    if (qobject_cast<QApplication *>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        m_gate = new InputGate;
}

LongWork::~LongWork()
{
    if (m_refused) {
        running = m_outer;
        return;
    }
    if (m_outer && m_stopped) {
        LongWork *outer = m_outer->root();
        outer->m_stopped = true;
        outer->m_cancelled = outer->m_cancelled || m_cancelled;
    }
    running = m_outer;
    // The dialog may have gone with its parent while the events turned.
    delete m_dialog.data();
    if (m_outer)
        return;
    delete m_gate;
    // The work's caller finishes first (its last words, its own follow-up).
    // A call that meets a next work waits for it as well.
    for (auto &call : std::exchange(afterWorkCalls, {})) {
        if (call.first)
            QTimer::singleShot(0, call.first, [context = call.first, done = std::move(call.second)] {
                callAfterWork(context, done);
            });
    }
    if (!refusedWorks.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (!running)
                tellRefused();
        });
}

LongWork *LongWork::root()
{
    LongWork *work = this;
    while (work->m_outer)
        work = work->m_outer;
    return work;
}

const LongWork *LongWork::root() const
{
    const LongWork *work = this;
    while (work->m_outer)
        work = work->m_outer;
    return work;
}

void LongWork::phase(const QString &label, qint64 total, qint64 done)
{
    m_label = label;
    m_total = qMax<qint64>(0, total);
    m_done = qBound<qint64>(0, done, m_total);
    if (m_outer)
        root()->m_label = label;
    updateDialog();
}

void LongWork::setTotal(qint64 total)
{
    m_total = qMax<qint64>(0, total);
    updateDialog();
}

bool LongWork::step(qint64 count)
{
    return stepTo(m_done + count);
}

bool LongWork::stepTo(qint64 done)
{
    if (stopped())
        return false;
    const qint64 count = qMax<qint64>(0, done - m_done);
    m_done = done;
    counted.steps += count;
    counted.stepsSinceTurn += count;
    LongWork *outer = root();
    outer->m_stepsSinceTurn += int(qMin<qint64>(count, MaxStepsPerTurn));
    if (outer->m_stepsSinceTurn >= MaxStepsPerTurn || outer->m_sinceTurn.elapsed() >= TurnIntervalMs)
        return turn();
    if (ProgramEnd::requested())
        outer->m_stopped = true;
    return !stopped();
}

bool LongWork::letGoStep()
{
    if (!stopped())
        return step() || (cancelledByUser() && !ProgramEnd::requested());
    if (!cancelledByUser() || ProgramEnd::requested())
        return false;
    // Left by the user: no step of the work any more, but the window still
    // answers while what the work held goes.
    LongWork *outer = root();
    if (++outer->m_stepsSinceTurn >= MaxStepsPerTurn || outer->m_sinceTurn.elapsed() >= TurnIntervalMs)
        outer->turnNow();
    return true;
}

void LongWork::stepOfWhole()
{
    if (LongWork *work = current())
        work->letGoStep();
}

bool LongWork::turn()
{
    if (stopped())
        return false;
    root()->turnNow();
    return !stopped();
}

void LongWork::turnNow()
{
    // A work begun by an event of another work's turn would turn the
    // events inside that turn, and the event that began it again: its
    // steps go on to the end of the outer turn instead.
    if (turning) {
        if (ProgramEnd::requested())
            m_stopped = true;
        return;
    }
    m_stepsSinceTurn = 0;
    m_sinceTurn.start();
    ++counted.turns;
    ++turnsEver;
    closeGap(counted);
    // What a test plays at the turn comes in the turn, as an event would.
    const quint64 outside = std::exchange(turnRunning, ++turnsTaken);
    const auto leaveTurn = qScopeGuard([outside] { turnRunning = outside; });
    if (turnObserver)
        turnObserver(*running);
    // A program without windows (a command-line tool, a fuzzer) shows none.
    if (!m_dialog && m_started.elapsed() >= ShowAfterMs && !ProgramEnd::requested()
        && qobject_cast<QApplication *>(QCoreApplication::instance()))
        show();
    updateDialog();
    turning = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    turning = false;
    if (m_dialog && m_dialog->wasCanceled()) {
        m_stopped = true;
        m_cancelled = true;
    }
    if (ProgramEnd::requested())
        m_stopped = true;
}

void LongWork::show()
{
    m_dialog = new QProgressDialog(QString(), tr("Abbrechen"), 0, 0, m_parent);
    m_dialog->setWindowTitle(QStringLiteral("Tessro"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // It stays until the work is over, even at its last step, and it shows
    // now: the work has already run for a while.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setMinimumDuration(0);
    m_bar = new QProgressBar(m_dialog);
    m_dialog->setBar(m_bar);
    updateDialog(true);
    if (m_gate)
        m_gate->setDialog(m_dialog);
    m_dialog->show();
}

void LongWork::updateDialog(bool now)
{
    LongWork *outer = root();
    if (!outer->m_dialog || !outer->m_bar)
        return;
    if (!now && outer->m_dialogSet.isValid() && outer->m_dialogSet.elapsed() < DialogIntervalMs)
        return;
    outer->m_dialogSet.start();
    const LongWork *shown = running ? running : outer;
    const qint64 total = shown->m_total;
    const qint64 done = qMin(shown->m_done, total);
    outer->m_dialog->setLabelText(shown->text());
    // A range of up to int only: large totals are shown in thousandths.
    if (total <= 0) {
        outer->m_bar->setRange(0, 0);
        outer->m_bar->setValue(0);
    } else {
        outer->m_bar->setRange(0, 1000);
        outer->m_bar->setValue(int(done * 1000 / total));
    }
}

bool LongWork::stopped() const
{
    return m_stopped || root()->m_stopped;
}

bool LongWork::cancelledByUser() const
{
    return m_cancelled || root()->m_cancelled;
}

qint64 LongWork::done() const
{
    return m_done;
}

qint64 LongWork::total() const
{
    return m_total;
}

QString LongWork::text() const
{
    const qint64 done = qMin(m_done, m_total);
    // The record about to be done is counted from 1.
    const qint64 shownDone = m_total > 0 ? qBound<qint64>(1, done + 1, m_total) : done;
    QString text = m_label;
    if (text.contains(QLatin1String("%2")) || text.contains(QLatin1String("%L2")))
        text = text.arg(shownDone).arg(m_total);
    else if (text.contains(QLatin1String("%1")) || text.contains(QLatin1String("%L1")))
        text = text.arg(shownDone);
    return text;
}

void LongWork::cancel()
{
    LongWork *outer = root();
    outer->m_stopped = true;
    outer->m_cancelled = true;
    m_stopped = true;
    m_cancelled = true;
}

LongWork *LongWork::current()
{
    return running;
}

void LongWork::noteWork(qint64 units) noexcept
{
    counted.units += units;
    counted.unitsSinceTurn += units;
}

void LongWork::noteVisits(qint64 steps) noexcept
{
    counted.visited += steps;
    counted.visitedSinceTurn += steps;
}

void LongWork::noteBytes(qint64 bytes) noexcept
{
    counted.bytes += bytes;
    counted.bytesSinceTurn += bytes;
}

LongWork::Counted::Counted() noexcept : m_madeAt(turnsEver)
{
}

LongWork::Counted::~Counted()
{
    if (m_madeAt == turnsEver)
        return;
    ++counted.freed;
    ++counted.freedSinceTurn;
}

bool LongWork::readOn(qint64 bytesRead)
{
    LongWork *work = current();
    return work ? work->stepTo(bytesRead / 1024) : !ProgramEnd::requested();
}

bool LongWork::stopRequested()
{
    const LongWork *work = current();
    return ProgramEnd::requested() || (work && work->stopped());
}

bool LongWork::inTurn()
{
    return turning;
}

quint64 LongWork::runningIn()
{
    return turnRunning;
}

void LongWork::afterWork(QObject *context, std::function<void()> done)
{
    if (!running) {
        done();
        return;
    }
    afterWorkCalls.emplace_back(context, std::move(done));
}

bool LongWork::refuseWhileRunning(const QString &what, QWidget *parent)
{
    if (!running)
        return false;
    qDebug().noquote() << "refused while a work runs:" << what;
    Dialogs::show({QStringLiteral("Tessro"),
                   tr("%1 ist nicht möglich, solange eine andere Arbeit läuft. Bitte warten Sie, bis sie beendet ist, "
                      "oder brechen Sie sie ab.")
                       .arg(what),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  parent);
    return true;
}

LongWork::Counters LongWork::counters()
{
    return counted;
}

LongWork::Counters LongWork::closedCounters()
{
    Counters counters = counted;
    closeGap(counters);
    return counters;
}

void LongWork::resetCounters()
{
    watchPasses();
    counted = Counters();
}

void LongWork::setTurnObserver(std::function<void(LongWork &)> observer)
{
    turnObserver = std::move(observer);
}
