#include "ProgressEstimate.h"

#include <cmath>

QString ProgressEstimate::text(qint64 elapsedTicks, qint64 value, qint64 maximum)
{
    if (value <= 0)
        return {};
    const double seconds = double(elapsedTicks) / double(value) * double(maximum - value) / 60.0;
    // Whole seconds; an estimate under half a second reads 0 rather than nothing.
    return QStringLiteral("Time to finish: %1 seconds").arg(std::llround(seconds));
}
