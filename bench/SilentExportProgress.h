#pragma once

#include "export/ExportProgressProtocol.h"

/// Export progress for benchmarks: shows nothing and never cancels.
class SilentExportProgress : public ExportProgressProtocol
{
public:
    void Show() override { }
    void SetMaximum(int) override { }
    void SetValue(int) override { }
    void SetSucessCount(int) override { }
    void SetText(const QString&) override { }
    bool IsCanceled() override { return false; }
    void Close() override { }
};
