/*
 * Tests the delimited-text source at two levels. `ParseOneLine` turns one string into a record
 * according to separator, enclosure and trim settings, and `HandleHeadings` moves the first record
 * into or out of a heading slot. `TestInFileUsingSimpleFile` reads a whole file in a given
 * encoding, reports progress and messages through a recording reporter, and returns records, an
 * optional header, a summary and a cancel flag. A final test checks how `DelimitedTextOptions`
 * reads its settings bag. Each file-based test writes into its own `TextFile` temporary folder.
 */
#include "import/textfile/DelimitedTextSource.h"

#include "RecordingSourceTestReporter.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using Options = DelimitedTextOptions;

// Builds options with the encoding name given as Latin-1 text; trimming and heading skipping are
// off unless asked for.
Options options(
    int separator, int enclosure, bool trim = false, bool headerSkip = false, const char* encoding = "UTF-8")
{
    Options o;
    o.encoding = QString::fromLatin1(encoding);
    o.separator = separator;
    o.enclosure = enclosure;
    o.trimData = trim;
    o.headerSkip = headerSkip;
    return o;
}

// Wraps each field in angle brackets and joins them with semicolons, so a blank and an empty field
// look different in failure output; {"a", " ", ""} prints as "<a>;< >;<>".
std::string show(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted.append(QLatin1Char('<') + f + QLatin1Char('>'));
    return quoted.join(QLatin1Char(';')).toStdString();
}

QStringList fieldsOf(const QList<QuStringListRef>& records, int index)
{
    return records.at(index)->items();
}

// Each instance owns a separate temporary folder, so files with the same name in different cases
// or tests never meet.
class TextFile
{
public:
    QString write(const QByteArray& bytes, const char* name = "input.txt")
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeTestFile(path, bytes));
        return path;
    }
    // Only builds a path and creates nothing, which lets tests name a missing file. An empty name
    // yields the folder's own path.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};
} // namespace

