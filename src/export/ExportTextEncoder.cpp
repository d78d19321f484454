#include "export/ExportTextEncoder.h"

#include <QString>

#include <array>

namespace {

constexpr char Unmappable = '?';

using ByteTable = std::array<char, 0x10000>;

/// Code page 1252's byte for every BMP character, '?' where it has none. Built once from
/// ICU's table. ICU itself writes the substitute byte 0x1A for a missing character (and its
/// error flag is raised for the genuine U+001A too) and silently drops a few invisible ones
/// such as variation selectors; converting character by character tells all of these apart.
const ByteTable& codePage1252()
{
    static const ByteTable table = [] {
        ByteTable bytes;
        QStringEncoder encoder("windows-1252");
        Q_ASSERT(encoder.isValid());
        for (int c = 0; c < 0x10000; ++c) {
            bytes[c] = Unmappable;
            if (QChar::isSurrogate(char32_t(c)))
                continue;
            const char16_t character = char16_t(c);
            encoder.resetState();
            const QByteArray encoded = encoder.encode(QStringView(&character, 1));
            if (encoded.size() == 1 && (encoded[0] != 0x1A || c == 0x1A))
                bytes[c] = encoded[0];
        }
        return bytes;
    }();
    return table;
}

} // namespace

ExportTextEncoder::ExportTextEncoder(ExportEncoding encoding)
    : m_encoding(encoding)
    , m_utf8(QStringConverter::Utf8)
{ }

QByteArray ExportTextEncoder::encode(QStringView text)
{
    if (m_encoding == ExportEncoding::Utf8)
        return m_utf8.encode(text);
    return encodeCodePage1252(text);
}

QByteArray ExportTextEncoder::encodeCodePage1252(QStringView text) const
{
    const ByteTable& table = codePage1252();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the BMP is one "?", not one per UTF-16 unit; a lone surrogate
        // is "?" through the table.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        *out++ = table[c.unicode()];
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}
