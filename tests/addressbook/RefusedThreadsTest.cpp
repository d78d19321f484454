/*
 * Runs the address book with a test hook in HelperThreads that either refuses to start helper
 * threads or makes a running helper throw. With zero or one thread allowed, a save and a reopening
 * must still succeed and keep all 3000 contacts. When every helper throws, a save fails with the
 * helper's message but keeps the contacts for a later save, and an opening leaves the book
 * unavailable.
 */
#include "addressbook/AddressBook.h"

#include "platform/HelperThreads.h"

#include <QTemporaryDir>

#include <atomic>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace {

std::atomic<int> g_startsAllowed { 0 };

// The system refuses every helper thread after the first few.
void refuseThreads(HelperThreads::HookPoint point)
{
    // The counter is read before it is decremented. With 1 allowed, the first start sees 1 and
    // goes ahead, and the second sees 0 and throws; with 0, the first start already throws.
    if (point == HelperThreads::HookPoint::Starting && g_startsAllowed-- <= 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// A helper runs out of memory, say, while it turns cards into text.
void failHelpers(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Running)
        throw std::runtime_error("out of memory in a helper");
}

class RefusedThreadsTest : public ::testing::Test
{
protected:
    // Clears the hook so that a failing test leaves no hook behind for the tests after it.
    ~RefusedThreadsTest() override { HelperThreads::setTestHook(nullptr); }

    QString folder() const { return m_dir.path() + QStringLiteral("/book"); }

    static void addContacts(AddressBook& book, int count)
    {
        for (int i = 0; i < count; ++i) {
            Contact contact;
            contact.firstName = QStringLiteral("Contact");
            contact.lastName = QString::number(i);
            book.addContact(std::move(contact));
        }
    }

    static constexpr int Count = 3000;
    QTemporaryDir m_dir;
};

} // namespace

// With fewer threads than it asks for, or none, the store saves and opens all the same.
TEST_F(RefusedThreadsTest, SavesAndOpensWithWhateverThreadsTheSystemGives)
{
    for (const int allowed : { 0, 1 }) {
        SCOPED_TRACE(testing::Message() << allowed << " helper threads allowed");
        const QString path = folder() + QString::number(allowed);
        g_startsAllowed = allowed;
        HelperThreads::setTestHook(refuseThreads);
        {
            AddressBook book(path);
            addContacts(book, Count);
            ASSERT_TRUE(book.save()) << book.errorString().toStdString();
        }
        // The save used up the counter, so it is set again before the reopening is tested under
        // the same limit.
        g_startsAllowed = allowed;
        AddressBook reopened(path);
        EXPECT_TRUE(reopened.isAvailable()) << reopened.errorString().toStdString();
        EXPECT_EQ(reopened.contactCount(), Count);
        HelperThreads::setTestHook(nullptr);
    }
}

// A save that fails midway, however it fails, leaves its cards to the next save.
TEST_F(RefusedThreadsTest, ASaveWhoseHelperFailsKeepsItsCardsForTheNextSave)
{
    AddressBook book(folder());
    addContacts(book, Count);
    HelperThreads::setTestHook(failHelpers);
    EXPECT_FALSE(book.save());
    EXPECT_TRUE(book.errorString().contains(QLatin1String("out of memory in a helper")))
        << book.errorString().toStdString();
    // The failed save must not have dropped any contact from the book in memory.
    EXPECT_EQ(book.contactCount(), Count);

    HelperThreads::setTestHook(nullptr);
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    EXPECT_EQ(AddressBook(folder()).contactCount(), Count);
}

TEST_F(RefusedThreadsTest, AnOpeningWhoseHelperFailsMakesTheBookUnavailableAndSaysWhy)
{
    {
        AddressBook book(folder());
        addContacts(book, Count);
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    }
    // The hook is set only after the good save, so the failure falls on the opening alone.
    HelperThreads::setTestHook(failHelpers);
    AddressBook book(folder());
    EXPECT_FALSE(book.isAvailable());
    EXPECT_TRUE(book.errorString().contains(QLatin1String("out of memory in a helper")))
        << book.errorString().toStdString();
}
