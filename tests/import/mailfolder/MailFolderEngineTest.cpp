/*
 * Runs the importer's mail folder test job end to end on a temporary folder and checks the
 * records, headings, summary text and progress signals it produces. The job runs asynchronously:
 * runMailFolderTest sets the source path and job, calls Run, and waits up to 20 seconds for
 * testFinished, so every check after it sees a finished scan.
 */
#include "import/QuABImporter.h"

#include "MailFolderTestSupport.h"
#include "TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void runMailFolderTest(QuABImporter& engine, const QString& source)
{
    QSignalSpy finished(&engine, &QuABImporter::testFinished);
    engine.SetSimpleTigerMailboxInFile(source);
    engine.SetJob(QuABImporter::JobTestMailFolder);
    engine.Run();
    // ASSERT inside a void helper only ends the helper, so a timeout still lets the caller's
    // checks run and fail.
    ASSERT_TRUE(finished.wait(20000));
}

} // namespace

TEST(QuABImporterMailFolder, Job4ScansTheChosenHeadersAndAPlainFileLeavesNoRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString message = dir.filePath(QStringLiteral("a.emlx"));
    ASSERT_TRUE(writeTestFile(message,
        "From: \"Smith, Ann\" <ann@example.org>\r\n"
        "To: bob@example.org (Bob Lee),\r\n cal@example.org\r\n"
        "Cc: dan@example.org\r\n"
        "\r\n"
        "To: body@example.org\r\n"));

    QuABImporter engine(static_cast<AddressBook*>(nullptr), nullptr);
    // Only From and To are scanned, so the Cc line adds nothing, and the To line after the empty
    // line belongs to the body and is never read.
    engine.SetProperty(QStringLiteral("scanFrom"), true);
    engine.SetProperty(QStringLiteral("scanTo"), true);
    engine.SetProperty(QStringLiteral("scanCC"), false);
    engine.SetProperty(QStringLiteral("scanOther"), false);
    QSignalSpy shown(&engine, &QuABImporter::testProgressShown);
    QSignalSpy closed(&engine, &QuABImporter::testProgressClosed);

    runMailFolderTest(engine, dir.path());

    // Columns per row: first name, last name, full name, bare address, and the item as written;
    // the folded To line gives two rows.
    const QList<QStringList> expected = {
        { "Smith,", "Ann", "Smith, Ann", "ann@example.org", "\"Smith, Ann\" <ann@example.org>" },
        { "Bob", "Lee", "Bob Lee", "bob@example.org", "bob@example.org (Bob Lee)" },
        { "", "", "", "cal@example.org", "cal@example.org" },
    };
    EXPECT_EQ(rowsOf(engine.GetAllData()->records), expected);
    EXPECT_EQ(engine.GetRecordInfoString(), QStringLiteral("3 email addresses."));
    ASSERT_TRUE(engine.GetDataHeading());
    EXPECT_EQ(engine.GetDataHeading()->items(),
        QStringList({ "First Name", "Name", "Full Name", "Address", "Original Address" }));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    // A plain file chosen as the mail source leaves nothing of the folder to import.
    runMailFolderTest(engine, message);
    // Pointing the same engine at a file replaces the earlier three records with none.
    EXPECT_EQ(engine.GetNrOfRecords(), 0);
    EXPECT_EQ(engine.GetRecordInfoString(), QStringLiteral("-"));
}
