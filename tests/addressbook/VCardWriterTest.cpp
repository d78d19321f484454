/*
 * Checks that the vCard writer folds long lines by octet count without cutting a UTF-8 sequence
 * and frames the card with BEGIN, VERSION and END lines, and that the reader unfolds the result
 * back to the same property line. Then checks how text values are escaped, and how structured
 * values are split and joined at unescaped semicolons.
 */
#include "addressbook/VCardWriter.h"
#include "addressbook/VCardEscaping.h"
#include "addressbook/VCardReader.h"

#include <gtest/gtest.h>

TEST(VCardWriter, FoldsAt75OctetsWithoutSplittingACharacter)
{
    // The note line is 5 + 40 + 60×2 + 30×3 + 4 + 4 = 263 UTF-8 octets. It mixes one-, two-,
    // three- and four-octet characters so that some 75-octet boundaries fall inside a character.
    const QString note = QStringLiteral("NOTE:") + QString(40, u'x') + QString(60, QChar(0x00FC))
        + QString(30, QChar(0x20AC)) + QStringLiteral("\U0001F600 end");
    const QByteArray bytes = VCardWriter::write({ note });

    for (const QByteArray& physical : bytes.split('\n')) {
        EXPECT_LE(physical.size(), 76) << "75 octets plus the CR"; // split at LF leaves the CR
        // The last piece after the final CRLF is empty, so it alone is exempt from the CR check.
        if (!physical.isEmpty()) {
            EXPECT_TRUE(physical.endsWith('\r'));
        }
        // A fold inside a multi-octet character would leave a partial sequence, which decoding
        // turns into the replacement character.
        EXPECT_FALSE(QString::fromUtf8(physical).contains(QChar::ReplacementCharacter))
            << physical.constData();
    }
    EXPECT_TRUE(bytes.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nEND:VCARD\r\n"));

    QString error;
    const std::optional<VCard> card = VCardReader::read(bytes, &error);
    ASSERT_TRUE(card) << error.toStdString();
    EXPECT_EQ(card->properties.value(0).keptLine(), note);
}

TEST(VCardEscaping, EscapesRoundTripAndLineEndsBecomeBackslashN)
{
    struct Case
    {
        QString text;
        QString escaped;
    };
    const Case cases[] = {
        { QStringLiteral("plain"), QStringLiteral("plain") },
        { QStringLiteral("a,b;c\\d"), QStringLiteral("a\\,b\\;c\\\\d") },
        { QStringLiteral("one\ntwo"), QStringLiteral("one\\ntwo") },
        { QStringLiteral("trailing\\"), QStringLiteral("trailing\\\\") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(VCardEscaping::escape(c.text), c.escaped);
        EXPECT_EQ(VCardEscaping::unescape(c.escaped), c.text);
    }
    EXPECT_EQ(VCardEscaping::escape(u"a\r\nb\rc"), QStringLiteral("a\\nb\\nc"));
    // A backslash before d stays as it is, while a backslash before capital N becomes a line end,
    // as the lowercase form does.
    EXPECT_EQ(VCardEscaping::unescape(u"C:\\dir\\N"), QStringLiteral("C:\\dir\n")) << "unknown escapes stay";
}

TEST(VCardEscaping, SplitsStructuredValuesAtUnescapedSemicolons)
{
    EXPECT_EQ(VCardEscaping::splitStructured(u";;Main St\\; Apt 2;Town;;12345;"),
        (QStringList { QString(), QString(), QStringLiteral("Main St; Apt 2"), QStringLiteral("Town"),
            QString(), QStringLiteral("12345"), QString() }));
    const QStringList parts { QStringLiteral("Lee"), QStringLiteral("Ann;Marie"), QString() };
    EXPECT_EQ(VCardEscaping::splitStructured(VCardEscaping::joinStructured(parts)), parts);
}
