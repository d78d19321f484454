// How long the GUI thread goes without running its event loop when a new test of a text file
// replaces the records read before, and how long "Invert selection" takes on them. A 1 ms timer
// on the GUI thread records the longest gap between its ticks from the start of the second test
// until its records have been held for a moment.
//
//   retest_gui_gap [file.csv]
//
// Without a file it writes one: 1,000,000 contact rows (see GeneratedContactFile.h).
#include "GeneratedContactFile.h"
#include "addressbook/AddressBook.h"
#include "import/ImportEngineWindows.h"
#include "import/QuABImporter.h"
#include "import/textfile/DelimitedTextOptions.h"
#include "importwindow/PreviewWindow.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

/// Prints a message instead of waiting on a box nobody answers.
class PrintingUiServices : public UiServices
{
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        std::printf("message: %s\n", qPrintable(text));
        return QMessageBox::Ok;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    void beep() override { }
};

/// The longest time between two ticks of a 1 ms timer on this thread while it runs.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

double testFile(QuABImporter& engine)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&engine, &QuABImporter::jobFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    engine.SetJob(QuABImporter::JobTestSource);
    engine.Run();
    loop.exec();
    QObject::disconnect(connection);
    return timer.nsecsElapsed() / 1e9;
}

// Runs the event loop for a while, so that work queued by what came before shows in the gap.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrintingUiServices services;
    UiServices::setInstance(&services);
    QTemporaryDir dir;
    const QString path
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("contacts.csv"));
    if (!QFile::exists(path))
        GeneratedContactFile::write(path, 1000000);

    QWidget window;
    window.show();
    AddressBook book(dir.filePath(QStringLiteral("addressbook")));
    auto* engine = new QuABImporter(&book, &window);
    new ImportEngineWindows(engine, &window);
    engine->SetSimpleInFile(path);
    engine->SetProperty(QStringLiteral("encoding"), QStringLiteral("UTF-8"));
    engine->SetProperty(QStringLiteral("separator"), DelimitedTextOptions::Comma);
    engine->SetProperty(QStringLiteral("enclosure"), DelimitedTextOptions::DoubleQuotes);
    engine->SetProperty(QStringLiteral("headerSkip"), 1);

    const double firstSeconds = testFile(*engine);
    const int records = engine->GetNrOfRecords();
    settle(500);

    GapMeter gaps;
    gaps.start();
    const double secondSeconds = testFile(*engine);
    settle(1000);
    const double retestGapMs = gaps.stopMs();

    // "Invert selection" in a preview window on the records now held.
    PreviewWindow preview(&window);
    preview.FillUsingStringList(engine->GetAllData());
    preview.show();
    settle(200);
    QAction* invert = nullptr;
    for (QAction* action :
        preview.findChild<QPushButton*>(QStringLiteral("BevelButton1"))->menu()->actions()) {
        if (action->text() == QStringLiteral("Invert selection"))
            invert = action;
    }
    gaps.start();
    QElapsedTimer timer;
    timer.start();
    invert->trigger();
    const double invertMs = timer.nsecsElapsed() / 1e6;
    settle(200);
    const double invertGapMs = gaps.stopMs();

    std::printf("records %d; first test %.2f s, second test %.2f s; longest GUI gap from the second test "
                "until 1 s after it %.1f ms\n",
        records, firstSeconds, secondSeconds, retestGapMs);
    std::printf("Invert selection: %.1f ms, longest GUI gap around it %.1f ms\n", invertMs, invertGapMs);
    return 0;
}
