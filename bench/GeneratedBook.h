#pragma once

#include "addressbook/AddressBook.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

/// The program's own folders under a temporary home, with an address book of generated
/// contacts, or a link to a given book folder, for the benchmarks that start the program.
namespace GeneratedBook {

inline bool make(const QString& folder, int count)
{
    AddressBook book(folder);
    for (int i = 0; i < count; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("First%1").arg(i);
        contact.lastName = QStringLiteral("Last%1").arg(i);
        contact.emails = { { QStringLiteral("Work"), QStringLiteral("first%1@example.com").arg(i) } };
        book.addContact(std::move(contact));
    }
    return book.save();
}

/// Points XDG_DATA_HOME and XDG_CONFIG_HOME into \a home, whose address book is \a givenFolder
/// when one is given, else \a count generated contacts. False when the book cannot be made.
inline bool prepareHome(const QTemporaryDir& home, int count, const char* givenFolder)
{
    const QString bookFolder = home.filePath(QStringLiteral("data/contaflux/addressbook"));
    if (givenFolder) {
        QDir().mkpath(home.filePath(QStringLiteral("data/contaflux")));
        QFile::link(QDir(QString::fromLocal8Bit(givenFolder)).absolutePath(), bookFolder);
    } else if (!make(bookFolder, count)) {
        std::fprintf(stderr, "the address book cannot be made\n");
        return false;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    return true;
}

} // namespace GeneratedBook
