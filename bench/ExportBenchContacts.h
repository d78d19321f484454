/*
 * Builds synthetic contacts for the export benchmarks. Fields vary with the index, so some rows
 * leave fields empty, and the text mixes non-ASCII letters, quotes, commas and both line-end
 * styles.
 */
#pragma once

#include "addressbook/Contact.h"

#include <QList>

/// Contacts for the export benchmarks, with every field the layouts read, and letters and
/// line ends that test the encodings.
namespace ExportBenchContacts {

// Returns count contacts in index order; a count of zero gives an empty list.
inline QList<Contact> generate(int count)
{
    QList<Contact> contacts;
    contacts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        Contact c;
        c.uid = u"bench-"_qs + n;
        c.title = i % 3 == 0 ? u"Dr."_qs : QString();
        c.firstName = u"Jörg"_qs + n;
        c.middleName = u"M."_qs;
        // Index 0 and every 50th contact after it have no last name, and every third has a title,
        // so both filled and empty cases reach the exporters.
        c.lastName = i % 50 == 0 ? QString() : u"Łukasiewicz-"_qs + n;
        c.companyName = u"Müller & Söhne, \"Bau\" GmbH "_qs + n;
        c.department = u"Vertrieb"_qs;
        c.jobTitle = u"Leiter"_qs;
        // The month cycles 1 to 12 and the day 1 to 28, both zero-padded to two digits, so every
        // date is valid; for i = 13 this gives 1970-02-14.
        c.birthday = u"1970-%1-%2"_qs.arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0'));
        // The note holds a bare LF and a CRLF as well as characters outside the Basic Multilingual
        // Plane.
        c.note = u"Erste Zeile "_qs + n + u"\nZweite Zeile mit € und 😀\r\nDritte"_qs;
        c.homePage = u"https://example.org/"_qs + n;
        c.phones = { { u"Home"_qs, u"+49 30 1"_qs + n }, { u"Work"_qs, u"+49 30 2"_qs + n },
            { u"Mobile"_qs, u"+49 170 3"_qs + n }, { u"Work Fax"_qs, u"+49 30 4"_qs + n } };
        c.emails = { { u"Home"_qs, u"joerg"_qs + n + u"@example.org"_qs },
            { u"Work"_qs, u"j"_qs + n + u"@work.example.org"_qs } };
        PostalAddress home;
        home.label = u"Home"_qs;
        home.street = u"Hauptstraße "_qs + n;
        home.city = u"München"_qs;
        home.state = u"BY"_qs;
        home.zip = u"80331"_qs;
        home.country = u"Deutschland"_qs;
        // The work address starts as a copy of home and differs only in its label and street.
        PostalAddress work = home;
        work.label = u"Work"_qs;
        work.street = u"Industriestraße "_qs + n;
        c.addresses = { home, work };
        contacts.append(c);
    }
    return contacts;
}

} // namespace ExportBenchContacts
