// What a save asks of the disk, seen through the file system calls it makes: the test
// program puts its own flush and rename calls in front of the system's.
#include "addressbook/AddressBook.h"

#include <QDir>
#include <QTemporaryDir>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using FileId = std::pair<dev_t, ino_t>;

struct DiskCalls
{
    std::mutex mutex;
    int fileSystemFlushes = 0;
    std::set<FileId> flushed;
    int renames = 0;
    int renamesBeforeTheirFlush = 0;
    bool folderFlushedSinceRename = false;
    int flushesToRefuse = 0; // the next so many flushes of a file fail
};

DiskCalls g_calls;

template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void noteFlush(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return;
    const std::lock_guard lock(g_calls.mutex);
    if (S_ISREG(info.st_mode))
        g_calls.flushed.insert({ info.st_dev, info.st_ino });
    else if (S_ISDIR(info.st_mode))
        g_calls.folderFlushedSinceRename = true;
}

bool refuseFlush(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::lock_guard lock(g_calls.mutex);
    if (g_calls.flushesToRefuse == 0)
        return false;
    --g_calls.flushesToRefuse;
    return true;
}

} // namespace

extern "C" int syncfs(int fd)
{
    {
        const std::lock_guard lock(g_calls.mutex);
        ++g_calls.fileSystemFlushes;
    }
    return real<int (*)(int)>("syncfs")(fd);
}

extern "C" int fdatasync(int fd)
{
    if (refuseFlush(fd)) {
        errno = EIO;
        return -1;
    }
    const int result = real<int (*)(int)>("fdatasync")(fd);
    noteFlush(fd);
    return result;
}

extern "C" int fsync(int fd)
{
    if (refuseFlush(fd)) {
        errno = EIO;
        return -1;
    }
    const int result = real<int (*)(int)>("fsync")(fd);
    noteFlush(fd);
    return result;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    struct stat info;
    if (::fstatat(fromDir, from, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        const std::lock_guard lock(g_calls.mutex);
        ++g_calls.renames;
        g_calls.folderFlushedSinceRename = false;
        if (!g_calls.flushed.count({ info.st_dev, info.st_ino }))
            ++g_calls.renamesBeforeTheirFlush;
    }
    return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

namespace {

void resetCalls(int refuse = 0)
{
    const std::lock_guard lock(g_calls.mutex);
    g_calls.fileSystemFlushes = 0;
    g_calls.flushed.clear();
    g_calls.renames = 0;
    g_calls.renamesBeforeTheirFlush = 0;
    g_calls.folderFlushedSinceRename = false;
    g_calls.flushesToRefuse = refuse;
}

void addContacts(AddressBook& book, int count)
{
    for (int i = 0; i < count; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("Contact");
        contact.lastName = QString::number(i);
        book.addContact(std::move(contact));
    }
}

} // namespace

// Other programs' data waiting to be written must not hold up a save: it flushes the files it
// wrote and its folder, and renames a card only once its data is on disk.
TEST(AddressBookDisk, ASaveFlushesItsOwnFilesEachBeforeItsRename)
{
    for (const int count : { 1, 2, 300, 3000 }) {
        SCOPED_TRACE(testing::Message() << count << " cards");
        QTemporaryDir dir;
        AddressBook book(dir.path() + QStringLiteral("/book"));
        addContacts(book, count);
        resetCalls();
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
        const std::lock_guard lock(g_calls.mutex);
        EXPECT_EQ(g_calls.fileSystemFlushes, 0);
        EXPECT_EQ(g_calls.renames, count);
        EXPECT_EQ(g_calls.renamesBeforeTheirFlush, 0);
        // Without that the renames themselves could be lost, and the cards with them.
        EXPECT_TRUE(g_calls.folderFlushedSinceRename) << "the folder is not flushed after the last rename";
    }
}

TEST(AddressBookDisk, ACardThatCannotBeFlushedFailsTheSaveAndRenamesNothing)
{
    for (const int count : { 1, 300 }) {
        SCOPED_TRACE(testing::Message() << count << " cards");
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/book");
        AddressBook book(folder);
        addContacts(book, count);
        resetCalls(1);
        EXPECT_FALSE(book.save());
        EXPECT_TRUE(book.errorString().contains(QLatin1String("cannot be flushed to disk")))
            << book.errorString().toStdString();
        EXPECT_EQ(g_calls.renames, 0);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

        resetCalls();
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
        EXPECT_EQ(AddressBook(folder).contactCount(), count);
    }
}

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Lowers the process' descriptor limit and holds a few descriptors of its own, for a while.
class DescriptorLimit
{
public:
    DescriptorLimit(rlim_t limit, int held)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        for (int i = 0; i < held; ++i)
            m_held.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit()
    {
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
        for (const int fd : m_held)
            ::close(fd);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_saved {};
    std::vector<int> m_held;
    bool m_set = false;
};

} // namespace

// A process that may open only a few files, or has opened nearly as many as it may, still
// saves a large book: the flush holds fewer files open at once.
TEST(AddressBookDisk, ASaveSucceedsUnderALowDescriptorLimit)
{
    struct Case
    {
        rlim_t limit;
        int held; // descriptors the rest of the program holds meanwhile
    };
    const int open = openDescriptors();
    for (const Case c : { Case { 16, 0 }, Case { 64, 0 }, Case { 130, 0 }, Case { 130, 100 } }) {
        SCOPED_TRACE(testing::Message() << "a limit of " << c.limit << " with " << c.held << " more held");
        ASSERT_LT(open + c.held + 6, int(c.limit)) << "the test program holds too many files itself";
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/book");
        constexpr int Count = 3000;
        {
            AddressBook book(folder);
            addContacts(book, Count);
            resetCalls();
            const DescriptorLimit limit(c.limit, c.held);
            ASSERT_TRUE(limit.isSet());
            ASSERT_TRUE(book.save()) << book.errorString().toStdString();
        }
        EXPECT_EQ(g_calls.renamesBeforeTheirFlush, 0);
        EXPECT_EQ(AddressBook(folder).contactCount(), Count);
    }
}
