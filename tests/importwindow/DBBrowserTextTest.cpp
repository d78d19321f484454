#include "importwindow/DBBrowserText.h"
#include "importwindow/DBConnectionSettings.h"
#include "importwindow/MySqlIdentifier.h"

#include <gtest/gtest.h>

TEST(MySqlIdentifier, QuotesWithBackquotesAndDoublesThoseInside)
{
    const struct
    {
        const char* name;
        const char* quoted;
    } cases[] = {
        { "people", "`people`" },
        { "select", "`select`" },
        { "we`ird name.tbl", "`we``ird name.tbl`" },
        { "`", "````" },
        { "a``b", "`a````b`" },
        { "x`; DROP TABLE people; --", "`x``; DROP TABLE people; --`" },
        { "Straße 山田", "`Straße 山田`" },
        { "", "``" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MySqlIdentifier::quoted(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted));
    }
}

TEST(DBConnectionSettings, TakesOnlyAPortFrom1To65535)
{
    const struct
    {
        const char* text;
        int port; // 0: refused
    } cases[] = {
        { "3306", 3306 }, { " 3306 ", 3306 }, { "1", 1 }, { "65535", 65535 }, { "0003306", 3306 }, { "0", 0 },
        { "65536", 0 }, { "99999999999999999999", 0 }, { "", 0 }, { "   ", 0 }, { "abc", 0 },
        { "3306abc", 0 }, { "33 06", 0 }, { "-1", 0 }, { "+3306", 0 }, { "3306.5", 0 },
        { "\xd9\xa3\xd9\xa3\xd9\xa0\xd9\xa6", 0 }, // 3306 in Arabic-Indic digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<int> port = DBConnectionSettings::parsePort(QString::fromUtf8(c.text));
        if (c.port == 0)
            EXPECT_FALSE(port.has_value());
        else
            EXPECT_EQ(port.value_or(-1), c.port);
    }
}

TEST(DBConnectionSettings, SummaryNamesEverythingButThePassword)
{
    DBConnectionSettings settings;
    settings.host = QStringLiteral("db.example.org");
    settings.port = 3307;
    settings.userName = QStringLiteral("ann");
    settings.password = QStringLiteral("Tr0ub4dor&3");
    settings.databaseName = QStringLiteral("contacts");
    EXPECT_EQ(settings.summary(), QStringLiteral("db.example.org; 3307; ann; contacts"));
    const QString message = DBBrowserText::connectFailureText(settings.summary(), QStringLiteral("refused"));
    EXPECT_EQ(message,
        QStringLiteral("Failed to connect to the DB server\ndb.example.org; 3307; ann; contacts\n\nrefused"));
    EXPECT_FALSE(message.contains(settings.password));
}

TEST(DBBrowserText, RowTextPutsASeparatorOnlyAfterSomethingWasCollected)
{
    const struct
    {
        QStringList values;
        const char* text;
    } cases[] = {
        { { "x", "y" }, "x; y" },
        { { "", "x", "y" }, "x; y" },
        { { "x", "", "y" }, "x; ; y" },
        { { "x", "" }, "x; " },
        { { "", "" }, "" },
        { {}, "" },
        { { "O'Brien", "山田" }, "O'Brien; 山田" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DBBrowserText::rowText(c.values), QString::fromUtf8(c.text));
    }
}

TEST(DBBrowserText, ARowTextIsCutToWhatARowCanShow)
{
    const QString longValue(4'000'000, QLatin1Char('x'));
    const QString smile = QStringLiteral("\U0001F600");
    const struct
    {
        const char* what;
        QStringList values;
        QString text;
    } cases[] = {
        { "one long value", { longValue }, longValue.left(300) },
        { "a long value after a short one", { "Ann", longValue, "tail" }, "Ann; " + longValue.left(295) },
        { "many values", QStringList(200, "abcd"), QStringList(200, "abcd").join("; ").left(300) },
        // A character outside the BMP that the cut would halve is left out whole.
        { "a cut pair", { QString(299, QLatin1Char('a')) + smile + "b" }, QString(299, QLatin1Char('a')) },
        { "a pair just inside", { QString(298, QLatin1Char('a')) + smile + "b" },
            QString(298, QLatin1Char('a')) + smile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DBBrowserText::rowText(c.values), c.text);
    }
}

TEST(DBBrowserText, CountsRecordsInWords)
{
    EXPECT_EQ(DBBrowserText::recordCountText(0), QStringLiteral("No records in table."));
    EXPECT_EQ(DBBrowserText::recordCountText(1), QStringLiteral("One record in table."));
    EXPECT_EQ(DBBrowserText::recordCountText(2), QStringLiteral("2 records in table."));
    EXPECT_EQ(DBBrowserText::recordCountText(100000), QStringLiteral("100000 records in table."));
}
