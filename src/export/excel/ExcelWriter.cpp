/*
 * Drives an ExcelRecordStream through one worksheet and guards the order of calls with a stage
 * counter. CreateFile opens the stream and moves from stage 0 to 1, the first WriteValue moves to
 * 2, and CloseFile moves to StageClosed. Each operation names the latest stage at which it is
 * allowed; checkSequence refuses it once the writer has passed that stage, and checkStream refuses
 * it when no stream is open. Declared cell styles are remembered, so a cell whose attributes match
 * one names its XF index. A file opened by path goes through a QSaveFile that is committed only
 * after the EOF record has been written out.
 */
#include "export/excel/ExcelWriter.h"

#include "export/WriteFailure.h"
#include "export/excel/ExcelRecordStream.h"

#include <QSaveFile>

namespace {

// Writing stages: an operation is allowed while the writer has not gone past its stage.
constexpr int StageNew = 0;
constexpr int StageBegun = 1;
constexpr int StageCells = 2;
constexpr int StageProtect = 3;
// Large enough that CloseFile passes checkSequence from any earlier stage. A second CloseFile then
// fails in checkStream instead, because the stream is gone by then.
constexpr int StageClosed = 99999;

constexpr quint16 RecordProtect = 0x0012;
constexpr quint16 Record1904 = 0x0022;
constexpr quint16 RecordPrintGridLines = 0x002B;

// A cell names its style in six bits; the value 63 would mean "see the IXFE record".
constexpr int MaxCellStyles = 63;

} // namespace

ExcelWriter::ExcelWriter() = default;

ExcelWriter::~ExcelWriter() = default;

void ExcelWriter::CreateFile(const QString& path)
{
    checkSequence(StageNew, sequence);
    auto file = std::make_unique<QSaveFile>(path);
    // When opening fails, the save file dies with this scope and the writer keeps no file.
    if (path.isEmpty() || !file->open(QIODevice::WriteOnly))
        throw xlsFileNotCreated();
    // Only this path sets m_ownedFile, so only a file the writer opened itself is committed by
    // CloseFile.
    m_ownedFile = std::move(file);
    openStream(m_ownedFile.get());
}

void ExcelWriter::CreateFile(QIODevice* file)
{
    checkSequence(StageNew, sequence);
    if (!file)
        throw xlsFileNotCreated();
    // A device that is already open is taken as it is, without truncation. One that was opened
    // read-only fails the check below.
    if (!file->isOpen() && !file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw xlsFileNotCreated();
    if (!file->isWritable())
        throw xlsFileNotCreated();
    openStream(file);
}

void ExcelWriter::openStream(QIODevice* file)
{
    bStream = std::make_unique<ExcelRecordStream>(file);
    bStream->writeBof();
    // Without it readers guess the code page, and some refuse every text outside ASCII.
    bStream->writeCodePage(ExcelRecordStream::CodePageWindowsLatin1);
    // Moves from StageNew to StageBegun: settings are now accepted, and a second CreateFile is out
    // of sequence.
    sequence += 1;
}

void ExcelWriter::CloseFile()
{
    checkSequence(StageClosed, sequence);
    sequence = StageClosed;
    checkStream();
    bStream->writeEof();
    const bool flushed = bStream->flush();
    // The reason is taken from the stream before the stream is released. Releasing the stream
    // before the owned file also keeps the order that the file needs.
    const QString reason = bStream->writeErrorString();
    bStream.reset();
    if (!flushed) {
        m_ownedFile.reset(); // not committed: an existing file stays as it was
        throw xlsWriteException(reason);
    }
    // Only a file opened by path is committed; QSaveFile's commit puts the finished worksheet over
    // any existing file.
    if (m_ownedFile) {
        WriteFailure::begin();
        const bool committed = m_ownedFile->commit();
        const QString commitReason = committed ? QString() : WriteFailure::reason(*m_ownedFile);
        m_ownedFile.reset();
        if (!committed)
            throw xlsWriteException(commitReason);
    }
}

void ExcelWriter::WriteValue(int valueType, int fontAndFormat, int alignment, int protection,
    int bordersAndShading, int row, int column, const QVariant& value)
{
    checkSequence(StageCells, sequence);
    checkStream();
    // The stage moves to cells before the checks below, so even a refused cell ends the settings
    // stage.
    sequence = StageCells;
    if (row < 1 || row > MaxRow)
        throw xlsRowRangeException();
    if (column < 1 || column > MaxColumn)
        throw xlsColRangeException();
    if (valueType < xlsInteger || valueType > xlsFormula)
        throw xlsUnsupportedTypeException();
    // Once the output refuses bytes, the cells after would be lost as well.
    if (bStream->hasWriteError())
        throw xlsWriteException(bStream->writeErrorString());

    ExcelRecordStream::CellAttributes attributes;
    attributes.protectionAndStyle = quint8(protection);
    attributes.fontAndFormat = quint8(fontAndFormat);
    // Alignment (0..4) and borders and shading (0x08..0x80) use separate bits, so their sum is
    // their union. Example: right align 3 plus left border 0x08 gives 0x0B.
    attributes.alignmentAndBorders = quint8(alignment + bordersAndShading);
    // A cell whose three bytes equal a declared style gets that style's index in the low six bits
    // of its first byte, and its locked and hidden bits are kept. Example: the exporter's style 1
    // is font 1 (0x40), right align 3 and normal protection. A heading cell with the same values
    // gets protectionAndStyle 0 | 1 = 1.
    for (qsizetype i = 0; i < m_cellStyles.size(); ++i) {
        const CellStyle& style = m_cellStyles[i];
        if (style.protection == attributes.protectionAndStyle
            && style.fontAndFormat == attributes.fontAndFormat
            && style.alignmentAndBorders == attributes.alignmentAndBorders) {
            attributes.protectionAndStyle = quint8((protection & 0xC0) | int(i));
            break;
        }
    }

    // Callers count from 1 and the file counts from 0, so row 1, column 1 is stored as 0, 0.
    const auto fileRow = quint16(row - 1);
    const auto fileColumn = quint16(column - 1);
    switch (valueType) {
    case xlsInteger: {
        const qlonglong number = value.toLongLong();
        // The INTEGER record holds an unsigned 16-bit value, so negative values and values past
        // 65535 are refused instead of wrapped.
        if (number < 0 || number > 65535)
            throw xlsIntegerValueException();
        bStream->writeInteger(fileRow, fileColumn, attributes, quint16(number));
        break;
    }
    case xlsNumber:
        bStream->writeNumber(fileRow, fileColumn, attributes, value.toDouble());
        break;
    case xlsText:
        bStream->writeLabel(fileRow, fileColumn, attributes, value.toString());
        break;
    default: // xlsFormula: formulas are not written
        break;
    }
}

void ExcelWriter::SetMargin(int selector, double inches)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    // An unknown selector is ignored without raising, unlike a bad cell position.
    if (selector < xlsLeftMargin || selector > xlsBottomMargin)
        return;
    bStream->writeMargin(quint16(selector), inches);
}

