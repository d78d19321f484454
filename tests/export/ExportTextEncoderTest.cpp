#include "export/ExportTextEncoder.h"
#include "ExportFixtures.h"
#include "export/TextExportFormat.h"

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
        // The five bytes that the code page leaves undefined; readers refuse a file with them.
        { u"\u0081\u008D\u008F\u0090\u009D"_qs, "?????" },
        { u"\u0080\u009F"_qs, "??" }, // every C1 control, not only those five
        // Composed beyond the BMP, and the letter after it composed too.
        { u"\U000110A5\U000110BAO\u0308"_qs, "?\xD6" },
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
        { u"a\u0081b\u009D"_qs, false, 2 },
        { u"\U000110A5\U000110BAO\u0308"_qs, false, 1 },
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

namespace {

/// What ExportTextEncoder::writeRowField writes, after five bytes it must keep and within the
/// room it asks for.
QByteArray rowField(ExportTextEncoder& encoder, QStringView value)
{
    QByteArray buffer = "kept:";
    const qsizetype room = ExportTextEncoder::maxRowFieldBytes(value.size());
    buffer.resize(5 + room);
    const char* end = encoder.writeRowField(buffer.data() + 5, value);
    EXPECT_EQ(buffer.first(5), "kept:");
    EXPECT_LE(end - buffer.constData(), buffer.size());
    return QByteArray(buffer.constData() + 5, end - buffer.constData() - 5);
}

/// The framed field as one text, for encode().
QString framed(const QString& value)
{
    QString text = value;
    text.replace(u'"', u"\"\""_qs);
    return u'"' + TextExportFormat::replaceLineEnds(text, TextExportFormat::LineEnd) + u"\","_qs;
}

} // namespace

TEST(ExportTextEncoder, WritesARowFieldFramedComposedAndEncoded)
{
    struct Case
    {
        QString value;
        QByteArray latin1;
        qsizetype replaced;
        QByteArray utf8;
    } cases[] = {
        { QString(), "\"\",", 0, "\"\"," },
        { u"say \"hi\", then"_qs, "\"say \"\"hi\"\", then\",", 0, "\"say \"\"hi\"\", then\"," },
        { u"a\rb\nc\r\nd\n\re"_qs, "\"a\r\nb\r\nc\r\nd\r\n\r\ne\",", 0, "\"a\r\nb\r\nc\r\nd\r\n\r\ne\"," },
        // Long plain runs with quotes, line ends and letters at various places in them.
        { u"0123456789\"12345\n78901234567890ü"_qs, "\"0123456789\"\"12345\r\n78901234567890\xFC\",", 0,
            "\"0123456789\"\"12345\r\n78901234567890\xC3\xBC\"," },
        { u"Rene\u0301"_qs, "\"Ren\xE9\",", 0, "\"Ren\xC3\xA9\"," },
        { u"\u0958"_qs, "\"??\",", 2, "\"\xE0\xA4\x95\xE0\xA4\xBC\"," }, // composed, it is two characters
        { u"x"_qs + QChar(0xD800), "\"x?\",", 1, "\"x\xEF\xBF\xBD\"," },
        { QString(QChar(0xDC00)) + u"\""_qs, "\"?\"\"\",", 1, "\"\xEF\xBF\xBD\"\"\"," },
        { u"😀"_qs, "\"?\",", 1, "\"\xF0\x9F\x98\x80\"," },
        { u"\u00FF\u0100 €"_qs, "\"\xFF? \x80\",", 1, "\"\xC3\xBF\xC4\x80 \xE2\x82\xAC\"," },
        { u"\u0090x\u008F"_qs, "\"?x?\",", 2, "\"\xC2\x90x\xC2\x8F\"," },
        { u"\U000110A5\U000110BAO\u0308"_qs, "\"?\xD6\",", 1, "\"\xF0\x91\x82\xAB\xC3\x96\"," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        ExportTextEncoder latin1(ExportEncoding::WindowsLatin1);
        EXPECT_EQ(rowField(latin1, c.value), c.latin1);
        EXPECT_EQ(latin1.replacedCount(), c.replaced);
        ExportTextEncoder utf8(ExportEncoding::Utf8);
        EXPECT_EQ(rowField(utf8, c.value), c.utf8);
    }
}

TEST(ExportTextEncoder, WritesEachRowFieldAsEncodeWritesTheFramedText)
{
    // Composition field by field, in one pass with the framing, against composition of the
    // whole framed text.
    for (const Contact& contact : ExportFixtures::varied(300)) {
        for (const QString& value :
            { contact.firstName, contact.lastName, contact.note, contact.companyName }) {
            SCOPED_TRACE(value.toStdString());
            for (const ExportEncoding encoding : { ExportEncoding::Utf8, ExportEncoding::WindowsLatin1 }) {
                ExportTextEncoder byField(encoding);
                ExportTextEncoder whole(encoding);
                EXPECT_EQ(rowField(byField, value), whole.encode(framed(value)));
                EXPECT_EQ(byField.replacedCount(), whole.replacedCount());
            }
        }
    }
}
