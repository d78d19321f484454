#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class JobRunner;
class QEventLoopLocker;
class QWidget;

/// The one way a window that runs jobs closes while one runs. Waiting for the job would
/// freeze every window until it stopped; instead the job is cancelled, the window hides at
/// once and its progress window (a window of its own whose parent is the closing window)
/// stays on view and goes on showing how the job ends. The event loop runs on, and the
/// program does not end on its own, until the job has ended; then the window is deleted.
///
/// A window that deletes itself on close makes one, as its child, and calls closing() from its
/// closeEvent once it accepts the close. GUI thread only.
class WindowJobCloser : public QObject
{
    Q_OBJECT

public:
    /// `cancel` asks the window's job to stop and drops whatever the window would run after it.
    WindowJobCloser(QWidget* window, JobRunner& runner, std::function<void()> cancel);
    ~WindowJobCloser() override;

    /// The window is closing. With no job running nothing happens, and the window goes as
    /// usual; otherwise as the class says. True when the window now waits for its job.
    bool closing();
    /// Closed while its job ran: hidden, and going as soon as the job has ended.
    bool isEnding() const { return m_endingJob != nullptr; }
    bool runsJob() const;

    /// The closer of the window; nullptr for a window without one.
    static WindowJobCloser* of(const QWidget* window);
    /// A window kept on view until the job of its parent window has ended: the progress window
    /// of a window closed during its job.
    static bool keptUntilJobEnds(const QWidget* window);

private:
    QWidget* m_window;
    QPointer<JobRunner> m_runner;
    std::function<void()> m_cancel;
    // Held from a close during a job until the window goes: the program may not end before.
    std::unique_ptr<QEventLoopLocker> m_endingJob;
};
