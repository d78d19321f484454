// A save in which one allocation of its first step fails, tried at every allocation in turn:
// the test program puts its own malloc and operator new in front of the system's, and they
// refuse the N-th request once they are armed.
#include "addressbook/AddressBook.h"

#include "platform/HelperThreads.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>

#include <dlfcn.h>

#include <gtest/gtest.h>

// The functions below run before the sanitizers are set up (the loader and the sanitizers'
// own start ask for memory), so they are left uninstrumented and use no library code.
#define UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

namespace {

using MallocFunction = void* (*)(size_t);
using CallocFunction = void* (*)(size_t, size_t);
using ReallocFunction = void* (*)(void*, size_t);
using FreeFunction = void (*)(void*);

// dlsym may ask for memory itself while it finds the real functions: that comes from here.
alignas(std::max_align_t) char g_early[64 * 1024];
size_t g_earlyUsed = 0;
thread_local bool t_finding = false;

UNINSTRUMENTED bool isEarly(const void* pointer)
{
    return pointer >= static_cast<const void*>(g_early)
        && pointer < static_cast<const void*>(g_early + sizeof g_early);
}

UNINSTRUMENTED void* earlyAllocation(size_t size)
{
    const size_t rounded = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    const size_t at = __atomic_fetch_add(&g_earlyUsed, rounded, __ATOMIC_RELAXED);
    return at + rounded <= sizeof g_early ? g_early + at : nullptr;
}

MallocFunction g_malloc = nullptr;
CallocFunction g_calloc = nullptr;
ReallocFunction g_realloc = nullptr;
FreeFunction g_free = nullptr;

// Finds all four at once, at the first request for memory: dlsym frees memory too.
UNINSTRUMENTED void findRealFunctions()
{
    if (__atomic_load_n(&g_free, __ATOMIC_ACQUIRE))
        return;
    t_finding = true;
    __atomic_store_n(
        &g_malloc, reinterpret_cast<MallocFunction>(::dlsym(RTLD_NEXT, "malloc")), __ATOMIC_RELEASE);
    __atomic_store_n(
        &g_calloc, reinterpret_cast<CallocFunction>(::dlsym(RTLD_NEXT, "calloc")), __ATOMIC_RELEASE);
    __atomic_store_n(
        &g_realloc, reinterpret_cast<ReallocFunction>(::dlsym(RTLD_NEXT, "realloc")), __ATOMIC_RELEASE);
    __atomic_store_n(&g_free, reinterpret_cast<FreeFunction>(::dlsym(RTLD_NEXT, "free")), __ATOMIC_RELEASE);
    t_finding = false;
}

thread_local bool t_counting = false; // on the saving thread, until its first helper starts
long g_allocations = 0;
long g_failAt = 0; // the allocation, counted from 1, that fails; 0 for none

// Counts the allocation while armed; true for the one that is to fail.
UNINSTRUMENTED bool refuse()
{
    if (!t_counting)
        return false;
    const long number = __atomic_add_fetch(&g_allocations, 1, __ATOMIC_RELAXED);
    return number == __atomic_load_n(&g_failAt, __ATOMIC_RELAXED);
}

UNINSTRUMENTED void* allocate(size_t size)
{
    if (refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return (findRealFunctions(), g_malloc)(size);
}

} // namespace

extern "C" UNINSTRUMENTED void* malloc(size_t size)
{
    if (t_finding)
        return earlyAllocation(size);
    return allocate(size);
}

extern "C" UNINSTRUMENTED void* calloc(size_t count, size_t size)
{
    if (t_finding)
        return earlyAllocation(count * size); // static, hence zeroed
    if (refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return (findRealFunctions(), g_calloc)(count, size);
}

extern "C" UNINSTRUMENTED void* realloc(void* pointer, size_t size)
{
    if (t_finding || isEarly(pointer)) {
        char* moved = static_cast<char*>(t_finding ? earlyAllocation(size) : allocate(size));
        if (moved && pointer) {
            const char* from = static_cast<const char*>(pointer);
            for (size_t i = 0; i < size && from + i < g_early + sizeof g_early; ++i)
                moved[i] = from[i];
        }
        return moved;
    }
    if (refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return (findRealFunctions(), g_realloc)(pointer, size);
}

extern "C" UNINSTRUMENTED void free(void* pointer)
{
    // What dlsym frees while it finds the functions stays taken.
    if (!pointer || isEarly(pointer) || t_finding)
        return;
    (findRealFunctions(), g_free)(pointer);
}

void* operator new(size_t size)
{
    if (void* pointer = allocate(size ? size : 1))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return ::operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size ? size : 1);
}

void operator delete(void* pointer) noexcept
{
    free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    free(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
    free(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    free(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    free(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    free(pointer);
}

namespace {

// Counts the allocations of what it runs and fails the failAt-th of them (none for 0).
void stopCounting(HelperThreads::HookPoint point)
{
    if (point == HelperThreads::HookPoint::Starting)
        t_counting = false;
}

// Counts the allocations that what it runs makes on this thread before it starts a helper
// thread (the save's first step: taking the changed cards and preparing the first batch),
// and fails the failAt-th of them (none for 0).
template <typename Work> long countAllocations(long failAt, Work work)
{
    __atomic_store_n(&g_allocations, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_failAt, failAt, __ATOMIC_SEQ_CST);
    HelperThreads::setTestHook(stopCounting);
    t_counting = true;
    work();
    t_counting = false;
    HelperThreads::setTestHook(nullptr);
    return __atomic_load_n(&g_allocations, __ATOMIC_SEQ_CST);
}

struct BookState
{
    QSet<QString> contacts; // "UID name" of each contact
    QSet<QString> groups; // "UID name: member UIDs" of each group

    explicit BookState(const AddressBook& book)
    {
        for (const Contact& contact : book.contacts())
            contacts.insert(contact.uid + u' ' + contact.firstName + u' ' + contact.lastName);
        for (const ContactGroup& group : book.groups())
            groups.insert(group.uid + u' ' + group.name + u':' + group.memberUids.join(u','));
    }
    bool operator==(const BookState&) const = default;
};

Contact person(const QString& first, int number)
{
    Contact contact;
    contact.firstName = first;
    contact.lastName = QString::number(number);
    contact.emails = { { QStringLiteral("Home"), QStringLiteral("person%1@example.org").arg(number) } };
    return contact;
}

// A saved book of a few cards, copied for each round.
void prepare(const QString& path)
{
    AddressBook book(path);
    for (int i = 0; i < 8; ++i)
        book.addContact(person(QStringLiteral("Saved"), i));
    ASSERT_TRUE(book.save()) << book.errorString().toStdString();
}

void copyFolder(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name));
}

// Changes of every kind waiting for the next save: new contacts, a changed one, removed ones
// and a group with members.
void change(AddressBook& book)
{
    const QList<Contact> saved = book.contacts();
    book.removeContact(saved.at(0).uid);
    book.removeContact(saved.at(1).uid);
    Contact changed = saved.at(2);
    changed.firstName = QStringLiteral("Changed");
    book.updateContact(changed);
    const QString group = book.addGroup(QStringLiteral("Friends"));
    // Enough for the save to turn them into text on helper threads.
    for (int i = 0; i < 80; ++i)
        book.addMember(group, book.addContact(person(QStringLiteral("New"), i)));
}

} // namespace

// Whichever allocation of a save's first step fails, the save either succeeds or fails with a reason, and
// the next save writes everything: the reopened book holds what the book held.
TEST(AddressBookAllocation, ASaveThatRunsOutOfMemoryLeavesEveryChangeToTheNextSave)
{
    QTemporaryDir dir;
    const QString model = dir.path() + QStringLiteral("/model");
    prepare(model);
    long total = 0;
    {
        AddressBook book(model);
        change(book);
        total = countAllocations(0, [&] { ASSERT_TRUE(book.save()) << book.errorString().toStdString(); });
    }
    ASSERT_GT(total, 20);

    const QString saved = dir.path() + QStringLiteral("/saved");
    prepare(saved);
    int failed = 0;
    // Every one of the first and the last allocations, every third between: most of them are
    // one for each card.
    for (long failAt = 1; failAt <= total; failAt += failAt < 40 || failAt > total - 40 ? 1 : 3) {
        SCOPED_TRACE(testing::Message() << "allocation " << failAt << " of " << total << " fails");
        const QString path = dir.path() + QStringLiteral("/book%1").arg(failAt);
        copyFolder(saved, path);
        std::optional<BookState> held;
        {
            AddressBook book(path);
            change(book);
            bool saved = false;
            bool threw = false;
            countAllocations(failAt, [&] {
                try {
                    saved = book.save();
                } catch (...) {
                    threw = true;
                }
            });
            EXPECT_FALSE(threw);
            if (!saved) {
                ++failed;
                EXPECT_FALSE(book.errorString().isEmpty());
            }
            ASSERT_TRUE(book.save()) << book.errorString().toStdString();
            held.emplace(book);
        }
        const AddressBook reopened(path);
        EXPECT_EQ(reopened.loadProblems().size(), 0);
        EXPECT_TRUE(BookState(reopened) == *held);
        if (HasFailure())
            break;
    }
    // Most allocations end the save; the rest only slow it down.
    EXPECT_GT(failed, 0);
}
