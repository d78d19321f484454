/*
 * Finds or creates the application's job registry and counts jobs down to zero.
 */
#include "RunningJobs.h"

#include <QCoreApplication>

RunningJobs::RunningJobs(QObject* application)
    : QObject(application)
{ }

RunningJobs* RunningJobs::instance()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    auto* jobs = application->findChild<RunningJobs*>(QString(), Qt::FindDirectChildrenOnly);
    return jobs ? jobs : new RunningJobs(application);
}

void RunningJobs::remove()
{
    // An extra remove at zero changes nothing and emits nothing.
    if (m_count > 0 && --m_count == 0)
        emit allEnded();
}
