#pragma once

#include "platform/JobOutcome.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class RunningJobs;

/// One worker thread that runs one job at a time for a GUI-thread owner (an import engine, an
/// export window). The owner takes its snapshot on the GUI thread and hands the job a copy;
/// the job reads only that and its cancel flag, which it checks between lines, records or
/// contacts. When the job returns, the finish callback runs queued on the GUI thread with the
/// job's outcome (JobOutcome), unless the runner was destroyed or the job was abandoned by
/// cancelAndWait() meanwhile, so a closed window never receives it.
///
/// A job started with a request gets the request back in its finish callback, with what the
/// job wrote into it: whatever its owner asked along with it (such as how to show the result)
/// travels with the job and comes back with its own outcome, never with another job's.
///
/// An exception that escapes the job ends it as well, with the outcome failed and the
/// exception's text as the reason.
///
/// While a job runs, the application's RunningJobs counts it. Every function is for the GUI
/// thread.
class JobRunner : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(const std::atomic<bool>& canceled)>;
    using Finish = std::function<void(const JobOutcome& outcome)>;

    explicit JobRunner(const QString& threadName, QObject* parent = nullptr);
    /// Cancels a running job and waits for it.
    ~JobRunner() override;

    /// Starts the job on the worker thread and returns at once. Only one job runs at a time:
    /// returns false, and does nothing, while one runs.
    bool start(Work work, Finish finished);
    /// As start(work, finished), for a job with a request of its own: `work(request, canceled)`
    /// runs on the worker, then `finished(outcome, request)` on the GUI thread, both on the
    /// same request object.
    template <class Request, class WorkOnRequest, class FinishRequest>
    bool start(Request request, WorkOnRequest work, FinishRequest finished)
    {
        if (isRunning())
            return false;
        auto shared = std::make_shared<Request>(std::move(request));
        return start(
            [shared, work = std::move(work)](const std::atomic<bool>& canceled) { work(*shared, canceled); },
            [shared, finished = std::move(finished)](
                const JobOutcome& outcome) { finished(outcome, *shared); });
    }

    /// True from start() until just before the finish callback runs.
    bool isRunning() const { return m_current != nullptr; }
    /// Asks the running job to stop; it still finishes through its callback, cancelled.
    void cancel();
    /// Asks the running job to stop because a newer request of its owner takes its place; it
    /// still finishes through its callback, superseded.
    void supersede();
    /// Cancels the running job and blocks until it has returned. Its finish callback never
    /// runs. For destroying the owner: whatever the job writes is done when this returns.
    void cancelAndWait();

signals:
    /// A job has ended and its finish callback has run, and no job runs (the callback started
    /// none). Not after cancelAndWait().
    void idle();

private:
    struct Ticket;
    void finish(const std::shared_ptr<Ticket>& ticket);
    void countStarted();
    void countEnded();

    QThread m_thread;
    QObject* m_workerContext = nullptr; // lives on m_thread
    std::shared_ptr<Ticket> m_current;
    QPointer<RunningJobs> m_registry; // the registry that counts the running job
};
