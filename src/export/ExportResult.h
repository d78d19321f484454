#pragma once

#include <QString>

/// What an export ended with. A cancelled export is no failure: the file keeps what was
/// written before the cancel. Only a failure carries an error string for the window to show.
class ExportResult
{
public:
    enum class Status {
        Completed,
        Canceled,
        Failed,
    };

    static ExportResult completed() { return ExportResult(Status::Completed, QString()); }
    static ExportResult canceled() { return ExportResult(Status::Canceled, QString()); }
    static ExportResult failed(const QString& errorString)
    {
        return ExportResult(Status::Failed, errorString);
    }

    Status status() const { return m_status; }
    bool isFailure() const { return m_status == Status::Failed; }
    QString errorString() const { return m_errorString; }

private:
    ExportResult(Status status, const QString& errorString)
        : m_status(status)
        , m_errorString(errorString)
    { }

    Status m_status;
    QString m_errorString;
};
