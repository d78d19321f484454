// From the start of the program to its first window, with a large address book: the window
// should not wait for the book to be read. Prints when the first window is shown and when the
// book is open.
//
//   first_window [card count] [address book folder]
//
// Without a folder, a book of that many contacts (200,000 by default) is made first under
// $TMPDIR; the time starts after that, when the program's application object is made.
#include "FirstShown.h"
#include "GeneratedBook.h"
#include "addressbook/AddressBook.h"
#include "shell/App.h"
#include "shell/ContafluxApplication.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTemporaryDir home;
    if (!GeneratedBook::prepareHome(home, count, argc > 2 ? argv[2] : nullptr))
        return 1;

    QElapsedTimer clock;
    clock.start();
    ContafluxApplication application(argc, argv);
    FirstShown firstShow(clock, [](QObject* watched) {
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    });
    application.installEventFilter(&firstShow);
    App app;
    app.startUp();
    qint64 openNs = -1;
    AddressBook::whenSharedOpen(&application, [&] {
        openNs = clock.nsecsElapsed();
        // Queued: a small book may be open before the event loop runs.
        QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QApplication::exec();
    std::printf("contacts %d: first window shown at %.3f s, address book open at %.3f s (%d contacts)\n",
        count, firstShow.shownNs / 1e9, openNs / 1e9, AddressBook::shared().contactCount());
    app.Event_Close();
    return 0;
}
