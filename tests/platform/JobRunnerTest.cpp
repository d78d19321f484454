/*
 * Tests a runner that takes one job at a time, runs it on another thread and hands its outcome to
 * a finish callback that runs on the GUI thread only when that thread processes events. The finish
 * calls therefore arrive only inside QTest::qWaitFor or QCoreApplication::processEvents. A job
 * sees a canceled flag that cancel(), supersede(), cancelAndWait() and the destructor can set. The
 * last two block until the job returns and throw its finish away. RunningJobs counts each job from
 * start until its finish has run.
 */
#include "platform/JobRunner.h"
#include "platform/RunningJobs.h"

#include <QCoreApplication>
#include <QList>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// How long the queued finish calls may take to run; a lost call fails the test after it.
constexpr int FinishWaitMs = 10000;

// A job that waits until the test lets it go, then until it is canceled.
struct HeldJob
{
    // Released once the job body has begun, so a test can act on the runner knowing the job is
    // already running.
    QSemaphore started;
    // The job blocks on this until the test has made its calls, which fixes their order against
    // the job's progress.
    QSemaphore release;
    std::atomic<bool> sawCancel { false };
    // Set only as the job body's last step, so seeing it true right after a wait proves the wait
    // did not return while the job was still busy.
    std::atomic<bool> returned { false };

    JobRunner::Work work()
    {
        return [this](const std::atomic<bool>& canceled) {
            started.release();
            release.acquire();
            // Polls the flag the runner passes in; the job ends only after cancel(),
            // cancelAndWait() or the runner's destruction sets it.
            while (!canceled)
                QThread::msleep(1);
            QThread::msleep(20); // still busy after the flag: the waiter must not return early
            sawCancel = true;
            returned = true;
        };
    }
};

} // namespace

TEST(JobRunner, RunsTheJobOffTheGuiThreadAndFinishesOnIt)
{
    JobRunner runner(QStringLiteral("test"));
    QThread* jobThread = nullptr;
    QThread* finishThread = nullptr;
    // Starts as a failure, so the final check passes only if the finish really ran and replaced
    // it.
    JobOutcome outcome = JobOutcome::failed(QStringLiteral("not finished"));
    ASSERT_TRUE(runner.start([&](const std::atomic<bool>&) { jobThread = QThread::currentThread(); },
        [&](const JobOutcome& ended) {
            finishThread = QThread::currentThread();
            outcome = ended;
        }));
    // Still running right after start: the finish is queued to this thread and cannot run before
    // events are processed.
    EXPECT_TRUE(runner.isRunning());
    // qWaitFor spins the event loop, which is what lets the queued finish run at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishThread != nullptr; }, FinishWaitMs));
    EXPECT_NE(jobThread, QThread::currentThread());
    EXPECT_EQ(finishThread, QThread::currentThread());
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(outcome, JobOutcome::completed());
}

TEST(JobRunner, RefusesASecondJobWhileOneRunsAndAcceptsOneFromTheFinish)
{
    JobRunner runner(QStringLiteral("test"));
    HeldJob held;
    int finishes = 0;
    bool restarted = false;
    // The finish starts another job on the same runner and must be accepted, so the runner is
    // already free when it calls the finish.
    ASSERT_TRUE(runner.start(held.work(), [&](const JobOutcome&) {
        ++finishes;
        restarted = runner.start([](const std::atomic<bool>&) {}, [&](const JobOutcome&) { ++finishes; });
    }));
    held.started.acquire();
    int secondRan = 0;
    // Refused while the held job blocks; secondRan stays 0, so the refused work is never run later
    // either.
    EXPECT_FALSE(runner.start([&](const std::atomic<bool>&) { ++secondRan; }, [](const JobOutcome&) {}));
    held.release.release();
    // Cancel after releasing, so the held job leaves its poll loop; finishes reaches 2, one for
    // each job.
    runner.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishes == 2; }, FinishWaitMs));
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(held.sawCancel);
    EXPECT_EQ(secondRan, 0);
}

