// The program's real opening of its address book, each case in a process of its own as the
// program runs: started as main() starts it, on a book of a few thousand cards, and ended as
// main() ends, exit handlers included. The test program puts thread creation, allocation and
// file deletion calls of its own in front of the system's, so that the system can refuse a
// thread, run out of memory or be slow to delete.
#include "RecordingUiServices.h"
#include "TempXdgDirs.h"
#include "addressbook/AddressBook.h"
#include "addressbook/CardTable.h"
#include "platform/HelperThreads.h"
#include "shell/App.h"
#include "support/ProfileWindow.h"
#include "widgets/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

#include <gtest/gtest.h>

namespace {

// Finds the next definition of a symbol after this program's own, the C library's, so that the
// functions defined below can forward to it. Each caller keeps the result in a static so the
// lookup happens once.
template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The system refuses every new thread while this is set.
std::atomic<bool> g_refuseThreads { false };

// The allocation of this size made by the opening thread fails once, the given time it is asked for.
std::atomic<std::size_t> g_failingSize { 0 };
// Counts down the matching allocations. With 3, the first two succeed (3 to 2, 2 to 1) and the
// third sees 1 and throws. The count then goes below 1 and never matches again, so only one
// allocation fails. The tests set it before g_failingSize.
std::atomic<int> g_allocationsBeforeFailure { 0 };

// Deleting a temporary file waits while this is set.
std::mutex g_deletionMutex;
std::condition_variable g_deletionReleased;
// Read and cleared only under the mutex, so a waiting deletion cannot miss the release that
// notify_all sends.
bool g_holdDeletions = false; // guarded by g_deletionMutex
// Counts deletions that began to wait, so a test can see the deletion step was reached while it is
// held.
std::atomic<int> g_heldDeletions { 0 };

// Finds the opening thread by its name. Sixteen bytes is the limit of a pthread name, including
// its terminator. If the name cannot be read, the thread counts as another one.
bool onOpeningThread()
{
    char name[16] = {};
    return ::pthread_getname_np(::pthread_self(), name, sizeof name) == 0
        && std::strcmp(name, "BookOpening") == 0;
}

// Serves every operator new form below. The size is compared first, so the thread name is read
// only for allocations of the failing size. A zero-size request still gets a one-byte block,
// because operator new must return a distinct non-null pointer.
void* allocate(std::size_t size)
{
    if (size != 0 && size == g_failingSize.load(std::memory_order_relaxed) && onOpeningThread()
        && g_allocationsBeforeFailure.fetch_sub(1) == 1)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Stands in front of the C library's pthread_create. While g_refuseThreads is set, it returns
// EAGAIN, the system's answer when it lacks the resources for another thread, and starts nothing.
extern "C" int pthread_create(
    pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    if (g_refuseThreads.load())
        return EAGAIN;
    static const auto create
        = real<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    return create(thread, attributes, start, argument);
}

// Only paths containing .tmp are held, so card files and other deletions pass at once. wait()
// releases the mutex while blocked, which lets the test clear g_holdDeletions. The predicate keeps
// a spurious wakeup from letting a deletion through early.
extern "C" int unlinkat(int dirFd, const char* path, int flags)
{
    if (std::strstr(path, ".tmp")) {
        std::unique_lock lock(g_deletionMutex);
        if (g_holdDeletions) {
            ++g_heldDeletions;
            g_deletionReleased.wait(lock, [] { return !g_holdDeletions; });
        }
    }
    static const auto remove = real<int (*)(int, const char*, int)>("unlinkat");
    return remove(dirFd, path, flags);
}

// The plain, array and nothrow forms all go through allocate, and the matching deletes go to
// std::free, so memory never passes between two allocators.
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// The nothrow forms turn the injected bad_alloc into nullptr, as their contract requires.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace {

// A few thousand cards, so that the timed ends below can fall while the book is still being read.
constexpr int CardCount = 3000;

QString bookFolder()
{
    return AddressBook::defaultFolder();
}

// Cards as another program or an earlier run left them in the folder.
void writeCards(int count)
{
    QDir().mkpath(bookFolder());
    for (int i = 0; i < count; ++i) {
        // Each card gets its own file c<i>.vcf with its own UID, names and mail, so cards differ
        // and counts can be checked. A file that cannot be opened aborts the child, and the death
        // test then fails its exit-code check.
        QFile file(bookFolder() + QStringLiteral("/c%1.vcf").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c%1\r\nFN:First%1 Last%1\r\n"
                                  "N:Last%1;First%1;;;\r\nEMAIL;TYPE=WORK:first%1@example.com\r\n"
                                  "TEL;TYPE=CELL:+49 30 %1\r\nNOTE:a note\\, with a comma\r\nEND:VCARD\r\n")
                       .arg(i)
                       .toUtf8());
    }
}

// Registers a callback for the open book, then spins the event loop until the callback has run.
// Returns false on timeout. qWaitFor processes events between checks, so a callback delivered
// through the loop can run.
bool waitUntilOpen(int timeoutMs = 60000)
{
    bool open = false;
    AddressBook::whenSharedOpen(qApp, [&open] { open = true; });
    return QTest::qWaitFor([&open] { return open; }, timeoutMs);
}

// The program from its start to its end, as main() runs it: `during` runs once the program has
// started, and the process ends with the event loop's code as main()'s return ends it.
[[noreturn]] void runProgram(const std::function<void()>& during)
{
    int code = 0;
    {
        App app;
        app.startUp();
        during();
        code = QApplication::exec();
        app.Event_Close();
    }
    // Runs after App's destructor. Exit handlers and static destructors therefore run as at the
    // program's real end, and the death test judges the exit code of the loop.
    std::exit(code);
}

void quit()
{
    // Triggers the menu's Quit action, the path a user's File > Quit takes.
    MenuBar1::instance().item("FileQuit")->trigger();
}

void closeEveryWindow()
{
    // The tests expect the event loop to end with code 0 once no visible window is left.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->close();
    }
}

