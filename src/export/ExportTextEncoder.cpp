#include "export/ExportTextEncoder.h"

namespace {

constexpr char Substitute = 0x1A;

} // namespace

ExportTextEncoder::ExportTextEncoder(ExportEncoding encoding)
    : m_encoding(encoding)
    , m_encoder(encoding == ExportEncoding::Utf8 ? QStringEncoder(QStringConverter::Utf8)
                                                 : QStringEncoder("windows-1252"))
{
    Q_ASSERT(m_encoder.isValid());
}

QByteArray ExportTextEncoder::encode(QStringView text)
{
    if (m_encoding == ExportEncoding::Utf8)
        return m_encoder.encode(text);

    // ICU writes its substitute byte 0x1A for a character that code page 1252 lacks, and
    // hasError() is no help: ICU reports the genuine control character U+001A the same way.
    // Lines without that byte (nearly all) are done in one call; the rest go character by
    // character so that only the unmappable ones become "?".
    m_encoder.resetState();
    QByteArray bytes = m_encoder.encode(text);
    bool suspect = bytes.contains(Substitute);
    for (qsizetype i = 0; !suspect && i < text.size(); ++i)
        suspect = text[i].isSurrogate();
    return suspect ? encodeCodePointWise(text) : bytes;
}

QByteArray ExportTextEncoder::encodeCodePointWise(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView one = text.mid(i, pair ? 2 : 1);
        const char16_t codePoint = text[i].unicode(); // only compared with U+001A
        if (pair)
            ++i;
        m_encoder.resetState();
        const QByteArray encoded = m_encoder.encode(one);
        // A lone surrogate encodes to nothing; an unmappable character to the substitute.
        const bool unmappable
            = encoded.isEmpty() || (encoded == QByteArray(1, Substitute) && codePoint != 0x1A);
        if (unmappable)
            bytes.append('?');
        else
            bytes.append(encoded);
    }
    return bytes;
}
