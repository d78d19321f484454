/*
 * Maps the address book's generic property names onto Contact fields through a table of member
 * pointers, and strips disallowed control characters from every text a contact holds. setProperty
 * and property share the lookup in fieldFor, so an unknown name writes nothing and reads back as
 * an empty string.
 */
#include "addressbook/Contact.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The address book's generic property names and the field each of them stands for.
const std::array<std::pair<QStringView, QString Contact::*>, 8> Properties { {
    { u"Birthday", &Contact::birthday },
    { u"MaidenName", &Contact::maidenName },
    { u"Middle", &Contact::middleName },
    { u"Nickname", &Contact::nickname },
    { u"Note", &Contact::note },
    { u"Title", &Contact::title },
    { u"ABDepartment", &Contact::department },
    { u"JobTitle", &Contact::jobTitle },
} };

QString Contact::*fieldFor(QStringView name)
{
    // A linear scan of eight entries; the comparison is case-sensitive, so "note" finds no field.
    for (const auto& [propertyName, field] : Properties) {
        if (propertyName == name)
            return field;
    }
    return nullptr;
}

bool isDroppedControl(QChar c)
{
    // Keeps code points from 0x20 up and the three line-layout controls: U+0000 and U+001B are
    // dropped, a tab stays.
    return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

qsizetype dropControls(QString& text)
{
    const qsizetype before = text.size();
    // The scan leaves a string with nothing to drop untouched, so removeIf runs only where it has
    // work.
    if (std::any_of(text.cbegin(), text.cend(), isDroppedControl))
        text.removeIf(isDroppedControl);
    // The count comes from the length change: a seven-character text holding two controls returns
    // 2.
    return before - text.size();
}

} // namespace

qsizetype Contact::dropControlCharacters()
{
    qsizetype dropped = 0;
    for (QString* text : { &uid, &firstName, &middleName, &lastName, &title, &nameSuffix, &maidenName,
             &nickname, &companyName, &department, &jobTitle, &birthday, &note, &homePage }) {
        dropped += dropControls(*text);
    }
    // Both the label and the value of each entry are cleaned and counted.
    for (QList<LabeledValue>* list : { &phones, &emails, &aim, &jabber, &icq }) {
        for (LabeledValue& entry : *list)
            dropped += dropControls(entry.label) + dropControls(entry.value);
    }
    for (PostalAddress& address : addresses) {
        for (QString* text : { &address.label, &address.street, &address.city, &address.state, &address.zip,
                 &address.country, &address.countryCode, &address.postOfficeBox, &address.extendedAddress })
            dropped += dropControls(*text);
    }
    for (QStringList* texts : { &furtherUnits, &extraLines }) {
        for (QString& text : *texts)
            dropped += dropControls(text);
    }
    return dropped;
}

bool Contact::setProperty(QStringView name, const QString& value)
{
    QString Contact::*field = fieldFor(name);
    if (!field)
        return false;
    this->*field = value;
    return true;
}

QString Contact::property(QStringView name) const
{
    QString Contact::*field = fieldFor(name);
    return field ? this->*field : QString();
}
