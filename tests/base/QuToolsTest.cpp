/*
 * Tests the assertion helper, whose failure shows a box through a hook and ends the process with
 * status 134, plus the LeftBut and RightBut string helpers and the tracer's text. A one-message
 * check logs its prefixed text whether it passes or fails, and adds a report request to the box. A
 * two-message check logs nothing and shows both messages with a blank line between. Off the GUI
 * thread no box is shown; the box text goes to the log instead.
 */
#include "base/QuTools.h"
#include "StderrLogSink.h"
#include "base/QuTracer.h"

#include "RecordingLogSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

void showOnStderr(const QString& text)
{
    // Prints the box text to stderr in brackets so that the death test's pattern can match it.
    std::fprintf(stderr, "BOX[%s]", text.toUtf8().constData());
}

void failWithBox(const QString& message, const QString& second)
{
    StderrLogSink sink;
    QuTools::setFatalMessageHook(showOnStderr);
    QuTools::Assert(false, message, second);
}

void failWithBoxOneMessage(const QString& message)
{
    StderrLogSink sink;
    QuTools::setFatalMessageHook(showOnStderr);
    QuTools::Assert(false, message);
}

void failOnWorkerThread()
{
    StderrLogSink sink;
    // Had the hook run, the process would end with 99 instead of the assertion's status.
    QuTools::setFatalMessageHook([](const QString&) { std::_Exit(99); });
    // The failing check runs on a second thread, which is not the GUI thread.
    std::thread worker([] { QuTools::Assert(false, QStringLiteral("worker check")); });
    worker.join();
}

} // namespace

TEST(QuToolsAssert, PassingChecksReturnAndOnlyTheOneMessageFormLogs)
{
    RecordingLogSink log;
    QuTools::Assert(true, QStringLiteral("all fine"));
    QuTools::Assert(true, QStringLiteral("quiet"), QStringLiteral("second"));
    const QList<RecordingLogSink::Line> expected { { 1003, QStringLiteral("Linkwell - all fine") } };
    EXPECT_EQ(log.lines(), expected);
}

TEST(QuToolsAssertDeathTest, FailedCheckWithTwoMessagesShowsThemAndEndsWithoutLogging)
{
    // The ^ anchor shows that no LOG line comes before the box.
    EXPECT_EXIT(failWithBox(QStringLiteral("first"), QStringLiteral("second")),
        ::testing::ExitedWithCode(134), "^BOX\\[first\n\nsecond\\]$");
}

TEST(QuToolsAssertDeathTest, EmptyMessagesKeepTheTwoLineEnds)
{
    EXPECT_EXIT(failWithBox(QString(), QStringLiteral("second")), ::testing::ExitedWithCode(134),
        "^BOX\\[\n\nsecond\\]$");
    EXPECT_EXIT(failWithBox(QStringLiteral("first"), QString()), ::testing::ExitedWithCode(134),
        "^BOX\\[first\n\n\\]$");
}

TEST(QuToolsAssertDeathTest, FailedCheckWithOneMessageLogsThenShowsTheReportRequest)
{
    EXPECT_EXIT(failWithBoxOneMessage(QStringLiteral("bad index")), ::testing::ExitedWithCode(134),
        "^LOG 1003 Linkwell - bad index\nBOX\\[bad index\n\nPlease report an error to Quintara!\\]$");
}

TEST(QuToolsAssertDeathTest, FailedCheckOffTheGuiThreadLogsTheTextAndOpensNoWindow)
{
    EXPECT_EXIT(failOnWorkerThread(), ::testing::ExitedWithCode(134),
        "^LOG 1003 Linkwell - worker check\n"
        "LOG 1003 worker check\n\nPlease report an error to Quintara!\n$");
}

TEST(QuTools, LeftButAndRightButDropCharactersAtOneEnd)
{
    const QString pile = QStringLiteral("a\U0001F600b"); // the middle code point takes two UTF-16 units
    // n counts code points, not UTF-16 units: pile has three code points in four units, so
    // dropping one from the end leaves a and the emoji, and dropping three leaves nothing. A zero
    // or negative n leaves the text unchanged, and an n at or past the length gives empty text.
    struct Case
    {
        QString text;
        qint32 n;
        QString left;
        QString right;
    } const cases[] = {
        { QStringLiteral("abcdef"), 2, QStringLiteral("abcd"), QStringLiteral("cdef") },
        { QStringLiteral("abcdef"), 0, QStringLiteral("abcdef"), QStringLiteral("abcdef") },
        { QStringLiteral("abcdef"), -3, QStringLiteral("abcdef"), QStringLiteral("abcdef") },
        { QStringLiteral("abcdef"), 6, QString(), QString() },
        { QStringLiteral("abcdef"), 7, QString(), QString() },
        { QString(), 1, QString(), QString() },
        { QStringLiteral("a\u00e9"), 1, QStringLiteral("a"), QStringLiteral("\u00e9") },
        { pile, 1, QStringLiteral("a\U0001F600"), QStringLiteral("\U0001F600b") },
        { pile, 2, QStringLiteral("a"), QStringLiteral("b") },
        { pile, 3, QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 / %2").arg(c.text).arg(c.n)));
        EXPECT_EQ(QuTools::LeftBut(c.text, c.n), c.left);
        EXPECT_EQ(QuTools::RightBut(c.text, c.n), c.right);
    }
}

TEST(QuTracer, TraceTextListsEachPointAfterASlash)
{
    EXPECT_EQ(QuTracer::traceText({ 3, 17, 42 }), QStringLiteral("/3/17/42"));
    EXPECT_EQ(QuTracer::traceText({ -5 }), QStringLiteral("/-5"));
    // Nothing has been traced in this test, and the trace is expected to be empty.
    EXPECT_EQ(QuTracer::GetTrace(), QString());
}