// The moment of the opening at which the program is told to end.
void whileTheHelpersRead(HelperThreads::HookPoint point);
// Set by the "while the helpers read" moment before the hook is installed, and called later on the
// GUI thread.
std::function<void()> g_end;

// Called by the helper threads at their hook points. Only the first Running call, from whichever
// helper gets there first, posts the end; once.exchange keeps simultaneous helpers from posting
// twice. Each case runs in its own child process, and the parent never runs the hook, so once
// starts false in every case.
void whileTheHelpersRead(HelperThreads::HookPoint point)
{
    static std::atomic<bool> once { false };
    if (point != HelperThreads::HookPoint::Running || once.exchange(true))
        return;
    // Queued, so g_end runs on the GUI thread inside its event loop rather than on this helper
    // thread.
    QMetaObject::invokeMethod(
        qApp, [] { g_end(); }, Qt::QueuedConnection);
    // This helper waits while the end comes; the others read on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

} // namespace

// Twelve cases, every end crossed with every moment. Each runs in its own child process, which
// must exit with 0.
TEST(OpeningDeathTest, QuittingOrClosingTheLastWindowAtAnyMomentOfTheOpeningEndsCleanly)
{
    const struct
    {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        { "Quit", quit },
        { "the last window closed", closeEveryWindow },
    };
    const struct
    {
        const char* name;
        std::function<void(const std::function<void()>& end)> schedule;
    } moments[] = {
        { "as the event loop starts", [](const auto& end) { QTimer::singleShot(0, end); } },
        { "after 30 ms", [](const auto& end) { QTimer::singleShot(30, end); } },
        { "after 150 ms", [](const auto& end) { QTimer::singleShot(150, end); } },
        { "after 600 ms", [](const auto& end) { QTimer::singleShot(600, end); } },
        { "while the helpers read",
            [](const auto& end) {
                // g_end is set before the hook is installed, so no helper can call an empty
                // function.
                g_end = end;
                HelperThreads::setTestHook(whileTheHelpersRead);
            } },
        // Queued: the book may be open before the event loop runs.
        { "once the book is open",
            [](const auto& end) {
                AddressBook::whenSharedOpen(qApp, [end] { QTimer::singleShot(0, end); });
            } },
    };
    for (const auto& end : ends) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(end.name) + " " + moment.name);
            // RecordingUiServices answers any message at once, so no dialog waits for a user in
            // the child. It and the folders stay alive until runProgram's std::exit.
            EXPECT_EXIT(
                {
                    TempXdgDirs xdg;
                    RecordingUiServices ui;
                    writeCards(CardCount);
                    // Before the start, which starts the opening.
                    moment.schedule(end.end);
                    runProgram([] {});
                },
                ::testing::ExitedWithCode(0), "");
        }
    }
}

