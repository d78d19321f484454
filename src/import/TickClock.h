#pragma once

#include <QtGlobal>

#include <functional>

/// The progress windows' clock: ticks of 1/60 s on a monotonic clock, since the first call.
/// Tests install their own source to step the clock by hand.
class TickClock
{
public:
    using Source = std::function<qint64()>;

    static qint64 monotonicTicks();

    qint64 now() const { return m_source ? m_source() : monotonicTicks(); }
    void setSource(Source source) { m_source = std::move(source); }

private:
    Source m_source;
};
