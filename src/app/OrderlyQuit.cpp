#include "OrderlyQuit.h"

#include "importwindow/ImportWindow.h"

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
    if (exitCode != 0)
        quit->m_exitCode = exitCode;
    quit->closeWindows();
    quit->waitForEndingJobs();
    quit->exitWhenDone();
}

OrderlyQuit::OrderlyQuit(QObject* parent)
    : QObject(parent)
{ }

bool OrderlyQuit::staysUntilItsJobEnds(const QWidget* window)
{
    // A progress window belongs to its import window, which keeps it on view until its job
    // has ended and then takes it along.
    const auto* owner = qobject_cast<const ImportWindow*>(window->parentWidget());
    return owner && owner->isEndingJob();
}

void OrderlyQuit::closeWindows()
{
    // The import windows first: one closed during a job keeps its progress window on view,
    // and the second round passes over it.
    closeEach([](const QWidget* window) { return qobject_cast<const ImportWindow*>(window) != nullptr; });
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
            if (window->isVisible() && !asked.contains(window) && !staysUntilItsJobEnds(window)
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

void OrderlyQuit::waitForEndingJobs()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ImportWindow*>(widget);
        if (!window || !window->isEndingJob() || m_endingJobs.contains(window))
            continue;
        m_endingJobs.append(window);
        // Queued: the quit goes on after the window is gone, not inside its destructor.
        connect(window, &QObject::destroyed, this, &OrderlyQuit::exitWhenDone, Qt::QueuedConnection);
    }
}

void OrderlyQuit::exitWhenDone()
{
    m_endingJobs.removeAll(nullptr);
    if (!m_endingJobs.isEmpty())
        return;
    const int code = std::exchange(m_exitCode, 0);
    QCoreApplication::exit(code);
}
