#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

class QIODevice;

/// The record layer of a BIFF2 worksheet: encodes each record (type, body length, body, all
/// numbers little-endian) and appends it to an output device. It knows nothing of the order
/// in which records may come; ExcelWriter enforces that.
///
/// Texts are written as counted text in Windows code page 1252, one byte per character.
///
/// Records are gathered in a buffer and written to the device in large blocks, so a sheet of
/// millions of cells costs few device calls. Whole records only ever reach the buffer.
class ExcelRecordStream
{
public:
    /// The three cell attribute bytes, as they go into a cell record.
    struct CellAttributes
    {
        quint8 protectionAndStyle = 0; // low six bits: XF index; 0x40 locked; 0x80 hidden
        quint8 fontAndFormat = 0; // two high bits: font index; low six bits: number format
        quint8 alignmentAndBorders = 0; // alignment in the low three bits, then borders, shading
    };

    static constexpr quint16 CodePageWindowsLatin1 = 1252;
    /// Counted texts hold at most this many characters.
    static constexpr int MaxTextLength = 255;

    explicit ExcelRecordStream(QIODevice* device);
    /// Writes what is still buffered; writes no EOF.
    ~ExcelRecordStream();
    ExcelRecordStream(const ExcelRecordStream&) = delete;
    ExcelRecordStream& operator=(const ExcelRecordStream&) = delete;

    void writeBof();
    void writeEof();
    void writeCodePage(quint16 codePage);
    void writeFont(quint16 heightInTwips, quint8 attributes, QStringView name);
    void writeXf(quint8 fontIndex, quint8 formatAndProtection, quint8 alignmentAndBorders);
    void writeHeader(QStringView text);
    void writeFooter(QStringView text);
    /// PRINTGRIDLINES, PROTECT, 1904 and the like: a record whose body is one 16-bit flag.
    void writeFlag(quint16 recordType, bool on);
    void writeMargin(quint16 recordType, double inches);
    void writeColumnWidth(quint8 firstColumn, quint8 lastColumn, quint16 width);

    void writeInteger(quint16 row, quint16 column, CellAttributes attributes, quint16 value);
    void writeNumber(quint16 row, quint16 column, CellAttributes attributes, double value);
    void writeLabel(quint16 row, quint16 column, CellAttributes attributes, QStringView text);

    /// Hands the buffered records to the device. False when the device took fewer bytes, now
    /// or at any earlier flush; after that nothing more is handed on.
    bool flush();
    bool hasWriteError() const { return m_writeError; }
    /// Why the first failed write failed, in the system's words.
    QString writeErrorString() const { return m_writeErrorString; }

    /// The counted-text bytes of \a text: a length byte, then one code page 1252 byte per
    /// character; a character the code page lacks becomes '?'. Cut after 255 characters.
    static void appendCountedText(QByteArray& out, QStringView text);

    /// The characters of \a text that a counted text keeps: composed (NFC) and cut after
    /// MaxTextLength characters. \a storage holds the composed text when it differs.
    static QStringView countedCharacters(QStringView text, QString& storage);

private:
    void writeTextRecord(quint16 type, QStringView text);
    void beginRecord(quint16 type, quint16 bodyLength);
    void appendCellHeader(quint16 row, quint16 column, CellAttributes attributes);
    void appendUInt16(quint16 value);
    void appendDouble(double value);
    void flushIfFull();

    QIODevice* m_device;
    QByteArray m_buffer;
    bool m_writeError = false;
    QString m_writeErrorString;
};
