/*
 * Runs the import window's jobs, source tests and the import, one at a time on the engine's
 * worker, and reports back only by signals. Run() starts startRun() at once, or stores one pending
 * request while a job runs; startRun() copies everything the job reads into a Job,
 * runJobOnWorker() drives the test or import through a reporter, and finishRun() takes over the
 * test's records, applies rows handed over meanwhile, starts the pending run and ends the busy
 * state. The two reporters turn worker callbacks into signals: they throttle value updates, and
 * they flush the last held value before a maximum, text, message or close signal so the window
 * gets them in order. The shared-store constructor keeps an import waiting until the store has
 * opened.
 */
#include "QuABImporter.h"

#include "addressbook/AddressBook.h"
#include "import/DataSampleLine.h"
#include "import/ImportJob.h"
#include "import/ImportJobReporter.h"
#include "import/SourceTestOutcome.h"
#include "import/SourceTestReporter.h"
#include "import/mailfolder/MailFolderSource.h"
#include "import/textfile/DelimitedTextSource.h"

#include <QElapsedTimer>

#include <optional>
#include <utility>

namespace {

// Gives every engine a non-null, empty set from the start, so count(), header and records can be
// read before any source has been read.
const auto emptyRecordSet = [] { return RecordSetPtr(new RecordSet); };

// Progress values arrive once per line or record; the GUI only needs a few per second, and a
// flood of queued events would itself stall the event loop. Counters and values are sent at
// most this often, and always once more before the window closes.
constexpr qint64 progressIntervalMs = 15;

} // namespace

// Everything one run needs, moved into the runner by startRun() so that later changes on the GUI
// thread never reach the worker.
struct QuABImporter::Job
{
    // JobNone when the stored action was not a runnable number; the worker then does nothing and
    // finishRun() only ends the run.
    int number = JobNone;
    RunRequest request;
    bool isTest() const { return number == JobTestSource || number == JobTestMailFolder; }

    // Snapshot taken on the GUI thread when the run starts.
    QVariantHash settings;
    QString inFile;
    QString actInFile;
    QString mailFolder;
    ImportJobInput import;

    // Written on the worker, read on the GUI thread after `done`.
    std::optional<SourceTestOutcome> outcome;
};

namespace {

/// Throttles value signals; the last value is always delivered by flush().
class ProgressThrottle
{
public:
    // Says yes on the first call after construction or reset() and then at most once per interval,
    // restarting the clock each time: calls at 0, 5 and 16 ms give yes, no, yes.
    bool due()
    {
        if (!m_clock.isValid() || m_clock.elapsed() >= progressIntervalMs) {
            m_clock.start();
            return true;
        }
        return false;
    }
    void reset() { m_clock.invalidate(); }

private:
    QElapsedTimer m_clock;
};

} // namespace

// Made on the worker's stack for one test, so its throttle and its held value start fresh with
// each job.
class EngineTestReporter : public SourceTestReporter
{
public:
    EngineTestReporter(QuABImporter& engine, const std::atomic<bool>& canceled)
        : m_engine(engine)
        , m_canceled(canceled)
    { }

    void showProgress() override { emit m_engine.testProgressShown(); }
    void setProgressMaximum(qint64 maximum) override
    {
        flush();
        emit m_engine.testProgressMaximumChanged(maximum);
    }
    // Only the newest value is held: if 1 to 1000 arrive within 15 ms, 1 goes out at once, and
    // 1000 goes out at the next due call or flush.
    void setProgressValue(qint64 value) override
    {
        m_pendingValue = value;
        if (m_throttle.due())
            flush();
    }
    void closeProgress() override
    {
        flush();
        emit m_engine.testProgressClosed();
    }
    void showMessage(const QString& text) override
    {
        flush();
        emit m_engine.messageRequested(text);
    }
    bool isCanceled() const override { return m_canceled.load(std::memory_order_relaxed); }

private:
    // Clears the held value after sending it, so a second flush with no new value sends nothing.
    void flush()
    {
        if (m_pendingValue) {
            emit m_engine.testProgressValueChanged(*m_pendingValue);
            m_pendingValue.reset();
        }
    }

    QuABImporter& m_engine;
    const std::atomic<bool>& m_canceled;
    ProgressThrottle m_throttle;
    std::optional<qint64> m_pendingValue;
};

// The same scheme as the test reporter, with two held slots sharing one throttle, so a due call
// sends both at once.
class EngineImportReporter : public ImportJobReporter
{
public:
    EngineImportReporter(QuABImporter& engine, const std::atomic<bool>& canceled)
        : m_engine(engine)
        , m_canceled(canceled)
    { }

