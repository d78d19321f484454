#include "SystemLog.h"

#include <atomic>
#include <syslog.h>

namespace {
std::atomic<SystemLog::Sink*> g_sink { nullptr };

void writeToSyslog(int priority, const QString& text)
{
    static const bool opened = [] {
        openlog("contaflux", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    syslog(priority, "%s", text.toUtf8().constData());
}
} // namespace

int SystemLog::priorityFor(int level)
{
    if (level >= Emergency && level <= Debug)
        return LOG_EMERG + (level - Emergency);
    return LOG_NOTICE;
}

void SystemLog::write(int level, const QString& text)
{
    if (Sink* sink = g_sink.load()) {
        sink->write(level, text);
        return;
    }
    writeToSyslog(priorityFor(level), text);
}

SystemLog::Sink* SystemLog::setSink(Sink* sink)
{
    return g_sink.exchange(sink);
}

void SystemLog::flush()
{
    // syslog(3) sends each line as it is written; closing the connection makes sure
    // nothing is left in the library when the process ends without its usual shutdown.
    if (!g_sink.load())
        closelog();
}
