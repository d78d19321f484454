/*
 * Checks that priorityFor maps the levels 1000 to 1007, in order, onto the syslog priorities from
 * emergency to debug and every other level, whether lower, higher or negative, onto notice. It
 * also checks that a RecordingLogSink receives each SystemLog::write call while it exists.
 */
#include "platform/SystemLog.h"
#include "RecordingLogSink.h"

#include <gtest/gtest.h>
#include <syslog.h>

TEST(SystemLog, MapsLevelsOntoSyslogPriorities)
{
    const struct
    {
        int level;
        int priority;
    } cases[] = {
        { 1000, LOG_EMERG },
        { 1001, LOG_ALERT },
        { 1002, LOG_CRIT },
        { 1003, LOG_ERR },
        { 1004, LOG_WARNING },
        { 1005, LOG_NOTICE },
        { 1006, LOG_INFO },
        { 1007, LOG_DEBUG },
        { 1, LOG_NOTICE },
        { 999, LOG_NOTICE },
        { 1008, LOG_NOTICE },
        { -1003, LOG_NOTICE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(SystemLog::priorityFor(c.level), c.priority);
    }
}

TEST(SystemLog, InstalledSinkReceivesLinesUntilRemoved)
{
    {
        // Creating the recording sink is enough to receive lines; no setSink call comes before the
        // writes.
        RecordingLogSink sink;
        SystemLog::write(1003, QStringLiteral("first"));
        SystemLog::write(1, QStringLiteral("second"));
        ASSERT_EQ(sink.lines().size(), 2);
        EXPECT_EQ(sink.lines()[0], (RecordingLogSink::Line { 1003, QStringLiteral("first") }));
        EXPECT_EQ(sink.lines()[1], (RecordingLogSink::Line { 1, QStringLiteral("second") }));
    }
    // After the sink is destroyed, setSink(nullptr) returns null.
    EXPECT_EQ(SystemLog::setSink(nullptr), nullptr);
}
