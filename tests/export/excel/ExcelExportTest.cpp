/*
 * Drives the exporter end to end. Each test calls DoExport on contacts built here, then checks
 * three things: the returned ExportResult, the trace in RecordingExportProgress, and the written
 * worksheet, read back as raw bytes and through readWithXlrd. The fixture gives every test its own
 * temporary folder and one exporter, which some tests call several times. The cancel, count and
 * rerun cases therefore rely on each export starting afresh. Failures are checked for their
 * message, for what they leave at the target, and for a progress dialog that still ends with
 * Close.
 */
#include "ExcelTestSupport.h"
#include "RecordingExportProgress.h"

#include "SmallFileSystem.h"
#include "TestFiles.h"
#include "export/excel/QuABExcelExporter.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every failure message in these tests starts with this text, followed by a space and then the
// reason.
const QString FailureText = QStringLiteral("Failed to create EXCEL file.");

// BOF, CODEPAGE, the plain and the bold font, their two cell styles, HEADER, FOOTER, 1904.
const QByteArray SheetStart = QByteArray::fromHex("09 00 04 00 02 00 10 00"
                                                  "42 00 02 00 E4 04"
                                                  "31 00 0A 00 18 01 00 00 05 41 72 69 61 6C"
                                                  "31 00 0A 00 18 01 01 00 05 41 72 69 61 6C"
                                                  "43 00 04 00 00 00 00 03"
                                                  "43 00 04 00 01 00 00 03"
                                                  "14 00 07 00 06 48 65 61 64 65 72"
                                                  "15 00 07 00 06 46 6F 6F 74 65 72"
                                                  "22 00 02 00 00 00");
// The first heading cell: bold style 1, font 1, right-aligned, "Title".
const QByteArray FirstHeadingCell = QByteArray::fromHex("04 00 0D 00 00 00 00 00 01 40 03 05 54 69 74 6C 65");

// Contacts are numbered from 1, so the data row at sheet row n holds "First n" in the cell at
// index 1. The cancel and overflow tests read the last row's name to learn how many rows were
// written.
QList<Contact> numberedContacts(int count)
{
    QList<Contact> contacts;
    contacts.reserve(count);
    for (int i = 1; i <= count; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("First %1").arg(i);
        contact.lastName = QStringLiteral("Last %1").arg(i);
        contacts.append(contact);
    }
    return contacts;
}

// One contact meant to reach every text path: Latin 1 letters, Cyrillic letters that code page
// 1252 lacks, the euro sign it has, a birthday the export reformats, and a note with a line break
// that runs past 255 characters.
Contact richContact()
{
    Contact c;
    c.title = "Dr.";
    c.firstName = QStringLiteral("J\u00FCrgen");
    c.lastName = QStringLiteral("M\u00FCller");
    c.companyName = QStringLiteral("\u0410\u043A\u043C\u0435 \u20AC GmbH");
    c.birthday = "1970-03-25";
    c.note = QString("first line\nsecond line, ") + QString(300, u'x');
    c.phones = { { "Home", "+49 30 1234" } };
    c.emails = { { "Work", "juergen@example.org" } };
    c.addresses = { { "Home", "Stra\u00DFe 1", "Berlin", "", "10115", "Germany", "", {}, {} } };
    return c;
}

class ExcelExportTest : public ::testing::Test
{
protected:
    // Files are named inside the test's own temporary folder, so a test starts with no target file
    // unless it writes one first.
    QString path(const QString& name = QStringLiteral("export.xls")) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QuABExcelExporter exporter;
    RecordingExportProgress progress;
};

} // namespace

