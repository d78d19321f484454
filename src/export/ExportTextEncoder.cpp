#include "export/ExportTextEncoder.h"

#include "export/TextComposition.h"

#include <QString>

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            // The C1 controls have no place in the code page, whose letters lie at 0x80..0x9F:
            // ICU writes five of them as the bytes it leaves undefined, and readers such as
            // Python's cp1252 codec refuse a file with those.
            if (QChar::isSurrogate(char32_t(c)) || (c >= 0x80 && c <= 0x9F))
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
bool mayBeDecomposed(char16_t c)
{
    return c >= 0x0300;
}

bool mayBeDecomposed(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return mayBeDecomposed(c.unicode()); });
}

QString composed(QStringView text)
{
    return TextComposition::composed(text);
}

// QStringEncoder's UTF-8 for a lone surrogate: U+FFFD.
constexpr char Utf8Replacement[] = "\xEF\xBF\xBD";

} // namespace

ExportTextEncoder::ExportTextEncoder(ExportEncoding encoding)
    : m_encoding(encoding)
    , m_utf8(QStringConverter::Utf8)
{
    if (encoding == ExportEncoding::WindowsLatin1)
        m_codePage1252 = codePage1252().data();
}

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
        composedText = composed(text);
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

char* ExportTextEncoder::writeNonEmptyRowField(char* out, QStringView value)
{
    // Most fields have nothing to compose; the first character that might sends the field
    // through composition once.
    char* const end = writeField(out, value, false);
    return end ? end : writeComposedRowField(out, value);
}

char* ExportTextEncoder::writeComposedRowField(char* out, QStringView value)
{
    const QString composedValue = composed(value);
    // Unicode bounds composition to thrice the length, which the room allows for; were it
    // ever longer, the text would go out as it stands rather than past the room.
    const bool fits = composedValue.size() <= 3 * value.size();
    return writeField(out, fits ? QStringView(composedValue) : value, true);
}

char* ExportTextEncoder::writeField(char* out, QStringView value, bool composed)
{
    return m_encoding == ExportEncoding::Utf8
        ? writeField<ExportEncoding::Utf8>(out, value, composed)
        : writeField<ExportEncoding::WindowsLatin1>(out, value, composed);
}

namespace {

bool isPlainAscii(char16_t c)
{
    return c < 0x80 && c != u'"' && c != u'\r' && c != u'\n';
}

/// Copies the plain ASCII units from \a p on (those that are one byte as they stand) to
/// \a out, which has room for at least one byte per unit. Returns the first unit that is not.
const char16_t* copyPlainAscii(const char16_t* p, const char16_t* end, char*& out)
{
#if defined(__SSE2__)
    // Eight units at a time; the bytes of the units after the first that is not plain are
    // written too, and overwritten next.
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i special
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, cr)),
                _mm_cmpeq_epi16(units, lf));
        const __m128i plain
            = _mm_andnot_si128(special, _mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), _mm_setzero_si128()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
        const unsigned notPlain = ~unsigned(_mm_movemask_epi8(plain)) & 0xFFFFu;
        if (notPlain) {
            const int count = std::countr_zero(notPlain) / 2;
            out += count;
            return p + count;
        }
        out += 8;
        p += 8;
    }
#endif
    for (; p != end && isPlainAscii(*p); ++p)
        *out++ = char(*p);
    return p;
}

} // namespace

template <ExportEncoding encoding>
char* ExportTextEncoder::writeField(char* out, QStringView value, bool composed)
{
    qsizetype replaced = 0;
    *out++ = '"';
    const char16_t* const end = value.utf16() + value.size();
    for (const char16_t* p = value.utf16();; ++p) {
        p = copyPlainAscii(p, end, out);
        if (p == end)
            break;
        const char16_t c = *p;
        if (c == u'"') {
            *out++ = '"';
            *out++ = '"';
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            *out++ = '\r';
            *out++ = '\n';
            if (c == u'\r' && p + 1 != end && p[1] == u'\n')
                ++p;
            continue;
        }
        if (!composed && mayBeDecomposed(c))
            return nullptr;
        const bool pair = QChar::isHighSurrogate(c) && p + 1 != end && QChar::isLowSurrogate(p[1]);
        if constexpr (encoding == ExportEncoding::WindowsLatin1) {
            // A character beyond the BMP is one "?"; a lone surrogate is "?" through the table.
            if (pair)
                ++p;
            const char byte = m_codePage1252[c];
            if (byte == Unmappable)
                ++replaced;
            *out++ = byte;
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (pair) {
            const char32_t u = QChar::surrogateToUcs4(c, p[1]);
            ++p;
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            out = std::copy_n(Utf8Replacement, 3, out);
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    *out++ = ',';
    m_replaced += replaced;
    return out;
}
