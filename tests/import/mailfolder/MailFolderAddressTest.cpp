/*
 * Checks the three text steps that turn a mail header value into address records: cutting a comma
 * list into items, parsing each item into first, last and full name plus bare address, and
 * decoding encoded words. Most tests are tables of input and expected output walked in a loop,
 * each row wrapped in SCOPED_TRACE so a failing check names the input that caused it. Separate
 * tests feed values of hundreds of thousands of characters to show that splitting and decoding
 * finish, keep every character, and that parsed parts stay within
 * AddressItemParser::MaxPartLength.
 */
#include "import/mailfolder/AddressItemParser.h"
#include "import/mailfolder/AddressListSplitter.h"
#include "import/mailfolder/EncodedWordDecoder.h"

#include "MailFolderTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One splitter case: the raw header value as UTF-8 and the items split must return, in order, each
// item keeping the blank that followed the comma before it.
struct SplitCase
{
    const char* value;
    QStringList items;
};

} // namespace

TEST(AddressListSplitter, CutsItemsAtCommasOutsideQuotesCommentsAndBrackets)
{
    // Commas inside double quotes, parentheses or angle brackets never cut, and the split keeps
    // the text exactly, so joining the items with commas gives the value back. The Doe, Jon and
    // Team rows show that a bare word before a comma is kept with the text after it. The
    // single-quoted row also stays whole. An empty value gives no items at all, not one empty
    // item, and the group form ending in a colon and semicolon comes back as one item.
    const SplitCase cases[] = {
        { "", {} },
        { "ann@example.org", { "ann@example.org" } },
        { "\"Smith, Ann\" <bea@example.org>, cal@example.org",
            { "\"Smith, Ann\" <bea@example.org>", " cal@example.org" } },
        { "<ned@example.org>, <oda@example.org>", { "<ned@example.org>", " <oda@example.org>" } },
        { "<dan@example.org> (Dan, Jones)", { "<dan@example.org> (Dan, Jones)" } },
        // An unquoted name with a comma, and a comment behind a bare address, stay one item.
        { "Doe, Jon <jon@example.org>", { "Doe, Jon <jon@example.org>" } },
        { "eve@example.org (Lee, Eve), fay@example.org",
            { "eve@example.org (Lee, Eve)", " fay@example.org" } },
        { "Team, kim@example.org", { "Team, kim@example.org" } },
        { "'Gil, Moe' <gil@example.org>", { "'Gil, Moe' <gil@example.org>" } },
        { "undisclosed-recipients:;", { "undisclosed-recipients:;" } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.value);
        // fromUtf8 turns the literal into the QString that split takes; QStringList equality
        // compares count and order as well as text.
        EXPECT_EQ(AddressListSplitter::split(QString::fromUtf8(c.value)), c.items);
    }
}

TEST(AddressListSplitter, SearchForTheAngleBracketStaysInsideTheItem)
{
    // Searching on to the next item's '>' would glue both addresses into one item.
    const QStringList cases[][2] = {
        { { "\"Lou\" lou@example.org, Max <max@example.org>" },
            { "\"Lou\" lou@example.org", " Max <max@example.org>" } },
        { { "\"A\" a@example.org, \"B\" <b@example.org>" },
            { "\"A\" a@example.org", " \"B\" <b@example.org>" } },
    };
    // Each case is a pair of lists: the first holds the single input value, the second the items
    // expected from it. In both, the first item has a quoted name and a bare address with no
    // bracket, so the later item's brackets must not be taken as its own.
    for (const auto& c : cases) {
        // front() takes the one input value; toStdString gives SCOPED_TRACE text it can print.
        SCOPED_TRACE(c[0].front().toStdString());
        EXPECT_EQ(AddressListSplitter::split(c[0].front()), c[1]);
    }
}

