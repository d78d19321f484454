/*
 * Carries an exporter's progress calls, which may come from any thread, to the GUI thread in
 * batches. Each call merges its change into one pending State under the mutex. Only the first call
 * since the last apply queues a call to apply. Apply takes the whole pending State and passes the
 * fields that were set to the window, creating the window on Show and closing it on Close.
 */
#include "ExportProgressRelay.h"

#include "exportwindows/ExportProgressWindow.h"
#include "widgets/OwnedWindowPlacement.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <utility>

ExportProgressRelay::ExportProgressRelay(QWidget* windowParent)
    : m_windowParent(windowParent)
{ }

// This uses closeAtEnd rather than close, so the window's end is not taken as a Cancel. The window
// deletes itself on close, so the guarded pointer is null once it is gone.
ExportProgressRelay::~ExportProgressRelay()
{
    if (m_window)
        m_window->closeAtEnd();
}

ExportProgressWindow* ExportProgressRelay::window() const
{
    return m_window;
}

template <class Change> void ExportProgressRelay::post(Change change)
{
    {
        QMutexLocker locker(&m_mutex);
        change(m_pending);
        // Tied to the relay: a relay that is gone drops the update.
        if (!std::exchange(m_updateQueued, true))
            QMetaObject::invokeMethod(this, &ExportProgressRelay::apply, Qt::QueuedConnection);
    }
    emit reported();
}

void ExportProgressRelay::Show()
{
    post([](State& state) { state.show = true; });
}

void ExportProgressRelay::SetMaximum(int maximum)
{
    post([maximum](State& state) { state.maximum = maximum; });
}

void ExportProgressRelay::SetValue(int value)
{
    post([value](State& state) { state.value = value; });
}

void ExportProgressRelay::SetSucessCount(int count)
{
    post([count](State& state) { state.count = count; });
}

void ExportProgressRelay::SetText(const QString& text)
{
    post([text](State& state) { state.text = text; });
}

void ExportProgressRelay::Close()
{
    post([](State& state) { state.close = true; });
}

void ExportProgressRelay::apply()
{
    State state;
    {
        QMutexLocker locker(&m_mutex);
        // Taking the state and clearing the flag under one lock means any post after this point
        // queues the next apply, and none is lost.
        state = std::exchange(m_pending, State());
        m_updateQueued = false;
    }
    if (m_closed)
        return;
    // A Show and a Close that arrive in the same batch never make a window.
    if (state.show && !state.close)
        makeWindow();
    if (m_window) {
        if (state.maximum)
            m_window->SetMaximum(*state.maximum);
        if (state.value)
            m_window->SetValue(*state.value);
        if (state.count)
            m_window->SetSucessCount(*state.count);
        if (state.text)
            m_window->SetText(*state.text);
    }
    if (state.close) {
        // From here on, later batches are dropped and showNow makes no window.
        m_closed = true;
        if (m_window)
            m_window->closeAtEnd();
    }
}

void ExportProgressRelay::showNow()
{
    if (!m_closed)
        makeWindow();
}

void ExportProgressRelay::makeWindow()
{
    // One window per export: once the user has closed it (which cancels), none comes back.
    if (m_windowMade)
        return;
    m_windowMade = true;
    m_window = new ExportProgressWindow(m_windowParent);
    connect(m_window, &ExportProgressWindow::canceled, this, &ExportProgressRelay::cancel);
    OwnedWindowPlacement::inFrontOf(m_window, m_windowParent);
    m_window->show();
}
