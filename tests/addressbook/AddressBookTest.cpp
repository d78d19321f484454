/*
 * Checks AddressBook, a thread-usable store of contacts and groups that keeps one vCard file per
 * card, groups included, in a folder. The tests cover uid assignment, reads that return copies,
 * group membership and counts, copies that can be stopped and limited, and saves that write only
 * changed cards and keep lines the model lacks. They also check that bad or foreign files are
 * reported and left alone, that temporary files from saves are handled, and that unusable folders,
 * concurrent use and save progress behave. Fixture tests use a "book" folder inside a fresh
 * temporary dir, which exists only once a test or a save makes it.
 */
#include "addressbook/AddressBook.h"

#include "addressbook/CardFolder.h"

#include "ContactFixtures.h"
#include "TempXdgDirs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class AddressBookTest : public ::testing::Test
{
protected:
    // Not created here: tests that need the folder call mkpath, and the rest rely on a missing
    // folder being an empty book.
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
    // A folder that doesn't exist yet is no error: the book is available and empty.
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

    // contacts() returns them in the order they were added.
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
    // A free preset uid is kept; adding the same contact again gives the copy a new uid, and both
    // copies stay in the book.
    EXPECT_EQ(book.addContact(contact), QStringLiteral("fixed-uid"));
    const QString second = book.addContact(contact);
    EXPECT_NE(second, QStringLiteral("fixed-uid"));
    EXPECT_EQ(book.contactCount(), 2);
}

TEST_F(AddressBookTest, ReadersGetCopies)
{
    AddressBook book(folder());
    const QString uid = book.addContact(contactNamed(QStringLiteral("Ann"), QStringLiteral("Lee")));
    // contact() hands back a copy, so changing it leaves the store as it was until updateContact.
    Contact copy = *book.contact(uid);
    copy.firstName = QStringLiteral("Changed");
    EXPECT_EQ(book.contact(uid)->firstName, QStringLiteral("Ann"));

    EXPECT_TRUE(book.updateContact(copy));
    EXPECT_EQ(book.contact(uid)->firstName, QStringLiteral("Changed"));
    // An update for an unknown uid fails rather than adding a contact.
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

    // memberUids keeps the order of adding (C, A, B), not the order of the contacts; a repeated
    // addMember succeeds but adds no second entry, so the count stays 3.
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
    // A is no longer a member, so the second removal fails.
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

// An export copies every contact or a group's members as its job starts; in a large book that
// takes seconds, and a cancel must end the copy within a moment.
TEST_F(AddressBookTest, AStoppableCopyAsksThroughoutEndsAtTheFirstYesAndKeepsToItsLimit)
{
    AddressBook book(folder());
    const int count = 3000;
    QStringList uids;
    for (int i = 0; i < count; ++i)
        uids.append(book.addContact(contactNamed(QStringLiteral("First%1").arg(i), QStringLiteral("Last"))));
    const QString group = book.addGroup(QStringLiteral("All"));
    for (const QString& uid : uids)
        book.addMember(group, uid);
    using Copy = std::function<std::optional<QList<Contact>>(const AddressBook::StopCheck&, qsizetype)>;
    const struct
    {
        const char* name;
        Copy copy;
    } copies[] = {
        { "contacts",
            [&book](
                const AddressBook::StopCheck& stop, qsizetype limit) { return book.contacts(stop, limit); } },
        { "members",
            [&book, &group](const AddressBook::StopCheck& stop, qsizetype limit) {
                return book.members(group, stop, limit);
            } },
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // This check only counts its calls and never says yes; a limit of -1 gives the whole copy.
        const std::optional<QList<Contact>> whole = c.copy([&asked] { return ++asked < 0; }, -1);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->size(), count);
        EXPECT_EQ(whole->value(count - 1).uid, uids.last());
        // With 3000 contacts the check must have been asked at least 10 times, so it runs during
        // the copy, not only once.
        EXPECT_GE(asked, count / 300) << "asked only now and then";

        // Saying yes at the 1st or the 3rd ask must give nullopt and leave the count at exactly
        // that ask: the copy stops at once.
        for (const int yesAt : { 1, 3 }) {
            asked = 0;
            EXPECT_FALSE(c.copy([&asked, yesAt] { return ++asked == yesAt; }, -1));
            EXPECT_EQ(asked, yesAt) << "went on after the stop";
        }

        // An empty stop check is accepted; a limit of 10 yields the first ten in order, with
        // uids[9] last.
        const std::optional<QList<Contact>> limited = c.copy({}, 10);
        ASSERT_TRUE(limited);
        ASSERT_EQ(limited->size(), 10);
        EXPECT_EQ(limited->value(9).uid, uids[9]);
    }
}

