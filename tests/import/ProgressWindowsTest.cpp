/*
 * Drives both progress windows through their setters with a fake clock and reads their widgets
 * back by object name. TestFileProgressWindow takes its ticks through tickClock().setSource, and
 * ImportProgressWindow takes them as a constructor argument. Each test moves the captured ticks
 * variable between calls to land just inside or just outside a window's update interval. The
 * checks cover the start texts, throttling, bar scaling, the estimate line, the count fields,
 * cancelling and layout.
 */
#include "import/ImportProgressWindow.h"
#include "import/TestFileProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString text(const QWidget& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QLatin1String(name));
    // A missing label yields a marker string rather than a null dereference, so a renamed widget
    // shows up as a readable mismatch.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

int barValue(const QWidget& window, const char* name)
{
    // There is no fallback as in text: the named bar has to exist.
    return window.findChild<QProgressBar*>(QLatin1String(name))->value();
}

} // namespace

TEST(TestFileProgressWindow, StartsEstimatingWithTheCounterAtZero)
{
    TestFileProgressWindow window;
    qint64 ticks = 100;
    window.tickClock().setSource([&] { return ticks; });
    window.SetMaximum(250);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(text(window, "StaticText1"), QStringLiteral("Testing data source format...."));
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("0 of 250"));
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Estimating...."));
    EXPECT_EQ(barValue(window, "ProgressBar1"), 0);

    // Only 60 ticks after SetMaximum, which is not enough for an update, so both labels keep their
    // start text.
    ticks = 160;
    window.SetValue(100);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("0 of 250"));
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Estimating...."));
}

TEST(TestFileProgressWindow, UpdatesAtMostOnceEvery61Ticks)
{
    TestFileProgressWindow window;
    qint64 ticks = 5000;
    window.tickClock().setSource([&] { return ticks; });
    window.SetMaximum(1000);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("0 of 1000"));

    // 120 ticks after the start is the first update; 900 left at 120 ticks per 100 gives 18
    // seconds, as in the ProgressEstimate cases.
    ticks = 5120;
    window.SetValue(100);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Time to finish: 18 seconds"));
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("100 of 1000"));
    EXPECT_EQ(barValue(window, "ProgressBar1"), 1000); // a tenth of the bar

    // 30 ticks after the last update, so the counter stays at 100.
    ticks = 5150;
    window.SetValue(150);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("100 of 1000"));

    ticks = 5180; // exactly 60 after the last update
    window.SetValue(200);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("100 of 1000"));

    // 61 ticks after the last update is the first that counts; value equals maximum, so nothing is
    // left to estimate.
    ticks = 5181;
    window.SetValue(1000);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("1000 of 1000"));
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Time to finish: 0 seconds"));
}

TEST(TestFileProgressWindow, AnUpdateAtZeroKeepsEstimatingAndHugeFilesFitTheBar)
{
    TestFileProgressWindow window;
    qint64 ticks = 0;
    window.tickClock().setSource([&] { return ticks; });
    // Five billion exceeds a 32-bit int, so the bar cannot hold the raw value; both tests show it
    // on a 10000-step scale.
    const qint64 big = 5'000'000'000;
    window.SetMaximum(big);
    ticks = 100;
    // The update happens, but with nothing done there is no rate, so the estimate stays at its
    // start text.
    window.SetValue(0);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Estimating...."));
    ticks = 200;
    window.SetValue(big / 2);
    EXPECT_EQ(text(window, "AmountText"), QStringLiteral("2500000000 of 5000000000"));
    EXPECT_EQ(barValue(window, "ProgressBar1"), 5000);
}

