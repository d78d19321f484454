#include "ExportFixtures.h"

namespace ExportFixtures {

namespace {

PostalAddress address(const QString& label, const QString& street, const QString& city, const QString& state,
    const QString& zip, const QString& country)
{
    PostalAddress a;
    a.label = label;
    a.street = street;
    a.city = city;
    a.state = state;
    a.zip = zip;
    a.country = country;
    a.countryCode = u"xx"_qs;
    return a;
}

} // namespace

Contact fullContact()
{
    Contact c;
    c.uid = u"full"_qs;
    c.title = u"Dr."_qs;
    c.firstName = u"Anna"_qs;
    c.middleName = u"Maria"_qs;
    c.lastName = u"Müller-Łęcka"_qs;
    c.nameSuffix = u"Jr."_qs;
    c.maidenName = u"Schmidt"_qs;
    c.nickname = u"Anni"_qs;
    c.companyName = u"Acme, \"Intl\" GmbH"_qs;
    c.department = u"R&D"_qs;
    c.jobTitle = u"Chief €ngineer"_qs;
    c.birthday = u"1970-03-25 10:30:00"_qs;
    c.note = u"Line one\nLine \"two\", with comma\r\nLine three\rend 😀"_qs;
    c.homePage = u"https://example.org/anna"_qs;
    c.phones = {
        { u"Main"_qs, u"+49 30 777"_qs },
        { u"home"_qs, u"+49 30 111"_qs },
        { u"Home"_qs, u"+49 30 999"_qs },
        { u"WORK"_qs, u"+49 30 222"_qs },
        { u"Work Fax"_qs, u"+49 30 333"_qs },
        { u"home fax"_qs, u"+49 30 444"_qs },
        { u"Mobile"_qs, u"+49 170 555"_qs },
        { u"Pager"_qs, u"+49 30 666"_qs },
        { u"Other"_qs, u"+49 30 888"_qs },
    };
    c.emails = {
        { u"Other"_qs, u"other@example.org"_qs },
        { u"Home"_qs, u"anna@example.org"_qs },
        { u"work"_qs, u"anna@work.example.org"_qs },
    };
    c.aim = { { u"Home"_qs, u"anna-aim"_qs } };
    c.addresses = {
        address(u"work"_qs, u"Altstraße 1"_qs, u"Berlin"_qs, u"BE"_qs, u"10115"_qs, u"Deutschland"_qs),
        address(u"Home"_qs, u"Rue de l'Œuf 3"_qs, u"Paris"_qs, u"IDF"_qs, u"75001"_qs, u"France"_qs),
        address(u"Work"_qs, u"Hauptstraße 2\nHinterhaus"_qs, u"München"_qs, u"BY"_qs, u"80331"_qs,
            u"Deutschland"_qs),
        address(u"Other"_qs, u"Elsewhere 9"_qs, u"Wien"_qs, u"W"_qs, u"1010"_qs, u"Österreich"_qs),
    };
    return c;
}

Contact companyOnly()
{
    Contact c;
    c.uid = u"company"_qs;
    c.companyName = u"Firma Ohne Namen"_qs;
    c.emails = { { u"Work"_qs, u"info@firma.example.org"_qs } };
    return c;
}

Contact workEmailOnly()
{
    Contact c;
    c.uid = u"work-email"_qs;
    c.emails = { { u"Other"_qs, u"x@example.org"_qs }, { u"Work"_qs, u"w@example.org"_qs } };
    return c;
}

Contact unnamed()
{
    Contact c;
    c.uid = u"unnamed"_qs;
    c.phones = { { u"Main"_qs, u"+1 555 0100"_qs } };
    return c;
}

Contact firstNameOnly()
{
    Contact c;
    c.uid = u"first"_qs;
    c.firstName = u"Zoë"_qs;
    c.companyName = u"Somewhere Ltd"_qs;
    c.birthday = u"19801231"_qs;
    return c;
}

QList<Contact> all()
{
    return { fullContact(), companyOnly(), workEmailOnly(), unnamed(), firstNameOnly() };
}

} // namespace ExportFixtures
