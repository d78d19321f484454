/*
 * Checks the remaining-time text built from elapsed ticks, the value reached and the maximum.
 */
#include "import/ProgressEstimate.h"

#include <gtest/gtest.h>

TEST(ProgressEstimate, ScalesElapsedTimeByTheWorkLeft)
{
    struct Case
    {
        qint64 elapsed, value, maximum;
        QString expected;
    };
    // The cases fit 60 ticks a second: 900 left at 120 ticks per 100 done is 1080 ticks, or 18
    // seconds.
    const Case cases[] = {
        { 120, 100, 1000, QStringLiteral("Time to finish: 18 seconds") },
        { 90, 10, 50, QStringLiteral("Time to finish: 6 seconds") },
        { 90, 50, 50, QStringLiteral("Time to finish: 0 seconds") },
        { 61, 1, 2, QStringLiteral("Time to finish: 1 seconds") },
        // No rate yet: nothing to show rather than a division by zero.
        { 61, 0, 50, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(ProgressEstimate::text(c.elapsed, c.value, c.maximum), c.expected);
    }
}
