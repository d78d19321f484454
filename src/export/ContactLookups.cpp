#include "export/ContactLookups.h"

namespace ContactLookups {

namespace {

bool sameLabel(const QString& entryLabel, QStringView label)
{
    return QStringView(entryLabel).compare(label, Qt::CaseInsensitive) == 0;
}

QString addressPart(const PostalAddress& address, QStringView part)
{
    if (part == AddressPartCode::City)
        return address.city;
    if (part == AddressPartCode::Country)
        return address.country;
    if (part == AddressPartCode::CountryCode)
        return address.countryCode;
    if (part == AddressPartCode::State)
        return address.state;
    if (part == AddressPartCode::StreetAddress)
        return address.street;
    if (part == AddressPartCode::Zip)
        return address.zip;
    return QString();
}

} // namespace

QString GetABDataForLabel(const QList<LabeledValue>& data, QStringView label)
{
    // An entry without a value does not hide a later one with the same label.
    for (const LabeledValue& entry : data) {
        if (!entry.value.isEmpty() && sameLabel(entry.label, label))
            return entry.value;
    }
    return QString();
}

QString GetABAddressDataForLabel(const QList<PostalAddress>& data, QStringView label, QStringView part)
{
    // Unlike the multi-value look-up, the last matching address wins.
    for (auto it = data.crbegin(); it != data.crend(); ++it) {
        if (sameLabel(it->label, label))
            return addressPart(*it, part);
    }
    return QString();
}

} // namespace ContactLookups
