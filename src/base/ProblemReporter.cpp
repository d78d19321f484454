/*
 * Sends problem reports to one reporter: report and reportOutOfMemory fetch instance() and call
 * its ShowError. instance() returns the reporter stored by setInstance when there is one, and
 * otherwise a function-local reporter that writes the reason, the explanation and the trace text
 * as three system-log lines.
 */
#include "ProblemReporter.h"

#include "base/QuTracer.h"
#include "platform/SystemLog.h"

#include <atomic>

namespace {

// Writes the same three lines that the problem report window writes when it shows a report.
class SystemLogProblemReporter : public ProblemReporter
{
public:
    void ShowError(const QString& reason, const QString& explanation) override
    {
        SystemLog::write(SystemLog::ProblemReport, QStringLiteral("Linkwell crashed : Reason ") + reason);
        SystemLog::write(
            SystemLog::ProblemReport, QStringLiteral("Linkwell crashed : Explanation ") + explanation);
        SystemLog::write(
            SystemLog::ProblemReport, QStringLiteral("Linkwell crashed : Trace ") + QuTracer::GetTrace());
    }
};

// Atomic, so installing and reading the reporter need no lock; the reporter it points to is never
// deleted here.
std::atomic<ProblemReporter*> g_installed { nullptr };

} // namespace

QString ProblemReporter::outOfMemoryReason()
{
    return QStringLiteral("The application failed to request new memory from your system.");
}

void ProblemReporter::reportOutOfMemory(const QString& location)
{
    report(outOfMemoryReason(), location);
}

void ProblemReporter::report(const QString& reason, const QString& explanation)
{
    instance().ShowError(reason, explanation);
}

ProblemReporter& ProblemReporter::instance()
{
    static SystemLogProblemReporter systemLogReporter;
    ProblemReporter* installed = g_installed.load();
    return installed ? *installed : systemLogReporter;
}

ProblemReporter* ProblemReporter::setInstance(ProblemReporter* reporter)
{
    return g_installed.exchange(reporter);
}
