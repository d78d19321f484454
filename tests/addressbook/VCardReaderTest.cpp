/*
 * Tests VCardReader::read, which turns the bytes of one card into a VCard with its version and a
 * list of properties, or returns nothing and sets an error text. The cases cover line folding with
 * each kind of line end, groups, parameters and quoted parameter values, and version 2.1 encodings
 * and charsets. They also cover the inputs that must be refused, each with a reason the error must
 * contain.
 */
#include "addressbook/VCardReader.h"

#include <gtest/gtest.h>

namespace {

// Records a failure with the reader's error but still returns an empty card, so the calling test
// goes on to its own checks.
VCard readOk(const QByteArray& bytes)
{
    QString error;
    const std::optional<VCard> card = VCardReader::read(bytes, &error);
    EXPECT_TRUE(card.has_value()) << error.toStdString();
    return card.value_or(VCard());
}

// Returns the first property whose name matches the given one exactly, or nullptr when there is
// none.
const VCardProperty* find(const VCard& card, const char* name)
{
    for (const VCardProperty& property : card.properties) {
        if (property.name == QLatin1String(name))
            return &property;
    }
    return nullptr;
}

} // namespace

TEST(VCardReader, UnfoldsLinesWhateverTheLineEnds)
{
    for (const char* end : { "\r\n", "\n", "\r" }) {
        // Labels the trace by the line end: CR followed by LF, CR alone, or otherwise LF.
        SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CRLF" : "CR") : "LF");
        QByteArray bytes = "BEGIN:VCARD|VERSION:3.0|NOTE:first part| and| \tsecond|FN:Ann|END:VCARD|";
        bytes.replace('|', end);
        const VCard card = readOk(bytes);
        EXPECT_EQ(card.version, QStringLiteral("3.0"));
        // BEGIN, VERSION and END are not kept as properties, so only NOTE and FN remain.
        ASSERT_EQ(card.properties.size(), 2);
        // Each continuation line drops one leading space or tab. The line " and" adds "and", and
        // the line made of a space, a tab and "second" adds a tab and "second". Nothing is put
        // between the pieces.
        EXPECT_EQ(card.properties[0].value, QStringLiteral("first partand\tsecond"));
        EXPECT_EQ(card.properties[0].keptLine(), QStringLiteral("NOTE:first partand\tsecond"));
        EXPECT_EQ(card.properties[1].value, QStringLiteral("Ann"));
    }
}

TEST(VCardReader, SplitsGroupsParametersAndQuotedValues)
{
    const VCard card = readOk("\xEF\xBB\xBF"
                              "BEGIN:VCARD\r\nVERSION:4.0\r\n"
                              "item1.tel;type=\"work,voice\";PREF=1:+1 555\r\n"
                              "ADR;GEO=\"geo:12.3,45.6\";TYPE=home:;;Main St;Town;;;\r\n"
                              "END:VCARD\r\n");
    ASSERT_EQ(card.properties.size(), 2);
    const VCardProperty& tel = card.properties[0];
    EXPECT_EQ(tel.group, QStringLiteral("item1"));
    EXPECT_EQ(tel.name, QStringLiteral("TEL"));
    // The quoted type list is split at the comma and upper-cased, and so is the lowercase property
    // name.
    EXPECT_EQ(tel.types(), (QStringList { QStringLiteral("WORK"), QStringLiteral("VOICE") }));
    EXPECT_EQ(tel.parameter(u"PREF"), QStringList { QStringLiteral("1") });
    EXPECT_EQ(tel.value, QStringLiteral("+1 555"));

    const VCardProperty& adr = card.properties[1];
    // Inside quotes, the comma and the colon stay part of one parameter value instead of ending
    // it.
    EXPECT_EQ(adr.parameter(u"GEO"), QStringList { QStringLiteral("geo:12.3,45.6") });
    EXPECT_EQ(adr.value, QStringLiteral(";;Main St;Town;;;"));
}

TEST(VCardReader, ReadsVersion21QuotedPrintableCharsetsAndBareTypes)
{
    const VCard card = readOk("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                              "TEL;HOME;VOICE:555\r\n"
                              "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9F=\r\n"
                              "e aus=0D=0AK=C3=B6ln\r\n"
                              "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrgen\r\n"
                              "X-NOTE;QUOTED-PRINTABLE:a=3Db\r\n"
                              "END:VCARD\r\n");
    ASSERT_EQ(card.properties.size(), 4);
    EXPECT_EQ(card.properties[0].types(), (QStringList { QStringLiteral("HOME"), QStringLiteral("VOICE") }));
    // The trailing = on the NOTE line joins it to the next line, so "Gr=C3=BC=C3=9F" and "e aus"
    // together form "Grüße aus".
    EXPECT_EQ(card.properties[1].value, QStringLiteral("Grüße aus\\nKöln"))
        << "a decoded line end is escaped as in any other value";
    EXPECT_EQ(card.properties[1].keptLine(), QStringLiteral("NOTE:Grüße aus\\nKöln"))
        << "a kept line loses the transfer encoding that no longer applies";
    EXPECT_EQ(card.properties[2].value, QStringLiteral("Müller;Jürgen"));
    // A bare QUOTED-PRINTABLE parameter decodes too, so =3D becomes =.
    EXPECT_EQ(card.properties[3].value, QStringLiteral("a=b"));
}

TEST(VCardReader, Version21TextWithoutCharsetFallsBackToWindowsLatin1)
{
    const VCard card = readOk("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xFCller\r\nEND:VCARD\r\n");
    EXPECT_EQ(find(card, "N")->value, QStringLiteral("Müller"));
}

TEST(VCardReader, RefusesWhatIsNoWholeCard)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        { "empty", QByteArray(), "not a vCard" },
        { "plain text", "Dear Ann,\nthanks.\n", "not a vCard" },
        { "cut short", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n", "cut short" },
        { "binary", QByteArray("BEGIN:VCARD\r\nFN:A") + '\0' + QByteArray("nn\r\nEND:VCARD\r\n"), "binary" },
        { "two cards", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n",
            "more than one" },
        { "text after the end", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nhello\r\n", "follows the end" },
        { "card in a card", "BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\nEND:VCARD\r\n", "inside the card" },
        { "line without colon", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN Ann\r\nEND:VCARD\r\n", "line 3" },
        { "broken UTF-8", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:M\xFCller\r\nEND:VCARD\r\n", "not valid text" },
        { "unknown charset", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-NOPE:A\r\nEND:VCARD\r\n", "X-NOPE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // Only a part of the error is checked, so the error may add other words around the reason.
        EXPECT_FALSE(VCardReader::read(c.bytes, &error).has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}
