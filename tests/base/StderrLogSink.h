#pragma once

#include "platform/SystemLog.h"

#include <cstdio>

/// Writes each system log line to stderr as "LOG <level> <text>", so that a death test's
/// pattern can see what was logged before the process ended.
class StderrLogSink : public SystemLog::Sink
{
public:
    StderrLogSink() { SystemLog::setSink(this); }
    ~StderrLogSink() override { SystemLog::setSink(nullptr); }
    void write(int level, const QString& text) override
    {
        std::fprintf(stderr, "LOG %d %s\n", level, text.toUtf8().constData());
    }
};
