/*
 * Keeps log messages as shared references in the order they were added. Each add first checks
 * IsEnabled and then goes through appendChecked, whose Assert calls each write a log line and end
 * the process on a null message. Reads index straight into the list, and deletion finds the very
 * object by comparing pointers.
 */
#include "QuLogManager.h"

#include "base/QuTools.h"

QuLogManager::QuLogManager()
{
    ReInit();
    myIsEnabled = false;
}

QuLogMessageRef QuLogManager::GetMessageByIndex(int index) const
{
    QuTools::Assert(index >= 0, QStringLiteral("QuLogManager: Index low"));
    // An index past the end gives a null reference instead of failing; on an empty list the last
    // index is -1, so index 0 already returns null.
    if (index > GetLastLogMessageIndex())
        return {};
    return myLogMessages.at(index);
}

void QuLogManager::AddLogMessage(const QuLogMessageRef& message)
{
    if (!IsEnabled())
        return;
    appendChecked(message);
}

void QuLogManager::AddLogMessage(const QString& text)
{
    if (!IsEnabled())
        return;
    appendChecked(QuLogMessageRef::create(text));
}

void QuLogManager::appendChecked(const QuLogMessageRef& message)
{
    QuTools::Assert(!message.isNull(), QStringLiteral("QuLogManager: NIL log message"));
    // The type check cannot fail here (the pointer is typed), but its log line is part of
    // what every enabled add writes.
    QuTools::Assert(true, QStringLiteral("QuLogManager: Isn't a QuLogMessage"));
    myLogMessages.append(message);
}

void QuLogManager::DeleteLogMessage(const QuLogMessageRef& message)
{
    QuTools::Assert(!message.isNull(), QStringLiteral("QuLogManager: nil to delete"));
    QuTools::Assert(true, QStringLiteral("QuLogManager: No log message!"));
    const qsizetype at = myLogMessages.indexOf(message);
    // indexOf gives -1 when this pointer is not listed, and the failed check ends the process
    // before removeAt is reached.
    QuTools::Assert(at >= 0, QStringLiteral("QuLogManager: Can't remove non-existent LM"));
    myLogMessages.removeAt(at);
}

int QuLogManager::GetLastLogMessageIndex() const
{
    return int(myLogMessages.size()) - 1;
}

QuLogMessageRef QuLogManager::GetMessageUsingSeverityByIndex(int index, int severity) const
{
    Q_UNUSED(severity);
    return GetMessageByIndex(index);
}

void QuLogManager::ReInit()
{
    myLogMessages.clear();
}

int QuLogManager::GetLogMessageCount() const
{
    return int(myLogMessages.size());
}
