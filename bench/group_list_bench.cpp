// How long the GUI thread is held when the import window fills its list of existing groups
// with their contact counts (as it does when the book arrives and at each click on the
// pop-up), and when the export window counts the chosen group.
//
// Usage: group_list_bench [ADDRESS_BOOK_FOLDER | CONTACTS [IN_ONE_GROUP]]
// With a folder, its book is opened (timed); otherwise CONTACTS (default 200,000) small
// contacts are made in memory, IN_ONE_GROUP of them (default 90,000) in one group, and a
// tenth of the rest spread over twenty small groups.
#include "addressbook/AddressBook.h"
#include "importwindow/ExistingGroupList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void fill(AddressBook& book, int contacts, int inOneGroup)
{
    const QString large = book.addGroup(QStringLiteral("Everyone imported"));
    QStringList small;
    for (int i = 0; i < 20; ++i)
        small.append(book.addGroup(QStringLiteral("Small %1").arg(i)));
    for (int i = 0; i < contacts; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("Person");
        contact.lastName = QString::number(i);
        const QString uid = book.addContact(std::move(contact));
        if (i < inOneGroup)
            book.addMember(large, uid);
        else if (i % 10 == 0)
            book.addMember(small.at(i % small.size()), uid);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    QElapsedTimer opening;
    opening.start();
    std::unique_ptr<AddressBook> book;
    if (!argument.isEmpty() && QFileInfo(argument).isDir()) {
        book = std::make_unique<AddressBook>(argument);
        if (!book->isAvailable()) {
            std::fprintf(stderr, "%s\n", qPrintable(book->errorString()));
            return 1;
        }
    } else {
        const int contacts = argument.isEmpty() ? 200000 : argument.toInt();
        const int inOneGroup = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : std::min(90000, contacts);
        book = std::make_unique<AddressBook>(dir.filePath(QStringLiteral("addressbook")));
        fill(*book, contacts, inOneGroup);
    }
    const double openingSeconds = opening.nsecsElapsed() / 1e9;

    int largest = 0;
    QString largestUid;
    for (const ContactGroup& group : book->groups()) {
        if (group.memberCount() > largest) {
            largest = group.memberCount();
            largestUid = group.uid;
        }
    }
    std::printf("contacts %d, groups %d, largest group %d members; book %s in %.2f s\n", book->contactCount(),
        int(book->groups().size()), largest, argument.isEmpty() ? "made" : "read", openingSeconds);

    QComboBox combo;
    combo.setEditable(true);
    ExistingGroupList list(&combo);
    constexpr int Rounds = 20;
    double first = 0;
    double longest = 0;
    double sum = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer refill;
        refill.start();
        list.refill(*book);
        const double ms = refill.nsecsElapsed() / 1e6;
        if (round == 0)
            first = ms;
        longest = std::max(longest, ms);
        sum += ms;
    }
    std::printf("group list refill (%d rows): first %.2f ms, longest %.2f ms, mean %.2f ms over %d\n",
        combo.count(), first, longest, sum / Rounds, Rounds);

    QElapsedTimer counting;
    counting.start();
    const int count = book->contactMemberCount(largestUid);
    std::printf("count of the largest group: %d contacts in %.3f ms\n", count, counting.nsecsElapsed() / 1e6);
    return 0;
}
