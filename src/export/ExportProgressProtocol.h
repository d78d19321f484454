#pragma once

#include <QString>

/// How an exporter drives the export progress window: the bar's maximum and value, the
/// processed count, the message line and the Cancel button.
///
/// Exporters call these from whatever thread runs the export (the export windows run it on
/// a worker thread). An implementation that shows a window therefore hands each call over to
/// the GUI thread and keeps its cancel flag where both threads can read it safely.
class ExportProgressProtocol
{
public:
    virtual ~ExportProgressProtocol() = default;

    virtual void Show() = 0;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetValue(int value) = 0;
    /// The number of contacts handled so far (the window keeps it but does not show it).
    virtual void SetSucessCount(int count) = 0;
    virtual void SetText(const QString& text) = 0;
    /// True once the user pressed Cancel; stays true for the rest of the export.
    virtual bool IsCanceled() = 0;
    virtual void Close() = 0;
};
