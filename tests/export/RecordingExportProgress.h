#pragma once

#include "export/ExportProgressProtocol.h"

#include <QStringList>

/// Export progress double: records every call as text ("SetValue 30", "IsCanceled") and
/// answers IsCanceled with true from a chosen check on, as the window's flag stays set.
class RecordingExportProgress : public ExportProgressProtocol
{
public:
    /// IsCanceled answers true from its \a check-th call on (1 = the first call).
    void cancelFromCheck(int check) { m_cancelFrom = check; }

    const QStringList& calls() const { return m_calls; }

    void Show() override;
    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    void SetSucessCount(int count) override;
    void SetText(const QString& text) override;
    bool IsCanceled() override;
    void Close() override;

private:
    QStringList m_calls;
    int m_checks = 0;
    int m_cancelFrom = 0;
};
