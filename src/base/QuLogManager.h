#pragma once

#include "base/QuLogMessage.h"

#include <QList>

/// An in-memory list of log messages with an on/off switch. It checks its arguments with
/// QuTools::Assert: a failed check ends the process; each check also writes a log line.
class QuLogManager
{
public:
    /// Empty and disabled.
    QuLogManager();

    /// The message at the index, or null above the last index. A negative index fails
    /// "QuLogManager: Index low".
    QuLogMessageRef GetMessageByIndex(int index) const;
    /// Appends the message when enabled; does nothing at all when disabled.
    void AddLogMessage(const QuLogMessageRef& message);
    /// Removes the first entry that is this very message; it must be listed.
    void DeleteLogMessage(const QuLogMessageRef& message);
    /// -1 when empty.
    int GetLastLogMessageIndex() const;
    /// As GetMessageByIndex; the severity does not enter the result.
    QuLogMessageRef GetMessageUsingSeverityByIndex(int index, int severity) const;
    /// Empties the list.
    void ReInit();
    void SetEnabled(bool enabled) { myIsEnabled = enabled; }
    bool IsEnabled() const { return myIsEnabled; }
    /// Appends a new message (level 1, source "Local") when enabled.
    void AddLogMessage(const QString& text);
    /// The number of messages.
    int GetLogMessageCount() const;

private:
    void appendChecked(const QuLogMessageRef& message);

    QList<QuLogMessageRef> myLogMessages;
    bool myIsEnabled = false;
};
