#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

/// One worker thread that runs one job at a time for a GUI-thread owner (an import engine, an
/// export window). The owner takes its snapshot on the GUI thread and hands the job a copy;
/// the job reads only that and its cancel flag, which it checks between lines, records or
/// contacts. When the job returns, the finish callback runs queued on the GUI thread, unless
/// the runner was destroyed or the job was abandoned by cancelAndWait() meanwhile, so a closed
/// window never receives it.
///
/// An exception that escapes the job ends it as well: the runner reports it with failed()
/// on the GUI thread, and then the finish callback runs as after any other end.
///
/// Every function is for the GUI thread.
class JobRunner : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(const std::atomic<bool>& canceled)>;
    using Finish = std::function<void()>;

    explicit JobRunner(const QString& threadName, QObject* parent = nullptr);
    /// Cancels a running job and waits for it.
    ~JobRunner() override;

    /// Starts the job on the worker thread and returns at once. Only one job runs at a time:
    /// returns false, and does nothing, while one runs.
    bool start(Work work, Finish finished);
    /// True from start() until just before the finish callback runs.
    bool isRunning() const { return m_current != nullptr; }
    /// Asks the running job to stop; it still finishes through its callback.
    void cancel();
    /// Cancels the running job and blocks until it has returned. Its finish callback never
    /// runs. For closing a window or quitting: whatever the job writes is done when this returns.
    void cancelAndWait();

signals:
    /// The job ended with an exception; `reason` says what it was. Comes on the GUI thread,
    /// just before the finish callback.
    void failed(const QString& reason);

private:
    struct Ticket;
    void finish(const std::shared_ptr<Ticket>& ticket);

    QThread m_thread;
    QObject* m_workerContext = nullptr; // lives on m_thread
    std::shared_ptr<Ticket> m_current;
};