void ExcelWriter::SetColumnWidth(int firstColumn, int lastColumn, int width)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    // Columns outside 1..MaxColumn are ignored without raising.
    if (firstColumn < 1 || firstColumn > MaxColumn || lastColumn < 1 || lastColumn > MaxColumn)
        return;
    bStream->writeColumnWidth(quint8(firstColumn - 1), quint8(lastColumn - 1), quint16(width));
}

void ExcelWriter::SetFont(const QString& name, int height, int attributes)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    // Heights are given in points and stored in twips, 1/20 of a point: 14 becomes 280.
    bStream->writeFont(quint16(height * 20), quint8(attributes), name);
}

int ExcelWriter::AddCellStyle(int fontAndFormat, int alignment, int protection, int bordersAndShading)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    // A cell can name 63 styles, indices 0 to 62; the 64th declaration raises.
    if (m_cellStyles.size() >= MaxCellStyles)
        throw xlsUnsupportedTypeException();
    const CellStyle style { quint8(protection), quint8(fontAndFormat),
        quint8(alignment + bordersAndShading) };
    // The XF record splits the font-and-format byte. Its two high bits give the font index (0x40
    // gives font 1), and its low six bits, with the protection bits above them, form the third
    // byte.
    bStream->writeXf(quint8((style.fontAndFormat >> 6) & 0x03),
        quint8((style.fontAndFormat & 0x3F) | (style.protection & 0xC0)), style.alignmentAndBorders);
    m_cellStyles.append(style);
    // Styles are numbered from 0 in declaration order, matching the index WriteValue puts into a
    // matching cell.
    return int(m_cellStyles.size() - 1);
}

void ExcelWriter::SetHeader(const QString& text)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    bStream->writeHeader(text);
}

void ExcelWriter::SetFooter(const QString& text)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    bStream->writeFooter(text);
}

void ExcelWriter::PrintGridLines(bool on)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    bStream->writeFlag(RecordPrintGridLines, on);
}

void ExcelWriter::ProtectSpreadsheet(bool on)
{
    checkSequence(StageProtect, sequence);
    checkStream();
    // Allowed up to StageProtect, so unlike the other settings it may follow the cells.
    bStream->writeFlag(RecordProtect, on);
}

void ExcelWriter::Set1904DateFormat(bool on)
{
    checkSequence(StageBegun, sequence);
    checkStream();
    bStream->writeFlag(Record1904, on);
}

void ExcelWriter::checkSequence(int requiredStage, int currentStage) const
{
    // Stages only grow, so a required stage below the current one means the writer has already
    // moved past this operation.
    if (requiredStage < currentStage)
        throw xlsOutOfSequence();
}

void ExcelWriter::checkStream() const
{
    if (!bStream)
        throw xlsFileNotOpen();
}
