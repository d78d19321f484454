/*
 * Declares a sink that keeps every log line with its level; the defaulted equality of Line lets a
 * test compare whole expected lines.
 */
#pragma once

#include "platform/SystemLog.h"

#include <QList>
#include <QMutex>
#include <QString>

/// Catches system log lines for the life of the object.
class RecordingLogSink : public SystemLog::Sink
{
public:
    struct Line
    {
        int level;
        QString text;
        bool operator==(const Line&) const = default;
    };

    RecordingLogSink();
    ~RecordingLogSink() override;

    void write(int level, const QString& text) override;
    QList<Line> lines() const;

private:
    mutable QMutex m_mutex;
    QList<Line> m_lines;
    // Restored by the destructor, so nested sinks must end in the reverse order of their creation.
    SystemLog::Sink* m_previous;
};
