/*
 * Tests MailFolderSource, which scans a folder's message files, reads their headers, and turns the
 * chosen kinds of address headers into records with a summary line, through the free function
 * TestInFileUsingTigerMailbox or the member of that name. The fixture writes each message into a
 * temporary folder as a line of digits, the header, an empty line and a body, and passes a
 * RecordingReporter whose calls, values and messages record progress and whose cancelFromCheck
 * cancels at a chosen check. The tests cover header choice, duplicates, which entries count as
 * messages, folded and encoded headers, bad and huge input, read failures, errors thrown mid-scan,
 * cancelling, and sources that are not a usable folder.
 */
#include "import/mailfolder/MailFolderSource.h"
#include "import/mailfolder/MailHeaderReader.h"

#include "MailFolderTestSupport.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// All four header kinds on, in the order the settings cases use: From, To, Cc, then the other
// address headers.
constexpr MailScanOptions AllHeaders { true, true, true, true };

class MailFolderSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The header text must end with its own line end, so that the added newline makes the empty
    // line that ends the block; the crlf case ends its header with a lone CR for the same reason.
    void addMessage(const QString& name, const QByteArray& header, const QByteArray& body = "Hello\n")
    {
        ASSERT_TRUE(writeTestFile(path(name), "123\n" + header + "\n" + body));
    }

    // Scans the fixture folder with the given header choices, all four by default, logging into
    // the shared reporter.
    SourceTestOutcome scan(const MailScanOptions& options = AllHeaders)
    {
        return TestInFileUsingTigerMailbox(folder(), options, m_reporter);
    }

    // Column 3 of each record is the bare address.
    QStringList addressesOf(const SourceTestOutcome& outcome)
    {
        QStringList addresses;
        for (const QuStringListRef& record : outcome.records)
            addresses.append(record->Item(3));
        return addresses;
    }

    QTemporaryDir m_dir;
    RecordingReporter m_reporter;
};

// Builds an expected record in column order: first name, last name, full name, bare address, item
// as written.
QStringList row(const char* first, const char* last, const char* full, const char* address, const char* item)
{
    return { QString::fromUtf8(first), QString::fromUtf8(last), QString::fromUtf8(full),
        QString::fromUtf8(address), QString::fromUtf8(item) };
}

} // namespace

TEST_F(MailFolderSourceTest, TurnsEveryHeaderFormIntoRecords)
{
    addMessage(QStringLiteral("one.emlx"),
        "From: Ann Smith <ann@example.org>\n"
        "To: ann smith <ANN@EXAMPLE.ORG>\n"
        "To: \"Ann Smith\" <ann@example.org>\n"
        "To: \"Smith, Ann\" <bea@example.org>, cal@example.org\n"
        "Cc: <dan@example.org> (Dan Jones)\n"
        "Reply-To: eve@example.org (Lee, Eve)\n"
        "Bcc: Doe,Jon <jon@example.org>\n"
        "To: 'Gil Moe' <gil@example.org>\n"
        "To: Team, kim@example.org\n"
        "To: \"Lou\" lou@example.org, Max <max@example.org>\n"
        "To: <ned@example.org>, <oda@example.org>\n"
        "To: undisclosed-recipients:;\n");

    const SourceTestOutcome outcome = scan();

    // The header holds 15 items but yields 13 rows: the first To item repeats the From item in
    // another case only, and the group form with colon and semicolon yields none, while the quoted
    // Ann Smith form counts as a different item.
    const QList<QStringList> expected = {
        row("Ann", "Smith", "Ann Smith", "ann@example.org", "Ann Smith <ann@example.org>"),
        row("Ann", "Smith", "Ann Smith", "ann@example.org", "\"Ann Smith\" <ann@example.org>"),
        row("Smith,", "Ann", "Smith, Ann", "bea@example.org", "\"Smith, Ann\" <bea@example.org>"),
        row("", "", "", "cal@example.org", "cal@example.org"),
        row("Dan", "Jones", "Dan Jones", "dan@example.org", "<dan@example.org> (Dan Jones)"),
        row("Lee,", "Eve", "Lee, Eve", "eve@example.org", "eve@example.org (Lee, Eve)"),
        row("Jon", "Doe", "Doe,Jon", "jon@example.org", "Doe,Jon <jon@example.org>"),
        row("Gil", "Moe", "Gil Moe", "gil@example.org", "'Gil Moe' <gil@example.org>"),
        row("", "", "", "kim@example.org", "Team, kim@example.org"),
        row("", "Lou", "Lou", "lou@example.org", "\"Lou\" lou@example.org"),
        row("", "Max", "Max", "max@example.org", "Max <max@example.org>"),
        row("", "", "", "ned@example.org", "<ned@example.org>"),
        row("", "", "", "oda@example.org", "<oda@example.org>"),
    };
    EXPECT_EQ(rowsOf(outcome.records), expected);
    EXPECT_EQ(outcome.summary, QStringLiteral("13 email addresses."));
    ASSERT_TRUE(outcome.header);
    EXPECT_EQ(outcome.header->items(),
        QStringList({ "First Name", "Name", "Full Name", "Address", "Original Address" }));
    // Every new record starts selected.
    for (const QuStringListRef& record : outcome.records)
        EXPECT_TRUE(record->IsSelected());
    EXPECT_FALSE(outcome.canceled);
    EXPECT_TRUE(m_reporter.messages.isEmpty());
    // One message file gives max 1 and a single progress value of 0, between show and close.
    EXPECT_EQ(m_reporter.calls, QStringList({ "show", "max 1", "close" }));
    EXPECT_EQ(m_reporter.values, QList<qint64>({ 0 }));
}

