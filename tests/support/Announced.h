#pragma once
// The record ids a database announced with one of its signals, as a spy on
// that signal heard them: every announcement in order, its ids in order.

#include "db/RecordIds.h"

#include <QSignalSpy>

namespace TestSupport {

inline RecordIds announcedIds(const QSignalSpy &spy)
{
    RecordIds ids;
    for (const QList<QVariant> &arguments : spy)
        ids += arguments.value(0).value<RecordIds>();
    return ids;
}

} // namespace TestSupport
