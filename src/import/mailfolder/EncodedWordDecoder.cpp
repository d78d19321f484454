/*
 * Splits a header text into plain runs and encoded words of the form "=?charset?E?payload?=", then
 * turns each word's bytes into text with its charset and joins everything back in order. `segment`
 * looks for each "=?" and asks `parseWord` to read a whole word there; a failed parse leaves those
 * characters in the plain run around them. `decode` drops runs of blanks that sit between two
 * words, decodes a chain of same-charset words as one byte string, and keeps the raw text of a
 * chain whose charset QStringDecoder can't open.
 */
#include "import/mailfolder/EncodedWordDecoder.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace {

// One piece of a header text: either plain text or one encoded word.
struct Segment
{
    // For a word this spans "=?" through "?=", so its size tells `segment` where plain text
    // resumes.
    QStringView raw;
    bool encoded = false;
    // Lowercased and without any language tag; `decode` compares it to join neighbouring words.
    QByteArray charset;
    QByteArray bytes;
};

// Returns -1 for anything but a hex digit, which `payloadEnd` uses to reject a Q "=" without two
// hex digits behind it.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

bool isBase64Char(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
        || u == '=';
}

// Where the payload that begins at `begin` ends (at its "?="), or -1 when a character on the
// way can't belong to a payload of that encoding. The walk stops at the first such character,
// and every "=?" holds one, so no part of a header is walked more than a few times however
// many "=?" it holds.
qsizetype payloadEnd(QStringView text, qsizetype begin, QChar encoding)
{
    for (qsizetype i = begin; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == '?' && i + 1 < text.size() && text[i + 1] == u'=')
            return i;
        if (encoding == u'Q') {
            // In "J=C3=B6rg?=" each "=" has its two hex digits skipped, so the walk reaches the
            // "?" of "?=" and returns its index.
            if (u >= 0x80 || QChar(u).isSpace())
                return -1;
            if (u == '=') {
                if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                    return -1;
                i += 2;
            }
        } else if (!isBase64Char(u)) {
            return -1;
        }
    }
    // No "?=" before the end: the text is not a word.
    return -1;
}

// Relies on `payloadEnd` having checked that every "=" has two hex digits behind it, so payload[i
// + 1] and payload[i + 2] exist; "=C3" gives the byte 0xC3 and "_" gives a space.
void decodeQ(QStringView payload, QByteArray& out)
{
    out.reserve(payload.size());
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const QChar c = payload[i];
        if (c == u'_') {
            out.append(' ');
        } else if (c == u'=') {
            out.append(char(hexValue(payload[i + 1]) * 16 + hexValue(payload[i + 2])));
            i += 2;
        } else {
            out.append(char(c.unicode()));
        }
    }
}

bool decodeB(QStringView payload, QByteArray& out)
{
    // With AbortOnBase64DecodingErrors a bad payload makes the parse fail, and the word stays in
    // the plain text.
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
    // The encoding letter must be followed by another "?" ("?Q?" or "?B?").
    if (charsetEnd + 2 >= text.size() || text[charsetEnd + 2] != u'?')
        return false;
    const QChar encoding = text[charsetEnd + 1].toUpper();
    if (encoding != u'Q' && encoding != u'B')
        return false;
    QStringView charset = text.mid(from + 2, charsetEnd - from - 2);
    // A language tag may follow the charset ("UTF-8*de").
    if (const qsizetype star = charset.indexOf(u'*'); star >= 0)
        charset = charset.left(star);
    // "=?*de?Q?a?=" is left with an empty charset once the tag is cut.
    if (charset.isEmpty())
        return false;
    for (QChar c : charset) {
        if (c.unicode() >= 0x80 || c.isSpace())
            return false;
    }
    // The payload starts behind "?E?".
    const qsizetype payloadBegin = charsetEnd + 3;
    const qsizetype end = payloadEnd(text, payloadBegin, encoding);
    if (end < 0)
        return false;
    const QStringView payload = text.mid(payloadBegin, end - payloadBegin);
    if (encoding == u'Q')
        decodeQ(payload, word.bytes);
    else if (!decodeB(payload, word.bytes))
        return false;
    word.encoded = true;
    word.charset = charset.toLatin1().toLower();
    word.raw = text.mid(from, end + 2 - from);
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
            // Only the "=?" is skipped, so one inside a failed candidate can still start a word:
            // in "=?=?UTF-8?Q?a?=" the parse at 0 fails and the word at 2 is found.
            search = start + 2;
            continue;
        }
        if (start > plainStart)
            segments.append(plainSegment(text.mid(plainStart, start - plainStart)));
        segments.append(word);
        // Plain text resumes right behind the word's "?=".
        plainStart = search = start + word.raw.size();
    }
    if (plainStart < text.size())
        segments.append(plainSegment(text.mid(plainStart)));
    return segments;
}

} // namespace

QString EncodedWordDecoder::decode(const QString& text)
{
    // Text with no "=?" can hold no encoded word.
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
            // Blanks next to plain text or at either end are kept.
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
        // The blank run is added to `raw` as well, so a chain that can't be decoded comes back
        // exactly as written.
        while (next + 1 < segments.size() && !segments[next].encoded && isBlankOnly(segments[next].raw)
            && segments[next + 1].encoded && segments[next + 1].charset == first.charset) {
            bytes += segments[next + 1].bytes;
            raw += segments[next].raw;
            raw += segments[next + 1].raw;
            next += 2;
        }
        // An unknown charset name gives an invalid decoder.
        QStringDecoder decoder(first.charset.constData());
        if (decoder.isValid())
            result += decoder.decode(bytes);
        else
            result += raw;
        // Skips every word that was joined into this chain.
        i = next;
    }
    return result;
}
