#pragma once
// Timing helpers of the benchmarks: a series of round times with its
// minimum and median, and the time of one piece of work.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

struct Series
{
    QList<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

inline double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}
