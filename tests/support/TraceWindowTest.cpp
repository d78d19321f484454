/*
 * Tests TraceWindow, the problem-report window, on its own. After each test, the fixture closes
 * any window left open and uninstalls the problem reporter, so every test starts with no window.
 * shown and button look up the existing window's children by name, and press makes the window
 * active before sending a key. The tests cover the log lines each report writes, the mail prepared
 * from what the window shows, and the keys and buttons that close it or quit. They also cover
 * reports arriving from another thread and the layout after resizing.
 */
#include "support/TraceWindow.h"
#include "RecordingLogSink.h"
#include "RecordingUiServices.h"
#include "SettleEvents.h"
#include "base/ProblemReporter.h"
#include "support/SupportMail.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Line = RecordingLogSink::Line;

const QString Reason = QStringLiteral("The application failed to request new memory from your system.");

class TraceWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (TraceWindow* window = TraceWindow::existing())
            window->close();
        // Settling lets the closed window be deleted, so the next test starts with existing()
        // returning nullptr.
        settleEvents();
        TraceWindow::uninstallProblemReporter();
    }

    // Both helpers dereference existing() without a check, so call them only while a window is
    // open.
    static QString shown(const char* name)
    {
        return TraceWindow::existing()->findChild<QLabel*>(QLatin1String(name))->text();
    }
    static QPushButton* button(const char* name)
    {
        return TraceWindow::existing()->findChild<QPushButton*>(QLatin1String(name));
    }
    static void press(Qt::Key key)
    {
        // The window's keys are shortcuts, which act in the active window.
        QApplication::setActiveWindow(TraceWindow::existing());
        QTest::keyClick(TraceWindow::existing(), key);
        settleEvents();
    }

    RecordingLogSink log;
    RecordingUiServices ui;
};

} // namespace

TEST_F(TraceWindowTest, LogsTheWindowOnceAndEveryReportInOrder)
{
    TraceWindow::instance()->ShowError(QStringLiteral("Tom & Jerry"));
    TraceWindow::instance()->ShowError(Reason, QStringLiteral("Location P/C"));

    // Eight lines in all. The new window writes its own line first, and the one-argument report
    // adds a line with its bare text. Each report then adds Reason, Explanation and Trace lines.
    const QList<Line> expected {
        { 1, "Linkwell crashed" },
        { 1, "Linkwell crashed : Tom & Jerry" },
        { 1, "Linkwell crashed : Reason Tom & Jerry" },
        { 1, "Linkwell crashed : Explanation " },
        { 1, "Linkwell crashed : Trace " },
        { 1, "Linkwell crashed : Reason " + Reason },
        { 1, "Linkwell crashed : Explanation Location P/C" },
        { 1, "Linkwell crashed : Trace " },
    };
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(shown("ReasonField"), Reason);
    EXPECT_EQ(shown("ExplanationField"), QStringLiteral("Location P/C"));
    EXPECT_TRUE(TraceWindow::existing()->findChild<QPlainTextEdit*>("TraceField")->toPlainText().isEmpty());
    EXPECT_TRUE(TraceWindow::existing()->isVisible());
    EXPECT_EQ(TraceWindow::existing()->windowTitle(), QStringLiteral("Major Problem"));

    // A closed window is gone: the next report makes and logs a new one.
    TraceWindow::existing()->close();
    settleEvents();
    EXPECT_EQ(TraceWindow::existing(), nullptr);
    TraceWindow::instance()->ShowError(Reason, QStringLiteral("Location XD/EXX"));
    // mid skips the first window's eight lines. The new window again starts with its own line and
    // adds three for its report, four in all.
    EXPECT_EQ(log.lines().mid(expected.size()).first(), (Line { 1, "Linkwell crashed" }));
    EXPECT_EQ(log.lines().size(), expected.size() + 4);
}

TEST_F(TraceWindowTest, RequestSupportPreparesTheMailFromWhatTheWindowShows)
{
    TraceWindow::instance()->ShowError(QStringLiteral("A#B?"), QStringLiteral("line\none & two"));
    // The button and the Return key open the same mailto URL. The body is built from the labels'
    // text, including the line break in the explanation.
    button("PrepareButton")->click();
    press(Qt::Key_Return); // the default button
    ASSERT_EQ(ui.openedUrls.size(), 2);
    EXPECT_EQ(ui.openedUrls[0], ui.openedUrls[1]);
    const QUrlQuery query(ui.openedUrls[0]);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Bug Email"));
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
        QStringLiteral(" \nReason : A#B?\nExplanation : line\none & two\nTrace : \n"));
    // Preparing the mail leaves the window open and shows no message.
    EXPECT_TRUE(TraceWindow::existing()->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(TraceWindowTest, WithoutAMailProgramRequestSupportOffersTheMail)
{
    // Opening the URL reports failure, so the window falls back to a message. Its copyable text
    // holds a Subject line, a blank line and then the body.
    ui.openUrlResult = false;
    TraceWindow::instance()->ShowError(QStringLiteral("A#B?"), QStringLiteral("line"));
    button("PrepareButton")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].copyable.contains(QStringLiteral("Subject: Bug Email\n\n \nReason : A#B?\n")))
        << ui.messages[0].copyable.toStdString();
    EXPECT_TRUE(TraceWindow::existing()->isVisible());
}

