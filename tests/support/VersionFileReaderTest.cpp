/*
 * Feeds raw file bytes to VersionFileReader::read and checks the VersionFileReadResult it returns.
 * On success, ok() holds and file carries the version, release notes, page address and download
 * list. On failure, status and message say what was missing. Most inputs come from the versionFile
 * fixture. Hand-written XML covers broken files, key order and download lists. translateEntities
 * is also tested on its own.
 */
#include "support/VersionFileReader.h"
#include "VersionFileFixtures.h"

#include <gtest/gtest.h>

TEST(VersionFileReader, ReadsEveryValueOfAPublishedFile)
{
    const VersionFileReadResult result = VersionFileReader::read(
        versionFile("2.0B1", "Faster & safer.", "https://www.example.org/contaflux/",
            { "https://www.example.org/a.tar.gz", "https://www.example.org/b.zip",
                "https://mirror.example.org/c" }));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // The version is lower-cased ("2.0B1" becomes "2.0b1"), while the notes and addresses keep
    // their case.
    EXPECT_EQ(result.file.newVersion, "2.0b1");
    EXPECT_EQ(result.file.releaseNotes, "Faster & safer.");
    EXPECT_EQ(result.file.productPageURL, "https://www.example.org/contaflux/");
    EXPECT_EQ(result.file.downloadURLs,
        QStringList({ "https://www.example.org/a.tar.gz", "https://www.example.org/b.zip",
            "https://mirror.example.org/c" }));
}

// Status 3 means the bytes are not XML at all, including an empty body. Status 4 means the XML
// lacks a usable version string.
TEST(VersionFileReader, FailsWithTheStatusAndMessageOfWhatIsMissing)
{
    const struct
    {
        const char* name;
        QByteArray content;
        int status;
        const char* message;
    } cases[] = {
        { "no xml", "<html><body>Internal Server Error</body></html>", 3, "File was not valid XML" },
        { "empty", "", 3, "File was not valid XML" },
        { "xml error page", "<?xml version=\"1.0\"?><error>gone</error>", 4,
            "productVersion tag was not found" },
        { "no string", "<?xml?><key>productVersion</key><integer>2</integer>", 4,
            "string key after productVersion tag was not found" },
        { "no end", "<?xml?><key>productVersion</key><string>2.0", 4,
            "The closing tag for the version string was not found" },
        { "string before key", "<?xml?><string>2.0</string><key>productVersion</key>", 4,
            "string key after productVersion tag was not found" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionFileReadResult result = VersionFileReader::read(c.content);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        // A failed read leaves no version behind.
        EXPECT_TRUE(result.file.newVersion.isEmpty());
    }
}

// A byte-order mark, blank lines or plain junk in front of the XML declaration do not stop the
// read.
TEST(VersionFileReader, DropsWhateverComesBeforeTheXmlDeclaration)
{
    for (const QByteArray& prefix :
        { QByteArray("\xEF\xBB\xBF"), QByteArray("\r\n\n  "), QByteArray("junk") }) {
        // Traces the prefix as hex, so the byte-order mark and line breaks stay readable.
        SCOPED_TRACE(prefix.toHex().toStdString());
        const VersionFileReadResult result = VersionFileReader::read(prefix + versionFile("1.6"));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.file.newVersion, "1.6");
    }
}

// The bytes C3 BC are read as UTF-8 and become u-umlaut in the notes.
TEST(VersionFileReader, TakesTheBodyAsUtf8)
{
    const VersionFileReadResult result
        = VersionFileReader::read(versionFile("1.6", "Schnellerer Export f\xC3\xBCr GMX"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.file.releaseNotes, QString::fromUtf8("Schnellerer Export f\u00fcr GMX"));
}

// The version is not trimmed: " 1.6\n" stays as it is. An empty version still reads as success.
TEST(VersionFileReader, KeepsBlanksAndAnEmptyVersion)
{
    EXPECT_EQ(VersionFileReader::read(versionFile(" 1.6\n")).file.newVersion, " 1.6\n");
    const VersionFileReadResult empty = VersionFileReader::read(versionFile(""));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.file.newVersion, "");
}

// Only &lt;, &gt;, &quot; and &amp; are translated, in one pass. So "&amp;lt;" becomes "&lt;", not
// "<". &apos; and numeric references stay untouched.
TEST(VersionFileReader, TranslatesOnlyTheFourEntitiesOnce)
{
    EXPECT_EQ(VersionFileReader::translateEntities("a &lt;b&gt; &quot;c&quot; &amp; d"), "a <b> \"c\" & d");
    EXPECT_EQ(
        VersionFileReader::translateEntities("&amp;lt; &apos; &#38; &#x26;"), "&lt; &apos; &#38; &#x26;");
    const VersionFileReadResult result = VersionFileReader::read(
        versionFile("1.6", "&lt;b&gt; R&amp;D", "https://example.org/?a=1&amp;b=2"));
    EXPECT_EQ(result.file.releaseNotes, "<b> R&D");
    EXPECT_EQ(result.file.productPageURL, "https://example.org/?a=1&b=2");
}

// A file with only a version still succeeds, and the three optional values stay empty.
TEST(VersionFileReader, LeavesMissingOptionalValuesEmpty)
{
    const VersionFileReadResult result
        = VersionFileReader::read(versionFile("1.6", QByteArray(), QByteArray(), {}));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.file.releaseNotes.isEmpty());
    EXPECT_TRUE(result.file.productPageURL.isEmpty());
    EXPECT_TRUE(result.file.downloadURLs.isEmpty());
}

// The version key comes last here but is still found.
TEST(VersionFileReader, SearchesEachValueFromItsOwnKey)
{
    // The release notes key has no value of its own and takes the next string, the page's.
    const QByteArray file
        = "<?xml?><dict><key>productPageURL</key><string>https://example.org/</string>"
          "<key>productReleaseNotes</key><key>productVersion</key><string>1.7</string></dict>";
    const VersionFileReadResult result = VersionFileReader::read(file);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.file.newVersion, "1.7");
    EXPECT_EQ(result.file.releaseNotes, "1.7");
    EXPECT_EQ(result.file.productPageURL, "https://example.org/");
}

// A second download key is ignored. A string with no closing tag ends the list before it. With no
// closing array tag, the list stays empty.
TEST(VersionFileReader, ReadsOnlyTheFirstDownloadListUpToAnUnclosedString)
{
    const QByteArray twice
        = "<?xml?><key>productVersion</key><string>2</string>"
          "<key>productDownloadURL</key><array><string>a</string><string>b</string></array>"
          "<key>productDownloadURL</key><array><string>c</string></array>";
    EXPECT_EQ(VersionFileReader::read(twice).file.downloadURLs, QStringList({ "a", "b" }));

    const QByteArray unclosed = "<?xml?><key>productVersion</key><string>2</string>"
                                "<key>productDownloadURL</key><array><string>a</string><string>b</array>";
    EXPECT_EQ(VersionFileReader::read(unclosed).file.downloadURLs, QStringList({ "a" }));

    const QByteArray noEnd = "<?xml?><key>productVersion</key><string>2</string>"
                             "<key>productDownloadURL</key><array><string>a</string>";
    EXPECT_TRUE(VersionFileReader::read(noEnd).file.downloadURLs.isEmpty());
}
