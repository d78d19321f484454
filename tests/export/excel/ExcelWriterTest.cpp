/*
 * Tests ExcelWriter's stage rules and the bytes it emits. A writer starts without a file, and
 * CreateFile begins one with the BOF and code page records. Settings may follow until the first
 * cell; after that only cells and ProtectSpreadsheet are accepted. CloseFile ends the file with
 * EOF, and nothing after it is accepted. Misuse raises a typed exception and writes nothing. The
 * fixture's body helper strips the fixed start and end, so each test compares only what its own
 * calls added.
 */
#include "export/excel/ExcelWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What every file begins with: BOF, then CODEPAGE 1252.
const QByteArray Start = QByteArray::fromHex("09 00 04 00 02 00 10 00 42 00 02 00 E4 04");
const QByteArray End = QByteArray::fromHex("0A 00 00 00");

QByteArray hex(const char* bytes)
{
    return QByteArray::fromHex(bytes);
}

class ExcelWriterTest : public ::testing::Test
{
protected:
    // The buffer is handed over unopened, so CreateFile must open the device itself.
    void begin() { writer.CreateFile(&buffer); }
    /// Closes the file and returns what lies between the start records and EOF.
    QByteArray body()
    {
        writer.CloseFile();
        const QByteArray all = buffer.data();
        EXPECT_TRUE(all.startsWith(Start)) << all.toHex(' ').constData();
        EXPECT_TRUE(all.endsWith(End)) << all.toHex(' ').constData();
        return all.mid(Start.size(), all.size() - Start.size() - End.size());
    }
    void writeText(int row, int column, const QString& text)
    {
        // Writes a text cell with all attribute bytes zero; row and column are 1-based.
        writer.WriteValue(ExcelWriter::xlsText, 0, 0, 0, 0, row, column, text);
    }

    QBuffer buffer;
    ExcelWriter writer;
};

} // namespace

TEST_F(ExcelWriterTest, NewWriterRefusesRecordsUntilAFileIsOpen)
{
    EXPECT_THROW(writer.SetFont("Arial", 14, 0), xlsFileNotOpen);
    EXPECT_THROW(writeText(1, 1, "a"), xlsFileNotOpen);
    // The cell's stage was not entered: the file can still be begun, with settings.
    begin();
    writer.SetHeader("h");
    EXPECT_EQ(body(), hex("14 00 02 00 01 68"));
}

TEST_F(ExcelWriterTest, CloseFileWithoutAFileClosesTheWriterForGood)
{
    // Closing before any file exists fails and also ends the writer for good: a later CreateFile
    // is out of sequence and writes nothing.
    EXPECT_THROW(writer.CloseFile(), xlsFileNotOpen);
    EXPECT_THROW(writer.CreateFile(&buffer), xlsOutOfSequence);
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST_F(ExcelWriterTest, SecondCreateFileRaisesAndWritesNothing)
{
    begin();
    // The second call leaves the open file untouched, so closing still yields just the start and
    // EOF.
    EXPECT_THROW(writer.CreateFile(&buffer), xlsOutOfSequence);
    EXPECT_EQ(body(), QByteArray());
}

TEST_F(ExcelWriterTest, SettingsComeBeforeCellsButProtectionMayFollowThem)
{
    begin();
    // Even an empty text cell ends the settings stage.
    writeText(1, 1, "");
    EXPECT_THROW(writer.SetHeader("late"), xlsOutOfSequence);
    EXPECT_THROW(writer.SetFont("Arial", 10, 0), xlsOutOfSequence);
    EXPECT_THROW(writer.AddCellStyle(0, 0, 0, 0), xlsOutOfSequence);
    writer.ProtectSpreadsheet(true);
    EXPECT_EQ(body(), hex("04 00 08 00 00 00 00 00 00 00 00 00  12 00 02 00 01 00"));
}

TEST_F(ExcelWriterTest, AfterCloseFileOnlyAnotherCloseFileIsNotOpen)
{
    begin();
    // Once closed, every call but CloseFile is out of sequence. A second CloseFile reports no open
    // file, and the output stays exactly the start and EOF.
    writer.CloseFile();
    EXPECT_THROW(writeText(1, 1, "a"), xlsOutOfSequence);
    EXPECT_THROW(writer.ProtectSpreadsheet(true), xlsOutOfSequence);
    EXPECT_THROW(writer.CreateFile(&buffer), xlsOutOfSequence);
    EXPECT_THROW(writer.CloseFile(), xlsFileNotOpen);
    EXPECT_EQ(buffer.data(), Start + End);
}

TEST_F(ExcelWriterTest, CellsOutsideTheSheetRaiseAndStillEndTheSettings)
{
    struct RangeCase
    {
        int row;
        int column;
        bool rowFault;
    };
    // Rows run from 1 to 16384 and columns from 1 to 256. The row is checked first, so row 0 with
    // column 0 is a row fault.
    const RangeCase cases[] = { { 0, 1, true }, { 16385, 1, true }, { 65536, 1, true }, { 0, 0, true },
        { 1, 0, false }, { 1, 257, false }, { 1, 65536, false } };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        QBuffer out;
        ExcelWriter sheet;
        sheet.CreateFile(&out);
        if (c.rowFault)
            EXPECT_THROW(sheet.WriteValue(ExcelWriter::xlsText, 0, 0, 0, 0, c.row, c.column, "x"),
                xlsRowRangeException);
        else
            EXPECT_THROW(sheet.WriteValue(ExcelWriter::xlsText, 0, 0, 0, 0, c.row, c.column, "x"),
                xlsColRangeException);
        // A rejected cell still moves the writer past the settings stage, yet writes nothing, so
        // closing gives only the start and EOF.
        EXPECT_THROW(sheet.SetFont("Arial", 10, 0), xlsOutOfSequence);
        sheet.CloseFile();
        EXPECT_EQ(out.data(), Start + End);
    }
}