TEST(JobRunner, CancelAndWaitReturnsAfterTheJobAndDropsItsFinish)
{
    JobRunner runner(QStringLiteral("test"));
    HeldJob held;
    bool finished = false;
    ASSERT_TRUE(runner.start(held.work(), [&](const JobOutcome&) { finished = true; }));
    held.started.acquire();
    held.release.release();
    // Blocks until the job body has returned, then drops its finish: the processEvents below would
    // run any finish still queued.
    runner.cancelAndWait();
    EXPECT_TRUE(held.returned);
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);

    // The runner goes on serving new jobs.
    ASSERT_TRUE(runner.start([](const std::atomic<bool>&) {}, [&](const JobOutcome&) { finished = true; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, FinishWaitMs));
}

TEST(JobRunner, DestroyingTheRunnerWaitsForTheJob)
{
    HeldJob held;
    bool finished = false;
    {
        JobRunner runner(QStringLiteral("test"));
        ASSERT_TRUE(runner.start(held.work(), [&](const JobOutcome&) { finished = true; }));
        held.started.acquire();
        held.release.release();
    }
    // The destructor waited for the job body, and its finish was dropped just as with
    // cancelAndWait().
    EXPECT_TRUE(held.returned);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}

TEST(JobRunner, AnExceptionEndsTheJobFailedWithItsReason)
{
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        const char* reason;
    };
    const Case cases[] = {
        { "runtime error", [] { throw std::runtime_error("disk on fire"); }, "disk on fire" },
        { "out of memory", [] { throw std::bad_alloc(); }, "Contaflux has not enough memory." },
        { "not an exception class", [] { throw 42; }, "unknown error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runner for each case, so one failure cannot leave the next case busy.
        JobRunner runner(QStringLiteral("test"));
        std::optional<JobOutcome> outcome;
        ASSERT_TRUE(runner.start(
            [&](const std::atomic<bool>&) { c.fail(); }, [&](const JobOutcome& ended) { outcome = ended; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, FinishWaitMs));
        // The reason is the exception's what() text; out of memory gets a fixed message, and a
        // thrown non-exception value gets "unknown error".
        EXPECT_EQ(*outcome, JobOutcome::failed(QString::fromLatin1(c.reason)));
        EXPECT_FALSE(runner.isRunning());
    }
}

TEST(JobRunner, TheOutcomeSaysWhetherTheJobWasAskedToStopAndWhy)
{
    const struct
    {
        const char* what;
        std::function<void(JobRunner&)> ask;
        JobOutcome expected;
    } cases[] = {
        { "left alone", [](JobRunner&) {}, JobOutcome::completed() },
        { "cancelled", [](JobRunner& r) { r.cancel(); }, JobOutcome::cancelled() },
        { "superseded", [](JobRunner& r) { r.supersede(); }, JobOutcome::superseded() },
        { "cancelled, then superseded",
            [](JobRunner& r) {
                r.cancel();
                r.supersede();
            },
            JobOutcome::superseded() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JobRunner runner(QStringLiteral("test"));
        QSemaphore started;
        QSemaphore release;
        std::optional<JobOutcome> outcome;
        ASSERT_TRUE(runner.start(
            [&](const std::atomic<bool>&) {
                started.release();
                release.acquire();
            },
            [&](const JobOutcome& ended) { outcome = ended; }));
        // The request comes while the job is blocked between started and release, so the flag is
        // set while the job still runs.
        started.acquire();
        c.ask(runner);
        release.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, FinishWaitMs));
        // The job ignores the flag and runs to its end, yet the outcome still reports the request;
        // a supersede after a cancel wins.
        EXPECT_EQ(*outcome, c.expected);
    }
}