    void showProgress() override { emit m_engine.importProgressShown(); }
    void setProgressMaximum(qint64 maximum) override
    {
        flush();
        emit m_engine.importProgressMaximumChanged(maximum);
    }
    // An undelivered earlier triple is overwritten; the counts always travel together with their
    // value.
    void setProgress(qint64 value, int successCount, int duplicateCount) override
    {
        m_pending = Pending { value, successCount, duplicateCount };
        if (m_throttle.due())
            flush();
    }
    void setProgressText(const QString& text) override
    {
        flush();
        emit m_engine.importProgressTextChanged(text);
    }
    void closeProgress() override
    {
        flush();
        emit m_engine.importProgressClosed();
    }
    void setSaveProgress(qint64 written, qint64 total) override
    {
        m_pendingSave = { written, total };
        // The first report comes at once: the window says "Saving..." as the save begins.
        if (!m_saveReported || m_throttle.due()) {
            m_saveReported = true;
            flush();
        }
    }
    void showMessage(const QString& text) override
    {
        flush();
        emit m_engine.messageRequested(text);
    }
    bool isCanceled() const override { return m_canceled.load(std::memory_order_relaxed); }

private:
    struct Pending
    {
        qint64 value;
        int success;
        int duplicates;
    };
    // Progress goes out before save progress, so the window never sees a save figure ahead of the
    // last record count.
    void flush()
    {
        if (m_pending) {
            emit m_engine.importProgressChanged(m_pending->value, m_pending->success, m_pending->duplicates);
            m_pending.reset();
        }
        if (m_pendingSave) {
            emit m_engine.importSaveProgressChanged(m_pendingSave->first, m_pendingSave->second);
            m_pendingSave.reset();
        }
    }

    QuABImporter& m_engine;
    const std::atomic<bool>& m_canceled;
    ProgressThrottle m_throttle;
    std::optional<Pending> m_pending;
    std::optional<std::pair<qint64, qint64>> m_pendingSave;
    // Never set back: the reporter lives for one job, so only the first save report of each import
    // skips the throttle.
    bool m_saveReported = false;
};

namespace {

/// Reads the chosen source. Nothing comes back for the "act" file, whose test reads nothing,
/// and when no source is set.
std::optional<SourceTestOutcome> runSourceTest(const QString& inFile, const QString& actInFile,
    const QString& mailFolder, const QVariantHash& settings, SourceTestReporter& reporter)
{
    // An act file gives no outcome, so finishRun() keeps the current records; the setters leave at
    // most one of the three paths non-empty.
    if (!actInFile.isEmpty())
        return std::nullopt;
    if (!inFile.isEmpty())
        return DelimitedTextSource::TestInFileUsingSimpleFile(
            inFile, DelimitedTextOptions::fromSettings(settings), reporter);
    if (!mailFolder.isEmpty())
        return TestInFileUsingTigerMailbox(mailFolder, MailScanOptions::fromSettings(settings), reporter);
    return std::nullopt;
}

} // namespace

// Delegates with no store; myAB stays null until the open callback fires on this engine, which
// also gives the flag its meaning for isBusy() and Run().
QuABImporter::QuABImporter(QObject* parent)
    : QuABImporter(nullptr, parent)
{
    // The store is read on a thread of its own: the window shows at once, whatever its size.
    myOpeningBook = true;
    AddressBook::whenSharedOpen(this, [this] {
        myAB = &AddressBook::shared();
        myOpeningBook = false;
        emit addressBookOpened();
        // An import asked for while opening runs now, with a default request; myJobAction is set
        // again because a SetJob() meanwhile may have changed it.
        if (std::exchange(myImportWaitsForBook, false)) {
            myJobAction = JobImport;
            Run();
        }
    });
}

QuABImporter::QuABImporter(AddressBook* addressBook, QObject* parent)
    : QObject(parent)
    , myAB(addressBook)
    , myDataSamples(emptyRecordSet())
    , myRunner(QStringLiteral("QuABImporter"))
{ }

// Waits for the worker, because both job lambdas call into this engine.
QuABImporter::~QuABImporter()
{
    CancelAndWait();
}

void QuABImporter::SetParent(QObject* window)
{
    myParentImport = window;
}

bool QuABImporter::hasAddressBook() const
{
    return myAB && myAB->isAvailable();
}