// Three commands open their windows while the book is still being read. The profile must first say
// the book is opening, then, on a later turn of the loop, that it is open.
TEST(OpeningDeathTest, WindowsOpenedWhileTheBookIsReadNeverWaitForItAndTheProfileFillsIn)
{
    EXPECT_EXIT(
        {
            TempXdgDirs xdg;
            RecordingUiServices ui;
            writeCards(CardCount);
            runProgram([] {
                // A use of the store that waited for it on this thread would stop the program.
                for (const char* command : { "HelpSystemProfile", "NewExportAsCSV", "FileNewImport" })
                    MenuBar1::instance().item(command)->trigger();
                const auto* text = ProfileWindow::instance()->findChild<QPlainTextEdit*>();
                if (!text->toPlainText().endsWith(QStringLiteral("\nHas Address Book : opening...\n"))) {
                    std::fputs("the profile did not say the book is being opened\n", stderr);
                    std::_Exit(2);
                }
                // Deferred with a zero timer, so the wait runs inside exec(). qWaitFor keeps the
                // loop turning, which lets the profile update. Exit codes 2 and 3 tell which check
                // failed, because _Exit skips the normal end.
                QTimer::singleShot(0, [text] {
                    if (!QTest::qWaitFor(
                            [text] {
                                return text->toPlainText().endsWith(
                                    QStringLiteral("\nHas Address Book : Yes\n"));
                            },
                            60000)) {
                        std::fputs("the profile was not filled in\n", stderr);
                        std::_Exit(3);
                    }
                    quit();
                });
            });
        },
        ::testing::ExitedWithCode(0), "");
}

#ifndef QT_NO_DEBUG
// Only in debug builds. Asking for the shared book on the GUI thread, whether reading has begun or
// not, must abort with a message naming whenSharedOpen.
TEST(OpeningDeathTest, TheGuiThreadWaitingForTheBookIsCaught)
{
    const struct
    {
        const char* name;
        bool startReading;
    } cases[] = {
        { "while it is read", true },
        { "before any reading", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                TempXdgDirs xdg;
                writeCards(CardCount);
                if (c.startReading)
                    AddressBook::openSharedInBackground();
                AddressBook::shared();
            },
            "whenSharedOpen");
    }
}
#endif

