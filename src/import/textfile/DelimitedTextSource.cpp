/*
 * Tests a delimited text file by reading it in fixed chunks, rejecting chunks with zero bytes,
 * decoding each one and feeding the text to a DelimitedTextParser whose line check moves the
 * progress bar and polls for cancel. After the last chunk the decoder and the parser are flushed,
 * HandleHeadings takes the heading line off, and warnings about failed lines, another Unicode
 * encoding, invalid bytes, one line or one field are shown before the summary is built. A
 * ProgressGuard closes the progress on every return, and every failure goes through one lambda
 * that empties the outcome. ParseOneLine runs the same parser over one piece of text.
 */
#include "DelimitedTextSource.h"

#include "import/SourceTestReporter.h"
#include "import/textfile/DelimitedTextParser.h"
#include "import/textfile/UnicodeSniffer.h"
#include "platform/TextEncodings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {
// Bytes read and decoded at a time: large enough to be fast, small enough for the cache and
// for a prompt cancel within a long line.
constexpr qint64 ChunkSize = 256 * 1024;

const QString LineEnd = QStringLiteral("\n");

QString cantReadSummary()
{
    return QStringLiteral("Can't read input file.");
}

QString cantReadAsTextMessage()
{
    return QStringLiteral("The input file can't be read as text. Please select another file.");
}

QString notTextMessage()
{
    return QStringLiteral("The input file is not a text file. Please select another file.");
}

QString emptyFileMessage()
{
    return QStringLiteral("The input file seems to be empty or non-readable. Please select another file.");
}

QString oneLineMessage()
{
    return QStringLiteral("The source seems to have only one line. This might or might not be OK.") + LineEnd
        + LineEnd + QStringLiteral("Most likely, this is due to the current text encoding.") + LineEnd
        + QStringLiteral("You might wish to change the encoding to fix this issue.");
}

QString oneFieldMessage()
{
    return QStringLiteral("The source seems to have only one field. This might or might not be OK.") + LineEnd
        + LineEnd
        + QStringLiteral(
            "Most likely, you might wish to change the field separator setting to fix this issue.");
}

// The failure text is the error of the first dropped line; ENOMEM is appended in brackets because
// lines are dropped only when a run-time error such as out of memory struck.
QString failedLinesMessage(qint64 count, const QString& failure)
{
    return QStringLiteral("Failed to process the complete data source.") + LineEnd + LineEnd
        + QStringLiteral("Most likely, this is due to the choosen text encoding.") + LineEnd
        + QStringLiteral("Please try another text encoding.") + LineEnd + QStringLiteral("System message: ")
        + failure + QStringLiteral(" [") + QString::number(ENOMEM) + QStringLiteral("]") + LineEnd
        + QStringLiteral("Lines left out: ") + QString::number(count);
}

QString invalidBytesMessage()
{
    return QStringLiteral("Some bytes of the source are not valid in the current text encoding and were "
                          "replaced.")
        + LineEnd + LineEnd + QStringLiteral("You might wish to change the encoding to fix this issue.");
}

QString otherEncodingMessage(const QString& encodingName)
{
    const QString text = TextEncodings::rowText(encodingName);
    return QStringLiteral("The source seems to be written in ") + text
        + QStringLiteral(", which the current text encoding does not read correctly.") + LineEnd + LineEnd
        + QStringLiteral("Please change the encoding to \"") + text + QStringLiteral("\" to fix this issue.");
}

/// The Unicode encoding the file is plainly written in when that is not the chosen one;
/// empty otherwise.
QString otherUnicodeEncoding(const UnicodeSniffer& sniffer, const QString& chosen)
{
    const QString utf8 = QStringLiteral("UTF-8");
    const QString utf16 = QStringLiteral("UTF-16");
    // A byte order mark decides alone: a UTF-8 mark with "macintosh" chosen gives "UTF-8", with
    // "UTF-8" chosen it gives an empty string.
    switch (sniffer.byteOrderMark()) {
    case UnicodeSniffer::Mark::Utf8:
        return chosen == utf8 ? QString() : utf8;
    case UnicodeSniffer::Mark::Utf16:
        return chosen == utf16 ? QString() : utf16;
    case UnicodeSniffer::Mark::None:
        break;
    }
    // Without a mark, only a single-byte choice is questioned, and only when the bytes look like
    // UTF-8.
    return TextEncodings::isSingleByte(chosen) && sniffer.looksLikeUtf8() ? utf8 : QString();
}

