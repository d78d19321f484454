// Times the record preview on a large record set, offscreen: building and showing the window,
// scrolling through the whole records list, one tick with its recount, and one Actions choice.
// Prints the counts and the seconds.
//
//   preview_window [file]   a text file, one record per line, fields split at tabs;
//                           without one, 1,000,000 generated records of 8 fields

#include "importwindow/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>

namespace {

// Builds count records of the same eight fields, with the number i in the first and third so that
// rows differ; the fifth holds a CRLF inside its value. Reserving first keeps the list from
// regrowing across the million appends.
RecordSetPtr generateRecords(int count)
{
    auto set = QSharedPointer<RecordSet>::create();
    set->records.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto record = QuStringListRef::create();
        record->Append(QStringLiteral("J\u00FCrgen %1").arg(i));
        record->Append(QStringLiteral("M\u00FCller-Schmidt"));
        record->Append(QStringLiteral("person%1@example.org").arg(i));
        record->Append(QStringLiteral("+49 30 1234567"));
        record->Append(QStringLiteral("Hauptstra\u00DFe 1\r\nHinterhaus"));
        record->Append(QStringLiteral("10115"));
        record->Append(QStringLiteral("Berlin"));
        record->Append(QStringLiteral("Example Trading GmbH"));
        set->records.append(record);
    }
    return set;
}

// Returns a null pointer when the file cannot be opened, and main turns that into exit code 1.
// Each line becomes a record, including a last line without a line end. An empty line gives one
// empty field, since splitting an empty string yields one empty part.
RecordSetPtr readRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    auto set = QSharedPointer<RecordSet>::create();
    while (!file.atEnd()) {
        auto record = QuStringListRef::create();
        QString line = QString::fromUtf8(file.readLine());
        // Strips every trailing CR and LF, so a line read as "a\tb\r\n" gives the two fields a and
        // b.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (const QString& field : line.split(QLatin1Char('\t')))
            record->Append(field);
        set->records.append(record);
    }
    return set;
}

// Elapsed nanoseconds as seconds, so 1,500,000,000 ns prints as 1.500.
double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform has to be chosen before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer timer;
    timer.start();
    const RecordSetPtr set
        = argc > 1 ? readRecords(QString::fromLocal8Bit(argv[1])) : generateRecords(1000000);
    if (!set)
        return 1;
    qsizetype fields = 0;
    // UBound() is the last index, so a record of eight fields adds 8.
    for (const QuStringListRef& record : set->records)
        fields += record->UBound() + 1;
    std::printf("records %lld, fields %lld, made in %.3f s\n", qlonglong(set->count()), qlonglong(fields),
        seconds(timer));

    timer.restart();
    auto* window = new PreviewWindow;
    window->FillUsingStringList(set);
    window->show();
    window->repaint();
    QCoreApplication::processEvents();
    std::printf("open (construct, fill, show, first paint): %.3f s\n", seconds(timer));

    auto* list = window->findChild<QTableView*>(QStringLiteral("RecordsListBox"));
    QScrollBar* bar = list->verticalScrollBar();
    const int pages = 2000;
    timer.restart();
    // Runs pages + 1 = 2001 steps, from 0 to the maximum inclusive. The product is taken in 64
    // bits because a maximum near 1,000,000 times 2000 overflows int. With a maximum of 999,990,
    // step 1000 lands on 499,995. Each repaint paints the viewport at once, so the timer covers
    // the drawing.
    for (int page = 0; page <= pages; ++page) {
        bar->setValue(int(qint64(bar->maximum()) * page / pages));
        list->viewport()->repaint();
    }
    const double scroll = seconds(timer);
    std::printf("scroll top to bottom in %d painted steps: %.3f s (%.2f ms a step)\n", pages, scroll,
        scroll * 1000 / (pages + 1));

    timer.restart();
    const int rows = 200;
    // Starts where the sweep ended, at the maximum, and moves up one scroll-bar step at a time.
    for (int page = 0; page < rows; ++page) {
        bar->setValue(bar->value() - 1);
        list->viewport()->repaint();
    }
    std::printf("scroll by single rows: %.2f ms a row\n", seconds(timer) * 1000 / rows);

    timer.restart();
    // Unticks the first cell of the last record through the model's check-state role; the time
    // covers only this one setData call.
    list->model()->setData(list->model()->index(set->count() - 1, 0), Qt::Unchecked, Qt::CheckStateRole);
    std::printf("one tick with its recount: %.3f s\n", seconds(timer));

    timer.restart();
    // Triggers every action of the BevelButton1 menu whose text is Invert selection. Processing
    // events afterwards brings any work the action queued into the time.
    for (QAction* action :
        window->findChild<QPushButton*>(QStringLiteral("BevelButton1"))->menu()->actions()) {
        if (action->text() == QStringLiteral("Invert selection"))
            action->trigger();
    }
    QCoreApplication::processEvents();
    std::printf("Invert selection with its refill: %.3f s\n", seconds(timer));

    delete window;
    return 0;
}
