/*
 * Runs QuABImporter against a real AddressBook kept in a temporary directory. Each test sets
 * properties, hands over rows and a mapping, picks a job with SetJob and starts it with Run, then
 * waits on jobFinished through QSignalSpy because the job completes on a worker. WorkerHold,
 * hooked to importProgressShown, stops the worker at the start of an import, so cancelling,
 * destroying the engine and late hand-overs can be tried mid-job. The last test uses the
 * process-wide shared book, whose opening the test can hold back.
 */
#include "import/QuABImporter.h"
#include "addressbook/AddressBook.h"

#include "ImportTestSupport.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

class QuABImporterTest : public ::testing::Test
{
protected:
    // Each test starts from the same three properties; a test that replaces engine must set again
    // any it needs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        book = std::make_unique<AddressBook>(dir.filePath(QStringLiteral("ab")));
        engine = std::make_unique<QuABImporter>(book.get(), nullptr);
        engine->SetProperty(QStringLiteral("skipDup"), 0);
        engine->SetProperty(QStringLiteral("newGroup"), QString());
        engine->SetProperty(QStringLiteral("exGroup"), QString());
    }

    // Runs the stored job and waits until the engine reports the run's end.
    void runAndWait(int runs = 1)
    {
        // The spy exists before Run so an early jobFinished is not missed; each wait allows up to
        // 10 seconds, and a failed ASSERT here leaves only this helper, not the test.
        QSignalSpy finished(engine.get(), &QuABImporter::jobFinished);
        engine->Run();
        while (finished.count() < runs)
            ASSERT_TRUE(finished.wait(10000));
    }

    void handOver(int count)
    {
        QList<QuStringListRef> rows;
        // Rows are named P0, P1 and so on, so later checks can recognise imported contacts by
        // first name.
        for (int i = 0; i < count; ++i)
            rows.append(
                makeRecord({ QStringLiteral("P%1").arg(i), QStringLiteral("p%1@example.org").arg(i) }));
        engine->AddDataSamplesAndHeader(
            rows, makeRecord({ QStringLiteral("First"), QStringLiteral("Mail") }));
        engine->BeginNewIn2OutMapping();
        engine->SetIn2OutMapping(0, 8, 0, QStringLiteral("-"));
        engine->SetIn2OutMapping(1, 7, 0, QStringLiteral("Work"));
    }

    QTemporaryDir dir;
    std::unique_ptr<AddressBook> book;
    std::unique_ptr<QuABImporter> engine;
};

} // namespace

TEST_F(QuABImporterTest, NewEngineHoldsNothing)
{
    EXPECT_EQ(engine->GetNrOfRecords(), 0);
    EXPECT_FALSE(engine->GetDataHeading());
    EXPECT_TRUE(engine->GetRecordInfoString().isEmpty());
    EXPECT_EQ(engine->jobAction(), 0);
    EXPECT_FALSE(engine->addCfxNote());
    // An index past the end gives a null record rather than failing.
    EXPECT_FALSE(engine->GetRecordUsingIndex(0));
}

TEST_F(QuABImporterTest, PropertiesReplaceAndAbsentKeysReadEmpty)
{
    // An absent key reads as an empty string variant, and a second set replaces the first.
    EXPECT_EQ(engine->GetProperty(QStringLiteral("never")), QVariant(QString()));
    engine->SetProperty(QStringLiteral("separator"), 0);
    engine->SetProperty(QStringLiteral("separator"), 1);
    EXPECT_EQ(engine->GetProperty(QStringLiteral("separator")), QVariant(1));
}

TEST_F(QuABImporterTest, EachSourceSetterMakesItsKindTheOnlySource)
{
    // Each source setter clears the other two kinds, as the checks after each call show.
    engine->SetSimpleTigerMailboxInFile(QStringLiteral("/mail"));
    engine->SetSimpleInFile(QStringLiteral("/a.csv"));
    EXPECT_EQ(engine->simpleInFile(), QStringLiteral("/a.csv"));
    EXPECT_TRUE(engine->tigerMailboxInFile().isEmpty());
    engine->SetActInFile(QStringLiteral("/b"));
    EXPECT_TRUE(engine->simpleInFile().isEmpty());
    EXPECT_EQ(engine->actInFile(), QStringLiteral("/b"));
    engine->SetSimpleTigerMailboxInFile(QStringLiteral("/mail"));
    EXPECT_TRUE(engine->actInFile().isEmpty());
    EXPECT_EQ(engine->tigerMailboxInFile(), QStringLiteral("/mail"));
}

