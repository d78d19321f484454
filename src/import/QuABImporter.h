#pragma once

#include "import/FieldMapping.h"
#include "import/ImportSetting.h"
#include "import/RecordSet.h"
#include "platform/JobRunner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <atomic>
#include <memory>

class AddressBook;

/// The import engine of one import window. It holds the settings bag, the chosen source,
/// the records read from it, the field mapping and the add-note flag, and runs its jobs on
/// a worker thread of its own: 2 and 4 test the chosen source, 3 imports the selected
/// records into the address book.
///
/// Every public function is for the GUI thread. The engine never touches a widget: it
/// reports by signals, which reach GUI-thread receivers queued (see ImportEngineWindows for
/// the progress windows and message boxes). A job works on a snapshot taken when it starts
/// (settings, mapping, note flag, records and their selection), so the window may change
/// any of them while a job runs.
///
/// One job runs at a time. A Run() while a job runs is carried out after it, with the job
/// number stored last and the request of the last Run(); a test requested while a test runs
/// supersedes the running test, which ends without replacing the records.
/// CancelAll() cancels a running job without waiting: the job ends on the worker as after
/// Cancel and reports its end as usual. Destroying the engine (or CancelAndWait) cancels a
/// running job and waits for it. An import that is cancelled still saves what it made, so
/// the address book is never left half written.
class QuABImporter : public QObject
{
    Q_OBJECT

public:
    enum JobNumber : int {
        JobNone = 0,
        JobIdle = 1,
        JobTestSource = 2,
        JobImport = 3,
        JobTestMailFolder = 4,
        JobStarted = -1,
    };

    /// What the window asks along with a run. The engine hands it back untouched with the
    /// outcome of that run, so that a run's result is shown as its own request said.
    struct RunRequest
    {
        /// The same source read again: the mapping pop-ups keep their columns.
        bool keepColumns = false;
    };

    /// The engine of the process' address book (AddressBook::shared()), which may still be
    /// opening: addressBookOpened() says when it is there.
    explicit QuABImporter(QObject* parent = nullptr);
    /// An engine writing into the given store (tests). nullptr: no address book.
    explicit QuABImporter(AddressBook* addressBook, QObject* parent = nullptr);
    ~QuABImporter() override;

    /// The window that owns the engine; the engine does not own it.
    void SetParent(QObject* window);
    QObject* parentWindow() const { return myParentImport; }

    /// False when the store could not be opened ("failed to connect"); the window tells the
    /// user (ImportEngineWindows does) and the import job refuses to start.
    bool hasAddressBook() const;
    /// The store; nullptr while it is opening.
    AddressBook* addressBook() const { return myAB; }
    /// True until the process' store is open. An import asked for meanwhile waits for it.
    bool isOpeningAddressBook() const { return myOpeningBook; }

    // Settings bag: the keys and values of ImportSetting (importSettingKey names each key).
    void SetProperty(const QString& key, const QVariant& value);
    void SetProperty(ImportSetting setting, const QVariant& value)
    {
        SetProperty(importSettingKey(setting), value);
    }
    /// The value stored under the key; an empty string when there is none.
    QVariant GetProperty(const QString& key) const;
    QVariantHash settings() const { return mySpec; }

    // Source: each setter makes its kind the only source.
    void SetSimpleInFile(const QString& path);
    void SetActInFile(const QString& path);
    void SetSimpleTigerMailboxInFile(const QString& folderPath);
    QString simpleInFile() const { return myInFile; }
    QString actInFile() const { return myActInFile; }
    QString tigerMailboxInFile() const { return myTigerMailboxInFile; }

    /// The job the next Run() carries out; stores it and does nothing else.
    void SetJob(int job);
    int jobAction() const { return myJobAction; }
    /// Starts the stored job on the worker thread and returns at once (see the class note
    /// for a Run() while a job runs).
    void Run(const RunRequest& request);
    void Run() { Run(RunRequest()); }
    /// True from Run() until jobFinished() of the last queued run.
    bool isBusy() const { return myRunner.isRunning() || myRunPending || myImportWaitsForBook; }
    /// Cancels the running job, whatever it is, and drops a queued run and rows handed over
    /// meanwhile; returns at once. A running job still ends through jobFinished() and
    /// busyChanged(false). For closing the window while the event loop goes on.
    void CancelAll();
    /// As CancelAll(), and then waits for the worker. The job's end is never reported.
    void CancelAndWait();
    /// The worker the engine's jobs run on (for the window's close rule).
    JobRunner& jobRunner() { return myRunner; }

