#pragma once

#include <QObject>

#include <functional>

class QWidget;

/// The program's way to quit (the Quit command, the problem report's Quit, an escaped error):
/// every window closes, and the event loop ends with the exit code once the jobs still running
/// (RunningJobs) have ended: a window closed during its job cancels it and waits for it
/// (WindowJobCloser). The loop runs meanwhile, so the jobs' progress windows stay and go on
/// showing how the jobs end; nothing the jobs made is lost.
class OrderlyQuit : public QObject
{
    Q_OBJECT

public:
    /// Starts the quit, or joins the one under way: the windows opened since are closed too,
    /// and a failure code replaces 0.
    static void request(int exitCode);

private:
    explicit OrderlyQuit(QObject* parent);
    void closeWindows();
    void closeEach(const std::function<bool(const QWidget*)>& wanted);
    void exitWhenJobsEnded();
    void exit();

    int m_exitCode = 0;
    bool m_quitting = false; // from a request until the loop is told to end
};
