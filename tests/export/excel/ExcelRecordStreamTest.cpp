/*
 * Checks ExcelRecordStream at the byte level. Each write method must produce exactly the record,
 * header and body, given in the case tables. appendCountedText must turn text into a count byte
 * followed by code page 1252 bytes. The record helper runs one write against a fresh in-memory
 * buffer and returns what reached it, so each case is compared on its own. The last test covers a
 * device that refuses bytes.
 */
#include "export/excel/ExcelRecordStream.h"

#include <QBuffer>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray hex(const char* bytes)
{
    return QByteArray::fromHex(bytes);
}

// The stream lives in an inner scope, so the buffer is read only after the stream has been
// destroyed.
QByteArray record(const std::function<void(ExcelRecordStream&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ExcelRecordStream stream(&buffer);
        write(stream);
    }
    return buffer.data();
}

struct RecordCase
{
    const char* name;
    std::function<void(ExcelRecordStream&)> write;
    const char* expected;
};

} // namespace

TEST(ExcelRecordStream, EncodesEachRecordByteForByte)
{
    const ExcelRecordStream::CellAttributes rightBoldInStyle1 { 0x01, 0x40, 0x03 };
    const ExcelRecordStream::CellAttributes none {};
    // The empty LABEL case uses row 65535, past the last row ExcelWriter accepts; the stream still
    // encodes it rather than rejecting it.
    const RecordCase cases[] = {
        { "BOF", [](ExcelRecordStream& s) { s.writeBof(); }, "09 00 04 00 02 00 10 00" },
        { "EOF", [](ExcelRecordStream& s) { s.writeEof(); }, "0A 00 00 00" },
        { "CODEPAGE 1252", [](ExcelRecordStream& s) { s.writeCodePage(1252); }, "42 00 02 00 E4 04" },
        { "FONT Arial 14 bold", [](ExcelRecordStream& s) { s.writeFont(280, 1, u"Arial"); },
            "31 00 0A 00 18 01 01 00 05 41 72 69 61 6C" },
        { "XF font 1 right-aligned", [](ExcelRecordStream& s) { s.writeXf(1, 0x00, 0x03); },
            "43 00 04 00 01 00 00 03" },
        { "XF locked, hidden, format 5, shaded", [](ExcelRecordStream& s) { s.writeXf(0, 0xC5, 0x80); },
            "43 00 04 00 00 00 C5 80" },
        { "HEADER", [](ExcelRecordStream& s) { s.writeHeader(u"Header"); },
            "14 00 07 00 06 48 65 61 64 65 72" },
        { "FOOTER", [](ExcelRecordStream& s) { s.writeFooter(u"Footer"); },
            "15 00 07 00 06 46 6F 6F 74 65 72" },
        { "PROTECT on", [](ExcelRecordStream& s) { s.writeFlag(0x12, true); }, "12 00 02 00 01 00" },
        { "1904 off", [](ExcelRecordStream& s) { s.writeFlag(0x22, false); }, "22 00 02 00 00 00" },
        { "left margin 0.75", [](ExcelRecordStream& s) { s.writeMargin(0x26, 0.75); },
            "26 00 08 00 00 00 00 00 00 00 E8 3F" },
        { "COLWIDTH 1..3", [](ExcelRecordStream& s) { s.writeColumnWidth(0, 2, 2560); },
            "24 00 04 00 00 02 00 0A" },
        { "INTEGER 1000", [none](ExcelRecordStream& s) { s.writeInteger(2, 1, none, 1000); },
            "02 00 09 00 02 00 01 00 00 00 00 E8 03" },
        { "NUMBER 1.5", [none](ExcelRecordStream& s) { s.writeNumber(2, 1, none, 1.5); },
            "03 00 0F 00 02 00 01 00 00 00 00 00 00 00 00 00 00 F8 3F" },
        { "LABEL Title",
            [rightBoldInStyle1](ExcelRecordStream& s) { s.writeLabel(0, 0, rightBoldInStyle1, u"Title"); },
            "04 00 0D 00 00 00 00 00 01 40 03 05 54 69 74 6C 65" },
        { "LABEL empty", [none](ExcelRecordStream& s) { s.writeLabel(65535, 255, none, u""); },
            "04 00 08 00 FF FF FF 00 00 00 00 00" },
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(record(c.write).toHex(' '), hex(c.expected).toHex(' '));
    }
}

TEST(ExcelRecordStream, WritesCountedTextInCodePage1252)
{
    struct TextCase
    {
        const char* name;
        QString text;
        const char* expected;
    };
    // The count is of characters after composing. "Jose" plus a combining accent is five code
    // units but four characters, and a pair that composes outside the BMP becomes a single '?'.
    // Characters the code page lacks, C1 controls, lone surrogates and whole non-BMP characters
    // each become one '?'.
    const TextCase cases[] = {
        { "Latin 1 letters", QStringLiteral("M\u00FCller"), "06 4D FC 6C 6C 65 72" },
        { "code page 1252 extras", QStringLiteral("\u20AC\u201E\u0160\u2122\u0178"), "05 80 84 8A 99 9F" },
        { "missing characters", QStringLiteral("a\u0410\u4E2Db"), "04 61 3F 3F 62" },
        { "C1 controls", QStringLiteral("\u0081\u0090"), "02 3F 3F" },
        { "one character outside the BMP", QStringLiteral("x\U0001F600y"), "03 78 3F 79" },
        { "lone surrogate", QString(QChar(0xD800)), "01 3F" },
        { "decomposed letter", QStringLiteral("Jose\u0301"), "04 4A 6F 73 E9" },
        { "composed beyond the BMP, then a letter", QStringLiteral("\U000110A5\U000110BAO\u0308"),
            "02 3F D6" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        ExcelRecordStream::appendCountedText(out, c.text);
        EXPECT_EQ(out.toHex(' '), hex(c.expected).toHex(' '));
    }
}

TEST(ExcelRecordStream, CutsLongTextsAfter255CharactersAndKeepsTheLengthsInStep)
{
    struct LengthCase
    {
        const char* name;
        QString text;
        int expectedCount;
    };
    // 300 characters outside the code page still count 255, and 200 non-BMP characters (400 code
    // units) count 200. The limit therefore applies to characters, not to code units.
    const LengthCase cases[] = {
        { "255 characters", QString(255, u'a'), 255 },
        { "300 characters", QString(300, u'a'), 255 },
        { "300 characters outside the code page", QString(300, QChar(0x4E2D)), 255 },
        { "200 characters outside the BMP", QString::fromUcs4(std::u32string(200, U'\U0001F600').c_str()),
            200 },
    };
    const ExcelRecordStream::CellAttributes none {};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = record([&](ExcelRecordStream& s) { s.writeLabel(0, 0, none, c.text); });
        ASSERT_GE(bytes.size(), 12);
        // The header's length field, read little-endian, must equal eight fixed body bytes plus
        // one per written character. Nothing may follow the body.
        const int bodyLength = quint8(bytes[2]) | quint8(bytes[3]) << 8;
        EXPECT_EQ(quint8(bytes[11]), c.expectedCount);
        EXPECT_EQ(bodyLength, 8 + c.expectedCount);
        EXPECT_EQ(bytes.size(), 4 + bodyLength);
    }
}

TEST(ExcelRecordStream, ReportsADeviceThatTakesFewerBytes)
{
    // A buffer opened read-only takes no bytes. flush reports the short write as false, and the
    // stream keeps it in hasWriteError.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    ExcelRecordStream stream(&readOnly);
    stream.writeBof();
    EXPECT_FALSE(stream.flush());
    EXPECT_TRUE(stream.hasWriteError());
}
