/*
 * Counts sixtieths of a second on one process-wide monotonic clock, started at first use.
 */
#include "TickClock.h"

#include <QElapsedTimer>

qint64 TickClock::monotonicTicks()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed() * 60 / 1'000'000'000;
}
