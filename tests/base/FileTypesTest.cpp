/*
 * Checks the file-type registry: the six types in order, lookup by name, dialog filters and
 * extension matching. Also checks that the desktop entry in the resources offers the program for
 * no MIME types while the save dialogs still know every type.
 */
#include "base/FileTypes.h"

#include <QFile>
#include <QHash>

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
    EXPECT_TRUE(FileTypes::pApplicationMsexcel().matches("book.XLS"));
    EXPECT_FALSE(FileTypes::pApplicationMsexcel().matches("book.csv"));
    EXPECT_TRUE(FileTypes::pSpecialAny().matches("anything"));
    EXPECT_TRUE(FileTypes::pApplicationDbfsource().matches("table.dbf"));
}

TEST(DesktopEntry, DeclaresNoFileTypesThatTheProgramCannotOpen)
{
    // The program opens no file named on its command line, so the desktop offers it for none.
    QFile file(QStringLiteral(APP_RESOURCES "/contaflux.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> keys;
    // Only lines with an equals sign after at least one character count, so the section header and
    // blank lines are skipped. A repeated key keeps its last value, because insert replaces.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("MimeType"))) << keys.value("MimeType").toStdString();
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), QStringLiteral("contaflux"));
    EXPECT_EQ(keys.value(QStringLiteral("Icon")), QStringLiteral("contaflux"));
    // The save dialogs still have every type.
    FileTypes::registerAll();
    EXPECT_EQ(FileTypes::all().size(), 6);
}
