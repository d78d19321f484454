/*
 * Checks the address range part of the export windows: which groups the popup lists, and what the
 * count label reads for all records or a chosen group. It also checks case-insensitive group
 * lookup and behaviour with no groups or an unreadable book. The fixture adds three contacts and
 * five groups, two of them named Team, one empty, and one with a group among its members. The last
 * test holds the shared book back, so the window must show a busy indicator and start a requested
 * export only once the book opens.
 */
#include "ExportWindowFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using Id = ExportTarget::Id;

class ExportWindowRange : public ExportWindowFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates the book that the contacts and groups
        // go into.
        ExportWindowFixture::SetUp();
        ada = addContact("Ada", "Lovelace", "ada@example.org");
        alan = addContact("Alan", "Turing");
        grace = addContact("Grace", "Hopper");
        friends = addGroup("Friends", { ada, alan });
        // Two groups of one name; each keeps its own members.
        teamA = addGroup("Team", { grace });
        teamB = addGroup("Team", { ada, alan, grace });
        empty = addGroup("Nobody", {});
        // A group member that is a group, not a contact, is not counted.
        nested = addGroup("Nested", { friends, ada });
    }

    QComboBox* popup(ExportWindow* window) { return window->findChild<QComboBox*>("GroupPopUp"); }
    QString count(ExportWindow* window) { return window->findChild<QLabel*>("CountField")->text(); }
    void chooseGroup(ExportWindow* window) { window->findChild<QRadioButton*>("ExportGroup")->click(); }

    QString ada, alan, grace, friends, teamA, teamB, empty, nested;
};

} // namespace

TEST_F(ExportWindowRange, GroupChoiceFillsThePopUpAndCountsTheChosenRange)
{
    ExportWindow* window = open(Id::WebDe);
    EXPECT_EQ(count(window), "3 contacts");
    // All five groups are listed, including both named Team and the empty one.
    EXPECT_EQ(popup(window)->count(), 5);

    chooseGroup(window);
    EXPECT_TRUE(popup(window)->isEnabled());
    EXPECT_FALSE(window->findChild<QRadioButton*>("ExportAllRecords")->isChecked());
    // Choosing Group selects the first popup row.
    EXPECT_EQ(popup(window)->currentIndex(), 0);

    const struct
    {
        QString uid;
        const char* expected;
    } cases[] = {
        { friends, "2 contacts" },
        { teamA, "1 contacts" },
        { teamB, "3 contacts" },
        { empty, "0 contacts" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Rows are found by the group uid stored as item data, because two rows read Team.
        const int row = popup(window)->findData(c.uid);
        ASSERT_GE(row, 0);
        popup(window)->setCurrentIndex(row);
        EXPECT_EQ(count(window), c.expected);
    }
    popup(window)->setCurrentIndex(popup(window)->findData(nested));
    EXPECT_EQ(count(window), "1 contacts") << "only the member that is a contact counts";

    window->findChild<QRadioButton*>("ExportAllRecords")->click();
    EXPECT_FALSE(popup(window)->isEnabled());
    EXPECT_EQ(count(window), "3 contacts");
}

TEST_F(ExportWindowRange, AGroupAddedWhileOpenIsListedAtTheNextClickAndTheChoiceGoesBackToTheFirst)
{
    ExportWindow* window = open(Id::Csv);
    chooseGroup(window);
    // Row 2 is picked so that the later reset to row 0 is visible.
    popup(window)->setCurrentIndex(2);
    const QString added = addGroup("Added later", { grace });
    // Adding to the book does not refresh the popup by itself; only the next Group click does.
    EXPECT_EQ(popup(window)->findData(added), -1);
    chooseGroup(window);
    EXPECT_GE(popup(window)->findData(added), 0);
    EXPECT_EQ(popup(window)->currentIndex(), 0);
}

TEST_F(ExportWindowRange, GroupIdsAreLookedUpWithoutRegardToCase)
{
    ExportWindow* window = open(Id::Yahoo);
    // teamB's uid finds its three members whether it is lowercased or uppercased.
    EXPECT_EQ(window->FindContactsForUniqueGroupID(teamB.toLower()).size(), 3);
    EXPECT_EQ(window->FindContactsForUniqueGroupID(teamB.toUpper()).size(), 3);
    EXPECT_TRUE(window->FindContactsForUniqueGroupID("no such group").isEmpty());
    // An unknown uid and an empty one both find no contacts.
    EXPECT_TRUE(window->FindContactsForUniqueGroupID(QString()).isEmpty());
}

TEST(ExportWindowWithoutGroups, GroupChoiceCountsNoContacts)
{
    TempXdgDirs xdg;
    // A book of its own without the fixture, so that it holds no groups at all.
    AddressBook book(xdg.dataHome() + "/ab");
    AddressBook::setShared(&book);
    Contact contact;
    contact.firstName = "Solo";
    book.addContact(contact);
    {
        // The block ends the window's life before the shared book is unset below.
        ExportWindow window(Id::Gmx);
        window.findChild<QRadioButton*>("ExportGroup")->click();
        EXPECT_EQ(window.findChild<QComboBox*>("GroupPopUp")->count(), 0);
        EXPECT_EQ(window.findChild<QLabel*>("CountField")->text(), "0 contacts");
    }
    AddressBook::setShared(nullptr);
}

TEST(ExportWindowWithoutAddressBook, CountsNoContactsAndOnlyPlaxoAndGmxLeaveThePopUpAsItWas)
{
    QTemporaryDir dir;
    // A plain file in place of the book's folder makes the book unavailable.
    const QString notAFolder = dir.filePath("file");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AddressBook book(notAFolder);
    ASSERT_FALSE(book.isAvailable());
    AddressBook::setShared(&book);
    const struct
    {
        Id target;
        bool popupFollowsTheChoice;
    } cases[] = { { Id::WebDe, true }, { Id::Excel, true }, { Id::Plaxo, false }, { Id::Gmx, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.target));
        ExportWindow window(c.target);
        EXPECT_EQ(window.findChild<QLabel*>("CountField")->text(), "0 contacts");
        window.findChild<QRadioButton*>("ExportGroup")->click();
        EXPECT_EQ(window.findChild<QComboBox*>("GroupPopUp")->isEnabled(), c.popupFollowsTheChoice);
        EXPECT_EQ(window.findChild<QLabel*>("CountField")->text(), "0 contacts");
    }
    AddressBook::setShared(nullptr);
}

