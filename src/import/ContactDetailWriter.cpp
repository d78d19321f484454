/*
 * Fills a new contact from one imported record, one mapping entry at a time. Each key is split
 * into field code, slot and label, and the code is looked up in a table of rules that says which
 * contact member, generic property, labeled list or postal address part takes the value. Address
 * parts go into a GatheredAddress shared by all the entries of a record, and the end-of-record key
 * adds that address to the contact. That key is why the gathered state has to outlive the calls
 * for one record.
 */
#include "ContactDetailWriter.h"

#include <array>

namespace {

// How a code's value reaches the contact: a plain member, a named property, one more labeled
// entry, or one part of the gathered address.
enum class Kind { SingleValue, Property, MultiValue, AddressPart };

struct FieldRule
{
    int code;
    Kind kind;
    // Only the pointer matching `kind` is set in a rule; the others stay null or empty.
    QString Contact::*text = nullptr; // single values
    QStringView property = {}; // generic properties
    QList<LabeledValue> Contact::*values = nullptr; // multi-values
    QString PostalAddress::*part = nullptr; // address parts
};

using Code = ContactDetailWriter::FieldCode;

// Each kind of code is handled only here. A new code needs a rule in its place in code order, or
// the static_assert in ruleFor fails.
constexpr std::array<FieldRule, 22> rules { {
    { .code = Code::AIMScreenNames, .kind = Kind::MultiValue, .values = &Contact::aim },
    { .code = Code::Birthday, .kind = Kind::Property, .property = u"Birthday" },
    { .code = Code::JabberScreenNames, .kind = Kind::MultiValue, .values = &Contact::jabber },
    { .code = Code::City, .kind = Kind::AddressPart, .part = &PostalAddress::city },
    { .code = Code::CompanyName, .kind = Kind::SingleValue, .text = &Contact::companyName },
    { .code = Code::Country, .kind = Kind::AddressPart, .part = &PostalAddress::country },
    { .code = Code::EmailAddresses, .kind = Kind::MultiValue, .values = &Contact::emails },
    { .code = Code::FirstName, .kind = Kind::SingleValue, .text = &Contact::firstName },
    { .code = Code::Homepage, .kind = Kind::SingleValue, .text = &Contact::homePage },
    { .code = Code::ICQNumbers, .kind = Kind::MultiValue, .values = &Contact::icq },
    { .code = Code::LastName, .kind = Kind::SingleValue, .text = &Contact::lastName },
    { .code = Code::MaidenName, .kind = Kind::Property, .property = u"MaidenName" },
    { .code = Code::MiddleName, .kind = Kind::Property, .property = u"Middle" },
    { .code = Code::Nickname, .kind = Kind::Property, .property = u"Nickname" },
    { .code = Code::Note, .kind = Kind::Property, .property = u"Note" },
    { .code = Code::PhoneNumbers, .kind = Kind::MultiValue, .values = &Contact::phones },
    { .code = Code::State, .kind = Kind::AddressPart, .part = &PostalAddress::state },
    { .code = Code::StreetAddress, .kind = Kind::AddressPart, .part = &PostalAddress::street },
    { .code = Code::Title, .kind = Kind::Property, .property = u"Title" },
    { .code = Code::Zip, .kind = Kind::AddressPart, .part = &PostalAddress::zip },
    { .code = Code::Department, .kind = Kind::Property, .property = u"ABDepartment" },
    { .code = Code::JobTitle, .kind = Kind::Property, .property = u"JobTitle" },
} };

// The rules are listed by code, from 1 up without a gap, so a code finds its rule at once.
constexpr bool listedByCode()
{
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].code != int(i) + 1)
            return false;
    }
    return true;
}

const FieldRule* ruleFor(int code)
{
    static_assert(listedByCode());
    // Code 16 (PhoneNumbers) finds rules[15]. Zero, a negative code or any code above 22,
    // EndOfRecord included, finds no rule.
    return code >= 1 && size_t(code) <= rules.size() ? &rules[size_t(code) - 1] : nullptr;
}

} // namespace

QString ContactDetailWriter::endOfRecordKey()
{
    return QStringLiteral("9999/-/-");
}

// "16/2/Mobile": code, slot, label. The label is the rest after the second "/".
ContactDetailWriter::Key ContactDetailWriter::parseKey(const QString& key)
{
    Key parsed;
    const qsizetype first = key.indexOf(u'/');
    // A key with no "/" is all code. Text that is not a number gives code 0, which no rule takes,
    // so the entry is skipped.
    parsed.code = QStringView(key).left(first < 0 ? key.size() : first).toInt();
    if (first < 0)
        return parsed;
    const qsizetype second = key.indexOf(u'/', first + 1);
    // A length of -1 takes the rest of the key. So "16/2" gives slot 2 and an empty label.
    parsed.slot = QStringView(key).mid(first + 1, second < 0 ? -1 : second - first - 1).toInt();
    if (second >= 0)
        parsed.label = key.mid(second + 1);
    return parsed;
}

QString ContactDetailWriter::addressLabel(const GatheredAddress& gathered)
{
    if (gathered.type == u"Home" || gathered.type == u"Work")
        return gathered.type;
    return QStringLiteral("Other");
}

void ContactDetailWriter::InsertABContactDetail(Contact* contact, const RecordSet& records, int recordIndex,
    int column, const QString& key, GatheredAddress& gathered)
{
    if (contact)
        InsertABContactDetail(contact, records, recordIndex, column, parseKey(key), gathered);
}

void ContactDetailWriter::InsertABContactDetail(Contact* contact, const RecordSet& records, int recordIndex,
    int column, const Key& parsed, GatheredAddress& gathered)
{
    if (!contact)
        return;

    // EndOfRecord does not read the record at all. It only files the address if at least one
    // address part was gathered.
    if (parsed.code == EndOfRecord) {
        if (gathered.address) {
            PostalAddress address = *gathered.address;
            address.label = addressLabel(gathered);
            // Prepending puts the imported address ahead of any address the contact already has.
            contact->addresses.prepend(address);
        }
        return;
    }

    if (recordIndex < 0 || recordIndex >= records.count() || column < 0)
        return;
    // A null record, or a column past its last item, writes nothing. The same holds for a negative
    // index.
    const QuStringListRef& record = records.records.at(recordIndex);
    if (!record || column > record->UBound())
        return;
    const QStringView item = record->ItemView(column);
    // The text source writes a single blank for an empty field between two separators.
    if (item.isEmpty() || item == u" ")
        return;

    const FieldRule* rule = ruleFor(parsed.code);
    if (!rule)
        return;
    const QString value = item.toString();
    switch (rule->kind) {
    case Kind::SingleValue:
        contact->*(rule->text) = value;
        break;
    case Kind::Property:
        contact->setProperty(rule->property, value);
        break;
    case Kind::MultiValue:
        (contact->*(rule->values)).append({ parsed.label, value });
        break;
    case Kind::AddressPart:
        if (!gathered.address)
            gathered.address = PostalAddress {};
        (*gathered.address).*(rule->part) = value;
        // The lowest slot sets the address type. Take "18/1/Work" and then "4/0/Home": Work is set
        // first, then slot 0 < 1 replaces it with Home. Equal slots keep the first label.
        if (parsed.slot < gathered.typeSlot) {
            gathered.typeSlot = parsed.slot;
            gathered.type = parsed.label;
        }
        break;
    }
}
