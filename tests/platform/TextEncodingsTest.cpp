/*
 * Tests the table of encodings the popup offers, finding a decoder by name, and TextDecoder's
 * streaming use. In that use, decode() appends each chunk's text to a string, finish() flushes
 * what is held back at the end, and hasError() reports whether any byte was invalid. The cases
 * check that where the chunks end never changes the text, and that bad or cut-off bytes become
 * replacement characters. They also compare the Mac Japanese decoder with Perl's Encode module
 * over every pair in a range. decodeAll and decodeByteByByte are the two ways of feeding the
 * decoder that the cases share.
 */
#include "platform/TextEncodings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {
QString decodeAll(const QString& encodingName, const QByteArray& bytes, bool* hadError = nullptr)
{
    TextDecoder decoder = TextEncodings::decoder(encodingName);
    QString out;
    decoder.decode(bytes, out);
    decoder.finish(out);
    if (hadError)
        *hadError = decoder.hasError();
    return out;
}

// Feeding one byte at a time splits every multi-byte character between two calls.
QString decodeByteByByte(const QString& encodingName, const QByteArray& bytes)
{
    TextDecoder decoder = TextEncodings::decoder(encodingName);
    QString out;
    for (const char c : bytes)
        decoder.decode(QByteArrayView(&c, 1), out);
    decoder.finish(out);
    return out;
}
} // namespace

TEST(TextEncodings, OffersThePopupRowsInOrderWithTheirGroups)
{
    struct Expected
    {
        const char* text;
        const char* name;
        int group;
    };
    const Expected expected[] = {
        { "Unicode UTF-8", "UTF-8", 0 },
        { "Unicode UTF-16", "UTF-16", 0 },
        { "US-ASCII", "US-ASCII", 0 },
        { "Macintosh Roman", "macintosh", 0 },
        { "Macintosh Japanese", "x-mac-japanese", 0 },
        { "Window Latin 1", "windows-1252", 0 },
        { "Windows Latin 2", "windows-1250", 1 },
        { "Windows Latin 5", "windows-1254", 1 },
        { "Windows ANSI", "windows-1252", 1 },
        { "DOS Latin 1", "IBM850", 2 },
        { "DOS Latin 2", "IBM852", 2 },
        { "DOS Latin US", "IBM437", 2 },
        { "ISO Latin 1", "ISO-8859-1", 3 },
        { "ISO Latin 2", "ISO-8859-2", 3 },
        { "ISO Latin 3", "ISO-8859-3", 3 },
        { "ISO Latin 4", "ISO-8859-4", 3 },
        { "ISO Latin 5", "ISO-8859-9", 3 },
        { "ISO Latin 6", "ISO-8859-10", 3 },
        { "ISO Latin 7", "ISO-8859-13", 3 },
        { "ISO Latin 8", "ISO-8859-14", 3 },
        { "ISO Latin 9", "ISO-8859-15", 3 },
    };
    // Debian's Qt is built with ICU, so every row is there.
    const QList<TextEncodingRow> rows = TextEncodings::rows();
    // The count is checked first, so the indexed loop below cannot read past either list.
    ASSERT_EQ(rows.size(), int(std::size(expected)));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, QString::fromLatin1(expected[i].text));
        // Names repeat: windows-1252 backs two rows with different text and groups, so rows are
        // not unique by encoding name.
        EXPECT_EQ(rows[i].encodingName, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(rows[i].group, expected[i].group);
        // Every offered row must give a usable decoder, not just a listed name.
        EXPECT_TRUE(TextEncodings::decoder(rows[i].encodingName).isValid());
    }
}

TEST(TextEncodings, UnknownEncodingsAreUnavailable)
{
    // Both the empty name and an unknown one are unavailable and give an invalid decoder.
    for (const char* name : { "", "no-such-encoding" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TextEncodings::isAvailable(QString::fromLatin1(name)));
        EXPECT_FALSE(TextEncodings::decoder(QString::fromLatin1(name)).isValid());
    }
}

