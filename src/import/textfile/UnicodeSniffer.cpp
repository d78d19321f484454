/*
 * Checks a text file's bytes for UTF-8 piece by piece: feed keeps the first three bytes for
 * byteOrderMark and hands check each byte that is non-ASCII or continues an open sequence. The
 * pending count and continuation range last between calls, so a sequence split across two pieces
 * is still judged whole. After an invalid byte, feed only fills the head.
 */
#include "UnicodeSniffer.h"

#include <cstring>

namespace {
constexpr qsizetype HeadSize = 3;
} // namespace

void UnicodeSniffer::feed(QByteArrayView bytes)
{
    if (m_head.size() < HeadSize)
        m_head += bytes.first(qMin(bytes.size(), HeadSize - m_head.size())).toByteArray();
    if (!m_valid)
        return;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // Between characters, plain ASCII is skipped eight bytes at a time.
        if (m_pending == 0) {
            quint64 word;
            while (end - p >= qsizetype(sizeof word)) {
                std::memcpy(&word, p, sizeof word);
                // Any set high bit means a non-ASCII byte in the word; the byte-wise step below
                // finds it.
                if (word & 0x8080808080808080ull)
                    break;
                p += sizeof word;
            }
            if (p == end)
                return;
        }
        const auto byte = static_cast<unsigned char>(*p++);
        if (byte < 0x80 && m_pending == 0)
            continue;
        check(byte);
        if (!m_valid)
            return;
    }
}

UnicodeSniffer::Mark UnicodeSniffer::byteOrderMark() const
{
    if (m_head.startsWith("\xEF\xBB\xBF"))
        return Mark::Utf8;
    if (m_head.startsWith("\xFF\xFE") || m_head.startsWith("\xFE\xFF"))
        return Mark::Utf16;
    return Mark::None;
}

// The well-formed sequences of RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF.
void UnicodeSniffer::check(unsigned char byte)
{
    if (m_pending > 0) {
        if (byte < m_low || byte > m_high) {
            m_valid = false;
            return;
        }
        --m_pending;
        // Only the first continuation byte has the narrowed range: after E0 it must lie in A0–BF,
        // the one after in 80–BF.
        m_low = 0x80;
        m_high = 0xBF;
        return;
    }
    m_multiByte = true;
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_pending = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_pending = 2;
        if (byte == 0xE0)
            m_low = 0xA0;
        else if (byte == 0xED)
            m_high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_pending = 3;
        if (byte == 0xF0)
            m_low = 0x90;
        else if (byte == 0xF4)
            m_high = 0x8F;
    } else {
        m_valid = false;
    }
}
