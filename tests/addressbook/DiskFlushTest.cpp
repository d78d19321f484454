// What a save asks of the disk, seen through the file system calls it makes: the test
// program puts its own flush and rename calls in front of the system's.
#include "addressbook/AddressBook.h"

#include <QDir>
#include <QTemporaryDir>

#include <mutex>
#include <set>
#include <utility>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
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
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const std::lock_guard lock(g_calls.mutex);
        g_calls.flushed.insert({ info.st_dev, info.st_ino });
    }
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