TEST(TextEncodings, EachEncodingDecodesItsOwnLetters)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        char16_t expected;
    };
    const Case cases[] = {
        { "UTF-8", "\xc3\xa9", 0x00E9 },
        { "US-ASCII", "A", 0x0041 },
        { "macintosh", "\x8a", 0x00E4 },
        { "macintosh", "\xa5", 0x2022 },
        { "windows-1252", "\x80", 0x20AC },
        { "windows-1250", "\x8a", 0x0160 },
        { "windows-1254", "\xd0", 0x011E },
        { "IBM850", "\x82", 0x00E9 },
        { "IBM852", "\xa5", 0x0105 },
        { "IBM852", "\xaa", 0x00AC },
        { "IBM437", "\xe1", 0x00DF },
        { "ISO-8859-1", "\xe9", 0x00E9 },
        { "ISO-8859-2", "\xa1", 0x0104 },
        { "ISO-8859-3", "\xa1", 0x0126 },
        { "ISO-8859-4", "\xa2", 0x0138 },
        { "ISO-8859-9", "\xd0", 0x011E },
        { "ISO-8859-10", "\xa2", 0x0112 },
        { "ISO-8859-13", "\xa1", 0x201D },
        { "ISO-8859-14", "\xa1", 0x1E02 },
        { "ISO-8859-15", "\xa4", 0x20AC },
        { "x-mac-japanese", "\x82\xa0", 0x3042 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bytes.toHex().toStdString());
        // Starts true, so the check below passes only if decodeAll cleared it.
        bool hadError = true;
        EXPECT_EQ(decodeAll(QString::fromLatin1(c.name), c.bytes, &hadError), QString(QChar(c.expected)));
        EXPECT_FALSE(hadError);
    }
}

TEST(TextEncodings, Utf16TakesTheByteOrderFromTheMarkElseBigEndian)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "little-endian mark",
            QByteArray("\xff\xfe"
                       "A\0\xe9\0",
                6) },
        { "big-endian mark", QByteArray("\xfe\xff\0A\0\xe9", 6) },
        { "no mark", QByteArray("\0A\0\xe9", 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeAll(QStringLiteral("UTF-16"), c.bytes), QStringLiteral("A\u00e9"));
        // Byte by byte, the mark itself is split between calls, so the byte order must be settled
        // across chunks.
        EXPECT_EQ(decodeByteByByte(QStringLiteral("UTF-16"), c.bytes), QStringLiteral("A\u00e9"));
    }
}

TEST(TextEncodings, CharactersSplitBetweenChunksDecodeWhole)
{
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u3042\u30a2 \u20ac");
    // Byte by byte, every multi-byte character of the UTF-8 text is split between calls.
    EXPECT_EQ(decodeByteByByte(QStringLiteral("UTF-8"), text.toUtf8()), text);
    // Hiragana a, katakana a and the yen sign of Mac OS Japanese's single bytes.
    EXPECT_EQ(decodeByteByByte(TextEncodings::macJapaneseName(), QByteArray("\x82\xa0\x83\x41\x5c")),
        QStringLiteral("\u3042\u30a2\u00a5"));
}

TEST(TextEncodings, TheTextNeverDependsOnWhereAChunkEnds)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        // A lead byte that the next byte shows to be invalid, at every place of a chunk's end.
        { "UTF-8", "a\xc3,b" },
        { "UTF-8", "a\xe2\x82,b\n" },
        { "UTF-8", "\xf0\x9f\x98,\xf0\x9f\x98\x80," },
        { "UTF-8", "\xc3\xa4\xff,\xe0\x80," },
        // A lead byte cut short by another at a chunk's end, and a run of them.
        { "UTF-8", "\xc3\xde\n,\xe2\x82\xc3\xde," },
        { "UTF-8", "\xc3\xc3\xc3\xc3\xc3\xe2\xf0\xc3,\xc3" },
        { "UTF-16", QByteArray("\xd8\x3d\xde\x00\x00,\xd8\x3d\x00,", 10) },
    };
    for (const Case& c : cases) {
        const QString encoding = QString::fromLatin1(c.name);
        // Decoding in one chunk is the reference that byte-by-byte decoding and every two-chunk
        // split must match.
        const QString whole = decodeAll(encoding, c.bytes);
        EXPECT_EQ(decodeByteByByte(encoding, c.bytes), whole);
        // Splits run from 1 to size - 1, so neither chunk is ever empty.
        for (qsizetype split = 1; split < c.bytes.size(); ++split) {
            SCOPED_TRACE(std::string(c.name) + " " + c.bytes.toHex().toStdString() + " split at "
                + std::to_string(split));
            TextDecoder decoder = TextEncodings::decoder(encoding);
            QString out;
            decoder.decode(c.bytes.first(split), out);
            decoder.decode(c.bytes.sliced(split), out);
            decoder.finish(out);
            EXPECT_EQ(out, whole);
            // Every case holds invalid bytes, so every split must report the error, not only the
            // whole decode.
            EXPECT_TRUE(decoder.hasError());
        }
    }
}