TEST_F(ExcelExportTest, NoContactsGiveTheHeadingRowOnly)
{
    // An empty contact list still completes, and the file holds only the start records, the
    // heading row and EOF.
    const ExportResult result = exporter.DoExport({}, path(), progress);
    ASSERT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();

    const QByteArray bytes = readTestFile(path());
    EXPECT_EQ(bytes.left(SheetStart.size()).toHex(' '), SheetStart.toHex(' '));
    EXPECT_EQ(bytes.mid(SheetStart.size(), FirstHeadingCell.size()).toHex(' '), FirstHeadingCell.toHex(' '));
    EXPECT_EQ(bytes.right(4).toHex(' '), QByteArray("0a 00 00 00"));
    // The start, 34 heading cells of 12 bytes plus their texts (328 characters), and EOF.
    EXPECT_EQ(bytes.size(), SheetStart.size() + 34 * 12 + 328 + 4);

    // Row index 0 is the heading row. Its texts come back equal to fieldNames in order, so the
    // heading cells are the field names.
    const XlrdSheet sheet = readWithXlrd(path(), { 0 });
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rowCount, 1);
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0], exporter.fieldNames);
    EXPECT_TRUE(sheet.headingRowBold);
    EXPECT_TRUE(sheet.allRightAligned);
    EXPECT_EQ(sheet.fontNames, QStringList({ "Arial", "Arial" }));
    // 280 twentieths of a point is 14 points, for both the plain and the bold font.
    EXPECT_EQ(sheet.fontHeights, QList<int>({ 280, 280 }));
}

TEST_F(ExcelExportTest, ContactRowsReadBackInXlrdWithTheirLook)
{
    // These contacts land in sheet rows 1 and 2 in list order, under the heading row.
    const QList<Contact> contacts = { richContact(), numberedContacts(1).first() };
    const ExportResult result = exporter.DoExport(contacts, path(), progress);
    ASSERT_FALSE(result.isFailure()) << result.errorString().toStdString();

    const XlrdSheet sheet = readWithXlrd(path(), { 0, 1, 2 });
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rowCount, 3);
    EXPECT_EQ(sheet.columnCount, 34);
    EXPECT_TRUE(sheet.headingRowBold);
    EXPECT_TRUE(sheet.dataRowsPlain);
    EXPECT_TRUE(sheet.allRightAligned);
    ASSERT_EQ(sheet.rows.size(), 3);

    // Each cell holds its column's text, in code page 1252 with '?' for what it lacks, and at
    // most 255 characters.
    QStringList expected;
    // The expected row is built from the exporter's own values, so it follows whatever column
    // order fieldNames has. The Cyrillic letters are the only part of richContact outside code
    // page 1252, so they are the only characters swapped by hand.
    for (const QString& name : exporter.fieldNames) {
        QString value = exporter.GetValueForName(&contacts[0], name).left(255);
        value.replace(QRegularExpression("[\u0410-\u044F]"), "?");
        expected.append(value);
    }
    EXPECT_EQ(sheet.rows[1], expected);
    // Spot checks by column index: ü and ß survive as code page 1252 letters, and the euro sign is
    // kept while each of the four Cyrillic letters becomes '?'. The birthday comes back as
    // day.month.year, and the note of more than 300 characters is cut to 255.
    EXPECT_EQ(sheet.rows[1][3], QStringLiteral("M\u00FCller"));
    EXPECT_EQ(sheet.rows[1][6], QStringLiteral("???? \u20AC GmbH"));
    EXPECT_EQ(sheet.rows[1][13], QStringLiteral("Stra\u00DFe 1"));
    EXPECT_EQ(sheet.rows[1][31], "25.03.1970");
    EXPECT_EQ(sheet.rows[1][32].size(), 255);
    EXPECT_EQ(sheet.rows[2][1], "First 1");
}

TEST_F(ExcelExportTest, ReportsProgressEvery30ContactsInBothPhases)
{
    const ExportResult result = exporter.DoExport(numberedContacts(31), path(), progress);
    EXPECT_EQ(result.status(), ExportResult::Status::Completed);
    // With 31 contacts, each phase reports at 0 and checks IsCanceled, then reports and checks
    // again at 30. The 31st contact triggers no third report. SetMaximum takes the contact count,
    // and "Writing Data..." starts only after preparation ends.
    const QStringList expected = { "Show", "SetMaximum 31", "SetValue 0", "SetSucessCount 0",
        "SetText Preparing Data...", "SetValue 0", "SetSucessCount 0", "IsCanceled", "SetValue 30",
        "SetSucessCount 30", "IsCanceled", "SetText Writing Data...", "SetValue 0", "SetSucessCount 0",
        "IsCanceled", "SetValue 30", "SetSucessCount 30", "IsCanceled", "Close" };
    EXPECT_EQ(progress.calls(), expected);
}

