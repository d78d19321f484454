#pragma once

#include "platform/TextDecoder.h"

#include <QList>
#include <QString>

/// One row of the import window's text encoding pop-up.
struct TextEncodingRow
{
    QString text;
    /// The name the settings carry and decoder() takes.
    QString encodingName;
    /// Rows are shown in groups with a separator line between two groups.
    int group = 0;
};

/// The text encodings a source file can be read in.
class TextEncodings
{
public:
    /// Our name for Mac OS Japanese, which ICU lacks; MacJapaneseDecoder decodes it.
    static QString macJapaneseName() { return QStringLiteral("x-mac-japanese"); }

    /// The pop-up rows in their order, without those whose encoding this system lacks.
    static QList<TextEncodingRow> rows();
    static bool isAvailable(const QString& encodingName);
    /// Whether the encoding reads one byte as one character.
    static bool isSingleByte(const QString& encodingName);
    /// The pop-up text of the encoding ("Unicode UTF-8"); the name itself when no row has it.
    static QString rowText(const QString& encodingName);
    /// A fresh decoder; invalid when the system lacks the encoding.
    static TextDecoder decoder(const QString& encodingName);
};
