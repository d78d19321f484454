// Exports contacts to every text layout and prints, per layout, the contacts, columns and
// bytes written and the seconds taken (the fastest of three runs).
//
// Usage: export_layouts_bench [ADDRESS_BOOK_FOLDER]
// With a folder, its contacts are exported; without one, 100,000 generated contacts with
// every field the layouts read.

#include "addressbook/AddressBook.h"
#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"

#include "ExportBenchContacts.h"
#include "SilentExportProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

double processCpuSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

long maxResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<Contact> contacts;
    if (argc > 1) {
        AddressBook book(QString::fromLocal8Bit(argv[1]));
        if (!book.isAvailable()) {
            std::fprintf(stderr, "%s\n", qPrintable(book.errorString()));
            return 1;
        }
        contacts = book.contacts();
    } else {
        contacts = ExportBenchContacts::generate(100000);
    }

    struct Layout
    {
        const char* name;
        std::function<std::unique_ptr<QuABExporter>()> make;
        ExportEncoding encoding;
    };
    const Layout layouts[] = {
        { "Plaxo", [] { return std::make_unique<QuABPlaxoExporter>(); }, ExportEncoding::Utf8 },
        { "WEB.DE", [] { return std::make_unique<QuABWebExporter>(); }, ExportEncoding::WindowsLatin1 },
        { "CSV", [] { return std::make_unique<QuCSVExporter>(); }, ExportEncoding::WindowsLatin1 },
        { "GMX DE", [] { return std::make_unique<QuABGMXExporter>(u"DE"_qs); },
            ExportEncoding::WindowsLatin1 },
        { "GMX EN", [] { return std::make_unique<QuABGMXExporter>(u"EN"_qs); },
            ExportEncoding::WindowsLatin1 },
        { "Yahoo", [] { return std::make_unique<QuABYahooExporter>(); }, ExportEncoding::WindowsLatin1 },
    };

    QTemporaryDir dir;
    // CPU seconds of all threads beside the wall-clock ones: on a busy machine they show the
    // export's own cost, and the exporters prepare rows on several threads.
    std::printf("%-8s %9s %8s %12s %9s %9s %11s\n", "layout", "contacts", "columns", "bytes", "seconds",
        "cpu s", "max RSS MB");
    // Each layout runs three times and the fastest run counts: on a shared machine the others
    // mostly measure what else is running.
    constexpr int Runs = 3;
    for (const Layout& layout : layouts) {
        const std::unique_ptr<QuABExporter> exporter = layout.make();
        const QString path = dir.filePath(QString::fromLatin1(layout.name).replace(u' ', u'-') + u".csv"_qs);
        double seconds = 1e9;
        double cpuSeconds = 1e9;
        for (int run = 0; run < Runs; ++run) {
            SilentExportProgress progress;
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = processCpuSeconds();
            const ExportResult result = exporter->DoExport(contacts, path, layout.encoding, progress);
            cpuSeconds = std::min(cpuSeconds, processCpuSeconds() - cpuStart);
            seconds = std::min(seconds, timer.nsecsElapsed() / 1e9);
            if (result.isFailure()) {
                std::fprintf(stderr, "%s: %s\n", layout.name, qPrintable(result.errorString()));
                return 1;
            }
        }
        std::printf("%-8s %9lld %8lld %12lld %9.3f %9.3f %11ld\n", layout.name, qlonglong(contacts.size()),
            qlonglong(exporter->columnNames().size()), qlonglong(QFileInfo(path).size()), seconds, cpuSeconds,
            maxResidentMegabytes());
    }
    return 0;
}
