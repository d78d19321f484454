#pragma once

#include <QString>
#include <QtGlobal>

/// The "Time to finish: N seconds" line of the progress windows: the time spent so far,
/// scaled by the share of the work still left.
class ProgressEstimate
{
public:
    /// elapsedTicks since the clock started (1/60 s), value reached, maximum. Empty when no
    /// rate is known yet (value 0 or below), so the window keeps what it shows.
    static QString text(qint64 elapsedTicks, qint64 value, qint64 maximum);
};
