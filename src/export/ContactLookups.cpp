#include "export/ContactLookups.h"

namespace ContactLookups {

namespace {

bool sameLabel(const QString& entryLabel, QStringView label)
{
    return QStringView(entryLabel).compare(label, Qt::CaseInsensitive) == 0;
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
