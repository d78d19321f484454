#pragma once

#include "addressbook/Contact.h"

#include <QList>
#include <QString>
#include <QStringView>

/// The two label look-ups that every export layout reads phones, e-mail addresses and
/// postal addresses through. The text exporters and the Excel exporter both answer their
/// GetABDataForLabel / GetABAddressDataForLabel with these, so all layouts agree on which
/// entry a label picks. Safe to call from any thread.
namespace ContactLookups {

/// Part codes of a postal address, as the layouts name them.
namespace AddressPartCode {
inline constexpr QStringView City = u"1";
inline constexpr QStringView Country = u"2";
inline constexpr QStringView CountryCode = u"3";
inline constexpr QStringView State = u"4";
inline constexpr QStringView StreetAddress = u"5";
inline constexpr QStringView Zip = u"6";
} // namespace AddressPartCode

/// The value of the FIRST entry whose label equals \a label (case-insensitive) and whose
/// value is not empty; empty text when none qualifies. An empty list stands for absent data.
QString GetABDataForLabel(const QList<LabeledValue>& data, QStringView label);

/// Part \a part (a code of AddressPartCode) of the LAST address whose label equals \a label
/// (case-insensitive); empty text when none matches. An unknown part code gives empty text.
QString GetABAddressDataForLabel(const QList<PostalAddress>& data, QStringView label, QStringView part);

/// The entry GetABDataForLabel reads for \a label; nullptr when none qualifies.
const LabeledValue* entryForLabel(const QList<LabeledValue>& data, QStringView label);
/// The address GetABAddressDataForLabel reads for \a label; nullptr when none matches.
const PostalAddress* addressForLabel(const QList<PostalAddress>& data, QStringView label);
/// The field of an address that a part code names; nullptr for an unknown code.
QString PostalAddress::*addressPartField(QStringView part);

} // namespace ContactLookups