TEST(DelimitedTextSource, ParseOneLineSplitsAsItsSettingsSay)
{
    const QString blank = QStringLiteral(" ");
    struct Case
    {
        const char* what;
        Options options;
        QString line;
        QStringList fields;
    };
    const Options tab = options(Options::Tab, Options::NoEnclosure);
    const Options comma = options(Options::Comma, Options::NoEnclosure);
    const Options quoted = options(Options::Comma, Options::DoubleQuotes);
    // Without enclosure, the empty fields in a run of separators alternate between a blank and an
    // empty string, starting with a blank. Three tabs give blank and "", and four give blank, "",
    // blank. Trimming turns the blank into "". With an enclosure, empty fields stay "". A line end
    // outside quotes ends parsing, so only the first line is kept.
    const Case cases[] = {
        // Without enclosure: an empty field between a pair of separators is one blank.
        { "tab", tab, QStringLiteral("a\tb"), { "a", "b" } },
        { "tab pair", tab, QStringLiteral("a\t\tb"), { "a", blank, "b" } },
        { "tab triple", tab, QStringLiteral("a\t\t\tb"), { "a", blank, "", "b" } },
        { "tab four", tab, QStringLiteral("a\t\t\t\tb"), { "a", blank, "", blank, "b" } },
        { "tab at end", tab, QStringLiteral("a\t"), { "a", "" } },
        { "commas in tab mode", tab, QStringLiteral("a,b\tc"), { "a,b", "c" } },
        { "comma pair", comma, QStringLiteral("a,,b"), { "a", blank, "b" } },
        { "comma pair at start", comma, QStringLiteral(",,a"), { "", blank, "a" } },
        { "comma pair trimmed", options(Options::Comma, Options::NoEnclosure, true),
            QStringLiteral(" a ,, b "), { "a", "", "b" } },
        { "quotes are text", comma, QStringLiteral("\"a\",\"b\""), { "\"a\"", "\"b\"" } },
        // With enclosure: RFC 4180.
        { "quoted", quoted, QStringLiteral("\"a\",\"b\""), { "a", "b" } },
        { "empty between quoted", quoted, QStringLiteral("\"a\",,\"c\""), { "a", "", "c" } },
        { "separator at end", quoted, QStringLiteral("\"a\","), { "a", "" } },
        { "two separators at end", quoted, QStringLiteral("\"a\",,"), { "a", "", "" } },
        { "separator first", quoted, QStringLiteral(",\"a\""), { "", "a" } },
        { "unquoted text kept", quoted, QStringLiteral("\"x\",a,\"y\""), { "x", "a", "y" } },
        { "unquoted last", quoted, QStringLiteral("\"x\",a"), { "x", "a" } },
        { "doubled quote", quoted, QStringLiteral("\"a\"\"b\""), { "a\"b" } },
        { "only doubled quotes", quoted, QStringLiteral("\"\"\"\"\"\""), { "\"\"" } },
        { "empty quoted", quoted, QStringLiteral("\"\""), { "" } },
        { "no quotes", quoted, QStringLiteral("abc"), { "abc" } },
        { "separator in quotes", quoted, QStringLiteral("\"a,b\",c"), { "a,b", "c" } },
        { "text after closing quote", quoted, QStringLiteral("\"a\"b,c"), { "ab", "c" } },
        { "quote inside unquoted field", quoted, QStringLiteral("x\"y\",z"), { "x\"y\"", "z" } },
        { "tab with enclosure", options(Options::Tab, Options::DoubleQuotes),
            QStringLiteral("\"a\"\t\t\"c\""), { "a", "", "c" } },
        { "single quotes", options(Options::Comma, Options::SingleQuotes), QStringLiteral("'a,b',\"c\""),
            { "a,b", "\"c\"" } },
        { "trimmed around quotes", options(Options::Comma, Options::DoubleQuotes, true),
            QStringLiteral("\" a \", b "), { "a", "b" } },
        // A quoted value takes in the lines it spans; each line end in it becomes "\n".
        { "value over LF", quoted, QStringLiteral("\"one\ntwo\",x\nnext"), { "one\ntwo", "x" } },
        { "value over CRLF", quoted, QStringLiteral("\"one\r\ntwo\",x"), { "one\ntwo", "x" } },
        { "value over CR", quoted, QStringLiteral("\"one\rtwo\",x"), { "one\ntwo", "x" } },
        { "unclosed quote", quoted, QStringLiteral("\"abc"), { "abc" } },
        { "unclosed quote over lines", quoted, QStringLiteral("\"ab\r\nc,d"), { "ab\nc,d" } },
        { "only the first line", comma, QStringLiteral("a,b\r\nc"), { "a", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every line that yields fields must come back as a record that is already selected.
        const QuStringListRef record = DelimitedTextSource::ParseOneLine(c.line, c.options);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->items(), c.fields) << show(record->items()) << " instead of " << show(c.fields);
        EXPECT_TRUE(record->IsSelected());
    }
}

TEST(DelimitedTextSource, LinesWithoutFieldsGiveEmptyRecordsThatAreNotTicked)
{
    struct Case
    {
        const char* what;
        Options options;
        QString line;
    };
    // Separator code 7 names no known separator, so a line that has text still yields no fields.
    const Case cases[] = {
        { "blank line", options(Options::Comma, Options::NoEnclosure), QString() },
        { "blank line, enclosure", options(Options::Comma, Options::DoubleQuotes), QStringLiteral("\n") },
        { "unknown separator", options(7, Options::NoEnclosure), QStringLiteral("a,b\tc") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuStringListRef record = DelimitedTextSource::ParseOneLine(c.line, c.options);
        ASSERT_TRUE(record);
        // UBound of -1 means the record holds no items.
        EXPECT_EQ(record->UBound(), -1);
        EXPECT_FALSE(record->IsSelected());
    }
}

TEST(DelimitedTextSource, HandleHeadingsTakesOrGivesBackTheFirstRecord)
{
    auto list = [](const char* item) {
        auto l = QuStringListRef::create();
        l->Append(QString::fromLatin1(item));
        return l;
    };
    QList<QuStringListRef> records { list("h"), list("r") };
    QuStringListRef header;
    // With headings asked for, the first record moves into `header` and leaves the list.
    DelimitedTextSource::HandleHeadings(records, header, true);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Item(0), QStringLiteral("h"));
    ASSERT_EQ(records.size(), 1);

    // Headings held stay when they are asked for again.
    DelimitedTextSource::HandleHeadings(records, header, true);
    // The call above found a heading already held, so it took no further record from the list.
    EXPECT_EQ(header->Item(0), QStringLiteral("h"));
    EXPECT_EQ(records.size(), 1);

    // Asking for no headings puts the held heading back in front of the records and clears
    // `header`.
    DelimitedTextSource::HandleHeadings(records, header, false);
    EXPECT_FALSE(header);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.first()->Item(0), QStringLiteral("h"));

    QList<QuStringListRef> none;
    // `header` is empty after the previous call, and an empty list offers no first record, so the
    // heading stays empty.
    DelimitedTextSource::HandleHeadings(none, header, true);
    EXPECT_FALSE(header);
}

