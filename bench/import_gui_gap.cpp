// How long the GUI thread goes without running its event loop while the engine imports:
// a 1 ms timer on the GUI thread records the longest gap between its ticks, with the
// progress windows up. Usage: import_gui_gap [record count] (default 100000).
#include "ImportBenchData.h"
#include "import/ImportEngineWindows.h"
#include "import/ImportProgressWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    AddressBook book(dir.filePath(QStringLiteral("addressbook")));
    ImportBenchData::fillBook(book, 1000);

    QWidget window;
    window.show();
    // Build and show one progress window first: the first window with a progress bar and
    // a 12-point font loads fonts and styles once per process, which is not the job's work.
    // Its cost is printed on its own.
    QElapsedTimer warmUp;
    warmUp.start();
    {
        ImportProgressWindow first(&window);
        first.show();
        QCoreApplication::processEvents();
    }
    const double warmUpMs = warmUp.nsecsElapsed() / 1e6;
    auto* engine = new QuABImporter(&book, &window);
    new ImportEngineWindows(engine, &window);
    ImportBenchData::configure(*engine);
    engine->AddDataSamplesAndHeader(ImportBenchData::records(count), {});
    ImportBenchData::map(*engine);

    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    qint64 ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QElapsedTimer total;
    qint64 longestGapAt = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.nsecsElapsed();
        if (gap > longestGapNs) {
            longestGapNs = gap;
            longestGapAt = total.nsecsElapsed();
        }
        sinceTick.restart();
        ++ticks;
    });

    QEventLoop loop;
    QObject::connect(engine, &QuABImporter::jobFinished, &loop, &QEventLoop::quit);
    total.start();
    sinceTick.start();
    timer.start();
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    loop.exec();
    timer.stop();

    std::printf(
        "records %d, contacts in book %d, timer ticks %lld, longest GUI gap %.1f ms (ending at %.2f s), "
        "seconds %.2f; first progress window %.1f ms\n",
        count, book.contactCount(), static_cast<long long>(ticks), longestGapNs / 1e6, longestGapAt / 1e9,
        total.nsecsElapsed() / 1e9, warmUpMs);
    return 0;
}