TEST_F(ExcelExportTest, CancelKeepsAWholeSheetOfTheRowsWritten)
{
    struct CancelCase
    {
        const char* name;
        int contacts;
        int cancelFromQuery;
        int expectedDataRows;
    };
    // cancelFromQuery counts IsCanceled checks, which come at each multiple of 30 in each phase.
    // With 40 contacts, preparation checks at 0 and 30, so queries 1 and 2 cancel before any row
    // is written. With 70 contacts, preparation checks at 0, 30 and 60 and writing checks again at
    // 0, 30 and 60. Query 6 therefore stops at row index 60, with 60 rows written.
    const CancelCase cases[] = {
        { "at the first check while preparing", 40, 1, 0 },
        { "at contact 30 while preparing", 40, 2, 0 },
        { "at row index 60 while writing", 70, 6, 60 },
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingExportProgress cancelling;
        cancelling.cancelFromCheck(c.cancelFromQuery);
        const ExportResult result = exporter.DoExport(numberedContacts(c.contacts), path(), cancelling);
        EXPECT_EQ(result.status(), ExportResult::Status::Canceled);
        EXPECT_EQ(result.writtenCount(), c.expectedDataRows);
        EXPECT_EQ(cancelling.calls().last(), "Close");

        // Index -1 asks xlrd for the last row. Even a cancel before any data row must leave a
        // readable sheet holding the heading row.
        const XlrdSheet sheet = readWithXlrd(path(), { -1 });
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        EXPECT_EQ(sheet.rowCount, 1 + c.expectedDataRows);
        if (c.expectedDataRows > 0) {
            EXPECT_EQ(sheet.rows.value(0).value(1), QStringLiteral("First %1").arg(c.expectedDataRows));
        }
    }
}

TEST_F(ExcelExportTest, CountsTheWrittenContactsThatLostCharacters)
{
    // Contacts that lose a character: 3 (the letters after the hyphen), 35 (omega), 36 (the emoji
    // is character 255, so it is written as '?'), 37 (200 composed letters, then omega as
    // character 201) and 38. Contact 5 composes to a letter the code page has, and contact 20
    // loses its omega only to the cut. That gives 5 contacts for the whole export.
    QList<Contact> contacts = numberedContacts(40);
    contacts[3].lastName = QStringLiteral("Nowak-\u0141\u0105cka"); // no place in code page 1252
    contacts[5].lastName = QStringLiteral("Ren\u0065\u0301"); // decomposed: composes to one 0xE9
    contacts[35].note = QStringLiteral("\u03A9");
    // A cell keeps its first 255 characters, counted after composing; a letter past them isn't
    // written, so it isn't lost either.
    contacts[20].note = QString(255, u'a') + QStringLiteral("\u03A9");
    contacts[36].note = QString(254, u'a') + QStringLiteral("\U0001F600");
    contacts[37].note = QStringLiteral("e\u0301").repeated(200) + QStringLiteral("\u03A9");
    contacts[38].companyName = QStringLiteral("\u0090"); // a byte that code page 1252 leaves undefined
    struct Case
    {
        const char* name;
        int cancelFromCheck; // 0: none
        int written;
        int replaced;
    } cases[] = {
        { "whole export", 0, 40, 5 },
        { "cancelled at row 30", 4, 30, 1 },
    };
    // Cancelling at the fourth check stops after 30 rows. Of the lossy contacts only index 3 is
    // written then, so firstReplacedIndex is 3 in both cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingExportProgress counting;
        counting.cancelFromCheck(c.cancelFromCheck);
        const ExportResult result = exporter.DoExport(contacts, path(), counting);
        EXPECT_EQ(result.writtenCount(), c.written);
        EXPECT_EQ(result.replacedCount(), c.replaced);
        EXPECT_EQ(result.firstReplacedIndex(), 3);
    }
}

