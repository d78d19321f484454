/*
 * Checks that delimited-text tests on large, broken or changing files end in a defined state. The
 * fixture writes one file into a fresh temporary folder, and each test reads it through
 * `DelimitedTextSource::TestInFileUsingSimpleFile`. Afterwards `test` checks the progress
 * reporting, and `expectTruthfulSummary` checks that the summary agrees with the records returned.
 * Tests that run several cases on one fixture reset `reporter` before each case, because the
 * progress checks count calls.
 */
#include "import/textfile/DelimitedTextSource.h"

#include "RecordingSourceTestReporter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Inputs that are large, broken or moving. None may crash the test; each ends with a clear
// message or a summary that tells the truth about the records kept.
namespace {
DelimitedTextOptions options(int enclosure, const char* encoding = "UTF-8")
{
    DelimitedTextOptions o;
    o.encoding = QString::fromLatin1(encoding);
    o.separator = DelimitedTextOptions::Comma;
    o.enclosure = enclosure;
    return o;
}

// An empty result must say "-". Otherwise the summary gives the record count and the field count
// of the first record, which is `UBound() + 1` because UBound is the last index; for example, two
// records whose first has UBound 2 give "2 records [3 fields].".
void expectTruthfulSummary(const SourceTestOutcome& outcome)
{
    const QString expected = outcome.records.isEmpty() ? QStringLiteral("-")
                                                       : QStringLiteral("%1 records [%2 fields].")
                                                             .arg(outcome.records.size())
                                                             .arg(outcome.records.first()->UBound() + 1);
    EXPECT_EQ(outcome.summary, expected);
    for (const QuStringListRef& record : outcome.records)
        ASSERT_TRUE(record);
}

class BadInput : public testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("input.txt")); }

    /// Writes the head, then the filler as often as needed for about `size` bytes, then the tail.
    QString write(const QByteArray& head, const QByteArray& filler, qint64 size, const QByteArray& tail = {})
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        // The filler is repeated until the block holds at least 1 MiB. A 4096-byte filler takes
        // exactly 256 copies, while a 26-byte filler takes 40330 copies, or 1048580 bytes.
        QByteArray block;
        while (!filler.isEmpty() && block.size() < 1024 * 1024)
            block += filler;
        qint64 written = 0;
        // Only whole blocks are written, and only while the total stays at or under `size`, so the
        // file can come out shorter than asked. With an empty filler both loops are skipped and
        // only the head and tail are written, which is how the other tests store a whole prepared
        // file.
        while (!filler.isEmpty() && written + block.size() <= size)
            written += file.write(block);
        file.write(tail);
        return path();
    }

    // Each run must show progress once and close it once, even when the file is refused, and the
    // last progress value must never pass the maximum.
    SourceTestOutcome test(const DelimitedTextOptions& options)
    {
        const SourceTestOutcome outcome
            = DelimitedTextSource::TestInFileUsingSimpleFile(path(), options, reporter);
        EXPECT_EQ(reporter.shown, 1);
        EXPECT_EQ(reporter.closed, 1);
        EXPECT_LE(reporter.lastValue, reporter.maximum);
        return outcome;
    }

    QTemporaryDir m_dir;
    RecordingSourceTestReporter reporter;
};

QString firstMessage(const RecordingSourceTestReporter& reporter)
{
    return reporter.messages.value(0);
}
} // namespace

