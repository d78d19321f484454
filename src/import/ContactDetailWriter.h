#pragma once

#include "addressbook/Contact.h"
#include "import/RecordSet.h"

#include <QString>

#include <climits>
#include <optional>

/// The postal address gathered over the mapping entries of one record, with the address
/// type of the first address block that gave it a part.
struct GatheredAddress
{
    std::optional<PostalAddress> address;
    int typeSlot = INT_MAX;
    QString type;
};

/// Writes mapped values of a record into a new contact, one mapping entry at a time.
class ContactDetailWriter
{
public:
    /// The field codes of mapping keys.
    enum FieldCode {
        AIMScreenNames = 1,
        Birthday = 2,
        JabberScreenNames = 3,
        City = 4,
        CompanyName = 5,
        Country = 6,
        EmailAddresses = 7,
        FirstName = 8,
        Homepage = 9,
        ICQNumbers = 10,
        LastName = 11,
        MaidenName = 12,
        MiddleName = 13,
        Nickname = 14,
        Note = 15,
        PhoneNumbers = 16,
        State = 17,
        StreetAddress = 18,
        Title = 19,
        Zip = 20,
        Department = 21,
        JobTitle = 22,
        EndOfRecord = 9999,
    };

    /// A mapping key ("16/2/Mobile") taken apart: field code, slot and label.
    struct Key
    {
        int code = 0;
        int slot = 0;
        QString label;
    };

    /// The key that files the gathered address when a record ends.
    static QString endOfRecordKey();
    static Key parseKey(const QString& key);

    /// Writes item `column` of record `recordIndex` into the contact as the key's field
    /// code says, or, for the end-of-record key, files the gathered address ahead of the
    /// contact's other addresses. Empty values and the single blank that the text source
    /// writes for an empty field are skipped, as are columns beyond the record's end.
    static void InsertABContactDetail(Contact* contact, const RecordSet& records, int recordIndex, int column,
        const QString& key, GatheredAddress& gathered);
    /// The same with a key taken apart once, for a job that writes many records.
    static void InsertABContactDetail(Contact* contact, const RecordSet& records, int recordIndex, int column,
        const Key& key, GatheredAddress& gathered);

    /// The label under which the gathered address is filed: the chosen address type, or
    /// "Other" when none of the address book's address labels was chosen.
    static QString addressLabel(const GatheredAddress& gathered);
};
