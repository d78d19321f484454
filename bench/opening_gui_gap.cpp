// How long the GUI thread goes without running its event loop while the address book is
// being opened and the user opens windows that show the book: the System Profile, an export
// window and a second import window, asked for 0.3 s after the start. A 1 ms timer on the GUI
// thread records the longest gap between its ticks from the start until a second after the
// book is open.
//
//   opening_gui_gap [card count] [address book folder]
//
// Without a folder, a book of that many contacts (200,000 by default) is made first under
// $TMPDIR; the time starts after that, when the program's application object is made.
#include "GeneratedBook.h"
#include "addressbook/AddressBook.h"
#include "shell/App.h"
#include "shell/ContafluxApplication.h"
#include "widgets/MenuBar1.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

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
    App app;
    app.startUp();

    qint64 longestGapNs = 0;
    qint64 longestGapEndNs = 0;
    qint64 lastTickNs = clock.nsecsElapsed();
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - lastTickNs > longestGapNs) {
            longestGapNs = now - lastTickNs;
            longestGapEndNs = now;
        }
        lastTickNs = now;
    });
    ticks.start();

    qint64 windowsNs = -1;
    QTimer::singleShot(300, [&] {
        windowsNs = clock.nsecsElapsed();
        for (const char* command : { "HelpSystemProfile", "NewExportAsCSV", "FileNewImport" })
            MenuBar1::instance().item(command)->trigger();
    });
    qint64 openNs = -1;
    AddressBook::whenSharedOpen(&application, [&] {
        openNs = clock.nsecsElapsed();
        QTimer::singleShot(1000, &application, &QCoreApplication::quit);
    });
    QApplication::exec();
    std::printf("contacts %d: windows asked for at %.3f s, address book open at %.3f s (%d contacts); "
                "longest GUI gap %.1f ms, ending at %.3f s\n",
        count, windowsNs / 1e9, openNs / 1e9, AddressBook::shared().contactCount(), longestGapNs / 1e6,
        longestGapEndNs / 1e9);
    app.Event_Close();
    return 0;
}