void QuABImporter::SetProperty(const QString& key, const QVariant& value)
{
    mySpec.insert(key, value);
}

QVariant QuABImporter::GetProperty(const QString& key) const
{
    // The default is an empty string, so a missing key reads as empty text rather than as an
    // invalid QVariant.
    return mySpec.value(key, QString());
}

void QuABImporter::SetSimpleInFile(const QString& path)
{
    myInFile = path;
    myActInFile.clear();
    myTigerMailboxInFile.clear();
}

void QuABImporter::SetActInFile(const QString& path)
{
    myActInFile = path;
    myInFile.clear();
    myTigerMailboxInFile.clear();
}

void QuABImporter::SetSimpleTigerMailboxInFile(const QString& folderPath)
{
    myTigerMailboxInFile = folderPath;
    myInFile.clear();
    myActInFile.clear();
}

void QuABImporter::SetJob(int job)
{
    myJobAction = job;
}

void QuABImporter::Run(const RunRequest& request)
{
    // busyChanged(true) goes out only for the first waiting import, and only when nothing else
    // already made the engine busy.
    if (myJobAction == JobImport && myOpeningBook) {
        if (!std::exchange(myImportWaitsForBook, true) && !myRunner.isRunning() && !myRunPending)
            emit busyChanged(true);
        return;
    }
    if (!myRunner.isRunning()) {
        startRun(request);
        emit busyChanged(true);
        return;
    }
    // The latest request wins: the stored job number is read when the queued run starts.
    myRunPending = true;
    myPendingRequest = request;
    const auto isTest = [](int job) { return job == JobTestSource || job == JobTestMailFolder; };
    // Only a test over a test supersedes; a running import is never cut short by a new request,
    // nor a test by an import request.
    if (isTest(myJobAction) && isTest(myRunningJob))
        myRunner.supersede();
}

void QuABImporter::startRun(const RunRequest& request)
{
    Job job;
    job.request = request;
    job.number = myJobAction;
    // A started job marks the action JobStarted, so a queued run with no SetJob() between runs
    // nothing: SetJob(2); Run(); Run() leaves the second run with JobNone.
    switch (myJobAction) {
    case JobImport:
    case JobTestSource:
    case JobTestMailFolder:
    case JobIdle:
        myJobAction = JobStarted;
        break;
    default:
        job.number = JobNone; // nothing runs and the number stays
        break;
    }

    job.settings = mySpec;
    // Tests copy only the source paths; an import shares the record set, which never changes, and
    // fixes the selection now, so selection changes made during the run do not reach it.
    if (job.isTest()) {
        job.inFile = myInFile;
        job.actInFile = myActInFile;
        job.mailFolder = myTigerMailboxInFile;
    } else if (job.number == JobImport) {
        job.import.records = myDataSamples;
        job.import.selection = ImportJobInput::selectionOf(*myDataSamples);
        job.import.mapping = myFieldMapping;
        job.import.addNote = myAddCfxNote;
        job.import.skipDup = mySpec.value(importSettingKey(ImportSetting::SkipDup)).toInt();
        job.import.newGroup = mySpec.value(importSettingKey(ImportSetting::NewGroup)).toString();
        job.import.exGroup = mySpec.value(importSettingKey(ImportSetting::ExGroup)).toString();
    }

    // Read by Run() to decide on superseding and by CancelImport(); finishRun() clears it.
    myRunningJob = job.number;
    myRunner.start(
        std::move(job),
        [this](Job& run, const std::atomic<bool>& canceled) { runJobOnWorker(run, canceled); },
        [this](const JobOutcome& outcome, Job& run) { finishRun(outcome, run); });
}

void QuABImporter::runJobOnWorker(Job& job, const std::atomic<bool>& canceled)
{
    if (job.isTest()) {
        EngineTestReporter reporter(*this, canceled);
        job.outcome = runSourceTest(job.inFile, job.actInFile, job.mailFolder, job.settings, reporter);
    } else if (job.number == JobImport) {
        EngineImportReporter reporter(*this, canceled);
        ImportJob(myAB, reporter).run(job.import);
    }
}