/// Closes the progress once, on every way out.
class ProgressGuard
{
public:
    explicit ProgressGuard(SourceTestReporter& reporter)
        : m_reporter(reporter)
    {
        m_reporter.showProgress();
    }
    ~ProgressGuard() { close(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

    // Closing twice is harmless, so an early close before a message and the destructor's close
    // never close the progress twice.
    void close()
    {
        if (m_open)
            m_reporter.closeProgress();
        m_open = false;
    }

private:
    SourceTestReporter& m_reporter;
    bool m_open = true;
};
} // namespace

SourceTestOutcome DelimitedTextSource::TestInFileUsingSimpleFile(
    const QString& path, const DelimitedTextOptions& options, SourceTestReporter& reporter)
{
    SourceTestOutcome outcome;
    ProgressGuard progress(reporter);

    // Empties records and header and sets the can't-read summary, so a failed test hands the
    // engine nothing from this file.
    auto cantRead = [&](const QString& message) {
        progress.close();
        reporter.showMessage(message);
        outcome.records.clear();
        outcome.header.reset();
        outcome.summary = cantReadSummary();
        return outcome;
    };

    // Only regular files: a device or a pipe could feed bytes without end.
    QFile file(path);
    TextDecoder decoder = TextEncodings::decoder(options.encoding);
    // An unknown encoding, a path that is not a regular file and a failed open all give the same
    // message.
    if (!decoder.isValid() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return cantRead(cantReadAsTextMessage());

    const qint64 size = file.size();
    reporter.setProgressMaximum(size);
    qint64 position = 0;
    // Starts at -1 so the first line check always sends a value, even position 0.
    qint64 reported = -1;
    bool canceled = false;
    // Runs at every line end; the progress value is sent only when it changed, and a cancel makes
    // the parser stop.
    DelimitedTextParser parser(options, [&] {
        // The file may grow while it is read; the bar stops at its end.
        const qint64 value = qMin(position, size);
        if (value != reported) {
            reporter.setProgressValue(value);
            reported = value;
        }
        canceled = reporter.isCanceled();
        return !canceled;
    });

    QByteArray bytes(ChunkSize, Qt::Uninitialized);
    QString text;
    UnicodeSniffer sniffer;
    while (!canceled) {
        const qint64 got = file.read(bytes.data(), ChunkSize);
        if (got < 0)
            return cantRead(cantReadAsTextMessage());
        if (got == 0)
            break;
        // The sniffer sees each chunk before the zero-byte check, so a UTF-16 mark is already
        // known for the message.
        sniffer.feed(QByteArrayView(bytes.constData(), got));
        // Only UTF-16 writes text with zero bytes; in any other encoding they mean binary
        // data, which would become one endless record, or UTF-16 read in the wrong encoding.
        if (decoder.kind() != TextDecoder::Kind::Utf16 && std::memchr(bytes.constData(), 0, size_t(got))) {
            return cantRead(sniffer.byteOrderMark() == UnicodeSniffer::Mark::Utf16
                    ? otherEncodingMessage(QStringLiteral("UTF-16"))
                    : notTextMessage());
        }
        // Characters still to come are at most the bytes left from this chunk on; got is the floor
        // when the file grew past its size. With size 600 KiB and position 512 KiB the hint is 88
        // KiB.
        parser.setCharsLeftHint(qMax<qint64>(size - position, got));
        position += got;
        text.resize(0);
        // The decoder carries state across chunks; its finish after the loop appends whatever it
        // still holds.
        decoder.decode(QByteArrayView(bytes.constData(), got), text);
        parser.feed(text);
        // Also between pieces, for a line that never ends.
        canceled = canceled || reporter.isCanceled();
    }
    // A canceled outcome carries no records or summary; the guard closes the progress.
    if (canceled) {
        outcome.canceled = true;
        return outcome;
    }
    text.resize(0);
    decoder.finish(text);
    parser.feed(text);
    // Ends the input, so a last line without line end or an unclosed quote still becomes a record.
    parser.finish();
    file.close();

    QList<QuStringListRef> records = parser.takeRecords();
    // Counted before the heading is taken, so the empty and one-line checks see the heading line
    // too.
    const qsizetype parsed = records.size();
    QuStringListRef header;
    HandleHeadings(records, header, options.headerSkip);

    // With lines dropped but none parsed, the test goes on to warn and sums up as "-".
    if (parsed == 0 && parser.failedLines() == 0)
        return cantRead(emptyFileMessage());
    if (parser.failedLines() > 0)
        reporter.showMessage(failedLinesMessage(parser.failedLines(), parser.failure()));
    // Text of another Unicode encoding explains bad bytes, one line and one field alike.
    if (const QString other = otherUnicodeEncoding(sniffer, options.encoding); !other.isEmpty()) {
        reporter.showMessage(otherEncodingMessage(other));
    } else {
        if (decoder.hasError())
            reporter.showMessage(invalidBytesMessage());
        if (parsed == 1)
            reporter.showMessage(oneLineMessage());
        else if (!records.isEmpty() && records.first()->UBound() == 0)
            reporter.showMessage(oneFieldMessage());
    }
    progress.close();

    // The count is of the records the engine holds, without the heading line.
    outcome.summary = records.isEmpty()
        ? QStringLiteral("-")
        : QStringLiteral("%1 records [%2 fields].").arg(records.size()).arg(records.first()->UBound() + 1);
    outcome.records = std::move(records);
    outcome.header = std::move(header);
    return outcome;
}

QuStringListRef DelimitedTextSource::ParseOneLine(QStringView text, const DelimitedTextOptions& options)
{
    // Empty text gives an empty record, not null.
    if (text.isEmpty())
        return QuStringListRef::create();
    DelimitedTextParser parser(options);
    parser.feed(text);
    parser.finish();
    const QList<QuStringListRef> records = parser.takeRecords();
    // Every line of the text is parsed, but only the first record is returned; any dropped line
    // makes the result null.
    if (records.isEmpty() || parser.failedLines() > 0)
        return {};
    return records.first();
}

void DelimitedTextSource::HandleHeadings(
    QList<QuStringListRef>& records, QuStringListRef& header, bool headerSkip)
{
    // With headerSkip and headings already held, the records stay as they are; the first record is
    // taken only when none are held.
    if (!records.isEmpty() && headerSkip) {
        if (!header)
            header = records.takeFirst();
        return;
    }
    // Without headerSkip, held headings [h] and records [a, b] become records [h, a, b] and no
    // headings.
    if (header) {
        records.prepend(header);
        header.reset();
    }
}