// Threads are refused only while c.refused() runs, so the opening thread cannot start, and are
// allowed again afterwards. The book must still report itself open but unavailable, with the
// refusal named in its error text.
TEST(OpeningDeathTest, ARefusedOpeningThreadTellsTheWindowsTheBookIsUnavailableAndWhy)
{
    const struct
    {
        const char* name;
        std::function<void()> refused;
    } cases[] = {
        { "at start-up", [] { AddressBook::openSharedInBackground(); } },
        { "at the first wait", [] { AddressBook::whenSharedOpen(qApp, [] {}); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                TempXdgDirs xdg;
                RecordingUiServices ui;
                writeCards(10);
                g_refuseThreads = true;
                c.refused();
                g_refuseThreads = false;
                if (!waitUntilOpen() || AddressBook::shared().isAvailable()
                    || !AddressBook::shared().errorString().contains(QStringLiteral("refused a thread"))) {
                    std::fputs("the book did not say why it is unavailable\n", stderr);
                    std::_Exit(2);
                }
                runProgram([&ui] {
                    // The window shown by startUp must report the failure in a message within 10
                    // s. The first recorded message must start with the fixed apology and end with
                    // the book's own error string.
                    QTimer::singleShot(0, [&ui] {
                        const bool told = QTest::qWaitFor([&ui] { return !ui.messages.isEmpty(); }, 10000)
                            && ui.messages.first().text.startsWith(
                                QStringLiteral("Sorry, but we failed to connect to your address book\n\n"))
                            && ui.messages.first().text.endsWith(AddressBook::shared().errorString());
                        if (!told) {
                            std::fputs("the import window did not tell why\n", stderr);
                            std::_Exit(3);
                        }
                        quit();
                    });
                });
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// One allocation of a contact node's size on the opening thread fails. The book must then open as
// unavailable, with no contacts at all, and with an out-of-memory error. Before std::exit runs the
// exit handlers, the opening is stopped.
TEST(OpeningDeathTest, RunningOutOfMemoryWhileTheCardsAreAdoptedLeavesTheBookUnavailable)
{
    // The place each contact takes in the book.
    using ContactNode = std::_Rb_tree_node<std::pair<const quint64, CardTable<Contact>::Entry>>;
    // The number of the matching allocation that throws: the 1st, 1500th or 3000th. The size is a
    // libstdc++ red-black tree node holding one key and entry pair, so only allocations of that
    // exact size are counted.
    for (const int failing : { 1, CardCount / 2, CardCount }) {
        SCOPED_TRACE(failing);
        EXPECT_EXIT(
            {
                TempXdgDirs xdg;
                writeCards(CardCount);
                g_allocationsBeforeFailure = failing;
                g_failingSize = sizeof(ContactNode);
                AddressBook::openSharedInBackground();
                const bool open = waitUntilOpen();
                g_failingSize = 0;
                const AddressBook& book = AddressBook::shared();
                if (!open || book.isAvailable() || book.contactCount() != 0
                    || !book.errorString().endsWith(QStringLiteral("cannot be read: not enough memory"))) {
                    std::fprintf(stderr, "open %d, available %d, %d contacts: %s\n", open, book.isAvailable(),
                        book.contactCount(), qPrintable(book.errorString()));
                    std::_Exit(2);
                }
                AddressBook::stopSharedOpening();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// 600 half-written .tmp files lie beside 100 cards, and their deletions are held. The book must
// open with its 100 cards while at least one deletion waits. Once released, every .tmp file must
// be gone within 30 s. Exit code 2 marks the first failure and 3 the second.
TEST(OpeningDeathTest, LeftoversOfKilledSavesAreDeletedOnceTheBookIsOpen)
{
    EXPECT_EXIT(
        {
            TempXdgDirs xdg;
            writeCards(100);
            for (int i = 0; i < 600; ++i) {
                // Named as a card's file with .tmp appended. An open or write that fails aborts
                // the child.
                QFile leftover(bookFolder() + QStringLiteral("/c%1.vcf.tmp").arg(i));
                if (!leftover.open(QIODevice::WriteOnly) || leftover.write("BEGIN:VCARD\r\nFN:ha") < 0)
                    std::abort();
            }
            {
                const std::lock_guard lock(g_deletionMutex);
                g_holdDeletions = true;
            }
            AddressBook::openSharedInBackground();
            // The deletions wait, and the book opens all the same.
            const bool open = waitUntilOpen(15000);
            const bool deleting = QTest::qWaitFor([] { return g_heldDeletions > 0; }, 10000);
            {
                const std::lock_guard lock(g_deletionMutex);
                g_holdDeletions = false;
            }
            g_deletionReleased.notify_all();
            if (!open || !deleting || AddressBook::shared().contactCount() != 100) {
                std::fprintf(stderr, "open %d, deleting %d\n", open, deleting);
                std::_Exit(2);
            }
            const bool gone = QTest::qWaitFor(
                [] {
                    // An empty list of *.tmp files means every leftover is gone.
                    return QDir(bookFolder()).entryList({ QStringLiteral("*.tmp") }, QDir::Files).isEmpty();
                },
                30000);
            AddressBook::stopSharedOpening();
            std::exit(gone ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