TEST(TextEncodings, InvalidAndTruncatedBytesBecomeReplacementsAndReportAnError)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        { "US-ASCII", "a\xe9z", QStringLiteral("a\ufffdz") },
        { "UTF-8", "a\xff", QStringLiteral("a\ufffd") },
        { "UTF-8", "a\xc3", QStringLiteral("a\ufffd") },
        { "UTF-16", QByteArray("\0a\0", 3), QStringLiteral("a\ufffd") },
        { "UTF-16", QByteArray("\0", 1), QStringLiteral("\ufffd") },
        // Lone surrogates: a high one before a letter or at the end, a low one alone.
        { "UTF-16", QByteArray("\xd8\x00\0a", 4), QStringLiteral("\ufffda") },
        { "UTF-16", QByteArray("\0a\xdc\x00", 4), QStringLiteral("a\ufffd") },
        { "UTF-16", QByteArray("\0a\xd8\x00", 4), QStringLiteral("a\ufffd") },
        { "UTF-16", QByteArray("\xff\xfe\x00\xdc", 4), QStringLiteral("\ufffd") },
        { "x-mac-japanese", "a\x82", QStringLiteral("a\ufffd") },
        { "x-mac-japanese", "\x82 ", QStringLiteral("\ufffd ") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bytes.toHex().toStdString());
        // Starts false, so the check below passes only if decoding set it.
        bool hadError = false;
        EXPECT_EQ(decodeAll(QString::fromLatin1(c.name), c.bytes, &hadError), c.expected);
        EXPECT_TRUE(hadError);
    }
}

// Perl's Encode carries Apple's own table of Mac OS Japanese. Every single byte and every pair
// of the symbol rows and of the JIS X 0208 kanji rows (from 0x889F on; Apple's own extensions
// sit before it) must decode as it does. Pairs that Perl
// rejects are left out: Perl then reads the trail byte again on its own, ICU drops both.
TEST(MacJapaneseDecoder, AgreesWithPerlsEncode)
{
    QList<QByteArray> units;
    // Bytes in these ranges start a two-byte character, so they are left out as single units: each
    // would swallow the newline after it.
    auto isLead = [](int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    for (int b = 0; b < 256; ++b) {
        // The newline is left out as a unit because it separates the units in the joined input.
        if (b != '\n' && !isLead(b))
            units.append(QByteArray(1, char(b)));
    }
    QList<int> leads { 0x81, 0x82, 0x83, 0x84 };
    for (int lead = 0x88; lead <= 0x9F; ++lead)
        leads.append(lead);
    for (int lead = 0xE0; lead <= 0xEA; ++lead)
        leads.append(lead);
    for (int lead : leads) {
        // Trail bytes run from 0x40 to 0xFC, skipping 0x7F; only lead 0x88 starts later.
        for (int trail = lead == 0x88 ? 0x9F : 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F)
                units.append(QByteArray(1, char(lead)) + char(trail));
        }
    }
    // Joined with newlines, so line i of each decoded output belongs to unit i.
    const QByteArray input = units.join('\n');

    QProcess perl;
    // Perl reads all of its input as raw bytes, decodes it as MacJapanese and writes UTF-8, which
    // QString::fromUtf8 then reads back.
    perl.start(QStringLiteral("perl"),
        { QStringLiteral("-MEncode"), QStringLiteral("-e"),
            QStringLiteral("binmode STDIN; binmode STDOUT; local $/; my $s = <STDIN>;"
                           " print encode('UTF-8', decode('MacJapanese', $s));") });
    ASSERT_TRUE(perl.waitForStarted(10000)) << perl.errorString().toStdString();
    perl.write(input);
    perl.closeWriteChannel();
    ASSERT_TRUE(perl.waitForFinished(60000));
    ASSERT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
    QString reference = QString::fromUtf8(perl.readAllStandardOutput());
    // Apple's private-use transcoding hints only matter when converting back.
    reference.remove(QRegularExpression(QStringLiteral("[\uf860-\uf87f]")));

    const QStringList expected = reference.split(QLatin1Char('\n'));
    const QStringList actual = decodeAll(TextEncodings::macJapaneseName(), input).split(QLatin1Char('\n'));
    // Equal line counts on both sides also show that no unit's decoding swallowed a newline.
    ASSERT_EQ(expected.size(), units.size());
    ASSERT_EQ(actual.size(), units.size());
    int compared = 0;
    for (int i = 0; i < units.size(); ++i) {
        // Only pairs are skipped when Perl gives a replacement; single bytes are always compared.
        if (units[i].size() == 2 && expected[i].contains(QChar(0xFFFD)))
            continue;
        ++compared;
        EXPECT_EQ(actual[i], expected[i]) << "bytes " << units[i].toHex().toStdString();
    }
    // Guards against a run in which nearly every pair was skipped and the test compared almost
    // nothing.
    EXPECT_GT(compared, 6000);
}