// A large store takes seconds to read: the window shows at once, its count waits busy and
// fills in once the store is open, and an export asked for meanwhile starts then.
TEST_F(ExportWindowRange, TheWindowWaitsBusyForTheStoreAndAnExportAskedForMeanwhileStartsThen)
{
    // The scope guard releases the hold even when an ASSERT returns early, so later tests get an
    // open book.
    AddressBook::holdSharedForTests(true);
    const auto release = qScopeGuard([] { AddressBook::holdSharedForTests(false); });
    ExportWindow* window = open(Id::WebDe);
    window->show();
    // A QPointer, so the check below can see that the busy widget was deleted.
    const QPointer<QWidget> busy = window->findChild<QWidget*>(QStringLiteral("AddressBookBusy"));
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->isVisible());
    // While the book is not open, the count is empty rather than 0 contacts.
    EXPECT_EQ(count(window), QString());
    EXPECT_EQ(popup(window)->count(), 0);

    startExport(window, path(QStringLiteral("out.csv")));
    // The export request is deferred, so there is no result and no dialog yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result);
    EXPECT_TRUE(ui.dialogs.isEmpty());

    // A finished export closes the window: what it showed is read as the export ends.
    QString countAtTheEnd;
    int groupsAtTheEnd = 0;
    // The lambda captures locals by reference; this is valid because waitForResult below returns
    // before they leave scope.
    QObject::connect(window, &ExportWindow::exportEnded, window, [&] {
        countAtTheEnd = count(window);
        groupsAtTheEnd = popup(window)->count();
    });
    AddressBook::holdSharedForTests(false);
    ASSERT_TRUE(waitForResult());
    // The busy widget was deleted once the book opened.
    EXPECT_FALSE(busy);
    EXPECT_EQ(countAtTheEnd, "3 contacts");
    EXPECT_EQ(groupsAtTheEnd, 5);
    // The one recorded dialog appeared only after the book opened.
    EXPECT_EQ(ui.dialogs.size(), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out.csv"))));
}
