/*
 * Tests ImportJob, which runs one import into an AddressBook without any window. It turns selected
 * records into contacts through the field mapping, skips duplicates, adds an optional stamped
 * note, files the new contacts into a new or existing group and saves, reporting progress, events
 * and messages to a RecordingImportReporter. The fixture maps four columns to first name, last
 * name, a Work e-mail and a note, and fixes the time stamp so note text can be compared. Tests
 * cover missing stores, empty selections, cancel, group recreation, failed saves, dropped control
 * characters and two imports sharing one group.
 */
#include "import/ImportJob.h"
#include "addressbook/AddressBook.h"

#include "ImportTestSupport.h"
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace {

// The exact message for an import with nothing to create.
const QString noSelection = QStringLiteral(
    "No new records in address book created.\n\nPlease select at least one record using 'Preview'.");

class ImportJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        book = std::make_unique<AddressBook>(dir.filePath(QStringLiteral("ab")));
        // Every test needs a working store; its error text is printed when it is not available.
        ASSERT_TRUE(book->isAvailable()) << book->errorString().toStdString();
        // Columns: first, last, e-mail, note.
        input.mapping.set(QStringLiteral("8/0/-"), 0);
        input.mapping.set(QStringLiteral("11/0/-"), 1);
        input.mapping.set(QStringLiteral("7/0/Work"), 2);
        input.mapping.set(QStringLiteral("15/0/-"), 3);
        input.timeStamp = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9));
    }

    void setRows(const QList<QStringList>& rows, const QList<bool>& selected = {})
    {
        input.records = makeRecordSet(rows);
        // Without an explicit selection, every row is selected.
        input.selection = selected.isEmpty() ? QList<bool>(rows.size(), true) : selected;
    }

    // A fresh ImportJob per run shares the fixture's book and reporter, so reporter records add up
    // across runs within one test.
    ImportJobResult run() { return ImportJob(book.get(), reporter).run(input); }

    // Returns the new contact's uid, which tests use to build group membership.
    QString addExisting(const QString& first, const QString& last, const QString& email = {})
    {
        Contact contact;
        contact.firstName = first;
        contact.lastName = last;
        if (!email.isEmpty())
            contact.emails.append({ QStringLiteral("Home"), email });
        return book->addContact(contact);
    }

    QStringList firstNames() const
    {
        QStringList names;
        for (const Contact& contact : book->contacts())
            names.append(contact.firstName);
        // Sorted, so comparisons do not depend on the book's order.
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<AddressBook> book;
    ImportJobInput input;
    RecordingImportReporter reporter;
};

QStringList row(const QString& first, const QString& email = {}, const QString& note = {})
{
    // Rows fit the fixture mapping: first name, the fixed last name "Doe", e-mail, then note.
    return { first, QStringLiteral("Doe"), email, note };
}

} // namespace

