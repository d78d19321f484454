/*
 * Checks that PreviewLinkTarget::forValue yields an address to open only for http or https
 * addresses and bare mail addresses, and an invalid QUrl for anything else. One table test runs
 * each value and checks either the invalid result or the fully encoded address. A second test
 * checks where a mail address lands inside its mailto URL.
 */
#include "importwindow/PreviewLinkTarget.h"

#include <gtest/gtest.h>

TEST(PreviewLinkTarget, OpensStrictWebAddressesAndPlainMailAddressesOnly)
{
    // Each row pairs a raw cell value with the fully encoded address expected to open.
    struct Case
    {
        const char* value;
        const char* opened; // nullptr: nothing opens
    };
    const Case cases[] = {
        { "https://example.org/contacts", "https://example.org/contacts" },
        { "HTTPS://example.org/", "https://example.org/" },
        { "http://example.org", "http://example.org" },
        { "ann@example.org", "mailto:ann@example.org" },
        { "Ann.Lee+work@mail.example.org", "mailto:Ann.Lee+work@mail.example.org" },
        // Hostile values: imported text must not add parameters or reach another scheme.
        { "ann@example.org?subject=x&body=y", nullptr },
        { "ann@example.org&cc=eve@example.org", nullptr },
        { "ann@example.org,eve@example.org", nullptr },
        { "ann@example.org;eve@example.org", nullptr },
        { "ann%40x@example.org%3Fbody=x", nullptr },
        { "ann @example.org", nullptr },
        { "ann@example.org | second line", nullptr },
        { "ann@example.org\n", nullptr },
        { "Ann <ann@example.org>", nullptr },
        { "mailto:ann@example.org?body=x", nullptr },
        { "javascript:alert(1)//@example.org", nullptr },
        { "file:///etc/passwd", nullptr },
        { "file:///home/ann@example.org", nullptr },
        { "smb://server/share@x", nullptr },
        { "ftp://example.org/", nullptr },
        { "http://exa mple.org/", nullptr },
        { "http:relative", nullptr },
        { "http://", nullptr },
        { "https://example.org/a b", nullptr },
        { "http://example.org/%zz", nullptr },
        { "@example.org", nullptr },
        { "ann@", nullptr },
        { "ann@@example.org", nullptr },
        { "a@b@example.org", nullptr },
        { "", nullptr },
        { "Ann Lee", nullptr },
    };
    for (const Case& c : cases) {
        // The value tags any failure, since every row runs through the same loop body.
        SCOPED_TRACE(c.value);
        const QUrl url = PreviewLinkTarget::forValue(QString::fromUtf8(c.value));
        if (!c.opened) {
            // Streaming the returned address shows what a wrongly accepted value turned into.
            EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
            continue;
        }
        // A failed ASSERT ends the whole test, not just this row, so later rows go unchecked until
        // it passes.
        ASSERT_TRUE(url.isValid());
        // Comparing the FullyEncoded form means the HTTPS row must come back with a lower-case
        // scheme.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened));
    }
}

TEST(PreviewLinkTarget, AMailAddressBecomesTheWholePathOfAMailtoAddress)
{
    // The address must be the whole path, with no query or fragment, because a mailto query
    // carries fields such as subject or body.
    const QUrl url = PreviewLinkTarget::forValue(QStringLiteral("ann@example.org"));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("ann@example.org"));
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
}
