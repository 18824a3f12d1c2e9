#pragma once
// The one runner of work that grows with the data: an action over a
// selection (tick, edit, delete, print, export), a backup, an import's
// reading and storing, the lists at the start.
//
// The work makes its runner before its first step and tells it each record
// it does. The runner shows a modal progress dialog with "Abbrechen" once
// the work has run for half a second, and turns the event loop at least once
// per MaxStepsPerTurn records (and every few milliseconds), so that the
// windows are redrawn, the cancel is heard and a signal to end the program
// is seen. A step after the user's cancel, or after the program has been
// asked to end, says to stop; the work then leaves what is stored and what
// is shown agreeing, and tells what it did.
//
// A runner made while another runs is a phase of the outer one: it shows
// its label in the same dialog, and a stop of either is a stop of both.
//
// One work at a time: from the outermost runner's first step until it
// closes, nothing the user does reaches a window but its progress dialog
// and the questions and editors the work itself opens (modal windows shown
// while it runs): every click, key, shortcut, wheel, context menu, drop and
// touch elsewhere is swallowed, and a window's close is refused, as under a
// modal dialog. What begins work without the user (a handed-over file, a
// timer, a reply from the network) waits through afterWork() until the
// work is over. A runner made while a turn processes the events is a work
// begun inside another one: it is refused, stopped before its first step,
// and the user is told once the running work is over.
//
// Lower layers count the units of work they do without a runner at hand (a
// row read from the database, a page copied) through noteWork(), and the
// database tells what it did for its statements through noteVisits(); a
// test reads how much of either came between two turns.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <unordered_map>

class InputGate;
class QProgressBar;
class QProgressDialog;
class QWidget;

class LongWork
{
    Q_DECLARE_TR_FUNCTIONS(LongWork)

public:
    // The event loop turns at least once per this many steps.
    static constexpr int MaxStepsPerTurn = 64;

    // label names the work; it may hold %1 for the records done and %2 for
    // all of them. total 0: the number is not known yet.
    LongWork(const QString &label, qint64 total, QWidget *parent = nullptr);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // The next phase of the same work, counted anew (from done records
    // already behind it, which are no steps of this work).
    void phase(const QString &label, qint64 total, qint64 done = 0);
    void setTotal(qint64 total);

    // count more records of the phase are about to be done (or were done);
    // false when the work is to stop there.
    [[nodiscard]] bool step(qint64 count = 1);
    // The same, with the number done so far.
    [[nodiscard]] bool stepTo(qint64 done);
    // Turns the event loop now, whatever the count; false to stop.
    [[nodiscard]] bool turn();

    // Whether the work was stopped, and whether by the user's cancel (else
    // by the program's end or, when refused(), by the work running).
    bool stopped() const;
    // Made in a turn of another work: this work does nothing.
    bool refused() const { return m_refused; }
    bool cancelledByUser() const;
    qint64 done() const;
    qint64 total() const;
    // The label of the phase, as given.
    QString label() const { return m_label; }
    // The label of the phase with its numbers, as the dialog shows it.
    QString text() const;

    // As the user's "Abbrechen" (for the dialog seam and tests).
    void cancel();

    // The runner of the work now running, or null.
    static LongWork *current();

    // A unit of work done by a lower layer (a row read, a page copied).
    static void noteWork(qint64 units = 1) noexcept;
    // What the database did for a statement: its steps over the rows it
    // visits (read, looked up, compared, sorted or written), a few a row,
    // told as the statement goes, so that a scan behind a LIMIT or a count
    // that returns one row is seen at its full cost.
    static void noteVisits(qint64 steps) noexcept;
    // Bytes of a file read or written on the one road of each (a file from
    // outside read, a file written), so that a reader or writer that takes
    // a whole file between two turns is seen.
    static void noteBytes(qint64 bytes) noexcept;
    // A member of the records that collections growing with the data hold
    // (an entry, a person, a row of a list). A record let go after a later
    // turn of the event loop than the one it was made in is counted, so
    // that such a collection let go at once, not in steps of a work (its
    // last turn then comes after them), is seen; a copy made and let go
    // between two turns is part of the steps it serves.
    class Counted
    {
    public:
        Counted() noexcept;
        Counted(const Counted &) noexcept : Counted() {}
        Counted &operator=(const Counted &) noexcept { return *this; }
        ~Counted();

