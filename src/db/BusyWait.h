#pragma once
// How a statement waits for another program that holds the database (a
// second copy of the program in an import, sqlite3, a backup tool): in
// short sleeps, up to a limit, and no longer once the program is asked to
// end (ProgramEnd): a logout ends the program at once, not after the wait.
//
// Every connection the program opens waits so: SQLite hands each new
// connection to this wait as it opens it, whoever opens it, and nothing
// else in the program sets how a connection waits.
//
// The wait turns no event loop: SQLite allows no use of the connection
// from inside it, and a turn could run anything.

#include <QList>

#include <functional>

struct sqlite3;

namespace BusyWait {

// How long a statement waits at most before it fails as busy.
constexpr int LimitMs = 5000;

// Every connection opened from now on waits as above, up to LimitMs; to be
// called before the first database is opened. A second call does nothing.
void install();

// How long the connection's statements wait from now on (0: not at all).
void setLimit(sqlite3 *connection, int milliseconds);

// For tests: the connections open now that wait as above, in the order
// they were opened.
QList<sqlite3 *> connections();

// For tests: called at each turn of a wait, before it sleeps, with the
// connection and the turn's number (0 at the first); an empty one ends it.
using TurnObserver = std::function<void(sqlite3 *connection, int turn)>;
void setTurnObserver(TurnObserver observer);

} // namespace BusyWait
