/*
 * Tests ImportEngineWindows, which follows a QuABImporter's signals to open, update and close the
 * test-file and import progress windows, and passes job messages to the recorded UI services. The
 * fixture builds an address book in a temporary folder, plus twenty one-column records mapped to
 * first names. The engine and the windows are both children of one QWidget. Jobs run on the
 * engine's worker and the tests wait on jobFinished; WorkerHold stops the worker inside a signal,
 * so a test can act on a window at a known point.
 */
#include "import/ImportEngineWindows.h"
#include "addressbook/AddressBook.h"
#include "import/ImportProgressWindow.h"
#include "import/QuABImporter.h"
#include "import/TestFileProgressWindow.h"

#include "ImportTestSupport.h"
#include "InFrontOfOwner.h"
#include "RecordingLogSink.h"
#include "RecordingUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ImportEngineWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        book = std::make_unique<AddressBook>(dir.filePath(QStringLiteral("ab")));
        engine = new QuABImporter(book.get(), &window);
        windows = new ImportEngineWindows(engine, &window);
        // No duplicate check and no groups, so every selected record becomes a contact.
        engine->SetProperty(QStringLiteral("skipDup"), 0);
        engine->SetProperty(QStringLiteral("newGroup"), QString());
        engine->SetProperty(QStringLiteral("exGroup"), QString());
        QList<QuStringListRef> rows;
        for (int i = 0; i < 20; ++i)
            rows.append(makeRecord({ QStringLiteral("P%1").arg(i) }));
        engine->AddDataSamplesAndHeader(rows, {});
        // Column 0 goes to the first-name code, so each "P<n>" record makes one contact.
        engine->SetIn2OutMapping(0, 8, 0, QStringLiteral("-"));
    }

    // Messages a job sends to the user collect here, in ui.messages.
    RecordingUiServices ui;
    QTemporaryDir dir;
    std::unique_ptr<AddressBook> book;
    // The engine and windows are its children and are deleted with it; it is declared after book,
    // so this happens before the book is destroyed.
    QWidget window;
    QuABImporter* engine = nullptr;
    ImportEngineWindows* windows = nullptr;
};

// How long a window may take to come or go; after it the test fails instead of hanging.
constexpr int WindowWaitMs = 10000;

} // namespace

TEST_F(ImportEngineWindowsTest, ImportShowsAndClosesItsProgressWindow)
{
    // Spies are created before Run() so that no emission is missed.
    QSignalSpy finished(engine, &QuABImporter::jobFinished);
    QSignalSpy shown(engine, &QuABImporter::importProgressShown);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(finished.wait(10000));
    // Records are selected by default, so all twenty make contacts.
    EXPECT_EQ(book->contactCount(), 20);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // Closed windows delete themselves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows->importProgressWindow(); }, WindowWaitMs));
}

TEST_F(ImportEngineWindowsTest, ProgressWindowsOpenInFrontOfTheirWindow)
{
    showOwnerAwayFromTheCorner(window);
    // Each window is read right after its signal, so the test relies on these signals being
    // handled at once on this thread.
    emit engine->testProgressShown();
    expectInFrontOf(windows->testProgressWindow(), &window);
    emit engine->testProgressClosed();
    emit engine->importProgressShown();
    expectInFrontOf(windows->importProgressWindow(), &window);
    emit engine->importProgressClosed();
}

TEST_F(ImportEngineWindowsTest, CancelButtonStopsTheImport)
{
    // Hold the worker at the start of the import.
    WorkerHold hold(engine, &QuABImporter::importProgressShown);
    QSignalSpy finished(engine, &QuABImporter::jobFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(hold.waitUntilHeld());
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows->importProgressWindow() != nullptr; }, WindowWaitMs));
    // The Cancel button is found by its object name, PushButton1.
    windows->importProgressWindow()->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
    // The worker is released only after the click, so it sees the cancel before its first record
    // and no contact is made.
    hold.release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(book->contactCount(), 0);
}

