/*
 * Installs itself as the system log's sink while it lives, restoring the previous sink afterwards,
 * and records lines under a mutex so that any thread may write.
 */
#include "RecordingLogSink.h"

RecordingLogSink::RecordingLogSink()
    : m_previous(SystemLog::setSink(this))
{ }

RecordingLogSink::~RecordingLogSink()
{
    SystemLog::setSink(m_previous);
}

void RecordingLogSink::write(int level, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_lines.append({ level, text });
}

QList<RecordingLogSink::Line> RecordingLogSink::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}
