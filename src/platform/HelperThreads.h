#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A few threads that help the calling one with a piece of work it shares out itself.
///
/// The system may refuse a thread: start() then starts fewer, or none, and the calling thread
/// does what they would have done. An exception that escapes a helper stops the others from
/// taking more work and comes out of finish() on the calling thread, once every helper has
/// ended; it never ends the process.
class HelperThreads
{
public:
    /// Where the test hook is called: on the calling thread before a helper starts (a
    /// std::system_error thrown there refuses the thread, as the system would), or on a
    /// helper as it starts (anything thrown there escapes the helper's work).
    enum class HookPoint {
        Starting,
        Running,
    };
    using Hook = void (*)(HookPoint point);
    /// Lets a test make the system refuse threads or make helpers fail; nullptr for none.
    static void setTestHook(Hook hook);

    /// \a failed, when given, runs on a helper whose work threw, after the exception is kept:
    /// it lets the calling thread stop waiting for work that will not come.
    explicit HelperThreads(std::function<void()> failed = {});
    /// Stops the helpers and waits for them; an exception one of them threw is dropped.
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    /// Starts up to \a count helpers, each running \a work once. Returns how many started.
    int start(int count, const std::function<void()>& work);
    /// True once stop() was called or a helper threw: work should take nothing more.
    bool stopping() const { return m_stop.load(std::memory_order_relaxed); }
    /// True once a helper threw.
    bool failed() const { return m_failed.load(std::memory_order_acquire); }
    /// Makes the helpers finish what they hold and waits for them to end.
    void stop();
    /// Waits for the helpers to end of themselves, then throws the first exception one threw.
    void finish();

private:
    void join();

    std::function<void()> m_onFailure;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_failed { false };
    std::mutex m_mutex;
    std::exception_ptr m_failure; // guarded by m_mutex
    std::vector<std::thread> m_threads;
};