TEST_F(ImportEngineWindowsTest, JobMessagesGoThroughUiServices)
{
    // Deselecting every record leads the job to its no-selection message, which must arrive
    // through ui.messages.
    for (int i = 0; i < engine->GetNrOfRecords(); ++i)
        engine->GetRecordUsingIndex(i)->SetSelected(false);
    QSignalSpy finished(engine, &QuABImporter::jobFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.at(0).text.startsWith(QStringLiteral("No new records in address book created.")));
}

TEST_F(ImportEngineWindowsTest, TestProgressSignalsDriveAFreshWindowEachTime)
{
    emit engine->testProgressShown();
    TestFileProgressWindow* first = windows->testProgressWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // Setting the maximum shows "0 of 250" in the amount label before any value arrives.
    emit engine->testProgressMaximumChanged(250);
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("AmountText"))->text(), QStringLiteral("0 of 250"));
    emit engine->testProgressClosed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows->testProgressWindow(); }, WindowWaitMs));
    // A window the user closed takes no harm from later calls.
    emit engine->testProgressShown();
    windows->testProgressWindow()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows->testProgressWindow(); }, WindowWaitMs));
    emit engine->testProgressValueChanged(10);
    emit engine->testProgressClosed();
}

TEST_F(ImportEngineWindowsTest, AfterTheWindowClosedAJobsProgressComesUpCanceledAndItsMessagesGoToTheLog)
{
    RecordingLogSink log;
    // After windowClosed, a new import window opens already canceled, and messages become log
    // warnings instead of reaching ui.
    windows->windowClosed();
    emit engine->importProgressShown();
    ImportProgressWindow* progress = windows->importProgressWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->IsCanceled());
    EXPECT_EQ(progress->findChild<QLabel*>(QStringLiteral("EstEndInfo"))->text(),
        QStringLiteral("Job canceled. Please wait..."));
    emit engine->messageRequested(QStringLiteral("Sorry, the address book could not be saved."));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(log.lines(),
        (QList<RecordingLogSink::Line> {
            { SystemLog::Warning, QStringLiteral("Sorry, the address book could not be saved.") } }));
    emit engine->importProgressClosed();
}

TEST(ImportEngineWindows, EngineWithoutAddressBookTellsTheUserOnce)
{
    RecordingUiServices ui;
    QWidget window;
    // With no address book, the windows tell the user once, but only after construction, once
    // events have been processed.
    auto* engine = new QuABImporter(nullptr, &window);
    new ImportEngineWindows(engine, &window);
    EXPECT_TRUE(ui.messages.isEmpty()); // not during construction
    QTest::qWait(20);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, QStringLiteral("Sorry, but we failed to connect to your address book"));
}

TEST_F(ImportEngineWindowsTest, TheSaveShowsInTheProgressWindowWithItsBarOverTheCards)
{
    // Holding in importSaveProgressChanged stops the worker in the middle of its save, while the
    // window shows "Saving...".
    WorkerHold hold(engine, &QuABImporter::importSaveProgressChanged);
    QSignalSpy finished(engine, &QuABImporter::jobFinished);
    engine->SetJob(QuABImporter::JobImport);
    engine->Run();
    ASSERT_TRUE(hold.waitUntilHeld());
    auto saving = [this] {
        ImportProgressWindow* window = windows->importProgressWindow();
        return window
            && window->findChild<QLabel*>(QStringLiteral("MessageText"))->text()
            == QStringLiteral("Saving...");
    };
    ASSERT_TRUE(QTest::qWaitFor(saving, WindowWaitMs));
    // During the save the main bar counts the cards, so its maximum is the twenty records.
    EXPECT_EQ(windows->importProgressWindow()
                  ->findChild<QProgressBar*>(QStringLiteral("MainProgressBar"))
                  ->maximum(),
        20);
    // Each emission of the save signal uses up one release, so a hundred releases let the rest of
    // the save run through up to that many holds.
    for (int i = 0; i < 100; ++i)
        hold.release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(book->contactCount(), 20);
}
