/*
 * Checks the pure text helpers behind the preview window, with no widgets involved. shownValue
 * turns each line end into " | ". summary joins a record's fields with ", " and caps the result.
 * shownStart caps a single value. counterText and detailInfoText build the two label texts. Each
 * test compares outputs with literal expected strings.
 */
#include "importwindow/PreviewText.h"

#include "base/QuStringList.h"

#include <gtest/gtest.h>

TEST(PreviewText, EveryKindOfLineEndShowsAsABar)
{
    struct Case
    {
        const char* value;
        const char* shown;
    };
    // "\r\n" counts as one line end but "\n\r" as two, so "a\n\rb" shows two bars with nothing
    // between them. A line end at either edge still becomes a full " | ".
    const Case cases[] = {
        { "one line", "one line" },
        { "a\rb", "a | b" },
        { "a\nb", "a | b" },
        { "a\r\nb", "a | b" },
        { "a\n\rb", "a |  | b" },
        { "a\r\n\r\nb", "a |  | b" },
        { "\r\n", " | " },
        { "a\r", "a | " },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PreviewText::shownValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.shown));
    }
}

TEST(PreviewText, SummaryJoinsEveryFieldEmptyOnesIncluded)
{
    QuStringList record;
    record.Append(QStringLiteral("Ann"));
    // An empty field still gets its separator, so the result shows ", , " between Ann and the
    // address.
    record.Append(QString());
    record.Append(QStringLiteral("Main St 1\r\nFlat 2"));
    EXPECT_EQ(PreviewText::summary(record), QStringLiteral("Ann, , Main St 1 | Flat 2"));
    // A record with no fields summarises to an empty string.
    EXPECT_EQ(PreviewText::summary(QuStringList()), QString());
}

TEST(PreviewText, ALongRecordShowsOnlyItsStart)
{
    const QString longValue = QStringLiteral("Note\r\n") + QString(4'000'000, QLatin1Char('x'));
    // The cap is 300 characters: 7 for "Note | " plus 293 of the x's.
    const QString shownStart = QStringLiteral("Note | ") + QString(293, QLatin1Char('x'));
    QuStringList longFirst;
    longFirst.Append(longValue);
    longFirst.Append(QStringLiteral("Ann"));
    QuStringList longLast;
    longLast.Append(QStringLiteral("Ann"));
    longLast.Append(longValue);
    QuStringList manyEmpty;
    for (int i = 0; i < 100'000; ++i)
        manyEmpty.Append(QString());
    // The cap applies to the joined text, not to each field. After "Ann, " only 295 characters of
    // the long value fit, 5 + 295 = 300. The 100,000 empty fields stop after 150 separators, which
    // is also 300 characters.
    const struct
    {
        const char* what;
        const QuStringList& record;
        QString summary;
    } cases[] = {
        { "a long first value", longFirst, shownStart },
        { "a long last value", longLast, QStringLiteral("Ann, ") + shownStart.left(295) },
        { "many empty fields", manyEmpty, QStringLiteral(", ").repeated(150) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PreviewText::summary(c.record), c.summary);
    }
    // shownStart alone gives the same 300-character start as the summary of a record whose first
    // field is that value.
    EXPECT_EQ(PreviewText::shownStart(longValue), shownStart);
    // A cut never splits a letter written as a surrogate pair.
    const QString pairs = QString(299, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80 tail");
    // Character 300 would be the first half of the pair, so the whole pair is dropped and the cut
    // falls at 299.
    EXPECT_EQ(PreviewText::shownStart(pairs), QString(299, QLatin1Char('a')));
}

TEST(PreviewText, CounterAndDetailTexts)
{
    // Zero has its own wording, and it begins with a space.
    EXPECT_EQ(PreviewText::counterText(0), QStringLiteral(" No record selected for import"));
    EXPECT_EQ(PreviewText::counterText(1), QStringLiteral("1 record selected for import"));
    EXPECT_EQ(PreviewText::counterText(2), QStringLiteral("2 records selected for import"));
    EXPECT_EQ(PreviewText::counterText(1000000), QStringLiteral("1000000 records selected for import"));
    EXPECT_EQ(PreviewText::detailInfoText(3, 5), QStringLiteral("Record 3: 5 fields"));
    // "fields" stays plural even for a single field.
    EXPECT_EQ(PreviewText::detailInfoText(1, 1), QStringLiteral("Record 1: 1 fields"));
}
