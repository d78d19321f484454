/*
 * Checks that LinkOpener::open hands a URL to the UI services and returns whether it opened. When
 * opening fails, exactly one warning box appears, titled with the window's title, plus text the
 * user can copy. Web addresses are offered as they are. Mail addresses are written out as To,
 * Subject and body lines. A RecordingUiServices object captures the calls.
 */
#include "widgets/LinkOpener.h"
#include "RecordingUiServices.h"
#include "support/SupportMail.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(LinkOpener, SaysWhenNothingOpensALinkAndOffersItToCopy)
{
    struct Case
    {
        const char* name;
        QUrl url;
        const char* said; // the start of the message
        // The text offered for copying. For mail it is built from the mailto fields, not the raw
        // URL.
        QString copyable;
    } cases[] = {
        { "web address", QUrl(QStringLiteral("https://www.example.org/a b?x=1&y=2")),
            "No program could be opened for this address.",
            QStringLiteral("https://www.example.org/a b?x=1&y=2") },
        { "mail with subject and text",
            SupportMail::mailtoUrl(QStringLiteral("help@example.org"), QStringLiteral("Bug & more"),
                QStringLiteral("line one, a=b\nline #2 + 100%")),
            "No mail program could be opened for this mail.",
            QStringLiteral("To: help@example.org\nSubject: Bug & more\n\nline one, a=b\nline #2 + 100%") },
        { "bare mail address", QUrl(QStringLiteral("mailto:ann@example.org")),
            "No mail program could be opened for this mail.", QStringLiteral("To: ann@example.org") },
    };
    QWidget window;
    window.setWindowTitle(QStringLiteral("Some Window"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUiServices ui;
        // Makes the open call fail, so the fallback box appears.
        ui.openUrlResult = false;
        EXPECT_FALSE(LinkOpener::open(&window, c.url));
        EXPECT_EQ(ui.openedUrls, QList<QUrl> { c.url });
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.messages[0].title.toStdString(), "Some Window");
        EXPECT_TRUE(ui.messages[0].text.startsWith(QLatin1String(c.said)))
            << ui.messages[0].text.toStdString();
        // Compares as std::string so a mismatch prints readably.
        EXPECT_EQ(ui.messages[0].copyable.toStdString(), c.copyable.toStdString());

        // A fresh recorder with its default result, so the open succeeds and no box appears.
        RecordingUiServices opening;
        EXPECT_TRUE(LinkOpener::open(&window, c.url));
        EXPECT_TRUE(opening.messages.isEmpty());
    }
}
