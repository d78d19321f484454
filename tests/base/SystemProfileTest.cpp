/*
 * Tests the system profile text: six sections with their headers between empty lines, the
 * alternative lines chosen when a fact is missing or false, and digit grouping of the memory
 * figure across the whole 64-bit range. A live query of this machine is checked too. The sample
 * fills every field with fixed values so that the full text can be compared exactly.
 */
#include "base/SystemProfile.h"

#include "addressbook/AddressBook.h"

#include "TempXdgDirs.h"

#include <QHostInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

SystemProfile sample()
{
    // Every field gets a fixed value, and each one appears somewhere in the expected text below.
    SystemProfile p;
    p.majorVersion = 1;
    p.minorVersion = 2;
    p.bugVersion = 3;
    p.nonReleaseVersion = 45;
    p.stageCode = 3;
    p.commandLine = QStringLiteral("/opt/contaflux/bin/contaflux -x");
    p.executableDisplayName = QStringLiteral("Contaflux");
    p.executableName = QStringLiteral("contaflux");
    p.executablePath = QStringLiteral("/opt/contaflux/bin/contaflux");
    p.longVersion = QStringLiteral("Contaflux 1.2.3 (build 45)");
    p.shortVersion = QStringLiteral("1.2.3");
    p.packageInfo = QStringLiteral("contaflux");
    p.regionCode = 0;
    p.hasMenuBar = true;
    // 812 is the object count and 1234567 the memory used, which the text shows grouped as
    // 1,234,567.
    p.runtime = SystemProfile::Runtime { 812, 1234567 };
    p.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    p.executableFormat = QStringLiteral("ELF");
    p.userInterface = QStringLiteral("Qt 6.4.2 xcb");
    p.hasGui = true;
    p.cpu = QStringLiteral("x86_64");
    p.keyboardScript = 7;
    p.nicCount = 2;
    p.serialCount = 4;
    p.pppStatus = 0;
    p.mediaAccess = true;
    p.osSpecificSection = QStringLiteral("Linux specific");
    p.hasAddressBook = true;
    return p;
}

} // namespace

TEST(SystemProfile, LaysOutSixSectionsEachHeaderBetweenEmptyLines)
{
    // The version line shows major and minor as 1.2 and puts the bug, non-release and stage
    // numbers in brackets. App Locale shows EN although no field here sets it. Runtime Mode
    // appears twice, first with the executable format and then with the user interface. The last
    // header comes from osSpecificSection.
    const QString expected = QStringLiteral("\n"
                                            "- Application specific\n"
                                            "\n"
                                            "Version 1.2 [ BV : 3, NV : 45, SC : 3 ]\n"
                                            "Cmd : /opt/contaflux/bin/contaflux -x\n"
                                            "Executable Display Name : Contaflux\n"
                                            "Executable Name : contaflux\n"
                                            "Executable Path : /opt/contaflux/bin/contaflux\n"
                                            "LongVersion : Contaflux 1.2.3 (build 45)\n"
                                            "Short Version : 1.2.3\n"
                                            "PackageInfo : contaflux\n"
                                            "Region Code : 0\n"
                                            "App Locale : EN\n"
                                            "Menu Bar : Defined\n"
                                            "\n"
                                            "- Application Runtime\n"
                                            "\n"
                                            "Object Count: 812\n"
                                            "Memory Used: 1,234,567\n"
                                            "\n"
                                            "- Operating System\n"
                                            "\n"
                                            "OS : Debian GNU/Linux 12 (bookworm)\n"
                                            "Runtime Mode : ELF\n"
                                            "Runtime Mode : Qt 6.4.2 xcb\n"
                                            "Has GUI : Yes\n"
                                            "CPU : x86_64\n"
                                            "Keyboard Script : 7\n"
                                            "\n"
                                            "- Network related\n"
                                            "\n"
                                            "NIC Count : 2\n"
                                            "Serial Count : 4\n"
                                            "PPP Status : 0\n"
                                            "\n"
                                            "- Quitcktime\n"
                                            "\n"
                                            "QT Access : OK\n"
                                            "\n"
                                            "- Linux specific\n"
                                            "\n"
                                            "Has Address Book : Yes\n");
    EXPECT_EQ(sample().text(), expected);
}

TEST(SystemProfile, MissingFactsSelectTheAlternativeLines)
{
    SystemProfile p = sample();
    p.hasMenuBar = false;
    // Without runtime facts, one line with two spaces before the colon replaces both runtime
    // lines.
    p.runtime.reset();
    p.hasGui = false;
    p.mediaAccess = false;
    p.hasAddressBook = false;
    p.longVersion.clear();
    const QString text = p.text();
    EXPECT_TRUE(text.contains(QStringLiteral("\nMenu Bar : Undefined\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n- Application Runtime\n\nRuntime  : Not defined\n\n- Operating")));
    EXPECT_FALSE(text.contains(QStringLiteral("Object Count")));
    EXPECT_FALSE(text.contains(QStringLiteral("Memory Used")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nHas GUI : No\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nQT Access : Failed\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nHas Address Book : No\n")));
    // An empty long version still gets its line, which ends in the space after the colon.
    EXPECT_TRUE(text.contains(QStringLiteral("\nLongVersion : \n")));

    // hasAddressBook has three states: true gives Yes, false gives No, and no value gives the
    // opening text.
    p.hasAddressBook.reset();
    EXPECT_TRUE(p.text().endsWith(QStringLiteral("\nHas Address Book : opening...\n")));
}

TEST(SystemProfile, MemoryFigureIsGroupedAndHoldsSixtyFourBits)
{
    // Commas separate groups of three digits from the right. Numbers below 1000 get none, and the
    // largest quint64, 2^64 − 1, still comes out whole.
    const struct
    {
        quint64 value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { 1234567, "1,234,567" },
        { 5000000000ULL, "5,000,000,000" },
        { 18446744073709551615ULL, "18,446,744,073,709,551,615" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SystemProfile::groupedNumber(c.value), QLatin1String(c.text));
    }
}

TEST(SystemProfile, QueriesThisMachineWithoutNamingItOnTheNetwork)
{
    TempXdgDirs xdg;
    // Nobody waits for the store here: until it is open, the profile says it is being opened.
    EXPECT_FALSE(SystemProfile::queryCore().hasAddressBook.has_value());
    AddressBook book(xdg.dataHome() + QStringLiteral("/contaflux/addressbook"));
    // The shared book is set through a static setter before queryCore and cleared right after,
    // because the local book goes out of scope at the end of the test.
    AddressBook::setShared(&book);
    const SystemProfile p = SystemProfile::queryCore();
    AddressBook::setShared(nullptr);
    ASSERT_TRUE(p.runtime.has_value()) << "/proc/self/statm is readable on Linux";
    EXPECT_GT(p.runtime->memoryUsed, 0u);
    EXPECT_EQ(p.cpu, QSysInfo::currentCpuArchitecture());
    EXPECT_EQ(p.osSpecificSection, QStringLiteral("Linux specific"));
    EXPECT_GE(p.nicCount, 1) << "the loopback interface at least";
    EXPECT_EQ(p.hasAddressBook, std::optional(true));

    const QString text = p.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n- Application specific\n\nVersion ")));
    const QString host = QHostInfo::localHostName();
    // The host name is checked only when it is longer than three characters, since a very short
    // name could turn up inside other words of the text.
    if (host.size() > 3) {
        EXPECT_FALSE(text.contains(host)) << qPrintable(text);
    }
}
