#pragma once

#include "addressbook/Contact.h"

#include <QString>
#include <QStringView>

/// How an export column gets its text from a contact. A layout is a table of headings with
/// one rule each; a rule is plain data so that the tables can be constant.
///
/// Where two layouts word a rule differently they get different kinds (the last name with or
/// without the e-mail and "Unnnamed" fallback, the note as it stands or on one line).
struct ContactValueRule
{
    enum class Kind {
        Empty,
        Title,
        FirstName,
        MiddleName,
        /// The last name; when first and last name are both empty, the company name.
        LastNameOrCompany,
        /// The last name; when first and last name are both empty, the first non-empty of
        /// the company name, the "Home" e-mail and the "Work" e-mail, else "Unnnamed".
        LastNameWithFallback,
        Nickname,
        MaidenName,
        CompanyName,
        Department,
        JobTitle,
        Phone,
        Email,
        AddressPart,
        /// The "Home" e-mail, else the "Work" e-mail.
        HomeOrWorkEmail,
        /// The birthday as day.month.year.
        Birthday,
        /// The note as it stands, line ends included.
        Note,
        /// The note with each line end replaced by one blank.
        NoteOnOneLine,
        HomePage,
    };

    Kind kind = Kind::Empty;
    QStringView label; // Phone, Email, AddressPart
    QStringView part; // AddressPart: a ContactLookups::AddressPartCode

    static constexpr ContactValueRule of(Kind kind) { return { kind, {}, {} }; }
    static constexpr ContactValueRule empty() { return of(Kind::Empty); }
    static constexpr ContactValueRule phone(QStringView label) { return { Kind::Phone, label, {} }; }
    static constexpr ContactValueRule email(QStringView label) { return { Kind::Email, label, {} }; }
    static constexpr ContactValueRule address(QStringView label, QStringView part)
    {
        return { Kind::AddressPart, label, part };
    }

    QString valueFor(const Contact& contact) const;
    /// The text of the contact itself that valueFor gives, to read without a copy; nullptr
    /// for a rule that composes its text (an address part, the birthday, the note on one line)
    /// and for no text at all.
    const QString* textIn(const Contact& contact) const;

    /// The birthday as the address book renders it: year-month-day, then a blank and the
    /// time of day when the card gives one. A card's basic form (19700325, 19700325T1030)
    /// is brought into that form; any other text is kept as it stands.
    static QString birthdayText(const QString& stored);
    /// day.month.year from a year-month-day text; the time of day is dropped and a missing
    /// field stays empty ("1970-03" gives ".03.1970").
    static QString dayMonthYear(const QString& birthdayText);
};