TEST_F(ExcelWriterTest, WritesTheLastRowAndColumnOfTheSheet)
{
    begin();
    // Row 16384 and column 256 are the last cell the range checks accept.
    writeText(16384, 256, "z");
    EXPECT_EQ(body(), hex("04 00 09 00 FF 3F FF 00 00 00 00 01 7A"));
}

TEST_F(ExcelWriterTest, IntegerCellsHoldZeroTo65535)
{
    begin();
    writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 3, 2, 1000);
    writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 1, 1, 0);
    writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 1, 1, 65535);
    // Values outside 0 to 65535 raise and add no record.
    EXPECT_THROW(writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 1, 1, -1), xlsIntegerValueException);
    EXPECT_THROW(
        writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 1, 1, 65536), xlsIntegerValueException);
    EXPECT_EQ(body(),
        hex("02 00 09 00 02 00 01 00 00 00 00 E8 03"
            "02 00 09 00 00 00 00 00 00 00 00 00 00"
            "02 00 09 00 00 00 00 00 00 00 00 FF FF"));
}

TEST_F(ExcelWriterTest, NumberCellsHoldADouble)
{
    begin();
    writer.WriteValue(ExcelWriter::xlsNumber, 0, 0, 0, 0, 3, 2, 1.5);
    EXPECT_EQ(body(), hex("03 00 0F 00 02 00 01 00 00 00 00 00 00 00 00 00 00 F8 3F"));
}

TEST_F(ExcelWriterTest, FormulasAreSkippedAndUnknownTypesRaiseAfterTheRangeTests)
{
    begin();
    // A formula cell is accepted and writes nothing. An unknown type raises only when row and
    // column pass: with row 0 or column 300 the range exception wins, even for an integer that is
    // itself out of range.
    writer.WriteValue(ExcelWriter::xlsFormula, 0, 0, 0, 0, 1, 1, "=1+1");
    EXPECT_THROW(writer.WriteValue(4, 0, 0, 0, 0, 1, 1, "x"), xlsUnsupportedTypeException);
    EXPECT_THROW(writer.WriteValue(-1, 0, 0, 0, 0, 1, 1, "x"), xlsUnsupportedTypeException);
    EXPECT_THROW(writer.WriteValue(4, 0, 0, 0, 0, 0, 1, "x"), xlsRowRangeException);
    EXPECT_THROW(writer.WriteValue(ExcelWriter::xlsInteger, 0, 0, 0, 0, 1, 300, -5), xlsColRangeException);
    EXPECT_EQ(body(), QByteArray());
}

TEST_F(ExcelWriterTest, TextCellCarriesTheAttributeBytesAsGiven)
{
    begin();
    writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign,
        ExcelWriter::xlsNormal, 0, 1, 1, "Title");
    writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont3, ExcelWriter::xlsCentreAlign,
        ExcelWriter::xlsLocked, ExcelWriter::xlsBottomBorder, 2, 1, "");
    EXPECT_EQ(body(),
        hex("04 00 0D 00 00 00 00 00 00 40 03 05 54 69 74 6C 65"
            "04 00 08 00 01 00 00 00 40 C0 42 00"));
}

