/*
 * Checks that compareVersion(published, installed) says whether a published version is newer than
 * the installed one. Each table row goes through expectComparisons, which lower-cases both sides
 * and compares the result with the row's expected flag. The tests cover worked examples, digit
 * runs taken as numbers of any length, blanks and empty values. They also check how splitVersion
 * cuts a version into parts and how getCharType types each part.
 */
#include "support/VersionComparison.h"
#include "VersionFileFixtures.h"

#include <gtest/gtest.h>

using namespace VersionComparison;

namespace {

// One table row: the version installed, the version published, and whether the published one
// counts as newer.
struct Comparison
{
    const char* installed;
    const char* published;
    bool newer;
};

// Runs every row on its own, so a failing row does not stop the others.
void expectComparisons(std::initializer_list<Comparison> cases)
{
    for (const Comparison& c : cases) {
        // Labels any failure with the row's versions, e.g. "1.2 -> 1.10".
        SCOPED_TRACE(std::string(c.installed) + " -> " + c.published);
        // The published version is the first argument, the reverse of the row's order.
        // Lower-casing both sides is why "1.0B2" against "1.0b2" is not newer.
        EXPECT_EQ(compareVersion(
                      QString::fromUtf8(c.published).toLower(), QString::fromUtf8(c.installed).toLower()),
            c.newer);
    }
}

} // namespace

// For example, "1.2" against "1.10" is newer because 10 and 2 are compared as numbers. "1.5"
// against "1.5.0" is newer because the extra part counts.
TEST(VersionComparison, KeepsEveryWorkedExample)
{
    expectComparisons({
        { "1.2", "1.10", true },
        { "1.10", "1.2", false },
        { "1.0", "1.0", false },
        { "2.0", "2.0.1", true },
        { "2.0.1", "2.0", false },
        { "1.5", "1.5.0", true },
        { "1.0b2", "1.0", true },
        { "1.0", "1.0b2", false },
        { "1.0", "1.0a", false },
        { "1.0b", "1.0b2", true },
        { "1.0b2", "1.0b3", true },
        { "1.0b2", "1.0rc1", true },
        { "1.1", "1.a", false },
        { "1.a", "1.1", true },
        { "1.5", "1..5", false },
        { "1.9.9", "2.0", true },
        { "1.1", "1.01", false },
        { "1.0B2", "1.0b2", false },
    });
}

TEST(VersionComparison, TakesEveryRunOfDigitsAsANumber)
{
    expectComparisons({
        // Zeros only: 1.0 and 1.00 are the same version, whichever side is installed.
        { "1.0", "1.00", false },
        { "1.00", "1.0", false },
        { "1.000", "1.0.1", true },
        // A run of several digits after the common parts is a number, so the longer is newer.
        { "1.0b", "1.0b10", true },
        { "1.0b10", "1.0b", false },
        { "1.0b", "1.0b12", true },
        { "3.", "3.10", true },
        { "3.10", "3.", false },
    });
}

// The numbers run past 32 and 64 bits. Leading zeros do not count, so 0000000000000000000000099
// equals 99 in both directions but is below 100.
TEST(VersionComparison, ComparesNumbersOfAnyLengthWithoutOverflow)
{
    expectComparisons({
        { "1.4294967295", "1.4294967296", true },
        { "1.4294967296", "1.4294967295", false },
        { "1.99999999999999999999999", "1.100000000000000000000000", true },
        { "1.100000000000000000000000", "1.99999999999999999999999", false },
        { "1.0000000000000000000000099", "1.99", false },
        { "1.99", "1.0000000000000000000000099", false },
        { "1.0000000000000000000000099", "1.100", true },
    });
}

// An empty published version is never newer. Against an empty installed one, "1.0" is newer.
TEST(VersionComparison, ValuesKeepTheirBlanksAndEmptyIsNotNewer)
{
    expectComparisons({
        { "1.5", " 1.6", false }, // the blank is text against the number 1
        { "1.5", "", false },
        { "", "1.0", true },
        { "1.5 beta", "1.5", true },
    });
}

// Digit runs and text runs each stay whole, while every period is its own part. An empty version
// gives one empty part.
TEST(VersionComparison, SplitsIntoRunsAndSinglePeriods)
{
    const struct
    {
        const char* version;
        QStringList parts;
    } cases[] = {
        { "1.10b2", { "1", ".", "10", "b", "2" } },
        { "1..5", { "1", ".", ".", "5" } },
        { "1.5 beta", { "1", ".", "5", " beta" } },
        { "2.0rc", { "2", ".", "0", "rc" } },
        { "", { "" } },
        { "..", { ".", "." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(splitVersion(QString::fromUtf8(c.version)), c.parts);
    }
}

// A whole part is typed at once. "00" and "0010" are Number, and an empty part is Text.
TEST(VersionComparison, TypesPartsAsPeriodNumberOrText)
{
    EXPECT_EQ(getCharType(u"."), Period);
    EXPECT_EQ(getCharType(u"0"), Number);
    EXPECT_EQ(getCharType(u"00"), Number);
    EXPECT_EQ(getCharType(u"0010"), Number);
    EXPECT_EQ(getCharType(u"b"), Text);
    EXPECT_EQ(getCharType(u""), Text);
    EXPECT_EQ(getCharType(u"\u0663"), Text); // an Arabic-Indic digit is not one of ours
}
