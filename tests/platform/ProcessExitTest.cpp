#include "platform/ProcessExit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
void exitWithPendingAtexit()
{
    // An atexit handler that would print must never run: the end is immediate.
    std::atexit([] { std::fputs("atexit ran", stderr); });
    endProcessNow(7);
}
} // namespace

TEST(ProcessExitDeathTest, EndsAtOnceWithTheGivenStatusAndRunsNoExitHandlers)
{
    EXPECT_EXIT(exitWithPendingAtexit(), ::testing::ExitedWithCode(7), "^$");
}
