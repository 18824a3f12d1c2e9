#pragma once
// What the models of a window's views are told between two turns of the
// event loop about rows that stay: a row changed, rows moved, a new order,
// a reset. A sorting tree answers each of them by looking at all its rows
// (to keep the changed row at its sorted place), and a view by laying out
// or looking up what it names: a work that tells them of each row pays for
// all rows once per row, however few rows the database visited for it.
// Rows that come or go are the work's own rows, and are not counted here.
// Counted per stretch between two passes of the event loop, as the runner
// counts its steps.

#include "files/LongWork.h"

#include <QAbstractItemModel>
#include <QObject>

class ViewSignals : public QObject
{
public:
    void watch(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this, &ViewSignals::noteSignal);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ViewSignals::noteSignal);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ViewSignals::noteSignal);
        connect(model, &QAbstractItemModel::modelReset, this, &ViewSignals::noteSignal);
    }

    // With the runner's counters (LongWork::resetCounters).
    void reset()
    {
        m_total = 0;
        m_most = 0;
        m_sinceTurn = 0;
        m_stretch = -1;
    }

    qint64 total() const { return m_total; }
    qint64 mostBetweenTurns() const { return m_most; }

private:
    void noteSignal()
    {
        const LongWork::Counters counted = LongWork::counters();
        const qint64 stretch = counted.turns + counted.passes;
        if (stretch != m_stretch) {
            m_stretch = stretch;
            m_sinceTurn = 0;
        }
        ++m_total;
        m_most = qMax(m_most, ++m_sinceTurn);
    }

    qint64 m_total = 0;
    qint64 m_most = 0;
    qint64 m_sinceTurn = 0;
    qint64 m_stretch = -1;
};
