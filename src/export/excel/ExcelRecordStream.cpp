/*
 * Encodes BIFF2 records into an in-memory buffer and hands that buffer to a QIODevice in blocks.
 * Each write method starts its record with beginRecord (type, then body length, both
 * little-endian) and appends the body through the append helpers. Text bodies pass through
 * countedCharacters and appendCountedText, which compose the text, cut it and map it to code page
 * 1252 bytes. Font, text and cell records call flushIfFull only once the record is complete, so a
 * block boundary always falls between records. flush remembers the first device failure, and from
 * then on buffered bytes are dropped instead of written.
 */
#include "export/excel/ExcelRecordStream.h"

#include "export/TextComposition.h"
#include "export/WriteFailure.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Record types of BIFF2.
constexpr quint16 RecordInteger = 0x0002;
constexpr quint16 RecordNumber = 0x0003;
constexpr quint16 RecordLabel = 0x0004;
constexpr quint16 RecordBof = 0x0009;
constexpr quint16 RecordEof = 0x000A;
constexpr quint16 RecordHeader = 0x0014;
constexpr quint16 RecordFooter = 0x0015;
constexpr quint16 RecordColWidth = 0x0024;
constexpr quint16 RecordFont = 0x0031;
constexpr quint16 RecordCodePage = 0x0042;
constexpr quint16 RecordXf = 0x0043;

constexpr quint16 BofVersion = 2;
constexpr quint16 BofWorksheet = 0x0010;

// Row (2 bytes), column (2 bytes) and the three attribute bytes that open every cell record body.
constexpr qsizetype CellHeaderLength = 7;
// Buffered size at which flushIfFull hands the bytes on. The record that crosses it is kept whole,
// so a block may run past it by up to one record.
constexpr qsizetype FlushThreshold = 256 * 1024;

// Code page 1252 puts these characters where ISO 8859-1 has its C1 controls (0x80..0x9F).
struct Cp1252Extra
{
    char16_t unicode;
    quint8 byte;
};
constexpr Cp1252Extra Cp1252Extras[] = {
    { u'\u20AC', 0x80 },
    { u'\u201A', 0x82 },
    { u'\u0192', 0x83 },
    { u'\u201E', 0x84 },
    { u'\u2026', 0x85 },
    { u'\u2020', 0x86 },
    { u'\u2021', 0x87 },
    { u'\u02C6', 0x88 },
    { u'\u2030', 0x89 },
    { u'\u0160', 0x8A },
    { u'\u2039', 0x8B },
    { u'\u0152', 0x8C },
    { u'\u017D', 0x8E },
    { u'\u2018', 0x91 },
    { u'\u2019', 0x92 },
    { u'\u201C', 0x93 },
    { u'\u201D', 0x94 },
    { u'\u2022', 0x95 },
    { u'\u2013', 0x96 },
    { u'\u2014', 0x97 },
    { u'\u02DC', 0x98 },
    { u'\u2122', 0x99 },
    { u'\u0161', 0x9A },
    { u'\u203A', 0x9B },
    { u'\u0153', 0x9C },
    { u'\u017E', 0x9E },
    { u'\u0178', 0x9F },
};

// Example: U+00E9 lies outside the C1 range and below 0x100, so it is its own byte 0xE9. U+20AC is
// found in the table as 0x80. U+4E2D matches none of the table's 27 entries and becomes '?'.
quint8 toCp1252(char32_t codePoint)
{
    // The C1 controls have no place in code page 1252; readers refuse the five bytes it
    // leaves undefined, so every one of them becomes '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return quint8(codePoint);
    for (const Cp1252Extra& extra : Cp1252Extras) {
        if (extra.unicode == codePoint)
            return extra.byte;
    }
    return '?';
}

} // namespace

ExcelRecordStream::ExcelRecordStream(QIODevice* device)
    : m_device(device)
{
    // Leaves room for the threshold plus the record that crosses it; a label reaches at most 4 + 7
    // + 1 + 255 = 267 bytes. A block can therefore normally fill without the buffer regrowing.
    m_buffer.reserve(FlushThreshold + 512);
}