TEST_F(ExcelExportTest, CountsTheWrittenContactsWhoseTextsACellCuts)
{
    // Contacts 4 and 33 exceed 255 characters and are cut. Contact 6 is exactly 255 characters,
    // and contact 7 is 510 code units that compose to 255 characters, so neither counts. That
    // gives cutCount 2, with the first at index 4.
    QList<Contact> contacts = numberedContacts(40);
    contacts[4].note = QString(385, u'n');
    contacts[6].note = QString(255, u'n'); // fits
    contacts[7].note = QStringLiteral("e\u0301").repeated(255); // fits once composed
    contacts[33].companyName = QString(400, u'c');
    const ExportResult result = exporter.DoExport(contacts, path(), progress);
    ASSERT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();
    EXPECT_EQ(result.cutCount(), 2);
    EXPECT_EQ(result.firstCutIndex(), 4);
    // Sheet row 5 holds contact 4, one below the heading row.
    const XlrdSheet sheet = readWithXlrd(path(), { 5 });
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_TRUE(sheet.rows.value(0).contains(QString(255, u'n')))
        << "the cell keeps the first 255 characters";

    RecordingExportProgress canceling;
    canceling.cancelFromCheck(4); // stops after 30 rows: the second cut contact is not written
    const ExportResult canceled = exporter.DoExport(contacts, path(), canceling);
    EXPECT_EQ(canceled.cutCount(), 1);
}

TEST_F(ExcelExportTest, FillsTheSheetTo16384Rows)
{
    // 16383 contacts plus the heading row fill all 16384 rows, and the export still completes.
    const ExportResult result = exporter.DoExport(numberedContacts(16383), path(), progress);
    EXPECT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();
    const XlrdSheet sheet = readWithXlrd(path(), { -1 });
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rowCount, 16384);
    EXPECT_EQ(sheet.rows.value(0).value(1), "First 16383");
}

TEST_F(ExcelExportTest, MoreContactsThanRowsFailButKeepTheFullSheet)
{
    // One contact over the limit and far over it fail the same way. Each run writes its own file,
    // so neither run reads the other's output.
    for (int count : { 16384, 65536 }) {
        SCOPED_TRACE(count);
        const QString target = path(QStringLiteral("overflow-%1.xls").arg(count));
        RecordingExportProgress overflowProgress;
        const ExportResult result = exporter.DoExport(numberedContacts(count), target, overflowProgress);
        EXPECT_EQ(result.status(), ExportResult::Status::Failed);
        EXPECT_EQ(result.errorString(),
            FailureText + " A worksheet holds 16383 contacts; the contacts after them were not written.");
        // writtenCount reports the rows kept, not the contacts given.
        EXPECT_EQ(result.writtenCount(), 16383);
        EXPECT_EQ(overflowProgress.calls().last(), "Close");
        // The part that fits is kept, as a worksheet that ends properly.
        EXPECT_EQ(readTestFile(target).right(4).toHex(' '), QByteArray("0a 00 00 00"));
        const XlrdSheet sheet = readWithXlrd(target, { -1 });
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        EXPECT_EQ(sheet.rowCount, 16384);
        EXPECT_TRUE(sheet.headingRowBold);
        EXPECT_TRUE(sheet.dataRowsPlain);
        EXPECT_TRUE(sheet.allRightAligned);
        EXPECT_EQ(sheet.rows.value(0).value(1), "First 16383");
    }
}

