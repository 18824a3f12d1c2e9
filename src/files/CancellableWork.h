#pragma once
// The way out of a long work that asks the user on its way (an import).
// While one runs, every box shown through the dialog seam offers, beside
// its own answers, one more button with the work's cancel words. Pressing
// it answers the box as if it had been closed and cancels the work: the
// boxes after it are answered so without being shown, and the work stops
// at its next step (stopRequested) and takes back what it began, as at the
// cancel of its progress dialog, which cancels through here too.

#include <QString>

class CancellableWork
{
public:
    explicit CancellableWork(const QString &cancelWords);
    ~CancellableWork();
    CancellableWork(const CancellableWork &) = delete;
    CancellableWork &operator=(const CancellableWork &) = delete;

    // The boxes after this one (the work's own summary) are the user's to
    // read: they offer no way out and are shown even after a cancel.
    void finish();

    static void cancel();
    static bool cancelled();
    // Cancelled, or the program is asked to end.
    static bool stopRequested();
    // The words of the button a box offers now; empty when it offers none.
    static QString cancelWords();
    // A box now is answered as closed without being shown: the work was
    // cancelled and has not come to its summary.
    static bool answersUnasked();

    // A window of its own that the work opens (a record editor) asks its
    // own questions about itself: while it is open they offer no way out
    // of the work.
    class Aside
    {
    public:
        Aside();
        ~Aside();
        Aside(const Aside &) = delete;
        Aside &operator=(const Aside &) = delete;

    private:
        CancellableWork *const m_work;
    };

private:
    bool asks() const { return !m_finished && m_aside == 0; }

    CancellableWork *m_outer;
    QString m_words;
    bool m_cancelled = false;
    bool m_finished = false;
    int m_aside = 0;
};
