#include "export/ContactLookups.h"

namespace ContactLookups {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}

// Every export reads several labels of every contact, so the usual answers (other length,
// other first letter, the very same text) come before the case-folding comparison. Case
// folding keeps the number of UTF-16 units, and only non-ASCII letters (the Kelvin sign,
// say) fold onto ASCII ones.
bool sameLabel(const QString& entryLabel, QStringView label)
{
    if (entryLabel.size() != label.size())
        return false;
    if (label.isEmpty())
        return true;
    const char16_t a = entryLabel.front().unicode();
    const char16_t b = label.front().unicode();
    if (a != b && a < 0x80 && b < 0x80 && (!isAsciiLetter(a) || (a | 0x20) != (b | 0x20)))
        return false;
    return QStringView(entryLabel) == label
        || QStringView(entryLabel).compare(label, Qt::CaseInsensitive) == 0;
}

} // namespace

QString GetABDataForLabel(const QList<LabeledValue>& data, QStringView label)
{
    const LabeledValue* entry = entryForLabel(data, label);
    return entry ? entry->value : QString();
}

const LabeledValue* entryForLabel(const QList<LabeledValue>& data, QStringView label)
{
    // An entry without a value does not hide a later one with the same label.
    for (const LabeledValue& entry : data) {
        if (!entry.value.isEmpty() && sameLabel(entry.label, label))
            return &entry;
    }
    return nullptr;
}

QString GetABAddressDataForLabel(const QList<PostalAddress>& data, QStringView label, QStringView part)
{
    const PostalAddress* address = addressForLabel(data, label);
    QString PostalAddress::*field = addressPartField(part);
    return address && field ? address->*field : QString();
}

const PostalAddress* addressForLabel(const QList<PostalAddress>& data, QStringView label)
{
    // Unlike the multi-value look-up, the last matching address wins.
    for (auto it = data.crbegin(); it != data.crend(); ++it) {
        if (sameLabel(it->label, label))
            return &*it;
    }
    return nullptr;
}

QString PostalAddress::*addressPartField(QStringView part)
{
    if (part == AddressPartCode::City)
        return &PostalAddress::city;
    if (part == AddressPartCode::Country)
        return &PostalAddress::country;
    if (part == AddressPartCode::CountryCode)
        return &PostalAddress::countryCode;
    if (part == AddressPartCode::State)
        return &PostalAddress::state;
    if (part == AddressPartCode::StreetAddress)
        return &PostalAddress::street;
    if (part == AddressPartCode::Zip)
        return &PostalAddress::zip;
    return nullptr;
}

} // namespace ContactLookups
