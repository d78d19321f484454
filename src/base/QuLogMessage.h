#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

/// One log message: numbered properties (1 text, 2 level, 3 source, 5 creation time).
/// Messages are shared by reference (QuLogMessageRef); the log manager lists the very objects.
class QuLogMessage
{
public:
    enum PropertyId { Text = 1, Level = 2, Source = 3, CreationTime = 5 };

    /// Level 1, an empty text, source "Local".
    QuLogMessage();
    /// Level 1, the text, source "Local".
    explicit QuLogMessage(const QString& text);
    QuLogMessage(int level, const QString& text, const QString& source);

    /// Stores the value under the id, replacing any value there.
    void SetProperty(int id, const QVariant& value);
    /// The value under the id; an invalid QVariant when the id is absent.
    QVariant GetProperty(int id) const;
    bool HasProperty(int id) const;

private:
    QMap<int, QVariant> myProperties;
};

using QuLogMessageRef = QSharedPointer<QuLogMessage>;
