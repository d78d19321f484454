/*
 * Checks the file-type registry: registering fills it with six types in a fixed order, lookups by
 * name find them and an unknown name gives null. Each type also yields a dialog name filter and
 * matches file names by extension.
 */
#include "app/FileTypes.h"

#include <gtest/gtest.h>

TEST(FileTypes, RegistersTheSixTypesInOrderAndFindsThemByName)
{
    FileTypes::registerAll();
    const QStringList expected { "text", "special/any", "application/dbfsource", "application/msexcel",
        "text/TigerMailbox", "special/folder" };
    QStringList names;
    for (const FileType& type : FileTypes::all())
        names.append(type.name);
    EXPECT_EQ(names, expected);

    ASSERT_NE(FileTypes::byName("special/any"), nullptr);
    EXPECT_EQ(FileTypes::byName("text/TigerMailbox")->extensions, QStringLiteral(".elmx"));
    EXPECT_EQ(FileTypes::byName("application/msexcel")->macCreator, QStringLiteral("XCEL"));
    EXPECT_EQ(FileTypes::byName("no/such"), nullptr);
}

TEST(FileTypes, GivesDialogFiltersAndMatchesNames)
{
    EXPECT_EQ(FileTypes::pApplicationMsexcel().nameFilter(), QStringLiteral("application/msexcel (*.xls)"));
    EXPECT_EQ(FileTypes::pSpecialAny().nameFilter(), QStringLiteral("special/any (*)"));
    // Extension matching ignores case: the registered extension is .xls, yet book.XLS matches.
    EXPECT_TRUE(FileTypes::pApplicationMsexcel().matches("book.XLS"));
    EXPECT_FALSE(FileTypes::pApplicationMsexcel().matches("book.csv"));
    EXPECT_TRUE(FileTypes::pSpecialAny().matches("anything"));
    EXPECT_TRUE(FileTypes::pApplicationDbfsource().matches("table.dbf"));
}