TEST(AddressListSplitter, UnclosedOpenersMakeTheRestOneItem)
{
    // An opener with no closer keeps the rest of the value as one item instead of losing it, and
    // lone quotes or a trailing at sign come back unchanged. Compare the first two rows: the same
    // unclosed quote keeps the rest whole at the start of the value but not after an earlier item.
    const SplitCase cases[] = {
        // A blank starts the item, so the at sign rule cuts it before the quote is seen.
        { "a@example.org, \"Unclosed <b@example.org>, c@example.org",
            { "a@example.org", " \"Unclosed <b@example.org>", " c@example.org" } },
        { "\"Unclosed <b@example.org>, c@example.org", { "\"Unclosed <b@example.org>, c@example.org" } },
        { "<a@example.org, b@example.org", { "<a@example.org, b@example.org" } },
        { "x (comment, y@example.org", { "x (comment, y@example.org" } },
        { "a@example.org (no close, b@example.org", { "a@example.org (no close, b@example.org" } },
        { "'", { "'" } },
        { "\"\"\"", { "\"\"\"" } },
        { "name@", { "name@" } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AddressListSplitter::split(QString::fromUtf8(c.value)), c.items);
    }
}

TEST(AddressListSplitter, LongLinesOfQuotesAndCommasEndAndKeepEveryItem)
{
    // Lines that made the old search run to the end of the line for every quote or item.
    const QString quotes = QString(200000, u'"');
    // Joining the items with nothing between must give back all 200000 quotes, so no character is
    // lost or doubled however the run is cut.
    EXPECT_EQ(AddressListSplitter::split(quotes).join(QString()), quotes);

    // Builds 100000 items of a quoted name and a bare word, without any at sign.
    QStringList named;
    for (int i = 0; i < 100000; ++i)
        named += QStringLiteral("\"n\" x");
    const QString commas = named.join(QStringLiteral(", "));
    // Each of the 99999 commas must cut, so the item count equals the number of pieces joined.
    EXPECT_EQ(AddressListSplitter::split(commas).size(), 100000);
}

namespace {

// One parser case: the item text and the four parts expected from it, all as UTF-8; an empty
// string means that part must come back empty.
struct ItemCase
{
    const char* item;
    const char* first;
    const char* last;
    const char* full;
    const char* address;
};

} // namespace