TEST(DelimitedTextSource, ReadsAQuotedExportWithHeadings)
{
    TextFile file;
    // Windows Latin 1, CRLF, a value over two lines and a doubled quote.
    const QByteArray bytes = "Name,Company,Note,Email\r\n"
                             "\"M\xfcller, Jens\",ACME,\"Met at \"\"Fair\"\"\",jens@example.org\r\n"
                             "Anna,,\"Line one\r\nline two\",anna@example.org\r\n"
                             "Bob,B&B,,\r\n";
    const QString path = file.write(bytes);
    RecordingSourceTestReporter reporter;
    // The export is read as Windows code page 1252 with heading skipping on. The heading line is
    // not counted, so the summary says 3 records, not 4.
    const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(
        path, options(Options::Comma, Options::DoubleQuotes, false, true, "windows-1252"), reporter);

    EXPECT_TRUE(reporter.messages.isEmpty()) << reporter.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(outcome.summary, QStringLiteral("3 records [4 fields]."));
    ASSERT_TRUE(outcome.header);
    EXPECT_EQ(outcome.header->items(), QStringList({ "Name", "Company", "Note", "Email" }));
    ASSERT_EQ(outcome.records.size(), 3);
    EXPECT_EQ(fieldsOf(outcome.records, 0),
        QStringList({ QStringLiteral("M\u00fcller, Jens"), "ACME", "Met at \"Fair\"", "jens@example.org" }));
    EXPECT_EQ(
        fieldsOf(outcome.records, 1), QStringList({ "Anna", "", "Line one\nline two", "anna@example.org" }));
    EXPECT_EQ(fieldsOf(outcome.records, 2), QStringList({ "Bob", "B&B", "", "" }));
    for (const QuStringListRef& record : outcome.records)
        EXPECT_TRUE(record->IsSelected());
    EXPECT_FALSE(outcome.canceled);

    EXPECT_EQ(reporter.shown, 1);
    EXPECT_EQ(reporter.closed, 1);
    // Progress is measured in bytes of the file, so both the maximum and the final value equal the
    // file size.
    EXPECT_EQ(reporter.maximum, bytes.size());
    EXPECT_EQ(reporter.lastValue, bytes.size());
}

TEST(DelimitedTextSource, EveryLineEndEndsALineAndBlankLinesStay)
{
    TextFile file;
    // CR, LF and CRLF each end a line. The blank line between two CRLF pairs yields a fifth
    // record.
    const QString path = file.write("a,1\rb,2\nc,3\r\n\r\nd,4\n");
    RecordingSourceTestReporter reporter;
    const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(
        path, options(Options::Comma, Options::NoEnclosure), reporter);
    ASSERT_EQ(outcome.records.size(), 5);
    EXPECT_EQ(fieldsOf(outcome.records, 0), QStringList({ "a", "1" }));
    EXPECT_EQ(fieldsOf(outcome.records, 1), QStringList({ "b", "2" }));
    EXPECT_EQ(fieldsOf(outcome.records, 2), QStringList({ "c", "3" }));
    // The blank line stays as an empty, unselected record and still counts among the 5 records.
    // The field count comes from the first record.
    EXPECT_EQ(outcome.records[3]->UBound(), -1);
    EXPECT_FALSE(outcome.records[3]->IsSelected());
    EXPECT_EQ(fieldsOf(outcome.records, 4), QStringList({ "d", "4" }));
    EXPECT_EQ(outcome.summary, QStringLiteral("5 records [2 fields]."));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST(DelimitedTextSource, WarnsAboutOneLineOrOneFieldButKeepsTheRecords)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool headerSkip;
        const char* message;
        const char* summary;
        int records;
    };
    // Each warning goes out once, and the records are still kept. When the only line is taken as
    // headings, no records remain and the summary falls back to "-".
    const Case cases[] = {
        { "one line", "a,b,c", false, "The source seems to have only one line.", "1 records [3 fields].", 1 },
        { "one line taken as headings", "a,b,c\n", true, "The source seems to have only one line.", "-", 0 },
        { "one field", "abc\ndef\n", false, "The source seems to have only one field.",
            "2 records [1 fields].", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile file;
        RecordingSourceTestReporter reporter;
        const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(file.write(c.bytes),
            options(Options::Comma, Options::NoEnclosure, false, c.headerSkip), reporter);
        ASSERT_EQ(reporter.messages.size(), 1);
        EXPECT_TRUE(reporter.messages[0].startsWith(QString::fromLatin1(c.message)))
            << reporter.messages[0].toStdString();
        EXPECT_EQ(outcome.summary, QString::fromLatin1(c.summary));
        EXPECT_EQ(outcome.records.size(), c.records);
        EXPECT_EQ(reporter.closed, 1);
    }
}

