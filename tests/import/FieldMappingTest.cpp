/*
 * Tests the steps that prepare an import before it runs: FieldMapping keys and their ordered
 * entries, QuABImporter's mapping calls built on them, and the sample lines the importer makes
 * from records for preview. The importer is built with a null AddressBook, since none of these
 * calls reach the book.
 */
#include "import/FieldMapping.h"
#include "import/DataSampleLine.h"
#include "import/QuABImporter.h"

#include "ImportTestSupport.h"

#include <gtest/gtest.h>

TEST(FieldMapping, KeysJoinCodeSlotAndLabel)
{
    // A key joins code, slot and label with "/", the same form the writer tests pass in.
    EXPECT_EQ(FieldMapping::key(8, 0, QStringLiteral("-")), QStringLiteral("8/0/-"));
    EXPECT_EQ(FieldMapping::key(16, 2, QStringLiteral("Mobile")), QStringLiteral("16/2/Mobile"));
    EXPECT_EQ(FieldMapping::key(18, 0, QStringLiteral("Home")), QStringLiteral("18/0/Home"));
}

TEST(FieldMapping, KeepsTheOrderEntriesCameInAndReplacesInPlace)
{
    FieldMapping mapping;
    mapping.set(QStringLiteral("16/1/Work"), 4);
    mapping.set(QStringLiteral("8/0/-"), 0);
    mapping.set(QStringLiteral("16/0/Home"), 3);
    // Setting an existing key again changes its column where it stands instead of moving it to the
    // end.
    mapping.set(QStringLiteral("16/1/Work"), 5);
    const QList<FieldMapping::Entry> expected {
        { QStringLiteral("16/1/Work"), 5 },
        { QStringLiteral("8/0/-"), 0 },
        { QStringLiteral("16/0/Home"), 3 },
    };
    EXPECT_EQ(mapping.entries(), expected);
}

TEST(QuABImporterMapping, NegativeColumnIsIgnoredAndOtherSlotsOrLabelsAddEntries)
{
    QuABImporter engine(static_cast<AddressBook*>(nullptr));
    engine.SetIn2OutMapping(2, 16, 0, QStringLiteral("Home"));
    // A negative column is ignored, so the earlier column 2 stays.
    engine.SetIn2OutMapping(-1, 16, 0, QStringLiteral("Home"));
    EXPECT_EQ(engine.fieldMapping().column(QStringLiteral("16/0/Home")), 2);

    // Column 7 replaces 2 for the same key, while a different slot or a different label makes a
    // new entry: three in all.
    engine.SetIn2OutMapping(7, 16, 0, QStringLiteral("Home"));
    engine.SetIn2OutMapping(8, 16, 1, QStringLiteral("Home"));
    engine.SetIn2OutMapping(9, 16, 0, QStringLiteral("Work"));
    EXPECT_EQ(engine.fieldMapping().count(), 3);
    EXPECT_EQ(engine.fieldMapping().column(QStringLiteral("16/0/Home")), 7);

    // BeginNewIn2OutMapping empties the mapping for a fresh start.
    engine.BeginNewIn2OutMapping();
    EXPECT_TRUE(engine.fieldMapping().isEmpty());
}

TEST(DataSampleLine, FormatsColumnNumberHeadingAndValue)
{
    const QString phone = QStringLiteral("Phone");
    const QString empty;
    struct Case
    {
        int column;
        const QString* heading;
        QString expected;
    };
    // Column numbers are zero-padded to three digits but never cut, so 1234 stays whole; a null
    // heading drops the " - " part, while an empty heading keeps it.
    const Case cases[] = {
        { 7, &phone, QStringLiteral("[007 - Phone]: 555-0100") },
        { 7, nullptr, QStringLiteral("[007]: 555-0100") },
        { 3, &empty, QStringLiteral("[003 - ]: 555-0100") },
        { 1234, nullptr, QStringLiteral("[1234]: 555-0100") },
        { 0, nullptr, QStringLiteral("[000]: 555-0100") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(DataSampleLine::format(c.column, c.heading, QStringLiteral("555-0100")), c.expected);
    }
}

TEST(QuABImporterSamples, HeadingsReachOnlyTheirColumnsAndBadIndexesGiveNull)
{
    QuABImporter engine(static_cast<AddressBook*>(nullptr));
    // Before any samples are added, every index gives null and the record count is zero.
    EXPECT_FALSE(engine.GetDataSample(0));
    EXPECT_EQ(engine.GetNrOfRecords(), 0);
    EXPECT_FALSE(engine.GetDataHeading());

    // The heading has two columns, so only columns 0 and 1 get a name and column 2 shows its
    // number alone; the empty record gives an empty sample.
    engine.AddDataSamplesAndHeader(
        { makeRecord({ QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("x") }),
            makeRecord({}) },
        makeRecord({ QStringLiteral("First"), QStringLiteral("Last") }));
    const QuStringListRef sample = engine.GetDataSample(0);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->items(),
        QStringList({ QStringLiteral("[000 - First]: Ann"), QStringLiteral("[001 - Last]: Smith"),
            QStringLiteral("[002]: x") }));
    ASSERT_TRUE(engine.GetDataSample(1));
    EXPECT_EQ(engine.GetDataSample(1)->UBound(), -1);
    // Index -1, and index 2 (past the two records), give null.
    EXPECT_FALSE(engine.GetDataSample(-1));
    EXPECT_FALSE(engine.GetDataSample(2));

    // A second call replaces the samples and the heading; with an empty heading, only numbers are
    // shown.
    engine.AddDataSamplesAndHeader({ makeRecord({ QStringLiteral("Ann") }) }, {});
    EXPECT_EQ(engine.GetDataSample(0)->items(), QStringList { QStringLiteral("[000]: Ann") });
}

TEST(QuABImporterSamples, ALineHoldsOnlyTheStartOfALongValueOrHeading)
{
    // A value of about four million characters: a sample line keeps only its first 300, in the
    // heading as well as in the value.
    const QString longText = QStringLiteral("Note ") + QString(4'000'000, QLatin1Char('x'));
    QuABImporter engine(static_cast<AddressBook*>(nullptr));
    engine.AddDataSamplesAndHeader({ makeRecord({ QStringLiteral("Ann"), longText, longText }) },
        makeRecord({ QStringLiteral("First"), longText }));
    const QuStringListRef sample = engine.GetDataSample(0);
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->UBound(), 2);
    EXPECT_EQ(sample->Item(0), QStringLiteral("[000 - First]: Ann"));
    // cut is exactly what the line must show, so a cut at any other length fails.
    const QString cut = longText.left(300);
    EXPECT_EQ(sample->Item(1), QStringLiteral("[001 - ") + cut + QStringLiteral("]: ") + cut);
    EXPECT_EQ(sample->Item(2), QStringLiteral("[002]: ") + cut);
    // The engine's own record stays whole.
    EXPECT_EQ(engine.GetRecordUsingIndex(0)->Item(1), longText);
}
