// The database browser with a large table: a private MariaDB server holds a table of N rows
// (default 100000); the browser connects, lists the tables, shows the table's rows and hands
// them to an import window's engine with "Use Values". A 1 ms timer on the GUI thread records
// the longest gap between its ticks, which tells whether the window stayed responsive; the
// peak memory of the process is taken from the kernel (VmHWM), from the connection on.
// The narrow table has 6 short columns; the wide one is like a real contacts table: 11
// columns with non-ASCII names, NULLs, a DATE, a DECIMAL and a 10 KB note on every tenth row;
// the long one is the wide one whose first row has a note of 16 MB. After the hand-over the
// import window's record preview is opened and drawn. The longest gap is given for each step.
// Usage: db_browser_bench [row count] [narrow|wide|long]
#include "PrivateMariaDb.h"
#include "addressbook/AddressBook.h"
#include "importwindow/DBBrowserText.h"
#include "importwindow/DBMySQLBrowser.h"
#include "importwindow/ImportWindow.h"
#include "importwindow/PreviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <QFile>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

QByteArray seedSql(int rows)
{
    QByteArray sql = "CREATE DATABASE bench CHARACTER SET utf8mb4;"
                     "CREATE USER 'bench'@'%' IDENTIFIED BY 'bench-pw';"
                     "GRANT SELECT ON bench.* TO 'bench'@'%';"
                     "CREATE TABLE bench.contacts (id INT PRIMARY KEY, first VARCHAR(40), last VARCHAR(40),"
                     " email VARCHAR(80), phone VARCHAR(40), city VARCHAR(40));";
    constexpr int batch = 1000;
    for (int start = 1; start <= rows; start += batch) {
        sql += "INSERT INTO bench.contacts VALUES ";
        for (int id = start; id < start + batch && id <= rows; ++id) {
            if (id != start)
                sql += ',';
            const QByteArray n = QByteArray::number(id);
            sql += "(" + n + ",'Jörg" + n + "','O''Brien" + n + "','person" + n + "@example.org','555-" + n
                + "','Zürich')";
        }
        sql += ";\n";
    }
    return sql;
}

/// The wide table, made by the server itself so that the benchmark holds none of it.
QByteArray wideSeedSql(int rows)
{
    return "CREATE DATABASE bench CHARACTER SET utf8mb4;"
           "CREATE USER 'bench'@'%' IDENTIFIED BY 'bench-pw';"
           "GRANT SELECT ON bench.* TO 'bench'@'%';"
           "CREATE TABLE bench.contacts (id INT PRIMARY KEY, first VARCHAR(40), last VARCHAR(40),"
           " email VARCHAR(80), phone VARCHAR(40), street VARCHAR(80), city VARCHAR(40), birthday DATE,"
           " balance DECIMAL(12,2), updated DATETIME, note TEXT);"
           "INSERT INTO bench.contacts SELECT seq, CONCAT('Jörg', seq), CONCAT('山田', seq),"
           " CONCAT('person', seq, '@example.org'), IF(seq % 3 = 0, NULL, CONCAT('+41 44 ', seq)),"
           " CONCAT('Bahnhofstraße ', seq % 200), IF(seq % 2 = 0, 'Zürich', 'Malmö'),"
           " IF(seq % 5 = 0, NULL, DATE '1950-01-01' + INTERVAL (seq % 20000) DAY), (seq % 100000) / 100,"
           " TIMESTAMP '2024-01-01 00:00:00' + INTERVAL seq SECOND,"
           " IF(seq % 10 = 0, REPEAT('Notiz ü ', 1280), NULL) FROM bench.seq_1_to_"
        + QByteArray::number(rows) + ";";
}

/// The wide table with a note of 16 MB on its first row.
QByteArray longSeedSql(int rows)
{
    return wideSeedSql(rows)
        + "ALTER TABLE bench.contacts MODIFY note LONGTEXT;"
          "UPDATE bench.contacts SET note = CONCAT('Notiz ', REPEAT('x', 16000000)) WHERE id = 1;";
}

/// The process's peak resident memory in MB since the last reset; -1 when unknown.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

