#pragma once
// The reads of choices a page at a time (PagedRead), taken in turn: one page
// of one of them per pass of the event loop, however many boxes and tables
// read at once (an editor's tables and its team box, the editors a work
// opens), so that no pass reads more than a page.

#include <functional>

class PageQueue
{
public:
    // Reads a page for reader at a coming pass of the event loop, after the
    // pages of the readers queued before it. A reader is queued once.
    static void add(const void *reader, std::function<void()> readPage);
    static void remove(const void *reader);
    static bool holds(const void *reader);
};
