#pragma once

#include <QObject>
#include <QSemaphore>

#include <atomic>

/// Holds the engine's worker inside a signal it emits (connected directly, so it runs on the
/// worker) until the test lets it go: a fixed point at which to press Cancel or close.
class WorkerHold
{
public:
    template <typename Sender, typename Signal> WorkerHold(Sender* sender, Signal signal)
    {
        QObject::connect(
            sender, signal, sender,
            [this] {
                if (m_letGo)
                    return;
                m_entered.release();
                // A worker never let go (a test that blocks the GUI thread on it) goes on
                // after a while, and is held no more, so the test fails instead of hanging.
                if (!m_release.tryAcquire(1, 30000))
                    m_letGo = true;
            },
            Qt::DirectConnection);
    }

    bool waitUntilHeld() { return m_entered.tryAcquire(1, 10000); }
    void release() { m_release.release(); }
    /// Releases the worker, and holds it no more.
    void letGo()
    {
        m_letGo = true;
        m_release.release();
    }

private:
    QSemaphore m_entered;
    QSemaphore m_release;
    std::atomic<bool> m_letGo { false };
};