TEST(DelimitedTextSource, AFileThatCantBeReadGivesNoRecords)
{
    TextFile file;
    // An empty file gets its own message. A missing file, a folder or an unknown encoding all
    // share the "can't be read as text" message.
    const QString empty = file.write(QByteArray(), "empty.txt");
    const QString text = file.write("a,b\n", "text.txt");
    struct Case
    {
        const char* what;
        QString path;
        const char* encoding;
        const char* message;
    };
    const Case cases[] = {
        { "empty", empty, "UTF-8",
            "The input file seems to be empty or non-readable. Please select another file." },
        { "missing", file.path("missing.txt"), "UTF-8",
            "The input file can't be read as text. Please select another file." },
        { "folder", file.path(""), "UTF-8",
            "The input file can't be read as text. Please select another file." },
        { "unknown encoding", text, "no-such-encoding",
            "The input file can't be read as text. Please select another file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSourceTestReporter reporter;
        const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(
            c.path, options(Options::Comma, Options::NoEnclosure, false, false, c.encoding), reporter);
        EXPECT_EQ(reporter.messages, QStringList(QString::fromLatin1(c.message)));
        EXPECT_EQ(outcome.summary, QStringLiteral("Can't read input file."));
        EXPECT_TRUE(outcome.records.isEmpty());
        EXPECT_FALSE(outcome.header);
        EXPECT_FALSE(outcome.canceled);
        // Progress is still shown and closed once even when nothing can be read.
        EXPECT_EQ(reporter.shown, 1);
        EXPECT_EQ(reporter.closed, 1);
    }
}

TEST(DelimitedTextSource, StopsWhenCanceledAndClosesTheProgress)
{
    TextFile file;
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "a,b\n";
    RecordingSourceTestReporter reporter;
    // The reporter is set to start answering "canceled" after 10 checks. The file has 1000 lines,
    // so stopping at 11 checks shows the read ended long before the end of the file.
    reporter.cancelAfterChecks = 10;
    const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(
        file.write(bytes), options(Options::Comma, Options::NoEnclosure), reporter);
    EXPECT_TRUE(outcome.canceled);
    // Canceling is not an error, so no message is shown.
    EXPECT_TRUE(reporter.messages.isEmpty());
    EXPECT_EQ(reporter.closed, 1);
    // Once per line: the test stopped right after the line that saw the flag.
    EXPECT_EQ(reporter.cancelChecks, 11);
}

TEST(DelimitedTextSource, InvalidBytesAreReplacedAndReported)
{
    TextFile file;
    RecordingSourceTestReporter reporter;
    // The lone high byte is not valid UTF-8. It decodes to the Unicode replacement character, the
    // record is still kept, and one message reports it.
    const SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(
        file.write("M\xfcller,Jens\nAnna,Berg\n"), options(Options::Comma, Options::NoEnclosure), reporter);
    ASSERT_EQ(outcome.records.size(), 2);
    EXPECT_EQ(fieldsOf(outcome.records, 0), QStringList({ QStringLiteral("M\ufffdller"), "Jens" }));
    EXPECT_EQ(outcome.summary, QStringLiteral("2 records [2 fields]."));
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].startsWith(QStringLiteral("Some bytes of the source are not valid")));
}