TEST_F(AddressBookTest, ARemovedContactLeavesItsGroups)
{
    AddressBook book(folder());
    const QString a = book.addContact(contactNamed(QStringLiteral("A"), QString()));
    const QString b = book.addContact(contactNamed(QStringLiteral("B"), QString()));
    const QString group = book.addGroup(QStringLiteral("G"));
    book.addMember(group, a);
    book.addMember(group, b);

    // Removing a contact also takes it out of each group; a second removal fails.
    EXPECT_TRUE(book.removeContact(a));
    EXPECT_FALSE(book.removeContact(a));
    EXPECT_FALSE(book.contact(a).has_value());
    EXPECT_EQ(book.group(group)->memberUids, QStringList { b });
}

// The counts that the windows show are kept as cards and memberships change, through every
// kind of change and through a reopening: each is always as many as the group's contacts.
TEST_F(AddressBookTest, GroupContactCountsFollowEveryChange)
{
    // Held by pointer so the reopen step can swap in a new book while every step goes on using
    // book.
    auto book = std::make_unique<AddressBook>(folder());
    const QString a = book->addContact(contactNamed(QStringLiteral("A"), QString()));
    const QString b = book->addContact(contactNamed(QStringLiteral("B"), QString()));
    const QString c = book->addContact(contactNamed(QStringLiteral("C"), QString()));
    const QString nested = book->addGroup(QStringLiteral("Nested"));
    // The uid of a card not yet in the book: a group may list it, but the counts must leave it out
    // until it arrives.
    const QString missing = QStringLiteral("A-CARD-OF-ANOTHER-PROGRAM");
    QString group;
    QString added;

    // Steps run in order and build on each other: group, set in the first step, is the group that
    // later steps change, re-create and remove.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        { "a copied group lists contacts twice, a group and an unknown card",
            [&] {
                ContactGroup copied;
                copied.name = QStringLiteral("Friends");
                // Lists a twice, a group uid, the unknown card and b, so the count must differ
                // from the raw entry count.
                copied.memberUids = { a, a, nested, missing, b };
                group = book->addGroup(copied);
            } },
        { "a member is added", [&] { book->addMember(group, c); } },
        { "the unknown card arrives",
            [&] {
                Contact arriving = contactNamed(QStringLiteral("Late"), QString());
                arriving.uid = missing;
                book->addContact(arriving);
            } },
        { "a member listed twice is removed", [&] { book->removeMember(group, a); } },
        { "a contact is removed", [&] { book->removeContact(b); } },
        { "the group is re-created",
            [&] {
                // recreateGroup returns an optional result whose newUid replaces group; the new
                // group lists a twice.
                group = book->recreateGroup(group, { a, a })->newUid;
            } },
        { "the book is saved and reopened",
            [&] {
                ASSERT_TRUE(book->save()) << book->errorString().toStdString();
                book = std::make_unique<AddressBook>(folder());
            } },
        { "a new member is taken back",
            [&] {
                added = book->addContact(contactNamed(QStringLiteral("New"), QString()));
                book->addMember(group, added);
                // discardUnsaved takes uids and drops their unsaved changes; the counts must
                // follow that too.
                book->discardUnsaved({ added });
            } },
        { "a removed member is taken back",
            [&] {
                book->removeContact(c);
                book->discardUnsaved({ c });
            } },
        { "a member of the nested group is added", [&] { book->addMember(nested, a); } },
        { "the group is removed", [&] { book->removeGroup(group); } },
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        // Each group's stored count must equal the contacts members() resolves.
        for (const ContactGroup& each : book->groups())
            EXPECT_EQ(book->contactMemberCount(each.uid), book->members(each.uid).size())
                << each.name.toStdString();
        // The tracked group is checked as well, and once removed its count must be 0.
        EXPECT_EQ(book->contactMemberCount(group), book->group(group) ? book->members(group).size() : 0);
    }
    // An unknown group counts 0.
    EXPECT_EQ(book->contactMemberCount(QStringLiteral("no such group")), 0);
}

