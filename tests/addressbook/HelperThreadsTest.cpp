// The store's saves and openings with helper threads that the system refuses or that fail.
#include "addressbook/AddressBook.h"

#include "platform/HelperThreads.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace {

std::atomic<int> g_startsAllowed { 0 };
std::atomic<int> g_helpersToRun { 0 }; // the helper after so many fails

// The system refuses every helper thread after the first few.
void refuseThreads(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Starting && g_startsAllowed-- <= 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// A helper runs out of memory, say, while it turns cards into text.
void failHelpers(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Running)
        throw std::runtime_error("out of memory in a helper");
}

// One helper fails as it starts, while the others work on.
void failOneHelper(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Running && g_helpersToRun-- == 0)
        throw std::runtime_error("out of memory in a helper");
}

// Something that is no standard exception escapes a helper.
void throwOddThings(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Running)
        throw 42;
}

struct SaveCase
{
    const char* name;
    HelperThreads::Hook hook;
    int parameter; // threads the system allows, or helpers that run before one fails
    const char* reason; // in the error of the failed save; nullptr: the save succeeds
};

constexpr SaveCase SaveCases[] = {
    { "the system gives no helper", refuseThreads, 0, nullptr },
    { "the system gives one helper", refuseThreads, 1, nullptr },
    { "every helper fails", failHelpers, 0, "out of memory in a helper" },
    { "the first helper fails", failOneHelper, 0, "out of memory in a helper" },
    { "the second helper fails", failOneHelper, 1, "out of memory in a helper" },
    { "the third helper fails", failOneHelper, 2, "out of memory in a helper" },
    { "a helper of the flush fails", failOneHelper, 8, "out of memory in a helper" },
    { "helpers throw what is no std::exception", throwOddThings, 0, "unexpected error" },
};

class HelperThreadsTest : public ::testing::Test
{
protected:
    ~HelperThreadsTest() override { HelperThreads::setTestHook(nullptr); }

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

    static void arm(const SaveCase& c)
    {
        g_startsAllowed = c.parameter;
        g_helpersToRun = c.parameter;
        HelperThreads::setTestHook(c.hook);
    }

    // A save that never ends would hold up every later test: it ends the program instead.
    static bool saveWithin(AddressBook& book, std::chrono::seconds limit)
    {
        auto saving = std::async(std::launch::async, [&book] { return book.save(); });
        if (saving.wait_for(limit) != std::future_status::ready) {
            std::fprintf(
                stderr, "The save has not ended after %lld s.\n", static_cast<long long>(limit.count()));
            std::abort();
        }
        return saving.get();
    }

    static constexpr int Count = 1000;
    QTemporaryDir m_dir;
};

} // namespace

// However its helpers fare, a save ends: with fewer threads than it asks for, or none, it
// saves all the same; when a helper fails, it fails with the helper's reason and leaves every
// card to the next save.
TEST_F(HelperThreadsTest, ASaveEndsAndLosesNothingWhateverItsHelpersDo)
{
    int round = 0;
    for (const SaveCase& c : SaveCases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + QString::number(round++);
        {
            AddressBook book(path);
            addContacts(book, Count);
            arm(c);
            const bool saved = saveWithin(book, std::chrono::seconds(120));
            if (c.reason) {
                EXPECT_FALSE(saved);
                EXPECT_TRUE(book.errorString().contains(QLatin1String(c.reason)))
                    << book.errorString().toStdString();
                EXPECT_EQ(book.contactCount(), Count);
                HelperThreads::setTestHook(nullptr);
                ASSERT_TRUE(book.save()) << book.errorString().toStdString();
            } else {
                ASSERT_TRUE(saved) << book.errorString().toStdString();
            }
        }
        if (!c.reason)
            arm(c);
        AddressBook reopened(path);
        EXPECT_TRUE(reopened.isAvailable()) << reopened.errorString().toStdString();
        EXPECT_EQ(reopened.contactCount(), Count);
        HelperThreads::setTestHook(nullptr);
    }
}

TEST_F(HelperThreadsTest, AnOpeningWhoseHelperFailsMakesTheBookUnavailableAndSaysWhy)
{
    {
        AddressBook book(folder());
        addContacts(book, Count);
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    }
    HelperThreads::setTestHook(failHelpers);
    AddressBook book(folder());
    EXPECT_FALSE(book.isAvailable());
    EXPECT_TRUE(book.errorString().contains(QLatin1String("out of memory in a helper")))
        << book.errorString().toStdString();
}