TEST(DelimitedTextSource, TextOfAnotherUnicodeEncodingIsNamedInsteadOfReadSilently)
{
    const QByteArray utf8 = "Zo\xc3\xab,Smith\nAnn,Lee\n";
    // Each UTF-16 file starts with its byte order mark. Each ASCII character becomes two bytes,
    // with the zero byte after the character in little-endian order and before it in big-endian
    // order.
    QByteArray utf16le("\xff\xfe", 2);
    QByteArray utf16be("\xfe\xff", 2);
    for (const char c : QByteArray("Zoe,Smith\nAnn,Lee\n")) {
        utf16le += QByteArray(1, c) + QByteArray(1, '\0');
        utf16be += QByteArray(1, '\0') + QByteArray(1, c);
    }
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* encoding;
        const char* named; // nullptr: no message
    };
    // Text in a Unicode encoding that is read under another encoding must be named in a message.
    // Plain ASCII, single-byte Latin text, and text read under its own encoding must give no
    // message.
    const Case cases[] = {
        { "UTF-8 as Mac Roman", utf8, "macintosh", "Unicode UTF-8" },
        { "UTF-8 as Windows Latin 1", utf8, "windows-1252", "Unicode UTF-8" },
        { "UTF-8 as ISO Latin 2", utf8, "ISO-8859-2", "Unicode UTF-8" },
        { "UTF-8 as US-ASCII", utf8, "US-ASCII", "Unicode UTF-8" },
        { "UTF-8 as UTF-8", utf8, "UTF-8", nullptr },
        { "plain ASCII as Mac Roman", "Zoe,Smith\nAnn,Lee\n", "macintosh", nullptr },
        { "Latin 1 as Mac Roman", "M\xfcller,Jens\nAnn,Lee\n", "macintosh", nullptr },
        { "UTF-8 mark as Mac Roman", "\xef\xbb\xbfZoe,Smith\nAnn,Lee\n", "macintosh", "Unicode UTF-8" },
        { "UTF-8 mark as UTF-8", "\xef\xbb\xbfZoe,Smith\nAnn,Lee\n", "UTF-8", nullptr },
        { "UTF-16 mark as Mac Roman", utf16le, "macintosh", "Unicode UTF-16" },
        { "UTF-16 mark as UTF-8", utf16le, "UTF-8", "Unicode UTF-16" },
        { "big-endian UTF-16 mark as Windows Latin 1", utf16be, "windows-1252", "Unicode UTF-16" },
        { "UTF-16 mark as UTF-16", utf16le, "UTF-16", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile file;
        RecordingSourceTestReporter reporter;
        DelimitedTextSource::TestInFileUsingSimpleFile(file.write(c.bytes),
            options(Options::Comma, Options::NoEnclosure, false, false, c.encoding), reporter);
        if (!c.named) {
            EXPECT_TRUE(reporter.messages.isEmpty()) << reporter.messages.value(0).toStdString();
            continue;
        }
        // One message, naming the encoding to choose; no advice about separators or bad bytes.
        ASSERT_EQ(reporter.messages.size(), 1) << reporter.messages.join(" | ").toStdString();
        const QString name = QString::fromLatin1(c.named);
        EXPECT_TRUE(
            reporter.messages[0].startsWith(QStringLiteral("The source seems to be written in ") + name))
            << reporter.messages[0].toStdString();
        // Besides the opening words, the encoding name must also appear in double quotes.
        EXPECT_TRUE(reporter.messages[0].contains(QLatin1Char('"') + name + QLatin1Char('"')));
    }
}

TEST(DelimitedTextOptions, ReadsTheSettingsBag)
{
    // An empty settings bag yields the defaults: macintosh encoding, comma separator, no
    // enclosure, and both flags off.
    const DelimitedTextOptions defaults = DelimitedTextOptions::fromSettings({});
    EXPECT_EQ(defaults.encoding, QStringLiteral("macintosh"));
    EXPECT_EQ(defaults.separator, int(DelimitedTextOptions::Comma));
    EXPECT_EQ(defaults.enclosure, int(DelimitedTextOptions::NoEnclosure));
    EXPECT_FALSE(defaults.trimData);
    EXPECT_FALSE(defaults.headerSkip);

    // Values may arrive as numbers, numeric strings or booleans. Separator 0 is read as Tab and
    // enclosure "2" as single quotes, and a value of 1 turns a flag on.
    const DelimitedTextOptions set = DelimitedTextOptions::fromSettings({
        { QStringLiteral("encoding"), QStringLiteral("IBM852") },
        { QStringLiteral("separator"), 0 },
        { QStringLiteral("enclosure"), QStringLiteral("2") },
        { QStringLiteral("trimData"), true },
        { QStringLiteral("headerSkip"), 1 },
    });
    EXPECT_EQ(set.encoding, QStringLiteral("IBM852"));
    EXPECT_EQ(set.separator, int(DelimitedTextOptions::Tab));
    EXPECT_EQ(set.enclosure, int(DelimitedTextOptions::SingleQuotes));
    EXPECT_TRUE(set.trimData);
    EXPECT_TRUE(set.headerSkip);
}
