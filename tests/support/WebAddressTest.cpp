/*
 * Checks that WebAddress::openable returns a non-empty QUrl only for http or https text that names
 * a host. Other schemes, text with no scheme, a missing host, leading or trailing blanks and empty
 * text all give an empty QUrl.
 */
#include "support/WebAddress.h"

#include <gtest/gtest.h>

TEST(WebAddress, OpensOnlyWebAddressesWithAHost)
{
    const struct
    {
        const char* text;
        bool openable;
    } cases[] = {
        { "https://www.example.org/contaflux-2.0.tar.gz", true },
        { "http://www.example.org/", true },
        { "HTTPS://www.example.org/", true },
        { "https://www.example.org:8443/a?b=c#d", true },
        { "file:///etc/passwd", false },
        { "file://host/share/x", false },
        { "javascript:alert(1)", false },
        { "mailto:a@example.org", false },
        { "ftp://www.example.org/x", false },
        { "smb://server/share", false },
        { "https:///no-host", false },
        { "www.example.org/x", false },
        { "/etc/passwd", false },
        { " https://www.example.org/", false },
        { "https://www.example.org/ \n", false },
        { "", false },
        { " ", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QUrl url = WebAddress::openable(QString::fromUtf8(c.text));
        EXPECT_EQ(!url.isEmpty(), c.openable);
        if (c.openable) {
            // Even "HTTPS" text comes back with a lower-case scheme.
            EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https");
        }
    }
}
