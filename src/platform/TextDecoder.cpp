#include "TextDecoder.h"

#include "platform/MacJapaneseDecoder.h"

namespace {
constexpr char16_t kReplacement = 0xFFFD;

void decodeInto(QStringDecoder& decoder, QByteArrayView bytes, QString& out)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + decoder.requiredSpace(bytes.size()));
    const QChar* end = decoder.appendToBuffer(out.data() + start, bytes);
    out.resize(end - out.constData());
}
} // namespace

TextDecoder::TextDecoder() = default;
TextDecoder::TextDecoder(TextDecoder&&) noexcept = default;
TextDecoder& TextDecoder::operator=(TextDecoder&&) noexcept = default;
TextDecoder::~TextDecoder() = default;

TextDecoder::TextDecoder(const QString& icuName)
    : m_icu(icuName.toLatin1().constData())
{
    if (m_icu.isValid())
        m_kind = Kind::Icu;
}

TextDecoder::TextDecoder(const std::array<char16_t, 256>& table)
    : m_kind(Kind::ByteTable)
    , m_table(table)
{ }

TextDecoder TextDecoder::utf16()
{
    TextDecoder decoder;
    decoder.m_kind = Kind::Utf16;
    return decoder;
}

TextDecoder TextDecoder::macJapanese()
{
    TextDecoder decoder;
    decoder.m_macJapanese = std::make_unique<MacJapaneseDecoder>();
    decoder.m_kind = Kind::MacJapanese;
    return decoder;
}

void TextDecoder::decode(QByteArrayView bytes, QString& out)
{
    switch (m_kind) {
    case Kind::Invalid:
        return;
    case Kind::Icu:
        decodeInto(m_icu, bytes, out);
        return;
    case Kind::Utf16:
        decodeUtf16(bytes, out);
        return;
    case Kind::ByteTable: {
        const qsizetype start = out.size();
        out.resize(start + bytes.size());
        QChar* dest = out.data() + start;
        for (const char c : bytes) {
            const char16_t unit = m_table[uchar(c)];
            if (unit == kReplacement)
                m_error = true;
            *dest++ = QChar(unit);
        }
        return;
    }
    case Kind::MacJapanese:
        m_macJapanese->decode(bytes, out);
        return;
    }
}

QString TextDecoder::decode(QByteArrayView bytes)
{
    QString out;
    decode(bytes, out);
    return out;
}

void TextDecoder::decodeUtf16(QByteArrayView bytes, QString& out)
{
    if (!m_icu.isValid()) {
        // The byte order is open until the first two bytes have arrived.
        m_bomProbe.append(bytes.data(), bytes.size());
        if (m_bomProbe.size() < 2)
            return;
        m_littleEndian = uchar(m_bomProbe[0]) == 0xFF && uchar(m_bomProbe[1]) == 0xFE;
        m_icu = QStringDecoder(m_littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QByteArray probe = std::exchange(m_bomProbe, QByteArray());
        decodeInto(m_icu, probe, out);
        return;
    }
    decodeInto(m_icu, bytes, out);
}

void TextDecoder::finish(QString& out)
{
    switch (m_kind) {
    case Kind::Invalid:
    case Kind::ByteTable:
        return;
    case Kind::MacJapanese:
        m_macJapanese->finish(out);
        return;
    case Kind::Utf16:
        if (!m_bomProbe.isEmpty()) {
            m_bomProbe.clear();
            out.append(QChar(kReplacement));
            m_error = true;
            return;
        }
        [[fallthrough]];
    case Kind::Icu: {
        if (!m_icu.isValid())
            return;
        // QStringDecoder keeps the bytes of an incomplete character to itself and can't be
        // flushed; a line feed behind them shows whether any are waiting.
        QByteArray probe("\n", 1);
        if (m_kind == Kind::Utf16)
            probe = m_littleEndian ? QByteArray("\n\0", 2) : QByteArray("\0\n", 2);
        QString tail;
        decodeInto(m_icu, probe, tail);
        if (tail != QLatin1String("\n")) {
            out.append(QChar(kReplacement));
            m_error = true;
        }
        return;
    }
    }
}

bool TextDecoder::hasError() const
{
    if (m_error)
        return true;
    switch (m_kind) {
    case Kind::Icu:
    case Kind::Utf16:
        return m_icu.isValid() && m_icu.hasError();
    case Kind::MacJapanese:
        return m_macJapanese->hasError();
    default:
        return false;
    }
}
