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

    /// The levels callers write at. Emergency..Debug (1000..1007) map onto syslog's LOG_EMERG..
    /// LOG_DEBUG; any other level is logged as LOG_NOTICE.
    enum Level : int {
        Emergency = 1000,
        Alert,
        Critical,
        Error,
        Warning,
        Notice,
        Info,
        Debug,
        // The problem report's lines go out at level 1, below the syslog range.
        ProblemReport = 1,
    };

    static int priorityFor(int level);

    static void write(int level, const QString& text);

    /// Replaces the syslog sink; nullptr restores it. Returns the previous sink.
    static Sink* setSink(Sink* sink);

    /// Makes sure everything written so far has left the process.
    static void flush();
};
