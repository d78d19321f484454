// The import job of the engine: records mapped, checked for duplicates by e-mail address,
// added, saved and filed into a new group, timed phase by phase. The first run goes through
// the engine's worker thread, its phases timed as the window hears of them; the second is a
// direct run of the same job on another store. The store lives under $TMPDIR. Prints the
// counts, the seconds and the peak memory, also as a multiple of the size the records would
// have as a text file.
//
//   import_job [record count] [distinct] [engine-only] [digest]
//
// The count is 100000 by default. "distinct" gives every record its own e-mail address, so that
// nearly all are created; "engine-only" leaves out the second, phased run. "digest" prints a
// digest of every contact the phased run leaves in the book, their random UIDs left out, so
// that a change to how contacts are made can show it makes the same ones.
#include "ImportBenchData.h"
#include "addressbook/CardMapper.h"
#include "import/ImportJob.h"
#include "import/ImportJobReporter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <sys/resource.h>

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

qint64 peakRssBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Every contact of the book as a card without its UID, in the order they were added.
QByteArray contactsDigest(const AddressBook& book)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (Contact contact : book.contacts()) {
        contact.uid.clear();
        hash.addData(CardMapper::toVCard(contact));
    }
    return hash.result().toHex();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int count = 100000;
    bool distinct = false;
    bool engineOnly = false;
    bool digest = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"distinct")
            distinct = true;
        else if (arg == u"engine-only")
            engineOnly = true;
        else if (arg == u"digest")
            digest = true;
        else
            count = arg.toInt();
    }
    const QList<QuStringListRef> records = ImportBenchData::records(count, distinct);
    const qint64 fileSize = ImportBenchData::fileSize(records);
    const qint64 rssBefore = peakRssBytes();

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
        // The same phases as below, as the window hears of them on this thread.
        qint64 loopEnd = -1;
        qint64 firstSaveEnd = -1;
        qint64 closed = -1;
        QObject::connect(&engine, &QuABImporter::importProgressChanged, [&](qint64 value, int, int) {
            if (value == count && loopEnd < 0)
                loopEnd = timer.nsecsElapsed();
        });
        QObject::connect(&engine, &QuABImporter::importProgressTextChanged,
            [&](const QString&) { firstSaveEnd = timer.nsecsElapsed(); });
        QObject::connect(
            &engine, &QuABImporter::importProgressClosed, [&] { closed = timer.nsecsElapsed(); });
        timer.start();
        engine.SetJob(QuABImporter::JobImport);
        engine.Run();
        loop.exec();
        const QList<ContactGroup> groups = book.groups();
        std::printf("engine: records %d, fields %d, contacts in book %d, group members %lld, seconds %.2f\n",
            count, ImportBenchData::columns, book.contactCount(),
            groups.isEmpty() ? 0LL : static_cast<long long>(groups.first().memberUids.size()),
            seconds(timer.nsecsElapsed()));
        std::printf("engine phases: records loop %.2f s, first save %.2f s, group filing and save %.2f s, "
                    "closed at %.2f s\n",
            seconds(loopEnd), seconds(firstSaveEnd - loopEnd), seconds(closed - firstSaveEnd),
            seconds(closed));
    }
    const qint64 peak = peakRssBytes();
    std::printf("peak RSS %lld MB = %.2f x the records as a text file (%lld MB); before the import, with "
                "the records made, %lld MB\n",
        peak >> 20, double(peak) / fileSize, fileSize >> 20, rssBefore >> 20);
    if (engineOnly)
        return 0;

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
    // A fixed stamp, so that the notes and the digest are the same on every run.
    input.timeStamp = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9));
    PhaseReporter reporter(count);
    const ImportJobResult result = ImportJob(&book, reporter).run(input);
    std::printf("phases: created %d, duplicates %d; records loop %.2f s, first save %.2f s, group filing and "
                "save %.2f s, total %.2f s\n",
        result.created, result.duplicates, seconds(reporter.loopEnd),
        seconds(reporter.firstSaveEnd - reporter.loopEnd), seconds(reporter.end - reporter.firstSaveEnd),
        seconds(reporter.end));
    if (digest)
        std::printf("contacts digest: %s\n", contactsDigest(book).constData());
    return 0;
}