TEST_F(ExcelWriterTest, CellsNameTheStyleDeclaredForTheirAttributes)
{
    begin();
    writer.SetFont("Arial", 14, ExcelWriter::xlsNoFormat);
    writer.SetFont("Arial", 14, ExcelWriter::xlsBold);
    EXPECT_EQ(
        writer.AddCellStyle(ExcelWriter::xlsFont0, ExcelWriter::xlsRightAlign, ExcelWriter::xlsNormal, 0), 0);
    EXPECT_EQ(
        writer.AddCellStyle(ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign, ExcelWriter::xlsLocked, 0), 1);
    writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign,
        ExcelWriter::xlsLocked, 0, 1, 1, "a");
    writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont0, ExcelWriter::xlsRightAlign,
        ExcelWriter::xlsNormal, 0, 2, 1, "b");
    // No style was declared for these attributes: the bytes stay as given.
    writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont0, ExcelWriter::xlsLeftAlign,
        ExcelWriter::xlsNormal, 0, 3, 1, "c");
    EXPECT_EQ(body(),
        hex("31 00 0A 00 18 01 00 00 05 41 72 69 61 6C"
            "31 00 0A 00 18 01 01 00 05 41 72 69 61 6C"
            "43 00 04 00 00 00 00 03"
            "43 00 04 00 01 00 40 03"
            "04 00 09 00 00 00 00 00 41 40 03 01 61"
            "04 00 09 00 01 00 00 00 00 00 03 01 62"
            "04 00 09 00 02 00 00 00 00 00 01 01 63"));
}

TEST_F(ExcelWriterTest, WritesEachSettingRecord)
{
    begin();
    // An unknown margin code writes nothing, and so do column ranges that start at 0 or end past
    // 256, leaving one margin record and one width record. SetColumnWidth(1, 3, ...) yields the
    // same bytes as the stream's writeColumnWidth(0, 2, ...), so the writer turns its 1-based
    // columns into 0-based ones.
    writer.SetMargin(ExcelWriter::xlsLeftMargin, 0.75);
    writer.SetMargin(42, 1.0);
    writer.SetColumnWidth(1, 3, 2560);
    writer.SetColumnWidth(0, 3, 2560);
    writer.SetColumnWidth(1, 257, 2560);
    writer.SetHeader("Header");
    writer.SetFooter("Footer");
    writer.PrintGridLines(true);
    writer.Set1904DateFormat(false);
    writer.ProtectSpreadsheet(false);
    EXPECT_EQ(body(),
        hex("26 00 08 00 00 00 00 00 00 00 E8 3F"
            "24 00 04 00 00 02 00 0A"
            "14 00 07 00 06 48 65 61 64 65 72"
            "15 00 07 00 06 46 6F 6F 74 65 72"
            "2B 00 02 00 01 00"
            "22 00 02 00 00 00"
            "12 00 02 00 00 00"));
}

TEST(ExcelWriterFile, ReplacesALongerFileEntirely)
{
    // Creating by path truncates: the 1000-byte file ends up holding only the start and EOF.
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.xls");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();

    ExcelWriter writer;
    writer.CreateFile(path);
    writer.CloseFile();

    QFile result(path);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), Start + End);
}

TEST(ExcelWriterFile, DiscardedWriterLeavesAnExistingFileAlone)
{
    // A writer dropped without CloseFile leaves the existing file as it was, so the unfinished
    // sheet never reaches the path.
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.xls");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        ExcelWriter writer;
        writer.CreateFile(path);
        writer.SetHeader("unfinished");
    }
    QFile result(path);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("old"));
}

TEST(ExcelWriterFile, FileInAMissingFolderIsNotCreatedAndTheWriterMayTryAgain)
{
    QTemporaryDir dir;
    ExcelWriter writer;
    // A missing folder, an empty path and a null device each raise xlsFileNotCreated. The writer
    // stays in its no-file state: SetHeader still reports no open file, and a later CreateFile
    // succeeds.
    EXPECT_THROW(writer.CreateFile(dir.filePath("missing/sheet.xls")), xlsFileNotCreated);
    EXPECT_THROW(writer.CreateFile(QString()), xlsFileNotCreated);
    EXPECT_THROW(writer.CreateFile(static_cast<QIODevice*>(nullptr)), xlsFileNotCreated);
    EXPECT_THROW(writer.SetHeader("h"), xlsFileNotOpen);
    writer.CreateFile(dir.filePath("sheet.xls"));
    writer.CloseFile();
    EXPECT_TRUE(QFile::exists(dir.filePath("sheet.xls")));
}

TEST_F(ExcelWriterTest, CloseFileRaisesTheReasonOfAFailedWrite)
{
    QFile full("/dev/full");
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full accepts the open but refuses writes. The cell's bytes fail no later than
    // CloseFile, which raises with the system's reason.
    writer.CreateFile(&full);
    writer.WriteValue(ExcelWriter::xlsText, 0, 0, 0, 0, 1, 1, QStringLiteral("cell"));
    try {
        writer.CloseFile();
        ADD_FAILURE() << "no exception";
    } catch (const xlsWriteException& e) {
        EXPECT_EQ(e.reason().toStdString(), "No space left on device");
    }
}
