// From the Export press to the export window's close, for the generic CSV and the Excel
// window, with the export progress window up; a 1 ms timer on the GUI thread records the
// longest gap between its ticks meanwhile, and the time from the press to the progress
// window's show is noted.
//
// Before the exports it times the count field of the largest group, as the window fills it
// when that group is chosen.
//
// Usage: export_window_bench [ADDRESS_BOOK_FOLDER]
// With a folder, its contacts are exported; without one, 100,000 generated contacts in one
// group. The
// save dialog answers a file in a temporary folder, and every question is answered with its
// default button (the Excel window's "export the first 16383?" with Yes).
#include "addressbook/AddressBook.h"
#include "exportwindows/ExportProgressWindow.h"
#include "exportwindows/ExportWindow.h"
#include "platform/UiServices.h"

#include "ExportBenchContacts.h"
#include "FirstShown.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

/// Answers at once: the chosen file for the save dialog, the default button for boxes.
class BenchUiServices : public UiServices
{
public:
    QString fileName;
    int messages = 0;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override
    {
        ++messages;
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return fileName; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    void beep() override { }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    std::unique_ptr<AddressBook> book;
    if (argc > 1) {
        book = std::make_unique<AddressBook>(QString::fromLocal8Bit(argv[1]));
        if (!book->isAvailable()) {
            std::fprintf(stderr, "%s\n", qPrintable(book->errorString()));
            return 1;
        }
    } else {
        // Filled in memory only: the store is never saved.
        book = std::make_unique<AddressBook>(dir.filePath(QStringLiteral("addressbook")));
        const QString group = book->addGroup(QStringLiteral("Everyone"));
        for (const Contact& contact : ExportBenchContacts::generate(100000))
            book->addMember(group, book->addContact(contact));
    }
    AddressBook::setShared(book.get());
    BenchUiServices ui;
    UiServices::setInstance(&ui);

    // The first window with a progress bar loads fonts and styles once per process, which is
    // not the export's work.
    {
        ExportProgressWindow first;
        first.show();
        QCoreApplication::processEvents();
    }

    {
        QString largest;
        int members = -1;
        for (const ContactGroup& group : book->groups()) {
            const int count = book->contactMemberCount(group.uid);
            if (count > members) {
                largest = group.uid;
                members = count;
            }
        }
        ExportWindow window(ExportTarget::Id::Csv);
        window.findChild<QRadioButton*>(QStringLiteral("ExportGroup"))->click();
        auto* groups = window.findChild<QComboBox*>(QStringLiteral("GroupPopUp"));
        {
            const QSignalBlocker blocker(groups);
            groups->setCurrentIndex(groups->findData(largest));
        }
        QElapsedTimer counting;
        counting.start();
        window.UpdateCountField();
        std::printf("count field of the largest group: \"%s\" in %.6f seconds\n",
            qPrintable(window.findChild<QLabel*>(QStringLiteral("CountField"))->text()),
            counting.nsecsElapsed() / 1e9);
    }

    std::printf("%-6s %9s %9s %12s %9s %14s %6s %9s %18s\n", "window", "in book", "written", "bytes",
        "seconds", "longest gap ms", "ticks", "messages", "progress shown ms");
    for (ExportTarget::Id target : { ExportTarget::Id::Csv, ExportTarget::Id::Excel }) {
        auto* window = new ExportWindow(target);
        QCoreApplication::processEvents();
        const bool excel = target == ExportTarget::Id::Excel;
        ui.fileName = dir.filePath(excel ? QStringLiteral("export.xls") : QStringLiteral("export.csv"));
        ui.messages = 0;
        int written = -1;
        QObject::connect(window, &ExportWindow::exportEnded, [&written](const ExportResult& result) {
            written = result.writtenCount();
            if (result.isFailure())
                std::fprintf(stderr, "%s\n", qPrintable(result.errorString()));
        });

        QElapsedTimer sinceTick;
        qint64 longestGapNs = 0;
        qint64 ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            longestGapNs = qMax(longestGapNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
            ++ticks;
        });
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);

        QElapsedTimer total;
        FirstShown progressShown(
            total, [](QObject* watched) { return qobject_cast<ExportProgressWindow*>(watched) != nullptr; });
        app.installEventFilter(&progressShown);
        timer.start();
        sinceTick.start();
        total.start();
        // The press runs inside the event loop, as a click would.
        QTimer::singleShot(0, window, [window] { window->findChild<QPushButton*>("PushButton1")->click(); });
        loop.exec();
        const double seconds = total.nsecsElapsed() / 1e9;
        timer.stop();
        longestGapNs = qMax(longestGapNs, sinceTick.nsecsElapsed());
        app.removeEventFilter(&progressShown);

        std::printf("%-6s %9d %9d %12lld %9.3f %14.1f %6lld %9d %18.1f\n", excel ? "Excel" : "CSV",
            book->contactCount(), written, qlonglong(QFileInfo(ui.fileName).size()), seconds,
            longestGapNs / 1e6, qlonglong(ticks), ui.messages, progressShown.shownNs / 1e6);
    }
    UiServices::setInstance(nullptr);
    AddressBook::setShared(nullptr);
    return 0;
}
