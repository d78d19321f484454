#pragma once

#include <QString>

/// Where the application core sends the problems it cannot hand back to a caller: running
/// out of memory and failures of the XML writer. The problem report window connects itself
/// here; until one is installed the reports go to the system log only.
class ProblemReporter
{
public:
    virtual ~ProblemReporter() = default;

    /// Reports a problem and returns at once; the caller goes on.
    virtual void ShowError(const QString& reason, const QString& explanation) = 0;

    /// "The application failed to request new memory from your system."
    static QString outOfMemoryReason();
    /// ShowError with the out-of-memory reason and the location code as the explanation.
    static void reportOutOfMemory(const QString& location);
    static void report(const QString& reason, const QString& explanation);

    /// The reporter in use; the system-log one unless another was installed.
    static ProblemReporter& instance();
    /// Installs a reporter; nullptr restores the system-log one. Returns the previous one.
    static ProblemReporter* setInstance(ProblemReporter* reporter);
};
