/*
 * Checks SupportMail's mailto builders by decoding their URLs back into an address, subject, body
 * and the list of query keys, then comparing these with the input. HostileValues holds text with
 * separators, escapes, line breaks and non-ASCII letters. Each value is put into every form field,
 * so any unencoded character would add a key, cut a value short or start a fragment. Problem
 * reports are checked for their fixed body layout, and one encoding is pinned byte for byte. An
 * outside Python parser confirms that another reader gets the same fields.
 */
#include "support/SupportMail.h"
#include "base/AppSettings.h"

#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// keys lists every query item name in order, duplicates included, so a value that leaks an extra
// &body= shows up as a third key.
struct DecodedMail
{
    QString address;
    QString subject;
    QString body;
    QStringList keys;
};

// path() of a mailto URL is the address. FullyDecoded undoes all percent-encoding, so the values
// compare directly with the raw input.
DecodedMail decode(const QUrl& url)
{
    const QUrlQuery query(url);
    DecodedMail mail { url.path(QUrl::FullyDecoded),
        query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), {} };
    for (const auto& item : query.queryItems())
        mail.keys.append(item.first);
    return mail;
}

// Values a user can type into a form field, each able to break an unencoded mailto URL.
const QStringList HostileValues { QStringLiteral("Tom & Jerry"), QStringLiteral("A#B?"),
    QStringLiteral("tab\there"), QStringLiteral("a=b&body=evil"), QStringLiteral("1+1 %20 %"),
    QStringLiteral("first\nsecond\r\nthird"), QStringLiteral("J\u00fcrgen \u65e5\u672c") };

// Puts the same text into all seven fields, so the expected body needs only one %1 for every slot.
SupportMail::KeepMeInformedForm formWithEveryField(const QString& value)
{
    return { value, value, value, value, value, value, value };
}

} // namespace

TEST(SupportMail, KeepMeInformedMailReadsBackExactlyWhateverTheFieldsHold)
{
    for (const QString& value : HostileValues) {
        SCOPED_TRACE(value.toStdString());
        const SupportMail::KeepMeInformedForm form = formWithEveryField(value);
        const QUrl url = SupportMail::keepMeInformedUrl(form);
        // Validity is checked first, so an encoding failure is reported with Qt's error text
        // rather than as a field mismatch.
        ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        // A raw # in any value would start a fragment and cut off the rest of the body.
        EXPECT_FALSE(url.hasFragment());

        const DecodedMail mail = decode(url);
        EXPECT_EQ(mail.address, AppSettings::informationEmailAddress());
        EXPECT_EQ(mail.keys, (QStringList { "subject", "body" }));
        EXPECT_EQ(mail.subject, QStringLiteral("Keep me informed: Contaflux"));
        EXPECT_EQ(mail.body,
            QStringLiteral("KME/Contaflux: U=%1, C=%1, E=%1, EOU=%1, GUI=%1, F=%1, IU=%1").arg(value));
    }
}

// Fields go into the body verbatim. Empty fields leave nothing after the equals sign, Choose! is
// kept as typed, and a trailing tab survives.
TEST(SupportMail, KeepMeInformedBodyOfAnUntouchedFormAndOfAModerateRating)
{
    SupportMail::KeepMeInformedForm form { {}, {}, {}, QStringLiteral("Choose!"), QStringLiteral("Choose!"),
        QStringLiteral("Choose!"), QStringLiteral("Choose!") };
    EXPECT_EQ(SupportMail::keepMeInformedBody(form),
        QStringLiteral("KME/Contaflux: U=, C=, E=, EOU=Choose!, GUI=Choose!, F=Choose!, IU=Choose!"));

    form.easeOfUse = QStringLiteral("Moderate\t");
    EXPECT_TRUE(SupportMail::keepMeInformedBody(form).contains(QStringLiteral("EOU=Moderate\t, GUI=")));
}

