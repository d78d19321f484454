#pragma once

#include <QObject>

/// Counts the jobs that run in the program, in every JobRunner, so that quitting can wait for
/// them with the event loop running instead of knowing which windows run jobs. A job counts
/// from its start until its finish callback has returned and its runner has said idle() (or
/// until it was abandoned), so whatever those schedule, such as deleting a window, is on its
/// way before allEnded() comes. One registry per application object, a child of it; GUI thread only.
class RunningJobs : public QObject
{
    Q_OBJECT

public:
    /// The application's registry, made at the first call; nullptr without an application.
    static RunningJobs* instance();

    int count() const { return m_count; }

signals:
    /// The last running job has ended.
    void allEnded();

private:
    friend class JobRunner;
    explicit RunningJobs(QObject* application);
    void add() { ++m_count; }
    void remove();

    int m_count = 0;
};
