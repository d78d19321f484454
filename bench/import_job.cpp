// The import job of the engine: records mapped, checked for duplicates by e-mail address,
// added, saved and filed into a new group, timed phase by phase. The first run goes through
// the engine's worker thread; the phases come from a second, direct run of the same job on
// another store. Usage: import_job [record count] (default 100000). The store lives under
// $TMPDIR. Prints the counts and the seconds.
#include "ImportBenchData.h"
#include "import/ImportJob.h"
#include "import/ImportJobReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace {

/// Notes when the record loop, the first save and the group filing end.
class PhaseReporter : public ImportJobReporter
{
public:
    explicit PhaseReporter(qint64 count)
        : m_count(count)
    {
        clock.start();
    }
    void showProgress() override { }
    void setProgressMaximum(qint64) override { }
    void setProgress(qint64 value, int, int) override
    {
        if (value == m_count && loopEnd < 0)
            loopEnd = clock.nsecsElapsed();
    }
    void setProgressText(const QString&) override { firstSaveEnd = clock.nsecsElapsed(); }
    void closeProgress() override { end = clock.nsecsElapsed(); }
    void setSaveProgress(qint64, qint64) override { }
    void showMessage(const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
    bool isCanceled() const override { return false; }

    QElapsedTimer clock;
    qint64 loopEnd = -1;
    qint64 firstSaveEnd = -1;
    qint64 end = -1;

private:
    qint64 m_count;
};

double seconds(qint64 ns)
{
    return ns / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QList<QuStringListRef> records = ImportBenchData::records(count);

    {
        QTemporaryDir dir;
        AddressBook book(dir.filePath(QStringLiteral("addressbook")));
        ImportBenchData::fillBook(book, 1000);
        QuABImporter engine(&book);
        ImportBenchData::configure(engine);
        engine.AddDataSamplesAndHeader(records, {});
        ImportBenchData::map(engine);

        QEventLoop loop;
        QObject::connect(&engine, &QuABImporter::jobFinished, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        engine.SetJob(QuABImporter::JobImport);
        engine.Run();
        loop.exec();
        const QList<ContactGroup> groups = book.groups();
        std::printf("engine: records %d, fields %d, contacts in book %d, group members %lld, seconds %.2f\n",
            count, ImportBenchData::columns, book.contactCount(),
            groups.isEmpty() ? 0LL : static_cast<long long>(groups.first().memberUids.size()),
            seconds(timer.nsecsElapsed()));
    }

    QTemporaryDir dir;
    AddressBook book(dir.filePath(QStringLiteral("addressbook")));
    ImportBenchData::fillBook(book, 1000);
    QuABImporter engine(&book);
    ImportBenchData::configure(engine);
    engine.AddDataSamplesAndHeader(records, {});
    ImportBenchData::map(engine);
    ImportJobInput input;
    input.records = engine.GetAllData();
    input.selection = ImportJobInput::selectionOf(*input.records);
    input.mapping = engine.fieldMapping();
    input.addNote = true;
    input.skipDup = 1;
    input.newGroup = QStringLiteral("Imported");
    PhaseReporter reporter(count);
    const ImportJobResult result = ImportJob(&book, reporter).run(input);
    std::printf("phases: created %d, duplicates %d; records loop %.2f s, first save %.2f s, group filing and "
                "save %.2f s, total %.2f s\n",
        result.created, result.duplicates, seconds(reporter.loopEnd),
        seconds(reporter.firstSaveEnd - reporter.loopEnd), seconds(reporter.end - reporter.firstSaveEnd),
        seconds(reporter.end));
    return 0;
}
