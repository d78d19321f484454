/*
 * Tests the export progress window and the relay that carries a worker thread's calls over to it.
 * The first two tests drive the window directly: its layout, the hidden success count, a zero
 * maximum, and which ways of closing it emit canceled. The relay tests make their calls from a
 * std::thread. They then wait on the GUI thread for the window to appear and check that it took
 * the last values, has the owner as parent, reports a Cancel back through the relay, and closes
 * when asked.
 */
#include "exportwindows/ExportProgressWindow.h"
#include "exportwindows/ExportProgressRelay.h"

#include "InFrontOfOwner.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Finds a descendant by object name and type; the callers either assert on the pointer or
// dereference it directly, so a renamed control shows up as a failure or a crash in that test.
template <class T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

} // namespace

TEST(ExportProgressWindow, IsLaidOutWithAHiddenCountField)
{
    ExportProgressWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Untitled");
    // Checked after show() so that the sizes are the ones actually laid out.
    EXPECT_EQ(window.size(), QSize(451, 118));
    const struct
    {
        const char* name;
        QRect rect;
        QString text;
        bool visible;
    } controls[] = {
        { "MessageText", { 20, 14, 223, 20 }, "Exporting Data...", true },
        { "MainProgressBar", { 33, 46, 392, 22 }, QString(), true },
        { "PushButton1", { 356, 79, 69, 20 }, "Cancel", true },
        { "SuccessCountField", { 300, 14, 125, 20 }, "0", false },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = child<QWidget>(&window, c.name);
        // ASSERT inside the loop ends the whole test at the first missing control, and
        // SCOPED_TRACE names which one it was.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.rect);
        EXPECT_EQ(widget->isVisible(), c.visible);
        EXPECT_EQ(widget->font().pixelSize(), 12);
        // Only QLabel entries have their text compared; the button's and the bar's text fields are
        // not checked here.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), c.text);
        }
    }
    EXPECT_EQ(child<QProgressBar>(&window, "MainProgressBar")->maximum(), 100);

    window.SetSucessCount(30);
    EXPECT_EQ(child<QLabel>(&window, "SuccessCountField")->text(), "30");
    EXPECT_FALSE(child<QLabel>(&window, "SuccessCountField")->isVisible());
    // A QProgressBar whose maximum and minimum are both 0 shows a busy indicator, so the window
    // must keep a positive maximum when asked for 0.
    window.SetMaximum(0);
    window.SetValue(0);
    EXPECT_EQ(child<QProgressBar>(&window, "MainProgressBar")->value(), 0);
    EXPECT_GT(child<QProgressBar>(&window, "MainProgressBar")->maximum(), 0)
        << "an empty bar, not a busy one";

    // Growing the window by 100 by 30 moves the button by the same amounts (356+100=456,
    // 79+30=109), so it is anchored to the bottom-right corner.
    window.resize(551, 148);
    EXPECT_EQ(child<QWidget>(&window, "PushButton1")->pos(), QPoint(456, 109))
        << "keeps its distance to the edges";
}

TEST(ExportProgressWindow, CancelEscapeAndTheCloseBoxAllCancelButTheExportsOwnCloseDoesNot)
{
    const struct
    {
        const char* name;
        std::function<void(ExportProgressWindow&)> act;
        bool cancels;
    } cases[] = {
        { "Cancel twice",
            [](ExportProgressWindow& w) {
                child<QPushButton>(&w, "PushButton1")->click();
                // A second click must not undo the cancel; the canceled count is only compared as
                // "fired at all".
                child<QPushButton>(&w, "PushButton1")->click();
            },
            true },
        { "Escape",
            [](ExportProgressWindow& w) {
                QApplication::setActiveWindow(&w);
                QTest::keyClick(&w, Qt::Key_Escape);
            },
            true },
        { "close box", [](ExportProgressWindow& w) { w.close(); }, true },
        { "closed at the export's end", [](ExportProgressWindow& w) { w.closeAtEnd(); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Allocated on the heap because a close may delete the window; the QPointer turns null if
        // that happens.
        auto* window = new ExportProgressWindow;
        QPointer<ExportProgressWindow> alive = window;
        int canceled = 0;
        QObject::connect(window, &ExportProgressWindow::canceled, [&canceled] { ++canceled; });
        window->show();
        c.act(*window);
        // IsCanceled is only asked of a window that still exists.
        if (alive) {
            EXPECT_EQ(window->IsCanceled(), c.cancels);
        }
        EXPECT_EQ(canceled > 0, c.cancels);
        // Deleting the QPointer's data is a no-op when the window already deleted itself.
        delete alive.data();
    }
}

TEST(ExportProgressRelay, HandsAWorkerThreadsCallsToTheWindowAndItsCancelBack)
{
    QWidget owner;
    ExportProgressRelay relay(&owner);
    // Every call is made before the window exists; join makes sure all of them were posted before
    // the GUI thread processes any of them.
    std::thread worker([&relay] {
        relay.Show();
        relay.SetMaximum(300);
        for (int i = 0; i <= 240; i += 30) {
            relay.SetValue(i);
            relay.SetSucessCount(i);
        }
        relay.SetText("Writing Data...");
    });
    worker.join();
    // qWaitFor spins the event loop, which is what lets the queued Show run.
    ASSERT_TRUE(QTest::qWaitFor([&relay] { return relay.window() != nullptr; }, 10000));
    // Runs the value and text updates queued after Show, so the checks see the last ones (the loop
    // ends at 240).
    QCoreApplication::processEvents();
    ExportProgressWindow* window = relay.window();
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(child<QProgressBar>(window, "MainProgressBar")->maximum(), 300);
    EXPECT_EQ(child<QProgressBar>(window, "MainProgressBar")->value(), 240);
    EXPECT_EQ(child<QLabel>(window, "SuccessCountField")->text(), "240");
    EXPECT_EQ(child<QLabel>(window, "MessageText")->text(), "Writing Data...");

    EXPECT_FALSE(relay.IsCanceled());
    child<QPushButton>(window, "PushButton1")->click();
    // A click on the GUI thread is visible through the relay at once, without processing events.
    EXPECT_TRUE(relay.IsCanceled());

    QPointer<ExportProgressWindow> shown = window;
    // Close is called from another thread; the window goes away later, so the test waits on a
    // QPointer instead of checking at once.
    std::thread([&relay] { relay.Close(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown.isNull(); }, 10000));
}

TEST(ExportProgressRelay, TheWindowOpensInFrontOfTheExportWindow)
{
    QWidget owner;
    showOwnerAwayFromTheCorner(owner);
    ExportProgressRelay relay(&owner);
    std::thread([&relay] { relay.Show(); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&relay] { return relay.window() != nullptr; }, 10000));
    expectInFrontOf(relay.window(), &owner);
}

TEST(ExportProgressRelay, ClosingTheWindowCancelsAndNoNewWindowOpens)
{
    // No owner, and the calls come from the GUI thread itself.
    ExportProgressRelay relay(nullptr);
    relay.Show();
    ASSERT_TRUE(QTest::qWaitFor([&relay] { return relay.window() != nullptr; }, 10000));
    relay.window()->close();
    // Flushes deferred deletes so the closed window is really gone before the relay is queried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(relay.IsCanceled());
    relay.SetValue(30);
    relay.Show();
    QCoreApplication::processEvents();
    // Once a close has canceled, a later Show is ignored and the window stays null.
    EXPECT_EQ(relay.window(), nullptr);
}