TEST_F(ExcelExportTest, TargetThatCannotBeCreatedFailsWithoutAFile)
{
    // The missing subfolder makes creation fail before the preparation phase, so its text never
    // appears. The dialog is still shown and closed, and no file is left at the target.
    const QString target = dir.filePath("missing/export.xls");
    const ExportResult result = exporter.DoExport(numberedContacts(3), target, progress);
    EXPECT_EQ(result.status(), ExportResult::Status::Failed);
    EXPECT_TRUE(
        result.errorString().startsWith(FailureText + " The file \"" + target + "\" could not be created: "))
        << result.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(progress.calls().first(), "Show");
    EXPECT_EQ(progress.calls().last(), "Close");
    EXPECT_FALSE(progress.calls().contains("SetText Preparing Data..."));
}

TEST_F(ExcelExportTest, FailedExportLeavesAnExistingFileAsItWas)
{
    // A file already at the target must survive a failed export byte for byte.
    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("previous export");
    existing.close();

    // More columns than the sheet holds make the writer raise half-way through the headings.
    for (int i = 0; i < 300; ++i)
        exporter.fieldNames.append(QStringLiteral("Extra %1").arg(i));
    const ExportResult result = exporter.DoExport(numberedContacts(5), path(), progress);
    EXPECT_EQ(result.status(), ExportResult::Status::Failed);
    EXPECT_EQ(result.errorString().toStdString(),
        (FailureText + " The file \"" + path()
            + "\" could not be written: A worksheet holds at most 256 columns.")
            .toStdString());
    EXPECT_EQ(readTestFile(path()), QByteArray("previous export"));
    EXPECT_EQ(progress.calls().last(), "Close");
}

TEST_F(ExcelExportTest, AFullDiskGivesTheSystemsReason)
{
    // 64 * 1024 bytes cannot hold 5000 rows. The export must fail with the system's message and
    // leave no file at the target.
    const SmallFileSystem disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString target = disk.filePath("export.xls");
    const ExportResult result = exporter.DoExport(numberedContacts(5000), target, progress);
    ASSERT_EQ(result.status(), ExportResult::Status::Failed);
    EXPECT_EQ(result.errorString().toStdString(),
        (FailureText + " The file \"" + target + "\" could not be written: No space left on device")
            .toStdString());
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ExcelExportTest, AFullDeviceGivesTheSystemsReason)
{
    // Small sheets reach the device only as the file is closed, large ones on the way too.
    for (const int count : { 3, 5000 }) {
        SCOPED_TRACE(count);
        QFile full("/dev/full");
        if (!full.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "no /dev/full";
        // The device overload gets an already-open QFile. The message then names no file, only the
        // reason, and no contact counts as written.
        const ExportResult result = exporter.DoExport(numberedContacts(count), &full, progress);
        ASSERT_EQ(result.status(), ExportResult::Status::Failed);
        EXPECT_EQ(
            result.errorString().toStdString(), (FailureText + " No space left on device").toStdString());
        EXPECT_EQ(result.writtenCount(), 0);
    }
}

TEST_F(ExcelExportTest, ReplacesALongerFileAndCanExportAgain)
{
    // A 100000-byte file is replaced twice. A final size under 2000 bytes shows the old tail is
    // gone, and the second run shows the same exporter can export again.
    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(QByteArray(100000, 'x'));
    existing.close();

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RecordingExportProgress runProgress;
        EXPECT_EQ(exporter.DoExport(numberedContacts(run), path(), runProgress).status(),
            ExportResult::Status::Completed);
        const XlrdSheet sheet = readWithXlrd(path(), { -1 });
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        EXPECT_EQ(sheet.rowCount, 1 + run);
    }
    EXPECT_LT(readTestFile(path()).size(), 2000);
}

TEST_F(ExcelExportTest, WritesToADeviceTheSameBytesAsToAFile)
{
    const QList<Contact> contacts = { richContact() };
    ASSERT_FALSE(exporter.DoExport(contacts, path(), progress).isFailure());
    // The buffer is handed over unopened. Its bytes must match the file's exactly, so exporting to
    // a path and to a device give the same output.
    QBuffer buffer;
    ASSERT_FALSE(exporter.DoExport(contacts, &buffer, progress).isFailure());
    EXPECT_EQ(buffer.data(), readTestFile(path()));
}
