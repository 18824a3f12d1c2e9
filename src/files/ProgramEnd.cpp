#include "files/ProgramEnd.h"

#include <atomic>

namespace {

// A signal handler may touch only lock-free atomics.
static_assert(ATOMIC_BOOL_LOCK_FREE == 2, "the end request needs a lock-free flag");
std::atomic<bool> endRequested{false};

} // namespace

namespace ProgramEnd {

void request() noexcept
{
    endRequested.store(true, std::memory_order_relaxed);
}

bool requested() noexcept
{
    return endRequested.load(std::memory_order_relaxed);
}

void forget() noexcept
{
    endRequested.store(false, std::memory_order_relaxed);
}

} // namespace ProgramEnd
