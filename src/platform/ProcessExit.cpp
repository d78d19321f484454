/*
 * Flushes the log and both standard streams, which std::_Exit need not do, then exits.
 */
#include "ProcessExit.h"

#include "SystemLog.h"

#include <cstdio>
#include <cstdlib>

void endProcessNow(int exitCode)
{
    SystemLog::flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
