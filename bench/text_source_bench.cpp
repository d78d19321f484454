// Reads a delimited text file with the import's test job and with Python's csv module, in one
// run, and prints both times and the test job's peak memory. For an encoding other than UTF-8,
// iconv's conversion of the file to UTF-8 is timed as well. A hash over every record's fields
// and tick, the heading and the messages shows whether two builds read the file alike.
//
//   text_source_bench [file.csv [encoding]]     (encoding: an import encoding name, UTF-8 by default)
//
// Without a file, or when the file named doesn't exist, it writes one: 1,000,000 contact rows of 21 columns
// (UTF-8, comma, double quotes, CRLF) with quoted commas, line ends inside values and doubled quotes.

#include "GeneratedContactFile.h"
#include "import/SourceTestReporter.h"
#include "import/textfile/DelimitedTextSource.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {
// Answers the test job without any display: progress calls do nothing, and isCanceled always says
// no, so the job reads to the end. Each message is both printed and kept for the hash.
class SilentReporter : public SourceTestReporter
{
public:
    void showProgress() override { }
    void setProgressMaximum(qint64) override { }
    void setProgressValue(qint64) override { }
    void closeProgress() override { }
    void showMessage(const QString& text) override
    {
        std::printf("message: %s\n", qPrintable(text));
        messages.append(text);
    }
    bool isCanceled() const override { return false; }

    // Messages in the order shown; main joins them with newlines into the hash.
    QStringList messages;
};

// Python's and iconv's names of an import encoding.
QString peerName(const QString& encoding)
{
    // Only macintosh, compared without regard to case, is renamed, to Python's codec name
    // mac_roman; every other encoding name goes through unchanged.
    if (encoding.compare(u"macintosh", Qt::CaseInsensitive) == 0)
        return QStringLiteral("mac_roman");
    return encoding;
}

QString iconvName(const QString& encoding)
{
    // The same rule for iconv, which is given MACINTOSH; UTF-8 never reaches here, since main
    // skips iconv for it.
    if (encoding.compare(u"macintosh", Qt::CaseInsensitive) == 0)
        return QStringLiteral("MACINTOSH");
    return encoding;
}

// User plus system CPU time in seconds for this process or, with RUSAGE_CHILDREN, for the children
// already waited for. For example, 2 s and 300,000 µs of user time with 1 s and 200,000 µs of
// system time gives 3.5.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct PeerTime
{
    double seconds = 0;
    double cpuSeconds = 0;
};

PeerTime iconvTime(const QString& path, const QString& encoding)
{
    QProcess iconv;
    // The converted text is discarded rather than collected by QProcess, so only the conversion is
    // timed.
    iconv.setStandardOutputFile(QProcess::nullDevice());
    // Children's CPU time is read before and after; the difference, taken once iconv has been
    // waited for, is iconv's own.
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    iconv.start(QStringLiteral("iconv"),
        { QStringLiteral("-f"), iconvName(encoding), QStringLiteral("-t"), QStringLiteral("UTF-8"), path });
    if (!iconv.waitForFinished(-1) || iconv.exitCode() != 0) {
        std::fprintf(stderr, "iconv failed: %s\n", iconv.readAllStandardError().constData());
        // A failure gives zero seconds, which keeps main from printing a ratio against iconv.
        return {};
    }
    return { timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore };
}

void hashRecord(QCryptographicHash& hash, const QuStringListRef& record)
{
    // A missing record, such as an absent heading, still adds a fixed marker, so it cannot hash
    // like an empty one.
    if (!record) {
        hash.addData("null");
        return;
    }
    // The tick goes first as T or F, so two reads that differ only in ticks differ in hash.
    const char tick = record->IsSelected() ? 'T' : 'F';
    hash.addData(QByteArrayView(&tick, 1));
    for (int i = 0; i <= record->UBound(); ++i) {
        const QString item = record->Item(i);
        const qint64 size = item.size();
        // Each field is prefixed by its length in UTF-16 units as eight raw bytes and then added
        // as its UTF-16 bytes. The fields "ab","c" and "a","bc" therefore give different hashes.
        // The newline closes the record.
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(item.constData()), item.size() * 2));
    }
    hash.addData("\n");
}

qint64 peakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, hence the factor 1024.
    return qint64(usage.ru_maxrss) * 1024;
}

qint64 currentRssBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident page count, multiplied here by 4096 bytes a page.
    // A file that cannot be opened, or that has fewer than two fields, gives 0.
    const QList<QByteArray> parts = status.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

struct PythonRun
{
    qint64 rows = 0;
    qint64 fields = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 peakRss = 0;
};

