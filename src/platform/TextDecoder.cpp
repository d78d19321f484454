#include "TextDecoder.h"

#include "platform/MacJapaneseDecoder.h"

namespace {
constexpr char16_t Replacement = 0xFFFD;

void decodeInto(QStringDecoder& decoder, QByteArrayView bytes, QString& out)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + decoder.requiredSpace(bytes.size()));
    const QChar* end = decoder.appendToBuffer(out.data() + start, bytes);
    out.resize(end - out.constData());
}

// How many bytes the UTF-8 sequence that this byte starts has; 1 for any other byte.
int utf8SequenceLength(uchar lead)
{
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    return 1;
}

// The length of an unfinished sequence at the end of the bytes: a lead byte followed by
// fewer continuation bytes than it needs.
qsizetype unfinishedUtf8Tail(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= qMin<qsizetype>(3, bytes.size()); ++back) {
        const uchar byte = uchar(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        return utf8SequenceLength(byte) > back ? back : 0;
    }
    return 0;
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
    m_utf8 = QStringView(icuName).compare(u"UTF-8", Qt::CaseInsensitive) == 0;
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
        if (m_utf8)
            decodeUtf8(bytes, out);
        else
            decodeInto(m_icu, bytes, out);
        return;
    case Kind::Utf16: {
        const qsizetype start = out.size();
        decodeUtf16(bytes, out);
        replaceLoneSurrogates(out, start);
        return;
    }
    case Kind::ByteTable: {
        const qsizetype start = out.size();
        out.resize(start + bytes.size());
        QChar* dest = out.data() + start;
        for (const char c : bytes) {
            const char16_t unit = m_table[uchar(c)];
            if (unit == Replacement)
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

void TextDecoder::decodeUtf8(QByteArrayView bytes, QString& out)
{
    // Qt's decoder only ever sees a character together with the byte that follows it.
    QByteArray joined;
    if (!m_incomplete.isEmpty()) {
        joined = std::exchange(m_incomplete, QByteArray());
        joined.append(bytes);
        bytes = joined;
    }
    const qsizetype open = unfinishedUtf8Tail(bytes);
    const QByteArrayView complete = bytes.first(bytes.size() - open);
    // Before that tail may stand characters cut short by the next one's lead byte ("\xC3"
    // before "\xDE"): invalid, but Qt can't tell them from ones that a later call completes.
    qsizetype whole = complete.size();
    while (const qsizetype cut = unfinishedUtf8Tail(complete.first(whole)))
        whole -= cut;
    decodeInto(m_icu, complete.first(whole), out);
    if (whole < complete.size()) {
        // A line feed stands in for the lead byte behind them: to Qt both end a character.
        QByteArray cutShort = complete.sliced(whole).toByteArray();
        cutShort.append('\n');
        QStringDecoder separate(QStringDecoder::Utf8);
        decodeInto(separate, cutShort, out);
        out.chop(1);
        m_error = true;
    }
    m_incomplete = bytes.last(open).toByteArray();
}

void TextDecoder::replaceLoneSurrogates(QString& out, qsizetype from)
{
    if (!m_pendingHighSurrogate.isNull()) {
        out.insert(from, m_pendingHighSurrogate);
        m_pendingHighSurrogate = QChar();
    }
    for (qsizetype i = from; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 == out.size()) {
                m_pendingHighSurrogate = c;
                out.chop(1);
                return;
            }
            if (out.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
        } else if (!c.isLowSurrogate()) {
            continue;
        }
        out[i] = QChar(Replacement);
        m_error = true;
    }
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
        if (!m_pendingHighSurrogate.isNull()) {
            m_pendingHighSurrogate = QChar();
            out.append(QChar(Replacement));
            m_error = true;
        }
        if (!m_bomProbe.isEmpty()) {
            m_bomProbe.clear();
            out.append(QChar(Replacement));
            m_error = true;
            return;
        }
        [[fallthrough]];
    case Kind::Icu: {
        if (!m_icu.isValid())
            return;
        if (!m_incomplete.isEmpty()) {
            m_incomplete.clear();
            out.append(QChar(Replacement));
            m_error = true;
            return;
        }
        // QStringDecoder keeps the bytes of an incomplete character to itself and can't be
        // flushed; a line feed behind them shows whether any are waiting.
        QByteArray probe("\n", 1);
        if (m_kind == Kind::Utf16)
            probe = m_littleEndian ? QByteArray("\n\0", 2) : QByteArray("\0\n", 2);
        QString tail;
        decodeInto(m_icu, probe, tail);
        if (tail != QLatin1String("\n")) {
            out.append(QChar(Replacement));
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
