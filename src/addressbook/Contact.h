#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One entry of a labelled multi-value (phone, e-mail, AIM, Jabber, ICQ).
/// Labels are the address book's: "Home", "Work", "Other", "Home Fax", "Work Fax",
/// "Mobile", "Main", "Pager"; they round-trip exactly as given.
struct LabeledValue
{
    QString label;
    QString value;
    bool operator==(const LabeledValue&) const = default;
};

/// One labelled postal address.
struct PostalAddress
{
    QString label;
    QString street;
    QString city;
    QString state;
    QString zip;
    QString country;
    QString countryCode; // only where a card carries one; the import never sets it
    // The two leading parts of a vCard address, which the program itself never fills; kept so
    // that a rewritten card loses nothing.
    QString postOfficeBox;
    QString extendedAddress;
    bool operator==(const PostalAddress&) const = default;
};

/// A contact of the address book, as a plain value. Empty text means "not set".
class Contact
{
public:
    QString uid;

    QString firstName;
    QString middleName;
    QString lastName;
    QString title; // honorific prefix
    QString nameSuffix; // honorific suffix, as a card may carry it
    QString maidenName;
    QString nickname;
    QString companyName;
    QString department;
    // The organisational units after the department, as a card may carry them; kept so that a
    // rewritten card loses nothing.
    QStringList furtherUnits;
    QString jobTitle;
    QString birthday; // kept as given
    QString note;
    QString homePage;

    QList<LabeledValue> phones;
    QList<LabeledValue> emails;
    QList<LabeledValue> aim;
    QList<LabeledValue> jabber;
    QList<LabeledValue> icq;
    QList<PostalAddress> addresses;

    /// Generic property access by the address book's names: "Birthday", "MaidenName",
    /// "Middle", "Nickname", "Note", "Title", "ABDepartment", "JobTitle".
    /// Returns false (and changes nothing) for any other name.
    bool setProperty(QStringView name, const QString& value);
    /// The named property's value; empty for an unknown name.
    QString property(QStringView name) const;

    /// Removes the C0 control characters other than tab, line feed and carriage return from
    /// every text of the contact: a card holding them is binary to its readers. Returns how
    /// many were removed.
    qsizetype dropControlCharacters();

    /// Content lines of the card that the store does not model, unfolded and kept word for
    /// word, so that rewriting a card never loses them.
    QStringList extraLines;

    bool operator==(const Contact&) const = default;
};
