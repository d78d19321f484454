/*
 * Builds log messages as maps from property id to QVariant. Every constructor leads to the
 * three-argument one, which sets the level, text, source and creation time; setting an id again
 * replaces its value.
 */
#include "QuLogMessage.h"

#include "base/ProblemReporter.h"

#include <QDateTime>

#include <new>

QuLogMessage::QuLogMessage()
    : QuLogMessage(1, QString(), QStringLiteral("Local"))
{ }

QuLogMessage::QuLogMessage(const QString& text)
    : QuLogMessage(1, text, QStringLiteral("Local"))
{ }

QuLogMessage::QuLogMessage(int level, const QString& text, const QString& source)
{
    try {
        SetProperty(Level, level);
        SetProperty(Text, text);
        SetProperty(Source, source);
        // Seconds since the Unix epoch, as the text of a real number.
        SetProperty(CreationTime, QString::number(QDateTime::currentMSecsSinceEpoch() / 1000.0, 'f', 3));
    } catch (const std::bad_alloc&) {
        // The allocation failure is reported and not rethrown, so the message is still built,
        // holding only the properties set before the failure.
        ProblemReporter::reportOutOfMemory(QStringLiteral("Location LM/C2"));
    }
}

void QuLogMessage::SetProperty(int id, const QVariant& value)
{
    myProperties.insert(id, value);
}

QVariant QuLogMessage::GetProperty(int id) const
{
    return myProperties.value(id);
}

bool QuLogMessage::HasProperty(int id) const
{
    return myProperties.contains(id);
}