TEST(JobRunner, EachJobGetsItsOwnRequestBackWithItsOwnOutcome)
{
    struct Request
    {
        bool keepColumns = false;
        int result = 0; // written by the job
    };
    JobRunner runner(QStringLiteral("test"));
    QSemaphore started;
    QSemaphore release;
    QList<std::pair<JobOutcome, Request>> ended;
    // This overload hands the job a request it may write to and gives the same request back to
    // that job's finish.
    auto work = [&](Request& request, const std::atomic<bool>&) {
        started.release();
        release.acquire();
        request.result = request.keepColumns ? 1 : 2;
    };
    // The first finish starts the follow-up request from the GUI thread, so the two jobs never
    // overlap.
    auto finished = [&](const JobOutcome& outcome, const Request& request) {
        ended.append({ outcome, request });
        // The newer request, asked while the first ran, starts when the first has ended.
        if (ended.size() == 1)
            runner.start(Request { true }, work, [&](const JobOutcome& o, Request& r) {
                ended.append({ o, r });
            });
    };
    ASSERT_TRUE(runner.start(Request { false }, work, finished));
    started.acquire();
    runner.supersede();
    release.release(2); // the second for the follow-up, which starts from the GUI thread's finish
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, FinishWaitMs));
    // Superseded, yet the first job ran to its end and wrote its own result, 2, into its own
    // request.
    EXPECT_EQ(ended[0].first, JobOutcome::superseded());
    EXPECT_FALSE(ended[0].second.keepColumns);
    EXPECT_EQ(ended[0].second.result, 2);
    EXPECT_EQ(ended[1].first, JobOutcome::completed());
    EXPECT_TRUE(ended[1].second.keepColumns);
    EXPECT_EQ(ended[1].second.result, 1);
}

TEST(JobRunner, RunningJobsCountsAJobUntilItsFinishHasRun)
{
    RunningJobs* jobs = RunningJobs::instance();
    ASSERT_NE(jobs, nullptr);
    // Assumes no job from an earlier test is still counted.
    ASSERT_EQ(jobs->count(), 0);
    QStringList events;
    JobRunner first(QStringLiteral("first"));
    JobRunner second(QStringLiteral("second"));
    QObject::connect(jobs, &RunningJobs::allEnded, &first, [&] { events << "all ended"; });
    QObject::connect(&first, &JobRunner::idle, [&] { events << "first idle"; });
    HeldJob held;
    QSemaphore release;

    ASSERT_TRUE(first.start([&](const std::atomic<bool>&) { release.acquire(); },
        [&](const JobOutcome&) {
            // Inside the finish the count is still 2: a job counts until its finish has run.
            events << QStringLiteral("first finished, %1 running").arg(jobs->count());
            // A job started from the finish keeps the count up: nothing has ended for good.
            first.start([](const std::atomic<bool>&) {},
                [&](const JobOutcome&) { events << QStringLiteral("follow-up finished"); });
        }));
    ASSERT_TRUE(second.start(held.work(), [](const JobOutcome&) {}));
    EXPECT_EQ(jobs->count(), 2);
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("first idle"); }, FinishWaitMs));
    // Only the second, held job is counted now; the first runner went idle only after its
    // follow-up had finished.
    EXPECT_EQ(jobs->count(), 1);
    EXPECT_EQ(events, QStringList({ "first finished, 2 running", "follow-up finished", "first idle" }));

    // A job abandoned by cancelAndWait() counts no more either.
    held.started.acquire();
    held.release.release();
    // cancelAndWait drops the second job's finish but still takes it off the count, and allEnded
    // has fired by the time it returns, with no event processing in between.
    second.cancelAndWait();
    EXPECT_EQ(jobs->count(), 0);
    EXPECT_EQ(events.last(), "all ended");
}

TEST(JobRunner, CancelAndWaitReturnsAfterAJobThatThrew)
{
    JobRunner runner(QStringLiteral("test"));
    QSemaphore release;
    bool finished = false;
    ASSERT_TRUE(runner.start(
        [&](const std::atomic<bool>&) {
            release.acquire();
            throw std::runtime_error("late failure");
        },
        [&](const JobOutcome&) { finished = true; }));
    release.release();
    // The job throws only after release, while cancelAndWait is already waiting for it.
    runner.cancelAndWait(); // would wait for ever if the throw skipped the hand-back
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}