/// Starts the peak memory afresh from what the process holds now.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QByteArray kind = argc > 2 ? QByteArray(argv[2]) : QByteArray("narrow");
    const QByteArray seed = kind == "wide" ? wideSeedSql(rows)
        : kind == "long"                   ? longSeedSql(rows)
                                           : seedSql(rows);

    PrivateMariaDb server;
    QElapsedTimer setup;
    setup.start();
    if (!server.start() || !server.run(seed)) {
        std::fprintf(stderr, "db_browser_bench: %s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("server started and %d %s rows inserted in %.2f s (not measured below)\n", rows,
        kind.constData(), setup.nsecsElapsed() / 1e9);

    QTemporaryDir dir;
    AddressBook book(dir.filePath(QStringLiteral("addressbook")));
    QPointer<ImportWindow> window = new ImportWindow(&book, nullptr);
    window->control<QPushButton>("BevelButton3")->click();
    QPointer<DBMySQLBrowser> browser = DBMySQLBrowser::instance();
    const auto part = [&](const char* name) { return browser->findChild<QWidget*>(QLatin1String(name)); };
    const auto status = [&] { return qobject_cast<QLabel*>(part("DBStatusText"))->text(); };
    qobject_cast<QLineEdit*>(part("DBAddressField"))->setText(QStringLiteral("127.0.0.1"));
    qobject_cast<QLineEdit*>(part("DBPortField"))->setText(QString::number(server.port()));
    qobject_cast<QLineEdit*>(part("DBAccountField"))->setText(QStringLiteral("bench"));
    qobject_cast<QLineEdit*>(part("DBPasswordField"))->setText(QStringLiteral("bench-pw"));
    qobject_cast<QLineEdit*>(part("DBDBNameField"))->setText(QStringLiteral("bench"));
    QCoreApplication::processEvents();

    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    qint64 stepGapNs = 0; // the longest gap of the step that runs
    QTimer ticker;
    ticker.setInterval(1);
    // Each gap over 50 ms, with the rows the values list then showed: which step it fell in.
    QStringList longGaps;
    const QAbstractItemModel* values = qobject_cast<QAbstractItemView*>(part("DBValuesListBox"))->model();
    QElapsedTimer total;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.nsecsElapsed();
        longestGapNs = qMax(longestGapNs, gap);
        stepGapNs = qMax(stepGapNs, gap);
        if (gap > 50'000'000)
            longGaps << QStringLiteral("%1 ms at %2 s (%3 rows shown)")
                            .arg(gap / 1e6, 0, 'f', 1)
                            .arg(total.nsecsElapsed() / 1e9, 0, 'f', 2)
                            .arg(browser ? values->rowCount() : -1);
        sinceTick.restart();
    });
    // Ends a step: its longest gap, and the next step starts afresh.
    const auto stepGapMs = [&] { return std::exchange(stepGapNs, 0) / 1e6; };

    resetPeakMemory();
    total.start();
    sinceTick.start();
    ticker.start();

    qobject_cast<QPushButton*>(part("DBConnectButton"))->click();
    if (!waitUntil([&] { return status() == QStringLiteral("Connected."); })) {
        std::fprintf(stderr, "db_browser_bench: no connection: %s\n", qPrintable(status()));
        return 1;
    }
    const double connectedS = total.nsecsElapsed() / 1e9;
    const double connectGapMs = stepGapMs();

    auto* tables = qobject_cast<QTreeView*>(part("DBTablesListBox"));
    tables->selectionModel()->setCurrentIndex(
        tables->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QString listed = DBBrowserText::recordCountText(rows);
    double firstRowsS = -1;
    if (!waitUntil([&] {
            if (firstRowsS < 0 && values->rowCount() > 0)
                firstRowsS = total.nsecsElapsed() / 1e9;
            return status() == listed;
        })) {
        std::fprintf(stderr, "db_browser_bench: table not listed: %s\n", qPrintable(status()));
        return 1;
    }
    const double listedS = total.nsecsElapsed() / 1e9;
    const double listGapMs = stepGapMs();
    const double listedPeakMb = peakMemoryMb();
    const int shown = values->rowCount();

    qobject_cast<QPushButton*>(part("UseValuesButton"))->click();
    if (!waitUntil([&] { return !browser || !browser->isVisible(); })) {
        std::fprintf(stderr, "db_browser_bench: rows not handed over: %s\n", qPrintable(status()));
        return 1;
    }
    // The window takes the rows and fills its pop-ups from the first of them.
    waitUntil([] { return false; }, 200);
    const double handedS = total.nsecsElapsed() / 1e9;
    const double handOverGapMs = stepGapMs();

    // The preview opens on the engine's records and is drawn a few times, as a window is.
    window->control<QPushButton>("PreviewBevelButton")->click();
    const PreviewWindow* preview = window->previewWindow();
    for (int paint = 0; preview && paint < 5; ++paint) {
        window->previewWindow()->repaint();
        waitUntil([] { return false; }, 50);
    }
    const double previewS = total.nsecsElapsed() / 1e9;
    const double previewGapMs = stepGapMs();
    ticker.stop();

    const int records = window->engine().GetNrOfRecords();
    std::printf("connected and tables listed: %.3f s; longest gap %.1f ms\n", connectedS, connectGapMs);
    std::printf("table of %d rows listed: %.3f s (%.3f s after connecting, first rows shown %.3f s after "
                "connecting); longest gap %.1f ms\n",
        shown, listedS, listedS - connectedS, firstRowsS - connectedS, listGapMs);
    std::printf(
        "%d records handed over: %.3f s (%.3f s after listing, with 0.2 s to settle); longest gap %.1f ms\n",
        records, handedS, handedS - listedS, handOverGapMs);
    std::printf("import window summary: %s\n", qPrintable(window->engine().GetRecordInfoString()));
    std::printf("preview opened and drawn 5 times: %.3f s (with 0.25 s of waiting); longest gap %.1f ms\n",
        previewS - handedS, previewGapMs);
    std::printf("total %.3f s; longest GUI-thread gap %.1f ms\n", previewS, longestGapNs / 1e6);
    std::printf("gaps over 50 ms: %s\n",
        longGaps.isEmpty() ? "none" : qPrintable(longGaps.join(QStringLiteral("; "))));
    std::printf("peak memory: %.0f MB once listed, %.0f MB at the end\n", listedPeakMb, peakMemoryMb());

    delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return records == rows && shown == rows ? 0 : 1;
}
