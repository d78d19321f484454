#pragma once

#include <QString>

/// Stand-in for the original system log: each line has a numeric level and a text.
/// Lines go to syslog(3) under the ident "contaflux" unless a sink is installed (tests).
class SystemLog
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void write(int level, const QString& text) = 0;
    };

    /// Levels 1000..1007 map to LOG_EMERG..LOG_DEBUG; any other level is LOG_NOTICE.
    static int priorityFor(int level);

    static void write(int level, const QString& text);

    /// Replaces the syslog sink; nullptr restores it. Returns the previous sink.
    static Sink* setSink(Sink* sink);

    /// Makes sure everything written so far has left the process.
    static void flush();
};
