#pragma once

#include <QString>
#include <QtGlobal>

/// What a source test (text file or mail folder) reports while it runs on the engine's
/// worker thread. The engine implements it by queued signals to GUI-thread objects
/// (the test progress window, message boxes), so a test never touches a widget.
/// Calls mirror the test progress window: show, setMaximum once with the total,
/// setValue as items are read, close.
class SourceTestReporter
{
public:
    virtual ~SourceTestReporter() = default;

    virtual void showProgress() = 0;
    virtual void setProgressMaximum(qint64 maximum) = 0;
    virtual void setProgressValue(qint64 value) = 0;
    virtual void closeProgress() = 0;

    /// A message box for the user; the test goes on without waiting for it.
    virtual void showMessage(const QString& text) = 0;

    /// True once the test should stop: a newer test was requested, or the window closes.
    /// Checked once per line, record or file.
    virtual bool isCanceled() const = 0;
};