void QuABImporter::finishRun(const JobOutcome& outcome, Job& job)
{
    // Cleared before any signal below, so a CancelImport() from a receiver cannot hit the job that
    // has just ended.
    myRunningJob = JobNone;

    if (outcome.isFailure()) {
        // A job that failed with an exception ends as on any error: its progress window closes
        // and the user is told why; the run then finishes as usual.
        if (job.isTest())
            emit testProgressClosed();
        else if (job.number == JobImport)
            emit importProgressClosed();
        emit messageRequested(
            QStringLiteral("Sorry, an unexpected error stopped the job.\n\n") + outcome.reason());
    }
    if (job.isTest()) {
        // Records are replaced only when the runner completed, the test produced an outcome (a
        // source was set and it was not the act file) and the test did not report itself
        // cancelled.
        if (outcome.isCompleted() && job.outcome && !job.outcome->canceled) {
            // The set it replaces is freed off this thread (see RecordSet::share).
            myDataSamples = RecordSet::share(std::move(job.outcome->records), std::move(job.outcome->header));
            myMessage = job.outcome->summary;
            emit recordsReplaced();
        }
        // Sent for every test end, including cancelled, superseded and failed ones, with the
        // request of that run.
        emit testFinished(outcome, job.request);
    }
    emit jobFinished();
    // Applied after the test's records, so rows handed over during the test replace what the test
    // read.
    if (myPendingHandOver && !myRunner.isRunning())
        installHandOver(std::exchange(myPendingHandOver, {}));

    if (myRunPending && !myRunner.isRunning()) {
        myRunPending = false;
        // std::exchange leaves the stored request at its default for the next queue.
        startRun(std::exchange(myPendingRequest, {}));
    }
    // Not sent when a queued run has just started, which keeps the engine busy without a
    // false-then-true flicker.
    if (!isBusy())
        emit busyChanged(false);
}

void QuABImporter::CancelImport()
{
    // Only an import is cancelled here; a running test goes on.
    if (myRunningJob == JobImport)
        myRunner.cancel();
}

void QuABImporter::CancelAll()
{
    myRunPending = false;
    // A waiting import alone made the engine busy, and with nothing running no finishRun() will
    // come to clear it, so it is cleared here.
    if (std::exchange(myImportWaitsForBook, false) && !myRunner.isRunning())
        emit busyChanged(false);
    myPendingHandOver.reset();
    myRunner.cancel();
}

void QuABImporter::CancelAndWait()
{
    CancelAll();
    myRunner.cancelAndWait();
    // Cleared by hand because this job's finishRun() never comes.
    myRunningJob = JobNone;
}

QuStringListRef QuABImporter::GetRecordUsingIndex(int index) const
{
    if (index < 0 || index >= myDataSamples->count())
        return {};
    return myDataSamples->records.at(index);
}

QuStringListRef QuABImporter::GetDataSample(int index) const
{
    const QuStringListRef record = GetRecordUsingIndex(index);
    if (!record)
        return {};
    // The header may be null; the sample line is built from the record alone then.
    return DataSampleLine::forRecord(*record, myDataSamples->header.get());
}

void QuABImporter::AddDataSamplesAndHeader(
    const QList<QuStringListRef>& records, const QuStringListRef& header)
{
    // Wraps the given rows themselves in a new set; a later hand-over during the same job replaces
    // an earlier held one.
    const RecordSetPtr set = RecordSet::share(records, header);
    if (myRunner.isRunning()) {
        // A running test would replace them when it ends; the rows are the newer news.
        myPendingHandOver = set;
        return;
    }
    installHandOver(set);
}

void QuABImporter::installHandOver(const RecordSetPtr& set)
{
    const QList<QuStringListRef>& records = set->records;
    myDataSamples = set;
    emit recordsReplaced();
    // No rows: the summary reads "-", and no testFinished() is sent.
    if (records.isEmpty()) {
        myMessage = QStringLiteral("-");
        return;
    }
    // The field count is the first record's UBound() plus one, or 0 when that record is null: 120
    // records whose first has UBound() 6 give "120 records [7 fields].".
    const int fields = records.first() ? records.first()->UBound() + 1 : 0;
    myMessage = QStringLiteral("%1 records [%2 fields].").arg(records.size()).arg(fields);
    // Rows from elsewhere are a new source: no column is kept.
    emit testFinished(JobOutcome::completed(), RunRequest {});
}

void QuABImporter::BeginNewIn2OutMapping()
{
    myFieldMapping.clear();
}

void QuABImporter::SetIn2OutMapping(int column, int fieldCode, int slot, const QString& label)
{
    // The window rebuilds the whole mapping after BeginNewIn2OutMapping(), so a skipped column
    // simply stays unmapped.
    if (column < 0)
        return;
    myFieldMapping.set(FieldMapping::key(fieldCode, slot, label), column);
}