TEST_F(TraceWindowTest, CtrlWClosesTheWindowInFront)
{
    TraceWindow::instance()->ShowError(Reason, QStringLiteral("Location P/W"));
    QPointer<TraceWindow> window = TraceWindow::existing();
    QApplication::setActiveWindow(window);
    // Lets the activation take effect before the key is sent.
    QCoreApplication::processEvents();
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    // Delivering only deferred deletes is enough for the window closed by Ctrl+W to be deleted, so
    // existing() turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TraceWindow::existing(), nullptr);
}

TEST_F(TraceWindowTest, EscapeClosesTheWindowWithoutQuitting)
{
    TraceWindow::instance()->ShowError(Reason, QStringLiteral("Location P/C"));
    // A second visible window keeps the program alive. Escape must close only the trace window and
    // leave the loop running until the timer exits with 7.
    QWidget other;
    other.show();
    // exec() returns only when something quits; the timer ends it with 7 when nothing did.
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // Queued with 0 ms, so the key is pressed only after exec has started the loop.
    QTimer::singleShot(0, &stop, [&stop] {
        press(Qt::Key_Escape);
        stop.start(200);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(TraceWindow::existing(), nullptr);
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(ui.openedUrls.isEmpty());
}

TEST_F(TraceWindowTest, QuitClosesEveryWindowAndQuitsWithCodeZero)
{
    // So that only the button can end the event loop with 0.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TraceWindow::instance()->ShowError(Reason, QStringLiteral("Location P/C"));
    // Deletes itself on close, so the QPointer turning null shows that quitting closed every
    // window.
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QPointer<QWidget> watched = other;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // Exits with 7 only if the button failed to quit; exec returning 0 shows that PushButton1
    // ended the loop.
    stop.start(5000);
    QTimer::singleShot(0, &stop, [] { button("PushButton1")->click(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Restored so later tests get the usual quit-on-last-window behaviour.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    settleEvents();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(TraceWindow::existing(), nullptr);
}

TEST_F(TraceWindowTest, CoreReportsFromAnyThreadReachTheWindowOnTheGuiThread)
{
    // Reports made on a worker thread reach the window on the GUI thread. The window does not
    // exist until events are settled, and then it belongs to the application's thread.
    TraceWindow::installAsProblemReporter();
    std::thread worker([] { ProblemReporter::reportOutOfMemory(QStringLiteral("Location LM/C2")); });
    worker.join();
    // The worker went on at once; the window comes when the event loop runs.
    EXPECT_EQ(TraceWindow::existing(), nullptr);
    settleEvents();
    ASSERT_NE(TraceWindow::existing(), nullptr);
    EXPECT_EQ(TraceWindow::existing()->thread(), qApp->thread());
    EXPECT_EQ(shown("ExplanationField"), QStringLiteral("Location LM/C2"));

    // On the GUI thread, the report updates the same window at once, without settling. This gives
    // seven log lines: the window's line and three for each report.
    ProblemReporter::reportOutOfMemory(QStringLiteral("Location P/C"));
    EXPECT_EQ(shown("ExplanationField"), QStringLiteral("Location P/C"));
    const QList<Line> lines = log.lines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0].text, QStringLiteral("Linkwell crashed"));
    EXPECT_EQ(lines[6].text, QStringLiteral("Linkwell crashed : Trace "));
}

// At 708 by 355, the fields right of x 138 stretch to x 689, and the left label stays 100 wide at
// x 20. Both buttons sit at y 315, 20 pixels above the bottom, and the prepare button ends 19
// pixels from the right edge.
TEST_F(TraceWindowTest, ResizingKeepsTheControlsOnTheirEdges)
{
    TraceWindow* window = TraceWindow::instance();
    window->resize(708, 355);
    settleEvents();
    EXPECT_EQ(window->findChild<QWidget*>("ReasonField")->geometry(), QRect(138, 14, 551, 20));
    EXPECT_EQ(window->findChild<QWidget*>("StaticText1")->geometry(), QRect(20, 14, 100, 20));
    EXPECT_EQ(window->findChild<QWidget*>("TraceField")->geometry(), QRect(138, 94, 551, 198));
    EXPECT_EQ(window->findChild<QWidget*>("PushButton1")->geometry(), QRect(456, 315, 69, 20));
    EXPECT_EQ(window->findChild<QWidget*>("PrepareButton")->geometry(), QRect(537, 315, 152, 20));
}
