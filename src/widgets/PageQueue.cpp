/*
 * Keeps one first-in, first-out queue of callbacks for the whole program, each under the address
 * of its reader, and runs one per shot of a shared zero-interval timer. add() starts the timer
 * when it is idle, and readNext() starts it again while entries remain. Nothing is locked, so the
 * calls belong on the application object's thread.
 */
#include "widgets/PageQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

struct Queued
{
    const void *reader;
    std::function<void()> readPage;
};

std::deque<Queued> &queued()
{
    static std::deque<Queued> readers;
    return readers;
}

void readNext();

// One timer for all readers: a timer each would fire together in one pass.
QTimer *nextPage()
{
    // The application object owns the timer and deletes it; the guarded pointer then turns null
    // instead of dangling.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [] { readNext(); });
    }
    return timer;
}

void readNext()
{
    if (queued().empty())
        return;
    // The reader may queue itself again, or another, while it reads.
    const Queued next = std::move(queued().front());
    // Taken out before it runs: otherwise holds() would still find the reader and add() would drop
    // the next page it queues. The local copy keeps the callback alive even if it deletes its
    // reader.
    queued().pop_front();
    next.readPage();
    if (!queued().empty() && !nextPage()->isActive())
        nextPage()->start();
}

} // namespace

void PageQueue::add(const void *reader, std::function<void()> readPage)
{
    if (holds(reader))
        return;
    queued().push_back({reader, std::move(readPage)});
    if (!nextPage()->isActive())
        nextPage()->start();
}

void PageQueue::remove(const void *reader)
{
    auto &readers = queued();
    readers.erase(std::remove_if(readers.begin(), readers.end(),
                                 [reader](const Queued &entry) { return entry.reader == reader; }),
                  readers.end());
}

bool PageQueue::holds(const void *reader)
{
    const auto &readers = queued();
    return std::any_of(readers.cbegin(), readers.cend(),
                       [reader](const Queued &entry) { return entry.reader == reader; });
}