    private:
        qint64 m_madeAt;
    };
    // Lets a collection that grows with the data go a record per step of
    // the work now running, so that the work's last turn comes after them
    // rather than a long stretch without one; a work the user stopped still
    // turns the events between them as it unwinds. Without a runner, or at
    // the program's end, the rest goes at once; a collection shared with
    // another holder is only dropped.
    // The collection is empty at once: what a turn meanwhile does with it
    // meets no record on its way out.
    template<typename T>
    static void letGo(QList<T> &records)
    {
        QList<T> held;
        held.swap(records);
        // The last first: nothing moves.
        if (held.isDetached())
            letGoEach(held, [&held] { held.removeLast(); });
    }
    template<typename Key, typename T>
    static void letGo(QHash<Key, T> &records)
    {
        QHash<Key, T> held;
        held.swap(records);
        // From one record to the next: each begin() would look for the
        // first record past all the buckets emptied before it.
        auto next = held.begin();
        if (held.isDetached())
            letGoEach(held, [&held, &next] { next = held.erase(next); });
    }
    template<typename Key, typename T>
    static void letGo(std::unordered_map<Key, T> &records)
    {
        std::unordered_map<Key, T> held;
        held.swap(records);
        auto next = held.begin();
        letGoEach(held, [&held, &next] { next = held.erase(next); });
    }
    // The same for records the list owns: each is deleted in its step.
    template<typename T>
    static void deleteEach(QList<T *> &records)
    {
        QList<T *> held;
        held.swap(records);
        letGoEach(held, [&held] { delete held.takeLast(); });
    }
    // A step of what is done whole once begun (the announcement of what a
    // commit stored): the events turn as at the steps of the work now
    // running, also after the user's cancel, so that the window answers
    // while it ends; at the program's end no more.
    static void stepOfWhole();
    // A lower layer reading a file has come to bytesRead: a step of the
    // work now running per kilobyte. False when the reading is to stop
    // there (the user's cancel, the program's end).
    [[nodiscard]] static bool readOn(qint64 bytesRead);
    // Whether the work now running was stopped, or the program is to end.
    static bool stopRequested();
    // Whether the events are being turned by a work's turn: what runs then
    // (a timer, a posted change) is a bounded part of that work and turns
    // no events itself; a turn asked for then is not taken.
    static bool inTurn();
    // Who runs now, for what one work holds across its turns (a database's
    // transaction): 0 for the event loop's own passes and the works begun
    // there, else the turn of a work whose events run now (each turn of
    // its own). What runs in a turn (a work begun there, an event) is never
    // the work that turns.
    static quint64 runningIn();
    // Calls done once the work now running has ended: at the first turn of
    // the event loop after its outermost runner closed (at once when no
    // work runs); not at all when context has gone by then. A call whose
    // turn comes while a next work has begun waits for that one too. What
    // is kept for the length of a work (lists read once for many records)
    // is let go there, and what follows the work's changes (an editor's
    // choices) is done there once, not between two of the work's turns.
    // Whatever begins work or changes what a work uses without the user
    // (a handed-over file, a timer, a reply from the network) goes through
    // here.
    static void afterWork(QObject *context, std::function<void()> done);
    // Whether a work runs, so that what the user asked for would begin
    // inside it; then the user has been told, and nothing is to be done.
    // what names the refused action for the word.
    static bool refuseWhileRunning(const QString &what, QWidget *parent = nullptr);

    // What a test reads: the steps and units of work done, the records let
    // go, the runners' turns, the passes of the event loop (a turn's
    // included), and the most steps, units, bytes, database visits and
    // records let go between two turns (or since the last reset before the
    // first turn). Every pass of the event loop counts as a turn there: what
    // timers do in plain passes after a work has closed (choices read a page
    // at a time) is a stretch of its own per pass.
    struct Counters
    {
        qint64 works = 0;
        qint64 steps = 0;
        qint64 units = 0;
        qint64 turns = 0;
        qint64 passes = 0;
        qint64 mostStepsBetweenTurns = 0;
        qint64 mostUnitsBetweenTurns = 0;
        qint64 unitsSinceTurn = 0;
        qint64 stepsSinceTurn = 0;
        // Bytes of files read or written (noteBytes).
        qint64 bytes = 0;
        qint64 mostBytesBetweenTurns = 0;
        qint64 bytesSinceTurn = 0;
        // Records let go that were made before the last turn (Counted).
        qint64 freed = 0;
        qint64 mostFreedBetweenTurns = 0;
        qint64 freedSinceTurn = 0;
        // The database's steps over the rows it visited (noteVisits).
        qint64 visited = 0;
        qint64 mostVisitedBetweenTurns = 0;
        qint64 visitedSinceTurn = 0;
    };
    static Counters counters();
    // The counts since the last turn go into the most-between-turns figures.
    static Counters closedCounters();
    static void resetCounters();
    // Called at every turn, before the events are processed (a test cancels
    // or plays a signal there).
    static void setTurnObserver(std::function<void(LongWork &)> observer);

private:
    template<typename Collection, typename DropOne>
    static void letGoEach(Collection &records, const DropOne &dropOne)
    {
        LongWork *work = current();
        while (!records.empty()) {
            dropOne();
            if (work && !work->letGoStep())
                work = nullptr;
        }
    }
    // A record let go: a step of the work; false when the rest is to go at
    // once.
    bool letGoStep();

    void show();
    // Sets the dialog's words and bar to the phase now running; unless now,
    // only where they were set long enough ago.
    void updateDialog(bool now = false);
    void turnNow();
    LongWork *root();
    const LongWork *root() const;

    LongWork *const m_outer;
    QPointer<QWidget> m_parent;
    QString m_label;
    qint64 m_total = 0;
    qint64 m_done = 0;
    // The outermost runner alone has a dialog and a clock.
    QPointer<QProgressDialog> m_dialog;
    // The dialog's bar, set directly: the dialog's own setter turns the
    // events of a modal dialog, outside the work's turns.
    QPointer<QProgressBar> m_bar;
    QElapsedTimer m_dialogSet;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceTurn;
    int m_stepsSinceTurn = 0;
    bool m_stopped = false;
    bool m_cancelled = false;
    bool m_refused = false;
    // The outermost runner owns the window's input while it lives.
    InputGate *m_gate = nullptr;
};
