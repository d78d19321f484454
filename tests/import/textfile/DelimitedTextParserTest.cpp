#include "import/textfile/DelimitedTextParser.h"

#include <gtest/gtest.h>

namespace {
QList<QStringList> parse(const DelimitedTextOptions& options, QStringView text, qsizetype pieceSize)
{
    DelimitedTextParser parser(options);
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        parser.feed(text.mid(at, pieceSize));
    parser.finish();
    QList<QStringList> records;
    for (const QuStringListRef& record : parser.takeRecords())
        records.append(record->items());
    return records;
}
} // namespace

// Pieces split values, quotes, doubled quotes and CRLF pairs in every possible place; the
// records must not depend on where.
TEST(DelimitedTextParser, RecordsDoNotDependOnHowTheTextIsCutIntoPieces)
{
    const QString text = QStringLiteral("\"a\"\"b\",c,,,d\r\n"
                                        "\r\n"
                                        "\"multi\r\nline\rvalue\",\"x\"y ,\t z\n"
                                        "\"\",\"\"\"\"\r"
                                        "plain\ttext,\"open");
    for (int enclosure : { 0, 1 }) {
        for (int separator : { 0, 1 }) {
            for (bool trim : { false, true }) {
                DelimitedTextOptions options;
                options.enclosure = enclosure;
                options.separator = separator;
                options.trimData = trim;
                const QList<QStringList> whole = parse(options, text, text.size());
                ASSERT_FALSE(whole.isEmpty());
                for (qsizetype pieceSize = 1; pieceSize <= 7; ++pieceSize) {
                    SCOPED_TRACE(testing::Message() << "enclosure " << enclosure << " separator " << separator
                                                    << " trim " << trim << " pieces of " << pieceSize);
                    EXPECT_EQ(parse(options, text, pieceSize), whole);
                }
            }
        }
    }
}

// Long runs of plain text are scanned several characters at a time; a separator, quote or
// line end must be found at any place within such a run.
TEST(DelimitedTextParser, FindsEveryMarkAtAnyPlaceInALongValue)
{
    DelimitedTextOptions options;
    options.enclosure = DelimitedTextOptions::DoubleQuotes;
    const int length = 40;
    for (int at = 1; at < length; ++at) { // a line end at 0 would be a blank line
        SCOPED_TRACE(testing::Message() << "mark at " << at);
        const QString head(at, u'a');
        const QString tail(length - at, u'b');
        EXPECT_EQ(parse(options, head + u',' + tail, 1000), QList<QStringList>({ { head, tail } }));
        EXPECT_EQ(parse(options, head + u'\n' + tail, 1000), QList<QStringList>({ { head }, { tail } }));
        EXPECT_EQ(parse(options, head + u'\r' + tail, 1000), QList<QStringList>({ { head }, { tail } }));
        EXPECT_EQ(parse(options, u'"' + head + QStringLiteral("\"\"") + tail + QStringLiteral("\",x"), 1000),
            QList<QStringList>({ { head + u'"' + tail, QStringLiteral("x") } }));
        EXPECT_EQ(parse(options, u'"' + head + QStringLiteral("\r\n") + tail + u'"', 1000),
            QList<QStringList>({ { head + u'\n' + tail } }));
    }
}

TEST(DelimitedTextParser, ALastLineWithoutLineEndIsARecordButATrailingLineEndAddsNone)
{
    DelimitedTextOptions options;
    EXPECT_EQ(parse(options, u"a\nb", 100), QList<QStringList>({ { "a" }, { "b" } }));
    EXPECT_EQ(parse(options, u"a\nb\n", 100), QList<QStringList>({ { "a" }, { "b" } }));
    EXPECT_EQ(parse(options, u"a\r\nb\r\n\r\n", 100), QList<QStringList>({ { "a" }, { "b" }, {} }));
}

TEST(DelimitedTextParser, ChecksOncePerLineAndStopsWhenTold)
{
    int checks = 0;
    DelimitedTextOptions options;
    options.enclosure = DelimitedTextOptions::DoubleQuotes;
    DelimitedTextParser parser(options, [&checks] { return ++checks < 3; });
    // The line end inside the quoted value counts too, so a value over many lines can be stopped.
    EXPECT_FALSE(parser.feed(u"\"a\nb\",c\nd\ne\nf\n"));
    EXPECT_EQ(checks, 3);
    parser.finish();
    EXPECT_EQ(parser.takeRecords().size(), 2);
}
