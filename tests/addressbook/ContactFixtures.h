/*
 * Provides one richly filled contact for the mapper tests, both for the round-trip test and for
 * the golden card in full-contact.vcf. Its values are chosen to hit what the writer must handle:
 * non-ASCII text, commas, semicolons, backslashes and newlines that need escaping, every known
 * label alongside custom, repeated and empty ones, and lines kept outside the model. Changing any
 * value changes the written bytes, so the golden file then no longer matches.
 */
#pragma once

#include "addressbook/Contact.h"

/// A contact with every field set, every label of the address book, labels of its own,
/// text that needs escaping and lines the store does not model.
inline Contact fullContact()
{
    Contact c;
    c.uid = QStringLiteral("8C5C2D0E-1B7A-4F31-9D8E-2A6B3C4D5E6F");
    c.firstName = QStringLiteral("Jürgen");
    c.middleName = QStringLiteral("Karl");
    c.lastName = QStringLiteral("Müller-Lüdenscheidt");
    c.title = QStringLiteral("Dr.");
    c.nameSuffix = QStringLiteral("Jr.");
    c.maidenName = QStringLiteral("Schmidt");
    c.nickname = QStringLiteral("Jü");
    c.companyName = QStringLiteral("Acme, Inc.");
    // The semicolon collides with ORG's component separator and must be escaped to keep the
    // department one unit.
    c.department = QStringLiteral("R&D; Tools");
    // Backslashes test the escaping of the escape character itself.
    c.jobTitle = QStringLiteral("Head of \\Tools\\");
    c.birthday = QStringLiteral("1970-03-05");
    // The note is long enough to fold more than once, and it puts multi-byte UTF-8 characters near
    // the fold points.
    c.note = QStringLiteral(
        "First line\nSecond line, with comma; and semicolon\n___\n2007-03-05 14:07:09: Added by "
        "Contaflux. A long note so that the line has to be folded more than once, with ümlauts "
        "and € signs near the fold.");
    c.homePage = QStringLiteral("https://example.org/~jm?a=1;b=2");
    // Car has no type mapping, so it takes the item-group route. The second Work entry comes last,
    // to check that order survives beyond label grouping.
    c.phones = {
        { QStringLiteral("Work"), QStringLiteral("+49 221 1234-0") },
        { QStringLiteral("Home"), QStringLiteral("0221 555") },
        { QStringLiteral("Home Fax"), QStringLiteral("0221 556") },
        { QStringLiteral("Work Fax"), QStringLiteral("0221 1234-99") },
        { QStringLiteral("Mobile"), QStringLiteral("0170 1234567") },
        { QStringLiteral("Main"), QStringLiteral("0800 123") },
        { QStringLiteral("Pager"), QStringLiteral("0161 1") },
        { QStringLiteral("Other"), QStringLiteral("0161 2") },
        { QStringLiteral("Car"), QStringLiteral("0161 3") },
        { QStringLiteral("Work"), QStringLiteral("second work number, kept in order") },
    };
    // Among emails, Mobile is not a mapped type, so it is written as a custom label. The last
    // entry has an empty label.
    c.emails = {
        { QStringLiteral("Work"), QStringLiteral("jm@example.com") },
        { QStringLiteral("Home"), QStringLiteral("juergen@example.org") },
        { QStringLiteral("Other"), QStringLiteral("jm@example.net") },
        { QStringLiteral("Mobile"), QStringLiteral("jm@phone.example.com") },
        { QString(), QStringLiteral("nolabel@example.com") },
    };
    c.aim = { { QStringLiteral("Work"), QStringLiteral("jmaim") } };
    c.jabber = { { QStringLiteral("Home"), QStringLiteral("jm@jabber.example.org") },
        { QStringLiteral("Other"), QStringLiteral("jm2@jabber.example.org") } };
    c.icq = { { QStringLiteral("Other"), QStringLiteral("123456789") } };
    PostalAddress home;
    home.label = QStringLiteral("Home");
    home.street = QStringLiteral("Hauptstraße 1\nHinterhaus");
    home.city = QStringLiteral("Köln");
    home.state = QStringLiteral("NRW");
    home.zip = QStringLiteral("50667");
    home.country = QStringLiteral("Germany");
    home.countryCode = QStringLiteral("de");
    PostalAddress work;
    work.label = QStringLiteral("Work");
    work.street = QStringLiteral("1 Infinite Loop; Building 2");
    work.city = QStringLiteral("Cupertino");
    work.state = QStringLiteral("CA");
    work.zip = QStringLiteral("95014");
    work.country = QStringLiteral("USA");
    PostalAddress summer;
    summer.label = QStringLiteral("Summer house");
    summer.postOfficeBox = QStringLiteral("PO Box 7");
    summer.extendedAddress = QStringLiteral("c/o Lee");
    summer.city = QStringLiteral("Visby");
    c.addresses = { home, work, summer };
    // These lines use item9, so the item groups the writer numbers for custom labels must not
    // reuse that number.
    c.extraLines = {
        QStringLiteral("X-SOCIALPROFILE;TYPE=twitter:https://twitter.com/jm"),
        QStringLiteral("item9.X-CUSTOM;X-PARAM=\"a:b\":kept\\, as written"),
        QStringLiteral("item9.X-ABLabel:custom thing"),
        QStringLiteral("CATEGORIES:friends,work"),
    };
    return c;
}