PythonRun runPythonCsv(const QString& path, const QString& encoding)
{
    // The script reads the whole file into a list. It prints rows, fields, wall seconds, CPU
    // seconds and peak RSS in bytes on one line, separated by spaces.
    const char* script = "import csv, resource, sys, time\n"
                         "start = time.perf_counter()\n"
                         "cpu = time.process_time()\n"
                         "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                         "    rows = list(csv.reader(f))\n"
                         "seconds = time.perf_counter() - start\n"
                         "cpu = time.process_time() - cpu\n"
                         "print(len(rows), sum(map(len, rows)), seconds, cpu,\n"
                         "      resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024)\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path, peerName(encoding) });
    PythonRun run;
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", python.readAllStandardError().constData());
        return run;
    }
    const QList<QByteArray> parts = python.readAllStandardOutput().trimmed().split(' ');
    // Any other number of parts leaves every value at zero, as a failed run does. A zero time
    // later suppresses the speed line.
    if (parts.size() == 5) {
        run.rows = parts[0].toLongLong();
        run.fields = parts[1].toLongLong();
        run.seconds = parts[2].toDouble();
        run.cpuSeconds = parts[3].toDouble();
        run.peakRss = parts[4].toLongLong();
    }
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString path;
    // A path that is given but missing is generated at that path, not in the temporary folder.
    path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("contacts.csv"));
    if (!QFile::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        GeneratedContactFile::write(path, 1000000);
        std::printf("generated %s in %.2f s\n", qPrintable(path), timer.elapsed() / 1000.0);
    }
    const QString encoding = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("UTF-8");
    const qint64 fileSize = QFile(path).size();
    std::printf("file: %lld bytes, %s\n", fileSize, qPrintable(encoding));

    // The peers first, so their page cache warm-up doesn't favour us.
    const bool utf8 = encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
    // A default PeerTime for UTF-8 has zero seconds, which also suppresses the iconv ratio at the
    // end.
    const PeerTime iconv = utf8 ? PeerTime() : iconvTime(path, encoding);
    if (!utf8)
        std::printf("iconv to UTF-8: %.3f s, CPU %.3f s\n", iconv.seconds, iconv.cpuSeconds);
    const PythonRun python = runPythonCsv(path, encoding);
    std::printf("python csv: %lld rows, %lld fields, %.3f s, CPU %.3f s, peak RSS %lld bytes (%.2f x file)\n",
        python.rows, python.fields, python.seconds, python.cpuSeconds, python.peakRss,
        double(python.peakRss) / fileSize);

    // Comma separators and double-quote enclosures, as the generated file uses; the first line is
    // taken as the heading.
    DelimitedTextOptions options;
    options.encoding = encoding;
    options.separator = DelimitedTextOptions::Comma;
    options.enclosure = DelimitedTextOptions::DoubleQuotes;
    options.headerSkip = true;
    SilentReporter reporter;
    // Resident memory just before the job: with a 100 MB file, a 350 MB peak and 50 MB before, the
    // lines below print 3.50 x and a growth of 3.00 x.
    const qint64 rssBefore = currentRssBytes();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(path, options, reporter);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    const qint64 peak = peakRssBytes();
    // The heading counts as fields when present, so a 21-column file with a heading and 1,000,000
    // records reports 21,000,021 fields.
    qint64 fields = outcome.header ? outcome.header->UBound() + 1 : 0;
    for (const QuStringListRef& record : outcome.records)
        fields += record->UBound() + 1;
    std::printf("test job: %lld records (+%d heading), %lld fields, %.3f s, CPU %.3f s, %s\n",
        qint64(outcome.records.size()), outcome.header ? 1 : 0, fields, seconds, cpu,
        qPrintable(outcome.summary));
    std::printf(
        "test job peak RSS %lld bytes (%.2f x file); RSS before the job %lld bytes, growth %.2f x file\n",
        peak, double(peak) / fileSize, rssBefore, double(peak - rssBefore) / fileSize);
    // CPU seconds beside the wall-clock ones: on a busy machine they show each side's own cost.
    if (python.seconds > 0)
        std::printf(
            "speed: %.2f x python csv (CPU: %.2f x)\n", python.seconds / seconds, python.cpuSeconds / cpu);
    // The ratio of this job's time to iconv's: 2.00 means the test job took twice as long as the
    // conversion.
    if (iconv.seconds > 0)
        std::printf("time: %.2f x iconv (CPU: %.2f x)\n", seconds / iconv.seconds, cpu / iconv.cpuSeconds);

    // The summary and messages go in before the records, so the same records with a different
    // summary still change the hash.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(outcome.summary.toUtf8());
    hash.addData(reporter.messages.join(u'\n').toUtf8());
    hashRecord(hash, outcome.header);
    // std::as_const keeps the range-for from detaching the shared list.
    for (const QuStringListRef& record : std::as_const(outcome.records))
        hashRecord(hash, record);
    std::printf("hash of records, ticks, heading and messages: %s\n", hash.result().toHex().constData());
    return 0;
}
