// Saving one changed contact while another program has written a lot that is not on disk
// yet: the save should wait for its own card and folder only.
//
//   save_beside_dirty_data [dirty MB] [folder]
//
// The book lives in the given folder (else under $TMPDIR), with 1,000 contacts, and the other
// program's data (512 MB by default) goes into a file beside it, on the same file system,
// without a flush. Prints the milliseconds of five one-contact saves, with the data waiting
// and then after it is flushed.
#include "addressbook/AddressBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes the data without a flush, as a program that writes a large file does.
bool writeDirtyData(const QString& path, qint64 megabytes)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(1024 * 1024, 'x');
    bool ok = true;
    for (qint64 i = 0; i < megabytes && ok; ++i)
        ok = ::write(fd, block.constData(), size_t(block.size())) == block.size();
    ::close(fd);
    return ok;
}

void timeSaves(AddressBook& book, const QString& uid, const char* what)
{
    std::printf("%s:", what);
    for (int round = 0; round < 5; ++round) {
        std::optional<Contact> contact = book.contact(uid);
        contact->note = QStringLiteral("round %1 %2").arg(round).arg(QLatin1String(what));
        book.updateContact(*contact);
        QElapsedTimer timer;
        timer.start();
        if (!book.save()) {
            std::printf(" save failed: %s\n", qPrintable(book.errorString()));
            return;
        }
        std::printf(" %.1f ms", timer.nsecsElapsed() / 1e6);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 512;
    QTemporaryDir temporary(
        argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/save-bench-XXXXXX") : QString());
    if (!temporary.isValid()) {
        std::fprintf(stderr, "no folder to work in\n");
        return 1;
    }
    AddressBook book(temporary.filePath(QStringLiteral("addressbook")));
    QString uid;
    for (int i = 0; i < 1000; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("First%1").arg(i);
        contact.lastName = QStringLiteral("Last%1").arg(i);
        uid = book.addContact(contact);
    }
    if (!book.save()) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(book.errorString()));
        return 1;
    }
    ::sync();
    timeSaves(book, uid, "quiet disk");

    const QString dirty = temporary.filePath(QStringLiteral("other-program.data"));
    if (!writeDirtyData(dirty, megabytes)) {
        std::fprintf(stderr, "the other program's data cannot be written\n");
        return 1;
    }
    std::printf("%lld MB of another program's data written, not flushed\n", megabytes);
    timeSaves(book, uid, "data waiting");
    QFile::remove(dirty);
    return 0;
}