TEST_F(BadInput, BinaryFilesGiveTruthfulSummaries)
{
    // The seeded generator fills all 2 MiB with 32-bit words, `size / 4` of them, so every run
    // sees the same bytes.
    QByteArray bytes(2 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(4711);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    // This copy turns each zero byte into 1, so the same data also passes the zero-byte refusal
    // and goes on to decoding.
    QByteArray withoutZeros = bytes;
    withoutZeros.replace('\0', '\1');
    for (bool zeros : { true, false }) {
        for (const char* encoding : { "UTF-8", "UTF-16", "x-mac-japanese", "macintosh" }) {
            for (int enclosure : { 0, 1 }) {
                SCOPED_TRACE(std::string(encoding) + " enclosure " + std::to_string(enclosure) + " zeros "
                    + std::to_string(zeros));
                // `test` counts show and close calls, so each of the 16 runs (2 zero settings × 4
                // encodings × 2 enclosures) needs a fresh reporter.
                reporter = RecordingSourceTestReporter();
                // With an empty filler the whole random buffer goes in as the head.
                write(zeros ? bytes : withoutZeros, {}, 0);
                const SourceTestOutcome outcome = test(options(enclosure, encoding));
                const bool utf16 = QByteArrayView(encoding) == "UTF-16";
                if (zeros && !utf16) {
                    // Zero bytes are text only in UTF-16.
                    EXPECT_TRUE(outcome.records.isEmpty());
                    EXPECT_EQ(outcome.summary, QStringLiteral("Can't read input file."));
                    EXPECT_EQ(reporter.messages,
                        QStringList { QStringLiteral(
                            "The input file is not a text file. Please select another file.") });
                    continue;
                }
                expectTruthfulSummary(outcome);
                EXPECT_FALSE(outcome.records.isEmpty());
                // Mac OS Roman gives every byte a character; the others find invalid bytes (in
                // UTF-16, lone surrogates).
                const bool invalid = QByteArrayView(encoding) != "macintosh";
                EXPECT_EQ(
                    reporter.messages.join(QLatin1Char('|')).contains(QStringLiteral("not valid")), invalid);
            }
        }
    }
}

TEST_F(BadInput, AnAllZeroFileIsRefusedAtOnce)
{
    // A sparse file: two gigabytes that cost no disk space, and would once have become one
    // record of two billion characters.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing the file by resize fills it with zero bytes.
    ASSERT_TRUE(file.resize(2LL * 1024 * 1024 * 1024));
    file.close();
    const SourceTestOutcome outcome = test(options(DelimitedTextOptions::NoEnclosure));
    EXPECT_TRUE(outcome.records.isEmpty());
    EXPECT_EQ(reporter.messages,
        QStringList { QStringLiteral("The input file is not a text file. Please select another file.") });
    // Progress is counted in bytes, so a last value of at most 256 KiB shows that only the start
    // of the 2 GiB file was read before refusal.
    EXPECT_LE(reporter.lastValue, 256 * 1024);
}

TEST_F(BadInput, AOneGigabyteLineBecomesOneValue)
{
    const qint64 size = 1024LL * 1024 * 1024;
    // The 4096-byte filler makes a block of exactly 1 MiB, and 1024 such blocks fit the 1 GiB size
    // with nothing left over. The first line therefore holds exactly `size` characters, which the
    // check on line length depends on.
    write({}, QByteArray(4096, 'x'), size, "\nshort,line\n");
    const SourceTestOutcome outcome = test(options(DelimitedTextOptions::NoEnclosure));
    expectTruthfulSummary(outcome);
    ASSERT_EQ(outcome.records.size(), 2);
    ASSERT_EQ(outcome.records[0]->UBound(), 0);
    EXPECT_EQ(outcome.records[0]->items().first().size(), size);
    EXPECT_EQ(outcome.records[1]->items(), QStringList({ "short", "line" }));
    EXPECT_TRUE(
        firstMessage(reporter).startsWith(QStringLiteral("The source seems to have only one field.")));
}

TEST_F(BadInput, AnUnclosedQuoteAtTheStartRunsToTheEndOfA100MegabyteFile)
{
    const QByteArray line = "Jens,Main Street 1,Berlin\n";
    // With no closing quote, everything after the opening quote becomes one value. That value is
    // the file size minus the one quote character, including every line end, which is why one
    // record with one field is expected.
    write("\"", line, 100 * 1024 * 1024);
    const qint64 fileSize = QFile(path()).size();
    const SourceTestOutcome outcome = test(options(DelimitedTextOptions::DoubleQuotes));
    expectTruthfulSummary(outcome);
    EXPECT_EQ(outcome.summary, QStringLiteral("1 records [1 fields]."));
    ASSERT_EQ(outcome.records.size(), 1);
    const QString value = outcome.records[0]->items().first();
    EXPECT_EQ(value.size(), fileSize - 1);
    EXPECT_TRUE(value.startsWith(QString::fromLatin1(line)));
    EXPECT_TRUE(firstMessage(reporter).startsWith(QStringLiteral("The source seems to have only one line.")));
}

TEST_F(BadInput, OneHundredThousandColumns)
{
    QByteArray line;
    for (int column = 0; column < 100000; ++column)
        line += (column ? "," : "") + QByteArray::number(column);
    line += "\r\n";
    write(line + line, {}, 0);
    const SourceTestOutcome outcome = test(options(DelimitedTextOptions::DoubleQuotes));
    EXPECT_EQ(outcome.summary, QStringLiteral("2 records [100000 fields]."));
    ASSERT_EQ(outcome.records.size(), 2);
    EXPECT_EQ(outcome.records[1]->Item(99999), QStringLiteral("99999"));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(BadInput, AFileThatShrinksOrGrowsWhileItIsRead)
{
    const QByteArray line = "0123456789,Anna,Berg,anna@example.org\n";
    // The line is 38 bytes, so the file holds 220752 lines, just under 8 MiB.
    const qint64 lines = 8 * 1024 * 1024 / line.size();
    struct Case
    {
        const char* what;
        std::function<void(QFile&)> change;
    };
    // Truncation cuts the file to 1 MiB plus 5 bytes, which ends partway through a line. Appending
    // adds 1000 whole lines.
    const Case cases[] = {
        { "truncated", [](QFile& file) { file.resize(1024 * 1024 + 5); } },
        { "appended",
            [&line](QFile& file) {
                file.open(QIODevice::Append);
                for (int i = 0; i < 1000; ++i)
                    file.write(line);
                file.close();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reporter = RecordingSourceTestReporter();
        QByteArray bytes;
        for (qint64 i = 0; i < lines; ++i)
            bytes += line;
        write(bytes, {}, 0);
        // The change is made from within the reporter's callback when it passes 1, so the file
        // changes after reading has begun.
        reporter.onValue = [this, &c](int call) {
            if (call == 1) {
                QFile file(path());
                c.change(file);
            }
        };
        const SourceTestOutcome outcome = test(options(DelimitedTextOptions::NoEnclosure));
        expectTruthfulSummary(outcome);
        ASSERT_FALSE(outcome.records.isEmpty());
        EXPECT_EQ(outcome.records.first()->items(),
            QStringList({ "0123456789", "Anna", "Berg", "anna@example.org" }));
        // A shrunken file must yield fewer records than were written. A grown file must yield all
        // of them, including the 1000 appended lines.
        if (QByteArrayView(c.what) == "truncated")
            EXPECT_LT(outcome.records.size(), lines);
        else
            EXPECT_EQ(outcome.records.size(), lines + 1000);
    }
}
