#include "JobRunner.h"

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
    QSemaphore done;
    Finish finished;
    // Written on the worker before `done`, read on the GUI thread after it.
    std::optional<QString> failure;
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
    QMetaObject::invokeMethod(
        m_workerContext,
        [this, ticket, work = std::move(work)] {
            ticket->failure = runCatching(work, ticket->canceled);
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
    if (ticket->failure) {
        SystemLog::write(
            1003, QStringLiteral("A job of %1 failed: %2").arg(m_thread.objectName(), *ticket->failure));
        emit failed(*ticket->failure);
    }
    if (const Finish finished = std::exchange(ticket->finished, {}))
        finished();
}

void JobRunner::cancel()
{
    if (m_current)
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
}
