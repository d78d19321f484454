#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Watches the bytes of a text file, piece by piece, for signs of Unicode text: a byte-order
/// mark at its start, and whether the whole file is valid UTF-8 with at least one multi-byte
/// sequence. A single-byte encoding gives every byte some character, so such a file would
/// otherwise be read into mangled names without a word ("Zoë" as "Zo√´").
class UnicodeSniffer
{
public:
    enum class Mark { None, Utf8, Utf16 };

    void feed(QByteArrayView bytes);
    /// The byte-order mark the file starts with (UTF-16 in either byte order).
    Mark byteOrderMark() const;
    /// True when every byte fed so far forms valid UTF-8, at least one character took more
    /// than one byte, and no sequence is left open.
    bool looksLikeUtf8() const { return m_valid && m_multiByte && m_pending == 0; }

private:
    void check(unsigned char byte);

    QByteArray m_head; // the first bytes, for the mark
    bool m_valid = true;
    bool m_multiByte = false;
    int m_pending = 0; // continuation bytes still expected
    unsigned char m_low = 0x80; // range of the next continuation byte
    unsigned char m_high = 0xBF;
};
