/*
 * Test double that records each problem report while it lives. The constructor installs it as the
 * reporter and keeps the one it replaced, which the destructor puts back, so nested recorders
 * unwind in order.
 */
#pragma once

#include "base/ProblemReporter.h"

#include <QList>
#include <QString>

/// Catches problem reports for the life of the object.
class RecordingProblemReporter : public ProblemReporter
{
public:
    struct Report
    {
        QString reason;
        QString explanation;
        bool operator==(const Report&) const = default;
    };

    RecordingProblemReporter()
        : m_previous(ProblemReporter::setInstance(this))
    { }
    ~RecordingProblemReporter() override { ProblemReporter::setInstance(m_previous); }

    void ShowError(const QString& reason, const QString& explanation) override
    {
        reports.append({ reason, explanation });
    }

    QList<Report> reports;

private:
    ProblemReporter* m_previous;
};