TEST_F(QuABImporterTest, RunsWithoutAJobStillEndWithJobFinished)
{
    struct Case
    {
        int job;
        int after;
    };
    // Job 1 reads back as -1 after its run while 0, -1 and 7 stay as set; none emits testFinished,
    // yet every run still ends in jobFinished.
    for (const Case& c : { Case { 1, -1 }, Case { 0, 0 }, Case { -1, -1 }, Case { 7, 7 } }) {
        SCOPED_TRACE(c.job);
        QSignalSpy tests(engine.get(), &QuABImporter::testFinished);
        engine->SetJob(c.job);
        runAndWait();
        EXPECT_EQ(engine->jobAction(), c.after);
        EXPECT_EQ(tests.count(), 0);
    }
}

TEST_F(QuABImporterTest, TestWithoutSourceOnlyEnablesThePreview)
{
    QSignalSpy tests(engine.get(), &QuABImporter::testFinished);
    QSignalSpy shown(engine.get(), &QuABImporter::testProgressShown);
    engine->SetJob(QuABImporter::JobTestSource);
    runAndWait();
    EXPECT_EQ(tests.count(), 1);
    EXPECT_EQ(shown.count(), 0);
    // Without a source the test job still emits testFinished, shows no progress, and leaves the
    // job at -1.
    EXPECT_EQ(engine->jobAction(), -1);
}

TEST_F(QuABImporterTest, HandedOverRowsBecomeTheRecords)
{
    QSignalSpy tests(engine.get(), &QuABImporter::testFinished);
    // A header alone gives the info string "-" and no testFinished.
    engine->AddDataSamplesAndHeader({}, makeRecord({ QStringLiteral("h") }));
    EXPECT_EQ(engine->GetRecordInfoString(), QStringLiteral("-"));
    EXPECT_EQ(engine->GetDataHeading()->items(), QStringList { QStringLiteral("h") });
    EXPECT_EQ(tests.count(), 0);

    QList<QuStringListRef> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(makeRecord(
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }));
    // An empty header argument drops the earlier header; the field count in the info string comes
    // from the records, and rows trigger testFinished.
    engine->AddDataSamplesAndHeader(rows, {});
    EXPECT_EQ(engine->GetRecordInfoString(), QStringLiteral("3 records [4 fields]."));
    EXPECT_EQ(engine->GetAllData()->records, rows);
    EXPECT_EQ(engine->GetRecordUsingIndex(2), rows.at(2));
    EXPECT_FALSE(engine->GetDataHeading());
    EXPECT_EQ(tests.count(), 1);
}

TEST_F(QuABImporterTest, ImportWorksFromTheStateAtRunAndReportsProgress)
{
    handOver(5);
    engine->GetRecordUsingIndex(1)->SetSelected(false);
    QSignalSpy shown(engine.get(), &QuABImporter::importProgressShown);
    QSignalSpy progress(engine.get(), &QuABImporter::importProgressChanged);
    QSignalSpy closed(engine.get(), &QuABImporter::importProgressClosed);
    engine->SetJob(QuABImporter::JobImport);
    // Run is called directly, not through runAndWait, so the test can change state between the
    // start and the end.
    QSignalSpy finished(engine.get(), &QuABImporter::jobFinished);
    engine->Run();
    // Changes after the start do not reach the running import.
    engine->BeginNewIn2OutMapping();
    engine->GetRecordUsingIndex(0)->SetSelected(false);
    engine->setAddCfxNote(true);
    ASSERT_TRUE(finished.wait(10000));

    EXPECT_EQ(book->contactCount(), 4);
    for (const Contact& contact : book->contacts()) {
        EXPECT_TRUE(contact.firstName.startsWith(u'P'));
        EXPECT_TRUE(contact.note.isEmpty());
    }
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    ASSERT_GE(progress.count(), 1);
    EXPECT_EQ(progress.last().at(0).toLongLong(), 5);
    EXPECT_EQ(progress.last().at(1).toInt(), 5);
    EXPECT_EQ(engine->jobAction(), -1);
}

TEST_F(QuABImporterTest, NoSelectionIsToldByMessage)
{
    handOver(2);
    for (int i = 0; i < 2; ++i)
        engine->GetRecordUsingIndex(i)->SetSelected(false);
    QSignalSpy messages(engine.get(), &QuABImporter::messageRequested);
    engine->SetJob(QuABImporter::JobImport);
    runAndWait();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.at(0).at(0).toString().startsWith(
        QStringLiteral("No new records in address book created.")));
}

