// The rules in which the text layouts differ from each other.

#include "ExportFixtures.h"
#include "RecordingExportProgress.h"
#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"

#include <gtest/gtest.h>

namespace {

struct Expectation
{
    const char* contact;
    Contact (*make)();
    QString heading;
    QString expected;
};

void expectValues(const QuABExporter& exporter, std::initializer_list<Expectation> expectations)
{
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(std::string(e.contact) + " / " + e.heading.toStdString());
        const Contact contact = e.make();
        EXPECT_EQ(exporter.GetValueForName(&contact, e.heading), e.expected);
    }
}

using namespace ExportFixtures;

} // namespace

TEST(QuABPlaxoExporter, FallsBackForTheLastNameAndRepeatsTheHomePhone)
{
    expectValues(QuABPlaxoExporter(),
        {
            { "company only", companyOnly, u"Last Name"_qs, u"Firma Ohne Namen"_qs },
            { "work e-mail only", workEmailOnly, u"Last Name"_qs, u"w@example.org"_qs },
            { "work e-mail only", workEmailOnly, u"E-mail Address"_qs, QString() },
            { "unnamed", unnamed, u"Last Name"_qs, u"Unnnamed"_qs },
            { "first name only", firstNameOnly, u"Last Name"_qs, QString() },
            { "full", fullContact, u"Home Phone 2"_qs, u"+49 30 111"_qs },
            { "full", fullContact, u"ISDN"_qs, u"+49 30 111"_qs },
            { "full", fullContact, u"Other Phone"_qs, QString() },
            { "full", fullContact, u"Business Phone 2"_qs, QString() },
        });
}

TEST(QuABWebExporter, FallsBackToTheCompanyOnlyAndPutsTheNoteOnOneLine)
{
    expectValues(QuABWebExporter(),
        {
            { "company only", companyOnly, u"Nachname"_qs, u"Firma Ohne Namen"_qs },
            { "work e-mail only", workEmailOnly, u"Nachname"_qs, QString() },
            { "work e-mail only", workEmailOnly, u"E-Mail-Adresse"_qs, u"w@example.org"_qs },
            { "unnamed", unnamed, u"Nachname"_qs, QString() },
            { "full", fullContact, u"Staat geschäftlich"_qs, u"Deutschland"_qs }, // country, not state
            { "full", fullContact, u"Weiteres Telefon"_qs, u"+49 30 888"_qs },
            { "full", fullContact, u"Notizen"_qs, u"Line one Line \"two\", with comma Line three end 😀"_qs },
        });
}

TEST(QuCSVExporter, FallsBackToTheCompanyOnlyAndPutsTheNoteOnOneLine)
{
    expectValues(QuCSVExporter(),
        {
            { "company only", companyOnly, u"Last Name"_qs, u"Firma Ohne Namen"_qs },
            { "unnamed", unnamed, u"Last Name"_qs, QString() },
            { "work e-mail only", workEmailOnly, u"Email"_qs, u"w@example.org"_qs },
            { "full", fullContact, u"Phone Other"_qs, u"+49 30 888"_qs },
            { "full", fullContact, u"Country Office"_qs, u"Deutschland"_qs },
            { "full", fullContact, u"Born"_qs, u"25.03.1970"_qs },
            { "full", fullContact, u"Middle Name"_qs, QString() }, // the Excel layout's
        });
}

TEST(QuABGMXExporter, ChoosesItsHeadingsByLanguageCode)
{
    struct Case
    {
        QString code;
        int columns;
        int birthdayPosition;
        QString birthdayHeading;
    } cases[] = {
        { u"DE"_qs, 34, 31, u"Geburtstag"_qs },
        { u"de"_qs, 34, 31, u"Geburtstag"_qs },
        { u"EN"_qs, 33, 27, u"Birthday"_qs },
        { u"eN"_qs, 33, 27, u"Birthday"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QuABGMXExporter exporter(c.code);
        ASSERT_EQ(exporter.columnNames().size(), c.columns);
        EXPECT_EQ(exporter.columnNames()[c.birthdayPosition], c.birthdayHeading);
    }
    for (const QString& code : { QString(), u"FR"_qs, u"DEU"_qs })
        EXPECT_TRUE(QuABGMXExporter(code).columnNames().isEmpty()) << code.toStdString();
    EXPECT_FALSE(QuABGMXExporter(u"EN"_qs).columnNames().contains(u"Mobiltelefon 2"_qs)) << "no pager column";
}

TEST(QuABGMXExporter, AnswersBothLanguagesWhicheverItWrites)
{
    for (const QString& code : { u"DE"_qs, u"EN"_qs, QString() }) {
        SCOPED_TRACE(code.toStdString());
        expectValues(QuABGMXExporter(code),
            {
                { "full", fullContact, u"Home Phone"_qs, u"+49 30 111"_qs },
                { "full", fullContact, u"Telefon privat"_qs, u"+49 30 111"_qs },
                { "full", fullContact, u"Mobiltelefon 2"_qs, u"+49 30 666"_qs },
                { "full", fullContact, u"Weiteres Telefon"_qs, QString() },
                { "full", fullContact, u"Other Phone"_qs, QString() },
                { "full", fullContact, u"Geburtstag"_qs, u"25.03.1970"_qs },
                { "work e-mail only", workEmailOnly, u"Nachname"_qs, u"w@example.org"_qs },
                { "unnamed", unnamed, u"Last Name"_qs, u"Unnnamed"_qs },
            });
    }
}

TEST(QuABYahooExporter, TakesStateAndCountryOfTheLastWorkAddress)
{
    expectValues(QuABYahooExporter(),
        {
            { "full", fullContact, u"Business State"_qs, u"BY"_qs },
            { "full", fullContact, u"Business Country"_qs, u"Deutschland"_qs },
            { "full", fullContact, u"Home State"_qs, u"IDF"_qs },
            { "full", fullContact, u"Pager"_qs, u"+49 30 666"_qs },
            { "full", fullContact, u"Other Phone"_qs, QString() },
            { "full", fullContact, u"Company Main Phone"_qs, QString() },
            { "company only", companyOnly, u"Last Name"_qs, u"Firma Ohne Namen"_qs },
            { "unnamed", unnamed, u"Last Name"_qs, u"Unnnamed"_qs },
        });
}