    // Records.
    QString GetRecordInfoString() const { return myMessage; }
    /// The current record set; it never changes, a new read replaces it.
    RecordSetPtr GetAllData() const { return myDataSamples; }
    /// The column headings; null when the source has none.
    QuStringListRef GetDataHeading() const { return myDataSamples->header; }
    int GetNrOfRecords() const { return myDataSamples->count(); }
    /// The record at the index; null outside 0..GetNrOfRecords()-1.
    QuStringListRef GetRecordUsingIndex(int index) const;
    /// One sample line per field of the record ("[007 - Phone]: 555-0100"); null when the
    /// index lies outside the records.
    QuStringListRef GetDataSample(int index) const;
    /// Replaces the records and headings with the rows the database browser read (the same
    /// objects, not copies). Emits testFinished() as for a completed read of a new source when
    /// at least one row came. Rows handed over while a job runs take effect when it ends.
    void AddDataSamplesAndHeader(const QList<QuStringListRef>& records, const QuStringListRef& header);

    // Field mapping, rebuilt by the window at every change of a mapping pop-up.
    void BeginNewIn2OutMapping();
    /// Stores the column under "fieldCode/slot/label"; a negative column is ignored.
    void SetIn2OutMapping(int column, int fieldCode, int slot, const QString& label);
    const FieldMapping& fieldMapping() const { return myFieldMapping; }

    /// Whether the import adds the dated note to every new contact (the note check box).
    void setAddCfxNote(bool add) { myAddCfxNote = add; }
    bool addCfxNote() const { return myAddCfxNote; }

public slots:
    /// The import progress window's Cancel: no further contact is made; what was made is
    /// saved and filed.
    void CancelImport();

signals:
    /// A test has ended, with its outcome and the request of the Run() that started it, or
    /// database rows arrived (completed, with a default request). Only a completed test has
    /// replaced the records; a failed one has told the user why.
    void testFinished(const JobOutcome& outcome, const QuABImporter::RunRequest& request);
    /// GetAllData() now returns another record set; sets handed out before stay as they were.
    void recordsReplaced();
    /// A run has ended, whatever its job: the window clears its existing-group combo box.
    void jobFinished();
    /// isBusy() has changed: a job was started with none running, or the last one ended.
    void busyChanged(bool busy);
    /// A message box for the user.
    void messageRequested(const QString& text);
    /// The process' store is open: addressBook() and hasAddressBook() say how it went.
    void addressBookOpened();

    // The test progress window.
    void testProgressShown();
    void testProgressMaximumChanged(qint64 maximum);
    void testProgressValueChanged(qint64 value);
    void testProgressClosed();

    // The import progress window.
    void importProgressShown();
    void importProgressMaximumChanged(qint64 maximum);
    void importProgressChanged(qint64 value, int successCount, int duplicateCount);
    void importProgressTextChanged(const QString& text);
    /// The contacts made are being saved: cards written so far, of how many.
    void importSaveProgressChanged(qint64 written, qint64 total);
    void importProgressClosed();

private:
    struct Job;
    void startRun(const RunRequest& request);
    void runJobOnWorker(Job& job, const std::atomic<bool>& canceled);
    void finishRun(const JobOutcome& outcome, Job& job);
    void installHandOver(const RecordSetPtr& set);

    AddressBook* myAB = nullptr;
    QVariantHash mySpec;
    QString myInFile;
    RecordSetPtr myDataSamples;
    FieldMapping myFieldMapping;
    QString myActInFile;
    int myJobAction = JobNone;
    QString myMessage;
    QPointer<QObject> myParentImport;
    QString myTigerMailboxInFile;
    bool myAddCfxNote = false;

    JobRunner myRunner;
    int myRunningJob = JobNone; // the number of the job myRunner runs
    bool myRunPending = false;
    RunRequest myPendingRequest;
    bool myOpeningBook = false;
    bool myImportWaitsForBook = false;
    RecordSetPtr myPendingHandOver;
};
