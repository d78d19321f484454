/*
 * Checks the label lookups on a contact's entries. GetABDataForLabel returns the value of the
 * first entry whose label matches without regard to case and whose value is not empty.
 * GetABAddressDataForLabel returns one part of the last address whose label matches. Each table
 * row runs under a SCOPED_TRACE that names its label, so a failure shows which row failed.
 */
#include "export/ContactLookups.h"

#include <gtest/gtest.h>

using namespace ContactLookups;

namespace {

// Fills every part with the tag plus the part's name. For example, tag "second" gives city "second
// city", so the expected text shows which address and which part a lookup read.
PostalAddress address(const QString& label, const QString& tag)
{
    PostalAddress a;
    a.label = label;
    a.city = tag + u" city"_qs;
    a.country = tag + u" country"_qs;
    a.countryCode = tag + u" code"_qs;
    a.state = tag + u" state"_qs;
    a.street = tag + u" street"_qs;
    a.zip = tag + u" zip"_qs;
    return a;
}

} // namespace

TEST(ContactLookups, DataForLabelTakesTheFirstEntryWithAValueIgnoringCase)
{
    // Two Work entries follow one with an empty value. The expected "2" shows the empty one is
    // passed over and the later "work" entry with "3" is never reached.
    const QList<LabeledValue> phones = {
        { u"Home"_qs, u"1"_qs }, { u"Work"_qs, QString() }, { u"Work"_qs, u"2"_qs }, { u"work"_qs, u"3"_qs },
        { u"\u212Aid"_qs, u"4"_qs }, // the Kelvin sign, which folds to "k"
    };
    struct Case
    {
        QString label;
        QString expected;
    } cases[] = {
        { u"Work"_qs, u"2"_qs }, // the entry without a value is skipped
        { u"WORK"_qs, u"2"_qs },
        { u"home"_qs, u"1"_qs },
        { u"Mobile"_qs, QString() },
        { u"kid"_qs, u"4"_qs },
        { u"KID"_qs, u"4"_qs },
        { u"Hom"_qs, QString() },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(GetABDataForLabel(phones, c.label), c.expected);
    }
}

TEST(ContactLookups, AbsentDataGivesEmptyText)
{
    EXPECT_EQ(GetABDataForLabel({}, u"Home"), QString());
    EXPECT_EQ(GetABAddressDataForLabel({}, u"Home", AddressPartCode::City), QString());
}

TEST(ContactLookups, AddressDataTakesThePartOfTheLastMatchingAddress)
{
    // Both "Home" and "home" match the label Home. The expectations name "second", so the later
    // address wins.
    const QList<PostalAddress> addresses = {
        address(u"Home"_qs, u"first"_qs),
        address(u"Work"_qs, u"office"_qs),
        address(u"home"_qs, u"second"_qs),
    };
    struct Case
    {
        QStringView label;
        QStringView part;
        QString expected;
    } cases[] = {
        { u"Home", AddressPartCode::City, u"second city"_qs },
        { u"HOME", AddressPartCode::Country, u"second country"_qs },
        { u"Home", AddressPartCode::CountryCode, u"second code"_qs },
        { u"Home", AddressPartCode::State, u"second state"_qs },
        { u"Home", AddressPartCode::StreetAddress, u"second street"_qs },
        { u"Home", AddressPartCode::Zip, u"second zip"_qs },
        { u"Work", AddressPartCode::Zip, u"office zip"_qs },
        { u"Other", AddressPartCode::City, QString() },
        { u"Home", u"7", QString() }, // unknown part code, although an address matches
        { u"Home", u"", QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.label.toString() + u'/' + c.part.toString()).toStdString());
        EXPECT_EQ(GetABAddressDataForLabel(addresses, c.label, c.part), c.expected);
    }
}
