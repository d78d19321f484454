/*
 * Tests the preferences store against a property-list file under a temporary XDG configuration
 * folder. First start writes an empty file; every setter rereads the file and writes the whole
 * dictionary, while getters answer from memory. Unreadable files are set aside with a .bad suffix,
 * and each kind of write failure raises one notice. Colour values are stored as decimal
 * red-green-blue text. The fixture collects failure notices through the callback given to each
 * store.
 */
#include "base/QuPreferences.h"
#include "RecordingProblemReporter.h"
#include "XmlTestSupport.h"
#include "base/AppSettings.h"

#include "TempXdgDirs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace xmltest;

namespace {

class QuPreferencesTest : public ::testing::Test
{
protected:
    // The callback appends each failure notice to notices, so a test can check both their text and
    // how many appeared.
    QuPreferences::FailureNotice recorder()
    {
        return [this](const QString& text) { notices.append(text); };
    }
    QString file() const
    {
        return xdg.configHome() + QStringLiteral("/contaflux/") + AppSettings::preferencesFileName();
    }
    // An ASSERT failure here returns from this helper only, and the test goes on.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(xdg.configHome() + QStringLiteral("/contaflux"));
        ASSERT_TRUE(writeTestFile(file(), bytes));
    }
    XmlDictRef readBack() const
    {
        XmlDictRef dict = XmlDict::create();
        // Each call loads into a fresh dictionary, so the result shows the file alone, not what
        // the store holds.
        EXPECT_TRUE(XMLDictionary::LoadXML(dict, file()).ok);
        return dict;
    }

    TempXdgDirs xdg;
    QStringList notices;
};

} // namespace

