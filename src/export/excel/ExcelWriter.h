#pragma once

#include "export/excel/ExcelWriterExceptions.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class ExcelRecordStream;
class QIODevice;
class QSaveFile;

/// Writes one BIFF2 worksheet (the format of Excel 2.x), one record at a time as the caller
/// asks: CreateFile, then settings (fonts, cell styles, page header and footer, ...), then
/// cells, then CloseFile. It enforces that order and raises one of the types of
/// ExcelWriterExceptions.h for every misuse and every value it cannot store; a raising
/// operation writes no byte. A writer serves one file; a new file takes a new writer.
///
/// Every file starts with a CODEPAGE record for Windows Latin 1, in which all texts are
/// written. Readers take a cell's font and alignment from the cell style (XF record) that the
/// cell names, so a caller that wants them honoured declares each style with AddCellStyle
/// after its fonts; a cell whose attributes match a declared style names it.
///
/// Not thread-safe: one caller, one thread.
class ExcelWriter
{
public:
    // Value types of WriteValue.
    static constexpr int xlsInteger = 0;
    static constexpr int xlsNumber = 1;
    static constexpr int xlsText = 2;
    static constexpr int xlsFormula = 3; // nothing is written
    // Alignments; borders and shading add to them.
    static constexpr int xlsGeneralAlign = 0;
    static constexpr int xlsLeftAlign = 1;
    static constexpr int xlsCentreAlign = 2;
    static constexpr int xlsRightAlign = 3;
    static constexpr int xlsFillCell = 4;
    static constexpr int xlsLeftBorder = 0x08;
    static constexpr int xlsRightBorder = 0x10;
    static constexpr int xlsTopBorder = 0x20;
    static constexpr int xlsBottomBorder = 0x40;
    static constexpr int xlsShaded = 0x80;
    // Font index of a cell, in the two high bits of its font-and-format byte.
    static constexpr int xlsFont0 = 0;
    static constexpr int xlsFont1 = 0x40;
    static constexpr int xlsFont2 = 0x80;
    static constexpr int xlsFont3 = 0xC0;
    // Protection of a cell.
    static constexpr int xlsNormal = 0;
    static constexpr int xlsLocked = 0x40;
    static constexpr int xlsHidden = 0x80;
    // Margin selectors; each is also its record's type.
    static constexpr int xlsLeftMargin = 0x26;
    static constexpr int xlsRightMargin = 0x27;
    static constexpr int xlsTopMargin = 0x28;
    static constexpr int xlsBottomMargin = 0x29;
    // Font attributes; they add up.
    static constexpr int xlsNoFormat = 0;
    static constexpr int xlsBold = 1;
    static constexpr int xlsItalic = 2;
    static constexpr int xlsUnderline = 4;
    static constexpr int xlsStrikeout = 8;

    // The row field has 16 bits, but readers disagree beyond row 16384: xlrd refuses such a
    // cell and Gnumeric stops there and calls the file corrupted, while LibreOffice reads all
    // 65536 rows. The sheet stops where every reader follows.
    static constexpr int MaxRow = 16384;
    static constexpr int MaxColumn = 256;

    ExcelWriter();
    /// Releases the output without an EOF record; a file opened by path is not created.
    ~ExcelWriter();
    ExcelWriter(const ExcelWriter&) = delete;
    ExcelWriter& operator=(const ExcelWriter&) = delete;

    /// Writes to a new temporary file beside \a path, which CloseFile puts in place of \a path,
    /// so an existing file stays whole until the worksheet is complete.
    void CreateFile(const QString& path);
    /// Writes to \a file, opening it (write-only, truncated) when it is not open yet. The
    /// caller keeps ownership: CloseFile flushes the records but leaves the device open.
    void CreateFile(QIODevice* file);
    /// Ends the file with EOF and hands on the last records. Raises xlsWriteException when the
    /// output took fewer bytes than it was given, then or at any write before.
    void CloseFile();
    /// One cell at \a row (1..MaxRow), \a column (1..MaxColumn). \a value is converted to
    /// the value type.
    void WriteValue(int valueType, int fontAndFormat, int alignment, int protection, int bordersAndShading,
        int row, int column, const QVariant& value);
    void SetMargin(int selector, double inches);
    void SetColumnWidth(int firstColumn, int lastColumn, int width);
    /// Fonts are numbered from 0 in the order of these calls; a cell refers to 0 to 3.
    void SetFont(const QString& name, int height, int attributes);
    /// Declares a cell style (one XF record) and returns its index. Cells written with the
    /// same four attributes name it. Call after the fonts, before the first cell.
    int AddCellStyle(int fontAndFormat, int alignment, int protection, int bordersAndShading);
    void SetHeader(const QString& text);
    void SetFooter(const QString& text);
    void PrintGridLines(bool on);
    void ProtectSpreadsheet(bool on);
    void Set1904DateFormat(bool on);

private:
    struct CellStyle
    {
        quint8 protection;
        quint8 fontAndFormat;
        quint8 alignmentAndBorders;
    };

    void checkSequence(int requiredStage, int currentStage) const;
    void checkStream() const;
    void openStream(QIODevice* file);

    // The owned file must outlive the stream, which flushes into it when released.
    std::unique_ptr<QSaveFile> m_ownedFile;
    std::unique_ptr<ExcelRecordStream> bStream;
    qint32 sequence = 0;
    QList<CellStyle> m_cellStyles;
};