ExcelRecordStream::~ExcelRecordStream()
{
    // The result of flush is dropped here. A caller that must learn of a failure calls flush()
    // before destruction, as ExcelWriter::CloseFile does.
    flush();
}

void ExcelRecordStream::writeBof()
{
    beginRecord(RecordBof, 4);
    appendUInt16(BofVersion);
    appendUInt16(BofWorksheet);
}

void ExcelRecordStream::writeEof()
{
    beginRecord(RecordEof, 0);
}

void ExcelRecordStream::writeCodePage(quint16 codePage)
{
    beginRecord(RecordCodePage, 2);
    appendUInt16(codePage);
}

void ExcelRecordStream::writeFont(quint16 heightInTwips, quint8 attributes, QStringView name)
{
    QByteArray countedName;
    appendCountedText(countedName, name);
    // The body is 4 fixed bytes (height, attribute byte, reserved zero) plus the counted name. The
    // name is encoded first so that its size is known for the header.
    beginRecord(RecordFont, quint16(4 + countedName.size()));
    appendUInt16(heightInTwips);
    m_buffer.append(char(attributes));
    m_buffer.append('\0');
    m_buffer.append(countedName);
    flushIfFull();
}

void ExcelRecordStream::writeXf(quint8 fontIndex, quint8 formatAndProtection, quint8 alignmentAndBorders)
{
    beginRecord(RecordXf, 4);
    m_buffer.append(char(fontIndex));
    m_buffer.append('\0');
    m_buffer.append(char(formatAndProtection));
    m_buffer.append(char(alignmentAndBorders));
}

void ExcelRecordStream::writeHeader(QStringView text)
{
    writeTextRecord(RecordHeader, text);
}

void ExcelRecordStream::writeFooter(QStringView text)
{
    writeTextRecord(RecordFooter, text);
}

void ExcelRecordStream::writeTextRecord(quint16 type, QStringView text)
{
    QByteArray counted;
    appendCountedText(counted, text);
    // The body is the counted text alone; encoding it first gives the exact length for the header.
    beginRecord(type, quint16(counted.size()));
    m_buffer.append(counted);
    flushIfFull();
}

void ExcelRecordStream::writeFlag(quint16 recordType, bool on)
{
    beginRecord(recordType, 2);
    appendUInt16(on ? 1 : 0);
}

void ExcelRecordStream::writeMargin(quint16 recordType, double inches)
{
    beginRecord(recordType, 8);
    appendDouble(inches);
}

void ExcelRecordStream::writeColumnWidth(quint8 firstColumn, quint8 lastColumn, quint16 width)
{
    beginRecord(RecordColWidth, 4);
    // Columns are 0-based, one byte each, so a single record covers a run of columns.
    m_buffer.append(char(firstColumn));
    m_buffer.append(char(lastColumn));
    appendUInt16(width);
}

void ExcelRecordStream::writeInteger(quint16 row, quint16 column, CellAttributes attributes, quint16 value)
{
    beginRecord(RecordInteger, CellHeaderLength + 2);
    appendCellHeader(row, column, attributes);
    appendUInt16(value);
    flushIfFull();
}

void ExcelRecordStream::writeNumber(quint16 row, quint16 column, CellAttributes attributes, double value)
{
    beginRecord(RecordNumber, CellHeaderLength + 8);
    appendCellHeader(row, column, attributes);
    appendDouble(value);
    flushIfFull();
}

