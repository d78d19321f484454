/*
 * Records each progress call as text, numbers included, in m_calls. IsCanceled counts its calls
 * and answers true from the m_cancelFrom-th call on; 0 never cancels.
 */
#include "RecordingExportProgress.h"

void RecordingExportProgress::Show()
{
    m_calls.append(QStringLiteral("Show"));
}

void RecordingExportProgress::SetMaximum(int maximum)
{
    m_calls.append(QStringLiteral("SetMaximum %1").arg(maximum));
}

void RecordingExportProgress::SetValue(int value)
{
    m_calls.append(QStringLiteral("SetValue %1").arg(value));
}

void RecordingExportProgress::SetSucessCount(int count)
{
    m_calls.append(QStringLiteral("SetSucessCount %1").arg(count));
}

void RecordingExportProgress::SetText(const QString& text)
{
    m_calls.append(QStringLiteral("SetText ") + text);
}

bool RecordingExportProgress::IsCanceled()
{
    m_calls.append(QStringLiteral("IsCanceled"));
    ++m_checks;
    // The count is raised before comparing, so cancelFromCheck(1) cancels the first call, and the
    // answer stays true for every later call.
    return m_cancelFrom > 0 && m_checks >= m_cancelFrom;
}

void RecordingExportProgress::Close()
{
    m_calls.append(QStringLiteral("Close"));
}
