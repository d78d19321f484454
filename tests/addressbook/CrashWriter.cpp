// Saves the address book in the given folder over and over, until it is killed.
//
//   addressbook_crash_writer <folder> <contacts>
//
// Each round ("generation" G) rewrites the notes of the contacts "c0000".."c<n-1>" to the
// text that CrashWriterNote gives for G, adds the contact "g<G>", saves, and prints
// "saved <G>". The first generation follows the highest one already in the folder.
#include "addressbook/AddressBook.h"

#include "CrashWriterNote.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <contacts>\n", argv[0]);
        return 2;
    }
    AddressBook book(QString::fromLocal8Bit(argv[1]));
    const int count = std::atoi(argv[2]);
    if (!book.isAvailable() || !book.loadProblems().isEmpty()) {
        std::fprintf(stderr, "cannot use the folder\n");
        return 1;
    }
    int generation = 0;
    for (const Contact& contact : book.contacts())
        generation = std::max(generation, crashWriterGeneration(contact));

    for (++generation;; ++generation) {
        for (int i = 0; i < count; ++i) {
            Contact contact;
            contact.uid = crashWriterUid(i);
            contact.firstName = QStringLiteral("Contact");
            contact.lastName = QString::number(i);
            contact.note = crashWriterNote(generation, i);
            if (!book.updateContact(contact))
                book.addContact(contact);
        }
        Contact marker;
        marker.uid = QStringLiteral("g%1").arg(generation);
        marker.note = crashWriterNote(generation, -1);
        book.addContact(marker);
        if (!book.save()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(book.errorString()));
            return 1;
        }
        std::printf("saved %d\n", generation);
        std::fflush(stdout);
    }
}
