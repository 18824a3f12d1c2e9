#include "db/BusyWait.h"

#include "files/ProgramEnd.h"

#include <QDebug>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace BusyWait {

namespace {

using Clock = std::chrono::steady_clock;

// A sleep short enough that the end of the program is seen at once, long
// enough that the wait costs no processor time worth naming.
constexpr std::chrono::milliseconds kTurn{10};

struct Wait
{
    sqlite3 *connection = nullptr;
    std::atomic<int> limitMs{LimitMs};
    Clock::time_point since;
};

std::mutex g_mutex;
std::vector<Wait *> g_waits;
TurnObserver g_observer;

// SQLite asks after each refused lock whether to try again: after a sleep,
// as long as the limit allows and the program is not asked to end.
int waitATurn(void *data, int turn)
{
    auto *wait = static_cast<Wait *>(data);
    if (turn == 0)
        wait->since = Clock::now();
    if (g_observer)
        g_observer(wait->connection, turn);
    if (ProgramEnd::requested())
        return 0;
    const auto left = std::chrono::milliseconds(wait->limitMs.load())
        - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - wait->since);
    if (left.count() <= 0)
        return 0;
    std::this_thread::sleep_for(std::min(left, kTurn));
    return ProgramEnd::requested() ? 0 : 1;
}

// SQLite lets go of a function's data as it closes the connection: the
// wait of a closed connection goes with it.
void forget(void *data)
{
    auto *wait = static_cast<Wait *>(data);
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        g_waits.erase(std::remove(g_waits.begin(), g_waits.end(), wait), g_waits.end());
    }
    delete wait;
}

// What the connection waits at most, for a look from SQL.
void limitOf(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int(context, static_cast<Wait *>(sqlite3_user_data(context))->limitMs.load());
}

int attach(sqlite3 *connection, const char **, const sqlite3_api_routines *)
{
    auto *wait = new Wait;
    wait->connection = connection;
    const int rc = sqlite3_create_function_v2(connection, "tessro_busy_limit", 0, SQLITE_UTF8, wait, limitOf,
                                              nullptr, nullptr, forget);
    if (rc != SQLITE_OK)
        return rc; // SQLite has called forget already
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        g_waits.push_back(wait);
    }
    return sqlite3_busy_handler(connection, waitATurn, wait);
}

Wait *waitOf(sqlite3 *connection)
{
    for (Wait *wait : g_waits) {
        if (wait->connection == connection)
            return wait;
    }
    return nullptr;
}

} // namespace

void install()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(attach)) != SQLITE_OK)
            qWarning() << "database statements wait for other programs without minding the program's end";
    });
}

void setLimit(sqlite3 *connection, int milliseconds)
{
    const std::lock_guard<std::mutex> hold(g_mutex);
    if (Wait *wait = waitOf(connection))
        wait->limitMs.store(std::max(0, milliseconds));
}

QList<sqlite3 *> connections()
{
    const std::lock_guard<std::mutex> hold(g_mutex);
    QList<sqlite3 *> open;
    for (const Wait *wait : g_waits)
        open << wait->connection;
    return open;
}

void setTurnObserver(TurnObserver observer)
{
    g_observer = std::move(observer);
}

} // namespace BusyWait
