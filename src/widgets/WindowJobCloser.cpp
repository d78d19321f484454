/*
 * Ties a window to the job its JobRunner runs, so that closing the window during the job cancels
 * the job and defers the window's deletion until the runner is idle. closing makes that choice, of
 * finds the closer a window owns, and keptUntilJobEnds reports a window whose parent's closer is
 * ending.
 */
#include "WindowJobCloser.h"

#include "platform/JobRunner.h"

#include <QEventLoopLocker>
#include <QWidget>

#include <utility>

WindowJobCloser::WindowJobCloser(QWidget* window, JobRunner& runner, std::function<void()> cancel)
    : QObject(window)
    , m_window(window)
    , m_runner(&runner)
    , m_cancel(std::move(cancel))
{ }

WindowJobCloser::~WindowJobCloser() = default;

bool WindowJobCloser::runsJob() const
{
    return m_runner && m_runner->isRunning();
}

bool WindowJobCloser::closing()
{
    // Without a running job this returns false and the close goes on as usual; a second call while
    // ending returns true without cancelling again.
    if (isEnding() || !runsJob())
        return isEnding();
    // The locker keeps the application from quitting until the window is deleted, which destroys
    // this child closer and its locker.
    m_endingJob = std::make_unique<QEventLoopLocker>();
    // The close hides the window; it is deleted when the job has ended, not now.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(m_runner, &JobRunner::idle, m_window, &QObject::deleteLater);
    m_cancel();
    return true;
}

WindowJobCloser* WindowJobCloser::of(const QWidget* window)
{
    return window ? window->findChild<WindowJobCloser*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool WindowJobCloser::keptUntilJobEnds(const QWidget* window)
{
    const WindowJobCloser* closer = of(window->parentWidget());
    return closer && closer->isEnding();
}
