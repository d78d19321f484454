// Measures the address book store:
//   1. opening a book of 10,000 contacts;
//   2. adding 100,000 contacts and saving them;
//   3. the memory a contact takes beyond the size of its card's text.
//
//   addressbook_bench [folder]
//
// With a folder, step 1 opens that folder instead of a generated one (steps 2 and 3 still
// use generated data in a temporary folder).
#include "addressbook/AddressBook.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds contact i from its index, so the same index always gives the same card; companies repeat
// every 977 contacts and streets every 1000.
Contact generatedContact(int i)
{
    Contact c;
    c.firstName = QStringLiteral("First%1").arg(i);
    c.lastName = QStringLiteral("Last%1").arg(i);
    c.companyName = QStringLiteral("Company %1").arg(i % 977);
    c.jobTitle = QStringLiteral("Engineer");
    c.note = QStringLiteral("Imported from a test file.\n___\n2007-03-05 14:07:09: Added by Contaflux.");
    c.phones
        = { { QStringLiteral("Work"), QStringLiteral("+1 555 01%1").arg(i % 100, 2, 10, QLatin1Char('0')) },
              { QStringLiteral("Mobile"), QStringLiteral("+1 555 %1").arg(i, 7, 10, QLatin1Char('0')) } };
    c.emails = { { QStringLiteral("Work"), QStringLiteral("first%1@example.com").arg(i) } };
    PostalAddress address;
    address.label = QStringLiteral("Home");
    address.street = QStringLiteral("%1 Main Street").arg(i % 1000);
    address.city = QStringLiteral("Springfield");
    address.state = QStringLiteral("IL");
    address.zip = QStringLiteral("62701");
    address.country = QStringLiteral("USA");
    c.addresses = { address };
    return c;
}

// Seconds elapsed on a started timer, taken from its nanosecond count.
double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Resident memory in bytes, read from the second field of the Linux statm file and counted as
// pages of 4096 bytes; it gives 0 when the file cannot be opened.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

// Sums the sizes of the .vcf files directly in the folder, without subfolders, and stores their
// count through files, which must not be null.
qint64 folderBytes(const QString& folder, int* files)
{
    qint64 total = 0;
    *files = 0;
    QDirIterator it(folder, { QStringLiteral("*.vcf") }, QDir::Files);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
        ++*files;
    }
    return total;
}

// Times adding the contacts and saving them, but not the opening of the empty book. The time is
// stored even when the save fails, and the error is printed in that case.
bool fillAndSave(const QString& folder, int count, double* secondsTaken)
{
    AddressBook book(folder);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        book.addContact(generatedContact(i));
    const bool ok = book.save();
    *secondsTaken = seconds(timer);
    if (!ok)
        std::fprintf(stderr, "save failed: %s\n", qPrintable(book.errorString()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;

    // 1. Open 10,000 contacts.
    QString openFolder
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : work.path() + QStringLiteral("/ten-thousand");
    // Without a folder argument, the 10,000-contact book is generated first and its fill time is
    // discarded.
    if (argc <= 1) {
        double ignored = 0;
        if (!fillAndSave(openFolder, 10000, &ignored))
            return 1;
    }
    {
        // The timer covers only the constructor that opens the folder, and the block ends this
        // book before step 2 begins.
        QElapsedTimer timer;
        timer.start();
        AddressBook book(openFolder);
        const double taken = seconds(timer);
        int files = 0;
        const qint64 bytes = folderBytes(openFolder, &files);
        std::printf("open: %d contacts, %d groups, %d files, %lld bytes, %d problems: %.3f s\n",
            book.contactCount(), int(book.groups().size()), files, bytes, int(book.loadProblems().size()),
            taken);
    }

    // 2. Add 100,000 contacts and save them.
    const QString bigFolder = work.path() + QStringLiteral("/hundred-thousand");
    double saveSeconds = 0;
    // A failed save ends the program with status 1.
    if (!fillAndSave(bigFolder, 100000, &saveSeconds))
        return 1;
    int files = 0;
    const qint64 bytes = folderBytes(bigFolder, &files);
    std::printf("add and save: 100000 contacts, %d files, %lld bytes: %.3f s\n", files, bytes, saveSeconds);

    // 3. Memory per contact beyond its text, with the 100,000 contacts open.
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    AddressBook book(bigFolder);
    const double openSeconds = seconds(timer);
    // The change in resident memory across reopening the saved book is charged to its contacts.
    const qint64 after = residentBytes();
    // For example, 200,000,000 bytes over 100,000 contacts is 2000 per contact; 50,000,000 card
    // bytes in 100,000 files is 500 per contact, so 1500 is printed as beyond the text. A zero
    // count makes the division give infinity or NaN.
    const double perContact = double(after - before) / book.contactCount();
    const double textPerContact = double(bytes) / files;
    std::printf(
        "memory: %d contacts open in %.3f s, %lld bytes resident, %.0f bytes per contact, %.0f bytes of "
        "card text per contact, %.0f bytes per contact beyond its text\n",
        book.contactCount(), openSeconds, after - before, perContact, textPerContact,
        perContact - textPerContact);
    return 0;
}
