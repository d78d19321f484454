#include "platform/JobRunner.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// How long the queued finish calls may take to run; a lost call fails the test after it.
constexpr int FinishWaitMs = 10000;

// A job that waits until the test lets it go, then until it is canceled.
struct HeldJob
{
    QSemaphore started;
    QSemaphore release;
    std::atomic<bool> sawCancel { false };
    std::atomic<bool> returned { false };

    JobRunner::Work work()
    {
        return [this](const std::atomic<bool>& canceled) {
            started.release();
            release.acquire();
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
    ASSERT_TRUE(runner.start([&](const std::atomic<bool>&) { jobThread = QThread::currentThread(); },
        [&] { finishThread = QThread::currentThread(); }));
    EXPECT_TRUE(runner.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishThread != nullptr; }, FinishWaitMs));
    EXPECT_NE(jobThread, QThread::currentThread());
    EXPECT_EQ(finishThread, QThread::currentThread());
    EXPECT_FALSE(runner.isRunning());
}

TEST(JobRunner, RefusesASecondJobWhileOneRunsAndAcceptsOneFromTheFinish)
{
    JobRunner runner(QStringLiteral("test"));
    HeldJob held;
    int finishes = 0;
    bool restarted = false;
    ASSERT_TRUE(runner.start(held.work(), [&] {
        ++finishes;
        restarted = runner.start([](const std::atomic<bool>&) {}, [&] { ++finishes; });
    }));
    held.started.acquire();
    int secondRan = 0;
    EXPECT_FALSE(runner.start([&](const std::atomic<bool>&) { ++secondRan; }, [] {}));
    held.release.release();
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
    ASSERT_TRUE(runner.start(held.work(), [&] { finished = true; }));
    held.started.acquire();
    held.release.release();
    runner.cancelAndWait();
    EXPECT_TRUE(held.returned);
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);

    // The runner goes on serving new jobs.
    ASSERT_TRUE(runner.start([](const std::atomic<bool>&) {}, [&] { finished = true; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, FinishWaitMs));
}

TEST(JobRunner, DestroyingTheRunnerWaitsForTheJob)
{
    HeldJob held;
    bool finished = false;
    {
        JobRunner runner(QStringLiteral("test"));
        ASSERT_TRUE(runner.start(held.work(), [&] { finished = true; }));
        held.started.acquire();
        held.release.release();
    }
    EXPECT_TRUE(held.returned);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}

TEST(JobRunner, AnExceptionEndsTheJobAndIsReportedOnTheGuiThread)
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
        JobRunner runner(QStringLiteral("test"));
        QString reported;
        QThread* reportThread = nullptr;
        bool finished = false;
        QObject::connect(&runner, &JobRunner::failed, [&](const QString& reason) {
            reported = reason;
            reportThread = QThread::currentThread();
            EXPECT_FALSE(finished); // reported before the owner hears of the end
        });
        ASSERT_TRUE(runner.start([&](const std::atomic<bool>&) { c.fail(); }, [&] { finished = true; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, FinishWaitMs));
        EXPECT_EQ(reported, QString::fromLatin1(c.reason));
        EXPECT_EQ(reportThread, QThread::currentThread());
        EXPECT_FALSE(runner.isRunning());
    }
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
        [&] { finished = true; }));
    release.release();
    runner.cancelAndWait(); // would wait for ever if the throw skipped the hand-back
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}
