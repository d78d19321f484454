#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <functional>

/// An application event filter that notes, on the clock it is given, the first time a widget
/// that the predicate picks is shown.
class FirstShown : public QObject
{
public:
    FirstShown(const QElapsedTimer& clock, std::function<bool(QObject*)> picks)
        : m_clock(clock)
        , m_picks(std::move(picks))
    { }

    qint64 shownNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (shownNs < 0 && event->type() == QEvent::Show && m_picks(watched))
            shownNs = m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    std::function<bool(QObject*)> m_picks;
};
