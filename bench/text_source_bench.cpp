// Reads a delimited text file with the import's test job and with Python's csv module, in one
// run, and prints both times and the test job's peak memory.
//
//   text_source_bench [file.csv]
//
// Without a file, or when the file named doesn't exist, it writes one: 1,000,000 contact rows of 21 columns (UTF-8, comma, double
// quotes, CRLF) with quoted commas, line ends inside values and doubled quotes.

#include "import/DelimitedTextSource.h"
#include "import/TestJobReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <random>

namespace {
class SilentReporter : public TestJobReporter
{
public:
    void showProgress() override { }
    void setProgressMaximum(qint64) override { }
    void setProgressValue(qint64) override { }
    void closeProgress() override { }
    void showMessage(const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
    bool isCanceled() const override { return false; }
};

qint64 peakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

qint64 currentRssBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = status.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

void generate(const QString& path, int rows)
{
    const char* first[] = { "Anna", "Jens", "Maria", "Peter", "Sophie", "Lukas", "Emma", "Jonas", "Mia",
        "Paul", "Hannah", "Felix", "Lea", "Max", "Clara", "Tim", "Laura", "David", "Julia", "Tom" };
    const char* last[] = { "M\xc3\xbcller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
        "Becker", "Schulz", "Hoffmann",
        "Sch\xc3\xa4"
        "fer",
        "Koch", "Bauer", "Richter", "Klein", "Wolf", "Neumann", "Schwarz", "Zimmermann", "Braun" };
    const char* company[] = { "ACME GmbH", "\"Smith, Jones & Co.\"", "Globex", "Initech AG", "Umbrella Corp.",
        "\"Wayne, Bruce & Partners\"", "Stark Industries", "Hooli", "Vandelay Import Export", "Soylent" };
    const char* department[] = { "Sales", "Marketing", "IT", "Finance", "Human Resources", "Research", "" };
    const char* job[] = { "Manager", "Engineer", "Consultant", "Assistant", "Director", "Analyst", "" };
    const char* city[] = { "Berlin", "Hamburg", "M\xc3\xbcnchen", "K\xc3\xb6ln", "Frankfurt am Main",
        "Stuttgart", "D\xc3\xbcsseldorf", "Leipzig", "Dortmund", "Essen" };
    const char* country[] = { "Germany", "Austria", "Switzerland", "France", "Netherlands" };
    const char* street[] = { "Hauptstra\xc3\x9f"
                             "e",
        "Bahnhofstra\xc3\x9f"
        "e",
        "Gartenweg",
        "Schulstra\xc3\x9f"
        "e",
        "Lindenallee", "Am Markt",
        "Bergstra\xc3\x9f"
        "e",
        "Kirchplatz" };

    std::mt19937 random(4711);
    auto pick = [&random](const auto& list) { return list[random() % std::size(list)]; };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "can't write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray out
        = "First,Middle,Last,Title,Maiden,Nickname,Company,Department,Job Title,Home Page,Note,"
          "Home Phone,Work Phone,Mobile,Work Fax,Home Email,Work Email,Street,ZIP,City,Country\r\n";
    for (int row = 0; row < rows; ++row) {
        const QByteArray f = pick(first);
        const QByteArray l = pick(last);
        QByteArray note;
        switch (row % 40) {
        case 0:
            note = "\"Met at the fair, booth " + QByteArray::number(row % 97) + "\"";
            break;
        case 1:
            note = "\"Call back\r\nafter the holidays\"";
            break;
        case 2:
            note = "\"Says \"\"hello\"\" to everyone\"";
            break;
        case 3:
            note = "Prefers e-mail";
            break;
        default:
            break;
        }
        const QByteArray number = QByteArray::number(100000 + int(random() % 900000));
        out += f + ',' + (row % 5 == 0 ? QByteArray("Maria") : QByteArray()) + ',' + l + ','
            + (row % 7 == 0 ? QByteArray("Dr.") : QByteArray()) + ",,"
            + (row % 9 == 0 ? f.left(3) : QByteArray()) + ',' + pick(company) + ',' + pick(department) + ','
            + pick(job) + ',' + (row % 3 == 0 ? "https://www.example.org/~" + f.toLower() : QByteArray())
            + ',' + note + ",+49 30 " + number + ",+49 40 " + QByteArray::number(row) + ','
            + (row % 2 ? "+49 171 " + number : QByteArray()) + ','
            + (row % 6 == 0 ? "+49 40 " + number : QByteArray()) + ',' + f.toLower() + '.' + number
            + "@example.org," + (row % 2 ? f.toLower() + "@example.com" : QByteArray()) + ',' + pick(street)
            + ' ' + QByteArray::number(1 + row % 120) + ',' + QByteArray::number(10000 + row % 89999) + ','
            + pick(city) + ',' + pick(country) + "\r\n";
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
}

struct PythonRun
{
    qint64 rows = 0;
    qint64 fields = 0;
    double seconds = 0;
    qint64 peakRss = 0;
};

PythonRun runPythonCsv(const QString& path)
{
    const char* script = "import csv, resource, sys, time\n"
                         "start = time.perf_counter()\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                         "    rows = list(csv.reader(f))\n"
                         "seconds = time.perf_counter() - start\n"
                         "print(len(rows), sum(map(len, rows)), seconds,\n"
                         "      resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024)\n";
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(script), path });
    PythonRun run;
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", python.readAllStandardError().constData());
        return run;
    }
    const QList<QByteArray> parts = python.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() == 4) {
        run.rows = parts[0].toLongLong();
        run.fields = parts[1].toLongLong();
        run.seconds = parts[2].toDouble();
        run.peakRss = parts[3].toLongLong();
    }
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString path;
    path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("contacts.csv"));
    if (!QFile::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        generate(path, 1000000);
        std::printf("generated %s in %.2f s\n", qPrintable(path), timer.elapsed() / 1000.0);
    }
    const qint64 fileSize = QFile(path).size();
    std::printf("file: %lld bytes\n", fileSize);

    // Python first, so its page cache warm-up doesn't favour us.
    const PythonRun python = runPythonCsv(path);
    std::printf("python csv: %lld rows, %lld fields, %.3f s, peak RSS %lld bytes (%.2f x file)\n",
        python.rows, python.fields, python.seconds, python.peakRss, double(python.peakRss) / fileSize);

    DelimitedTextOptions options;
    options.encoding = QStringLiteral("UTF-8");
    options.separator = DelimitedTextOptions::Comma;
    options.enclosure = DelimitedTextOptions::DoubleQuotes;
    options.headerSkip = true;
    SilentReporter reporter;
    const qint64 rssBefore = currentRssBytes();
    QElapsedTimer timer;
    timer.start();
    SourceTestOutcome outcome = DelimitedTextSource::TestInFileUsingSimpleFile(path, options, reporter);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 peak = peakRssBytes();
    qint64 fields = outcome.header ? outcome.header->UBound() + 1 : 0;
    for (const QuStringListRef& record : outcome.records)
        fields += record->UBound() + 1;
    std::printf("test job: %lld records (+%d heading), %lld fields, %.3f s, %s\n",
        qint64(outcome.records.size()), outcome.header ? 1 : 0, fields, seconds, qPrintable(outcome.summary));
    std::printf(
        "test job peak RSS %lld bytes (%.2f x file); RSS before the job %lld bytes, growth %.2f x file\n",
        peak, double(peak) / fileSize, rssBefore, double(peak - rssBefore) / fileSize);
    if (python.seconds > 0)
        std::printf("speed: %.2f x python csv\n", python.seconds / seconds);
    return 0;
}
