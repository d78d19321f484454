#pragma once

#include <QString>

/// How a JobRunner job ended. A job that was asked to stop before it returned ended
/// cancelled, or superseded when a newer request of its owner took its place; one that threw
/// ended failed, with the reason; any other completed.
class JobOutcome
{
public:
    enum class Kind { Completed, Cancelled, Superseded, Failed };

    static JobOutcome completed() { return JobOutcome(Kind::Completed); }
    static JobOutcome cancelled() { return JobOutcome(Kind::Cancelled); }
    static JobOutcome superseded() { return JobOutcome(Kind::Superseded); }
    static JobOutcome failed(const QString& reason) { return JobOutcome(Kind::Failed, reason); }

    JobOutcome() = default;

    Kind kind() const { return m_kind; }
    bool isCompleted() const { return m_kind == Kind::Completed; }
    bool isFailure() const { return m_kind == Kind::Failed; }
    /// Why a failed job failed; empty for the other outcomes.
    QString reason() const { return m_reason; }

    friend bool operator==(const JobOutcome&, const JobOutcome&) = default;

private:
    explicit JobOutcome(Kind kind, const QString& reason = QString())
        : m_kind(kind)
        , m_reason(reason)
    { }

    Kind m_kind = Kind::Completed;
    QString m_reason;
};
