#include "JobRunner.h"

#include "platform/RunningJobs.h"
#include "platform/SystemLog.h"

#include <QMetaObject>
#include <QSemaphore>

#include <exception>
#include <new>
#include <optional>
#include <utility>

struct JobRunner::Ticket
{
    std::atomic<bool> canceled { false };
    std::atomic<bool> superseded { false }; // set before `canceled`
    QSemaphore done;
    Finish finished;
    // Written on the worker before `done`, read on the GUI thread after it.
    JobOutcome outcome;
};

namespace {

/// Runs the job. No exception may leave it: one that unwound into Qt's event delivery on the
/// worker would skip the hand-back, and cancelAndWait() would wait for ever.
std::optional<QString> runCatching(const JobRunner::Work& work, const std::atomic<bool>& canceled)
{
    try {
        work(canceled);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Contaflux has not enough memory.");
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return std::nullopt;
}

} // namespace

JobRunner::JobRunner(const QString& threadName, QObject* parent)
    : QObject(parent)
{
    m_thread.setObjectName(threadName);
    m_workerContext = new QObject;
    m_workerContext->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_workerContext, &QObject::deleteLater);
    m_thread.start();
}

JobRunner::~JobRunner()
{
    cancelAndWait();
    m_thread.quit();
    m_thread.wait();
}

bool JobRunner::start(Work work, Finish finished)
{
    if (m_current)
        return false;
    auto ticket = std::make_shared<Ticket>();
    ticket->finished = std::move(finished);
    m_current = ticket;
    countStarted();
    QMetaObject::invokeMethod(
        m_workerContext,
        [this, ticket, work = std::move(work)] {
            if (const std::optional<QString> failure = runCatching(work, ticket->canceled))
                ticket->outcome = JobOutcome::failed(*failure);
            else if (ticket->superseded)
                ticket->outcome = JobOutcome::superseded();
            else if (ticket->canceled)
                ticket->outcome = JobOutcome::cancelled();
            ticket->done.release();
            // Tied to this runner: a destroyed runner drops the call.
            QMetaObject::invokeMethod(
                this, [this, ticket] { finish(ticket); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void JobRunner::finish(const std::shared_ptr<Ticket>& ticket)
{
    if (ticket != m_current)
        return; // abandoned by cancelAndWait
    m_current.reset();
    if (ticket->outcome.isFailure()) {
        SystemLog::write(1003,
            QStringLiteral("A job of %1 failed: %2").arg(m_thread.objectName(), ticket->outcome.reason()));
    }
    const QPointer<JobRunner> self(this);
    if (const Finish finished = std::exchange(ticket->finished, {}))
        finished(ticket->outcome);
    if (!self)
        return;
    // idle() first: what its receivers schedule (a closed window's deletion) is on its way
    // when the registry hears that the job has ended.
    if (!isRunning())
        emit idle();
    if (self)
        countEnded();
}

void JobRunner::cancel()
{
    if (m_current)
        m_current->canceled = true;
}

void JobRunner::supersede()
{
    if (!m_current)
        return;
    m_current->superseded = true;
    m_current->canceled = true;
}

void JobRunner::cancelAndWait()
{
    if (!m_current)
        return;
    const std::shared_ptr<Ticket> ticket = std::exchange(m_current, {});
    ticket->canceled = true;
    ticket->done.acquire();
    ticket->finished = {};
    countEnded();
}

void JobRunner::countStarted()
{
    m_registry = RunningJobs::instance();
    if (m_registry)
        m_registry->add();
}

void JobRunner::countEnded()
{
    if (m_registry)
        m_registry->remove();
}
