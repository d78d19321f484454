#pragma once

#include "export/ExportEncoding.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

/// Turns export text into the bytes of the chosen encoding. Decomposed letters are composed
/// first (NFC): address book text may hold "e" + U+0301, which composed is one code page 1252
/// character instead of a letter and a lost accent. In Windows Latin-1 (code page 1252) every character that
/// the code page lacks becomes one "?".
class ExportTextEncoder
{
public:
    explicit ExportTextEncoder(ExportEncoding encoding);

    QByteArray encode(QStringView text);

    /// How many characters encode() has written as "?" because the code page lacks them.
    qsizetype replacedCount() const { return m_replaced; }

    /// True when every character of \a text, composed, has a place in code page 1252.
    static bool fitsCodePage1252(QStringView text);

private:
    QByteArray encodeCodePage1252(QStringView text);

    ExportEncoding m_encoding;
    QStringEncoder m_utf8;
    qsizetype m_replaced = 0;
};
