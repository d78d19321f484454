#include "addressbook/Contact.h"

#include <array>
#include <utility>

namespace {

// The address book's generic property names and the field each of them stands for.
const std::array<std::pair<QStringView, QString Contact::*>, 8> kProperties { {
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
    for (const auto& [propertyName, field] : kProperties) {
        if (propertyName == name)
            return field;
    }
    return nullptr;
}

} // namespace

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
