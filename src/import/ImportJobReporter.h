#pragma once

#include <QString>
#include <QtGlobal>

/// What the import job reports while it runs on the engine's worker thread. The engine
/// implements it by queued signals to the import progress window and the message boxes on
/// the GUI thread, so the job never touches a widget.
/// Calls mirror the import progress window: show, setMaximum, per record the counts and the
/// value, setText, close.
class ImportJobReporter
{
public:
    virtual ~ImportJobReporter() = default;

    virtual void showProgress() = 0;
    virtual void setProgressMaximum(qint64 maximum) = 0;
    /// The counters after one more record (or group member): duplicates dropped so far,
    /// records processed less duplicates, and the bar's value.
    virtual void setProgress(qint64 value, int successCount, int duplicateCount) = 0;
    virtual void setProgressText(const QString& text) = 0;
    virtual void closeProgress() = 0;
    /// While the contacts made are saved: cards written so far, of how many. A large save
    /// takes a while, also after Cancel, and the window shows it as a phase of its own.
    virtual void setSaveProgress(qint64 written, qint64 total) = 0;

    /// A message box for the user; the job does not wait for it.
    virtual void showMessage(const QString& text) = 0;

    /// True once the user pressed Cancel (or the engine is going away). Read once per
    /// selected record.
    virtual bool isCanceled() const = 0;
};
