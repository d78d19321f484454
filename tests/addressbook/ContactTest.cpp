/*
 * Checks Contact's name-based accessors: each of eight names sets and reads exactly one QString
 * field, and any other name is refused and reads back empty.
 */
#include "addressbook/Contact.h"

#include <gtest/gtest.h>

TEST(Contact, GenericPropertiesReachTheirFields)
{
    struct Case
    {
        const char16_t* name;
        QString Contact::*field;
    };
    const Case cases[] = {
        { u"Birthday", &Contact::birthday },
        { u"MaidenName", &Contact::maidenName },
        { u"Middle", &Contact::middleName },
        { u"Nickname", &Contact::nickname },
        { u"Note", &Contact::note },
        { u"Title", &Contact::title },
        { u"ABDepartment", &Contact::department },
        { u"JobTitle", &Contact::jobTitle },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        Contact contact;
        EXPECT_TRUE(contact.setProperty(name, QStringLiteral("value of ") + name));
        EXPECT_EQ(contact.*c.field, QStringLiteral("value of ") + name);
        EXPECT_EQ(contact.property(name), QStringLiteral("value of ") + name);

        Contact expected;
        expected.*c.field = QStringLiteral("value of ") + name;
        // Comparing with a default contact that has only this field set shows that setProperty
        // touched nothing else.
        EXPECT_EQ(contact, expected) << "only the named field changes";
    }
}

TEST(Contact, UnknownPropertyNamesChangeNothing)
{
    // Matching is exact: wrong case, a trailing space and an empty name are refused, and so is
    // FirstName, though Contact has a firstName field.
    for (const char* name : { "FirstName", "birthday", "Department", "", "Note " }) {
        SCOPED_TRACE(name);
        Contact contact;
        contact.note = QStringLiteral("kept");
        EXPECT_FALSE(contact.setProperty(QString::fromLatin1(name), QStringLiteral("x")));
        EXPECT_EQ(contact.property(QString::fromLatin1(name)), QString());
        EXPECT_EQ(contact.note, QStringLiteral("kept"));
    }
}