TEST_F(QuABImporterTest, RunWhileBusyIsQueuedAndTheLatestJobWins)
{
    handOver(3);
    QSignalSpy tests(engine.get(), &QuABImporter::testFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    EXPECT_TRUE(engine->isBusy());
    engine->SetJob(QuABImporter::JobTestSource);
    engine->Run();
    // The second Run is queued while the first import runs; the queued run reads the job when it
    // starts, so this later SetJob makes it a second import: six contacts and no test.
    engine->SetJob(QuABImporter::JobImport);
    runAndWait(2);
    EXPECT_EQ(book->contactCount(), 6);
    EXPECT_EQ(tests.count(), 0);
    EXPECT_FALSE(engine->isBusy());
}

TEST_F(QuABImporterTest, CancelImportStopsTheRunningImport)
{
    handOver(50);
    // Hold the worker at the start of the import.
    WorkerHold hold(engine.get(), &QuABImporter::importProgressShown);
    QSignalSpy finished(engine.get(), &QuABImporter::jobFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(hold.waitUntilHeld());
    // Cancelling while the worker is held stops the import before it writes any of the 50 rows.
    engine->CancelImport();
    hold.release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(book->contactCount(), 0);
}

TEST_F(QuABImporterTest, DestroyingTheEngineWaitsForTheRunningImport)
{
    handOver(50);
    engine->SetProperty(QStringLiteral("newGroup"), QStringLiteral("G"));
    // Hold the worker at the start of the import.
    WorkerHold hold(engine.get(), &QuABImporter::importProgressShown);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(hold.waitUntilHeld());
    // The destructor blocks until the worker is done; let it go a little later.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hold.release();
    });
    // reset blocks here until the worker ends; only the releaser thread can let the held worker
    // go.
    engine.reset();
    releaser.join();
    EXPECT_EQ(book->contactCount(), 0);
    EXPECT_TRUE(book->groups().isEmpty());
}

TEST_F(QuABImporterTest, RowsHandedOverDuringAJobWaitUntilItEnds)
{
    handOver(3);
    const RecordSetPtr before = engine->GetAllData();
    WorkerHold hold(engine.get(), &QuABImporter::importProgressShown);
    QSignalSpy tests(engine.get(), &QuABImporter::testFinished);
    QSignalSpy finished(engine.get(), &QuABImporter::jobFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(hold.waitUntilHeld());
    // These rows wait for the job's end: the data seen now is unchanged, and after the run the
    // single new record replaces it and triggers one test.
    engine->AddDataSamplesAndHeader({ makeRecord({ QStringLiteral("new") }) }, {});
    EXPECT_EQ(engine->GetAllData(), before);
    hold.release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(book->contactCount(), 3);
    EXPECT_EQ(engine->GetNrOfRecords(), 1);
    EXPECT_EQ(engine->GetRecordInfoString(), QStringLiteral("1 records [1 fields]."));
    EXPECT_EQ(tests.count(), 1);
}

// The process' store is read on a thread of its own: an engine made meanwhile has no book
// yet, and an import asked for then starts once the book is open.
TEST_F(QuABImporterTest, AnImportAskedForWhileTheStoreOpensStartsOnceItIsOpen)
{
    AddressBook::setShared(book.get());
    AddressBook::holdSharedForTests(true);
    // The guard undoes the shared-book settings even when an ASSERT ends the test early.
    const auto restore = qScopeGuard([] {
        AddressBook::holdSharedForTests(false);
        AddressBook::setShared(nullptr);
    });
    // The replacement engine has none of SetUp's properties and opens no book yet; only skipDup is
    // set again.
    engine = std::make_unique<QuABImporter>();
    engine->SetProperty(QStringLiteral("skipDup"), 0);
    QSignalSpy opened(engine.get(), &QuABImporter::addressBookOpened);
    QSignalSpy messages(engine.get(), &QuABImporter::messageRequested);
    EXPECT_TRUE(engine->isOpeningAddressBook());
    EXPECT_EQ(engine->addressBook(), nullptr);
    handOver(5);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    EXPECT_TRUE(engine->isBusy());
    // With the book still held, running queued events does not start the import.
    QCoreApplication::processEvents();
    EXPECT_EQ(book->contactCount(), 0);

    // The spy is made before the hold is lifted, so jobFinished cannot pass unseen.
    QSignalSpy finished(engine.get(), &QuABImporter::jobFinished);
    AddressBook::holdSharedForTests(false);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(engine->isOpeningAddressBook());
    EXPECT_EQ(engine->addressBook(), book.get());
    EXPECT_EQ(book->contactCount(), 5);
    EXPECT_TRUE(messages.isEmpty());
}
