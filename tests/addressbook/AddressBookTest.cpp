#include "addressbook/AddressBook.h"

#include "TempXdgDirs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AddressBookTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path() + QStringLiteral("/book"); }

    QTemporaryDir m_dir;
};

Contact contactNamed(const QString& first, const QString& last)
{
    Contact contact;
    contact.firstName = first;
    contact.lastName = last;
    return contact;
}

} // namespace

TEST_F(AddressBookTest, AMissingFolderIsAnEmptyAvailableBook)
{
    AddressBook book(folder());
    EXPECT_TRUE(book.isAvailable()) << book.errorString().toStdString();
    EXPECT_EQ(book.contactCount(), 0);
    EXPECT_TRUE(book.groups().isEmpty());
    EXPECT_TRUE(book.loadProblems().isEmpty());
}

TEST_F(AddressBookTest, AddedContactsGetDistinctUidsAndKeepTheirOrder)
{
    AddressBook book(folder());
    const QString ann = book.addContact(contactNamed(QStringLiteral("Ann"), QStringLiteral("Lee")));
    const QString bob = book.addContact(contactNamed(QStringLiteral("Bob"), QStringLiteral("Ray")));
    EXPECT_FALSE(ann.isEmpty());
    EXPECT_NE(ann, bob);

    const QList<Contact> all = book.contacts();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].uid, ann);
    EXPECT_EQ(all[0].firstName, QStringLiteral("Ann"));
    EXPECT_EQ(all[1].uid, bob);
    EXPECT_EQ(book.contact(bob)->lastName, QStringLiteral("Ray"));
}

TEST_F(AddressBookTest, AContactWhoseUidIsTakenGetsAFreshOne)
{
    AddressBook book(folder());
    Contact contact = contactNamed(QStringLiteral("Ann"), QString());
    contact.uid = QStringLiteral("fixed-uid");
    EXPECT_EQ(book.addContact(contact), QStringLiteral("fixed-uid"));
    const QString second = book.addContact(contact);
    EXPECT_NE(second, QStringLiteral("fixed-uid"));
    EXPECT_EQ(book.contactCount(), 2);
}

TEST_F(AddressBookTest, ReadersGetCopies)
{
    AddressBook book(folder());
    const QString uid = book.addContact(contactNamed(QStringLiteral("Ann"), QStringLiteral("Lee")));
    Contact copy = *book.contact(uid);
    copy.firstName = QStringLiteral("Changed");
    EXPECT_EQ(book.contact(uid)->firstName, QStringLiteral("Ann"));

    EXPECT_TRUE(book.updateContact(copy));
    EXPECT_EQ(book.contact(uid)->firstName, QStringLiteral("Changed"));
    copy.uid = QStringLiteral("nobody");
    EXPECT_FALSE(book.updateContact(copy));
}

TEST_F(AddressBookTest, GroupsKeepNameMembersInOrderAndCounts)
{
    AddressBook book(folder());
    const QString a = book.addContact(contactNamed(QStringLiteral("A"), QString()));
    const QString b = book.addContact(contactNamed(QStringLiteral("B"), QString()));
    const QString c = book.addContact(contactNamed(QStringLiteral("C"), QString()));
    const QString group = book.addGroup(QStringLiteral("Friends"));

    EXPECT_TRUE(book.addMember(group, c));
    EXPECT_TRUE(book.addMember(group, a));
    EXPECT_TRUE(book.addMember(group, b));
    EXPECT_TRUE(book.addMember(group, a)) << "adding a member twice is harmless";
    EXPECT_FALSE(book.addMember(group, QStringLiteral("no such contact")));
    EXPECT_FALSE(book.addMember(QStringLiteral("no such group"), a));

    ContactGroup stored = *book.group(group);
    EXPECT_EQ(stored.name, QStringLiteral("Friends"));
    EXPECT_EQ(stored.memberUids, (QStringList { c, a, b }));
    EXPECT_EQ(stored.memberCount(), 3);

    QStringList memberNames;
    for (const Contact& member : book.members(group))
        memberNames.append(member.firstName);
    EXPECT_EQ(memberNames, (QStringList { QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B") }));

    EXPECT_TRUE(book.removeMember(group, a));
    EXPECT_FALSE(book.removeMember(group, a));
    EXPECT_TRUE(book.setGroupName(group, QStringLiteral("Old friends")));
    stored = *book.group(group);
    EXPECT_EQ(stored.name, QStringLiteral("Old friends"));
    EXPECT_EQ(stored.memberUids, (QStringList { c, b }));

    EXPECT_TRUE(book.removeGroup(group));
    EXPECT_FALSE(book.group(group).has_value());
    EXPECT_FALSE(book.removeGroup(group));
    EXPECT_EQ(book.contactCount(), 3) << "removing a group keeps its members";
}

TEST_F(AddressBookTest, ARemovedContactLeavesItsGroups)
{
    AddressBook book(folder());
    const QString a = book.addContact(contactNamed(QStringLiteral("A"), QString()));
    const QString b = book.addContact(contactNamed(QStringLiteral("B"), QString()));
    const QString group = book.addGroup(QStringLiteral("G"));
    book.addMember(group, a);
    book.addMember(group, b);

    EXPECT_TRUE(book.removeContact(a));
    EXPECT_FALSE(book.removeContact(a));
    EXPECT_FALSE(book.contact(a).has_value());
    EXPECT_EQ(book.group(group)->memberUids, QStringList { b });
}

TEST(AddressBookShared, SetSharedInstallsAndRestores)
{
    TempXdgDirs xdg;
    QTemporaryDir dir;
    AddressBook mine(dir.path());
    AddressBook::setShared(&mine);
    EXPECT_EQ(&AddressBook::shared(), &mine);
    AddressBook::setShared(nullptr);
    EXPECT_NE(&AddressBook::shared(), &mine);
    EXPECT_EQ(AddressBook::defaultFolder(), xdg.dataHome() + QStringLiteral("/contaflux/addressbook"));
}