TEST(AddressItemParser, SplitsNameAndBareAddress)
{
    // With two or more words the first word is the first name and the rest, inner blanks kept, is
    // the last name, as the Ann  Smith row shows; a single word goes to the last name only. In the
    // Doe,Jon row a comma with no blank after it swaps the order, while in Smith, Ann the comma
    // stays on the first word. The full name is the name as written without its quotes. A bare
    // word before a comma, as in Team, gives no name, and a quoted name wins over a trailing
    // comment.
    const ItemCase cases[] = {
        { "Ann Smith <ann@example.org>", "Ann", "Smith", "Ann Smith", "ann@example.org" },
        { "\"Smith, Ann\" <bea@example.org>", "Smith,", "Ann", "Smith, Ann", "bea@example.org" },
        { "<dan@example.org> (Dan Jones)", "Dan", "Jones", "Dan Jones", "dan@example.org" },
        { "Doe,Jon <jon@example.org>", "Jon", "Doe", "Doe,Jon", "jon@example.org" },
        { "'Gil Moe' <gil@example.org>", "Gil", "Moe", "Gil Moe", "gil@example.org" },
        { "<ned@example.org>", "", "", "", "ned@example.org" },
        { "cal@example.org", "", "", "", "cal@example.org" },
        { "Ann  Smith <a@example.org>", "Ann", " Smith", "Ann  Smith", "a@example.org" },
        { "Max <max@example.org>", "", "Max", "Max", "max@example.org" },
        // The address field holds the bare address whatever surrounds it.
        { "\"Lou\" lou@example.org", "", "Lou", "Lou", "lou@example.org" },
        { "\"\"<zoe@example.org>", "", "", "", "zoe@example.org" },
        { "Team, kim@example.org", "", "", "", "kim@example.org" },
        { "\"Ann\" <ann@example.org> (work)", "", "Ann", "Ann", "ann@example.org" },
        { "<unclosed@example.org", "", "", "", "unclosed@example.org" },
        // A comment behind a bare address is its display name.
        { "eve@example.org (Lee, Eve)", "Lee,", "Eve", "Lee, Eve", "eve@example.org" },
        { "eve@example.org (Eve (home) Lee)", "Eve", "(home) Lee", "Eve (home) Lee", "eve@example.org" },
        { "<dan@example.org>)", "", "<dan@example.org>", "<dan@example.org>", "dan@example.org" },
        // Encoded display names are decoded before the name is split.
        { "=?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jm@example.org>", "Jörg", "Müller", "Jörg Müller",
            "jm@example.org" },
        { "\"=?ISO-8859-1?B?SvZyZw==?=\" <j@example.org>", "", "Jörg", "Jörg", "j@example.org" },
        { "j@example.org (=?UTF-8?Q?J=C3=B6rg?=)", "", "Jörg", "Jörg", "j@example.org" },
        // Quotes inside an encoded word go as written ones do.
        { "=?UTF-8?Q?=27Oliver_K=C3=B6hler=27?= <ok@example.org>", "Oliver", "Köhler", "Oliver Köhler",
            "ok@example.org" },
        { "=?UTF-8?Q?=22Oliver_K=C3=B6hler=22?= <ok@example.org>", "Oliver", "Köhler", "Oliver Köhler",
            "ok@example.org" },
        { "=?UTF-8?B?J09saXZlciBLw7ZobGVyJw==?= <ok@example.org>", "Oliver", "Köhler", "Oliver Köhler",
            "ok@example.org" },
        { "\"=?UTF-8?B?Ik9saXZlciBLw7ZobGVyIg==?=\" <ok@example.org>", "Oliver", "Köhler", "Oliver Köhler",
            "ok@example.org" },
        { "ok@example.org (=?UTF-8?Q?=27Ann_Lee=27?=)", "Ann", "Lee", "Ann Lee", "ok@example.org" },
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Each row parses the item once and checks all four fields, so a value landing in the
        // wrong field fails two checks.
        const AddressItemParser::Parts parts = AddressItemParser::parse(QString::fromUtf8(c.item));
        EXPECT_EQ(parts.firstName, QString::fromUtf8(c.first));
        EXPECT_EQ(parts.lastName, QString::fromUtf8(c.last));
        EXPECT_EQ(parts.fullName, QString::fromUtf8(c.full));
        EXPECT_EQ(parts.address, QString::fromUtf8(c.address));
    }
}

TEST(AddressItemParser, CapsNameAndAddressLength)
{
    const QString longName = QString(30000, u'n');
    const QString longAddress = QString(30000, u'a') + QStringLiteral("@example.org");
    // The comment name is far longer than the cap, and the full name must come back at exactly
    // MaxPartLength characters, so it is shortened rather than emptied.
    const auto parts = AddressItemParser::parse(QStringLiteral("<%1> (%2)").arg(longAddress, longName));
    EXPECT_EQ(parts.fullName.size(), AddressItemParser::MaxPartLength);
    const auto quoted = AddressItemParser::parse(QStringLiteral("\"x\" <%1>").arg(longAddress));
    // Only an upper bound is checked for the address, so an over-long address may be shortened or
    // left empty.
    EXPECT_LE(quoted.address.size(), AddressItemParser::MaxPartLength);

    const QString hugeName = QString(100000, u'n');
    // Four shapes carry a 100000-character name: quoted, as bare words before brackets, as a
    // comment after the address, and as the local part of the address itself; every field must
    // stay within the cap.
    for (const QString& item : { QStringLiteral("\"%1\" <a@example.org>").arg(hugeName),
             QStringLiteral("%1 <a@example.org>").arg(hugeName),
             QStringLiteral("a@example.org (%1)").arg(hugeName),
             QStringLiteral("%1@example.org").arg(hugeName) }) {
        // left(30) keeps the trace line short.
        SCOPED_TRACE(item.left(30).toStdString());
        const auto parts = AddressItemParser::parse(item);
        EXPECT_LE(parts.fullName.size(), AddressItemParser::MaxPartLength);
        EXPECT_LE(parts.lastName.size(), AddressItemParser::MaxPartLength);
        EXPECT_LE(parts.address.size(), AddressItemParser::MaxPartLength);
    }
}