TEST(AddressBookShared, SetSharedInstallsAndRestores)
{
    // TempXdgDirs supplies the data home that the default folder must lie under.
    TempXdgDirs xdg;
    QTemporaryDir dir;
    AddressBook mine(dir.path());
    AddressBook::setShared(&mine);
    EXPECT_EQ(&AddressBook::shared(), &mine);
    AddressBook::setShared(nullptr);
    // Off the GUI thread, a use with nothing installed reads the default store there and then.
    const AddressBook* shared = nullptr;
    std::thread([&] { shared = &AddressBook::shared(); }).join();
    // The other thread got a store that isn't the one uninstalled above.
    EXPECT_NE(shared, &mine);
    EXPECT_EQ(AddressBook::defaultFolder(), xdg.dataHome() + QStringLiteral("/contaflux/addressbook"));
}

namespace {

QStringList cardFiles(const QString& folder)
{
    // Only regular files, sorted by name, so folders are not counted.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST_F(AddressBookTest, SavedCardsReadBackInANewStore)
{
    QString groupUid;
    Contact full = fullContact();
    {
        AddressBook book(folder());
        // The uid returned is stored back so the reopened contact can compare equal to full as a
        // whole.
        full.uid = book.addContact(full);
        const QString other = book.addContact(contactNamed(QStringLiteral("Bob"), QStringLiteral("Ray")));
        groupUid = book.addGroup(QStringLiteral("Friends"));
        book.addMember(groupUid, other);
        book.addMember(groupUid, full.uid);
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    }
    // Two contacts and the group: groups are saved as cards too.
    EXPECT_EQ(cardFiles(folder()).size(), 3) << "one file per card, created with its folder";

    AddressBook reopened(folder());
    EXPECT_TRUE(reopened.loadProblems().isEmpty());
    EXPECT_EQ(reopened.contactCount(), 2);
    EXPECT_EQ(reopened.contact(full.uid), full);
    const std::optional<ContactGroup> group = reopened.group(groupUid);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, QStringLiteral("Friends"));
    EXPECT_EQ(group->memberCount(), 2);
    // Member order survives the round trip, with full added last.
    EXPECT_EQ(group->memberUids.last(), full.uid);
}

TEST_F(AddressBookTest, SaveWritesOnlyChangedCardsAndDeletesRemovedOnes)
{
    QString keep, change, drop, group;
    {
        AddressBook book(folder());
        keep = book.addContact(contactNamed(QStringLiteral("Keep"), QString()));
        change = book.addContact(contactNamed(QStringLiteral("Change"), QString()));
        drop = book.addContact(contactNamed(QStringLiteral("Drop"), QString()));
        group = book.addGroup(QStringLiteral("G"));
        ASSERT_TRUE(book.save());
    }
    // A card nobody changes must not be rewritten: mark its file to see.
    const QString keptFile = folder() + u'/' + keep + QStringLiteral(".vcf");
    QByteArray marked = readTestFile(keptFile);
    // The mark goes before END:VCARD; any rewrite of this card from the model would lose it.
    marked.replace("END:VCARD", "X-MARK:untouched\r\nEND:VCARD");
    ASSERT_TRUE(writeTestFile(keptFile, marked));

    AddressBook book(folder());
    Contact changed = *book.contact(change);
    changed.note = QStringLiteral("new note");
    ASSERT_TRUE(book.updateContact(changed));
    ASSERT_TRUE(book.removeContact(drop));
    ASSERT_TRUE(book.removeGroup(group));
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();

    // The untouched card is byte for byte as marked, the changed card has its note, and the files
    // of the removed contact and group are gone, which leaves 2 files.
    EXPECT_EQ(readTestFile(keptFile), marked);
    EXPECT_TRUE(readTestFile(folder() + u'/' + change + QStringLiteral(".vcf")).contains("NOTE:new note"));
    EXPECT_FALSE(QFile::exists(folder() + u'/' + drop + QStringLiteral(".vcf")));
    EXPECT_FALSE(QFile::exists(folder() + u'/' + group + QStringLiteral(".vcf")));
    EXPECT_EQ(cardFiles(folder()).size(), 2);
}

TEST_F(AddressBookTest, AChangedLoadedCardKeepsItsFileAndUnmodelledLines)
{
    QDir().mkpath(folder());
    // A card written by another program: its file name isn't its uid, and it has a photo and a
    // custom property that Contact does not model.
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/made-elsewhere.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\nX-SOMETHING;X-P=1:value\\, kept\r\nEND:VCARD\r\n"));
    {
        AddressBook book(folder());
        Contact ann = *book.contact(QStringLiteral("abc"));
        ann.emails.append({ QStringLiteral("Work"), QStringLiteral("ann@example.com") });
        book.updateContact(ann);
        ASSERT_TRUE(book.save());
    }
    // The changed card stays in its own file rather than moving to one named after its uid, its
    // foreign lines stay verbatim, and the email labelled Work is written as TYPE=INTERNET,WORK.
    EXPECT_EQ(cardFiles(folder()), QStringList { QStringLiteral("made-elsewhere.vcf") });
    const QByteArray bytes = readTestFile(folder() + QStringLiteral("/made-elsewhere.vcf"));
    EXPECT_TRUE(bytes.contains("\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nX-SOMETHING;X-P=1:value\\, kept\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nEMAIL;TYPE=INTERNET,WORK:ann@example.com\r\n"));
}

TEST_F(AddressBookTest, BadCardsAreReportedAndNeverTouched)
{
    struct BadFile
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each bad file with a word its reported reason must contain; GOOD-UID.vcf repeats the uid of
    // A-good.vcf, whose card is the one kept.
    const QList<BadFile> bad {
        { "letter.vcf", "Dear Ann,\nthanks for the card.\n", "not a vCard" },
        { "cut.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cut\r\nFN:Cut", "cut short" },
        { "binary.vcf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary" },
        { "latin1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:l1\r\nFN:M\xFCller\r\nEND:VCARD\r\n",
            "not valid text" },
        { "twice.vcf", "BEGIN:VCARD\r\nUID:t1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nUID:t2\r\nEND:VCARD\r\n",
            "more than one" },
        { "GOOD-UID.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:GOOD-UID\r\nFN:Copy\r\nEND:VCARD\r\n",
            "same UID" },
    };
    QDir().mkpath(folder());
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/A-good.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:GOOD-UID\r\nFN:Good\r\nEND:VCARD\r\n"));
    for (const BadFile& file : bad)
        ASSERT_TRUE(writeTestFile(folder() + u'/' + QLatin1String(file.name), file.bytes));
    // Larger than any card: a sparse file costs no disk space.
    QFile huge(folder() + QStringLiteral("/huge.vcf"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over CardFolder::MaxCardBytes.
    ASSERT_TRUE(huge.resize(CardFolder::MaxCardBytes + 1));
    huge.close();
    // Leftovers of an unfinished save, and files that are no cards at all, are ignored.
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/A-good.vcf.tmp"), "BEGIN:VCARD\r\nFN:half"));
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/color"), "#ff0000"));
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/.hidden.vcf"), "junk"));
    QDir().mkpath(folder() + QStringLiteral("/sub.d"));

    AddressBook book(folder());
    EXPECT_TRUE(book.isAvailable());
    EXPECT_EQ(book.contactCount(), 1);
    // The kept card's FN line ends up among its extraLines.
    EXPECT_EQ(
        book.contact(QStringLiteral("GOOD-UID"))->extraLines, QStringList { QStringLiteral("FN:Good") });

    QMap<QString, QString> reasons;
    for (const AddressBook::LoadProblem& problem : book.loadProblems())
        reasons.insert(problem.fileName, problem.reason);
    // Six bad files plus huge.vcf; the .tmp file, the file without .vcf, the hidden file and the
    // folder are not reported.
    EXPECT_EQ(reasons.size(), bad.size() + 1) << QStringList(reasons.keys()).join(u' ').toStdString();
    for (const BadFile& file : bad) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(reasons.value(QLatin1String(file.name)).contains(QLatin1String(file.reason)))
            << reasons.value(QLatin1String(file.name)).toStdString();
    }
    EXPECT_TRUE(reasons.value(QStringLiteral("huge.vcf")).contains(QLatin1String("too large")));

    // Add cards whose natural file names are those of bad files, change and save: the bad
    // files stay byte for byte.
    Contact clash = contactNamed(QStringLiteral("Clash"), QString());
    // The uid "letter" matches the name of a bad file; it is kept, yet the save must put the card
    // elsewhere and leave letter.vcf alone. Removing GOOD-UID must not delete the other file with
    // that uid either.
    clash.uid = QStringLiteral("letter");
    const QString clashUid = book.addContact(clash);
    EXPECT_EQ(clashUid, QStringLiteral("letter"));
    ASSERT_TRUE(book.removeContact(QStringLiteral("GOOD-UID")));
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    for (const BadFile& file : bad) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(readTestFile(folder() + u'/' + QLatin1String(file.name)), file.bytes);
    }
    // The oversized file keeps its size.
    EXPECT_EQ(QFileInfo(folder() + QStringLiteral("/huge.vcf")).size(), CardFolder::MaxCardBytes + 1);

    AddressBook reopened(folder());
    ASSERT_TRUE(reopened.contact(QStringLiteral("letter")));
    EXPECT_EQ(reopened.contact(QStringLiteral("letter"))->firstName, QStringLiteral("Clash"));
}

TEST_F(AddressBookTest, AnUnusableFolderMakesTheStoreUnavailable)
{
    ASSERT_TRUE(writeTestFile(m_dir.path() + QStringLiteral("/plain-file"), "x"));
    // A plain file used as the folder, and a path beneath it: both give "not a folder", and a save
    // fails even with a contact waiting.
    for (const QString& path :
        { m_dir.path() + QStringLiteral("/plain-file"), m_dir.path() + QStringLiteral("/plain-file/book") }) {
        SCOPED_TRACE(path.toStdString());
        AddressBook book(path);
        EXPECT_FALSE(book.isAvailable());
        EXPECT_TRUE(book.errorString().contains(QLatin1String("not a folder")))
            << book.errorString().toStdString();
        book.addContact(contactNamed(QStringLiteral("Ann"), QString()));
        EXPECT_FALSE(book.save());
    }
}

TEST_F(AddressBookTest, AFolderWithoutReadPermissionIsUnavailable)
{
    // Permission bits don't stop root, so the test can't fail the read there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir().mkpath(folder());
    // Write-only with no read or search bit, so the folder can't be listed.
    QFile::setPermissions(folder(), QFileDevice::WriteOwner);
    AddressBook book(folder());
    EXPECT_FALSE(book.isAvailable());
    EXPECT_FALSE(book.errorString().isEmpty());
    // Restores access so the temporary dir can be removed.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(AddressBookTest, AFailedSaveSaysWhyAndTriesTheCardAgainLater)
{
    AddressBook book(folder());
    Contact contact = contactNamed(QStringLiteral("Ann"), QString());
    contact.uid = QStringLiteral("ann");
    book.addContact(contact);
    // A folder that is not empty where the temporary file has to go makes the write fail,
    // even for root.
    QDir().mkpath(folder() + QStringLiteral("/ann.vcf.tmp"));
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/ann.vcf.tmp/keep"), "x"));
    EXPECT_FALSE(book.save());
    // The error names the card, and no final file appears.
    EXPECT_TRUE(book.errorString().contains(QLatin1String("ann.vcf"))) << book.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/ann.vcf")));

    QDir(folder() + QStringLiteral("/ann.vcf.tmp")).removeRecursively();
    // The card that failed is still pending, so the retry writes it and clears the error.
    EXPECT_TRUE(book.save()) << book.errorString().toStdString();
    EXPECT_TRUE(book.errorString().isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/ann.vcf")));
}

// A large save goes to disk in batches; a card that fails in the last batch still leaves every
// card of the folder as it was, with no temporary file behind.
TEST_F(AddressBookTest, ALargeSaveThatFailsLateRenamesNothingAndLeavesNoTemporaryFile)
{
    const int count = 4500;
    AddressBook book(folder());
    for (int i = 0; i < count; ++i) {
        Contact contact = contactNamed(QStringLiteral("Contact"), QString::number(i));
        // Uids are zero-padded to four digits, c0007 for 7, up to c4499.
        contact.uid = QStringLiteral("c%1").arg(i, 4, 10, QLatin1Char('0'));
        book.addContact(contact);
    }
    // A folder that is not empty where the last temporary file has to go.
    const QString blocker = folder() + QStringLiteral("/c4499.vcf.tmp");
    QDir().mkpath(blocker);
    ASSERT_TRUE(writeTestFile(blocker + QStringLiteral("/keep"), "x"));
    EXPECT_FALSE(book.save());
    EXPECT_TRUE(book.errorString().contains(QLatin1String("c4499.vcf"))) << book.errorString().toStdString();
    // No file at all, hidden ones included: nothing was renamed into place and no temporary file
    // is left.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());

    QDir(blocker).removeRecursively();
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), count);
    // All 4500 cards are written, with no .tmp left.
    EXPECT_TRUE(files.filter(QStringLiteral(".tmp")).isEmpty());
    EXPECT_EQ(AddressBook(folder()).contactCount(), count);
}

TEST_F(AddressBookTest, WhatAnEarlierSaveLeftUnderTheTemporaryNameNeverBlocksASave)
{
    const QString outside = m_dir.path() + QStringLiteral("/outside.txt");
    struct Leftover
    {
        const char* what;
        std::function<void(const QString& tmpPath)> make;
    };
    // Leftovers at the temporary path: a partial card, a link to a file outside, a dangling link
    // and an empty folder.
    const QList<Leftover> leftovers {
        { "a file", [](const QString& tmp) { ASSERT_TRUE(writeTestFile(tmp, "BEGIN:VCARD\r\nFN:half")); } },
        { "a link to a file", [&](const QString& tmp) { QFile::link(outside, tmp); } },
        { "a dangling link",
            [&](const QString& tmp) { QFile::link(outside + QStringLiteral(".gone"), tmp); } },
        { "an empty folder", [](const QString& tmp) { QDir().mkpath(tmp); } },
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        // Each case uses its own folder, named after the case.
        const QString bookFolder = m_dir.path() + u'/' + QLatin1String(leftover.what);
        ASSERT_TRUE(writeTestFile(outside, "not yours"));
        AddressBook book(bookFolder);
        Contact contact = contactNamed(QStringLiteral("Ann"), QString());
        contact.uid = QStringLiteral("ann");
        book.addContact(contact);
        // The book opens before its folder exists; the folder is made afterwards so the leftover
        // can be placed.
        QDir().mkpath(bookFolder);
        leftover.make(bookFolder + QStringLiteral("/ann.vcf.tmp"));

        EXPECT_TRUE(book.save()) << book.errorString().toStdString();
        // The save must not write through a link: the outside file stays as it was, and neither
        // the temporary nor the final card is a link.
        EXPECT_EQ(readTestFile(outside), QByteArray("not yours"));
        EXPECT_FALSE(QFileInfo(bookFolder + QStringLiteral("/ann.vcf.tmp")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(bookFolder + QStringLiteral("/ann.vcf.tmp")));
        EXPECT_FALSE(QFileInfo(bookFolder + QStringLiteral("/ann.vcf")).isSymLink());
        AddressBook reopened(bookFolder);
        EXPECT_TRUE(reopened.contact(QStringLiteral("ann")));
    }
}

TEST_F(AddressBookTest, OpeningTheBookRemovesTheTemporaryFilesOfAKilledSave)
{
    QDir().mkpath(folder());
    // One valid card, 50 partial .vcf.tmp files, a .vcf.tmp link to a file outside, a plain .tmp
    // file and a folder named like a temporary file.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann\r\nFN:Ann\r\nEND:VCARD\r\n";
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/ann.vcf"), card));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(
            writeTestFile(folder() + QStringLiteral("/card-%1.vcf.tmp").arg(i), "BEGIN:VCARD\r\nFN:ha"));
    ASSERT_TRUE(writeTestFile(m_dir.path() + QStringLiteral("/target"), "kept"));
    QFile::link(m_dir.path() + QStringLiteral("/target"), folder() + QStringLiteral("/linked.vcf.tmp"));
    // Not what a save of ours leaves behind.
    ASSERT_TRUE(writeTestFile(folder() + QStringLiteral("/notes.tmp"), "someone else's"));
    QDir().mkpath(folder() + QStringLiteral("/sub.vcf.tmp"));

    AddressBook book(folder());
    EXPECT_EQ(book.contactCount(), 1);
    EXPECT_TRUE(book.loadProblems().isEmpty());
    const QStringList left = QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Opening deletes the .vcf.tmp files and the link, but not the link's target; notes.tmp and
    // the sub.vcf.tmp folder stay, and none of them counts as a load problem.
    EXPECT_EQ(left,
        (QStringList {
            QStringLiteral("ann.vcf"), QStringLiteral("notes.tmp"), QStringLiteral("sub.vcf.tmp") }));
    EXPECT_EQ(readTestFile(folder() + QStringLiteral("/ann.vcf")), card);
    EXPECT_EQ(readTestFile(m_dir.path() + QStringLiteral("/target")), QByteArray("kept"));
}

TEST_F(AddressBookTest, ManyThreadsMayUseTheStoreAtOnce)
{
    AddressBook book(folder());
    const QString group = book.addGroup(QStringLiteral("All"));
    std::vector<std::thread> threads;
    // Each thread adds 200 contacts and joins them to the group, then removes every third one (i =
    // 0, 3, ..., 198, which is 67), so 133 stay per thread and 532 in all.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const QString uid
                    = book.addContact(contactNamed(QStringLiteral("T%1").arg(t), QString::number(i)));
                book.addMember(group, uid);
                if (i % 3 == 0)
                    book.removeContact(uid);
                (void)book.contacts();
                (void)book.groups();
                // Saves run between changes from other threads; their results are ignored, but the
                // final save must succeed.
                if (i % 50 == 0)
                    book.save();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    EXPECT_EQ(book.contactCount(), 4 * 133);
    EXPECT_EQ(book.group(group)->memberCount(), 4 * 133);

    AddressBook reopened(folder());
    EXPECT_EQ(reopened.contactCount(), 4 * 133);
    EXPECT_EQ(reopened.group(group)->memberCount(), 4 * 133);
    EXPECT_TRUE(reopened.loadProblems().isEmpty());
}

TEST(AddressBookSave, ReportsTheCardsWrittenUpToAllOfThem)
{
    QTemporaryDir dir;
    AddressBook book(dir.filePath(QStringLiteral("ab")));
    for (int i = 0; i < 100; ++i) {
        Contact contact;
        contact.lastName = QStringLiteral("Card%1").arg(i);
        // No uid is preset; addContact assigns each one.
        book.addContact(contact);
    }
    QList<QPair<qint64, qint64>> calls;
    // The callback gets (written, total): the last call is (100, 100), written never goes down,
    // and from the second call on the total is 100.
    ASSERT_TRUE(book.save([&](qint64 written, qint64 total) {
        calls.append({ written, total });
    })) << book.errorString().toStdString();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), (QPair<qint64, qint64>(100, 100)));
    for (qsizetype i = 1; i < calls.size(); ++i) {
        EXPECT_LE(calls.at(i - 1).first, calls.at(i).first);
        EXPECT_EQ(calls.at(i).second, 100);
    }
    // Nothing changed since: nothing to write, nothing to report.
    calls.clear();
    // With no change since the last save, the callback is never called.
    ASSERT_TRUE(book.save([&](qint64 written, qint64 total) { calls.append({ written, total }); }));
    EXPECT_TRUE(calls.isEmpty());
}