void ExcelRecordStream::writeLabel(quint16 row, quint16 column, CellAttributes attributes, QStringView text)
{
    // The body length is patched in once the text is encoded, so it always matches the bytes.
    const qsizetype start = m_buffer.size();
    beginRecord(RecordLabel, 0);
    appendCellHeader(row, column, attributes);
    appendCountedText(m_buffer, text);
    // The 4 subtracted bytes are the record's type and length fields. Example: "Bob" gives 7
    // header bytes + 1 length byte + 3 characters = 11.
    const quint16 bodyLength = quint16(m_buffer.size() - start - 4);
    // Patched little-endian, like appendUInt16: low byte at offset 2, high byte at offset 3.
    m_buffer[start + 2] = char(bodyLength & 0xFF);
    m_buffer[start + 3] = char(bodyLength >> 8);
    flushIfFull();
}

bool ExcelRecordStream::flush()
{
    if (!m_buffer.isEmpty()) {
        // After the first failure the device is not tried again. The buffer is still emptied
        // below, so memory stays bounded while the caller keeps writing.
        if (!m_writeError) {
            WriteFailure::begin();
            // A short write and a failed device flush both count as failure. WriteFailure::begin
            // is called before the attempt, and WriteFailure::reason after it fetches the cause.
            if (m_device->write(m_buffer) != m_buffer.size() || !WriteFailure::flushed(*m_device)) {
                m_writeError = true;
                m_writeErrorString = WriteFailure::reason(*m_device);
            }
        }
        m_buffer.truncate(0); // keeps the capacity for the next block
    }
    return !m_writeError;
}

QStringView ExcelRecordStream::countedCharacters(QStringView text, QString& storage)
{
    // Text from the address book may hold decomposed letters ("e" + U+0301); composed, most
    // of them are code page 1252 characters, and not two characters of which one is lost.
    const bool mayBeDecomposed
        = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0300; });
    if (mayBeDecomposed) {
        storage = TextComposition::composed(text);
        text = storage;
    }
    qsizetype end = 0;
    // Counts characters, not UTF-16 units, up to MaxTextLength. A text of 300 letters keeps its
    // first 255; a text of 255 characters outside the Basic Multilingual Plane keeps all 510
    // units.
    for (int count = 0; end < text.size() && count < MaxTextLength; ++count) {
        // A character outside the Basic Multilingual Plane is one character.
        const bool pair
            = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end);
}

void ExcelRecordStream::appendCountedText(QByteArray& out, QStringView text)
{
    QString composed;
    text = countedCharacters(text, composed);

    // The length byte is written as a placeholder and patched at the end with the character count.
    // countedCharacters has already limited that count to 255, so it fits one byte.
    const qsizetype lengthAt = out.size();
    out.append('\0');
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        char32_t codePoint = text[i].unicode();
        // A character outside the Basic Multilingual Plane is one character, one '?'.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.append(char(toCp1252(codePoint)));
    }
    out[lengthAt] = char(count);
}

void ExcelRecordStream::beginRecord(quint16 type, quint16 bodyLength)
{
    appendUInt16(type);
    appendUInt16(bodyLength);
}

void ExcelRecordStream::appendCellHeader(quint16 row, quint16 column, CellAttributes attributes)
{
    appendUInt16(row);
    appendUInt16(column);
    m_buffer.append(char(attributes.protectionAndStyle));
    m_buffer.append(char(attributes.fontAndFormat));
    m_buffer.append(char(attributes.alignmentAndBorders));
}

void ExcelRecordStream::appendUInt16(quint16 value)
{
    // Low byte first, as every BIFF number is stored.
    const char bytes[2] = { char(value & 0xFF), char(value >> 8) };
    m_buffer.append(bytes, 2);
}

void ExcelRecordStream::appendDouble(double value)
{
    // The IEEE 754 bits go out low byte first whatever the host's byte order.
    quint64 bits = std::bit_cast<quint64>(value);
    char bytes[8];
    for (char& byte : bytes) {
        byte = char(bits & 0xFF);
        bits >>= 8;
    }
    m_buffer.append(bytes, 8);
}

void ExcelRecordStream::flushIfFull()
{
    // Called only after a record is complete, so no record is split between two device writes.
    if (m_buffer.size() >= FlushThreshold)
        flush();
}
