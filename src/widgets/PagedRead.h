#pragma once
// The choices a box or table offers from a table that grows with the data
// (every club, every athlete, the teams of a discipline), read a page at a
// time in the order of ids: the first page at once, so that a few records
// are all there when the box shows, the others one page per turn of the
// event loop, so that no turn reads them all (a window opening, a long
// work's turn); the pages of all reads are taken in turn (PageQueue). The
// records go to `done` once the last page is read; what the box showed
// until then stays. `done` and `failed` may delete the read.

#include "files/LongWork.h"
#include "widgets/PageQueue.h"

#include <functional>
#include <limits>

template <typename List>
class PagedRead
{
public:
    // Reads at most count records of the ids after afterId into page.
    using ReadPage = std::function<bool(List &page, int afterId, int count)>;
    using Done = std::function<void(List &all)>;
    // A page could not be read: nothing more is read.
    using Failed = std::function<void()>;

    PagedRead(ReadPage readPage, Done done, Failed failed)
        : m_readPage(std::move(readPage)), m_done(std::move(done)), m_failed(std::move(failed))
    {
    }
    ~PagedRead() { PageQueue::remove(this); }
    PagedRead(const PagedRead &) = delete;
    PagedRead &operator=(const PagedRead &) = delete;

    // Reads anew from the first record.
    void start()
    {
        stop();
        next();
    }
    void stop()
    {
        PageQueue::remove(this);
        m_read.clear();
        m_after = std::numeric_limits<int>::min();
    }
    bool reading() const { return PageQueue::holds(this); }

private:
    void next()
    {
        List page;
        if (!m_readPage(page, m_after, LongWork::MaxStepsPerTurn)) {
            stop();
            const Failed failed = m_failed;
            failed();
            return;
        }
        m_read += page;
        if (page.size() == LongWork::MaxStepsPerTurn) {
            m_after = page.last().ID;
            PageQueue::add(this, [this] { next(); });
            return;
        }
        List all;
        all.swap(m_read);
        stop();
        const Done done = m_done;
        done(all);
    }

    const ReadPage m_readPage;
    const Done m_done;
    const Failed m_failed;
    List m_read;
    int m_after = std::numeric_limits<int>::min();
};
