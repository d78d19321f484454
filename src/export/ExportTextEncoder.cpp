#include "export/ExportTextEncoder.h"

#include <QString>

#include <algorithm>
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

/// Combining marks and everything composition can touch lie at U+0300 and above.
bool mayBeDecomposed(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0300; });
}

} // namespace

ExportTextEncoder::ExportTextEncoder(ExportEncoding encoding)
    : m_encoding(encoding)
    , m_utf8(QStringConverter::Utf8)
{ }

bool ExportTextEncoder::fitsCodePage1252(QStringView text)
{
    if (mayBeDecomposed(text)) {
        ExportTextEncoder encoder(ExportEncoding::WindowsLatin1);
        encoder.encode(text);
        return encoder.replacedCount() == 0;
    }
    // Below U+0300 only the C1 controls can be missing, and the table knows them.
    const ByteTable& table = codePage1252();
    return std::all_of(text.begin(), text.end(),
        [&table](QChar c) { return table[c.unicode()] != Unmappable || c == QLatin1Char(Unmappable); });
}

QByteArray ExportTextEncoder::encode(QStringView text)
{
    QString composedText;
    if (mayBeDecomposed(text)) {
        composedText = text.toString().normalized(QString::NormalizationForm_C);
        text = composedText;
    }
    if (m_encoding == ExportEncoding::Utf8)
        return m_utf8.encode(text);
    return encodeCodePage1252(text);
}

QByteArray ExportTextEncoder::encodeCodePage1252(QStringView text)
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
        const char byte = table[c.unicode()];
        if (byte == Unmappable && c != QLatin1Char(Unmappable))
            ++m_replaced;
        *out++ = byte;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}
