/*
 * Runs one piece of work on several std::threads. A helper that throws keeps the first exception
 * under the mutex and raises both flags. stop and finish each join every thread, and finish then
 * rethrows the kept exception on the calling thread.
 */
#include "HelperThreads.h"

#include <system_error>
#include <utility>

namespace {

std::atomic<HelperThreads::Hook> g_testHook { nullptr };

} // namespace

void HelperThreads::setTestHook(Hook hook)
{
    g_testHook = hook;
}

HelperThreads::HelperThreads(std::function<void()> failed)
    : m_onFailure(std::move(failed))
{ }

HelperThreads::~HelperThreads()
{
    stop();
}

int HelperThreads::start(int count, const std::function<void()>& work)
{
    // The hook is read once, so every helper of this call sees the same one, even if setTestHook
    // changes it meanwhile.
    const Hook hook = g_testHook;
    auto body = [this, work, hook] {
        try {
            if (hook)
                hook(HookPoint::Running);
            work();
        } catch (...) {
            {
                const std::lock_guard lock(m_mutex);
                // Only the first exception is kept; those thrown later by other helpers are
                // dropped.
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            m_stop = true;
            m_failed.store(true, std::memory_order_release);
            if (m_onFailure)
                m_onFailure();
        }
    };
    int started = 0;
    try {
        // A refused thread ends the loop, so the count returned covers only the threads that did
        // start.
        for (; started < count; ++started) {
            if (hook)
                hook(HookPoint::Starting);
            m_threads.emplace_back(body);
        }
    } catch (const std::system_error&) {
        // Fewer helpers, or none: the calling thread does whatever they would have done.
    }
    return started;
}

void HelperThreads::stop()
{
    m_stop = true;
    join();
}

void HelperThreads::finish()
{
    join();
    std::exception_ptr failure;
    {
        const std::lock_guard lock(m_mutex);
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void HelperThreads::join()
{
    for (std::thread& thread : m_threads)
        thread.join();
    // Clearing the list means a later stop, finish or destructor joins nothing twice.
    m_threads.clear();
}
