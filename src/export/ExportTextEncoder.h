#pragma once

#include "export/ExportEncoding.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

/// Turns export text into the bytes of the chosen encoding. Decomposed letters are composed
/// first (NFC): address book text may hold "e" + U+0301, which composed is one code page 1252
/// character instead of a letter and a lost accent. In Windows Latin-1 (code page 1252)
/// every character that the code page lacks becomes one "?".
class ExportTextEncoder
{
public:
    explicit ExportTextEncoder(ExportEncoding encoding);

    QByteArray encode(QStringView text);

    /// The most bytes writeRowField() writes for a value of \a length UTF-16 units: three bytes
    /// a unit, three times as many units once composed (composition lengthens text at most
    /// threefold), and the quotes and the comma.
    static constexpr qsizetype maxRowFieldBytes(qsizetype length) { return 9 * length + 3; }

    /// Writes \a value as one field of a row ("value", with its trailing comma, quotes doubled
    /// and every line end CR LF, as TextExportFormat frames it) from \a out on, composed and
    /// encoded in one pass, and returns where the field ends: the same bytes as encode() gives
    /// for the framed text. Composing field by field equals composing the row, since nothing
    /// composes with a quote, a comma or a line end. \a out has room for
    /// maxRowFieldBytes(value.size()) bytes.
    char* writeRowField(char* out, QStringView value)
    {
        // Most columns of most layouts are empty.
        if (!value.isEmpty())
            return writeNonEmptyRowField(out, value);
        for (const char c : { '"', '"', ',' })
            *out++ = c;
        return out;
    }

    /// How many characters encode() and writeRowField() have written as "?" because the code
    /// page lacks them.
    qsizetype replacedCount() const { return m_replaced; }

    /// True when every character of \a text, composed, has a place in code page 1252.
    static bool fitsCodePage1252(QStringView text);

private:
    QByteArray encodeCodePage1252(QStringView text);
    /// The framed, encoded field from \a out on; nullptr (and nothing counted) on meeting a
    /// character that composition may touch while \a composed is false.
    template <ExportEncoding encoding> char* writeField(char* out, QStringView value, bool composed);
    char* writeField(char* out, QStringView value, bool composed);
    char* writeNonEmptyRowField(char* out, QStringView value);
    char* writeComposedRowField(char* out, QStringView value);

    ExportEncoding m_encoding;
    const char* m_codePage1252 = nullptr; // code page 1252's byte for each BMP character
    QStringEncoder m_utf8;
    qsizetype m_replaced = 0;
};
