/*
 * Tests MailHeaderReader, which reads the header block of one message into unfolded lines and
 * reports a status and whether the block was cut. readBytes wraps bytes in a QBuffer so the device
 * overload can be fed exact line ends, while the path overload is used where the kind of file
 * matters. The checks cover where the block ends, folding, text decoding, the size cap and the
 * refusal of anything that is not a regular file.
 */
#include "import/mailfolder/MailHeaderReader.h"

#include "MailFolderTestSupport.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

MailHeaderReader::Result readBytes(const QByteArray& bytes)
{
    // QBuffer works on a non-const QByteArray, so the bytes are copied into a local that lives
    // until read returns.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return MailHeaderReader::read(buffer);
}

} // namespace

TEST(MailHeaderReader, HeaderBlockEndsAtTheFirstEmptyLineWhateverTheLineEnds)
{
    // LF, CRLF, bare CR and a mix of them: in each form the empty line ends the block, so the
    // body's To line never shows up, and the line ends are stripped from the kept lines.
    const char* cases[] = {
        "From: a@example.org\nTo: b@example.org\n\nTo: body@example.org\n",
        "From: a@example.org\r\nTo: b@example.org\r\n\r\nTo: body@example.org\r\n",
        "From: a@example.org\rTo: b@example.org\r\rTo: body@example.org\r",
        "From: a@example.org\r\nTo: b@example.org\n\r\nTo: body@example.org\r\n",
    };
    for (const char* bytes : cases) {
        // Percent encoding makes the CR and LF bytes visible in the trace.
        SCOPED_TRACE(QByteArray(bytes).toPercentEncoding().toStdString());
        const auto result = readBytes(bytes);
        EXPECT_EQ(result.status, MailHeaderReader::Status::Read);
        EXPECT_EQ(result.lines, QStringList({ "From: a@example.org", "To: b@example.org" }));
        EXPECT_FALSE(result.cut);
    }
}

TEST(MailHeaderReader, ALineOfBlanksDoesNotEndTheHeaderNorDoesTheLastLineEnd)
{
    // A line of blanks is not empty: it folds onto the header above it.
    const auto result = readBytes("From: a@example.org\n   \nTo: b@example.org");
    EXPECT_EQ(result.lines, QStringList({ "From: a@example.org   ", "To: b@example.org" }));
}

TEST(MailHeaderReader, JoinsFoldedLinesToTheirHeader)
{
    const auto result
        = readBytes("To: a@example.org,\r\n b@example.org,\r\n\tc@example.org\r\nCc: d@example.org\r\n\r\n");
    // Each continuation joins without its line end but keeps its leading blank or tab.
    EXPECT_EQ(result.lines,
        QStringList({ "To: a@example.org, b@example.org,\tc@example.org", "Cc: d@example.org" }));
}

TEST(MailHeaderReader, ReadsUtf8WhereValidElseWindowsLatin1)
{
    // Text that is valid UTF-8 is read as UTF-8; otherwise it is read as Windows-1252, which is
    // why the lone bytes in the third row give the euro sign and curly quotes instead of control
    // characters.
    const char* cases[][2] = {
        { "J\xC3\xB6rg M\xC3\xBCller", "Jörg Müller" },
        { "J\xF6rg M\xFCller", "Jörg Müller" },
        { "\x80 \x93quoted\x94", "€ “quoted”" },
        { "plain", "plain" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        EXPECT_EQ(MailHeaderReader::decodeHeaderText(c[0]), QString::fromUtf8(c[1]));
    }
}

TEST(MailHeaderReader, CapsTheHeaderBlockAndDropsTheUnfinishedItem)
{
    QByteArray line = "To: ";
    // Builds one To line at least twice MaxHeaderBytes long out of whole addresses, each followed
    // by a comma and a blank.
    for (int i = 0; line.size() < 2 * MailHeaderReader::MaxHeaderBytes; ++i)
        line += "r" + QByteArray::number(i) + "@example.org, ";
    const auto result = readBytes(line + "\n\n");
    EXPECT_TRUE(result.cut);
    ASSERT_EQ(result.lines.size(), 1);
    EXPECT_LE(result.lines.front().size(), MailHeaderReader::MaxHeaderBytes);
    // The kept line is within the cap and ends at a comma, so the partly read address after the
    // last whole one is dropped rather than kept in part.
    EXPECT_TRUE(result.lines.front().endsWith(u',')) << result.lines.front().right(40).toStdString();

    // Without any line end at all, as in a binary file.
    const auto binary = readBytes(QByteArray(3 * MailHeaderReader::MaxHeaderBytes, 'x'));
    EXPECT_EQ(binary.status, MailHeaderReader::Status::Read);
    EXPECT_TRUE(binary.cut);
}

TEST(MailHeaderReader, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.emlx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.emlx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString message = dir.filePath(QStringLiteral("message.emlx"));
    ASSERT_TRUE(writeTestFile(message, "To: a@example.org\n\n"));
    const QString link = dir.filePath(QStringLiteral("link.emlx"));
    ASSERT_TRUE(QFile::link(message, link));

    // A FIFO would block a read and /dev/zero never ends; both, like a folder, give
    // NotRegularFile, while a missing path gives Unreadable.
    EXPECT_EQ(MailHeaderReader::read(fifo).status, MailHeaderReader::Status::NotRegularFile);
    EXPECT_EQ(MailHeaderReader::read(zero).status, MailHeaderReader::Status::NotRegularFile);
    EXPECT_EQ(MailHeaderReader::read(dir.path()).status, MailHeaderReader::Status::NotRegularFile);
    EXPECT_EQ(MailHeaderReader::read(dir.filePath(QStringLiteral("missing.emlx"))).status,
        MailHeaderReader::Status::Unreadable);
    // A symbolic link to a regular file is followed and read like the file itself.
    const auto linked = MailHeaderReader::read(link);
    EXPECT_EQ(linked.status, MailHeaderReader::Status::Read);
    EXPECT_EQ(linked.lines, QStringList({ "To: a@example.org" }));
}