TEST(ImportProgressWindow, StartsWithBlankEstimateAndDashForDuplicates)
{
    ImportProgressWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(text(window, "MessageText"), QStringLiteral("Importing source into local address book..."));
    EXPECT_EQ(text(window, "SuccessCountField"), QStringLiteral("0"));
    // The duplicate field shows a dash until a nonzero count arrives, as CountsAndMessageLine also
    // shows.
    EXPECT_EQ(text(window, "DuplicateCountField"), QStringLiteral("-"));
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral(" "));
    EXPECT_EQ(text(window, "StaticText2"), QStringLiteral("Processed"));
    EXPECT_EQ(text(window, "StaticText1"), QStringLiteral("Duplicates"));
    const auto* bar = window.findChild<QProgressBar*>(QStringLiteral("MainProgressBar"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(window.IsCanceled());
}

TEST(ImportProgressWindow, UpdatesAtMostOnceEvery31TicksFromTheLastRestart)
{
    qint64 ticks = 1000;
    ImportProgressWindow window(nullptr, [&] { return ticks; });
    ticks = 1002;
    // SetMaximum restarts the timing, so the update interval and the estimate both count from
    // 1002, not from construction.
    window.SetMaximum(50);
    ticks = 1032; // exactly 30 after the restart
    window.SetValue(5);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 0);
    ticks = 1092;
    // 90 ticks after the restart: 40 left × 90/10 = 360 ticks, or 6 seconds; the bar takes the raw
    // value since the maximum is 50.
    window.SetValue(10);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 10);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Time to finish: 6 seconds"));
    ticks = 1110;
    // Only 18 ticks after the last update, so the bar stays at 10.
    window.SetValue(11);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 10);

    // A second phase keeps the bar until its first update.
    ticks = 1200;
    window.SetMaximum(4);
    // The old value 10 appears clipped to the new maximum of 4.
    EXPECT_EQ(barValue(window, "MainProgressBar"), 4);
    ticks = 1260;
    // An update at 0 has no rate, so the estimate line keeps the first phase's text.
    window.SetValue(0);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 0);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Time to finish: 6 seconds"));
}

TEST(ImportProgressWindow, CountsAndMessageLine)
{
    ImportProgressWindow window;
    // A duplicate count of 0 leaves the dash in place.
    window.SetDuplicateCount(0);
    window.SetSucessCount(7);
    EXPECT_EQ(text(window, "DuplicateCountField"), QStringLiteral("-"));
    EXPECT_EQ(text(window, "SuccessCountField"), QStringLiteral("7"));
    window.SetDuplicateCount(2);
    EXPECT_EQ(text(window, "DuplicateCountField"), QStringLiteral("2"));
    window.SetText(QStringLiteral("Final group fixup..."));
    EXPECT_EQ(text(window, "MessageText"), QStringLiteral("Final group fixup..."));
    EXPECT_EQ(text(window, "SuccessCountField"), QStringLiteral("7"));
}

TEST(ImportProgressWindow, CancelRaisesTheFlagForGoodAndKeepsItsLine)
{
    qint64 ticks = 0;
    ImportProgressWindow window(nullptr, [&] { return ticks; });
    window.SetMaximum(10);
    int canceled = 0;
    QObject::connect(&window, &ImportProgressWindow::canceled, [&] { ++canceled; });
    auto* button = window.findChild<QPushButton*>(QStringLiteral("PushButton1"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    // The click raises the flag, emits canceled and swaps the estimate for a wait line.
    button->click();
    EXPECT_TRUE(window.IsCanceled());
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Job canceled. Please wait..."));
    ticks = 100;
    // 100 ticks after SetMaximum, so the bar updates while the wait line stays.
    window.SetValue(5);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 5);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Job canceled. Please wait..."));
    // A second click keeps the button enabled and emits canceled again, so the signal can fire
    // more than once.
    button->click();
    EXPECT_TRUE(window.IsCanceled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(canceled, 2);
}

TEST(ImportProgressWindow, StretchesBarAndEstimateAndKeepsCancelAtTheRight)
{
    ImportProgressWindow window;
    // The geometry is checked only after show, at this one window size.
    window.resize(548, 184);
    window.show();
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("MainProgressBar"))->width(), 490);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PushButton1"))->x(), 459);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("EstEndInfo"))->width(), 427);
}

TEST(ImportProgressWindow, AfterCancelTheNextPhaseShowsItsOwnEstimate)
{
    qint64 ticks = 0;
    ImportProgressWindow window(nullptr, [&] { return ticks; });
    window.SetMaximum(10);
    window.findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
    ticks = 40;
    window.SetValue(5);
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Job canceled. Please wait..."));

    // The job stopped making contacts and saves those it made: that phase has its own time.
    window.SetText(QStringLiteral("Saving..."));
    ticks = 100;
    // The new maximum starts a new phase at 100; the bar keeps 5 until that phase's first update.
    window.SetMaximum(200);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 5);
    ticks = 220;
    window.SetValue(50);
    EXPECT_EQ(barValue(window, "MainProgressBar"), 50);
    // 120 ticks after the restart: 150 left × 120/50 = 360 ticks, 6 seconds; the estimate comes
    // back even though IsCanceled stays true.
    EXPECT_EQ(text(window, "EstEndInfo"), QStringLiteral("Time to finish: 6 seconds"));
    EXPECT_EQ(text(window, "MessageText"), QStringLiteral("Saving..."));
    EXPECT_TRUE(window.IsCanceled());
}
