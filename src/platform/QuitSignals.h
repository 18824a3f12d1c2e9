#pragma once
// The signals by which a session or a terminal ends a program (SIGTERM at
// logout, SIGHUP, SIGINT) end this one the ordinary way, wherever it is:
// the event loop returns, so the databases are closed, the Firebird engine
// is shut down and the temporary folders are removed as when the user
// closes the window. Every modal dialog answers "cancel": one that is open
// (a start-up question, a file dialog, a progress dialog of long work)
// closes at once, and one shown later closes as soon as it is shown, so
// that the end of the run waits for nobody; long work that shows its
// progress stops as if the user had cancelled it, so that it stores
// nothing by halves.
//
// A library may put its own handlers in place of ours. The Firebird client
// does when it first attaches a database: without ours it swallows SIGTERM,
// and with ours it still shuts its engine down at once, under a reader that
// is at work. `reclaim` takes the signals back after such a call, so that
// the run ends in its own order.

class QuitSignals
{
public:
    // Once the application object exists. False when the signals stay as
    // they were.
    static bool install();
    // Does nothing unless `install` has taken the signals.
    static void reclaim();
    // Whether one of the signals has come: the program is ending, and
    // starts nothing that waits for the user (no event loop of its own).
    static bool received();
};
