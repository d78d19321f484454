/*
 * Tests the column rules that ContactValueRule::of returns for each Kind, each read from a Contact
 * through valueFor. The rules covered are the birthday as day.month.year, the two last-name
 * fallbacks, the Home-or-Work e-mail choice and the note with or without line ends. birthdayText
 * is also checked on its own, as the step that turns a card's basic date form into year-month-day
 * text.
 */
#include "export/ContactValueRule.h"

#include <gtest/gtest.h>

using Kind = ContactValueRule::Kind;

TEST(ContactValueRule, BirthdayIsDayMonthYearWithoutTheTimeOfDay)
{
    // The rows show that the fields are taken as text rather than parsed as dates. "1970-03" gives
    // an empty day, and anything after the third field is dropped.
    struct Case
    {
        QString stored;
        QString expected;
    } cases[] = {
        { u"1970-03-25"_qs, u"25.03.1970"_qs },
        { u"1970-03-25 10:30:00"_qs, u"25.03.1970"_qs },
        { u"1970-3-5"_qs, u"5.3.1970"_qs }, // digits as the text gives them
        { u"1970-03"_qs, u".03.1970"_qs }, // a missing field stays empty
        { u"1970"_qs, u"..1970"_qs },
        { u"1970-03-25-99"_qs, u"25.03.1970"_qs },
        { u"19700325"_qs, u"25.03.1970"_qs }, // a vCard's basic form
        { u"19700325T103000Z"_qs, u"25.03.1970"_qs },
        { u"1970-03-25T10:30:00"_qs, u"25.03.1970"_qs },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Contact contact;
        contact.birthday = c.stored;
        EXPECT_EQ(ContactValueRule::of(Kind::Birthday).valueFor(contact), c.expected);
    }
}

TEST(ContactValueRule, BirthdayTextBringsACardsBasicFormIntoYearMonthDay)
{
    EXPECT_EQ(ContactValueRule::birthdayText(u"19700325"_qs), u"1970-03-25"_qs);
    // Only the T between date and time becomes a blank; the time digits stay as stored.
    EXPECT_EQ(ContactValueRule::birthdayText(u"19700325T1030"_qs), u"1970-03-25 1030"_qs);
    EXPECT_EQ(ContactValueRule::birthdayText(u"1970-03-25T10:30"_qs), u"1970-03-25 10:30"_qs);
    EXPECT_EQ(ContactValueRule::birthdayText(u"--0325"_qs), u"--0325"_qs) << "other forms as stored";
}

TEST(ContactValueRule, LastNameFallbacksDifferBetweenTheTwoRules)
{
    // The fallbacks apply only when neither first nor last name is set, since a first name alone
    // gives empty text from both rules. LastNameWithFallback then tries company, Home e-mail, Work
    // e-mail and finally a fixed text. LastNameOrCompany stops after the company.
    struct Case
    {
        const char* name;
        QString first, last, company, homeEmail, workEmail;
        QString withFallback, orCompany;
    } cases[] = {
        { "names", u"Ann"_qs, u"Lee"_qs, u"Co"_qs, u"h@x"_qs, QString(), u"Lee"_qs, u"Lee"_qs },
        { "first name only", u"Ann"_qs, QString(), u"Co"_qs, u"h@x"_qs, QString(), QString(), QString() },
        { "last name only", QString(), u"Lee"_qs, QString(), QString(), QString(), u"Lee"_qs, u"Lee"_qs },
        { "company", QString(), QString(), u"Co"_qs, u"h@x"_qs, u"w@x"_qs, u"Co"_qs, u"Co"_qs },
        { "home e-mail", QString(), QString(), QString(), u"h@x"_qs, u"w@x"_qs, u"h@x"_qs, QString() },
        { "work e-mail", QString(), QString(), QString(), QString(), u"w@x"_qs, u"w@x"_qs, QString() },
        { "nothing", QString(), QString(), QString(), QString(), QString(), u"Unnnamed"_qs, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contact contact;
        contact.firstName = c.first;
        contact.lastName = c.last;
        contact.companyName = c.company;
        // An Other e-mail always comes first, so the rows show it is never taken as a fallback.
        contact.emails
            = { { u"Other"_qs, u"o@x"_qs }, { u"Home"_qs, c.homeEmail }, { u"Work"_qs, c.workEmail } };
        EXPECT_EQ(ContactValueRule::of(Kind::LastNameWithFallback).valueFor(contact), c.withFallback);
        EXPECT_EQ(ContactValueRule::of(Kind::LastNameOrCompany).valueFor(contact), c.orCompany);
    }
}

TEST(ContactValueRule, HomeOrWorkEmailNeverTakesAnotherLabel)
{
    Contact contact;
    contact.emails = { { u"Other"_qs, u"o@x"_qs } };
    EXPECT_EQ(ContactValueRule::of(Kind::HomeOrWorkEmail).valueFor(contact), QString());
    contact.emails.append({ u"work"_qs, u"w@x"_qs });
    EXPECT_EQ(ContactValueRule::of(Kind::HomeOrWorkEmail).valueFor(contact), u"w@x"_qs);
    // Home wins over Work even when it comes later in the list, and labels match in any case.
    contact.emails.append({ u"HOME"_qs, u"h@x"_qs });
    EXPECT_EQ(ContactValueRule::of(Kind::HomeOrWorkEmail).valueFor(contact), u"h@x"_qs);
}

TEST(ContactValueRule, NoteOnOneLinePutsOneBlankForEachLineEnd)
{
    Contact contact;
    // CR LF, LF and CR each become one blank, so two LFs in a row give two blanks. Kind::Note
    // returns the text unchanged.
    contact.note = u"a\r\nb\nc\rd\n\ne"_qs;
    EXPECT_EQ(ContactValueRule::of(Kind::NoteOnOneLine).valueFor(contact), u"a b c d  e"_qs);
    EXPECT_EQ(ContactValueRule::of(Kind::Note).valueFor(contact), contact.note);
    contact.note = u"no line end, \"as is\""_qs;
    EXPECT_EQ(ContactValueRule::of(Kind::NoteOnOneLine).valueFor(contact), contact.note);
}