TEST_F(QuPreferencesTest, FirstStartWritesAnEmptyPropertyListQuietly)
{
    QuPreferences store(recorder());
    EXPECT_EQ(QuPreferences::filePath(), file());
    EXPECT_TRUE(sameBytes(readTestFile(file()), snapshot(XmlDict::create(), true)));
    // A missing key reads as this text, trailing space included.
    EXPECT_EQ(store.GetProperty(QStringLiteral("any")), XmlValue("- not found - "));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(QuPreferencesTest, EveryChangeRereadsTheFileAndWritesTheWholeDictionary)
{
    QuPreferences store(recorder());
    store.SetProperty(QStringLiteral("mine"), QStringLiteral("1"));

    // Another program adds a key after start.
    XmlDictRef other = readBack();
    other->insert(QStringLiteral("theirs"), QStringLiteral("2"));
    // The outside change also overwrites mine, which the next setter replaces with its own value.
    other->insert(QStringLiteral("mine"), QStringLiteral("overwritten"));
    ASSERT_TRUE(XMLDictionary::SaveXML(other, file(), true));
    EXPECT_EQ(store.GetProperty(QStringLiteral("theirs")), XmlValue("- not found - "))
        << "reads stay in memory";

    store.SetProperty(QStringLiteral("mine"), QStringLiteral("3"));
    // The setter merged the outside key into memory before writing, so the getter now sees it.
    EXPECT_EQ(store.GetProperty(QStringLiteral("theirs")), XmlValue("2"));
    const XmlDictRef onDisk = readBack();
    EXPECT_EQ(onDisk->value(QStringLiteral("mine")), XmlValue("3"));
    EXPECT_EQ(onDisk->value(QStringLiteral("theirs")), XmlValue("2"));

    QuPreferences nextRun(recorder());
    EXPECT_EQ(nextRun.GetProperty(QStringLiteral("mine")), XmlValue("3"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(QuPreferencesTest, KeepsARejectedFileAsBadBeforeWritingAFreshOne)
{
    // The string element is never closed, so the loader rejects the file.
    const QByteArray broken = "<plist version=\"1.0\"><dict><key>a</key><string>x</dict>";
    writeFile(broken);
    QuPreferences store(recorder());
    EXPECT_EQ(readTestFile(file() + QStringLiteral(".bad")), broken);
    EXPECT_TRUE(sameBytes(readTestFile(file()), snapshot(XmlDict::create(), true)));
    EXPECT_TRUE(notices.isEmpty());

    // A setter meets a file spoilt later the same way, and an older .bad makes way.
    writeFile("not xml");
    store.SetProperty(QStringLiteral("k"), QStringLiteral("v"));
    // The newer spoilt content replaces the older .bad copy.
    EXPECT_EQ(readTestFile(file() + QStringLiteral(".bad")), QByteArray("not xml"));
    EXPECT_EQ(readBack()->value(QStringLiteral("k")), XmlValue("v"));
}

TEST_F(QuPreferencesTest, AFileThatCouldNeverBeSavedIsSetAsideToo)
{
    RecordingProblemReporter problems;
    // A NUL byte sits inside the string element. This content is set aside like a rejected one,
    // with neither a notice nor a problem report.
    const QByteArray unsaveable = QByteArray("<plist version=\"1.0\"><dict><key>k</key><string><a b") + '\0'
        + "c=\"1\"/></string></dict></plist>";
    writeFile(unsaveable);
    QuPreferences store(recorder());
    EXPECT_EQ(readTestFile(file() + QStringLiteral(".bad")), unsaveable);
    store.SetProperty(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(readBack()->value(QStringLiteral("k")), XmlValue("v"));
    EXPECT_TRUE(notices.isEmpty()) << qPrintable(notices.join(u'\n'));
    EXPECT_TRUE(problems.reports.isEmpty());
}

TEST_F(QuPreferencesTest, WithoutAPreferencesFolderItSaysSoOnceAndKeepsValuesInMemory)
{
    // A file where the configuration folder should be makes the folder impossible.
    QFile blocker(xdg.configHome() + QStringLiteral("/contaflux"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QuPreferences store(recorder());
    for (int i = 0; i < 5; ++i)
        store.SetProperty(QStringLiteral("Pinmark_WindowPositionPrefix_KeepMeInformed"), QString::number(i));
    // Five failed saves give a single notice, and the values stay in memory.
    EXPECT_EQ(notices, QStringList { QStringLiteral("Sorry, couldn't find your preferences folder") });
    EXPECT_EQ(
        store.GetProperty(QStringLiteral("Pinmark_WindowPositionPrefix_KeepMeInformed")), XmlValue("4"));
}

TEST_F(QuPreferencesTest, AFolderInPlaceOfTheFileCannotBeCreated)
{
    ASSERT_TRUE(QDir().mkpath(file()));
    QuPreferences store(recorder());
    store.SetProperty(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(notices, QStringList { QStringLiteral("Sorry, failed to create a preference file") });
}

TEST_F(QuPreferencesTest, AFailedSaveKeepsTheOldFileAndSaysSoOnce)
{
    RecordingProblemReporter reporter;
    QuPreferences store(recorder());
    store.SetProperty(QStringLiteral("good"), QStringLiteral("kept"));
    const QByteArray before = readTestFile(file());

    // U+0007 is a control character that XML 1.0 does not allow, so this save fails.
    store.SetProperty(QStringLiteral("bad"), QStringLiteral("bell\u0007"));
    store.SetProperty(QStringLiteral("later"), QStringLiteral("x"));
    // Even after the later set, the file keeps the bytes from before the failure, and the notice
    // still appears only once.
    EXPECT_EQ(readTestFile(file()), before);
    EXPECT_EQ(notices, QStringList { QStringLiteral("Sorry, 'Save Preferences' error") });
    ASSERT_FALSE(reporter.reports.isEmpty());
    EXPECT_EQ(reporter.reports.at(0).explanation, QStringLiteral("Location XD/EXX"));
    EXPECT_EQ(store.GetProperty(QStringLiteral("later")), XmlValue("x"));
}

TEST_F(QuPreferencesTest, ColoursAreStoredAsRedGreenBlueText)
{
    QuPreferences store(recorder());
    store.SetColorProperty(QStringLiteral("c"), 0xFF8000);
    // Each channel is written in decimal: 0xFF8000 gives 255, 128 and 0.
    EXPECT_EQ(readBack()->value(QStringLiteral("c")), XmlValue("255-128-0"));
    EXPECT_EQ(store.GetColorProperty(QStringLiteral("c")), 0xFF8000u);
    // An absent key reads as white.
    EXPECT_EQ(store.GetColorProperty(QStringLiteral("absent")), 0xFFFFFFu);

    store.SetProperty(QStringLiteral("odd"), QStringLiteral("12-x"));
    // In 12-x, red is 12 (0x0C), the unreadable x gives green 0 and the missing blue is 0, hence
    // 0x0C0000.
    EXPECT_EQ(store.GetColorProperty(QStringLiteral("odd")), 0x0C0000u)
        << "unreadable and missing fields read as 0";
}

TEST_F(QuPreferencesTest, DefaultsAreWrittenOnlyForAbsentKeys)
{
    QuPreferences store(recorder());
    store.SetDefaultProperty(QStringLiteral("k"), QStringLiteral("first"));
    EXPECT_EQ(readBack()->value(QStringLiteral("k")), XmlValue("first"));

    // Mark the file so that a rewrite would show.
    XmlDictRef marked = readBack();
    marked->insert(QStringLiteral("marker"), 1);
    ASSERT_TRUE(XMLDictionary::SaveXML(marked, file(), false));
    const QByteArray before = readTestFile(file());

    store.SetDefaultProperty(QStringLiteral("k"), QStringLiteral("second"));
    store.SetDefaultColorProperty(QStringLiteral("k"), 0x000000);
    EXPECT_EQ(store.GetProperty(QStringLiteral("k")), XmlValue("first"));
    EXPECT_EQ(readTestFile(file()), before);
    // The marker was added behind the store's back, so finding it shows the file was read again
    // while its bytes stayed the same.
    EXPECT_TRUE(store.HasProperty(QStringLiteral("marker")));
}