TEST(SupportMail, ProblemReportMailHoldsTheThreeTextsOnTheirOwnLines)
{
    const struct
    {
        const char* reason;
        const char* explanation;
        const char* trace;
        const char* body;
    } cases[] = {
        { "The application failed to request new memory from your system.", "Location P/C", "",
            " \nReason : The application failed to request new memory from your system.\n"
            "Explanation : Location P/C\nTrace : \n" },
        { "just text", "", "/3/7", " \nReason : just text\nExplanation : \nTrace : /3/7\n" },
        { "Tom & Jerry", "A#B?", "\t", " \nReason : Tom & Jerry\nExplanation : A#B?\nTrace : \t\n" },
        { "", "", "", " \nReason : \nExplanation : \nTrace : \n" },
    };
    // The body starts with a space and a newline. Reason, Explanation and Trace then each follow
    // on their own line after " : ", ending in a newline, even when all three texts are empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const QUrl url = SupportMail::problemReportUrl(
            QString::fromUtf8(c.reason), QString::fromUtf8(c.explanation), QString::fromUtf8(c.trace));
        ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
        const DecodedMail mail = decode(url);
        EXPECT_EQ(mail.address, AppSettings::supportEmailAddress());
        EXPECT_EQ(mail.keys, (QStringList { "subject", "body" }));
        EXPECT_EQ(mail.subject, QStringLiteral("Bug Email"));
        EXPECT_EQ(mail.body, QString::fromUtf8(c.body));
    }
}

TEST(SupportMail, EncodesEverythingButUnreservedCharacters)
{
    const QUrl url = SupportMail::mailtoUrl(
        QStringLiteral("info@example.org"), QStringLiteral("Tom & Jerry"), QStringLiteral("A#B?\t+=\n"));
    // Spaces become %20 rather than +, and &, #, ?, tab, +, = and line feed are each
    // percent-escaped. The @ in the address is left as it is.
    EXPECT_EQ(url.toEncoded(),
        QByteArray("mailto:info@example.org?subject=Tom%20%26%20Jerry&body=A%23B%3F%09%2B%3D%0A"));
}

// An outside mailto reader (Python's URL parser, as a mail program's handler would parse
// the URL) reads the same subject and body.
TEST(SupportMail, AnOutsideParserReadsTheSameSubjectAndBody)
{
    // Expects python3 at this fixed path; without it, the test fails at waitForStarted.
    const QString python = QStringLiteral("/usr/bin/python3");
    // keep_blank_values keeps empty fields, and parse_qs gives each field as a list, so a repeated
    // key would show as a longer list.
    const char* script
        = "import sys, json, urllib.parse\n"
          "parts = urllib.parse.urlsplit(sys.stdin.read())\n"
          "fields = urllib.parse.parse_qs(parts.query, keep_blank_values=True)\n"
          "print(json.dumps({'path': parts.path, 'fragment': parts.fragment, 'fields': fields}))\n";
    const SupportMail::KeepMeInformedForm form = formWithEveryField(QStringLiteral("Tom & Jerry A#B?\tend"));
    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromLatin1(script) });
    ASSERT_TRUE(process.waitForStarted(10000));
    // The URL goes in on stdin. closeWriteChannel ends the input, which the script reads to the
    // end before parsing.
    process.write(SupportMail::keepMeInformedUrl(form).toEncoded());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    // json.dumps writes a tab as \t, so the expected body gets the same escape. The other
    // characters in this value need none.
    const QString expected
        = QStringLiteral("{\"path\": \"%1\", \"fragment\": \"\", \"fields\": {\"subject\": "
                         "[\"Keep me informed: Contaflux\"], \"body\": [\"%2\"]}}\n")
              .arg(AppSettings::informationEmailAddress(),
                  SupportMail::keepMeInformedBody(form).replace(QLatin1Char('\t'), QStringLiteral("\\t")));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), expected);
}