TEST(EncodedWordDecoder, HeadersFullOfWordBeginningsAreKeptAsTheyAre)
{
    // Each of these once took minutes: every "=?" searched the rest of the header again.
    constexpr qsizetype Repeats = 200000;
    for (const QString& unit : { QStringLiteral("=?"), QStringLiteral("=?a?B?"), QStringLiteral("=?a?Q?"),
             QStringLiteral("=?a?Q?x"), QStringLiteral("=?a?B?QQ") }) {
        SCOPED_TRACE(unit.toStdString());
        // Each header is 200000 copies of a word start that never closes, plus one question mark;
        // as no copy forms a whole word, decode must return the header unchanged.
        const QString header = unit.repeated(Repeats) + QStringLiteral("?");
        EXPECT_EQ(EncodedWordDecoder::decode(header), header);
    }
    const QString words = QStringLiteral("=?UTF-8?Q?a?= ").repeated(Repeats);
    // 200000 whole words each followed by a blank: the blanks between two words are dropped, and
    // only the last one, with no word after it, stays, giving 200000 letters and one blank.
    EXPECT_EQ(EncodedWordDecoder::decode(words), QString(Repeats, u'a') + u' ');
}

TEST(EncodedWordDecoder, DecodesQAndBWordsInKnownCharsets)
{
    // Charset names match without regard to case and may carry a language after an asterisk, and
    // the encoding letter and hex digits may be lower case. The split-character rows show that
    // neighbouring words in one charset are decoded as one byte run before conversion. Any word
    // with an unknown charset or encoding, bad hex or Base64, no end or an empty charset is left
    // exactly as written.
    const char* cases[][2] = {
        { "plain text", "plain text" },
        { "=?UTF-8?Q?J=C3=B6rg_M=C3=BCller?=", "Jörg Müller" },
        { "=?utf-8?q?J=c3=b6rg?=", "Jörg" },
        { "=?ISO-8859-1?B?SvZyZw==?=", "Jörg" },
        { "=?windows-1252?Q?=80uro?=", "€uro" },
        { "=?UTF-8*de?Q?Gr=C3=BC=C3=9Fe?=", "Grüße" },
        { "=?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?=", "日本語" },
        // Blanks between two words only separate them; text around them stays.
        { "=?UTF-8?Q?Ann?= =?UTF-8?Q?_Lee?=", "Ann Lee" },
        { "Dr. =?UTF-8?Q?J=C3=B6rg?= Lee", "Dr. Jörg Lee" },
        // One character split across two words.
        { "=?UTF-8?B?ww==?= =?UTF-8?B?pA==?=", "ä" },
        { "=?UTF-8?Q?=C3?= =?UTF-8?Q?=A4?=", "ä" },
        // Broken or unknown words are kept as written.
        { "=?x-no-such-charset?Q?abc?=", "=?x-no-such-charset?Q?abc?=" },
        { "=?UTF-8?X?abc?=", "=?UTF-8?X?abc?=" },
        { "=?UTF-8?Q?=ZZ?=", "=?UTF-8?Q?=ZZ?=" },
        { "=?UTF-8?B?!!!?=", "=?UTF-8?B?!!!?=" },
        { "=?UTF-8?Q?unended", "=?UTF-8?Q?unended" },
        { "=??Q?x?=", "=??Q?x?=" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(EncodedWordDecoder::decode(QString::fromUtf8(c[0])), QString::fromUtf8(c[1]));
    }
}
