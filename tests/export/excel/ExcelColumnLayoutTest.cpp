/*
 * Tests the Excel column layout of QuABExcelExporter: its 34 headings in order, each column's
 * value for a full contact, and the rules for the last name, the e-mail, the birthday format and
 * heading matching. fullContact gives repeated labels in phones, e-mails and addresses so that the
 * tests show which entry each column picks.
 */
#include "export/excel/QuABExcelExporter.h"

#include <gtest/gtest.h>

namespace {

Contact fullContact()
{
    Contact c;
    c.title = "Dr.";
    c.firstName = "Anna";
    c.middleName = "Maria";
    c.lastName = "Berger";
    c.nickname = "Anni";
    c.maidenName = "Huber";
    c.companyName = "Acme";
    c.department = "Sales";
    c.jobTitle = "Head";
    c.birthday = "1970-03-25";
    c.note = "line one\nline two\r\nline three\rend";
    c.homePage = "https://example.org/anna";
    // The lowercase "work" entry fills Phone Office. Of the two Home entries only "4" appears.
    // Main and Pager reach no column, and Fax Other stays empty.
    c.phones = { { "Work Fax", "1" }, { "work", "2" }, { "Home Fax", "3" }, { "Home", "4" }, { "Home", "4b" },
        { "Mobile", "5" }, { "Other", "6" }, { "Main", "7" }, { "Pager", "8" } };
    c.emails = { { "Other", "other@example.org" }, { "Work", "work@example.org" },
        { "HOME", "home@example.org" } };
    // Of the two Work addresses the second fills the office columns. The Other address leaves
    // every Other column empty in the expected values.
    c.addresses = { { "Work", "Old Street 1", "Oldtown", "OS", "11111", "Oldland", "", {}, {} },
        { "Work", "Main Street 2", "Worktown", "WS", "22222", "Workland", "WL", {}, {} },
        { "Home", "Home Lane 3", "Hometown", "HS", "33333", "Homeland", "", {}, {} },
        { "Other", "Other Way 4", "Othertown", "XS", "44444", "Otherland", "", {}, {} } };
    return c;
}

} // namespace

TEST(ExcelColumnLayout, HasThe34HeadingsInWorksheetOrder)
{
    const QStringList expected = { "Title", "First Name", "Middle Name", "Last Name", "Nickname",
        "Maidenname", "Company", "Department", "Position", "Street Office", "City Office", "ZIP Office",
        "Country Office", "Street Home", "City Home", "ZIP Home", "Country Home", "Street Other 1",
        "Street Other 2", "Street Other 3", "City Other", "ZIP Other", "Country Other", "Fax Office",
        "Phone Office", "Fax Home", "Phone Home", "Mobile", "Fax Other", "Phone Other", "Email", "Born",
        "Notes", "Homepage" };
    EXPECT_EQ(QuABExcelExporter().fieldNames, expected);
}

TEST(ExcelColumnLayout, GivesEachColumnOfAFullContact)
{
    const QuABExcelExporter exporter;
    const Contact contact = fullContact();
    // Email takes the HOME entry despite its capitals, Born is day first, and the note's LF, CRLF
    // and CR each become one space.
    const QStringList expected = { "Dr.", "Anna", "Maria", "Berger", "Anni", "Huber", "Acme", "Sales", "Head",
        "Main Street 2", "Worktown", "22222", "Workland", "Home Lane 3", "Hometown", "33333", "Homeland", "",
        "", "", "", "", "", "1", "2", "3", "4", "5", "", "6", "home@example.org", "25.03.1970",
        "line one line two line three end", "https://example.org/anna" };
    ASSERT_EQ(exporter.fieldNames.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(exporter.fieldNames[i].toStdString());
        EXPECT_EQ(exporter.GetValueForName(&contact, exporter.fieldNames[i]), expected[i]);
    }
}

// The last name falls back to the company only when both first and last name are empty; Company
// and First Name always pass through unchanged.
TEST(ExcelColumnLayout, AppliesTheNameRules)
{
    struct NameCase
    {
        const char* name;
        QString first, last, company;
        QString expectedLast;
    };
    const NameCase cases[] = {
        { "company only", "", "", "Acme", "Acme" },
        { "first name only", "Anna", "", "Acme", "" },
        { "last name only", "", "Berger", "Acme", "Berger" },
        { "nothing", "", "", "", "" },
    };
    const QuABExcelExporter exporter;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Contact contact;
        contact.firstName = c.first;
        contact.lastName = c.last;
        contact.companyName = c.company;
        EXPECT_EQ(exporter.GetValueForName(&contact, "Last Name"), c.expectedLast);
        EXPECT_EQ(exporter.GetValueForName(&contact, "Company"), c.company);
        EXPECT_EQ(exporter.GetValueForName(&contact, "First Name"), c.first);
    }
}

// The Email column takes a home address first and a work address otherwise. Other labels in any
// case give nothing, and an empty home value is skipped for a later home one.
TEST(ExcelColumnLayout, TakesTheHomeThenTheWorkEmailOnly)
{
    struct EmailCase
    {
        const char* name;
        QList<LabeledValue> emails;
        QString expected;
    };
    const EmailCase cases[] = {
        { "work only", { { "Work", "w@example.org" } }, "w@example.org" },
        { "other only", { { "Other", "o@example.org" }, { "other", "p@example.org" } }, "" },
        { "empty home skipped", { { "Home", "" }, { "Work", "w@example.org" }, { "Home", "h@example.org" } },
            "h@example.org" },
        { "none", {}, "" },
    };
    const QuABExcelExporter exporter;
    for (const EmailCase& c : cases) {
        SCOPED_TRACE(c.name);
        Contact contact;
        contact.emails = c.emails;
        EXPECT_EQ(exporter.GetValueForName(&contact, "Email"), c.expected);
    }
}

// Anything after the date is ignored, and a date without dashes works too. "1970-3" gives
// ".3.1970" because it has no day part.
TEST(ExcelColumnLayout, WritesTheBirthdayDayFirst)
{
    struct BirthdayCase
    {
        QString birthday;
        QString expected;
    };
    const BirthdayCase cases[] = {
        { "1970-03-25", "25.03.1970" },
        { "1970-03-25 10:00:00", "25.03.1970" },
        { "1970-03-25T10:00:00Z", "25.03.1970" },
        { "19700325", "25.03.1970" },
        { "1970-3", ".3.1970" },
        { "", "" },
    };
    const QuABExcelExporter exporter;
    for (const BirthdayCase& c : cases) {
        SCOPED_TRACE(c.birthday.toStdString());
        Contact contact;
        contact.birthday = c.birthday;
        EXPECT_EQ(exporter.GetValueForName(&contact, "Born"), c.expected);
    }
}

// Headings match exactly but in any case, so the prefix "Middle" and the empty heading give
// nothing. A null contact gives an empty value.
TEST(ExcelColumnLayout, MatchesHeadingsInAnyCaseAndNothingElse)
{
    const QuABExcelExporter exporter;
    const Contact contact = fullContact();
    EXPECT_EQ(exporter.GetValueForName(&contact, "MaidenName"), "Huber");
    EXPECT_EQ(exporter.GetValueForName(&contact, "PHONE HOME"), "4");
    EXPECT_EQ(exporter.GetValueForName(&contact, "Middle"), "");
    EXPECT_EQ(exporter.GetValueForName(&contact, ""), "");
    EXPECT_EQ(exporter.GetValueForName(nullptr, "Title"), "");
}
