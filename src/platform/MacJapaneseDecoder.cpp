#include "MacJapaneseDecoder.h"

namespace {
constexpr char16_t NoOverride = 0;
constexpr char16_t Replacement = 0xFFFD;

bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(uchar b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Apple's single bytes where they differ from ICU's Shift_JIS. 0xFF is the ellipsis; Apple adds
// a private-use hint (U+F87F) after it that only matters when converting back, so it is left out.
char16_t singleByteOverride(uchar b)
{
    switch (b) {
    case 0x1A:
        return 0x001A;
    case 0x1C:
        return 0x001C;
    case 0x5C:
        return 0x00A5;
    case 0x7F:
        return Replacement;
    case 0x80:
        return 0x005C;
    case 0xA0:
        return 0x00A0;
    case 0xFD:
        return 0x00A9;
    case 0xFE:
        return 0x2122;
    case 0xFF:
        return 0x2026;
    default:
        return NoOverride;
    }
}

// Apple's symbols of lead byte 0x81 where they differ from ICU's Shift_JIS.
char16_t row81Override(uchar trail)
{
    switch (trail) {
    case 0x5C:
        return 0x2014;
    case 0x60:
        return 0x301C;
    case 0x61:
        return 0x2016;
    case 0x7C:
        return 0x2212;
    case 0x91:
        return 0x00A2;
    case 0x92:
        return 0x00A3;
    case 0xCA:
        return 0x00AC;
    default:
        return NoOverride;
    }
}
} // namespace

MacJapaneseDecoder::MacJapaneseDecoder()
    : m_shiftJis("Shift_JIS")
{ }

void MacJapaneseDecoder::decode(QByteArrayView bytes, QString& out)
{
    // Bytes for ICU are gathered in whole characters only, so ICU never holds half a pair and
    // the overrides can be put in between at the right places.
    m_run.reserve(m_run.size() + bytes.size() + 1);
    for (const char c : bytes) {
        const auto b = uchar(c);
        if (m_lead) {
            const uchar lead = m_lead;
            m_lead = 0;
            if (isTrailByte(b)) {
                const char16_t special = lead == 0x81 ? row81Override(b) : NoOverride;
                if (special != NoOverride) {
                    flush(out);
                    out.append(QChar(special));
                } else {
                    m_run.append(char(lead));
                    m_run.append(char(b));
                }
                continue;
            }
            // A lead byte without its trail byte: the lead is invalid, the byte after it is read
            // on its own.
            flush(out);
            out.append(QChar(Replacement));
            m_error = true;
        }
        if (isLeadByte(b)) {
            m_lead = b;
            continue;
        }
        const char16_t special = singleByteOverride(b);
        if (special == NoOverride) {
            m_run.append(char(b));
            continue;
        }
        flush(out);
        out.append(QChar(special));
        if (special == Replacement)
            m_error = true;
    }
    flush(out);
}

void MacJapaneseDecoder::finish(QString& out)
{
    if (!m_lead)
        return;
    m_lead = 0;
    out.append(QChar(Replacement));
    m_error = true;
}

void MacJapaneseDecoder::flush(QString& out)
{
    if (m_run.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + m_shiftJis.requiredSpace(m_run.size()));
    const QChar* end = m_shiftJis.appendToBuffer(out.data() + start, m_run);
    out.resize(end - out.constData());
    m_run.resize(0);
}