TEST_F(MailFolderSourceTest, SettingsChooseTheHeaderKinds)
{
    addMessage(QStringLiteral("kinds.emlx"),
        "From: from@example.org\n"
        "TO: to@example.org\n"
        "CC: cc@example.org\n"
        "Bcc: bcc@example.org\n"
        "Errors-To: errors@example.org\n"
        "Reply-to: reply@example.org\n"
        "Delivered-To: delivered@example.org\n"
        "Resent-From: resent@example.org\n"
        "From:nospace@example.org\n"
        "Subject: hi\n"
        " To: folded@example.org\n");

    const struct
    {
        MailScanOptions options;
        QStringList addresses;
    } cases[] = {
        { { true, false, false, false }, { "from@example.org" } },
        { { false, true, false, false }, { "to@example.org" } },
        { { false, false, true, false }, { "cc@example.org" } },
        { { false, false, false, true }, { "bcc@example.org", "errors@example.org", "reply@example.org" } },
        { { false, false, false, false }, {} },
        { AllHeaders,
            { "from@example.org", "to@example.org", "cc@example.org", "bcc@example.org", "errors@example.org",
                "reply@example.org" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addresses.join(u' ').toStdString());
        const SourceTestOutcome outcome = scan(c.options);
        EXPECT_EQ(addressesOf(outcome), c.addresses);
        // With no address the summary is a dash, otherwise the count followed by the fixed plural
        // text.
        EXPECT_EQ(outcome.summary,
            c.addresses.isEmpty() ? QStringLiteral("-")
                                  : QStringLiteral("%1 email addresses.").arg(c.addresses.size()));
    }
}

TEST_F(MailFolderSourceTest, ComparesItemsWithoutRegardToCaseAcrossFiles)
{
    addMessage(QStringLiteral("a.emlx"), "To: Ann <ann@example.org>, Ann <ann@example.org>\n");
    // The upper-case extension is still read as a message file; the empty Bcc and the two group
    // forms add nothing.
    addMessage(QStringLiteral("b.EMLX"),
        "To: ANN <ANN@example.org>, \"Ann\" <ann@example.org>\n"
        "Cc: Undisclosed recipients:;, UNDISCLOSED-RECIPIENTS:;\n"
        "Bcc: \n");

    const SourceTestOutcome outcome = scan();

    // Whichever file comes first, one item per form of the address.
    QStringList items;
    for (const QuStringListRef& record : outcome.records)
        items.append(record->Item(4).toLower());
    items.sort();
    // a.emlx's repeated item and b.emlx's upper-case spelling collapse into one record, while the
    // quoted form stays separate.
    EXPECT_EQ(items, QStringList({ "\"ann\" <ann@example.org>", "ann <ann@example.org>" }));
    EXPECT_EQ(outcome.summary, QStringLiteral("2 email addresses."));
}

TEST_F(MailFolderSourceTest, ReadsOnlyTheHeaderBlockOfMessageFiles)
{
    // The header ends in CRLF then a lone CR, and addMessage's newline completes the empty line,
    // so the body's To line is not read.
    addMessage(QStringLiteral("crlf.emlx"), "From: Ann   Smith <ann@example.org>\r\nSubject: x\r\n\r",
        "To: body@example.org\r\n");
    addMessage(QStringLiteral("notes.txt"), "To: notes@example.org\n");
    // A folder named like a message is neither read as one nor searched, so inner.emlx adds
    // nothing.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("sub.emlx")));
    addMessage(QStringLiteral("sub.emlx/inner.emlx"), "To: inner@example.org\n");

    const SourceTestOutcome outcome = scan();

    const QList<QStringList> expected
        = { row("Ann", " Smith", "Ann  Smith", "ann@example.org", "Ann  Smith <ann@example.org>") };
    EXPECT_EQ(rowsOf(outcome.records), expected);
    // No plural form for one record.
    EXPECT_EQ(outcome.summary, QStringLiteral("1 email addresses."));
    // max 3 counts every entry of the folder, the text file and the subfolder included, though
    // only one of them yields a record.
    EXPECT_EQ(m_reporter.calls, QStringList({ "show", "max 3", "close" }));
}

TEST_F(MailFolderSourceTest, FolderWithoutMessagesGivesHeadingsAndNoRecord)
{
    addMessage(QStringLiteral("readme.txt"), "To: a@example.org\n");
    const SourceTestOutcome outcome = scan();
    EXPECT_TRUE(outcome.records.isEmpty());
    ASSERT_TRUE(outcome.header);
    // UBound 4 means five headings, indexes 0 to 4, even when no message file was found.
    EXPECT_EQ(outcome.header->UBound(), 4);
    EXPECT_EQ(outcome.summary, QStringLiteral("-"));
}

TEST_F(MailFolderSourceTest, JoinsFoldedHeadersAndDecodesTheirNames)
{
    // Tab and blank continuation lines join the To header; the Cc line holds a lone non-UTF-8
    // byte.
    addMessage(QStringLiteral("folded.emlx"),
        "To: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jm@example.org>,\r\n"
        "\t=?ISO-8859-1?B?SvZyZw==?= Lee <jl@example.org>,\r\n"
        " \"Ren\xC3\xA9 Roe\" <rr@example.org>\r\n"
        "Cc: Fran\xE7ois Dupont <fd@example.org>\r\n");

    const SourceTestOutcome outcome = scan();

    // The last column keeps the encoded words as written while the names are decoded; the Cc line,
    // not valid UTF-8, is read as Windows-1252.
    const QList<QStringList> expected = {
        row("Jörg", "Müller", "Jörg Müller", "jm@example.org",
            "=?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jm@example.org>"),
        row("Jörg", "Lee", "Jörg Lee", "jl@example.org", "=?ISO-8859-1?B?SvZyZw==?= Lee <jl@example.org>"),
        row("René", "Roe", "René Roe", "rr@example.org", "\"René Roe\" <rr@example.org>"),
        row("François", "Dupont", "François Dupont", "fd@example.org", "François Dupont <fd@example.org>"),
    };
    EXPECT_EQ(rowsOf(outcome.records), expected);
}

TEST_F(MailFolderSourceTest, BadInputEndsWithATruthfulSummary)
{
    addMessage(QStringLiteral("good.emlx"), "From: Good <good@example.org>\n");

    // A fixed seed gives the same noise on every run.
    QRandomGenerator random(42);
    QByteArray noise(256 * 1024, '\0');
    // fillRange writes 32-bit words, so the count is the byte size over four.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    ASSERT_TRUE(writeTestFile(path(QStringLiteral("binary.emlx")), noise));
    // Twelve copies with every CR and LF byte replaced give 3 MiB with no line end at all.
    QByteArray noLineEnds = noise.repeated(12);
    noLineEnds.replace('\n', 'n').replace('\r', 'r');
    ASSERT_TRUE(writeTestFile(path(QStringLiteral("nolines.emlx")), noLineEnds));

    // Three entries that are not readable regular files: a FIFO, a link to /dev/zero and a link to
    // a missing path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.emlx"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.emlx"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("dangling.emlx"))));

    QByteArray crowd = "To: ";
    // Numbers from 100000 to 199999 all have six digits, so any address cut short fails the
    // pattern below.
    for (int i = 0; i < 100000; ++i)
        crowd += QByteArray("r") + QByteArray::number(100000 + i) + "@example.org, ";
    addMessage(QStringLiteral("crowd.emlx"), crowd + "\n");

    // Unclosed quote, comment and bracket, stray closers, empty items and a line of openers must
    // neither stop the scan nor hide q4 and q5.
    addMessage(QStringLiteral("quoting.emlx"),
        "To: \"unclosed <q1@example.org>, q2@example.org\n"
        "Cc: (open q3@example.org\n"
        "From: <q4@example.org\n"
        "Bcc: 'x' \"y\" <q5@example.org>>>, ,,, \"\n"
        "Reply-To: \"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"'''''''''''(((((<<<<<\n");

    const SourceTestOutcome outcome = scan();

    const QStringList addresses = addressesOf(outcome);
    EXPECT_TRUE(addresses.contains(QStringLiteral("good@example.org")));
    EXPECT_TRUE(addresses.contains(QStringLiteral("q4@example.org")));
    EXPECT_TRUE(addresses.contains(QStringLiteral("q5@example.org")));
    // The crowd's header was cut at the cap; every address taken from it is whole.
    const QRegularExpression whole(QStringLiteral("^r1\\d{5}@example\\.org$"));
    // The bounds show that the cut crowd header still gave many of its addresses but not all.
    const qsizetype crowdCount = std::count_if(
        addresses.begin(), addresses.end(), [&](const QString& address) { return address.startsWith(u'r'); });
    EXPECT_GT(crowdCount, 40000);
    EXPECT_LT(crowdCount, 100000);
    for (const QString& address : addresses) {
        if (address.startsWith(u'r')) {
            ASSERT_TRUE(whole.match(address).hasMatch()) << address.toStdString();
        }
    }
    // After the address count the summary adds the number of files that could not be read and of
    // headers that were cut.
    EXPECT_EQ(outcome.summary,
        QStringLiteral("%1 email addresses. 3 files could not be read. "
                       "2 message headers were too long and were read in part.")
            .arg(outcome.records.size()));
    // Bad files are only counted in the summary, never reported as messages.
    EXPECT_TRUE(m_reporter.messages.isEmpty());
    EXPECT_EQ(m_reporter.calls.back(), QStringLiteral("close"));
}

TEST_F(MailFolderSourceTest, FileThatFailsWhileReadingIsSkippedAndCounted)
{
    // Reading the first page of a process's memory fails with EIO though the file opens.
    const QString failing = path(QStringLiteral("failing.emlx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), failing));
    // The check below relies on this link reading as Unreadable, so the test is skipped where it
    // does not.
    if (MailHeaderReader::read(failing).status != MailHeaderReader::Status::Unreadable)
        GTEST_SKIP() << "/proc/self/mem reads here";
    addMessage(QStringLiteral("good.emlx"), "From: good@example.org\n");

    const SourceTestOutcome outcome = scan();

    EXPECT_EQ(addressesOf(outcome), QStringList({ "good@example.org" }));
    // A single unreadable file takes the singular word file.
    EXPECT_EQ(outcome.summary, QStringLiteral("1 email addresses. 1 file could not be read."));
}

namespace {

// Stands for any failure the scan can't foresee, such as running out of memory.
class FailingSource : public MailFolderSource
{
public:
    // Scans with all header kinds and keeps the callable to run on the second file.
    FailingSource(std::function<void()> fail)
        : MailFolderSource(AllHeaders)
        , m_fail(std::move(fail))
    { }

    // On the second call only, records the entry and runs the callable; both test callables throw,
    // so the base parse is not reached for that entry and the first file's records already exist.
    FileResult ParseOneELMXFile(const QFileInfo& entry) override
    {
        if (++m_calls == 2) {
            failedAt = entry;
            m_fail();
        }
        return MailFolderSource::ParseOneELMXFile(entry);
    }

    // The entry passed to the failing call, used to build the expected message and summary.
    QFileInfo failedAt;

private:
    std::function<void()> m_fail;
    // Counts calls to ParseOneELMXFile over the whole scan.
    int m_calls = 0;
};

} // namespace

TEST_F(MailFolderSourceTest, ErrorDuringTheScanIsReportedOnceAndKeepsWhatWasRead)
{
    addMessage(QStringLiteral("a.emlx"), "From: a@example.org\n");
    addMessage(QStringLiteral("b.emlx"), "From: b@example.org\n");
    addMessage(QStringLiteral("c.emlx"), "From: c@example.org\n");

    const struct
    {
        std::function<void()> fail;
        QString reason;
    } cases[] = {
        { [] { throw std::runtime_error("disk on fire"); }, QStringLiteral("disk on fire") },
        { [] { throw std::bad_alloc(); }, QStringLiteral("Contaflux has not enough memory.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        RecordingReporter reporter;
        FailingSource source(c.fail);
        // The member overload takes only the folder and reporter, as the header choices were given
        // to the constructor.
        const SourceTestOutcome outcome = source.TestInFileUsingTigerMailbox(folder(), reporter);

        // Only the first file's address stays: what was read before the throw is kept.
        EXPECT_EQ(outcome.records.size(), 1);
        EXPECT_EQ(reporter.messages,
            QStringList({ QStringLiteral("The mail folder scan stopped at \"%1\": %2")
                              .arg(source.failedAt.filePath(), c.reason) }));
        // Progress is still closed after the error, and max 3 shows every file was counted before
        // parsing began.
        EXPECT_EQ(reporter.calls, QStringList({ "show", "max 3", "close" }));
        // The summary names only the file name where the scan stopped, while the message gives the
        // full path.
        EXPECT_EQ(outcome.summary,
            QStringLiteral("1 email addresses from 1 message; the scan stopped at %1.")
                .arg(source.failedAt.fileName()));
        // An error is not reported as a cancel.
        EXPECT_FALSE(outcome.canceled);
    }
}

TEST_F(MailFolderSourceTest, StopsWhenCanceled)
{
    addMessage(QStringLiteral("a.emlx"), "From: a@example.org\n");
    addMessage(QStringLiteral("b.emlx"), "From: b@example.org\n");
    // Before the first file, before its one item, then before the second file.
    m_reporter.cancelFromCheck = 2;

    const SourceTestOutcome outcome = scan();

    EXPECT_TRUE(outcome.canceled);
    // Only a.emlx's record stays, and progress is still closed.
    EXPECT_EQ(outcome.records.size(), 1);
    EXPECT_EQ(m_reporter.calls, QStringList({ "show", "max 2", "close" }));
}

TEST_F(MailFolderSourceTest, StopsWhenCanceledWithinTheItemsOfOneHeader)
{
    QByteArray to = "To: ";
    for (int i = 0; i < 1000; ++i)
        to += "p" + QByteArray::number(i) + "@example.org, ";
    addMessage(QStringLiteral("a.emlx"), to + "\n");
    // Before the file, then before its first three items.
    m_reporter.cancelFromCheck = 3;

    const SourceTestOutcome outcome = scan();

    EXPECT_TRUE(outcome.canceled);
    // Cancel is checked before each item as well as each file, so a 1000-item header stops after
    // two records.
    EXPECT_EQ(outcome.records.size(), 2);
    EXPECT_EQ(m_reporter.calls, QStringList({ "show", "max 1", "close" }));
}

TEST_F(MailFolderSourceTest, SourceThatIsNotAFolderGivesNoRecords)
{
    addMessage(QStringLiteral("a.emlx"), "From: a@example.org\n");
    // A plain file and a missing path both give no records, no heading, a dash summary and no
    // progress or message; as the reporter is shared, the second pass also shows the first logged
    // nothing.
    for (const QString& source : { path(QStringLiteral("a.emlx")), path(QStringLiteral("missing")) }) {
        SCOPED_TRACE(source.toStdString());
        const SourceTestOutcome outcome = TestInFileUsingTigerMailbox(source, AllHeaders, m_reporter);
        EXPECT_TRUE(outcome.records.isEmpty());
        EXPECT_FALSE(outcome.header);
        EXPECT_EQ(outcome.summary, QStringLiteral("-"));
        EXPECT_TRUE(m_reporter.calls.isEmpty());
        EXPECT_TRUE(m_reporter.messages.isEmpty());
    }
}

TEST_F(MailFolderSourceTest, FolderThatCannotBeListedIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Write only, without read or execute, so the folder cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));

    const SourceTestOutcome outcome = TestInFileUsingTigerMailbox(locked, AllHeaders, m_reporter);
    // Restores the permissions so the temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(outcome.records.isEmpty());
    EXPECT_EQ(outcome.summary, QStringLiteral("-"));
    // Unlike a missing path, a folder that exists but cannot be listed is reported as a message.
    EXPECT_EQ(m_reporter.messages,
        QStringList({ QStringLiteral("The mail folder \"%1\" could not be read.").arg(locked) }));
}
