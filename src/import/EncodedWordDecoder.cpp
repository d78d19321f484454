/*
 * Decodes MIME encoded words ("=?charset?Q-or-B?payload?=") inside header text. The text is cut
 * into plain and encoded segments, and each word's payload becomes raw bytes by Q or Base64
 * decoding. Then blank-separated words in the same charset are joined, and their bytes are
 * converted through QStringDecoder. A malformed word stays as plain text. A word whose charset Qt
 * does not know is kept as it was written.
 */
#include "import/EncodedWordDecoder.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace {

// One piece of a header text: either plain text or one encoded word.
struct Segment
{
    // A view into the text passed to decode. The segments must not outlive that string.
    QStringView raw;
    bool encoded = false;
    QByteArray charset;
    QByteArray bytes;
};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // -1 marks a character that is not a hex digit and makes the caller reject the word.
    return -1;
}

// "_" stands for a space and "=" plus two hex digits for one byte: "=41" gives 0x41. Other ASCII
// passes through. A non-ASCII character fails the whole word.
bool decodeQ(QStringView payload, QByteArray& out)
{
    out.reserve(payload.size());
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const QChar c = payload[i];
        if (c == u'_') {
            out.append(' ');
        } else if (c == u'=') {
            // Two characters must follow "=": "a=4" at the end of a payload fails.
            if (i + 2 >= payload.size())
                return false;
            const int high = hexValue(payload[i + 1]);
            const int low = hexValue(payload[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out.append(char(high * 16 + low));
            i += 2;
        } else if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
        } else {
            return false;
        }
    }
    return true;
}

bool decodeB(QStringView payload, QByteArray& out)
{
    // Non-ASCII is rejected first, because toLatin1 would otherwise turn it into bytes Base64
    // might accept.
    for (QChar c : payload) {
        if (c.unicode() >= 0x80)
            return false;
    }
    const auto result
        = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

// Parses "=?charset?E?payload?=" at `from`, which points at "=?".
bool parseWord(QStringView text, qsizetype from, Segment& word)
{
    const qsizetype charsetEnd = text.indexOf(u'?', from + 2);
    if (charsetEnd < 0 || charsetEnd == from + 2)
        return false;
    // The encoding is one character followed by "?". Take "=?utf-8?q?a?=": charsetEnd is 7, the
    // encoding is at 8, and the payload starts at 10.
    if (charsetEnd + 2 >= text.size() || text[charsetEnd + 2] != u'?')
        return false;
    const QChar encoding = text[charsetEnd + 1].toUpper();
    const qsizetype payloadBegin = charsetEnd + 3;
    const qsizetype payloadEnd = text.indexOf(u"?=", payloadBegin);
    if (payloadEnd < 0)
        return false;
    const QStringView payload = text.mid(payloadBegin, payloadEnd - payloadBegin);
    // Whitespace inside a payload ends the match, so the "=?" is then searched past as plain text.
    for (QChar c : payload) {
        if (c.isSpace())
            return false;
    }
    QStringView charset = text.mid(from + 2, charsetEnd - from - 2);
    // A language tag may follow the charset ("UTF-8*de").
    if (const qsizetype star = charset.indexOf(u'*'); star >= 0)
        charset = charset.left(star);
    if (charset.isEmpty())
        return false;
    for (QChar c : charset) {
        if (c.unicode() >= 0x80 || c.isSpace())
            return false;
    }
    const bool decoded = encoding == u'Q' ? decodeQ(payload, word.bytes)
        : encoding == u'B'                ? decodeB(payload, word.bytes)
                                          : false;
    if (!decoded)
        return false;
    word.encoded = true;
    // The charset is lowercased so that words in "UTF-8" and "utf-8" are joined in decode.
    word.charset = charset.toLatin1().toLower();
    // In the example above raw covers indexes 0 to 12, all 13 characters, so the next search
    // starts after the "?=".
    word.raw = text.mid(from, payloadEnd + 2 - from);
    return true;
}

Segment plainSegment(QStringView text)
{
    Segment plain;
    plain.raw = text;
    return plain;
}

bool isBlankOnly(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

QList<Segment> segment(QStringView text)
{
    QList<Segment> segments;
    qsizetype plainStart = 0;
    qsizetype search = 0;
    while (true) {
        const qsizetype start = text.indexOf(u"=?", search);
        if (start < 0)
            break;
        Segment word;
        if (!parseWord(text, start, word)) {
            // A failed candidate does not end the plain run; only its "=?" is skipped, and it
            // stays in the plain segment.
            search = start + 2;
            continue;
        }
        if (start > plainStart)
            segments.append(plainSegment(text.mid(plainStart, start - plainStart)));
        segments.append(word);
        plainStart = search = start + word.raw.size();
    }
    if (plainStart < text.size())
        segments.append(plainSegment(text.mid(plainStart)));
    return segments;
}

} // namespace

QString EncodedWordDecoder::decode(const QString& text)
{
    // Text without "=?" cannot hold a word and is returned unchanged.
    if (!text.contains(u"=?"))
        return text;

    const QList<Segment> segments = segment(text);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < segments.size();) {
        const Segment& first = segments[i];
        if (!first.encoded) {
            // Blanks between two encoded words only separate them.
            const bool between = i > 0 && i + 1 < segments.size() && segments[i - 1].encoded
                && segments[i + 1].encoded && isBlankOnly(first.raw);
            if (!between)
                result += first.raw;
            ++i;
            continue;
        }
        // Adjacent words in one charset are decoded together: some mailers split a multi-byte
        // character across two words.
        QByteArray bytes = first.bytes;
        QString raw = first.raw.toString();
        qsizetype next = i + 1;
        // Joining continues as long as blanks-only plain text and a same-charset word alternate.
        // The blanks are kept in raw only.
        while (next + 1 < segments.size() && !segments[next].encoded && isBlankOnly(segments[next].raw)
            && segments[next + 1].encoded && segments[next + 1].charset == first.charset) {
            bytes += segments[next + 1].bytes;
            raw += segments[next].raw;
            raw += segments[next + 1].raw;
            next += 2;
        }
        QStringDecoder decoder(first.charset.constData());
        // An unknown charset gives an invalid decoder, so the joined words are shown as written,
        // blanks included.
        if (decoder.isValid())
            result += decoder.decode(bytes);
        else
            result += raw;
        i = next;
    }
    return result;
}
