#pragma once

#include "addressbook/Contact.h"
#include "addressbook/ContactGroup.h"

#include <QByteArray>

#include <variant>

struct VCard;

/// The mapping layer between vCard content lines and the store's contacts and groups.
///
/// Writes vCard 3.0 with Apple's group convention (X-ADDRESSBOOKSERVER-KIND and -MEMBER);
/// reads that and vCard 4's KIND:group with MEMBER. Labels the table below does not know
/// travel in an `itemN.X-ABLabel` line beside their value. Every line that maps to no field
/// is kept word for word in `extraLines` and written back after the modelled ones.
class CardMapper
{
public:
    using Card = std::variant<Contact, ContactGroup>;

    /// The contact or group of a parsed card. A card without UID gets fallbackUid.
    static Card fromVCard(const VCard& card, const QString& fallbackUid);
    static QByteArray toVCard(const Contact& contact);
    static QByteArray toVCard(const ContactGroup& group);
    /// The full name written for a contact: its names, else its company.
    static QString formattedName(const Contact& contact);
};
