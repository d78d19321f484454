#pragma once

#include <QString>
#include <QVariantHash>

/// The settings a delimited text file is read with, taken from the engine's settings bag
/// when a test starts.
struct DelimitedTextOptions
{
    enum Separator { Tab = 0, Comma = 1 };
    enum Enclosure { NoEnclosure = 0, DoubleQuotes = 1, SingleQuotes = 2 };

    /// A name of TextEncodings.
    QString encoding = QStringLiteral("macintosh");
    /// Other values than Tab and Comma split nothing.
    int separator = Comma;
    /// Other values than DoubleQuotes and SingleQuotes read without enclosure.
    int enclosure = NoEnclosure;
    bool trimData = false;
    bool headerSkip = false;

    /// From the settings Encoding, Separator, Enclosure, TrimData and HeaderSkip; an absent
    /// key keeps the default.
    static DelimitedTextOptions fromSettings(const QVariantHash& settings);
};