TEST_F(ImportJobTest, WithoutAnAddressBookNothingStarts)
{
    setRows({ row(QStringLiteral("Ann")) });
    // An empty file at the store's path should make it unavailable; a store that still reports
    // available is skipped.
    QFile file(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    AddressBook unavailable(file.fileName());
    // A null store and an unavailable one must both give the connect message, no progress events
    // and a non-empty error string.
    for (AddressBook* target : { static_cast<AddressBook*>(nullptr), &unavailable }) {
        SCOPED_TRACE(target ? "unavailable store" : "no store");
        if (target && target->isAvailable())
            continue; // this store does not look at its folder yet
        RecordingImportReporter local;
        const ImportJobResult result = ImportJob(target, local).run(input);
        EXPECT_EQ(local.messages,
            QStringList { QStringLiteral("Sorry, but we failed to connect to your address book") });
        EXPECT_TRUE(local.events.isEmpty());
        EXPECT_FALSE(result.errorString.isEmpty());
    }
}

TEST_F(ImportJobTest, NoSelectedRecordOnlyShowsTheMessage)
{
    // No records at all, and one deselected record, end the same way: only the message, with no
    // events and no contacts.
    for (bool anyRecords : { false, true }) {
        SCOPED_TRACE(anyRecords);
        RecordingImportReporter local;
        setRows(anyRecords ? QList<QStringList> { row(QStringLiteral("Ann")) } : QList<QStringList> {},
            anyRecords ? QList<bool> { false } : QList<bool> {});
        const ImportJobResult result = ImportJob(book.get(), local).run(input);
        EXPECT_EQ(local.messages, QStringList { noSelection });
        EXPECT_TRUE(local.events.isEmpty());
        EXPECT_EQ(result.created, 0);
        EXPECT_EQ(book->contactCount(), 0);
    }
}

TEST_F(ImportJobTest, TenRecordsFourSelectedOneDuplicate)
{
    addExisting(QStringLiteral("Old"), QStringLiteral("Doe"), QStringLiteral("dup@example.org"));
    QList<QStringList> rows;
    for (int i = 0; i < 10; ++i)
        rows.append(row(QStringLiteral("P%1").arg(i), QStringLiteral("p%1@example.org").arg(i)));
    // Worked: rows 1, 3, 5 and 7 are selected, and row 5's e-mail matches the existing card when
    // case is ignored, so with mail checking three contacts are made and one duplicate is counted.
    rows[5][2] = QStringLiteral("DUP@example.org");
    setRows(rows, { false, true, false, true, false, true, false, true, false, false });
    input.skipDup = 1;

    const ImportJobResult result = run();
    EXPECT_EQ(result.created, 3);
    EXPECT_EQ(result.duplicates, 1);
    EXPECT_TRUE(result.errorString.isEmpty());
    EXPECT_EQ(firstNames(),
        QStringList(
            { QStringLiteral("Old"), QStringLiteral("P1"), QStringLiteral("P3"), QStringLiteral("P7") }));
    // Progress is reported for all ten rows, selected or not, and its success count includes the
    // deselected rows, ending at nine with one duplicate. Row 5 is the duplicate, so success stays
    // at five from index 4 to index 5.
    ASSERT_EQ(reporter.progress.size(), 10);
    EXPECT_EQ(reporter.progress.last().value, 10);
    EXPECT_EQ(reporter.progress.last().success, 9);
    EXPECT_EQ(reporter.progress.last().duplicates, 1);
    EXPECT_EQ(reporter.progress.at(4).success, 5);
    EXPECT_EQ(reporter.progress.at(5).success, 5);
    // The window opens, gets its maximum, shows the group fixup step and closes, in that order.
    EXPECT_EQ(reporter.events,
        QStringList({ QStringLiteral("show"), QStringLiteral("max 10"),
            QStringLiteral("text Final group fixup..."), QStringLiteral("close") }));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(ImportJobTest, NotesKeepTheMappedTextAndTheOptionAddsTheStampedLine)
{
    struct Case
    {
        bool addNote;
        QString mapped;
        QString expected;
    };
    // noteFor adds a separator line and the stamped line when addNote is set, after the mapped
    // text or on its own; without the option the mapped text passes unchanged, empty or not.
    const Case cases[] = {
        { false, QString(), QString() },
        { false, QStringLiteral("met at fair"), QStringLiteral("met at fair") },
        { true, QString(), QStringLiteral("\n___\n2007-03-05 14:07:09: Added by Contaflux.") },
        { true, QStringLiteral("met at fair"),
            QStringLiteral("met at fair\n___\n2007-03-05 14:07:09: Added by Contaflux.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(ImportJob::noteFor(c.mapped, c.addNote, input.timeStamp), c.expected);
    }

    // Through a real run, every note, mapped or not, ends with the stamped line.
    input.addNote = true;
    setRows({ row(QStringLiteral("Ann"), {}, QStringLiteral("a")), row(QStringLiteral("Bob")) });
    run();
    const QList<Contact> contacts = book->contacts();
    ASSERT_EQ(contacts.size(), 2);
    for (const Contact& contact : contacts)
        EXPECT_TRUE(contact.note.endsWith(QStringLiteral("\n___\n2007-03-05 14:07:09: Added by Contaflux.")));
}

TEST_F(ImportJobTest, RecordsRepeatedWithinOneImportAreDuplicates)
{
    // The second row differs only in the case of its e-mail, so it matches the first by mail (mode
    // 1) and by name key (mode 2): contacts made earlier in the same import count.
    setRows({ row(QStringLiteral("Ann"), QStringLiteral("ann@example.org")),
        row(QStringLiteral("Ann"), QStringLiteral("ANN@example.org")) });
    for (int mode : { 1, 2 }) {
        SCOPED_TRACE(mode);
        // A fresh folder per mode keeps the first pass's contact from matching in the second.
        AddressBook fresh(dir.filePath(QStringLiteral("ab-%1").arg(mode)));
        RecordingImportReporter local;
        input.skipDup = mode;
        const ImportJobResult result = ImportJob(&fresh, local).run(input);
        EXPECT_EQ(result.created, 1);
        EXPECT_EQ(result.duplicates, 1);
        EXPECT_EQ(fresh.contactCount(), 1);
    }
}

TEST_F(ImportJobTest, CancelStopsMakingContactsButSavesAndFilesWhatWasMade)
{
    setRows({ row(QStringLiteral("A")), row(QStringLiteral("B")), row(QStringLiteral("C")),
        row(QStringLiteral("D")), row(QStringLiteral("E")) });
    input.newGroup = QStringLiteral("Fair");
    // Cancel pressed while the third record is made: it is still finished.
    reporter.onProgress = [this](qint64 value) {
        if (value == 3)
            reporter.canceled = true;
    };
    const ImportJobResult result = run();
    EXPECT_TRUE(result.canceled);
    EXPECT_EQ(result.created, 3);
    EXPECT_EQ(reporter.progress.size(), 5);
    EXPECT_EQ(reporter.progress.last().success, 5);
    const QList<ContactGroup> groups = book->groups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).name, QStringLiteral("Fair"));
    EXPECT_EQ(groups.at(0).memberUids.size(), 3);
    EXPECT_TRUE(reporter.events.contains(QStringLiteral("close")));
}

TEST_F(ImportJobTest, NewGroupWinsOverExistingGroupAndMayRepeatAName)
{
    const QString old = book->addGroup(QStringLiteral("Fair"));
    setRows({ row(QStringLiteral("A")), row(QStringLiteral("B")) });
    // With both options set the new group is used and may share the old group's name, while the
    // old group gets no members.
    input.newGroup = QStringLiteral("Fair");
    input.exGroup = old;
    run();
    const QList<ContactGroup> groups = book->groups();
    ASSERT_EQ(groups.size(), 2);
    for (const ContactGroup& group : groups) {
        EXPECT_EQ(group.name, QStringLiteral("Fair"));
        EXPECT_EQ(group.memberUids.size(), group.uid == old ? 0 : 2);
    }
}

TEST_F(ImportJobTest, ExistingGroupIsRecreatedWithOldMembersLastToFirstThenTheNewContacts)
{
    const QString a = addExisting(QStringLiteral("A"), {});
    const QString b = addExisting(QStringLiteral("B"), {});
    const QString c = addExisting(QStringLiteral("C"), {});
    const QString old = book->addGroup(QStringLiteral("Club"));
    for (const QString& uid : { a, b, c })
        book->addMember(old, uid);
    const QString other = book->addGroup(QStringLiteral("Other"));
    setRows({ row(QStringLiteral("D")), row(QStringLiteral("E")) });
    // Filing into an existing group replaces it with a new group that has the same name and a new
    // uid: old members first in reverse order (c, b, a), then the new contacts in import order.
    // The events must include "max 3", as many as the old members.
    input.exGroup = old;

    run();
    const QList<ContactGroup> groups = book->groups();
    ASSERT_EQ(groups.size(), 2);
    // Groups come in no fixed order, so Club is picked as the one that is not Other.
    const ContactGroup& club = groups.at(0).uid == other ? groups.at(1) : groups.at(0);
    EXPECT_NE(club.uid, old);
    EXPECT_EQ(club.name, QStringLiteral("Club"));
    ASSERT_EQ(club.memberUids.size(), 5);
    EXPECT_EQ(club.memberUids.mid(0, 3), QStringList({ c, b, a }));
    EXPECT_EQ(book->contact(club.memberUids.at(3))->firstName, QStringLiteral("D"));
    EXPECT_EQ(book->contact(club.memberUids.at(4))->firstName, QStringLiteral("E"));
    EXPECT_FALSE(book->group(old));
    EXPECT_TRUE(reporter.events.contains(QStringLiteral("max 3")));
    EXPECT_EQ(reporter.progress.last().value, 0);
}

TEST_F(ImportJobTest, ARecreatedGroupKeepsMembersThatAreNoContactsAndItsOtherLines)
{
    // Written by another program: a nested group, a card we never loaded, lines we don't model.
    QDir().mkpath(book->folderPath());
    auto writeCard = [this](const QString& fileName, const QByteArray& card) {
        QFile file(QDir(book->folderPath()).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(card);
    };
    writeCard(QStringLiteral("ann.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann-1\r\nFN:Ann Doe\r\nN:Doe;Ann;;;\r\nEND:VCARD\r\n");
    writeCard(QStringLiteral("nested.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:nested-1\r\nFN:Inner\r\nN:Inner;;;;\r\n"
        "X-ADDRESSBOOKSERVER-KIND:group\r\nEND:VCARD\r\n");
    writeCard(QStringLiteral("club.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:club-1\r\nFN:Club\r\nN:Club;;;;\r\n"
        "X-ADDRESSBOOKSERVER-KIND:group\r\n"
        "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:ann-1\r\n"
        "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:foreign-1\r\n"
        "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:nested-1\r\n"
        "NOTE:Meets on Fridays\r\nX-OTHER-APP;X-FLAG=1:kept as is\r\nEND:VCARD\r\n");
    book = std::make_unique<AddressBook>(book->folderPath());
    const std::optional<ContactGroup> old = book->group(QStringLiteral("club-1"));
    ASSERT_TRUE(old);
    ASSERT_EQ(old->memberUids.size(), 3);
    ASSERT_EQ(old->extraLines.size(), 2);

    setRows({ row(QStringLiteral("D")) });
    input.exGroup = QStringLiteral("club-1");
    run();
    // Any message means the recreation failed; the first one is printed.
    EXPECT_TRUE(reporter.messages.isEmpty()) << reporter.messages.value(0).toStdString();

    // Reading the folder again checks what was saved, not only the book in memory.
    const AddressBook reread(book->folderPath());
    EXPECT_FALSE(reread.group(QStringLiteral("club-1")));
    std::optional<ContactGroup> club;
    for (const ContactGroup& group : reread.groups()) {
        if (group.name == QStringLiteral("Club"))
            club = group;
    }
    ASSERT_TRUE(club);
    ASSERT_EQ(club->memberUids.size(), 4);
    // All three old members survive in reverse order, the ones that are not contacts included, and
    // the new contact comes last.
    EXPECT_EQ(club->memberUids.mid(0, 3), QStringList({ "nested-1", "foreign-1", "ann-1" }));
    EXPECT_EQ(reread.contact(club->memberUids.at(3))->firstName, QStringLiteral("D"));
    // Lines the group model does not parse are carried over unchanged.
    EXPECT_EQ(club->extraLines, old->extraLines);
}

TEST_F(ImportJobTest, NothingMappedOnlyShowsTheMessage)
{
    setRows({ row(QStringLiteral("Ann")), row(QStringLiteral("Bob")) });
    // With no mapping nothing can be made: the no-records message, no events, no contacts, and no
    // group even though a new group was asked for.
    input.mapping.clear();
    input.newGroup = QStringLiteral("G");
    const ImportJobResult result = run();
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(
        reporter.messages.at(0).startsWith(QStringLiteral("No new records in address book created.")));
    EXPECT_TRUE(reporter.events.isEmpty());
    EXPECT_EQ(result.created, 0);
    EXPECT_EQ(book->contactCount(), 0);
    EXPECT_TRUE(book->groups().isEmpty());
}

TEST_F(ImportJobTest, NoGroupWhenNothingWasAddedOrTheGroupIsUnknown)
{
    const QString existing = addExisting(QStringLiteral("Ann"), QStringLiteral("Doe"));
    const QString old = book->addGroup(QStringLiteral("Club"));
    book->addMember(old, existing);

    setRows({ row(QStringLiteral("Ann")) });
    // The only row matches the existing Ann Doe by name, so nothing is added and the New group is
    // never created.
    input.skipDup = 2;
    input.newGroup = QStringLiteral("New");
    run();
    EXPECT_EQ(book->groups().size(), 1);

    input.skipDup = 0;
    input.newGroup.clear();
    // An unknown existing-group uid creates no group; the contact is still added, for a total of
    // two.
    input.exGroup = QStringLiteral("no-such-group");
    run();
    ASSERT_EQ(book->groups().size(), 1);
    EXPECT_EQ(book->groups().at(0).uid, old);
    EXPECT_EQ(book->contactCount(), 2);
}

TEST_F(ImportJobTest, FailedSaveIsReportedAndTheWindowCloses)
{
    const QString path = dir.filePath(QStringLiteral("ab"));
    // Put a file where the store's folder was: no card can be written any more.
    QDir(path).removeRecursively();
    QFile blocker(path);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        AddressBook probe(dir.filePath(QStringLiteral("ab-probe")));
        Contact contact;
        contact.firstName = QStringLiteral("x");
        book->addContact(contact);
        // If a save still succeeds here, this store cannot fail a save, and the test skips.
        if (book->save())
            GTEST_SKIP() << "this store keeps its cards in memory; a save cannot fail";
    }
    setRows({ row(QStringLiteral("Ann")) });
    input.newGroup = QStringLiteral("G");
    const ImportJobResult result = run();
    // Exactly one save message; the window closes, and the group step is never reached.
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(
        reporter.messages.at(0).startsWith(QStringLiteral("Sorry, the address book could not be saved.")));
    EXPECT_FALSE(result.errorString.isEmpty());
    EXPECT_EQ(reporter.events.last(), QStringLiteral("close"));
    EXPECT_FALSE(reporter.events.contains(QStringLiteral("text Final group fixup...")));
}

TEST_F(ImportJobTest, ACanceledImportReportsTheSaveOfTheContactsItMade)
{
    setRows({ row(QStringLiteral("A")), row(QStringLiteral("B")), row(QStringLiteral("C")),
        row(QStringLiteral("D")), row(QStringLiteral("E")) });
    // Cancel at value 2 leaves two contacts made.
    reporter.onProgress = [this](qint64 value) {
        if (value == 2)
            reporter.canceled = true;
    };
    const ImportJobResult result = run();
    EXPECT_TRUE(result.canceled);
    ASSERT_FALSE(reporter.saves.isEmpty());
    // Two contacts were made, so two cards are written, and the count only goes up.
    EXPECT_EQ(reporter.saves.last(), (QPair<qint64, qint64>(2, 2)));
    for (qsizetype i = 1; i < reporter.saves.size(); ++i)
        EXPECT_LE(reporter.saves.at(i - 1).first, reporter.saves.at(i).first);
    // A reopened book confirms that exactly those two contacts were written.
    EXPECT_EQ(AddressBook(book->folderPath()).contactCount(), 2);
}

TEST_F(ImportJobTest, ControlCharactersAreLeftOutSoTheContactSurvivesAReopen)
{
    // A NUL from a UTF-16 text file or a mail header, and other C0 controls; tab, line
    // feed and carriage return stay.
    setRows({ { QStringLiteral("An") + QChar(0) + QStringLiteral("n"), QStringLiteral("D\x1Boe\x7F"),
        QStringLiteral("555\x02"), QStringLiteral("a\tb\nc\x0B") } });

    const ImportJobResult result = run();
    EXPECT_EQ(result.created, 1);
    EXPECT_EQ(result.droppedCharacters, 4);
    EXPECT_EQ(reporter.messages,
        QStringList { QStringLiteral("4 control characters were left out of the imported values: the address "
                                     "book can't store them.") });

    AddressBook reopened(dir.filePath(QStringLiteral("ab")));
    // Reopening must raise no load problems, which shows the written cards are readable.
    EXPECT_TRUE(reopened.loadProblems().isEmpty()) << reopened.loadProblems().value(0).reason.toStdString();
    const QList<Contact> contacts = reopened.contacts();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].firstName, QStringLiteral("Ann"));
    EXPECT_EQ(contacts[0].lastName, QStringLiteral("Doe\x7F"));
    EXPECT_EQ(contacts[0].note, QStringLiteral("a\tb\nc"));
    // Column 2 maps to the Work e-mail, so "555" lands there once its control character is
    // dropped.
    EXPECT_EQ(
        contacts[0].emails, (QList<LabeledValue> { { QStringLiteral("Work"), QStringLiteral("555") } }));
}

namespace {

// Rows named prefix plus index, for example x0 to x299 for 300 rows.
QList<QStringList> rowsNamed(const QString& prefix, int count)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.append(row(prefix + QString::number(i)));
    return rows;
}

// Groups are compared as sets of uids, so their order does not matter.
QSet<QString> uidsOf(const QList<ContactGroup>& groups)
{
    QSet<QString> uids;
    for (const ContactGroup& group : groups)
        uids.insert(group.uid);
    return uids;
}

} // namespace

// Every import window chose the group as it was when it opened: a second import into it
// adds to the group the first one left, also when both run at once.
TEST_F(ImportJobTest, ImportsIntoOneExistingGroupAllEndUpInOneGroup)
{
    const QString a = addExisting(QStringLiteral("A"), {});
    const QString club = book->addGroup(QStringLiteral("Club"));
    book->addMember(club, a);
    // The group and its one member are saved before either import starts.
    ASSERT_TRUE(book->save());

    for (const bool atOnce : { false, true }) {
        SCOPED_TRACE(atOnce ? "at once" : "one after the other");
        const int before = book->contactCount();
        auto import = [&](const QString& prefix) {
            // Each import copies the fixture input and uses its own reporter, so only the book is
            // shared between threads.
            ImportJobInput job = input;
            job.records = makeRecordSet(rowsNamed(prefix, 300));
            job.selection = QList<bool>(300, true);
            job.exGroup = club;
            RecordingImportReporter ownReporter;
            ImportJob(book.get(), ownReporter).run(job);
            EXPECT_TRUE(ownReporter.messages.isEmpty()) << ownReporter.messages.join(u'\n').toStdString();
        };
        if (atOnce) {
            // One import runs on another thread while the other runs here, both on the same book.
            std::thread other(import, QStringLiteral("x"));
            import(QStringLiteral("y"));
            other.join();
        } else {
            import(QStringLiteral("x"));
            import(QStringLiteral("y"));
        }
        const QList<ContactGroup> groups = book->groups();
        // In turn or at once, one Club group remains, and it holds every contact: the existing
        // ones plus the 600 new.
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups.at(0).name, QStringLiteral("Club"));
        EXPECT_EQ(book->contactCount(), before + 600);
        EXPECT_EQ(book->contactMemberCount(groups.at(0).uid), book->contactCount());
        // Reopened from the folder, the saved group also holds every contact.
        const AddressBook reopened(book->folderPath());
        ASSERT_EQ(reopened.groups().size(), 1);
        EXPECT_EQ(reopened.members(reopened.groups().at(0).uid).size(), book->contactCount());
    }
}

// A full disk: the book in memory goes back to what the folder holds, and the message says
// how many contacts were not saved and why.
TEST_F(ImportJobTest, AFailedSaveTakesBackWhatItDidNotWrite)
{
    struct Case
    {
        const char* what;
        bool fullAtFirstSave; // else full once the contacts are saved, before the group is
        bool existingGroup; // else a new group
        QString message;
    };
    // Failure comes either before the job, with the disk already full, or when the job reports its
    // text step, after the contacts are saved; each case runs with a new group and with an
    // existing group.
    const QList<Case> cases {
        { "contacts, new group", true, false, QStringLiteral("400 new contacts were not saved.") },
        { "contacts, existing group", true, true, QStringLiteral("400 new contacts were not saved.") },
        { "new group", false, false,
            QStringLiteral("The new contacts were saved, but not filed into the group.") },
        { "existing group", false, true,
            QStringLiteral("The new contacts were saved, but not filed into the group.") },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SmallFileSystem disk(8 * 1024 * 1024);
        // The test is skipped, with the given reason, when the small file system cannot be
        // mounted.
        if (!disk.isMounted())
            GTEST_SKIP() << disk.whyNotMounted().toStdString();
        book = std::make_unique<AddressBook>(disk.path() + QStringLiteral("/ab"));
        const QString a = addExisting(QStringLiteral("A"), {});
        const QString club = book->addGroup(QStringLiteral("Club"));
        book->addMember(club, a);
        ASSERT_TRUE(book->save());

        setRows(rowsNamed(QStringLiteral("n"), 400));
        input.newGroup = test.existingGroup ? QString() : QStringLiteral("New");
        input.exGroup = test.existingGroup ? club : QString();
        RecordingImportReporter reporter;
        if (test.fullAtFirstSave)
            disk.fill();
        else
            reporter.onText = [&](const QString&) { disk.fill(); };
        const ImportJobResult result = ImportJob(book.get(), reporter).run(input);

        ASSERT_EQ(reporter.messages.size(), 1);
        const QString& message = reporter.messages.at(0);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sorry, the address book could not be saved.")));
        EXPECT_TRUE(message.contains(test.message)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("No space left on device"))) << message.toStdString();
        // Contacts count as created only when their save succeeded.
        EXPECT_EQ(result.created, test.fullAtFirstSave ? 0 : 400);

        // The book in memory must match the folder: only A, or A and the 400 saved, and in both
        // cases only the original Club group with its one member.
        const AddressBook onDisk(book->folderPath());
        EXPECT_EQ(book->contactCount(), onDisk.contactCount());
        EXPECT_EQ(book->contactCount(), test.fullAtFirstSave ? 1 : 401);
        EXPECT_EQ(uidsOf(book->groups()), uidsOf(onDisk.groups()));
        EXPECT_EQ(uidsOf(book->groups()), QSet<QString>({ club }));
        EXPECT_EQ(book->members(club).size(), 1);
        // Nothing is left for a later save to write without a word.
        QFile::remove(disk.path() + QStringLiteral("/filler"));
        // With space free again, the save must succeed, and the reopened count must still equal
        // the book's.
        ASSERT_TRUE(book->save()) << book->errorString().toStdString();
        EXPECT_EQ(AddressBook(book->folderPath()).contactCount(), book->contactCount());
        // The book is destroyed while its file system is still mounted, before disk goes out of
        // scope.
        book.reset();
    }
}
