#include "OrderlyQuit.h"

#include "platform/RunningJobs.h"
#include "widgets/WindowJobCloser.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <utility>

void OrderlyQuit::request(int exitCode)
{
    QCoreApplication* application = QCoreApplication::instance();
    auto* quit = application->findChild<OrderlyQuit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!quit)
        quit = new OrderlyQuit(application);
    quit->m_quitting = true;
    if (exitCode != 0)
        quit->m_exitCode = exitCode;
    quit->closeWindows();
    quit->exitWhenJobsEnded();
}

OrderlyQuit::OrderlyQuit(QObject* parent)
    : QObject(parent)
{
    // Queued: the quit goes on after the job's end has been handled, not inside it.
    if (RunningJobs* jobs = RunningJobs::instance())
        connect(jobs, &RunningJobs::allEnded, this, &OrderlyQuit::exitWhenJobsEnded, Qt::QueuedConnection);
}

void OrderlyQuit::closeWindows()
{
    // The windows that run a job first: one closed during its job keeps its progress window on
    // view, and the second round passes over it.
    closeEach([](const QWidget* window) {
        const WindowJobCloser* closer = WindowJobCloser::of(window);
        return closer && closer->runsJob();
    });
    closeEach([](const QWidget*) { return true; });
}

void OrderlyQuit::closeEach(const std::function<bool(const QWidget*)>& wanted)
{
    // As QApplication::closeAllWindows(): a modal window first, then one window at a time
    // from a fresh list, since a closing window may close or delete others. A window that
    // refuses is asked once.
    QList<QPointer<QWidget>> asked;
    for (;;) {
        QWidget* next = nullptr;
        QWidgetList candidates = QApplication::topLevelWidgets();
        if (QWidget* modal = QApplication::activeModalWidget())
            candidates.prepend(modal);
        for (QWidget* window : std::as_const(candidates)) {
            if (window->isVisible() && !asked.contains(window) && !WindowJobCloser::keptUntilJobEnds(window)
                && (window->isModal() || wanted(window))) {
                next = window;
                break;
            }
        }
        if (!next)
            return;
        asked.append(next);
        next->close();
    }
}

void OrderlyQuit::exitWhenJobsEnded()
{
    const RunningJobs* jobs = RunningJobs::instance();
    if (!m_quitting || (jobs && jobs->count() > 0))
        return;
    exit();
}

void OrderlyQuit::exit()
{
    m_quitting = false;
    const int code = std::exchange(m_exitCode, 0);
    QCoreApplication::exit(code);
}
