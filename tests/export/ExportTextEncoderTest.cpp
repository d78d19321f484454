#include "export/ExportTextEncoder.h"

#include <gtest/gtest.h>

TEST(ExportTextEncoder, WritesQuestionMarksForWhatCodePage1252Lacks)
{
    struct Case
    {
        QString text;
        QByteArray expected;
    } cases[] = {
        { u"plain ASCII"_qs, "plain ASCII" },
        { u"äöüß é"_qs, "\xE4\xF6\xFC\xDF \xE9" },
        { u"€ Œ š ™ “”"_qs, "\x80 \x8C \x9A \x99 \x93\x94" }, // the code page's own 0x80-0x9F letters
        { u"Łódź"_qs,
            "?\xF3"
            "d?" },
        { u"😀!"_qs, "?!" }, // one "?" for a character outside the BMP, not one per UTF-16 unit
        { u"\u001a"_qs, "\x1A" }, // the control character itself stays
        { u"\u0141\u001a"_qs, "?\x1A" },
        { QString(QChar(0xD800)) + u"x"_qs, "?x" }, // a lone surrogate
        { QString(), QByteArray() },
    };
    ExportTextEncoder encoder(ExportEncoding::WindowsLatin1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encoder.encode(c.text), c.expected);
    }
}

TEST(ExportTextEncoder, WritesUtf8WithoutAByteOrderMark)
{
    ExportTextEncoder encoder(ExportEncoding::Utf8);
    EXPECT_EQ(encoder.encode(u"ß€😀"_qs), QByteArray("\xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_EQ(encoder.encode(u"ß"_qs), QByteArray("\xC3\x9F")) << "no BOM on a later call either";
}

TEST(ExportTextEncoder, TellsWhichTextsLoseCharactersInCodePage1252)
{
    struct Case
    {
        QString text;
        bool fits;
        qsizetype replaced;
    } cases[] = {
        { u"äöüß € ?"_qs, true, 0 }, // a question mark of its own is no loss
        { u"Rene\u0301"_qs, true, 0 }, // composes to é
        { u"\u0141\u00F3d\u017A"_qs, false, 2 },
        { u"😀"_qs, false, 1 },
        { QString(), true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ExportTextEncoder::fitsCodePage1252(c.text), c.fits);
        ExportTextEncoder encoder(ExportEncoding::WindowsLatin1);
        encoder.encode(c.text);
        EXPECT_EQ(encoder.replacedCount(), c.replaced);
    }
}
